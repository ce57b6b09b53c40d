// cpp-httplib's server with the limits a public service needs, which the
// library counts per read and not per request: a request's headers must
// arrive within one deadline from its first byte on, its body within another
// from the headers' end, or the connection is cut; at most so many
// connections are served at once, and one over that is answered 503 and
// closed at once. Bodies over the size limit are refused by the caller's
// pre-routing handler from their Content-Length, before they are read.
// Linux only.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>

struct ConnectionLimits {
    std::chrono::milliseconds headers{10000};
    std::chrono::milliseconds body{30000};
    std::chrono::milliseconds idle{5000};  // between requests on one connection
    std::size_t maxConnections = 256;
    std::size_t requestsPerConnection = 100;
};

class GuardedServer : public httplib::Server {
  public:
    explicit GuardedServer(const ConnectionLimits& limits);
    ~GuardedServer() override;

    std::size_t ActiveConnections() const { return active_.load(); }
    // Serves one accepted connection to its end and closes it (the fuzz
    // target hands it one end of a socket pair).
    void ServeConnection(int sock);

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    std::atomic<std::size_t> active_{0};
    std::atomic<std::size_t> threads_{0};
};
