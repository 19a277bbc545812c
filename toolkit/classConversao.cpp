/*
 * Builds the conversion object on the destination connection and implements its transaction
 * helpers, trigger switching and table clearing. The constructor points QDestino and QAuxiliar at
 * the given connection, whose pointer is kept but not owned. SwitchTriggers runs one ALTER TRIGGER
 * per name on a single query inside the caller's transaction, starting it when needed and
 * committing once all succeed. A failure stores the reason, optionally warns, then tries a
 * rollback. PLimpaTabela works on the connection's default transaction and ends it with a COMMIT
 * statement.
 */
#include "classConversao.h"

#include "Error.h"
#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Platform.h"

namespace {

// SwitchTriggers walks this array in order and Triggers() returns it, so both report the same nine
// names in the same order.
constexpr const char16_t* kTriggers[] = {
    u"PRODUTO_BI0", u"MVGERAL_AD0", u"MVGERAL_AI0",  u"MVGERAL_AU0",  u"MVGERAL_BD0",
    u"MVGERAL_BI0", u"MVGERAL_BU0", u"COMPCLIE_AI0", u"COMPCLIE_AU0",
};

}  // namespace

TConversao::TConversao(TIBDatabase* cBanco) : cnBanco(cBanco) {
    QDestino.SetDatabase(cnBanco);
    QAuxiliar.SetDatabase(cnBanco);
}

TConversao::~TConversao() = default;

void TConversao::PIniciaTransacao(TIBTransaction& transacao) {
    if (!transacao.InTransaction())
        transacao.StartTransaction();
}

void TConversao::PConfirmaTransacao(TIBTransaction& transacao) {
    if (transacao.InTransaction())
        transacao.Commit();
}

void TConversao::PCancelaTransacao(TIBTransaction& transacao) {
    if (transacao.InTransaction())
        transacao.Rollback();
}

bool TConversao::SwitchTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao, bool active,
                                Text* reason, bool aviso) {
    TIBQuery query;
    try {
        query.SetDatabase(&DbDestino);
        PIniciaTransacao(Transacao);
        for (const char16_t* trigger : kTriggers) {
            // The query is reused for every trigger, so its text is cleared before the next
            // statement is added.
            query.SQL().Clear();
            query.SQL().Add(u"ALTER TRIGGER " + Text(trigger) +
                            (active ? u" ACTIVE" : u" INACTIVE"));
            query.ExecSQL();
        }
        PConfirmaTransacao(Transacao);
        return true;
    } catch (const std::exception& e) {
        // The message is taken once and serves both the optional `reason` output and the warning.
        const Text message = ErrorMessage(e);
        if (reason)
            *reason = message;
        if (aviso)
            ShowWarning((active ? T("Erro ao ativar as Triggers: ")
                                : T("Erro ao desativar as Triggers: ")) +
                        message);
        // The rollback gets its own try, so an error from it cannot replace the failure already
        // recorded, and the result is false either way.
        try {
            PCancelaTransacao(Transacao);
        } catch (const std::exception&) {
            // A lost connection: the server has discarded the transaction, and the refused
            // rollback let its handle go. The switch's own failure is the one reported.
        }
        return false;
    }
}

std::span<const char16_t* const> TConversao::Triggers() {
    return kTriggers;
}

bool TConversao::DesativaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao, Text* reason) {
    return SwitchTriggers(DbDestino, Transacao, false, reason, true);
}

bool TConversao::AtivaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao, Text* reason,
                               bool aviso) {
    return SwitchTriggers(DbDestino, Transacao, true, reason, aviso);
}

void TConversao::PLimpaTabela(const Text& NomeTabela) {
    TIBQuery QLimpa;
    try {
        QLimpa.SetDatabase(cnBanco);
        QLimpa.SQL().SetText(u"DELETE FROM " + NomeTabela);
        QLimpa.ExecSQL();
        // The commit is sent as a statement on the same query, ending the connection's default
        // transaction. The catch covers a failure of either the delete or this commit.
        QLimpa.SQL().SetText(u"COMMIT");
        QLimpa.ExecSQL();
    } catch (const std::exception& e) {
        ErroGravacao = true;
        ShowError(T("Erro na Exclusão da tabela ") + NomeTabela + u".\r" + ErrorMessage(e) +
                  T("\rVerifique se a tabela está em Transação."));
    }
}
