/*
 * Runs the program's two server modes: the board over HTTP, with verifiers unless told otherwise,
 * and a process that only verifies. Both get their store and settings from OpenStore, build a
 * VerifierPool on them, wait for a stop signal and then stop what they started. The store is
 * declared before the pool and the server, so it is destroyed after them. A failure prints one
 * line and becomes the exit status: 2 for options or settings, 3 for a folder, database or address
 * that cannot be had.
 */
#include "scores/board_server.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include "kit/sys/server/folder_lock.h"
#include "kit/sys/server/guarded_server.h"
#include "kit/sys/server/machine_identity.h"
#include "kit/sys/server/stop_signals.h"
#include "scores/api/board_api.h"
#include "scores/board_routes.h"
#include "scores/settings/board_settings.h"
#include "scores/store/postgres/pg_store.h"
#include "scores/store/run_store.h"
#include "scores/verify/verifier_pool.h"

namespace fs = std::filesystem;

namespace {

int Refuse(const std::string& why, int status) {
    std::cerr << "trishot-scores: " << why << '\n';
    return status;
}

bool SplitListen(const std::string& text, std::string& host, int& port) {
    // The last colon parts host from port, so "[::1]:8080" gives "[::1]" and 8080. The brackets
    // then come off, leaving "::1" to bind.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    auto [end, error] = std::from_chars(text.data() + colon + 1, text.data() + text.size(), port);
    // Port 0 is accepted: RunBoardServer then binds any free port and prints the one it got.
    return error == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

// The settings, and the store they and the options name: PostgreSQL for a
// connection string, else SQLite in the data folder. Null with the reason and
// the exit status in `status` when either cannot be had.
std::unique_ptr<RunStore> OpenStore(const BoardOptions& options,
                                    std::optional<BoardSettings>& settings, int& status) {
    std::string settingsPath = options.settingsPath;
    if (!options.dataDir.empty()) {
        std::error_code failure;
        fs::create_directories(options.dataDir, failure);
        if (failure) {
            status = Refuse("cannot create " + options.dataDir + ": " + failure.message(), 3);
            return nullptr;
        }
        const std::string beside = (fs::path(options.dataDir) / "settings.ini").string();
        // A settings file named in the options wins over the one in the data folder.
        if (settingsPath.empty() && fs::exists(beside)) settingsPath = beside;
    }
    std::string error;
    settings = LoadBoardSettings(
        settingsPath, [](const char* name) { return std::getenv(name); }, error);
    if (!settings) {
        status = Refuse(error, 2);
        return nullptr;
    }
    const std::string db = options.db.empty() ? settings->db : options.db;
    if (!db.empty() && !options.dataDir.empty()) {
        status = Refuse(
            "--data DIR (SQLite) and a PostgreSQL database (--db, db) exclude each other", 2);
        return nullptr;
    }
    // A board without verifiers needs another process working on the same store, which a data
    // folder locked to one server rules out.
    if (db.empty() && (options.noVerify || options.dataDir.empty())) {
        status = Refuse(options.dataDir.empty() ? "--data DIR or --db URL is required"
                                                : "--no-verify needs --db: a SQLite board's "
                                                  "verifiers are its own",
                        2);
        return nullptr;
    }
    // Done before the store, the pool or the server can start a thread, because a new thread
    // inherits the signal mask of the one that creates it.
    BlockStopSignals();
    try {
        if (!db.empty()) return OpenPostgresStore(db, static_cast<int>(settings->dbConnections));
        // The lock has to be held before the claims are released, or runs would be taken from the
        // verifiers of another live server on this folder.
        if (!LockDataFolder(options.dataDir, error)) {
            status = Refuse(error, 3);
            return nullptr;
        }
        std::unique_ptr<RunStore> store = OpenSqliteStore(options.dataDir);
        // The folder is this server's alone: any claim left is a dead server's.
        store->ReleaseAllClaims();
        return store;
    } catch (const StoreError& failed) {
        status = Refuse(failed.what(), 3);
        return nullptr;
    }
}

PoolSettings PoolFor(const BoardOptions& options, const BoardSettings& settings) {
    PoolSettings pool = PoolSettingsFrom(settings, options.program, options.mediaDirs);
    if (options.jobs > 0) pool.workers = options.jobs;
    // The database may be named by the option or by the settings. On a machine called alpha,
    // process 4321 gets the prefix "alpha:4321:".
    if (!options.db.empty() || !settings.db.empty()) {
        // Many machines share the queue: their workers' ids say whose they are.
        pool.workerPrefix = MachineName() + ":" + std::to_string(ProcessId()) + ":";
    }
    return pool;
}

}  // namespace

int RunVerifiers(const BoardOptions& options) {
    std::optional<BoardSettings> settings;
    int status = 0;
    std::unique_ptr<RunStore> store = OpenStore(options, settings, status);
    if (!store) return status;
    VerifierPool pool(*store, PoolFor(options, *settings), std::cerr);
    pool.Start();
    std::cerr << "trishot-scores: verifying with " << PoolFor(options, *settings).workers
              << " workers" << std::endl;
    const int signal = WaitForStopSignal();
    std::cerr << "trishot-scores: stopping (signal " << signal << ")" << std::endl;
    pool.Stop();
    return 0;
}

int RunBoardServer(const BoardOptions& options) {
    std::string host;
    int port = 0;
    if (!SplitListen(options.listen, host, port))
        return Refuse("--listen " + options.listen + ": expected HOST:PORT", 2);
    std::optional<BoardSettings> settings;
    int status = 0;
    std::unique_ptr<RunStore> store = OpenStore(options, settings, status);
    if (!store) return status;

    VerifierPool pool(*store, PoolFor(options, *settings), std::cerr);
    ConnectionLimits limits;
    limits.headers = std::chrono::milliseconds(settings->headerTimeoutMs);
    limits.body = std::chrono::milliseconds(settings->bodyTimeoutMs);
    limits.maxConnections = static_cast<std::size_t>(settings->maxConnections);
    GuardedServer server(limits);
    // The server's threads call this through a reference to the pool, so the pool is declared
    // before the server and outlives it.
    BoardApi api(*store, *settings, [&pool] { pool.Wake(); });
    api.Register(server);
    std::string error;
    if (!RegisterPageRoutes(server, *store, options.webDir, error)) return Refuse(error, 2);

    // An address another board (or anything) listens on is refused, not shared.
    errno = 0;
    // Binding is apart from listening so that a failure, or the port chosen for 0, is known before
    // anything is announced or started.
    const bool bound =
        port == 0 ? (port = server.bind_to_any_port(host)) >= 0 : server.bind_to_port(host, port);
    if (!bound) {
        // Copied at once, before another call can change errno. Zero means that no system error
        // was recorded, and the message then names only the address.
        const int why = errno;
        return Refuse("cannot listen on " + options.listen +
                          (why != 0 ? std::string(": ") + std::strerror(why) : std::string()),
                      3);
    }
    // listen_after_bind blocks until the server stops, so it gets its own thread and this one is
    // free to wait for the signal.
    std::thread serving([&server] { server.listen_after_bind(); });
    // Said whole before any verifier logs: tests and scripts read the address from it.
    std::cerr << "trishot-scores: listening on http://" + host + ':' + std::to_string(port) + "/\n"
              << std::flush;
    // Started only after the bind succeeded, so a refused address leaves no workers to stop.
    if (!options.noVerify) pool.Start();
    const int signal = WaitForStopSignal();
    std::cerr << "trishot-scores: stopping (signal " << signal << ")" << std::endl;
    // The server ends first: after the join no handler is left to queue a run or wake the pool
    // while it stops.
    server.stop();
    serving.join();
    pool.Stop();
    return 0;
}
