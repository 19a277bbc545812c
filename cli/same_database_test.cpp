// The terminal runner refuses the same database as origin and destination before anything is
// switched or written, whatever the two names look like; and it opens files whose paths hold
// accents and blanks, on both sides, embedded and through a server.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#ifndef _WIN32
#include "FirebirdServer.h"
#endif
#include "RetailSchema.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;

const std::string kSameDatabase =
    "O banco de dados da filial (origem) e o da matriz (destino) são o mesmo banco de dados! "
    "Abra na origem o banco de dados da filial e no destino o da matriz.\n";

using TResult = TProgramRun;

TResult RunTool(const std::vector<std::string>& args,
                const std::vector<TChildProcess::TVariable>& environment = {}) {
    std::vector<std::string> argv = {UNIFICADOR_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunToEnd(argv, environment);
}

std::vector<std::string> AllSteps(const std::string& origem, const std::string& destino) {
    return {"--origem",       origem,
            "--destino",      destino,
            "--clientes",     "--fornecedores",
            "--produtos",     "--corrigir-estoque",
            "--corrigir-ncm", "--corrigir-fornecedores"};
}

class SameDatabase : public ::testing::TestWithParam<int> {
  protected:
    SameDatabase() {
        TConnection c(file.Path());
        ExecStatements(c.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'ANA')",
                              u"INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('000001', 'X')"});
        before = Snapshot();
    }

    std::vector<Text> Snapshot() {
        TConnection c(file.Path());
        return RetailChecksums(c.db);
    }
    void ExpectRefusedAndUntouched(const TResult& r) {
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, kSameDatabase);
        EXPECT_TRUE(Snapshot() == before);
        TConnection c(file.Path());
        EXPECT_EQ(InactiveTriggers(c.db), std::vector<Text>{});
    }

    TTempDatabase file{GetParam()};
    std::vector<Text> before;
};

TEST_P(SameDatabase, IsRefusedWhateverTheNamesLookLike) {
    const fs::path path = fs::path(ToUtf8(file.Path()));
    const fs::path symlink = file.Folder() / "atalho.FB";
    const fs::path hardLink = file.Folder() / "outro nome.FB";
    fs::create_symlink(path, symlink);
    fs::create_hard_link(path, hardLink);
    const std::pair<const char*, std::string> forms[] = {
        {"the same text", path.string()},
        {"relative", fs::relative(path, fs::current_path()).string()},
        {"through ./", (file.Folder() / "." / path.filename()).string()},
        {"a symbolic link", symlink.string()},
        {"a hard link", hardLink.string()},
    };
    for (const auto& [form, other] : forms) {
        SCOPED_TRACE(form);
        ExpectRefusedAndUntouched(RunTool(AllSteps(path.string(), other)));
        ExpectRefusedAndUntouched(RunTool(AllSteps(other, path.string())));
    }
}

#ifndef _WIN32  // the test server runs on POSIX systems
// A bare path opens the file with this program's engine and "localhost/port:" the same file
// through a server: two processes sharing the file, as a server in SuperClassic mode and an
// embedded engine of the same configuration do.
TEST_P(SameDatabase, IsRefusedThroughAServerOnThisMachine) {
    TFirebirdServer server(kFixedPassword, true);
    if (!server.Available())
        GTEST_SKIP() << server.Problem();
    const std::string local = ToUtf8(file.Path());
    const std::string remote = "localhost/" + std::to_string(server.Port()) + ":" + local;
    ExpectRefusedAndUntouched(RunTool(AllSteps(local, remote), server.EmbeddedEnvironment()));
    ExpectRefusedAndUntouched(RunTool(AllSteps(remote, local), server.EmbeddedEnvironment()));
}
#endif

INSTANTIATE_TEST_SUITE_P(Dialects, SameDatabase, ::testing::Values(1, 3),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param); });

// Both files in folders with accents and blanks; the runner under the plain C locale, as a
// scheduled task or a service starts it.
TEST(AccentedPaths, OpenOnBothSidesEmbeddedAndThroughAServer) {
    TTempDatabase origemBase(1), destinoBase(1);
    const fs::path folder = origemBase.Folder() / "São Paulo" / "filial nº 1";
    fs::create_directories(folder);
    const fs::path origem = folder / "FILIAL ÇÃ.FB";
    const fs::path destino = folder / "Matriz Única.FB";
    fs::copy_file(fs::path(ToUtf8(origemBase.Path())), origem);
    fs::copy_file(fs::path(ToUtf8(destinoBase.Path())), destino);
    {
        TConnection o(FromUtf8(origem.string()));
        ExecStatements(o.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'JOÃO')"});
    }
    const std::vector<TChildProcess::TVariable> cLocale = {{"LANG", "C"}, {"LC_ALL", "C"}};

    TResult r = RunTool({"--origem", origem.string(), "--destino", destino.string(), "--clientes"},
                        cLocale);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Conversão concluída com sucesso!\n");
    {
        TConnection d(FromUtf8(destino.string()));
        EXPECT_EQ(CountRows(d.db, u"CLIENTE"), 1);
    }

#ifndef _WIN32
    TFirebirdServer server(kFixedPassword);
    if (!server.Available())
        GTEST_SKIP() << server.Problem();
    const fs::path servido = folder / "Matriz do Servidor ç.FB";
    fs::copy_file(fs::path(ToUtf8(destinoBase.Path())), servido);
    const std::string remote =
        "127.0.0.1/" + std::to_string(server.Port()) + ":" + servido.string();
    r = RunTool({"--origem", origem.string(), "--destino", remote, "--clientes"}, cLocale);
    EXPECT_EQ(r.status, 0) << r.err;
    TConnection d(FromUtf8(remote));
    EXPECT_EQ(CountRows(d.db, u"CLIENTE"), 1);
#endif
}

}  // namespace
