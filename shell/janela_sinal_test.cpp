// The window program, under Qt's offscreen platform, ended by SIGTERM (what a desktop logout
// sends) in the middle of a run: the run is undone, the triggers are switched on again, the
// failure message goes to standard error, and the program ends with 128 + 15.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "ChildProcess.h"
#include "DataGenerator.h"
#include "RetailSchema.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<Text> Snapshot(const fs::path& file) {
    TConnection c(FromUtf8(file.string()));
    return RetailChecksums(c.db);
}

TEST(JanelaSinal, SigtermDuringARunUndoesItSwitchesTheTriggersOnAndEndsTheProgram) {
    const fs::path folder =
        fs::temp_directory_path() / ("unificador-janela-" + std::to_string(ProcessId()));
    fs::remove_all(folder);
    TGeneratorOptions options;
    options.folder = folder;
    options.clients = 3000;
    GenerateBranchAndHeadOffice(options);
    const fs::path origem = folder / kBranchFileName;
    const fs::path destino = folder / kHeadOfficeFileName;
    const std::vector<Text> before = Snapshot(destino);

    TChildProcess janela({JANELA_OPERADA_EXE, origem.string(), destino.string()},
                         {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(janela.WaitForOutput("Convertendo Produtos", 300s)) << janela.Err();
    janela.SendSignal(SIGTERM);
    const int status = janela.Wait();
    EXPECT_EQ(status, 128 + SIGTERM) << janela.Err();
    EXPECT_NE(janela.Err().find("Ocorreu um erro durante a conversão! Motivo: A conversão foi "
                                "interrompida (sinal SIGTERM)."),
              std::string::npos)
        << janela.Err();
    EXPECT_EQ(janela.Out().find("Conversão concluída com sucesso!"), std::string::npos);
    {
        TConnection d(FromUtf8(destino.string()));
        EXPECT_TRUE(RetailChecksums(d.db) == before);
        EXPECT_EQ(InactiveTriggers(d.db), std::vector<Text>{});
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
