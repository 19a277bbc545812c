#pragma once
// What the operator does before a run, shared by the window and the terminal runner: setting
// up the two connections, opening a database file, the checks before a run and the option
// list.

#include <bitset>

#include "IBDatabase.h"
#include "IBTransaction.h"
#include "Passos.h"
#include "StringList.h"

// Gives the connection its fixed login (user SYSDBA, the fixed password, no prompt) and wires
// it to its default transaction.
void ConfiguraConexao(TIBDatabase& banco, TIBTransaction& transacao);

// How long the destination's transactions wait, by default, for a record or object that
// another connection holds (a till's sale in progress, a second technician) before they fail.
inline constexpr int kEsperaBloqueioPadrao = 30;
// From the next start, `transacao` waits at most `segundos` for what another connection
// holds, then fails (TDatabaseErrorKind::LockConflict); otherwise the server's defaults.
void DefineEsperaBloqueio(TIBTransaction& transacao, int segundos);

// The first steps of "Abrir": the transaction is made inactive (rolled back if in progress)
// and the connection disconnected.
void PreparaAbertura(TIBTransaction& transacao, TIBDatabase& banco);
// The steps after the file was chosen: the path becomes the connection's database name
// unchanged, the connection connects (a failure raises the database's error and leaves it
// disconnected) and, if it answers, the transaction starts.
void ConectaBanco(TIBTransaction& transacao, TIBDatabase& banco, const Text& caminho);

// True, after the warning "O caminho do banco de dados está vazio!", when the destination path
// is empty.
bool VerificaCaminhoBDVazio(const Text& caminhoDestino);
// True, after the connection warning, when the destination connection is not usable.
bool VerificaConexaoBD(TIBDatabase& destino);

// True, after a warning, when the origin connection is not usable (the check before a run
// reads both databases).
bool VerificaConexaoOrigem(TIBDatabase& origem);

// After a destination was opened: true, after a warning that names them, when some of the
// conversion's nine triggers exist in it switched off (a conversion that was cut short, e.g.
// by a crash, between the trigger switch and its end). The warning says that the next
// conversion concluded with success switches them on again. A trigger that is missing does
// not count, and a connection that is not connected is not looked at. Reads in the
// connection's default transaction; a database error reaches the caller.
bool VerificaTriggersDesativadas(TIBDatabase& destino);

// True, after a warning, when the origin and the destination are the same database, whatever
// their names look like (one path relative and one absolute, a symbolic or hard link, a bare
// path and the same file through a server on this machine): the origin's attachment is looked
// for among the destination's attachments, by its number, start time and server process, in
// a read-only transaction of each side's own. False when either is not connected. Database
// errors reach the caller. A user other than the administrator sees only its own attachments,
// so two sides opened under different logins of that kind are not recognised.
bool VerificaMesmoBanco(TIBDatabase& origem, TIBDatabase& destino);
// The same test without the warning.
bool MesmoBanco(TIBDatabase& origem, TIBDatabase& destino);

// The conversion's triggers that are switched off in the destination, by name, in the order
// the conversion switches them, joined by ", "; empty when there are none. Reads in the
// connection's default transaction.
Text TriggersDesativadas(TIBDatabase& destino);

// Switches the conversion's nine triggers of the destination on without a run, for a
// destination left with them off (a killed run, a power cut); the switch is committed together
// with what `transacao` holds, and `transacao` is started again, as after opening. True when
// all nine are active afterwards; else false after the switch's warning (or one naming those
// that stay off).
bool AtivaTriggersDoDestino(TIBDatabase& destino, TIBTransaction& transacao);

// The window's check on opening a destination: when some of the nine triggers are off, asks
// whether to switch them on now (the warning's text and the question) and, on yes, does so
// with AtivaTriggersDoDestino.
void OfereceAtivarTriggers(TIBDatabase& destino, TIBTransaction& transacao);

// Which check boxes are ticked: one bit per step, by its place in Passos().
using TOpcoesConversao = std::bitset<kQuantidadePassos>;

// The eight bare names, in their fixed order: the steps' keys, then the two paths.
void pIniciaListaParametros(TStringList& MParams);
// KEY=S for each ticked box, in the steps' order.
void pCarregaParametros(TStringList& MParams, const TOpcoesConversao& opcoes);
