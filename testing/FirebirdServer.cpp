/*
 * Runs a Firebird server for tests inside a private root folder under the temporary directory.
 * Start checks for the programs, builds the folder, writes firebird.conf, and creates the security
 * database with SYSDBA through the embedded isql. It then launches the server on a free loopback
 * port, trying up to three times. The constructor turns any exception from Start into problem_,
 * which Available and Problem report. The destructor sends SIGTERM, kills the server after ten
 * seconds, and removes the folder. EmbeddedEnvironment gives isql, the server and test programs
 * the same root, lock and temporary folders.
 */
#include "FirebirdServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "ChildProcess.h"
#include "Error.h"
#include "IBDatabase.h"
#include "IBQuery.h"
#include "IBTransaction.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kServerProgram[] = "/usr/sbin/firebird";
constexpr char kIsqlProgram[] = "/usr/bin/isql-fb";
// Where the package keeps the engine's plugins, character sets and messages.
const fs::path kFirebirdLibrary = "/usr/lib/x86_64-linux-gnu/firebird/3.0";

// u8string yields char8_t, so its bytes are copied into a std::string that the UTF-8 based helpers
// and child-process arguments take.
std::string Utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

// A port of the loopback address that nothing listens on now.
int FreePort() {
    // Binding with sin_port left at zero makes the kernel choose a free port, which getsockname
    // reads back. The socket is closed at once, so another process can take the port before the
    // server binds it. Any failure returns 0, which Start treats as no free port.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// A successful TCP connect means the server is listening. The connection is closed right away
// without sending anything.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Reads the whole log and keeps only its last 600 characters, so an error message stays short.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

// Makes an SQL string literal by doubling quotes: it's becomes 'it''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace

TFirebirdServer::TFirebirdServer(Text sysdbaPassword, bool sharedFiles)
    : password_(std::move(sysdbaPassword)), sharedFiles_(sharedFiles) {
    // process_ is reset so that the destructor has no process to stop and only removes the folder.
    try {
        Start();
    } catch (const std::exception& e) {
        problem_ = "o servidor Firebird de teste não iniciou: " + ToUtf8(ErrorMessage(e));
        process_.reset();
    }
}

TFirebirdServer::~TFirebirdServer() {
    // SIGTERM first so the server can shut down cleanly, and Kill only if it has not ended within
    // ten seconds. remove_all takes an error_code so the destructor never throws.
    if (process_) {
        process_->SendSignal(SIGTERM);
        if (!process_->WaitFor(10s))
            process_->Kill();
        process_.reset();
    }
    std::error_code ec;
    if (!folder_.empty())
        fs::remove_all(folder_, ec);
}

void TFirebirdServer::Start() {
    // Both programs are checked before anything is created on disk.
    for (const char* program : {kServerProgram, kIsqlProgram})
        if (access(program, X_OK) != 0)
            throw EError(FromUtf8(std::string(program) +
                                  " não existe (pacotes firebird3.0-server e firebird3.0-utils)"));

    // The counter is shared by every server of the process. The folder name joins the pid and the
    // next counter value, for example unificador-servidor-4242-3. create_directory returns false
    // when the folder already exists, so the loop moves on to the next number.
    static std::atomic<unsigned> counter{0};
    const fs::path base = fs::temp_directory_path();
    do {
        folder_ = base / ("unificador-servidor-" + std::to_string(getpid()) + "-" +
                          std::to_string(++counter));
    } while (!fs::create_directory(folder_));
    // lock and tmp are the folders that EmbeddedEnvironment names as FIREBIRD_LOCK and
    // FIREBIRD_TMP. The package's plugins, intl and UDF are linked and its two files are copied,
    // so the root is complete without touching the package.
    for (const char* sub : {"lock", "tmp"})
        fs::create_directory(folder_ / sub);
    for (const char* shared : {"plugins", "intl", "UDF"})
        fs::create_directory_symlink(kFirebirdLibrary / shared, folder_ / shared);
    for (const char* file : {"firebird.msg", "plugins.conf"})
        fs::copy_file(kFirebirdLibrary / file, folder_ / file);

    // The security database with SYSDBA, made by the embedded engine of this root (so with its
    // configuration, never the machine's security database) before the server holds it.
    WriteConfiguration();
    const std::string password = ToUtf8(password_);
    RunIsql("create database " + Quoted(Utf8(folder_ / "security3.fdb")) + ";\n" +
            "create user SYSDBA password " + Quoted(password) + ";\ncommit;\n");

    // A port can be taken between finding it free and the server binding it: try a few.
    for (int attempt = 0; attempt < 3 && !process_; ++attempt) {
        port_ = FreePort();
        if (port_ == 0)
            throw EError(u"nenhuma porta livre no endereço local");
        WriteConfiguration();
        // The configuration is rewritten with the new port before the server reads it.
        auto process = std::make_unique<TChildProcess>(std::vector<std::string>{kServerProgram},
                                                       EmbeddedEnvironment());
        // Waits up to 15 seconds. The loop stops when the port accepts connections or the server
        // has ended, with each WaitFor pausing up to 100 ms. A server that ended, or never
        // accepted, is dropped with its unique_ptr, and the next attempt gets a new port.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (std::chrono::steady_clock::now() < deadline && !Accepts(port_) &&
               !process->WaitFor(100ms)) {
        }
        if (Accepts(port_))
            process_ = std::move(process);
    }
    // The end of firebird.log usually says why the server refused to start.
    if (!process_)
        throw EError(FromUtf8("o servidor não passou a aceitar conexões; firebird.log: " +
                              Tail(folder_ / "firebird.log")));
}

