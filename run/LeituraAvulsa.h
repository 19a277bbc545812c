#pragma once
// A read of the destination (or origin) beside the run's own transaction: `sql`, its parameters
// set by `define`, read by `le`, in a read-only, read-committed transaction of its own that
// does not wait, so that it sees what is committed now and never stalls. `versao` is
// u"rec_version" (the last committed version of a record held by another transaction) or
// u"no_rec_version" (a record held by another transaction is a lock conflict). Database errors
// reach the caller.

#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"

template <typename TDefine, typename TLe>
void LeituraAvulsa(TIBDatabase& banco, const Text& sql, const char16_t* versao, TDefine define,
                   TLe le) {
    TIBTransaction leitura;
    leitura.SetDefaultDatabase(&banco);
    for (const char16_t* linha : {u"read", u"read_committed", versao, u"nowait"})
        leitura.Params().Add(linha);
    TIBQuery consulta;
    consulta.SetDatabase(&banco);
    consulta.SetTransaction(&leitura);
    consulta.SQL().SetText(sql);
    define(consulta);
    leitura.StartTransaction();
    consulta.Open();
    le(consulta);
    consulta.Close();
    leitura.Commit();
}
