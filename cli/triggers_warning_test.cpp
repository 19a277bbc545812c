// The terminal runner on a destination whose triggers a cut-short conversion left switched
// off: it warns when it opens the destination, and the next successful run switches them on.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "RetailSchema.h"
#include "TempDatabase.h"

namespace {

// This is the exact text expected at the very start of stderr, naming the two triggers in this
// order.
const std::string kWarning =
    "As Triggers do banco de dados de destino estão desativadas: MVGERAL_AI0, COMPCLIE_AU0. A "
    "próxima conversão concluída com sucesso irá ativá-las novamente.\n";

// The suite is parameterised by SQL dialect, and each test gets fresh origin and destination
// databases.
class TriggersWarning : public ::testing::TestWithParam<int> {
  protected:
    // Builds the command line from the tool, the destination, the origin unless left out, and the
    // steps. It waits for the process, keeps stdout and stderr in `out` and `err`, and returns the
    // exit status.
    int Run(const std::vector<std::string>& steps, bool withOrigin = true) {
        std::vector<std::string> args = {UNIFICADOR_EXE, "--destino", ToUtf8(destino.Path())};
        if (withOrigin)
            args.insert(args.end(), {"--origem", ToUtf8(origem.Path())});
        args.insert(args.end(), steps.begin(), steps.end());
        TChildProcess tool(args);
        const int status = tool.Wait();
        out = tool.Out();
        err = tool.Err();
        return status;
    }

    // Both databases are created with the dialect of the current instance.
    TTempDatabase origem{GetParam()};
    TTempDatabase destino{GetParam()};
    std::string out, err;
};

TEST_P(TriggersWarning, OpeningWarnsAndTheNextSuccessfulRunSwitchesThemOn) {
    {
        TConnection o(origem.Path());
        // The origin gets one client with a complement, so the clients step writes both CLIENTE
        // and COMPCLIE. The connections close at the end of the block, before the tool opens the
        // files.
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'ANA')",
                              u"INSERT INTO COMPCLIE (CODCLIENTE, NOMEPAI) VALUES ('1', 'PAI')"});
        TConnection d(destino.Path());
        ExecStatements(
            d.db, {u"ALTER TRIGGER COMPCLIE_AU0 INACTIVE", u"ALTER TRIGGER MVGERAL_AI0 INACTIVE"});
    }

    EXPECT_EQ(Run({"--clientes"}), 0) << err;
    EXPECT_EQ(out, "Conversão concluída com sucesso!\n");
    EXPECT_TRUE(err.starts_with(kWarning)) << err;  // before any progress
    // Searching from index 1 confirms the warning appears only once.
    EXPECT_EQ(err.find(kWarning, 1), std::string::npos) << err;
    {
        TConnection d(destino.Path());
        // After the successful run no trigger is inactive, every retail trigger is active, and the
        // single client was copied.
        EXPECT_EQ(InactiveTriggers(d.db), std::vector<Text>{});
        for (const Text& trigger : RetailTriggerNames())
            EXPECT_TRUE(TriggerActive(d.db, trigger)) << ToUtf8(trigger);
        EXPECT_EQ(CountRows(d.db, u"CLIENTE"), 1);
    }

    // Opened again, the destination gives no warning.
    EXPECT_EQ(Run({}), 0) << err;
    // With the triggers already active, opening the destination writes nothing to stderr.
    EXPECT_EQ(err, "");
}

// `--ativar-triggers` switches them on without a run; a trigger it cannot switch on is a failure.
TEST_P(TriggersWarning, AtivarTriggersSwitchesThemOnWithoutARun) {
    {
        TConnection d(destino.Path());
        ExecStatements(
            d.db, {u"ALTER TRIGGER COMPCLIE_AU0 INACTIVE", u"ALTER TRIGGER MVGERAL_AI0 INACTIVE"});
    }
    // Switching the triggers on needs no origin.
    EXPECT_EQ(Run({"--ativar-triggers"}, false), 0) << err;
    EXPECT_EQ(out, "As Triggers do banco de dados de destino foram ativadas.\n");
    {
        TConnection d(destino.Path());
        EXPECT_EQ(InactiveTriggers(d.db), std::vector<Text>{});
        // One trigger is switched off again and the other is dropped, so switching them on fails
        // on MVGERAL_AI0.
        ExecStatements(d.db, {u"ALTER TRIGGER COMPCLIE_AU0 INACTIVE", u"DROP TRIGGER MVGERAL_AI0"});
    }
    EXPECT_EQ(Run({"--ativar-triggers"}, false), 1) << err;
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("Erro ao ativar as Triggers: "), std::string::npos) << err;
    EXPECT_NE(err.find("MVGERAL_AI0"), std::string::npos) << err;
    TConnection d(destino.Path());
    // After the failure COMPCLIE_AU0 is still inactive.
    EXPECT_EQ(InactiveTriggers(d.db), std::vector<Text>{u"COMPCLIE_AU0"});
}

// The suite runs with dialects 1 and 3, and the instances are named "Dialect1" and "Dialect3".
INSTANTIATE_TEST_SUITE_P(Dialects, TriggersWarning, ::testing::Values(1, 3),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param); });

}  // namespace
