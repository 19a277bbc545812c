// The three corrections of TProdutosController: stock, fiscal classification and main
// supplier of the merged products.
#include <optional>

#include "CodePage.h"
#include "CopiaRegistros.h"
#include "IndiceLido.h"
#include "ProdutosController.h"
#include "Progresso.h"
#include "Recodificacao.h"
#include "classConversao.h"

namespace {

Text Blanks(int n) {
    return Text(size_t(n), u' ');
}

// Every parameter of `query` named `name`: a name written twice in a statement is a parameter
// per occurrence, and each of them must receive the value.
std::vector<TParam*> ParamsNamed(TIBQuery& query, const Text& name) {
    std::vector<TParam*> params;
    for (size_t i = 0; i < query.ParamCount(); ++i)
        if (SameText(query.Params(i).Name(), name))
            params.push_back(&query.Params(i));
    return params;
}

// Reads the index into `indice` the first time it is needed: a step whose products need no
// look-up reads nothing, and a read that fails does so at the first product that needs it.
TIndiceLido& Lido(std::optional<TIndiceLido>& indice, TIBDatabase& banco, const Text& select,
                  std::initializer_list<TextView> chaves, std::initializer_list<TextView> valores) {
    if (!indice)
        indice.emplace(banco, select, chaves, valores);
    return *indice;
}

// True when `bytes` holds only blanks and control characters (what Trim removes).
bool EmBranco(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

// The destination's CLASFISC code of an NCM code, found in the classifications read once at
// the first NCM of the step, and created by the toolkit when missing; a classification created
// here is found for the next product, as the per-product look-up in the run's transaction
// would find it. Texts in the connection's code page.
class TClassesDestino {
  public:
    TClassesDestino(TIBDatabase& destino, TConversao& conversao)
        : destino_(destino), conversao_(conversao) {}

    std::string Codigo(std::string_view ncm) {
        TIndiceLido& indice = Lido(indice_, destino_, u"SELECT CODIGONCM, CODCLASFIS FROM CLASFISC",
                                   {u"CODIGONCM"}, {u"CODCLASFIS"});
        if (const auto* achado = indice.Busca({ncm}))
            return (*achado)[0];
        const Text texto = DecodeCp1252(ncm);
        std::string codigo = EncodeCp1252(conversao_.FRetornaCodClasFis(texto));
        // The new row holds the NCM trimmed and cut to 8 characters.
        indice.Acrescenta({EncodeCp1252(Copy(Trim(texto), 1, 8))}, {codigo});
        return codigo;
    }

  private:
    TIBDatabase& destino_;
    TConversao& conversao_;
    std::optional<TIndiceLido> indice_;
};

// The destination key of a product: the text of its origin code recoded, in the connection's
// code page; NULL fails as VarianteComoTexto does.
std::string CodigoDestino(const TField& codigoOrigem) {
    return RecodificaProduto(VarianteComoBytes(codigoOrigem));
}

}  // namespace

// ---- Stock correction ----

void TProdutosController::PMontaQueryAtualiza(TIBQuery& qryBusca, TIBQuery& qryAtualiza,
                                              const Text& vNomeTabela) {
    TSQLText& sql = qryAtualiza.SQL();
    if (vNomeTabela == u"MVGERAL") {
        sql.Add(u" UPDATE MVGERAL SET QUANTIDADE = :PQUANTIDADE, ");
        sql.Add(u"                    ESTOQANT   = :PESTOQANT,   ");
        sql.Add(u"                    SEQUENCIA  = :PSEQUENCIA,  ");
        sql.Add(u"                    PRECOMEDIO = :PPRECOMEDIO, ");
        sql.Add(u"                    PRECOCUSTO = :PPRECOCUSTO  ");
    } else {
        sql.Add(u" UPDATE " + vNomeTabela + u" SET ");
        const size_t n = qryBusca.FieldCount();
        for (size_t i = 0; i < n; ++i) {
            const Text name = qryBusca.Fields(i).FieldName();
            ExigeIdentificadorSimples(name, vNomeTabela);
            if (i + 1 < n && name != u"CODPROD")
                sql.Add(name + u" = :P" + name + u", ");
            else if (i + 1 == n)
                sql.Add(name + u" = :P" + name + u" ");
        }
    }
    sql.Add(u"                 WHERE CODPROD = :PCODPROD");
    // The movement type is a text constant: single quotes read the same in both dialects.
    if (vNomeTabela == u"MVGERAL")
        sql.Add(Blanks(16) + u"AND TIPOMOV = '04' ");
}

void TProdutosController::PAtualizaDadosMovimentações(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                      TIBTransaction&, TGauge& Barra,
                                                      TLabel& lblInfo, const Text&) {
    TIBQuery qryBusca, qryAtualiza, qryAtualizaCompProd;
    qryBusca.SetDatabase(&DbOrigem);
    qryAtualiza.SetDatabase(&DbDestino);
    qryAtualizaCompProd.SetDatabase(&DbDestino);
    BuscaProdutosBDOrigem(qryBusca, u"COMPPROD");
    TProgresso progresso(Barra, lblInfo, kPrefixoEstoque);
    progresso.Inicia(qryBusca);
    PMontaQueryAtualiza(qryBusca, qryAtualiza, u"MVGERAL");
    PMontaQueryAtualiza(qryBusca, qryAtualizaCompProd, u"COMPPROD");

    const TField codigo = qryBusca.FieldByName(u"CODPROD");
    const TField estoque = qryBusca.FieldByName(u"ESTOQUE");
    const TField precoCusto = qryBusca.FieldByName(u"PRECOCUSTO");
    const TField precoMedio = qryBusca.FieldByName(u"PRECOMEDIO");
    TParam& pQuantidade = qryAtualiza.ParamByName(u"PQUANTIDADE");
    TParam& pEstoqAnt = qryAtualiza.ParamByName(u"PESTOQANT");
    TParam& pSequencia = qryAtualiza.ParamByName(u"PSEQUENCIA");
    TParam& pPrecoCusto = qryAtualiza.ParamByName(u"PPRECOCUSTO");
    TParam& pPrecoMedio = qryAtualiza.ParamByName(u"PPRECOMEDIO");
    TParam& pCodProd = qryAtualiza.ParamByName(u"PCODPROD");

    // What each origin column gives its parameters of the complement update, decided once.
    enum class TOrigemValor { Proprio, CodigoRecodificado, Zero };
    struct TCampo {
        TField field;
        TOrigemValor origem;
        std::vector<TParam*> params;
    };
    std::vector<TCampo> campos;
    for (size_t i = 0; i < qryBusca.FieldCount(); ++i) {
        TField field = qryBusca.Fields(i);
        const Text name = field.FieldName();
        const TOrigemValor origem = name == u"CODPROD"   ? TOrigemValor::CodigoRecodificado
                                    : name == u"ESTOQUE" ? TOrigemValor::Zero
                                                         : TOrigemValor::Proprio;
        campos.push_back({field, origem, ParamsNamed(qryAtualizaCompProd, u"P" + name)});
    }

    // Constant values set once; the recoded code is bound from `novoCodigo` (see CopiaValor:
    // the writes run before the row moves or the code changes).
    pEstoqAnt.SetValue(TValue::Integer(0));
    for (auto& campo : campos)
        if (campo.origem == TOrigemValor::Zero)
            for (TParam* p : campo.params)
                p->SetValue(TValue::Integer(0));
    std::string novoCodigo;

    // The row's number is the movement's SEQUENCIA.
    progresso.Percorre(qryBusca, [&](int32_t vContaRegistro) {
        CopiaValor(estoque, pQuantidade);
        pSequencia.SetValue(TValue::Integer(vContaRegistro));
        CopiaValor(precoCusto, pPrecoCusto);
        CopiaValor(precoMedio, pPrecoMedio);
        // The row's CODPROD recoded once, for the movement and for the complement's own
        // CODPROD (the same column, so the same value).
        novoCodigo = CodigoDestino(codigo);
        pCodProd.SetStored(StoredText(novoCodigo));

        for (auto& campo : campos) {
            if (campo.origem == TOrigemValor::Proprio)
                for (TParam* p : campo.params)
                    CopiaValor(campo.field, *p);
            else if (campo.origem == TOrigemValor::CodigoRecodificado)
                for (TParam* p : campo.params)
                    p->SetStored(StoredText(novoCodigo));
        }
        qryAtualiza.ExecSQL();
        qryAtualizaCompProd.ExecSQL();
    });
}

// ---- Fiscal classification correction ----

void TProdutosController::PAtualizaClasfisc(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                            TIBTransaction&, TGauge& Barra, TLabel& lblInfo,
                                            const Text&) {
    TConversao conversao(&DbDestino);
    TIBQuery qryBusca, qryAtualiza;
    qryBusca.SetDatabase(&DbOrigem);
    qryAtualiza.SetDatabase(&DbDestino);
    BuscaProdutosBDOrigem(qryBusca, u"PRODUTO");
    TProgresso progresso(Barra, lblInfo, kPrefixoClasFisc);
    progresso.Inicia(qryBusca);
    for (const char16_t* line :
         {u"UPDATE PRODUTO SET            ", u"    CODCLASFIS = :PCODCLASFIS ",
          u"WHERE                         ", u"    CODPROD = :PCODPROD       "})
        qryAtualiza.SQL().Add(line);

    // The origin's NCM of a product is the one of the origin classification its CODCLASFIS
    // names (the product found by its own key, which is unique).
    std::optional<TIndiceLido> ncmOrigem;
    TClassesDestino classes(DbDestino, conversao);
    const TField codigo = qryBusca.FieldByName(u"CODPROD");
    const TField codClasFis = qryBusca.FieldByName(u"CODCLASFIS");
    TParam& pCodProd = qryAtualiza.ParamByName(u"PCODPROD");
    TParam& pCodClasFis = qryAtualiza.ParamByName(u"PCODCLASFIS");
    // Texts in the connection's code page, bound from where they lie until the update has run.
    std::string novoCodigo, classeDestino;
    progresso.Percorre(qryBusca, [&](int32_t) {
        novoCodigo = CodigoDestino(codigo);
        pCodProd.SetStored(StoredText(novoCodigo));
        const std::string classe = codClasFis.AsTextBytes();
        classeDestino.clear();
        if (!EmBranco(classe)) {
            const auto* achado =
                Lido(ncmOrigem, DbOrigem, u"SELECT CODCLASFIS, CODIGONCM FROM CLASFISC",
                     {u"CODCLASFIS"}, {u"CODIGONCM"})
                    .Busca({classe});
            if (achado && !EmBranco((*achado)[0]))
                classeDestino = classes.Codigo((*achado)[0]);
        }
        pCodClasFis.SetStored(StoredText(classeDestino));
        qryAtualiza.ExecSQL();
    });
}

// ---- Main supplier correction ----

Text TProdutosController::FRetornaQueryAtualiza() {
    return u" UPDATE PRODUTO SET" + Blanks(33) + u"PRODUTO.PRINCIPALFORNEC = :PPRINCIPALFORNEC" +
           Blanks(50) + u"WHERE" + Blanks(46) + u"PRODUTO.CODPROD = :PCODPROD" + Blanks(17);
}

void TProdutosController::PAtualizaDadosFornece(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                TIBTransaction&, TGauge& Barra, TLabel& lblInfo) {
    TIBQuery qryBusca, qryAtualiza;
    qryBusca.SetDatabase(&DbOrigem);
    qryAtualiza.SetDatabase(&DbDestino);
    BuscaProdutosBDOrigem(qryBusca, u"PRODUTO");
    qryAtualiza.SQL().SetText(FRetornaQueryAtualiza());
    TProgresso progresso(Barra, lblInfo, kPrefixoFornecedoresProdutos);
    progresso.Inicia(qryBusca);

    // The origin supplier's name and tax number by its code, and the destination supplier's
    // code by name and tax number: a supplier the origin does not have is searched with two
    // empty texts, and one the destination does not have gives the empty text.
    std::optional<TIndiceLido> fornecedoresOrigem, fornecedoresDestino;
    const TField codigo = qryBusca.FieldByName(u"CODPROD");
    const TField principal = qryBusca.FieldByName(u"PRINCIPALFORNEC");
    TParam& pCodProd = qryAtualiza.ParamByName(u"PCODPROD");
    TParam& pPrincipal = qryAtualiza.ParamByName(u"PPRINCIPALFORNEC");
    // Texts in the connection's code page: the new code bound from `novoCodigo`, the supplier's
    // from the index, where they lie until the update has run.
    static const std::string kVazio;
    std::string novoCodigo;
    progresso.Percorre(qryBusca, [&](int32_t) {
        // A product without a main supplier keeps none in the destination.
        const bool semFornecedor = principal.IsNull();
        const std::vector<std::string>* origem = nullptr;
        if (!semFornecedor)
            origem =
                Lido(fornecedoresOrigem, DbOrigem, u"SELECT CODFORNEC, NOME, CGCCPF FROM FORNECE",
                     {u"CODFORNEC"}, {u"NOME", u"CGCCPF"})
                    .Busca({principal.AsTextBytes()});
        novoCodigo = CodigoDestino(codigo);
        pCodProd.SetStored(StoredText(novoCodigo));
        if (semFornecedor) {
            pPrincipal.Clear();
        } else {
            const std::string_view nome = origem ? std::string_view((*origem)[0]) : kVazio;
            const std::string_view cgcCpf = origem ? std::string_view((*origem)[1]) : kVazio;
            const auto* destino =
                Lido(fornecedoresDestino, DbDestino, u"SELECT NOME, CGCCPF, CODFORNEC FROM FORNECE",
                     {u"NOME", u"CGCCPF"}, {u"CODFORNEC"})
                    .Busca({nome, cgcCpf});
            pPrincipal.SetStored(StoredText(destino ? (*destino)[0] : kVazio));
        }
        qryAtualiza.ExecSQL();
    });
}
