// The stock, fiscal classification and main supplier corrections on fixture databases.
#include <gtest/gtest.h>

#include "Error.h"
#include "IBQuery.h"
#include "MergeTest.h"
#include "ProdutosController.h"
#include "Recodificacao.h"
#include "classConversao.h"

namespace {

// The origin and destination connections, gauge, label and Rows come from TMergeTest.
class CorrecoesTest : public TMergeTest {
  protected:
    TProdutosController produtos;
};

}  // namespace

TEST_P(CorrecoesTest, StockCorrectionInBothDialects) {
    // Three origin complements in code order: 000001 has no destination counterpart, 000050 has a
    // NULL stock, and 000123 carries the values checked below.
    ExecStatements(origin.db,
                   {
                       u"INSERT INTO COMPPROD (CODPROD, ESTOQUE, PRECOCUSTO, PRECOMEDIO, CODLOCAL) "
                       u"VALUES ('000001', 1, 1, 1, 'A')",
                       u"INSERT INTO COMPPROD (CODPROD, ESTOQUE, PRECOCUSTO, PRECOMEDIO, CODLOCAL) "
                       u"VALUES ('000050', NULL, 1, 1, 'B')",
                       u"INSERT INTO COMPPROD (CODPROD, ESTOQUE, PRECOCUSTO, PRECOMEDIO, CODLOCAL) "
                       u"VALUES ('000123', 15, 2.5, 2.7, 'C')",
                   });
    // Only product 010123 has a destination complement; its '01' movement must stay untouched
    // while both '04' rows change.
    ExecStatements(
        destination.db,
        {
            u"INSERT INTO MVGERAL (CODPROD, TIPOMOV, QUANTIDADE) VALUES ('010123', '04', 1)",
            u"INSERT INTO MVGERAL (CODPROD, TIPOMOV, QUANTIDADE) VALUES ('010123', '04', 2)",
            u"INSERT INTO MVGERAL (CODPROD, TIPOMOV, QUANTIDADE) VALUES ('010123', '01', 3)",
            u"INSERT INTO MVGERAL (CODPROD, TIPOMOV, QUANTIDADE) VALUES ('010050', '04', 4)",
            u"INSERT INTO COMPPROD (CODPROD, ESTOQUE, CODLOCAL) VALUES ('010123', 9, 'X')",
        });
    produtos.PAtualizaDadosMovimentações(origin.db, destination.db, destination.tr, gauge, label,
                                         u"COMPPROD");
    // Rows joins columns with spaces and shows NULL as <null> and decimals with a comma. Both '04'
    // rows of 010123 (01 plus characters 3 to 6 of 000123) get stock 15, previous stock 0 and
    // prices 2.5 and 2.7. SEQUENCIA 2 and 3 are the positions of 000050 and 000123 among the three
    // origin rows.
    EXPECT_EQ(
        Rows(u"SELECT CODPROD, TIPOMOV, QUANTIDADE, ESTOQANT, SEQUENCIA, PRECOCUSTO, "
             u"PRECOMEDIO FROM MVGERAL ORDER BY CODPROD, TIPOMOV, SEQUENCIA"),
        (std::vector<Text>{u"010050 04 <null> 0 2 1 1", u"010123 01 3 <null> <null> <null> <null>",
                           u"010123 04 15 0 3 2,5 2,7", u"010123 04 15 0 3 2,5 2,7"}));
    // The destination complement takes the origin's prices and location but a stock of 0; 010050
    // and 010001 get no complement row.
    EXPECT_EQ(Rows(u"SELECT CODPROD, ESTOQUE, PRECOCUSTO, CODLOCAL FROM COMPPROD"),
              (std::vector<Text>{u"010123 0 2,5 C"}));  // only updated, never created
    // Three origin complements give the total 3 in the first caption.
    EXPECT_EQ(label.captions.front(), u"Atualizando Estoques - Registro 1 de 3");
    // Percorre leaves the gauge at 0 of 0.
    EXPECT_EQ(gauge.states.back(), (TRecordingGauge::TState{0, 0}));
}

