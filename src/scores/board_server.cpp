#include "scores/board_server.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "kit/sys/server/folder_lock.h"
#include "kit/sys/server/guarded_server.h"
#include "kit/sys/server/stop_signals.h"
#include "scores/api/board_api.h"
#include "scores/board_routes.h"
#include "scores/settings/board_settings.h"
#include "scores/store/run_store.h"
#include "scores/verify/verifier_pool.h"

namespace fs = std::filesystem;

namespace {

int Refuse(const std::string& why, int status) {
    std::cerr << "trishot-scores: " << why << '\n';
    return status;
}

bool SplitListen(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    auto [end, error] = std::from_chars(text.data() + colon + 1, text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

}  // namespace

int RunBoardServer(const BoardOptions& options) {
    std::string host;
    int port = 0;
    if (!SplitListen(options.listen, host, port))
        return Refuse("--listen " + options.listen + ": expected HOST:PORT", 2);
    std::error_code failure;
    fs::create_directories(options.dataDir, failure);
    if (failure) return Refuse("cannot create " + options.dataDir + ": " + failure.message(), 3);
    std::string settingsPath = options.settingsPath;
    const std::string beside = (fs::path(options.dataDir) / "settings.ini").string();
    if (settingsPath.empty() && fs::exists(beside)) settingsPath = beside;
    std::string error;
    const std::optional<BoardSettings> settings =
        LoadBoardSettings(settingsPath, [](const char* name) { return std::getenv(name); }, error);
    if (!settings) return Refuse(error, 2);

    BlockStopSignals();
    if (!LockDataFolder(options.dataDir, error)) return Refuse(error, 3);
    std::unique_ptr<RunStore> store;
    try {
        store = OpenSqliteStore(options.dataDir);
        // The folder is this server's alone: any claim left is a dead server's.
        store->ReleaseAllClaims();
    } catch (const StoreError& failed) {
        return Refuse(failed.what(), 3);
    }

    VerifierPool pool(*store, PoolSettingsFrom(*settings, options.program, options.mediaDirs),
                      std::cerr);
    ConnectionLimits limits;
    limits.headers = std::chrono::milliseconds(settings->headerTimeoutMs);
    limits.body = std::chrono::milliseconds(settings->bodyTimeoutMs);
    limits.maxConnections = static_cast<std::size_t>(settings->maxConnections);
    GuardedServer server(limits);
    BoardApi api(*store, *settings, [&pool] { pool.Wake(); });
    api.Register(server);
    RegisterPageRoutes(server, *store, options.webDir);

    if (port == 0) {
        port = server.bind_to_any_port(host);
        if (port < 0) return Refuse("cannot listen on " + options.listen, 3);
    } else if (!server.bind_to_port(host, port)) {
        return Refuse("cannot listen on " + options.listen, 3);
    }
    pool.Start();
    std::thread serving([&server] { server.listen_after_bind(); });
    std::cerr << "trishot-scores: listening on http://" << host << ':' << port << "/" << std::endl;
    const int signal = WaitForStopSignal();
    std::cerr << "trishot-scores: stopping (signal " << signal << ")" << std::endl;
    server.stop();
    serving.join();
    pool.Stop();
    return 0;
}
