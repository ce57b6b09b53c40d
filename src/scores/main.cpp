// trishot-scores: the score board server; as `trishot-scores verify`, verifiers
// alone over a shared PostgreSQL queue; and (as `trishot-scores verifier`) the
// worker process either starts to play runs again.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/options.h"
#include "scores/board_server.h"
#include "scores/verify/verifier_worker.h"

// The options fill one BoardOptions for both the server and verify, while the worker keeps its own
// limits and media list. After parsing, the subcommand given picks the path: verifier first, then
// verify, and with neither the server runs. What that path returns is the exit status.
int main(int argc, char** argv) {
    CLI::App app{"trishot-scores: a score board that plays every run again"};
    app.set_version_flag("--version", GameVersion());
    BoardOptions board;
    app.add_option("--data", board.dataDir, "the data folder (scores.sqlite3, settings.ini)");
    app.add_option("--listen", board.listen, "HOST:PORT to serve on (port 0: any free one)")
        ->capture_default_str();
    app.add_option("--web", board.webDir, "the browser build to serve under /play/");
    app.add_option("--settings", board.settingsPath,
                   "the settings file (default DIR/settings.ini)");
    app.add_option("--media", board.mediaDirs, "a folder of the game's media (may be repeated)");
    app.add_option("--db", board.db,
                   "PostgreSQL's connection string (postgresql://...) instead of --data");
    app.add_flag("--no-verify", board.noVerify,
                 "a front end only: verifiers run elsewhere (trishot-scores verify)");

    CLI::App* verify = app.add_subcommand("verify", "verifiers over a PostgreSQL queue, no HTTP");
    verify->add_option("--db", board.db, "PostgreSQL's connection string (or the setting db)");
    // The range starts at 1, so a 0 given here is refused and board.jobs stays 0 only when the
    // option is absent, which the test after parsing relies on.
    verify->add_option("--jobs", board.jobs, "verifier workers (default: the machine's cores)")
        ->check(CLI::Range(1, 256));
    verify->add_option("--settings", board.settingsPath, "the settings file");
    verify->add_option("--media", board.mediaDirs,
                       "a folder of the game's media (may be repeated)");

    CLI::App* verifier = app.add_subcommand("verifier", "the worker the server starts (internal)");
    // CLI11 keeps references to these locals and writes to them in parse, so they must stay alive
    // in this scope until then.
    WorkerLimits limits;
    std::vector<std::string> workerMedia;
    int memoryMib = 512;
    verifier->add_option("--cpu-seconds", limits.cpuSeconds)->check(CLI::Range(1, 3600));
    verifier->add_option("--memory-mib", memoryMib)->check(CLI::Range(64, 65536));
    verifier->add_option("--max-bytes", limits.maxFileBytes);
    verifier->add_option("--media", workerMedia);
    // CLI11 also throws for --help and --version; app.exit prints the text that fits and returns 0
    // for those, nonzero for a real error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (verifier->parsed()) {
        // Widened to 64 bits before the shift: 512 MiB gives 536870912 bytes, and the largest
        // allowed value, 65536, gives 2^36, which would overflow an int.
        limits.memoryBytes = static_cast<std::uint64_t>(memoryMib) << 20;
        return RunVerifierWorker(limits, workerMedia);
    }
    std::error_code failure;
    // The link gives this binary's full path whatever the working directory or PATH. With an
    // error_code the call doesn't throw, so a failed read falls back to argv[0].
    board.program = std::filesystem::read_symlink("/proc/self/exe", failure).string();
    if (failure) board.program = argv[0];
    if (verify->parsed()) {
        if (board.jobs == 0)
            board.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        return RunVerifiers(board);
    }
    return RunBoardServer(board);
}
