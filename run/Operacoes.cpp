/*
 * Prepares the two connections and runs the checks made before a conversion: empty path, failed
 * connection, origin and destination being one database, and destination triggers left switched
 * off. Each Verifica* function returns true when it found a problem and has already shown its
 * warning, and false otherwise. The same-database check reads the monitoring tables in short
 * read-only transactions of its own. The trigger checks read the system tables through the
 * connection. It also fills the option list with one key per step and marks chosen steps with "S".
 */
#include "Operacoes.h"

#include <set>

#include "IBQuery.h"
#include "LeituraAvulsa.h"
#include "Login.h"
#include "Platform.h"
#include "Value.h"
#include "classConversao.h"

void ConfiguraConexao(TIBDatabase& banco, TIBTransaction& transacao) {
    // Clear drops any login or role left from an earlier connection, and the fixed login is set in
    // its place.
    banco.Params().Clear();
    banco.Params().Add(u"user_name=" + Text(kFixedUser));
    banco.Params().Add(u"password=" + Text(kFixedPassword));
    banco.SetDefaultTransaction(&transacao);
    transacao.SetDefaultDatabase(&banco);
}

void DefineEsperaBloqueio(TIBTransaction& transacao, int segundos) {
    TStringList& params = transacao.Params();
    // Replaces every earlier transaction setting. For example, 10 seconds gives write,
    // concurrency, wait and "lock_timeout=10".
    params.Clear();
    // The server's defaults but for the bounded wait.
    for (const char16_t* linha : {u"write", u"concurrency", u"wait"})
        params.Add(linha);
    params.Add(u"lock_timeout=" + IntToText(segundos));
}

void PreparaAbertura(TIBTransaction& transacao, TIBDatabase& banco) {
    // Ends the transaction before dropping the connection, so that both are closed before a new
    // path is set.
    transacao.SetActive(false);
    banco.SetConnected(false);
}

void ConectaBanco(TIBTransaction& transacao, TIBDatabase& banco, const Text& caminho) {
    banco.SetDatabaseName(caminho);
    banco.SetConnected(true);
    // The transaction is started only when the connection reports itself connected.
    if (banco.TestConnected())
        transacao.SetActive(true);
}

bool VerificaCaminhoBDVazio(const Text& caminhoDestino) {
    if (!caminhoDestino.empty())
        return false;
    ShowWarning(T("O caminho do banco de dados está vazio!"));
    return true;
}

bool VerificaConexaoBD(TIBDatabase& destino) {
    if (destino.TestConnected())
        return false;
    ShowWarning(
        T("Não foi possível se conectar ao Banco de Dados! Verifique sua conexão ou se o arquivo "
          "selecionado é válido! "));
    return true;
}

bool VerificaConexaoOrigem(TIBDatabase& origem) {
    if (origem.TestConnected())
        return false;
    ShowWarning(
        T("Não foi possível se conectar ao Banco de Dados da filial (origem)! A "
          "verificação precisa dos dois bancos de dados abertos."));
    return true;
}

namespace {

const char16_t kAvisoDesativadas[] =
    u"As Triggers do banco de dados de destino estão desativadas: ";
const char16_t kProximaConversao[] =
    u". A próxima conversão concluída com sucesso irá ativá-las novamente.";

// The origin's attachment as the server knows it: number, start and server process.
struct TAnexo {
    TValue numero, inicio, processo;
};

// One row of `sql` (parameters set by `define`), read afresh from the monitoring tables.
template <typename TDefine, typename TLe>
void LeMonitoramento(TIBDatabase& banco, const Text& sql, TDefine define, TLe le) {
    LeituraAvulsa(banco, sql, u"rec_version", define, le);
}

}  // namespace

bool VerificaMesmoBanco(TIBDatabase& origem, TIBDatabase& destino) {
    if (!MesmoBanco(origem, destino))
        return false;
    ShowWarning(
        T("O banco de dados da filial (origem) e o da matriz (destino) são o mesmo banco "
          "de dados! Abra na origem o banco de dados da filial e no destino o da "
          "matriz."));
    return true;
}

