// bench_unificacao: times the tool's run per step against a baseline written directly on the
// client library (Baseline.h), at one or more scales, in one invocation.
//
// For each N the branch and head-office pair is generated once (DataGenerator.h) and the head
// office copied afresh for each run of a contender: the tool, the statement-for-statement
// baseline and the set-based baseline (Baseline.h). The three run in turn, as many rounds as
// asked, and each segment's figure is the least of the rounds: the noise of a shared machine
// only ever adds time. Each contender runs in a child process of its
// own (this program re-executed with the hidden option --medir), one after the other on the
// same files: so the peak resident memory each reports (VmHWM) is its own run's and not the
// generator's or the other contender's, and both start from the same state (a fresh
// attachment, the files in the system's cache). The children print their figures on standard
// output (StepTimes.h); this process compares the copies with the baseline's afterwards
// (Verification.h).
// Each segment is given in wall-clock seconds and in CPU seconds of the contender's process:
// on a machine shared with other work the CPU figures are the steadier of the two.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Baseline.h"
#include "CheckRun.h"
#include "ChildProcess.h"
#include "DataGenerator.h"
#include "Error.h"
#include "StepTimes.h"
#include "ToolRun.h"
#include "Verification.h"

namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "Uso: bench_unificacao [--n N]... [--pasta PASTA] [--semente S] [--dialeto 1|3]\n"
    "                      [--rodadas R]\n"
    "\n"
    "Para cada N, gera uma filial e uma matriz de N clientes (como gerar_bases), copia a\n"
    "matriz três vezes e mede, na mesma invocação, a conversão da ferramenta com os seis\n"
    "passos numa cópia, a base escrita direto na biblioteca cliente do Firebird (instrução\n"
    "por instrução, como os passos estão escritos) noutra e, na terceira, a base de\n"
    "conjunto (as correções leem uma vez o que buscam e só atualizam por produto), passo\n"
    "a passo. Mostra os tempos (de relógio e de CPU do processo), as razões\n"
    "ferramenta/base e ferramenta/conjunto (CPU), o pico de memória residente e, entre\n"
    "tamanhos seguidos, o crescimento do tempo. Confere que as três cópias terminam com\n"
    "o mesmo conteúdo.\n"
    "Os três concorrentes rodam alternados, R rodadas, cada rodada numa cópia nova da\n"
    "matriz; cada tempo mostrado é o menor das rodadas, e a linha \"Ruído\" dá, para\n"
    "cada concorrente, o total de CPU da rodada mais lenta sobre o da mais rápida.\n"
    "Antes da conversão, mede também a verificação (--verificar) dos seis passos e a\n"
    "compara com a conversão da ferramenta.\n"
    "Cada número também sai numa linha RESULT, para o grep.\n"
    "\n"
    "  --n N            tamanho (repita para vários; padrão 10000 e 100000)\n"
    "  --pasta PASTA    onde criar as bases, uma subpasta nN por tamanho (padrão:\n"
    "                   bench_unificacao na pasta temporária do sistema)\n"
    "  --semente S      semente dos dados (padrão 1)\n"
    "  --dialeto 1|3    dialeto SQL das bases (padrão 1)\n"
    "  --rodadas R      rodadas de cada concorrente, de 1 a 20 (padrão 3)\n"
    "\n"
    "Código de saída: 0 com as cópias iguais, 1 se alguma medição falhou ou as cópias\n"
    "diferem, 2 para erro de uso.\n";

struct TOptions {
    std::vector<int64_t> sizes;
    fs::path folder = fs::temp_directory_path() / "bench_unificacao";
    uint64_t seed = 1;
    int dialect = 1;
    int rounds = 3;
};

