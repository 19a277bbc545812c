// The terminal runner against a real Firebird server on the loopback address whose SYSDBA
// password is not the tool's fixed one: all six steps with both sides through the server give
// the same tables as on the embedded engine; logins from the environment, the options and a
// password file; a refused login on either side; a user of the server's own with a role.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "DataGenerator.h"
#include "FirebirdServer.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using TEnvironment = std::vector<TChildProcess::TVariable>;

const std::string kSuccess = "Conversão concluída com sucesso!\n";
const std::vector<std::string> kAllSteps = {"--clientes",     "--fornecedores",
                                            "--produtos",     "--corrigir-estoque",
                                            "--corrigir-ncm", "--corrigir-fornecedores"};
const std::string kSysdbaPassword = ToUtf8(TFirebirdServer::kSysdbaPassword);

// The login variables as the runner gets them; empty ones count as unset, so the test's own
// environment never lends a login.
TEnvironment Login(const std::string& user = "", const std::string& password = "") {
    return {{"ISC_USER", user}, {"ISC_PASSWORD", password}};
}

TProgramRun RunTool(std::vector<std::string> args, const TEnvironment& environment) {
    args.insert(args.begin(), UNIFICADOR_EXE);
    return RunToEnd(args, environment);
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A generated branch and head-office pair in a folder of its own, removed afterwards.
struct TPair {
    explicit TPair(const char* name) {
        folder = fs::temp_directory_path() /
                 ("unificador-servidor-" + std::string(name) + "-" + std::to_string(ProcessId()));
        fs::remove_all(folder);
        TGeneratorOptions options;
        options.folder = folder;
        options.clients = 200;
        GenerateBranchAndHeadOffice(options);
        origem = folder / kBranchFileName;
        destino = folder / kHeadOfficeFileName;
    }
    ~TPair() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // A copy of both files in a folder beside this one.
    TPair(const TPair& other, const char* name) {
        folder = other.folder.string() + "-" + name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        origem = folder / kBranchFileName;
        destino = folder / kHeadOfficeFileName;
        fs::copy_file(other.origem, origem);
        fs::copy_file(other.destino, destino);
    }
    TPair(const TPair&) = delete;

    fs::path folder, origem, destino;
};

class Servidor : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Server().Available())
            GTEST_SKIP() << Server().Problem();
    }
    static TFirebirdServer& Server() { return SharedFirebirdServer(); }

    static std::string Remote(const fs::path& file) {
        return ToUtf8(Server().Address(FromUtf8(file.string())));
    }
    static std::vector<std::string> Sides(const fs::path& origem, const fs::path& destino) {
        return {"--origem", Remote(origem), "--destino", Remote(destino)};
    }
    // A connection to the file through the server as SYSDBA.
    struct TServed : TConnection {
        explicit TServed(const fs::path& file)
            : TConnection(Server().Address(FromUtf8(file.string()))) {
            db.Params().SetValue(u"password", Server().SysdbaPassword());
        }
    };
    static std::vector<Text> Snapshot(const fs::path& file) {
        TServed c(file);
        return RetailChecksums(c.db);
    }
    static void ExpectUntouched(const fs::path& destino, const std::vector<Text>& before) {
        EXPECT_TRUE(Snapshot(destino) == before) << "the destination changed";
        TServed c(destino);
        EXPECT_EQ(InactiveTriggers(c.db), std::vector<Text>{});
    }

    // Runs all six steps on a copy of `pair` with the embedded engine and the fixed login, and
    // on `pair` through the server with `login` and `environment`; both succeed and leave
    // every table of the destinations alike.
    static void ExpectAsEmbedded(const TPair& pair, const std::vector<std::string>& login,
                                 const TEnvironment& environment) {
        const TPair embedded(pair, "embutido");
        const TProgramRun local = RunTool(
            Concat({"--origem", embedded.origem.string(), "--destino", embedded.destino.string()},
                   kAllSteps),
            Login());
        ASSERT_EQ(local.status, 0) << local.err;
        const std::vector<Text> before = Snapshot(pair.destino);

        const TProgramRun served = RunTool(
            Concat(Concat(Sides(pair.origem, pair.destino), kAllSteps), login), environment);
        EXPECT_EQ(served.status, 0) << served.err;
        EXPECT_EQ(served.out, kSuccess);

        const std::vector<Text> after = Snapshot(pair.destino);
        EXPECT_FALSE(after == before) << "nothing was merged";
        TConnection local_(FromUtf8(embedded.destino.string()));
        const std::vector<Text> expected = RetailChecksums(local_.db);
        ASSERT_EQ(after.size(), expected.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(ToUtf8(after[i]), ToUtf8(expected[i])) << "table " << i;
    }
};

TEST_F(Servidor, AllSixStepsThroughTheServerWithTheEnvironmentsLoginAsOnTheEmbeddedEngine) {
    const TPair pair("seis-passos");
    ExpectAsEmbedded(pair, {}, Login("SYSDBA", kSysdbaPassword));
}

