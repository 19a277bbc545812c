#pragma once
// Whether a duplicate key that ended a run is a record another connection still holds.
//
// The engine reports a key taken by an uncommitted record of another transaction, once the
// run's wait for it has timed out, as a plain duplicate key, the same error as for a committed
// record. This looks the key up again, after the run's rollback, in a read-committed transaction
// that does not wait: a record still held makes that read fail with a lock conflict. Only keys
// of one column, shown by the engine as ("COLUNA" = 'valor'), can be looked up; anything else
// gives false. Never throws.

class EIBError;
class TIBDatabase;

bool RegistroPresoPorOutraConexao(TIBDatabase& destino, const EIBError& erro);
