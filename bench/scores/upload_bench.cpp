// Uploads a second into a running score board: CLIENTS threads, each on its own
// kept-alive connection, post COUNT different files (variants of one replay) as
// fast as the board answers, and the answers' latencies give p50 and p99.
//
//   trishot_upload_bench HOST PORT REPLAY COUNT CLIENTS
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "support/replay_variants.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s HOST PORT REPLAY COUNT CLIENTS\n", argv[0]);
        return 2;
    }
    const std::string host = argv[1];
    const int port = std::atoi(argv[2]);
    const int count = std::atoi(argv[4]);
    const int clients = std::atoi(argv[5]);
    // Built before the clock starts, so making the variants is not counted in the rate; the
    // threads only read them.
    std::vector<std::vector<std::uint8_t>> files = ReplayVariants(argv[3], count);
    // The next file to send, shared by the threads: a fast client takes more files than a slow
    // one, and no file is sent twice.
    std::atomic<int> next{0};
    std::mutex m;
    std::vector<double> latencies;
    std::map<int, int> statuses;
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&] {
            httplib::Client client(host, port);
            client.set_keep_alive(true);
            client.set_read_timeout(60, 0);
            // Each thread gathers its own figures, so no lock is taken between uploads.
            std::vector<double> mine;
            std::map<int, int> seen;
            // The post-increment hands out the old value: with COUNT 3 the threads get 0, 1 and 2,
            // and each later draw (3, 4, ...) ends its thread.
            for (int i; (i = next++) < count;) {
                const auto& body = files[static_cast<std::size_t>(i)];
                auto t0 = std::chrono::steady_clock::now();
                auto r =
                    client.Post("/api/runs?name=bench", reinterpret_cast<const char*>(body.data()),
                                body.size(), "application/octet-stream");
                auto t1 = std::chrono::steady_clock::now();
                mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // A request that got no answer counts as status -1, and its time still enters the
                // latencies.
                ++seen[r ? r->status : -1];
            }
            std::lock_guard lock(m);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (auto [s, n] : seen) statuses[s] += n;
        });
    }
    // After the joins the merged results are read without the mutex.
    for (auto& t : threads) t.join();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    // The index is cut to a whole number: of 10 sorted latencies, 0.5 gives index 5 and 0.99 gives
    // 9, the slowest.
    auto at = [&](double q) {
        return latencies[std::min(
            latencies.size() - 1,
            static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    std::printf("%d uploads, %d clients: %.0f a second, p50 %.2f ms, p99 %.2f ms; answers:", count,
                clients, count / seconds, at(0.5), at(0.99));
    for (auto [s, n] : statuses) std::printf(" %d x%d", s, n);
    std::printf("\n");
    // Success needs a 202 for every upload; one other status or failed request makes the exit code
    // 1.
    return statuses[202] == count ? 0 : 1;
}
