// The score board's request handling: any bytes a client may send on one
// connection (request lines, URLs, headers, bodies, several requests in a
// row), through the server's deadlines and the API's routes, over a real
// SQLite store. Nothing may crash, hang or leak.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "kit/sys/server/guarded_server.h"
#include "scores/api/board_api.h"
#include "scores/store/run_store.h"

namespace {

struct Board {
    Board() : server(Limits()) {
        char folder[] = "/tmp/trishot-board-fuzz-XXXXXX";
        dir = mkdtemp(folder);
        store = OpenSqliteStore(dir);
        BoardSettings settings;
        settings.uploadsPerMinute = 1000000;
        api = std::make_unique<BoardApi>(*store, settings, nullptr);
        api->Register(server);
    }
    ~Board() { std::filesystem::remove_all(dir); }
    static ConnectionLimits Limits() {
        ConnectionLimits limits;
        limits.headers = std::chrono::milliseconds(200);
        limits.body = std::chrono::milliseconds(200);
        limits.idle = std::chrono::milliseconds(0);
        return limits;
    }
    std::string dir;
    std::unique_ptr<RunStore> store;
    GuardedServer server;
    std::unique_ptr<BoardApi> api;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Board* board = new Board();
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
    // The client writes everything and stops writing; what the server answers is read
    // and dropped, so neither side waits on a full buffer.
    std::thread client([&] {
        std::size_t sent = 0;
        while (sent < size) {
            const ssize_t n = send(ends[0], data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        shutdown(ends[0], SHUT_WR);
        char buffer[4096];
        while (recv(ends[0], buffer, sizeof buffer, 0) > 0) {
        }
        close(ends[0]);
    });
    board->server.ServeConnection(ends[1]);
    client.join();
    return 0;
}