bool MesmoBanco(TIBDatabase& origem, TIBDatabase& destino) {
    // With either side disconnected there is nothing to compare, and no query runs.
    if (!origem.Connected() || !destino.Connected())
        return false;
    // The origin's own attachment is identified by three values together: its number, its start
    // time and its server process.
    TAnexo anexo;
    LeMonitoramento(
        origem,
        u"SELECT MON$ATTACHMENT_ID, MON$TIMESTAMP, MON$SERVER_PID FROM MON$ATTACHMENTS "
        u"WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION",
        [](TIBQuery&) {},
        [&](TIBQuery& q) {
            anexo = {q.Fields(0).AsVariant(), q.Fields(1).AsVariant(), q.Fields(2).AsVariant()};
        });
    int64_t encontrados = 0;
    // The destination counts attachments other than its own that match all three values. A match
    // means the destination sees the origin's attachment among its own, which shows that both
    // connections lead to the same database.
    LeMonitoramento(
        destino,
        u"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :PNUMERO AND "
        u"MON$TIMESTAMP = :PINICIO AND MON$SERVER_PID = :PPROCESSO AND "
        u"MON$ATTACHMENT_ID <> CURRENT_CONNECTION",
        [&](TIBQuery& q) {
            q.ParamByName(u"PNUMERO").SetValue(anexo.numero);
            q.ParamByName(u"PINICIO").SetValue(anexo.inicio);
            q.ParamByName(u"PPROCESSO").SetValue(anexo.processo);
        },
        [&](TIBQuery& q) { encontrados = q.Fields(0).AsInteger(); });
    return encontrados != 0;
}

Text TriggersDesativadas(TIBDatabase& destino) {
    TIBQuery qryBusca;
    qryBusca.SetDatabase(&destino);
    qryBusca.SQL().SetText(
        u"SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE = 1");
    qryBusca.Open();
    std::set<Text> vInativas;
    for (; !qryBusca.Eof(); qryBusca.Next())
        vInativas.insert(Trim(qryBusca.Fields(0).AsString()));
    qryBusca.Close();

    Text vNomes;
    // Only triggers named by TConversao::Triggers are reported, in that list's order and joined by
    // ", ", for example "A, C". Other inactive triggers are ignored.
    for (const char16_t* trigger : TConversao::Triggers()) {
        if (vInativas.count(trigger) == 0)
            continue;
        if (!vNomes.empty())
            vNomes += u", ";
        vNomes += trigger;
    }
    return vNomes;
}

bool VerificaTriggersDesativadas(TIBDatabase& destino) {
    // A disconnected destination shows no warning and returns false.
    if (!destino.Connected())
        return false;
    const Text vNomes = TriggersDesativadas(destino);
    if (vNomes.empty())
        return false;
    ShowWarning(kAvisoDesativadas + vNomes + kProximaConversao);
    return true;
}

bool AtivaTriggersDoDestino(TIBDatabase& destino, TIBTransaction& transacao) {
    TConversao FConversao(&destino);
    if (!FConversao.AtivaTriggers(destino, transacao))
        return false;
    // The transaction is started again before the recheck reads the system tables.
    TConversao::PIniciaTransacao(transacao);
    const Text vNomes = TriggersDesativadas(destino);
    // A trigger still inactive after the switch is reported by name, and the result is false.
    if (!vNomes.empty()) {
        ShowWarning(kAvisoDesativadas + vNomes + u".");
        return false;
    }
    ShowInformation(T("As Triggers do banco de dados de destino foram ativadas."));
    return true;
}

void OfereceAtivarTriggers(TIBDatabase& destino, TIBTransaction& transacao) {
    if (!destino.Connected())
        return;
    const Text vNomes = TriggersDesativadas(destino);
    // The question is asked only when some listed trigger is inactive, and the triggers are
    // switched on only when the answer is yes.
    if (!vNomes.empty() && AskQuestion(kAvisoDesativadas + vNomes + kProximaConversao +
                                       T("\rDeseja ativá-las agora?")))
        AtivaTriggersDoDestino(destino, transacao);
}

void pIniciaListaParametros(TStringList& MParams) {
    // Adds one key per step, in the order of Passos, then the two path keys. No key gets a value
    // here, so no step is chosen until pCarregaParametros runs.
    for (const TPasso& passo : Passos())
        MParams.Add(passo.chave);
    MParams.Add(u"CAMINHO BD DESTINO");
    MParams.Add(u"CAMINHO BD ORIGEM");
}

void pCarregaParametros(TStringList& MParams, const TOpcoesConversao& opcoes) {
    // opcoes is indexed like Passos(). A step that is not chosen is left untouched, so a key
    // already set to "S" stays chosen.
    for (size_t i = 0; i < kQuantidadePassos; ++i)
        if (opcoes[i])
            MParams.SetValue(Passos()[i].chave, u"S");
}
