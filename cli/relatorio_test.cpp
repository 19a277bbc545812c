// The operator's view through the real executable: the check on a clean generated pair, the
// record of a run against what the destination holds, and a second branch merged after the
// first with --primeiro-cliente livre.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ChildProcess.h"
#include "DataGenerator.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kAllSteps = {"--clientes",     "--fornecedores",
                                            "--produtos",     "--corrigir-estoque",
                                            "--corrigir-ncm", "--corrigir-fornecedores"};

using TResult = TProgramRun;

// Puts the executable in front as argv[0] and runs it to completion, giving back its exit status
// and everything it wrote to out and err.
TResult Unificador(std::vector<std::string> args) {
    args.insert(args.begin(), UNIFICADOR_EXE);
    return RunToEnd(args);
}

// Reads in binary mode so the report's byte-order mark and CRLF line ends reach the checks exactly
// as written.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Generated pairs in a folder of their own, removed afterwards.
struct TFolder {
    TFolder() {
        // The process id and a per-process counter give each folder its own name, whether tests
        // run in parallel processes or one test makes several folders; remove_all then clears
        // anything an earlier process with the same id left there.
        static int counter = 0;
        path = fs::temp_directory_path() / ("unificador-relatorio-" + std::to_string(ProcessId()) +
                                            "-" + std::to_string(++counter));
        fs::remove_all(path);
    }
    ~TFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Writes a branch and head-office pair into a subfolder of this folder and returns that
    // subfolder, where kBranchFileName and kHeadOfficeFileName are then found.
    fs::path Generate(const std::string& name, uint64_t seed, int dialect, int64_t clients) {
        TGeneratorOptions options;
        options.folder = path / name;
        options.seed = seed;
        options.dialect = dialect;
        options.clients = clients;
        GenerateBranchAndHeadOffice(options);
        return options.folder;
    }
    fs::path path;
};

// The counts of the check's "A conversão gravaria no destino:" block, by table.
std::map<std::string, int64_t> Counted(const std::string& out) {
    std::map<std::string, int64_t> counts;
    // Starts at the block's heading and drops it; if the heading is missing, find yields npos and
    // substr throws, failing the test.
    std::istringstream in(out.substr(out.find("gravaria no destino:")));
    std::string line;
    std::getline(in, line);
    // Only lines indented by two blanks are table rows; the block ends at the first other line or
    // at an indented note such as "  (clientes a partir do código …)".
    while (std::getline(in, line) && line.starts_with("  ") && !line.starts_with("  (")) {
        std::istringstream fields(line);
        std::string table;
        int64_t n = 0;
        // A row "  CLIENTE 200" gives counts["CLIENTE"] = 200; a row without a number stores 0.
        fields >> table >> n;
        counts[table] = n;
    }
    return counts;
}

// Each key of a table mapped to a column's text, for the rows whose key starts with `prefix`.
std::map<std::string, std::string> Column(const fs::path& file, const std::string& table,
                                          const std::string& key, const std::string& column) {
    TConnection c(FromUtf8(file.string()));
    std::map<std::string, std::string> values;
    for (const Text& row :
         QueryRows(c.db, FromUtf8("SELECT " + key + ", " + column + " FROM " + table))) {
        const std::string r = ToUtf8(row);
        // Splits each row at its first blank, so keys must hold no blank while names may:
        // "00000001 ANA MARIA" maps "00000001" to "ANA MARIA".
        values[r.substr(0, r.find(' '))] = r.substr(r.find(' ') + 1);
    }
    return values;
}

// The parameter is the SQL dialect of the generated databases.
class Relatorio : public ::testing::TestWithParam<int> {};

