// The three corrections of TProdutosController: stock, fiscal classification and main
// supplier of the merged products.
#include <optional>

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

// The destination's CLASFISC code of an NCM code, found in the classifications read once at
// the first NCM of the step, and created by the toolkit when missing; a classification created
// here is found for the next product, as the per-product look-up in the run's transaction
// would find it.
class TClassesDestino {
  public:
    TClassesDestino(TIBDatabase& destino, TConversao& conversao)
        : destino_(destino), conversao_(conversao) {}

    Text Codigo(const Text& ncm) {
        TIndiceLido& indice = Lido(indice_, destino_, u"SELECT CODIGONCM, CODCLASFIS FROM CLASFISC",
                                   {u"CODIGONCM"}, {u"CODCLASFIS"});
        if (const auto* achado = indice.Busca({ncm}))
            return (*achado)[0];
        Text codigo = conversao_.FRetornaCodClasFis(ncm);
        // The new row holds the NCM trimmed and cut to 8 characters.
        indice.Acrescenta({Copy(Trim(ncm), 1, 8)}, {codigo});
        return codigo;
    }

  private:
    TIBDatabase& destino_;
    TConversao& conversao_;
    std::optional<TIndiceLido> indice_;
};

// The text of `field`'s value converted to text, NULL failing, for the recoded key.
Text CodigoDestino(const TField& codigoOrigem) {
    return RecodificaProduto(VarianteComoTexto(codigoOrigem));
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

    // The row's number is the movement's SEQUENCIA.
    progresso.Percorre(qryBusca, [&](int32_t vContaRegistro) {
        CopiaValor(estoque, pQuantidade);
        pEstoqAnt.SetValue(TValue::Integer(0));
        pSequencia.SetValue(TValue::Integer(vContaRegistro));
        CopiaValor(precoCusto, pPrecoCusto);
        CopiaValor(precoMedio, pPrecoMedio);
        // The row's CODPROD recoded once, for the movement and for the complement's own
        // CODPROD (the same column, so the same value).
        const Text novoCodigo = CodigoDestino(codigo);
        pCodProd.SetAsString(novoCodigo);

        for (auto& campo : campos) {
            if (campo.origem == TOrigemValor::Proprio) {
                for (TParam* p : campo.params)
                    CopiaValor(campo.field, *p);
                continue;
            }
            const TValue value = campo.origem == TOrigemValor::CodigoRecodificado
                                     ? TValue::FromText(novoCodigo)
                                     : TValue::Integer(0);
            for (TParam* p : campo.params)
                p->SetValue(value);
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
    progresso.Percorre(qryBusca, [&](int32_t) {
        pCodProd.SetAsString(CodigoDestino(codigo));
        const Text classe = codClasFis.AsString();
        if (Trim(classe).empty()) {
            pCodClasFis.SetAsString(Text());
        } else {
            const auto* achado =
                Lido(ncmOrigem, DbOrigem, u"SELECT CODCLASFIS, CODIGONCM FROM CLASFISC",
                     {u"CODCLASFIS"}, {u"CODIGONCM"})
                    .Busca({classe});
            const Text M = achado ? (*achado)[0] : Text();
            pCodClasFis.SetAsString(Trim(M).empty() ? Text() : classes.Codigo(M));
        }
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
    progresso.Percorre(qryBusca, [&](int32_t) {
        // A product without a main supplier keeps none in the destination.
        const bool semFornecedor = principal.IsNull();
        const std::vector<Text>* origem = nullptr;
        if (!semFornecedor)
            origem =
                Lido(fornecedoresOrigem, DbOrigem, u"SELECT CODFORNEC, NOME, CGCCPF FROM FORNECE",
                     {u"CODFORNEC"}, {u"NOME", u"CGCCPF"})
                    .Busca({principal.AsString()});
        pCodProd.SetAsString(CodigoDestino(codigo));
        if (semFornecedor) {
            pPrincipal.Clear();
        } else {
            const Text nome = origem ? (*origem)[0] : Text();
            const Text cgcCpf = origem ? (*origem)[1] : Text();
            const auto* destino =
                Lido(fornecedoresDestino, DbDestino, u"SELECT NOME, CGCCPF, CODFORNEC FROM FORNECE",
                     {u"NOME", u"CGCCPF"}, {u"CODFORNEC"})
                    .Busca({nome, cgcCpf});
            pPrincipal.SetAsString(destino ? (*destino)[0] : Text());
        }
        qryAtualiza.ExecSQL();
    });
}
