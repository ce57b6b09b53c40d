/*
 * Serves HTTP connections under limits on time, number of requests and number of threads, around
 * httplib's own request handling. ConnectionThreads gives each accepted socket a thread, or runs
 * the job on the accepting thread with overCapacity set, which process_and_close_socket answers
 * with a 503. Other sockets go to ServeConnection, which loops over the requests of one
 * connection. Its DeadlineStream stands between httplib and the socket, and times the headers and
 * the body separately. BeginRequest must come before each request, as it resets the deadline and
 * the search for the headers' end.
 */
#include "kit/sys/server/guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Carries the refusal from enqueue to process_and_close_socket, which runs inside fn on the same
// thread; being per thread, it leaves connections already being served alone.
thread_local bool overCapacity = false;

// On failure `ip` and `port` keep what the caller put in them.
void PeerOrSelf(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int got = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                         : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    if (got != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

// Waits until `sock` can be read or written, or the deadline passes.
bool WaitFor(int sock, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd watch{sock, events, 0};
        const int ready = poll(&watch, 1, static_cast<int>(left.count()));
        // A hang-up or a socket error also counts as ready; the recv or send that follows reports
        // it.
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// One request's bytes: the headers' deadline runs from the first read, and
// once the blank line that ends them has been handed on, the body's.
class DeadlineStream : public httplib::Stream {
  public:
    DeadlineStream(int sock, const ConnectionLimits& limits) : sock_(sock), limits_(limits) {}

    // The next request on the connection: its headers' deadline starts now.
    void BeginRequest() {
        deadline_ = Clock::now() + limits_.headers;
        inHeaders_ = true;
        // Cleared so that the last bytes of one request cannot pair with the first of the next and
        // look like a blank line.
        tail_ = 0;
        answerHead_.clear();
        answerHeadDone_ = false;
    }
    // The request ran out of time, or its answer said the connection closes.
    bool MustClose() const { return timedOut_ || closeAfter_; }
    // Bytes of a following request may have come with the previous read; poll on the socket would
    // not show them.
    bool HasBuffered() const { return start_ < end_; }

    bool is_readable() const override { return start_ < end_ || WaitFor(sock_, POLLIN, deadline_); }
    bool is_writable() const override {
        // Each write gets the full body time afresh, independent of the request's reading
        // deadline.
        return WaitFor(sock_, POLLOUT, Clock::now() + limits_.body);
    }

    ssize_t read(char* ptr, size_t size) override {
        // The socket is read only when the buffer is empty, so a call may return fewer bytes than
        // asked for.
        if (start_ == end_) {
            if (!WaitFor(sock_, POLLIN, deadline_)) {
                // Remembered so that MustClose ends the connection, whatever httplib makes of the
                // -1.
                timedOut_ = true;
                return -1;
            }
            ssize_t got;
            do {
                got = recv(sock_, buffer_, sizeof buffer_, 0);
            } while (got < 0 && errno == EINTR);
            if (got <= 0) return got;
            start_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        std::size_t count = std::min(size, end_ - start_);
        if (inHeaders_)
            count = HandOnHeaders(ptr, count);
        else
            std::memcpy(ptr, buffer_ + start_, count);
        start_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        if (!answerHeadDone_) NoteAnswerHead(ptr, size);
        ssize_t sent;
        do {
            sent = send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        PeerOrSelf(sock_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        PeerOrSelf(sock_, false, ip, port);
    }
    socket_t socket() const override { return sock_; }

  private:
    // The answer's head may arrive over several writes, so it is gathered until its blank line
    // shows up or 16384 bytes are held; later writes are not searched.
    void NoteAnswerHead(const char* ptr, std::size_t size) {
        answerHead_.append(ptr, std::min<std::size_t>(size, 16384));
        const std::size_t end = answerHead_.find("\r\n\r\n");
        if (end == std::string::npos && answerHead_.size() < 16384) return;
        answerHeadDone_ = true;
        closeAfter_ =
            answerHead_.substr(0, end).find("\r\nConnection: close\r\n") != std::string::npos;
    }

    // Copies up to `count` header bytes, stopping after the blank line, where
    // the body's deadline starts.
    std::size_t HandOnHeaders(char* ptr, std::size_t count) {
        // With "a\r\n\r\nxyz" buffered, five bytes are handed on and "xyz" stays for the next
        // read, which runs under the body's deadline.
        for (std::size_t i = 0; i < count; ++i) {
            const char byte = buffer_[start_ + i];
            ptr[i] = byte;
            tail_ = (tail_ << 8) | static_cast<unsigned char>(byte);
            // tail_ holds the last four bytes as one number: CR LF CR LF is 0x0d0a0d0a. Two bare
            // line feeds, 0x0a0a in the low half, end the headers too.
            if ((tail_ & 0xffffffffu) == 0x0d0a0d0au || (tail_ & 0xffffu) == 0x0a0au) {
                inHeaders_ = false;
                deadline_ = Clock::now() + limits_.body;
                return i + 1;
            }
        }
        return count;
    }

    int sock_;
    // A reference: the limits must outlive the stream. ServeConnection passes the server's own
    // member.
    const ConnectionLimits& limits_;
    Clock::time_point deadline_;
    bool inHeaders_ = true;
    std::uint32_t tail_ = 0;
    bool timedOut_ = false;
    bool closeAfter_ = false;
    std::string answerHead_;
    bool answerHeadDone_ = false;
    char buffer_[16384];
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

// One thread per connection while there is room; past the cap the
// connection is refused on the accepting thread itself.
class ConnectionThreads : public httplib::TaskQueue {
  public:
    ConnectionThreads(std::atomic<std::size_t>& threads, std::size_t cap)
        : threads_(threads), cap_(cap) {}
    void enqueue(std::function<void()> fn) override {
        // fetch_add returns the count before adding: with a cap of 2, the first two connections
        // see 0 and 1 and get threads, the third sees 2 and is refused, its count taken back.
        if (threads_.fetch_add(1) >= cap_) {
            threads_.fetch_sub(1);
            overCapacity = true;
            fn();
            overCapacity = false;
            return;
        }
        std::thread([this, fn = std::move(fn)] {
            fn();
            // Dropped only after fn has returned, because shutdown takes a count of zero to mean
            // that no connection is being served.
            threads_.fetch_sub(1);
        }).detach();
    }
    // The threads are detached and cannot be joined, so the shared count is polled every 10 ms
    // until it reaches zero.
    void shutdown() override {
        while (threads_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

  private:
    std::atomic<std::size_t>& threads_;
    std::size_t cap_;
};

void CloseSocket(int sock) {
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

}  // namespace

GuardedServer::GuardedServer(const ConnectionLimits& limits) : limits_(limits) {
    new_task_queue = [this] { return new ConnectionThreads(threads_, limits_.maxConnections); };
    // Headers and body go out as separate writes: with Nagle the body waits for the
    // client's delayed ACK, about 40 ms an answer on a kept-alive connection.
    set_tcp_nodelay(true);
}

GuardedServer::~GuardedServer() = default;

bool GuardedServer::process_and_close_socket(socket_t sock) {
    if (overCapacity) {
        static constexpr char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        // This runs on the accepting thread, so it must not block: MSG_DONTWAIT gives up when the
        // socket cannot take the answer. The -1 leaves out the string's closing null.
        send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        CloseSocket(sock);
        return true;
    }
    ServeConnection(sock);
    return true;
}

void GuardedServer::ServeConnection(int sock) {
    active_.fetch_add(1);
    DeadlineStream stream(sock, limits_);
    for (std::size_t served = 0; served < limits_.requestsPerConnection; ++served) {
        // The idle wait applies between requests only; the first one goes straight to its headers'
        // deadline.
        if (served > 0 && !stream.HasBuffered() &&
            !WaitFor(sock, POLLIN, Clock::now() + limits_.idle))
            break;
        stream.BeginRequest();
        bool closed = false;
        // With a limit of 100, the request at served = 99 is the last; a stopping server also
        // makes the current one the last.
        const bool last = served + 1 == limits_.requestsPerConnection || !is_running();
        if (!process_request(stream, last, closed, [](httplib::Request&) {}) || closed ||
            stream.MustClose())
            break;
    }
    CloseSocket(sock);
    // Matches the increment at the top; every way out of the loop passes here. Refused connections
    // are never counted in active_.
    active_.fetch_sub(1);
}