TEST_P(CorrecoesTest, StockCorrectionSetsTheKeyWhereverItAppears) {
    // A complement whose last column is CODPROD names the key twice in its update.
    for (TConnection* c : {&origin, &destination})
        ExecStatements(c->db, {u"DROP TABLE COMPPROD",
                               u"CREATE TABLE COMPPROD (ESTOQUE NUMERIC(15,3), PRECOCUSTO "
                               u"NUMERIC(15,4), PRECOMEDIO NUMERIC(15,4), CODPROD VARCHAR(6))"});
    // Origin 000123 has stock 5 and cost 2; the destination row starts at 9 in every number
    // column.
    ExecStatements(origin.db, {u"INSERT INTO COMPPROD VALUES (5, 2, 3, '000123')"});
    ExecStatements(destination.db, {u"INSERT INTO COMPPROD VALUES (9, 9, 9, '010123')"});
    produtos.PAtualizaDadosMovimentações(origin.db, destination.db, destination.tr, gauge, label,
                                         u"COMPPROD");
    // The row is still found under 010123, with stock 0 and cost 2, so both occurrences of CODPROD
    // received the recoded code rather than 000123.
    EXPECT_EQ(Rows(u"SELECT CODPROD, ESTOQUE, PRECOCUSTO FROM COMPPROD"),
              (std::vector<Text>{u"010123 0 2"}));
}

TEST_P(CorrecoesTest, StockCorrectionOfANullCodeFails) {
    // A NULL code cannot be converted to text, so the correction stops with the variant conversion
    // error.
    ExecStatements(origin.db, {u"INSERT INTO COMPPROD (CODPROD, ESTOQUE) VALUES (NULL, 1)"});
    try {
        produtos.PAtualizaDadosMovimentações(origin.db, destination.db, destination.tr, gauge,
                                             label, u"COMPPROD");
        // Reached only when no error was raised.
        ADD_FAILURE();
    } catch (const EError& e) {
        EXPECT_EQ(e.Message(), u"Could not convert variant of type (Null) into type (OleStr)");
    }
}

TEST_P(CorrecoesTest, FiscalClassificationCorrection) {
    // 000008 has no destination product, so its update hits no row, yet it still counts in the
    // caption total of 8.
    ExecStatements(
        origin.db,
        {
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0001', '84713012')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0002', '22030000')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0003', '  ')",
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000001', '0001')",  // found
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000002', '0002')",  // created
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000003', NULL)",
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000004', ' ')",
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000005', '0003')",  // blank NCM
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000006', '0009')",  // no class
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000007', '0002')",  // created once
            u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('000008', '0001')",  // not merged
        });
    ExecStatements(destination.db,
                   {
                       u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0041', '84713012')",
                   });
    // Destination products 010001 to 010007 start with class 9999, so an unchanged product would
    // still show it.
    for (int i = 1; i <= 7; ++i)
        ExecStatements(destination.db,
                       {u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS) VALUES ('01000" + IntToText(i) +
                        u"', '9999')"});
    produtos.PAtualizaClasfisc(origin.db, destination.db, destination.tr, gauge, label,
                               u"CLASFISC");
    // Products without a usable class end with the empty text, not NULL; 010002 and 010007 share
    // the one class created for NCM 22030000.
    EXPECT_EQ(Rows(u"SELECT CODPROD, CODCLASFIS FROM PRODUTO ORDER BY CODPROD"),
              (std::vector<Text>{u"010001 0041", u"010002 0042", u"010003 ", u"010004 ", u"010005 ",
                                 u"010006 ", u"010007 0042"}));
    // Only one class is created: 0042, one above the existing 0041, with the NCM in both CODIGONCM
    // and CODNBM. The found 0041 keeps its NULL CODNBM.
    EXPECT_EQ(Rows(u"SELECT CODCLASFIS, CODIGONCM, CODNBM FROM CLASFISC ORDER BY 1"),
              (std::vector<Text>{u"0041 84713012 <null>", u"0042 22030000 22030000"}));
    EXPECT_EQ(label.captions.front(), T("Atualizando Classificação Fiscal - Registro 1 de 8"));
}

