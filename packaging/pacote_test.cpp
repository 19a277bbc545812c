// The Debian package as `make package` builds it, unpacked into a temporary folder: exactly the
// programs, the desktop entry, the icons and the manual page in their places; run-time
// dependencies only; and the unpacked programs run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "ChildProcess.h"
#include "TempDatabase.h"

namespace {

namespace fs = std::filesystem;

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    const auto number = [&](size_t at) {
        int n = 0;
        for (size_t i = at; i < at + 4; ++i)
            n = n * 256 + static_cast<unsigned char>(bytes[i]);
        return n;
    };
    return {number(16), number(20)};
}

class Pacote : public ::testing::Test {
  protected:
    Pacote() {
        for (const auto& entry : fs::directory_iterator(PACKAGE_DIR))
            if (entry.path().extension() == ".deb")
                package = entry.path();
        folder = fs::temp_directory_path() / ("unificador-pacote-" + std::to_string(ProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Pacote() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    TProgramRun DpkgDeb(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/usr/bin/dpkg-deb"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunToEnd(argv);
    }
    void Unpack() {
        ASSERT_FALSE(package.empty()) << "no .deb in " << PACKAGE_DIR;
        const TProgramRun r = DpkgDeb({"-x", package.string(), folder.string()});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    fs::path package, folder;
};

TEST_F(Pacote, HoldsExactlyItsFilesWhereTheyBelong) {
    Unpack();
    std::set<std::string> expected = {"usr/bin/unificador", "usr/share/man/man1/unificador.1.gz"};
    if (WITH_WINDOW) {
        expected.insert("usr/bin/UnificadorQuorvane");
        expected.insert("usr/share/applications/UnificadorQuorvane.desktop");
        for (int size : kIconSizes)
            expected.insert("usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                            std::to_string(size) + "/apps/unificadorquorvane.png");
    }
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            found.insert(fs::relative(entry.path(), folder).generic_string());
    EXPECT_EQ(found, expected);

    for (const char* program : {"usr/bin/unificador", "usr/bin/UnificadorQuorvane"}) {
        if (fs::exists(folder / program)) {
            EXPECT_NE(fs::status(folder / program).permissions() & fs::perms::others_exec,
                      fs::perms::none)
                << program;
        }
    }
    if (!WITH_WINDOW)
        return;
    for (int size : kIconSizes) {
        const fs::path icon = folder / ("usr/share/icons/hicolor/" + std::to_string(size) + "x" +
                                        std::to_string(size) + "/apps/unificadorquorvane.png");
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
    const std::string desktop =
        ReadFile(folder / "usr/share/applications/UnificadorQuorvane.desktop");
    for (const char* line :
         {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=UnificadorQuorvane\n",
          "\nIcon=unificadorquorvane\n", "\nTerminal=false\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
}

TEST_F(Pacote, DependsOnRunTimePackagesOnly) {
    ASSERT_FALSE(package.empty()) << "no .deb in " << PACKAGE_DIR;
    const TProgramRun fields = DpkgDeb({"-f", package.string(), "Package", "Architecture"});
    EXPECT_EQ(fields.out, "Package: unificadorquorvane\nArchitecture: amd64\n") << fields.err;
    const TProgramRun depends = DpkgDeb({"-f", package.string(), "Depends"});
    ASSERT_EQ(depends.status, 0) << depends.err;
    std::vector<std::string> needed = {"libc6", "libstdc++6", "libfbclient2",
                                       "firebird3.0-server-core"};
    if (WITH_WINDOW)
        for (const char* qt : {"libqt6core6", "libqt6gui6", "libqt6widgets6"})
            needed.push_back(qt);
    // "a, b (>= 1), c | d": the names.
    std::set<std::string> names;
    const std::regex name(R"((?:^|,|\|)\s*([a-z0-9][a-z0-9.+-]*))");
    for (auto it = std::sregex_iterator(depends.out.begin(), depends.out.end(), name);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    for (const std::string& package : needed)
        EXPECT_EQ(names.count(package), 1u) << package << " missing from " << depends.out;
    for (const std::string& package : names)
        for (const char* building : {"-dev", "cmake", "ninja", "g++", "gtest", "mingw", "wine"})
            EXPECT_EQ(package.find(building), std::string::npos) << package;
    EXPECT_EQ(names.count("firebird3.0-server"), 0u) << "the server is not needed to run";
    EXPECT_EQ(names.count("firebird3.0-utils"), 0u);
}

TEST_F(Pacote, TheUnpackedProgramsRun) {
    Unpack();
    const TProgramRun help = RunToEnd({(folder / "usr/bin/unificador").string(), "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("unificador: unifica os dados da filial", 0), 0u) << help.out;

    // The manual page documents every option the help names.
    const TProgramRun manual =
        RunToEnd({"/bin/gzip", "-dc", (folder / "usr/share/man/man1/unificador.1.gz").string()});
    ASSERT_EQ(manual.status, 0) << manual.err;
    std::string page = std::regex_replace(manual.out, std::regex(R"(\\-)"), "-");
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*[a-z]");
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    EXPECT_GT(options.size(), 20u);
    for (const std::string& o : options)
        EXPECT_TRUE(std::regex_search(page, std::regex(o + "([^a-z-]|$)")))
            << o << " not in the manual";
    for (const char* section :
         {".SH CÓDIGOS DE SAÍDA", ".SH EXEMPLOS", ".SH AMBIENTE", "ISC_PASSWORD"})
        EXPECT_NE(page.find(section), std::string::npos) << section;

    if (!WITH_WINDOW)
        return;
    // The window starts (Qt's offscreen platform) and stays up until it is ended.
    TChildProcess window({(folder / "usr/bin/UnificadorQuorvane").string()},
                         {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_FALSE(window.WaitFor(std::chrono::seconds(3)))
        << "ended with " << window.Wait() << ": " << window.Err();
}

}  // namespace