int Usage(const std::string& problem) {
    std::cerr << "bench_unificacao: " << problem << "\n\n" << kUsage;
    return 2;
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

std::string PathBytes(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// The child's side: one contender on one pair of files, its figures on standard output.
int Measure(std::string_view contender, const std::string& origin, const std::string& destination) {
    try {
        TStepTimes times =
            contender == "ferramenta"    ? RunTool(FromUtf8(origin), FromUtf8(destination))
            : contender == "verificacao" ? RunCheck(FromUtf8(origin), FromUtf8(destination))
            : contender == "conjunto"
                ? RunBaseline(origin, destination, TBaselineKind::SetBased)
                : RunBaseline(origin, destination, TBaselineKind::StatementForStatement);
        times.peakKiB = PeakResidentKiB();
        std::cout << SerializeTimes(times) << std::flush;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bench_unificacao (" << contender << "): " << ToUtf8(ErrorMessage(e)) << "\n";
        return 1;
    }
}

// Runs Measure in a child process and reads its figures; its error output is passed on.
TStepTimes MeasureInChild(const std::string& contender, const fs::path& origin,
                          const fs::path& destination) {
    TChildProcess child(
        {"/proc/self/exe", "--medir", contender, PathBytes(origin), PathBytes(destination)});
    child.CloseInput();
    const int status = child.Wait();
    std::cerr << child.Err();
    if (status != 0)
        throw EError(FromUtf8("a medição de " + contender + " falhou"));
    return ParseTimes(child.Out());
}

// Copies `from` over `to` and waits until the copy is on the disk.
void CopyThrough(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const int fd = ::open(to.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw EError(FromUtf8("não foi possível gravar a cópia " + PathBytes(to)));
    }
    ::close(fd);
}

std::string Ratio(double tool, double base) {
    if (base <= 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", tool / base);
    return text;
}

// Each segment's least time over the rounds, and the peak memory's greatest.
void KeepLeast(TStepTimes& least, const TStepTimes& round) {
    for (size_t i = 0; i < kSegmentCount; ++i) {
        least.seconds[i] = std::min(least.seconds[i], round.seconds[i]);
        least.cpuSeconds[i] = std::min(least.cpuSeconds[i], round.cpuSeconds[i]);
    }
    least.total = std::min(least.total, round.total);
    least.cpuTotal = std::min(least.cpuTotal, round.cpuTotal);
    least.peakKiB = std::max(least.peakKiB, round.peakKiB);
}

// One contender's rounds: the least figures and the spread of its CPU totals.
struct TRounds {
    TStepTimes least;
    double slowestCpu = 0;
    int count = 0;

    void Add(const TStepTimes& round) {
        if (count++ == 0)
            least = round;
        else
            KeepLeast(least, round);
        slowestCpu = std::max(slowestCpu, round.cpuTotal);
    }
    std::string Spread() const { return Ratio(slowestCpu, least.cpuTotal); }
};

struct TSizeResult {
    int64_t n;
    TStepTimes tool, base, set, check;
    std::string toolSpread, baseSpread, setSpread;
    int rounds = 1;
};

// The check before a run against the tool's whole run of the six steps.
void PrintCheck(const TSizeResult& r) {
    const std::string ratio = Ratio(r.check.total, r.tool.total),
                      cpuRatio = Ratio(r.check.cpuTotal, r.tool.cpuTotal);
    std::printf(
        "Verificação (--verificar, os seis passos): %.3f s, CPU %.3f s; razão sobre a "
        "conversão da ferramenta %s (CPU %s), pico %.1f MiB\n",
        r.check.total, r.check.cpuTotal, ratio.c_str(), cpuRatio.c_str(),
        double(r.check.peakKiB) / 1024);
    std::printf(
        "RESULT n=%lld step=verificacao check=%.6f check_cpu=%.6f ratio_to_tool=%s "
        "cpu_ratio_to_tool=%s peak_rss_kib=%ld\n",
        static_cast<long long>(r.n), r.check.total, r.check.cpuTotal, ratio.c_str(),
        cpuRatio.c_str(), r.check.peakKiB);
}

void PrintTable(const TSizeResult& r) {
    // "Razão" carries a two-byte letter: one more byte of width keeps the columns.
    std::printf("%-24s %14s %10s %8s   %10s %10s %11s   %10s %12s\n", "Passo", "Ferramenta (s)",
                "Base (s)", "Razão", "CPU ferr.", "CPU base", "Razão CPU", "CPU conj.",
                "Razão conj.");
    auto line = [&](const char* title, const char* key, double tool, double base, double toolCpu,
                    double baseCpu, double setCpu) {
        const std::string ratio = Ratio(tool, base), cpuRatio = Ratio(toolCpu, baseCpu),
                          setRatio = Ratio(toolCpu, setCpu);
        std::printf("%-24s %14.3f %10.3f %7s   %10.3f %10.3f %10s   %10.3f %11s\n", title, tool,
                    base, ratio.c_str(), toolCpu, baseCpu, cpuRatio.c_str(), setCpu,
                    setRatio.c_str());
        std::printf(
            "RESULT n=%lld step=%s tool=%.6f base=%.6f ratio=%s tool_cpu=%.6f base_cpu=%.6f "
            "cpu_ratio=%s set_cpu=%.6f set_cpu_ratio=%s\n",
            static_cast<long long>(r.n), key, tool, base, ratio.c_str(), toolCpu, baseCpu,
            cpuRatio.c_str(), setCpu, setRatio.c_str());
    };
    for (size_t i = 0; i < kSegmentCount; ++i)
        line(kSegments[i].title, kSegments[i].key, r.tool.seconds[i], r.base.seconds[i],
             r.tool.cpuSeconds[i], r.base.cpuSeconds[i], r.set.cpuSeconds[i]);
    line("Total", "total", r.tool.total, r.base.total, r.tool.cpuTotal, r.base.cpuTotal,
         r.set.cpuTotal);
    std::printf(
        "Pico de memória residente (VmHWM): ferramenta %.1f MiB, base %.1f MiB, conjunto %.1f "
        "MiB\n",
        double(r.tool.peakKiB) / 1024, double(r.base.peakKiB) / 1024, double(r.set.peakKiB) / 1024);
    std::printf("RESULT n=%lld peak_rss_kib tool=%ld base=%ld set=%ld\n",
                static_cast<long long>(r.n), r.tool.peakKiB, r.base.peakKiB, r.set.peakKiB);
    std::printf(
        "Ruído (%d rodadas; CPU total da mais lenta sobre a mais rápida): ferramenta %s, base %s, "
        "conjunto %s\n",
        r.rounds, r.toolSpread.c_str(), r.baseSpread.c_str(), r.setSpread.c_str());
    std::printf("RESULT n=%lld rounds=%d spread tool=%s base=%s set=%s\n",
                static_cast<long long>(r.n), r.rounds, r.toolSpread.c_str(), r.baseSpread.c_str(),
                r.setSpread.c_str());
}

void PrintGrowth(const TSizeResult& small, const TSizeResult& large) {
    const long long a = static_cast<long long>(small.n), b = static_cast<long long>(large.n);
    std::printf("\nCrescimento t(%lld)/t(%lld):\n", b, a);
    std::printf("%-24s %10s %10s %10s\n", "Passo", "Ferramenta", "Base", "CPU ferr.");
    auto line = [&](const char* title, const char* key, double t0, double t1, double b0, double b1,
                    double c0, double c1) {
        const std::string gt = Ratio(t1, t0), gb = Ratio(b1, b0), gc = Ratio(c1, c0);
        std::printf("%-24s %10s %10s %10s\n", title, gt.c_str(), gb.c_str(), gc.c_str());
        std::printf("RESULT growth=%lld/%lld step=%s tool=%s base=%s tool_cpu=%s\n", b, a, key,
                    gt.c_str(), gb.c_str(), gc.c_str());
    };
    for (size_t i = 0; i < kSegmentCount; ++i)
        line(kSegments[i].title, kSegments[i].key, small.tool.seconds[i], large.tool.seconds[i],
             small.base.seconds[i], large.base.seconds[i], small.tool.cpuSeconds[i],
             large.tool.cpuSeconds[i]);
    line("Total", "total", small.tool.total, large.tool.total, small.base.total, large.base.total,
         small.tool.cpuTotal, large.tool.cpuTotal);
}

int RunBenchmark(const TOptions& options) {
    bool allEqual = true;
    std::vector<TSizeResult> results;
    for (int64_t n : options.sizes) {
        const fs::path folder = options.folder / ("n" + std::to_string(n));
        const auto start = std::chrono::steady_clock::now();
        GenerateBranchAndHeadOffice({folder, n, options.seed, options.dialect});
        const std::chrono::duration<double> generated = std::chrono::steady_clock::now() - start;
        std::printf("\n== N = %lld (semente %llu, dialeto %d): bases geradas em %.1f s em %s\n",
                    static_cast<long long>(n), static_cast<unsigned long long>(options.seed),
                    options.dialect, generated.count(), PathBytes(folder).c_str());
        std::fflush(stdout);

        const fs::path branch = folder / kBranchFileName;
        const fs::path headOffice = folder / kHeadOfficeFileName;
        const fs::path toolCopy = folder / "MATRIZ-ferramenta.FB";
        const fs::path baseCopy = folder / "MATRIZ-base.FB";
        const fs::path setCopy = folder / "MATRIZ-conjunto.FB";
        // The check reads the pair as the tool's run will find it, and writes nothing.
        CopyThrough(headOffice, toolCopy);
        const TStepTimes check = MeasureInChild("verificacao", branch, toolCopy);
        // The contenders in turn, each round on fresh copies written through to the disk
        // first (no write-back of the copy during a run), every other round in the reverse
        // order, so a machine that slows down or speeds up during the rounds weighs on all
        // three alike. The last round's copies are the ones compared below.
        TRounds tool, base, set;
        const std::array<std::pair<const char*, TRounds*>, 3> contenders = {
            {{"ferramenta", &tool}, {"base", &base}, {"conjunto", &set}}};
        const std::array<fs::path, 3> copies = {toolCopy, baseCopy, setCopy};
        for (int round = 0; round < options.rounds; ++round) {
            for (const fs::path& copy : copies)
                CopyThrough(headOffice, copy);
            for (size_t k = 0; k < contenders.size(); ++k) {
                const size_t i = round % 2 ? contenders.size() - 1 - k : k;
                contenders[i].second->Add(MeasureInChild(contenders[i].first, branch, copies[i]));
            }
        }
        const TSizeResult r{n,
                            tool.least,
                            base.least,
                            set.least,
                            check,
                            tool.Spread(),
                            base.Spread(),
                            set.Spread(),
                            options.rounds};
        PrintTable(r);
        PrintCheck(r);
        // The tool's copy and the set-based baseline's, each against the baseline's.
        for (const auto& [copy, key] :
             {std::pair{toolCopy, "verification"}, std::pair{setCopy, "verification_set"}}) {
            const TVerification v =
                CompareDestinations(FromUtf8(PathBytes(headOffice)), FromUtf8(PathBytes(branch)),
                                    FromUtf8(PathBytes(copy)), FromUtf8(PathBytes(baseCopy)));
            std::printf("%s: %sRESULT n=%lld %s=%s\n", PathBytes(copy.filename()).c_str(),
                        v.report.c_str(), static_cast<long long>(n), key,
                        v.equal ? "ok" : "failed");
            allEqual = allEqual && v.equal;
        }
        std::fflush(stdout);
        results.push_back(r);
    }
    for (size_t i = 1; i < results.size(); ++i)
        PrintGrowth(results[i - 1], results[i]);
    return allEqual ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == "--medir")
        return Measure(argv[2], argv[3], argv[4]);

    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc)
            return Usage("falta o valor de " + std::string(arg));
        const std::string_view value = argv[++i];
        if (arg == "--n") {
            int64_t n;
            if (!ParseNumber(value, n) || n < 1 || n > kMaxClients)
                return Usage("--n espera um número inteiro de 1 a " + std::to_string(kMaxClients));
            options.sizes.push_back(n);
        } else if (arg == "--pasta") {
            options.folder = fs::u8path(value);
        } else if (arg == "--semente") {
            if (!ParseNumber(value, options.seed))
                return Usage("--semente espera um número inteiro não negativo");
        } else if (arg == "--rodadas") {
            if (!ParseNumber(value, options.rounds) || options.rounds < 1 || options.rounds > 20)
                return Usage("--rodadas espera um número inteiro de 1 a 20");
        } else if (arg == "--dialeto") {
            if (!ParseNumber(value, options.dialect) ||
                (options.dialect != 1 && options.dialect != 3))
                return Usage("--dialeto espera 1 ou 3");
        } else {
            return Usage("opção desconhecida: " + std::string(arg));
        }
    }
    if (options.sizes.empty())
        options.sizes = {10000, 100000};

    try {
        return RunBenchmark(options);
    } catch (const std::exception& e) {
        std::cerr << "bench_unificacao: " << ToUtf8(ErrorMessage(e)) << "\n";
        return 1;
    }
}