TEST_P(CorrecoesTest, MainSupplierCorrection) {
    ExecStatements(
        origin.db,
        {
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000010', 'Ferragens', "
            u"'11.111')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000020', 'Tintas', NULL)",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000030', 'Sem par', '3')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000040', 'Vazio', '')",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000001', '000010')",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000002', '000020')",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000003', '000030')",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000004', 'NAOHA')",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000005', NULL)",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000006', '000040')",
            u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('000007', '000010')",
        });
    // Tintas has a NULL tax number in the destination, so the empty text searched for it finds
    // nothing. The supplier with an empty name and tax number catches the search for an unknown
    // code.
    ExecStatements(
        destination.db,
        {
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900001', 'Ferragens', "
            u"'11.111')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900002', 'Tintas', NULL)",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900003', 'Vazio', '')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900004', '', '')",
        });
    // Every destination product starts as ANTIGO; origin 000007 has no destination product but
    // still counts in the caption total of 7.
    for (int i = 1; i <= 6; ++i)
        ExecStatements(destination.db,
                       {u"INSERT INTO PRODUTO (CODPROD, PRINCIPALFORNEC) VALUES ('01000" +
                        IntToText(i) + u"', 'ANTIGO')"});
    // Destination product 010005 starts as ANTIGO and ends NULL, so a product without a main
    // supplier gets NULL written rather than being left alone.
    produtos.PAtualizaDadosFornece(origin.db, destination.db, destination.tr, gauge, label);
    EXPECT_EQ(Rows(u"SELECT CODPROD, PRINCIPALFORNEC FROM PRODUTO ORDER BY CODPROD"),
              (std::vector<Text>{
                  u"010001 900001",  // same name and tax number
                  u"010002 ",        // a NULL tax number is searched as the empty text
                  u"010003 ",        // no destination supplier matches
                  u"010004 900004",  // names no origin supplier: searched with two empty texts
                  u"010005 <null>",  // no main supplier: none in the destination either
                  u"010006 900003",  // values of one product never leak into the next
              }));
    EXPECT_EQ(label.captions.front(), u"Atualizando Fornecedores de Produtos - Registro 1 de 7");
    // After the last row, Percorre clears the label.
    EXPECT_EQ(label.captions.back(), u"");
}

namespace {

// The first row's first column of `sql` on `db` with the text parameter values `params` in
// order, as text; the empty text without a row.
Text FirstText(TIBDatabase& db, const Text& sql, const std::vector<Text>& params) {
    TIBQuery q;
    q.SetDatabase(&db);
    q.SQL().SetText(sql);
    for (size_t i = 0; i < params.size(); ++i)
        q.Params(i).SetAsString(params[i]);
    q.Open();
    return q.Eof() ? Text() : q.Fields(0).AsString();
}

}  // namespace

