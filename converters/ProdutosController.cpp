// The products step (PreencheDadosProdutos).
#include "ProdutosController.h"

#include "CodePage.h"
#include "CopiaRegistros.h"
#include "Progresso.h"
#include "Recodificacao.h"
#include "classConversao.h"

TIBQuery& TProdutosController::BuscaProdutosBDOrigem(TIBQuery& qryBusca, const Text& vNomeTabela) {
    // ORDER BY CODPROD makes the product read, and with it the progress numbering, follow code
    // order.
    return AbreConsulta(qryBusca, u"SELECT * FROM " + vNomeTabela + u" " + u"ORDER BY CODPROD ");
}

void TProdutosController::PMontaQuery(TIBQuery& qryBusca, TIBQuery& qryGrava,
                                      const Text& vNomeTabela) {
    MontaInsert(qryBusca, qryGrava, vNomeTabela);
}

void TProdutosController::PreencheDadosProdutos(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                TIBTransaction&, TGauge& Barra, TLabel& lblInfo,
                                                const Text& vNomeTabela,
                                                TRegistroChaves* registro) {
    TConversao conversao(&DbDestino);
    TIBQuery qryBusca, qryBuscaCompProd, qryBuscaProdDetalhe;
    TIBQuery qryGrava, qryGravaCompProd, qryGravaProdDetalhe;
    for (TIBQuery* q : {&qryBusca, &qryBuscaCompProd, &qryBuscaProdDetalhe})
        q->SetDatabase(&DbOrigem);
    for (TIBQuery* q : {&qryGrava, &qryGravaCompProd, &qryGravaProdDetalhe})
        q->SetDatabase(&DbDestino);

    // The complement and detail reads are opened whole here; the loop never queries them again, it
    // only moves them to a record number.
    BuscaProdutosBDOrigem(qryBusca, u"PRODUTO");
    BuscaProdutosBDOrigem(qryBuscaCompProd, u"COMPPROD");
    BuscaProdutosBDOrigem(qryBuscaProdDetalhe, u"PRODUTODETALHE");
    TProgresso progresso(Barra, lblInfo, kPrefixoProdutos);
    progresso.Inicia(qryBusca);
    // The product insert targets the caller's table name, while its columns come from the PRODUTO
    // read.
    PMontaQuery(qryBusca, qryGrava, vNomeTabela);
    PMontaQuery(qryBuscaCompProd, qryGravaCompProd, u"COMPPROD");
    PMontaQuery(qryBuscaProdDetalhe, qryGravaProdDetalhe, u"PRODUTODETALHE");

    TCopiaLinha copiaProduto(qryBusca, qryGrava, u"CODPROD");
    TCopiaLinha copiaComplemento(qryBuscaCompProd, qryGravaCompProd, u"CODPROD");
    TCopiaLinha copiaDetalhe(qryBuscaProdDetalhe, qryGravaProdDetalhe, u"CODPROD");
    // The first complement and detail row of each code: what a search from the first row
    // would find.
    const auto complementos = qryBuscaCompProd.KeyIndex(u"CODPROD");
    const auto detalhes = qryBuscaProdDetalhe.KeyIndex(u"CODPROD");
    const TField codigoOrigem = qryBusca.FieldByName(u"CODPROD");
    // These fields read whichever complement row SetRecNo last selected.
    const TField estoque = qryBuscaCompProd.FieldByName(u"ESTOQUE");
    const TField precoCusto = qryBuscaCompProd.FieldByName(u"PRECOCUSTO");
    const TField precoMedio = qryBuscaCompProd.FieldByName(u"PRECOMEDIO");

    progresso.Percorre(qryBusca, [&](int32_t) {
        // C is recoded as code-page bytes and decoded only for the record.
        const std::string C = codigoOrigem.AsTextBytes();
        const std::string N = RecodificaProduto(C);
        copiaProduto.Preenche(N);
        if (const auto complemento = complementos.Find(codigoOrigem)) {
            // Positioning must come before Preenche and the field reads, or they would carry the
            // previously positioned complement.
            qryBuscaCompProd.SetRecNo(*complemento);
            copiaComplemento.Preenche(N);
            // The opening stock movement for N takes this complement's stock and prices; a product
            // without a complement gets none.
            conversao.PGravaEstoqueProduto(DbDestino, u"00", DecodeCp1252(N), estoque.AsFloat(),
                                           precoCusto.AsFloat(), precoMedio.AsFloat());
            qryGravaCompProd.ExecSQL();
        }
        if (const auto detalhe = detalhes.Find(codigoOrigem)) {
            qryBuscaProdDetalhe.SetRecNo(*detalhe);
            copiaDetalhe.Preenche(N);
            qryGravaProdDetalhe.ExecSQL();
        }
        // The product row is inserted after its complement and detail rows, once per origin
        // product.
        qryGrava.ExecSQL();
        // When registro is null, nothing is recorded.
        if (registro)
            registro->push_back({u"PRODUTO", DecodeCp1252(C), DecodeCp1252(N)});
    });
}
