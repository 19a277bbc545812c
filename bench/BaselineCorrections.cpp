// The baseline's three corrections: stock, fiscal classification and main supplier.
#include <charconv>
#include <optional>
#include <unordered_map>
#include <vector>

#include "BaselineSteps.h"
#include "Recodificacao.h"
#include "RowCopy.h"
#include "classConversao.h"

namespace {

// All three corrections walk the origin products in CODPROD order. The per-product look-ups and
// creations therefore happen in that order.
constexpr char kProducts[] = "SELECT * FROM PRODUTO ORDER BY CODPROD ";
constexpr char kClassUpdate[] = "UPDATE PRODUTO SET CODCLASFIS = ? WHERE CODPROD = ?";
constexpr char kMainSupplierUpdate[] =
    " UPDATE PRODUTO SET PRODUTO.PRINCIPALFORNEC = ? WHERE PRODUTO.CODPROD = ?";

// The first row's first column as text ("" without a row or for NULL), the cursor closed.
std::string FirstText(TFbStatement& query) {
    query.Execute();
    std::string value;
    if (query.Fetch())
        value = TextOf(query.Layout().columns[0], query.Row());
    // Closing the cursor lets the same prepared statement be executed again for the next product.
    query.CloseCursor();
    return value;
}

// The bytes of a text without its trailing blanks: the database compares texts so.
std::string_view Unpadded(std::string_view bytes) {
    // For example, "AB  " becomes "AB", and a text of blanks only becomes empty.
    while (!bytes.empty() && bytes.back() == ' ')
        bytes.remove_suffix(1);
    return bytes;
}

// A select read whole once: for each key (its text columns `keys`, compared as the database
// does, NULL never matching) the texts of the columns `values` of the first row met.
class TFirstTexts {
  public:
    // Each column is resolved by name before the select runs. The whole result is read at
    // construction, so the caller pays the cost once and every Find afterwards is a map look-up.
    TFirstTexts(TFbTransaction& transaction, const std::string& select,
                std::initializer_list<std::string_view> keys,
                std::initializer_list<std::string_view> values) {
        TFbStatement query(transaction, select);
        std::vector<const TFbColumn*> keyColumns, valueColumns;
        for (std::string_view k : keys)
            keyColumns.push_back(&query.Layout().At(k));
        for (std::string_view v : values)
            valueColumns.push_back(&query.Layout().At(v));
        query.Execute();
        std::string key;
        while (query.Fetch()) {
            key.clear();
            bool null = false;
            for (const TFbColumn* column : keyColumns) {
                // The key is still built for a row with a NULL column. The row is dropped only
                // after the loop, so NULL never reaches the map.
                null = null || IsNull(*column, query.Row());
                AppendKey(key, TextOf(*column, query.Row()));
            }
            if (null)
                continue;
            // try_emplace leaves an existing entry alone, so a later row with the same key never
            // replaces the first one's values.
            auto [it, added] = first_.try_emplace(key);
            if (added)
                for (const TFbColumn* column : valueColumns)
                    it->second.emplace_back(TextOf(*column, query.Row()));
        }
        query.CloseCursor();
    }

    // The key is built exactly as at construction, so "A " and "A" find the same entry. The
    // pointer stays valid across later Add calls, because elements of an unordered_map do not move
    // when it grows.
    const std::vector<std::string>* Find(std::initializer_list<std::string_view> parts) const {
        std::string key;
        for (std::string_view part : parts)
            AppendKey(key, part);
        const auto it = first_.find(key);
        return it == first_.end() ? nullptr : &it->second;
    }

    // Add takes a one-part key and never overwrites. It serves to record a row the caller has just
    // inserted.
    void Add(std::string_view part, std::string value) {
        std::string key;
        AppendKey(key, part);
        first_.try_emplace(key, std::vector<std::string>{std::move(value)});
    }

  private:
    // Each part unpadded, after its length in two bytes.
    static void AppendKey(std::string& key, std::string_view part) {
        part = Unpadded(part);
        // The length comes first, low byte then high byte, so ("A", "BC") and ("AB", "C") give
        // different keys. For example, "ABC" becomes the bytes 3, 0, 'A', 'B', 'C'.
        key += char(part.size() & 0xff);
        key += char(part.size() >> 8);
        key += part;
    }

    std::unordered_map<std::string, std::vector<std::string>> first_;
};

}  // namespace