TEST_F(Servidor, LoginsFromTheEnvironmentTheOptionsAndAPasswordFile) {
    Server().AddUser(u"SUPORTE", u"filial#1");
    TTempDatabase origem, destino;
    const fs::path senhaSysdba = destino.Folder() / "senha-sysdba";
    const fs::path senhaSuporte = destino.Folder() / "senha suporte";
    std::ofstream(senhaSysdba, std::ios::binary) << kSysdbaPassword << "\n";
    std::ofstream(senhaSuporte, std::ios::binary) << "filial#1\r\n";
    const fs::path o = ToUtf8(origem.Path()), d = ToUtf8(destino.Path());

    // The origin as SUPORTE, who may read but not switch the destination's triggers: a swap
    // of the sides fails the run, a wrong login is refused.
    struct Caso {
        const char* nome;
        std::vector<std::string> args;
        TEnvironment ambiente;
    } casos[] = {
        {"the environment", {}, Login("SYSDBA", kSysdbaPassword)},
        {"the options beat the environment",
         {"--usuario", "SYSDBA", "--senha", kSysdbaPassword},
         Login("NINGUEM", "errada")},
        {"a password file with the fixed user", {"--senha-arquivo", senhaSysdba.string()}, Login()},
        {"per side, a password file each",
         {"--usuario-origem", "SUPORTE", "--senha-arquivo-origem", senhaSuporte.string(),
          "--senha-arquivo-destino", senhaSysdba.string()},
         Login()},
        {"a side's options beat both sides'",
         {"--usuario", "SUPORTE", "--senha", "filial#1", "--usuario-destino", "SYSDBA",
          "--senha-destino", kSysdbaPassword},
         Login()},
        {"the environment fills what the options leave",
         {"--usuario-origem", "SUPORTE", "--senha-origem", "filial#1"},
         Login("SYSDBA", kSysdbaPassword)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TProgramRun r = RunTool(Concat(Sides(o, d), c.args), c.ambiente);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, kSuccess);
        EXPECT_EQ(r.err.find(kSysdbaPassword), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("filial#1"), std::string::npos) << r.err;
    }
}

TEST_F(Servidor, ARefusedLoginOnEitherSideStopsBeforeTheRun) {
    TTempDatabase origem, destino;
    {
        TConnection c(origem.Path());
        ExecStatements(c.db, {u"INSERT INTO CLIENTE (CODCLIENTE, NOME) VALUES ('1', 'ANA')"});
    }
    const fs::path o = ToUtf8(origem.Path()), d = ToUtf8(destino.Path());
    const std::vector<Text> before = Snapshot(d);
    const std::string reason =
        "Your user name and password are not defined. Ask your database administrator to set up "
        "a Firebird login";
    const auto refused = [&](const std::string& user, const std::string& side,
                             const std::string& suffix) {
        return "O servidor recusou o acesso do usuário " + user + " ao banco de dados " + side +
               "! Motivo: " + reason + ". Informe o usuário e a senha com --usuario" + suffix +
               " e --senha" + suffix +
               " (ou --usuario e --senha), ou em ISC_USER e ISC_PASSWORD.\n";
    };
    const std::string origin = refused("SYSDBA", "da filial (origem)", "-origem");
    const std::string destination = refused("SYSDBA", "da matriz (destino)", "-destino");

    struct Caso {
        const char* nome;
        std::vector<std::string> args;
        TEnvironment ambiente;
        std::string err;
    } casos[] = {
        {"the origin's password",
         {"--senha-origem", "errada-1", "--senha", kSysdbaPassword},
         Login(),
         origin},
        {"the destination's password",
         {"--senha-destino", "errada-2"},
         Login("SYSDBA", kSysdbaPassword),
         destination},
        {"the fixed login, which this server does not have", {}, Login(), origin + destination},
        {"an unknown user",
         {},
         Login("NINGUEM", kSysdbaPassword),
         refused("NINGUEM", "da filial (origem)", "-origem") +
             refused("NINGUEM", "da matriz (destino)", "-destino")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TProgramRun r = RunTool(Concat(Concat(Sides(o, d), kAllSteps), c.args), c.ambiente);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.err.find("errada"), std::string::npos);
        ExpectUntouched(d, before);
    }
}

TEST_F(Servidor, AUserOfTheServersOwnWithARoleGrantedWhatARunNeeds) {
    const TPair pair("papel");
    // A user name of its own: the tests of this program share the server.
    Server().AddUser(u"TECNICO", u"matriz#2");
    // The generated files are of dialect 1, where names are never quoted.
    for (const fs::path& file : {pair.origem, pair.destino}) {
        TServed c(file);
        ExecStatements(
            c.db,
            {u"CREATE ROLE UNIFICADOR",
             u"EXECUTE BLOCK AS DECLARE n CHAR(63); BEGIN "
             u"FOR SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 INTO n DO "
             u"EXECUTE STATEMENT 'GRANT ALL ON ' || TRIM(n) || ' TO ROLE UNIFICADOR'; "
             u"FOR SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0 INTO n "
             u"DO "
             u"EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE ' || TRIM(n) || ' TO ROLE UNIFICADOR'; "
             u"END",
             u"GRANT ALTER ANY TABLE TO ROLE UNIFICADOR", u"GRANT UNIFICADOR TO TECNICO"});
    }
    const std::vector<std::string> tecnico = {"--usuario", "TECNICO", "--senha", "matriz#2"};

    // Without the role the user may not write: the run fails and the head office is untouched.
    const std::vector<Text> before = Snapshot(pair.destino);
    const TProgramRun semPapel =
        RunTool(Concat(Concat(Sides(pair.origem, pair.destino), kAllSteps), tecnico), Login());
    EXPECT_EQ(semPapel.status, 1) << semPapel.err;
    EXPECT_NE(semPapel.err.find("no permission"), std::string::npos) << semPapel.err;
    ExpectUntouched(pair.destino, before);

    ExpectAsEmbedded(pair, Concat(tecnico, {"--papel", "UNIFICADOR"}), Login());
}

}  // namespace