// The check counts what the run then writes; the record names every client, supplier and
// product written, each found in the destination with the origin row's name.
TEST_P(Relatorio, TheCheckCountsWhatTheRunWritesAndTheRecordNamesEveryKey) {
    TFolder folder;
    const fs::path pair = folder.Generate("par", 1, GetParam(), 200);
    const std::string origem = (pair / kBranchFileName).string();
    const std::string destino = (pair / kHeadOfficeFileName).string();
    std::vector<std::string> args = {"--origem", origem, "--destino", destino};
    args.insert(args.end(), kAllSteps.begin(), kAllSteps.end());

    // The check takes the same arguments as the run plus --verificar, so its counts can be
    // compared with what the run then adds.
    std::vector<std::string> check = args;
    check.push_back("--verificar");
    const TResult verified = Unificador(check);
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find("Resultado: nenhum problema impediria a conversão."),
              std::string::npos);
    const std::map<std::string, int64_t> counted = Counted(verified.out);
    // The check counts eight tables, more than the three the record lists.
    EXPECT_EQ(counted.size(), 8u) << verified.out;

    // Rows each table held before the run, so only the growth is compared with the check.
    std::map<std::string, int64_t> before;
    for (const auto& [table, n] : counted) {
        TConnection c(FromUtf8(destino));
        before[table] = CountRows(c.db, FromUtf8(table));
    }
    const fs::path report = folder.path / "relatorio.csv";
    // The record is asked for only on the run; with --verificar it is refused (see
    // NoRecordWithoutASuccessfulRun).
    args.insert(args.end(), {"--relatorio", report.string()});
    const TResult run = Unificador(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Conversão concluída com sucesso!\nRelatório gravado em " + report.string() +
                           ":\n  CLIENTE: 200\n  FORNECE: 5\n  PRODUTO: 200\n");
    for (const auto& [table, n] : counted) {
        TConnection c(FromUtf8(destino));
        EXPECT_EQ(CountRows(c.db, FromUtf8(table)) - before[table], n) << table;
    }

    const std::string csv = ReadFile(report);
    ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBFtabela;codigo_filial;codigo_matriz\r\n")) << csv;
    // substr(3) drops the three-byte mark; the getline that follows skips the header.
    std::istringstream lines(csv.substr(3));
    std::string line;
    std::getline(lines, line);
    std::map<std::string, std::map<std::string, std::string>> origin, destination;
    const std::map<std::string, std::string> keys = {
        {"CLIENTE", "CODCLIENTE"}, {"FORNECE", "CODFORNEC"}, {"PRODUTO", "CODPROD"}};
    for (const auto& [table, key] : keys) {
        // Products are matched by DESCRICAO, clients and suppliers by NOME.
        const std::string column = table == "PRODUTO" ? "DESCRICAO" : "NOME";
        origin[table] = Column(origem, table, key, column);
        destination[table] = Column(destino, table, key, column);
    }
    std::map<std::string, int64_t> perTable;
    std::string lastClient;
    while (std::getline(lines, line)) {
        // getline splits at '\n' only, so each line still carries the '\r' of its CRLF.
        ASSERT_TRUE(line.ends_with("\r"));
        line.pop_back();
        // First and last semicolons: "CLIENTE;00000001;00005120" gives table CLIENTE, branch code
        // 00000001, head-office code 00005120.
        const size_t a = line.find(';'), b = line.rfind(';');
        const std::string table = line.substr(0, a), from = line.substr(a + 1, b - a - 1),
                          to = line.substr(b + 1);
        ++perTable[table];
        // The written key must exist in the destination and carry the origin row's name.
        ASSERT_EQ(destination[table].count(to), 1u) << line;
        EXPECT_EQ(destination[table][to], origin[table][from]) << line;
        // Client codes follow one another in the order the record lists them; 200 clients from
        // 00005000 end at 00005199.
        if (table == "CLIENTE") {
            if (!lastClient.empty()) {
                EXPECT_EQ(std::stoll(to), std::stoll(lastClient) + 1) << line;
            }
            lastClient = to;
        }
    }
    EXPECT_EQ(perTable,
              (std::map<std::string, int64_t>{{"CLIENTE", 200}, {"FORNECE", 5}, {"PRODUTO", 200}}));
    EXPECT_EQ(lastClient, "00005199");
}

