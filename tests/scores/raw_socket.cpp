/*
 * Opens one plain TCP connection to a local port, so that a test can send bytes an HTTP client
 * would not, such as half a request, and see whether the other end closes. A failed connect leaves
 * fd_ at -1, and the methods then send and read nothing.
 */
#include "raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

RawConnection::RawConnection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // test program. A partial send counts as failure.
    return fd_ >= 0 && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                           static_cast<ssize_t>(bytes.size());
}

std::string RawConnection::ReadUntilClosed(int patienceMs, bool& closed) {
    closed = false;
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (fd_ >= 0) {
        // Worked out anew each round, so the patience bounds the whole read and not each piece.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return got;
        pollfd watch{fd_, POLLIN, 0};
        if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) return got;
        char buffer[4096];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed.
        if (n <= 0) {
            closed = true;
            return got;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}
