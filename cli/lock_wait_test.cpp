// A record of the destination held by another connection (a till, a second technician) through
// a Firebird server: the run waits the time it was given, then fails with a message that says
// so, and leaves the destination as it was with its triggers active.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FirebirdServer.h"
#include "IBQuery.h"
#include "Login.h"
#include "RetailSchema.h"
#include "TempDatabase.h"

namespace {

const std::string kLockMessage =
    "Ocorreu um erro durante a conversão! Motivo: Outra conexão está usando um registro do banco "
    "de dados de destino e não o liberou a tempo; feche os outros programas que usam a matriz e "
    "converta novamente.";

class LockWait : public ::testing::TestWithParam<int> {};

TEST_P(LockWait, AHeldRecordEndsTheRunAfterTheWaitAndLeavesTheDestinationAsItWas) {
    TFirebirdServer server(kFixedPassword);
    if (!server.Available())
        GTEST_SKIP() << server.Problem();
    TTempDatabase origem(GetParam()), destino(GetParam());
    {
        TConnection o(origem.Path());
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'ANA')",
                              u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('2', 'BIA')"});
    }
    const Text remote = server.Address(destino.Path());
    std::vector<Text> before;
    {
        TConnection d(remote);
        before = RetailChecksums(d.db);
    }

    // The other program: client 00005000 inserted and not committed.
    TConnection holder(remote);
    TIBQuery insert;
    insert.SetDatabase(&holder.db);
    insert.SQL().SetText(u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00005000', 'NO CAIXA')");
    insert.ExecSQL();

    TChildProcess tool({UNIFICADOR_EXE, "--origem", ToUtf8(origem.Path()), "--destino",
                        ToUtf8(remote), "--clientes", "--espera-bloqueio", "2"});
    tool.CloseInput();
    const int status = tool.Wait();
    EXPECT_EQ(status, 1) << tool.Err();
    EXPECT_EQ(tool.Out(), "");
    // The reason, then the engine's own text (a duplicate key: the engine's word for a key that
    // an uncommitted record holds once the wait is over).
    EXPECT_NE(tool.Err().find(kLockMessage + "\r\n"), std::string::npos) << tool.Err();

    holder.tr.Rollback();
    {
        TConnection d(remote);
        EXPECT_TRUE(RetailChecksums(d.db) == before);
        EXPECT_EQ(InactiveTriggers(d.db), std::vector<Text>{});
    }

    // The same key committed is a plain duplicate, not a held record.
    ExecStatements(holder.db,
                   {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('00005000', 'NO CAIXA')"});
    TChildProcess again({UNIFICADOR_EXE, "--origem", ToUtf8(origem.Path()), "--destino",
                         ToUtf8(remote), "--clientes", "--espera-bloqueio", "2"});
    again.CloseInput();
    EXPECT_EQ(again.Wait(), 1) << again.Err();
    EXPECT_NE(again.Err().find("Ocorreu um erro durante a conversão! Motivo: violation of PRIMARY "
                               "or UNIQUE KEY constraint"),
              std::string::npos)
        << again.Err();
}

INSTANTIATE_TEST_SUITE_P(Dialects, LockWait, ::testing::Values(1, 3),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param); });

}  // namespace
