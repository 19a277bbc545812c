/*
 * Copies every origin client into the destination under a new consecutive code. Both origin
 * tables, CLIENTE and COMPCLIE, are opened in full, and an insert for each is built from its
 * columns. Then the loop walks the clients in the origin's order. Each client's row, and its
 * complement row if it has one, is written under the same new code, and each write runs before the
 * read moves on.
 */
#include "ClientesController.h"

#include "CodePage.h"
#include "CopiaRegistros.h"
#include "Progresso.h"
#include "classConversao.h"

TIBQuery& TClientesController::BuscaClientesBDOrigem(TIBQuery& qryBusca, const Text& vNomeTabela) {
    return AbreConsulta(qryBusca, u"SELECT * FROM " + vNomeTabela);
}

void TClientesController::PMontaQuery(TIBQuery& qryBusca, TIBQuery& qryGrava,
                                      const Text& vNomeTabela) {
    MontaInsert(qryBusca, qryGrava, vNomeTabela);
}

void TClientesController::PreencheDadosClientes(TIBDatabase& DbOrigem, TIBDatabase& DbDestino,
                                                TGauge& Barra, TLabel& lblInfo,
                                                int64_t vPrimeiroCodigo,
                                                TRegistroChaves* registro) {
    TIBQuery qryBusca, qryBuscaCompClie, qryGrava, qryGravaCompClie;
    qryBusca.SetDatabase(&DbOrigem);
    qryBuscaCompClie.SetDatabase(&DbOrigem);
    qryGrava.SetDatabase(&DbDestino);
    qryGravaCompClie.SetDatabase(&DbDestino);

    // The counter gives each client its code in turn; 5000 becomes "00005000", and the next client
    // gets "00005001".
    int64_t vCodCliente = vPrimeiroCodigo;
    BuscaClientesBDOrigem(qryBusca, u"CLIENTE");
    BuscaClientesBDOrigem(qryBuscaCompClie, u"COMPCLIE");
    TProgresso progresso(Barra, lblInfo, kPrefixoClientes);
    progresso.Inicia(qryBusca);
    PMontaQuery(qryBusca, qryGrava, u"CLIENTE");
    PMontaQuery(qryBuscaCompClie, qryGravaCompClie, u"COMPCLIE");

    TCopiaLinha copiaCliente(qryBusca, qryGrava, u"CODCLIENTE");
    TCopiaLinha copiaComplemento(qryBuscaCompClie, qryGravaCompClie, u"CODCLIENTE");
    // The first complement row of each code: what a search from the first row would find.
    const auto complementos = qryBuscaCompClie.KeyIndex(u"CODCLIENTE");
    const TField codigoOrigem = qryBusca.FieldByName(u"CODCLIENTE");

    progresso.Percorre(qryBusca, [&](int32_t) {
        const std::string codigo = TConversao::StrZero(std::to_string(vCodCliente), 8);
        copiaCliente.Preenche(codigo);
        if (const auto complemento = complementos.Find(codigoOrigem)) {
            qryBuscaCompClie.SetRecNo(*complemento);
            copiaComplemento.Preenche(codigo);
            // The complement is inserted before the client row, both under the same new code.
            qryGravaCompClie.ExecSQL();
        }
        qryGrava.ExecSQL();
        // The entry holds the origin code and the new code, with the new code decoded from the
        // connection's code page.
        if (registro)
            registro->push_back({u"CLIENTE", codigoOrigem.AsString(), DecodeCp1252(codigo)});
        // The counter goes up for every client, so the codes have no gaps.
        ++vCodCliente;
    });
}