void BaselineStockCorrection(TBaselineRun& run) {
    const TRowStore complements(run.origin, "SELECT * FROM COMPPROD ORDER BY CODPROD ");
    const TFbRowLayout& layout = complements.Layout();

    TFbStatement movement(run.destination,
                          " UPDATE MVGERAL SET QUANTIDADE = ?, ESTOQANT = ?, SEQUENCIA = ?, "
                          "PRECOMEDIO = ?, PRECOCUSTO = ? WHERE CODPROD = ? AND TIPOMOV = '04' ");
    // ESTOQANT is zero for every row. It is set once, because parameters set before the loop keep
    // their value between executions.
    movement.SetInteger(1, 0);

    // The complement update sets every column but CODPROD (unless CODPROD is the last one).
    std::string text = " UPDATE COMPPROD SET ";
    // The loop builds the SET list. For columns CODPROD, ESTOQUE, X it gives "ESTOQUE = ?, X = ? "
    // with setColumns {1, 2}.
    std::vector<size_t> setColumns;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const std::string& name = layout.columns[i].name;
        const bool last = i + 1 == layout.columns.size();
        if (!last && name == "CODPROD")
            continue;
        // The check runs before the statement is prepared. A table with a blob column therefore
        // fails before any row is updated.
        if (layout.columns[i].type == SQL_BLOB)
            throw TFbError("COMPPROD." + name + ": the baseline does not copy blobs in updates");
        text += name + " = ?" + (last ? " " : ", ");
        setColumns.push_back(i);
    }
    text += " WHERE CODPROD = ?";
    TFbStatement complement(run.destination, text);
    std::vector<size_t> codeParams, valueParams;
    // Parameter p stands for column setColumns[p]. A CODPROD parameter gets the new code per row,
    // ESTOQUE is fixed at zero here, and every other column is bound to the row's bytes.
    for (size_t p = 0; p < setColumns.size(); ++p) {
        const TFbColumn& column = layout.columns[setColumns[p]];
        if (column.name == "CODPROD")
            codeParams.push_back(p);
        else if (column.name == "ESTOQUE")
            complement.SetInteger(p, 0);
        else
            valueParams.push_back(p);
    }
    // The WHERE parameter comes right after the SET parameters.
    const size_t whereParam = setColumns.size();
    const TFbColumn& code = layout.At("CODPROD");
    const TFbColumn& stock = layout.At("ESTOQUE");
    const TFbColumn& averagePrice = layout.At("PRECOMEDIO");
    const TFbColumn& costPrice = layout.At("PRECOCUSTO");

    // SEQUENCIA numbers the complements 1, 2, 3... in CODPROD order, one per row.
    int64_t sequence = 1;
    for (size_t i = 0; i < complements.Count(); ++i) {
        const char* row = complements.Row(i);
        movement.Bind(0, stock, row);
        movement.Bind(3, averagePrice, row);
        movement.Bind(4, costPrice, row);
        for (size_t p : valueParams)
            complement.Bind(p, layout.columns[setColumns[p]], row);
        // The new product code feeds both the movement's key and the complement's key, and any
        // CODPROD it sets.
        const std::string newCode = RecodificaProduto(KeyText(code, row));
        movement.SetInteger(2, sequence);
        movement.SetText(5, newCode);
        for (size_t p : codeParams)
            complement.SetText(p, newCode);
        complement.SetText(whereParam, newCode);
        // The movement update runs before the complement update for each row.
        movement.Execute();
        complement.Execute();
        ++sequence;
    }
}

namespace {

// The destination's CLASFISC code of the NCM code `ncm`, created with the next code when
// there is none.
class TClassLookup {
  public:
    // The three statements are prepared once for the whole step. CODNATRECEITA is the same for
    // every created class, so it is set only here.
    explicit TClassLookup(TFbTransaction& destination)
        : find_(destination, " SELECT CODCLASFIS FROM CLASFISC WHERE CODIGONCM = ?"),
          max_(destination, " Select Max(CODCLASFIS) as CodClasFis From CLASFISC "),
          insert_(destination,
                  " Insert Into CLASFISC (CodClasFis, CodigoNCM, CodNBM, CODNATRECEITA ) "
                  "VALUES (?, ?, ?, ?)") {
        insert_.SetText(3, "999");
    }