// Two branches into one head office: the second is refused by the check (and by the run) with
// the default first code, and merges after the first with livre.
TEST_P(Relatorio, ASecondBranchMergesWithLivre) {
    TFolder folder;
    // Only the first pair's head office is used as the destination; the second pair supplies just
    // its branch.
    const fs::path first = folder.Generate("primeira", 1, GetParam(), 120);
    const fs::path second = folder.Generate("segunda", 2, GetParam(), 80);
    const std::string destino = (first / kHeadOfficeFileName).string();
    auto args = [&](const fs::path& branch, std::vector<std::string> more) {
        std::vector<std::string> a = {"--origem", (branch / kBranchFileName).string(), "--destino",
                                      destino, "--clientes"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    // With the default first code this run fills 00005000 to 00005119 (120 clients).
    ASSERT_EQ(Unificador(args(first, {})).status, 0);

    // All 80 of the second branch's new codes start at 00005000 again and are already taken, so
    // the check refuses.
    const TResult refused = Unificador(args(second, {"--verificar"}));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("CLIENTE.CODCLIENTE: chaves novas que já existem no destino: 80 "
                               "(os primeiros: 00000001 → 00005000"),
              std::string::npos)
        << refused.out;
    // Without the check, the run itself stops on the head office's primary key.
    const TResult failed = Unificador(args(second, {}));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("PK_CLIENTE"), std::string::npos) << failed.err;

    // livre starts after the highest code present: 00005119 + 1 = 00005120.
    const TResult free = Unificador(args(second, {"--primeiro-cliente", "livre", "--verificar"}));
    EXPECT_EQ(free.status, 0) << free.out;
    EXPECT_NE(free.out.find("(clientes a partir do código 00005120)"), std::string::npos)
        << free.out;
    const fs::path report = folder.path / "segunda.csv";
    // The "=" form of the option is accepted as well as the two-argument form.
    ASSERT_EQ(Unificador(args(second, {"--primeiro-cliente=livre", "--relatorio", report.string()}))
                  .status,
              0);
    const std::string csv = ReadFile(report);
    EXPECT_NE(csv.find("\r\nCLIENTE;00000001;00005120\r\n"), std::string::npos);
    // 80 clients from 00005120 end at 00005120 + 79 = 00005199.
    EXPECT_TRUE(csv.ends_with("CLIENTE;00000080;00005199\r\n"));
    TConnection c(FromUtf8(destino));
    // Both branches together: 120 + 80 = 200 codes, contiguous from 00005000.
    EXPECT_EQ(QueryRows(c.db,
                        u"SELECT COUNT(*), MIN(CODCLIENTE), MAX(CODCLIENTE) FROM CLIENTE "
                        u"WHERE CODCLIENTE BETWEEN '00005000' AND '09999999'"),
              std::vector<Text>{u"200 00005000 00005199"});
}

// A record that cannot be written stops before the run, a failed run writes none, and the
// check writes nothing: none of them leaves a file behind.
TEST_P(Relatorio, NoRecordWithoutASuccessfulRun) {
    TFolder folder;
    const fs::path pair = folder.Generate("par", 3, GetParam(), 30);
    const std::string origem = (pair / kBranchFileName).string();
    const std::string destino = (pair / kHeadOfficeFileName).string();
    const fs::path report = pair / "relatorio.csv";
    // Entries in the pair's folder now, to show afterwards that no attempt left a file there.
    const auto filesBefore = std::distance(fs::directory_iterator(pair), {});

    // An unwritable record path is an argument error (status 2), found before anything is written
    // to out.
    const TResult noFolder = Unificador({"--origem", origem, "--destino", destino, "--clientes",
                                         "--relatorio", (pair / "nao" / "r.csv").string()});
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_NE(noFolder.err.find("Não foi possível gravar o arquivo"), std::string::npos);
    EXPECT_EQ(noFolder.out, "");

    const TResult both = Unificador(
        {"--origem", origem, "--destino", destino, "--verificar", "--relatorio", report.string()});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--verificar e --relatorio"), std::string::npos);

    {
        TConnection c(FromUtf8(destino));
        // A product row put straight into the destination beforehand, so that the run with
        // --produtos fails (status 1).
        ExecStatements(c.db, {u"INSERT INTO PRODUTO (CODPROD) VALUES ('010001')"});
    }
    const TResult failed = Unificador({"--origem", origem, "--destino", destino, "--clientes",
                                       "--produtos", "--relatorio", report.string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    // The report path lies in this folder, so an unchanged count shows that the failed run left no
    // record.
    EXPECT_EQ(std::distance(fs::directory_iterator(pair), {}), filesBefore);
}

// Each test runs once per dialect, named Dialect1 and Dialect3.
INSTANTIATE_TEST_SUITE_P(Dialects, Relatorio, ::testing::Values(1, 3),
                         [](const auto& info) { return "Dialect" + std::to_string(info.param); });

}  // namespace
