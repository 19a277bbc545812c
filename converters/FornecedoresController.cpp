/*
 * Moves the supplier table between two connections in one of two ways. Both paths open SELECT *
 * FROM FORNECE on the origin through BuscaFornecedoresBDOrigem and size the progress display with
 * TProgresso::Inicia while that read is open. Each then prepares one destination statement and
 * hands the per-row work to TProgresso::Percorre, which walks the read from its first row.
 * PreencheDadosFornecedores inserts each row through a statement built from the read's columns,
 * with the recoded code in CODFORNEC. AtualizaCodFornece instead runs an UPDATE that gives the
 * recoded code to every destination row with that row's NOME and CGCCPF.
 */
#include "FornecedoresController.h"

#include "CodePage.h"
#include "CopiaRegistros.h"
#include "Progresso.h"
#include "Recodificacao.h"

TIBQuery& TFornecedoresController::BuscaFornecedoresBDOrigem(TIBQuery& qryBusca) {
    return AbreConsulta(qryBusca, u"SELECT * FROM FORNECE");
}

void TFornecedoresController::PMontaQuery(TIBQuery& qryBusca, TIBQuery& qryGrava) {
    MontaInsert(qryBusca, qryGrava, u"FORNECE");
}

Text TFornecedoresController::FRetornaQueryAtualiza() {
    // The blank runs between the clauses only pad the text. The statement changes CODFORNEC of
    // every destination row whose NOME and CGCCPF equal the parameters, so one origin row can
    // update no row or several.
    return Text(u" UPDATE FORNECE SET") + Text(23, u' ') + u"FORNECE.CODFORNEC = :PCODFORNEC" +
           Text(39, u' ') + u"WHERE" + Text(36, u' ') + u"FORNECE.NOME = :PNOME" + Text(12, u' ') +
           u"AND FORNECE.CGCCPF = :PCGCCPF" + Text(7, u' ');
}

void TFornecedoresController::PreencheDadosFornecedores(TIBDatabase& DbOrigem,
                                                        TIBDatabase& DbDestino, TGauge& Barra,
                                                        TLabel& lblInfo,
                                                        TRegistroChaves* registro) {
    TIBQuery qryBusca, qryGrava;
    qryBusca.SetDatabase(&DbOrigem);
    qryGrava.SetDatabase(&DbDestino);
    BuscaFornecedoresBDOrigem(qryBusca);
    TProgresso progresso(Barra, lblInfo, kPrefixoFornecedores);
    progresso.Inicia(qryBusca);
    PMontaQuery(qryBusca, qryGrava);

    TCopiaLinha copia(qryBusca, qryGrava, u"CODFORNEC");
    // Looked up once before the loop; the field reads the current row, so each call in the loop
    // sees the row Percorre is on.
    const TField codigo = qryBusca.FieldByName(u"CODFORNEC");
    progresso.Percorre(qryBusca, [&](int32_t) {
        // The code is recoded as raw code-page bytes; DecodeCp1252 turns origin and result into
        // text only for the record.
        const std::string origem = VarianteComoBytes(codigo);
        const std::string destino = RecodificaFornecedor(origem);
        copia.Preenche(destino);
        qryGrava.ExecSQL();
        if (registro)
            registro->push_back({u"FORNECE", DecodeCp1252(origem), DecodeCp1252(destino)});
    });
}

void TFornecedoresController::AtualizaCodFornece(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                 TGauge& Barra, TLabel& lblInfo) {
    TIBQuery qryBusca, qryAtualiza;
    qryBusca.SetDatabase(&DbOrigem);
    qryAtualiza.SetDatabase(&DbDestino);
    BuscaFornecedoresBDOrigem(qryBusca);
    TProgresso progresso(Barra, lblInfo, u"Atualizando Fornecedores - Registro ");
    progresso.Inicia(qryBusca);
    qryAtualiza.SQL().SetText(FRetornaQueryAtualiza());

    const TField codigo = qryBusca.FieldByName(u"CODFORNEC");
    const TField nome = qryBusca.FieldByName(u"NOME");
    const TField cgccpf = qryBusca.FieldByName(u"CGCCPF");
    TParam& pCodFornec = qryAtualiza.ParamByName(u"PCODFORNEC");
    TParam& pNome = qryAtualiza.ParamByName(u"PNOME");
    TParam& pCgcCpf = qryAtualiza.ParamByName(u"PCGCCPF");
    progresso.Percorre(qryBusca, [&](int32_t) {
        pCodFornec.SetAsString(RecodificaFornecedor(VarianteComoTexto(codigo)));
        pNome.SetValue(nome.AsVariant());
        pCgcCpf.SetValue(cgccpf.AsVariant());
        qryAtualiza.ExecSQL();
    });
}