// The corrections read their look-ups once per step; the database itself, asked product by
// product as the steps are written, is the reference: trailing blanks that do not count,
// leading blanks and case that do, several rows of one key (the first the database returns),
// classifications created for one product and found (or not) for the next, NULL values.
TEST_P(CorrecoesTest, LookupsReadOnceGiveWhatPerProductQueriesGive) {
    // Origin classes and suppliers that vary padding, leading blanks, case and NULLs, including
    // codes stored with a trailing blank.
    ExecStatements(
        origin.db,
        {
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0001', '11112222')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0002', '3333444 ')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0003', ' 5555666')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0004', '5555666')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0005', NULL)",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('006 ', '77778888')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000010', 'Ferro', '9')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('00020 ', 'Tinta', '1')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000030', ' Ferro', '9')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000040', 'ferro', '9')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000050', 'Dup', '5')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000060', NULL, '6')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('000070', 'Cimento', NULL)",
        });
    // Each pair is one product's CODCLASFIS and PRINCIPALFORNEC as SQL literals: '00020' and '006'
    // name codes stored with a trailing blank, ZZZZ and XXX name nothing, and product 9 has no
    // class.
    const std::vector<std::pair<Text, Text>> produtosOrigem = {
        {u"'0001'", u"'000010'"}, {u"'0002'", u"'00020'"},  {u"'0003'", u"'000030'"},
        {u"'0004'", u"'000040'"}, {u"'0003'", u"'000050'"}, {u"'006'", u"'000060'"},
        {u"'0005'", u"'000070'"}, {u"'ZZZZ'", u"'XXX'"},    {u"NULL", u"'000010'"},
    };
    // Each origin product is inserted together with its recoded destination counterpart.
    for (size_t i = 0; i < produtosOrigem.size(); ++i) {
        // Codes 000001 to 000009; with at most nine products, the single digit keeps the code at
        // six characters.
        const Text codigo = u"00000" + IntToText(int64_t(i + 1));
        ExecStatements(origin.db, {u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS, PRINCIPALFORNEC) "
                                   u"VALUES ('" +
                                   codigo + u"', " + produtosOrigem[i].first + u", " +
                                   produtosOrigem[i].second + u")"});
        // The destination product starts with X in both columns, so each correction has to
        // overwrite it.
        ExecStatements(destination.db, {u"INSERT INTO PRODUTO (CODPROD, CODCLASFIS, "
                                        u"PRINCIPALFORNEC) VALUES ('" +
                                        RecodificaProduto(codigo) + u"', 'X', 'X')"});
    }
    // Two destination classes share 11112222, with 0050 inserted before 0049, and two suppliers
    // are Dup with tax number 5, 900009 first. 'Ferro  ' and '9 ' differ from the origin only by
    // trailing blanks.
    ExecStatements(
        destination.db,
        {
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0050', '11112222')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0049', '11112222')",
            u"INSERT INTO CLASFISC (CODCLASFIS, CODIGONCM) VALUES ('0060', '3333444')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900001', 'Ferro  ', '9 ')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900002', 'Tinta', '1')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900009', 'Dup', '5')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900003', 'Dup', '5')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900004', NULL, '6')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900005', '', '')",
            u"INSERT INTO FORNECE (CODFORNEC, NOME, CGCCPF) VALUES ('900006', 'Cimento', '')",
        });

    // The reference, in the destination's transaction and then rolled back.
    std::vector<Text> classes, fornecedores;
    {
        // FRetornaCodClasFis creates classes in the destination (0061 to 0063 below), which is why
        // the reference ends in a rollback.
        TConversao conversao(&destination.db);
        TIBQuery produto;
        produto.SetDatabase(&origin.db);
        produto.SQL().SetText(u"SELECT * FROM PRODUTO ORDER BY CODPROD");
        for (produto.Open(); !produto.Eof(); produto.Next()) {
            const Text codigo = produto.FieldByName(u"CODPROD").AsString();
            Text classe;
            // A product whose class is NULL or blank gets no class, without any NCM look-up.
            if (!Trim(produto.FieldByName(u"CODCLASFIS").AsString()).empty()) {
                const Text ncm = FirstText(origin.db,
                                           u"SELECT CODIGONCM FROM CLASFISC LEFT JOIN PRODUTO ON "
                                           u"PRODUTO.CODCLASFIS = CLASFISC.CODCLASFIS WHERE "
                                           u"PRODUTO.CODPROD = :PCODPROD",
                                           {codigo});
                // A missing class row and a blank NCM both give the empty text here.
                classe = Trim(ncm).empty() ? Text() : conversao.FRetornaCodClasFis(ncm);
            }
            classes.push_back(RecodificaProduto(codigo) + u" " + classe);
            const TField principal = produto.FieldByName(u"PRINCIPALFORNEC");
            Text fornecedor = u"<null>";
            if (!principal.IsNull()) {
                const Text sql = u"SELECT NOME, CGCCPF FROM FORNECE WHERE CODFORNEC = :P";
                // Only the first column, NOME, of this query is used.
                const Text nome = FirstText(origin.db, sql, {principal.AsString()});
                const Text cgcCpf = FirstText(origin.db,
                                              u"SELECT CGCCPF FROM FORNECE WHERE "
                                              u"CODFORNEC = :P",
                                              {principal.AsString()});
                // A product naming no origin supplier searches with two empty texts, since
                // FirstText returns the empty text when there is no row.
                fornecedor = FirstText(destination.db,
                                       u"SELECT CODFORNEC FROM FORNECE WHERE NOME = :PNOME AND "
                                       u"CGCCPF = :PCGCCPF",
                                       {nome, cgcCpf});
            }
            fornecedores.push_back(RecodificaProduto(codigo) + u" " + fornecedor);
        }
    }
    // Read before the rollback, which discards the classes the reference created.
    const std::vector<Text> clasFisc =
        Rows(u"SELECT CODCLASFIS, CODIGONCM, CODNBM FROM CLASFISC ORDER BY 1");
    destination.tr.Rollback();

    // The corrections then run on the rolled-back destination, in the same transaction.
    produtos.PAtualizaClasfisc(origin.db, destination.db, destination.tr, gauge, label,
                               u"CLASFISC");
    produtos.PAtualizaDadosFornece(origin.db, destination.db, destination.tr, gauge, label);
    // Each correction must give every product exactly what the per-product queries gave.
    EXPECT_EQ(Rows(u"SELECT CODPROD, CODCLASFIS FROM PRODUTO ORDER BY CODPROD"), classes);
    EXPECT_EQ(Rows(u"SELECT CODCLASFIS, CODIGONCM, CODNBM FROM CLASFISC ORDER BY 1"), clasFisc);
    EXPECT_EQ(Rows(u"SELECT CODPROD, PRINCIPALFORNEC FROM PRODUTO ORDER BY CODPROD"), fornecedores);
    // What the reference found, so that it cannot be vacuous: padding ignored, the first of
    // two rows, a classification created once for two spellings and once more for a third.
    EXPECT_EQ(classes, (std::vector<Text>{u"010001 0050", u"010002 0060", u"010003 0061",
                                          u"010004 0061", u"010005 0062", u"010006 0063",
                                          u"010007 ", u"010008 ", u"010009 "}));
}

// Each test runs for the parameter values 1 and 3, named by DialectName.
INSTANTIATE_TEST_SUITE_P(Dialects, CorrecoesTest, ::testing::Values(1, 3), DialectName);