    // The first CLASFISC row with this NCM wins. Otherwise a new code is taken from the current
    // maximum plus one.
    std::string Code(std::string_view ncm) {
        find_.SetText(0, ncm);
        find_.Execute();
        if (find_.Fetch()) {
            std::string found(TextOf(find_.Layout().columns[0], find_.Row()));
            find_.CloseCursor();
            return found;
        }
        find_.CloseCursor();

        // With no class, or a NULL maximum, FirstText gives "", and numbering starts at 1. A
        // maximum of "0041" parses to 41 and gives next = 42.
        const std::string highest = FirstText(max_);
        long next = 1;
        if (!highest.empty()) {
            long value = 0;
            const auto [end, ec] =
                std::from_chars(highest.data(), highest.data() + highest.size(), value);
            if (ec != std::errc() || end != highest.data() + highest.size())
                throw TFbError("'" + highest + "' is not a valid integer value");
            next = value + 1;
            // Codes stop at 9999, the largest number of four digits.
            if (next > 9999)
                throw TFbError("CLASFISC has no free code left");
        }
        const std::string code = TConversao::StrZero(std::to_string(next), 4);
        // The NCM is stored trimmed and cut to 8 characters, in both CodigoNCM and CodNBM.
        const std::string stored(Trimmed(ncm).substr(0, 8));
        insert_.SetText(0, code);
        insert_.SetText(1, stored);
        insert_.SetText(2, stored);
        insert_.Execute();
        return code;
    }

  private:
    TFbStatement find_, max_, insert_;
};

}  // namespace

void BaselineFiscalClassCorrection(TBaselineRun& run) {
    // For each product, an empty origin CODCLASFIS, or an empty NCM found for it, sets an empty
    // text. Otherwise the class is found or created in the destination.
    const TRowStore products(run.origin, kProducts);
    TFbStatement originNcm(run.origin,
                           "SELECT CODIGONCM FROM CLASFISC LEFT JOIN PRODUTO "
                           "ON PRODUTO.CODCLASFIS = CLASFISC.CODCLASFIS "
                           "WHERE PRODUTO.CODPROD = ?");
    TClassLookup classes(run.destination);
    TFbStatement update(run.destination, kClassUpdate);
    const TFbColumn& code = products.Layout().At("CODPROD");
    const TFbColumn& classCode = products.Layout().At("CODCLASFIS");

    for (size_t i = 0; i < products.Count(); ++i) {
        const char* row = products.Row(i);
        const std::string_view origin = KeyText(code, row);
        // The WHERE parameter is set first and stays bound while the value is worked out.
        update.SetText(1, RecodificaProduto(origin));
        std::string value;
        if (!Trimmed(TextOf(classCode, row)).empty()) {
            originNcm.SetText(0, origin);
            const std::string ncm = FirstText(originNcm);
            if (!Trimmed(ncm).empty())
                value = classes.Code(ncm);
        }
        update.SetText(0, value);
        update.Execute();
    }
}

void BaselineMainSupplierCorrection(TBaselineRun& run) {
    const TRowStore products(run.origin, kProducts);
    TFbStatement originSupplier(
        run.origin, "SELECT FORNECE.NOME, FORNECE.CGCCPF FROM FORNECE WHERE FORNECE.CODFORNEC = ?");
    TFbStatement destinationSupplier(
        run.destination,
        "SELECT FORNECE.CODFORNEC FROM FORNECE WHERE FORNECE.NOME = ? AND FORNECE.CGCCPF = ?");
    TFbStatement update(run.destination, kMainSupplierUpdate);
    const TFbColumn& code = products.Layout().At("CODPROD");
    const TFbColumn& mainSupplier = products.Layout().At("PRINCIPALFORNEC");
    const TFbColumn& name = originSupplier.Layout().At("NOME");
    const TFbColumn& taxNumber = originSupplier.Layout().At("CGCCPF");

    for (size_t i = 0; i < products.Count(); ++i) {
        const char* row = products.Row(i);
        if (IsNull(mainSupplier, row)) {
            // A product without a main supplier keeps none.
            update.SetNull(0);
        } else {
            // An origin supplier that is not found makes the destination search use two empty
            // texts.
            originSupplier.SetText(0, TextOf(mainSupplier, row));
            originSupplier.Execute();
            if (originSupplier.Fetch()) {
                destinationSupplier.SetText(0, TextOf(name, originSupplier.Row()));
                destinationSupplier.SetText(1, TextOf(taxNumber, originSupplier.Row()));
            } else {
                destinationSupplier.SetText(0, {});
                destinationSupplier.SetText(1, {});
            }
            originSupplier.CloseCursor();
            // With no matching destination supplier, FirstText gives "", and the product gets an
            // empty text, not NULL.
            update.SetText(0, FirstText(destinationSupplier));
        }
        update.SetText(1, RecodificaProduto(KeyText(code, row)));
        update.Execute();
    }
}

