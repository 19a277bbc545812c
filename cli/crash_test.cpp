// Crash atomicity: the terminal runner killed (SIGKILL; TerminateProcess on Windows) at moments
// spread over a run of all six steps on a generated pair of a few tens of thousands of rows. After
// each kill the destination must hold either none of the run's rows (its triggers possibly switched
// off, which the next opening warns of) or, when the kill came after the final commit, all of them;
// it must pass the engine's validation; and a following normal run must succeed and leave the
// triggers active.
//
// Heavy (a few minutes): run by `make test-crash`, not by `make test`. CRASH_N=... changes the
// number of clients and products (default 15000).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "ChildProcess.h"
#include "DataGenerator.h"
#include "IBQuery.h"
#include "RetailSchema.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

const std::string kWarning = "As Triggers do banco de dados de destino estão desativadas: ";
const std::vector<std::string> kStepPrefixes = {
    "Convertendo Clientes",
    "Convertendo Fornecedores",
    "Convertendo Produtos",
    "Atualizando Estoques",
    "Atualizando Classificação Fiscal",
    "Atualizando Fornecedores de Produtos",
};

Text PathText(const fs::path& p) {
    return FromUtf8(p.string());
}

int64_t Clients() {
    const char* n = std::getenv("CRASH_N");
    return n != nullptr ? std::atoll(n) : 15000;
}

std::vector<std::string> RunArgs(const fs::path& origin, const fs::path& destination) {
    return {UNIFICADOR_EXE,       "--origem",       origin.string(),          "--destino",
            destination.string(), "--clientes",     "--fornecedores",         "--produtos",
            "--corrigir-estoque", "--corrigir-ncm", "--corrigir-fornecedores"};
}

std::vector<Text> Snapshot(const fs::path& file) {
    TConnection c(PathText(file));
    return RetailChecksums(c.db);
}

std::vector<Text> Inactive(const fs::path& file) {
    TConnection c(PathText(file));
    return InactiveTriggers(c.db);
}

// The program's file in a folder of PATH, or nothing.
std::string FindOnPath(const std::string& program) {
#ifdef _WIN32
    const char separator = ';';
    const std::string file = program + ".exe";
#else
    const char separator = ':';
    const std::string& file = program;
#endif
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(separator, start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / file;
        std::error_code ec;
        const fs::perms perms = fs::status(candidate, ec).permissions();
        if (fs::is_regular_file(candidate, ec) &&
            (perms & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                fs::perms::none)
            return candidate.string();
        start = end + 1;
    }
    return "";
}

// The engine's full validation of the file. A killed writer may leave warnings (orphan pages
// it had allocated, index nodes not yet posted to the level above), never errors.
struct TValidation {
    bool ok = false;
    std::string report;
};
TValidation Validate(const std::string& gfix, const fs::path& file) {
    TChildProcess check({gfix, "-v", "-full", "-user", ToUtf8(kTestUser), "-password",
                         ToUtf8(kTestPassword), file.string()});
    TValidation v;
    v.ok = check.Wait() == 0 && check.Err().empty();
    v.report = check.Out() + check.Err();
    std::istringstream lines(check.Out());
    for (std::string line; std::getline(lines, line);) {
        const bool known =
            line.empty() || line == "Summary of validation errors" ||
            (line.starts_with("\tNumber of ") && line.find(" warnings\t") != std::string::npos);
        if (!known)
            v.ok = false;
    }
    return v;
}

// Reads the program's output until the progress line of the step `prefix` shows `percent`
// or more, the step has ended, or the output has.
bool WaitForProgress(TChildProcess& tool, const std::string& prefix, int percent) {
    const auto deadline = TClock::now() + 600s;
    for (; TClock::now() < deadline && !tool.OutputEnded(); tool.ReadFor(1ms)) {
        const std::string& err = tool.Err();
        const size_t line = err.rfind(prefix);
        if (line == std::string::npos)
            continue;
        if (err.find('\n', line) != std::string::npos)
            return true;  // the step's line has been ended
        const size_t close = err.find("%)", line);
        const size_t open = close == std::string::npos ? close : err.rfind('(', close);
        if (open != std::string::npos && open > line &&
            std::atoi(err.c_str() + open + 1) >= percent)
            return true;
    }
    return false;
}

std::chrono::milliseconds Ms(TClock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d);
}