void TFirebirdServer::WriteConfiguration() {
    // The whole file is rewritten on each call. SuperClassic is used with shared files and Super
    // otherwise.
    std::ofstream conf(folder_ / "firebird.conf");
    conf << "RemoteServicePort = " << port_ << "\n"
         << "RemoteBindAddress = 127.0.0.1\n"
         << "SecurityDatabase = " << Utf8(folder_ / "security3.fdb") << "\n"
         << "ServerMode = " << (sharedFiles_ ? "SuperClassic" : "Super") << "\n";
    if (!conf.flush())
        throw EError(u"não foi possível escrever firebird.conf");
}

void TFirebirdServer::RunIsql(const std::string& script) {
    // The script goes through a file because isql reads it with -i. Its standard input is closed
    // so it cannot wait for more.
    const fs::path file = folder_ / "script.sql";
    {
        std::ofstream out(file);
        out << script;
    }
    TChildProcess isql({kIsqlProgram, "-q", "-user", "SYSDBA", "-i", Utf8(file)},
                       EmbeddedEnvironment());
    isql.CloseInput();
    const int status = isql.Wait();
    // The script is removed before checking the result, so a failure leaves no script in the
    // folder. isql can exit with 0 after a failed statement, hence the check of its error text
    // too.
    fs::remove(file);
    if (status != 0 || isql.Err().find("Statement failed") != std::string::npos)
        throw EError(FromUtf8("isql terminou com " + std::to_string(status) + ": " + isql.Err() +
                              isql.Out()));
}

// These variables are set on top of the child's inherited environment.
std::vector<std::pair<std::string, std::string>> TFirebirdServer::EmbeddedEnvironment() const {
    // The server converts file names to its locale's character set: a UTF-8 one, so that
    // names with accents reach the file system as they are.
    return {{"FIREBIRD", Utf8(folder_)},
            {"FIREBIRD_LOCK", Utf8(folder_ / "lock")},
            {"FIREBIRD_TMP", Utf8(folder_ / "tmp")},
            {"LC_ALL", "C.UTF-8"}};
}

Text TFirebirdServer::Address(TextView path) const {
    return u"127.0.0.1/" + IntToText(port_) + u":" + Text(path);
}

// Connects as SYSDBA over the network to this root's security database, which the running server
// holds. The password literal has its quotes doubled, while the user name is inserted as given.
// The transaction is committed before the connection closes.
void TFirebirdServer::AddUser(const Text& user, const Text& password) {
    TIBDatabase db;
    TIBTransaction tr;
    db.SetDatabaseName(Address(FromUtf8(Utf8(folder_ / "security3.fdb"))));
    db.Params().SetValue(u"user_name", u"SYSDBA");
    db.Params().SetValue(u"password", password_);
    db.SetDefaultTransaction(&tr);
    TIBQuery q;
    q.SetDatabase(&db);
    q.SQL().SetText(u"CREATE USER " + user + u" PASSWORD '" + ReplaceAll(password, u"'", u"''") +
                    u"'");
    q.ExecSQL();
    tr.Commit();
    db.Close();
}

// A function-local static is constructed at the first call, with thread-safe initialization, and
// destroyed at program exit.
TFirebirdServer& SharedFirebirdServer() {
    static TFirebirdServer server;
    return server;
}