// ---- The set-based corrections: each look-up read once, the updates per product ----

void SetBasedFiscalClassCorrection(TBaselineRun& run) {
    const TRowStore products(run.origin, kProducts);
    // Both maps are read lazily, on the first product that needs them. When no product has a
    // class, neither select runs.
    std::optional<TFirstTexts> originNcm, destinationCodes;
    TClassLookup classes(run.destination);
    TFbStatement update(run.destination, kClassUpdate);
    const TFbColumn& code = products.Layout().At("CODPROD");
    const TFbColumn& classCode = products.Layout().At("CODCLASFIS");

    for (size_t i = 0; i < products.Count(); ++i) {
        const char* row = products.Row(i);
        update.SetText(1, RecodificaProduto(KeyText(code, row)));
        std::string value;
        const std::string_view productClass = TextOf(classCode, row);
        if (!Trimmed(productClass).empty()) {
            if (!originNcm)
                originNcm.emplace(run.origin, "SELECT CODCLASFIS, CODIGONCM FROM CLASFISC",
                                  std::initializer_list<std::string_view>{"CODCLASFIS"},
                                  std::initializer_list<std::string_view>{"CODIGONCM"});
            // The origin map takes the class code to its NCM. A class code with no CLASFISC row,
            // or only a NULL one, leaves ncm null and the value empty.
            const auto* ncm = originNcm->Find({productClass});
            if (ncm && !Trimmed((*ncm)[0]).empty()) {
                if (!destinationCodes)
                    destinationCodes.emplace(run.destination,
                                             "SELECT CODIGONCM, CODCLASFIS FROM CLASFISC",
                                             std::initializer_list<std::string_view>{"CODIGONCM"},
                                             std::initializer_list<std::string_view>{"CODCLASFIS"});
                // The destination map is keyed by NCM and holds the first CODCLASFIS of each one.
                if (const auto* found = destinationCodes->Find({(*ncm)[0]})) {
                    value = (*found)[0];
                } else {
                    value = classes.Code((*ncm)[0]);
                    // The new class is recorded under the trimmed NCM cut to 8 characters, as Code
                    // stored it. The next product with that NCM then finds it without a query.
                    destinationCodes->Add(Trimmed((*ncm)[0]).substr(0, 8), value);
                }
            }
        }
        update.SetText(0, value);
        update.Execute();
    }
}

// The statement-for-statement version does the same work, but with a query per product.
void SetBasedMainSupplierCorrection(TBaselineRun& run) {
    const TRowStore products(run.origin, kProducts);
    std::optional<TFirstTexts> origin, destination;
    TFbStatement update(run.destination, kMainSupplierUpdate);
    const TFbColumn& code = products.Layout().At("CODPROD");
    const TFbColumn& mainSupplier = products.Layout().At("PRINCIPALFORNEC");

    for (size_t i = 0; i < products.Count(); ++i) {
        const char* row = products.Row(i);
        if (IsNull(mainSupplier, row)) {
            update.SetNull(0);
        } else {
            if (!origin)
                origin.emplace(run.origin, "SELECT CODFORNEC, NOME, CGCCPF FROM FORNECE",
                               std::initializer_list<std::string_view>{"CODFORNEC"},
                               std::initializer_list<std::string_view>{"NOME", "CGCCPF"});
            // Both supplier maps are read on the first product that has a main supplier.
            if (!destination)
                destination.emplace(run.destination, "SELECT NOME, CGCCPF, CODFORNEC FROM FORNECE",
                                    std::initializer_list<std::string_view>{"NOME", "CGCCPF"},
                                    std::initializer_list<std::string_view>{"CODFORNEC"});
            // The origin map gives, per supplier code, NOME at [0] and CGCCPF at [1].
            const auto* identity = origin->Find({TextOf(mainSupplier, row)});
            const auto* found = identity ? destination->Find({(*identity)[0], (*identity)[1]})
                                         : destination->Find({"", ""});
            // With no destination match, the product gets an empty text, as FirstText gives.
            update.SetText(0, found ? (*found)[0] : std::string());
        }
        update.SetText(1, RecodificaProduto(KeyText(code, row)));
        update.Execute();
    }
}