double Seconds(TClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct TFolder {
    TFolder() {
        path = fs::temp_directory_path() / ("unificador-crash-" + std::to_string(ProcessId()));
        fs::remove_all(path);
    }
    ~TFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A generated pair and one full run of it, shared by the tests: the destination before and
// after, and when each step began, the last one ended and the success message came.
struct TPair {
    TFolder folder;
    fs::path origin, original, destination;
    std::vector<Text> before, complete;
    std::vector<TClock::duration> stepStart;
    TClock::duration lastStepEnd{}, success{};
};

const TPair& Pair() {
    static const std::unique_ptr<TPair> pair = [] {
        auto p = std::make_unique<TPair>();
        TGeneratorOptions options;
        options.folder = p->folder.path;
        options.clients = Clients();
        GenerateBranchAndHeadOffice(options);
        p->origin = p->folder.path / kBranchFileName;
        p->original = p->folder.path / kHeadOfficeFileName;
        p->destination = p->folder.path / "DESTINO.FB";
        p->before = Snapshot(p->original);

        fs::copy_file(p->original, p->destination);
        const auto start = TClock::now();
        TChildProcess tool(RunArgs(p->origin, p->destination));
        for (const std::string& prefix : kStepPrefixes) {
            if (!tool.WaitForOutput(prefix, 600s))
                throw std::runtime_error("the full run did not reach " + prefix + ": " +
                                         tool.Err());
            p->stepStart.push_back(TClock::now() - start);
        }
        WaitForProgress(tool, kStepPrefixes.back(), 100);
        p->lastStepEnd = TClock::now() - start;
        tool.WaitForOutput("Conversão concluída com sucesso!", 600s);
        p->success = TClock::now() - start;
        if (tool.Wait() != 0)
            throw std::runtime_error("the full run failed: " + tool.Err());
        p->complete = Snapshot(p->destination);
        if (p->complete == p->before || !Inactive(p->destination).empty())
            throw std::runtime_error("the full run wrote nothing or left triggers off");
        std::cout << "N = " << options.clients << ": full run " << Seconds(p->success)
                  << " s; steps begin at";
        for (const auto& t : p->stepStart)
            std::cout << " " << Seconds(t);
        std::cout << " s; the last ends at " << Seconds(p->lastStepEnd) << " s\n";
        return p;
    }();
    return *pair;
}

}  // namespace

TEST(Crash, AKilledRunLeavesAllOrNoneOfItsRows) {
    const std::string gfix = FindOnPath("gfix");
    ASSERT_FALSE(gfix.empty()) << "gfix (firebird3.0-utils) is needed for the validation";
    const TPair& pair = Pair();
    const fs::path& origin = pair.origin;
    const fs::path& original = pair.original;
    const fs::path& destination = pair.destination;
    const std::vector<Text>& before = pair.before;
    const std::vector<Text>& complete = pair.complete;
    const TClock::duration success = pair.success, lastStepEnd = pair.lastStepEnd;

    // The moments: four soon after the start (opening both files, then the trigger switch,
    // committed some tens of milliseconds in), each step half done, the last step ended
    // (switching the triggers on and the final commit), and the success message shown.
    struct TKill {
        std::string moment;
        std::chrono::milliseconds fromStart{0};  // for the first moments
        int step = -1;                           // whose progress line to wait for
        int percent = 0;                         // shown on it
        std::chrono::milliseconds then{0};       // a further wait
        bool success = false;                    // wait for the success message
    };
    std::vector<TKill> kills = {{"início", 30ms},
                                {"troca das triggers", 45ms},
                                {"troca das triggers", 60ms},
                                {"troca das triggers", 80ms}};
    for (size_t i = 0; i < kStepPrefixes.size(); ++i)
        kills.push_back({kStepPrefixes[i] + " 50%", 0ms, static_cast<int>(i), 50});
    kills.push_back({"fim da última etapa", 0ms, 5, 100});
    kills.push_back({"commit final", 0ms, 5, 100, Ms(success - lastStepEnd) / 2});
    kills.push_back({"mensagem de sucesso", 0ms, -1, 0, 0ms, true});

    std::map<std::string, int> outcomes;
    for (const TKill& kill : kills) {
        SCOPED_TRACE(kill.moment);
        fs::remove(destination);
        fs::copy_file(original, destination);
        int status;
        TClock::duration at{};
        {
            const auto start = TClock::now();
            TChildProcess tool(RunArgs(origin, destination));
            tool.ReadFor(kill.fromStart);
            if (kill.step >= 0)
                WaitForProgress(tool, kStepPrefixes[kill.step], kill.percent);
            if (kill.success)
                tool.WaitForOutput("Conversão concluída com sucesso!", 600s);
            tool.ReadFor(kill.then);
            tool.Kill();
            at = TClock::now() - start;
            status = tool.Wait();
        }

        const TValidation validation = Validate(gfix, destination);
        EXPECT_TRUE(validation.ok) << validation.report;
        const std::vector<Text> after = Snapshot(destination);
        const std::vector<Text> inactive = Inactive(destination);
        std::string outcome;
        if (after == complete) {
            // The kill came after the final commit, or after the run had ended.
            outcome = status == 0 ? "concluída antes do kill" : "morta após o commit";
            EXPECT_EQ(inactive, std::vector<Text>{});
        } else {
            EXPECT_EQ(status, TChildProcess::kKilledStatus);
            ASSERT_TRUE(after == before) << "the destination holds part of the run";
            // The switch is one transaction: all nine off, or none.
            EXPECT_TRUE(inactive.empty() || inactive.size() == 9) << inactive.size();
            outcome = inactive.empty() ? "nada gravado, triggers ativas"
                                       : "nada gravado, triggers desativadas";

            // The next run warns of switched-off triggers, converts and switches them on.
            TChildProcess again(RunArgs(origin, destination));
            EXPECT_EQ(again.Wait(), 0) << again.Err();
            EXPECT_EQ(again.Err().starts_with(kWarning), !inactive.empty()) << again.Err();
            EXPECT_TRUE(Snapshot(destination) == complete);
            EXPECT_EQ(Inactive(destination), std::vector<Text>{});
        }
        ++outcomes[outcome];
        std::string warnings = validation.report;
        std::replace(warnings.begin(), warnings.end(), '\n', ' ');
        std::cout << "kill at " << Seconds(at) << " s (" << kill.moment << "): " << outcome
                  << (warnings.empty() ? "" : "; gfix: " + warnings) << "\n";
    }
    std::cout << "kills: " << kills.size() << "\n";
    for (const auto& [outcome, count] : outcomes)
        std::cout << "  " << outcome << ": " << count << "\n";
}

#ifndef _WIN32
namespace {

// One row written through the destination's triggers in a transaction that is rolled back:
// whether they fired (TRIGGER_LOG received the row's key).
bool TriggersFire(const fs::path& file) {
    TConnection c(PathText(file));
    TIBQuery q;
    q.SetDatabase(&c.db);
    q.SQL().SetText(u"INSERT INTO PRODUTO (CODPROD, DESCRICAO) VALUES ('ZSINAL', 'TESTE')");
    q.ExecSQL();
    const std::vector<Text> log = TriggerLog(c.db);
    c.tr.Rollback();
    return std::find_if(log.begin(), log.end(),
                        [](const Text& line) { return line.ends_with(u":ZSINAL"); }) != log.end();
}

}  // namespace

// SIGINT, SIGTERM, SIGHUP and SIGQUIT at moments of the run, once and twice in a row: a failed
// run (status 128 + the signal, its failure message), the destination as it was with its nine
// triggers active and firing, or, after the final commit, the run complete; a clean validation;
// and the next run converting.
TEST(Crash, AnInterruptedRunRollsBackAndSwitchesTheTriggersOn) {
    const std::string gfix = FindOnPath("gfix");
    ASSERT_FALSE(gfix.empty()) << "gfix (firebird3.0-utils) is needed for the validation";
    const TPair& pair = Pair();

    struct TSignal {
        int number;
        std::string name;
    };
    const TSignal signals[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
    struct TMoment {
        std::string name;
        std::chrono::milliseconds fromStart{0};
        int step = -1;
        int percent = 0;
        std::chrono::milliseconds then{0};
        // A second signal, another one (the same one could merge with the first while pending),
        // sent as soon as the first is acted on: the run is being undone then.
        bool twice = false;
    };
    const std::chrono::milliseconds commit = Ms(pair.success - pair.lastStepEnd) / 2;
    const TMoment moments[] = {
        {"troca das triggers", Ms(pair.stepStart[0]) * 9 / 10},
        {"Clientes 50%", 0ms, 0, 50},
        {"Produtos 50%", 0ms, 2, 50},
        {"Classificação Fiscal 50%", 0ms, 4, 50},
        {"commit final", 0ms, 5, 100, commit},
        {"Classificação Fiscal 50%, dois sinais", 0ms, 4, 50, 0ms, true},
    };

    std::map<std::string, int> outcomes;
    for (const TSignal& signal : signals) {
        for (const TMoment& moment : moments) {
            SCOPED_TRACE(signal.name + " at " + moment.name);
            fs::remove(pair.destination);
            fs::copy_file(pair.original, pair.destination);
            int status;
            std::string out, err;
            TClock::duration at{};
            {
                const auto start = TClock::now();
                TChildProcess tool(RunArgs(pair.origin, pair.destination));
                tool.ReadFor(moment.fromStart);
                if (moment.step >= 0)
                    WaitForProgress(tool, kStepPrefixes[moment.step], moment.percent);
                tool.ReadFor(moment.then);
                tool.SendSignal(signal.number);
                at = TClock::now() - start;
                if (moment.twice) {
                    tool.WaitForOutput("Sinal " + signal.name + " recebido", 60s);
                    tool.SendSignal(signal.number == SIGINT ? SIGTERM : SIGINT);
                }
                status = tool.Wait();
                out = tool.Out();
                err = tool.Err();
            }

            const TValidation validation = Validate(gfix, pair.destination);
            EXPECT_TRUE(validation.ok) << validation.report;
            EXPECT_EQ(Inactive(pair.destination), std::vector<Text>{});
            EXPECT_TRUE(TriggersFire(pair.destination));
            const std::vector<Text> after = Snapshot(pair.destination);
            std::string outcome;
            if (after == pair.complete) {
                // The signal came during the final commit, which is never cut short, or once
                // the run was over, when it has its usual effect.
                EXPECT_TRUE(status == 0 || status == -signal.number) << status;
                EXPECT_EQ(out, "Conversão concluída com sucesso!\n");
                outcome = status == 0 ? "concluída (sinal na gravação final)"
                                      : "concluída antes do sinal";
            } else if (status == -signal.number) {
                // Outside a run the signal has its usual effect: before it (the files being
                // opened), or, for the second of two, once the first one's cleanup was over.
                EXPECT_TRUE(after == pair.before);
                if (moment.twice) {
                    EXPECT_NE(err.find("Ocorreu um erro durante a conversão! Motivo: A conversão "
                                       "foi interrompida (sinal " +
                                       signal.name + ")."),
                              std::string::npos)
                        << err;
                    outcome = "interrompida, nada gravado; o segundo sinal após a limpeza";
                } else {
                    outcome = "sinal antes da conversão, efeito usual, nada gravado";
                }
            } else {
                EXPECT_EQ(status, 128 + signal.number) << err;
                EXPECT_EQ(out, "");
                EXPECT_NE(err.find("Ocorreu um erro durante a conversão! Motivo: A conversão foi "
                                   "interrompida (sinal " +
                                   signal.name + ")."),
                          std::string::npos)
                    << err;
                if (moment.twice) {
                    EXPECT_NE(err.find(std::string(signal.number == SIGINT ? "SIGTERM" : "SIGINT") +
                                       " recebido: aguarde, a conversão está sendo desfeita"),
                              std::string::npos)
                        << err;
                }
                ASSERT_TRUE(after == pair.before) << "the destination holds part of the run";
                outcome = "interrompida, nada gravado, triggers ativas";

                TChildProcess again(RunArgs(pair.origin, pair.destination));
                EXPECT_EQ(again.Wait(), 0) << again.Err();
                EXPECT_TRUE(Snapshot(pair.destination) == pair.complete);
                EXPECT_EQ(Inactive(pair.destination), std::vector<Text>{});
            }
            ++outcomes[outcome];
            std::cout << signal.name << " at " << Seconds(at) << " s (" << moment.name
                      << "): status " << status << ", " << outcome << "\n";
        }
    }
    for (const auto& [outcome, count] : outcomes)
        std::cout << "  " << outcome << ": " << count << "\n";
}
#endif
