// Uploads per address: at most `perMinute` in any 60 seconds. The table is
// bounded: addresses with nothing in the last minute are forgotten, and when
// it is full a new address is refused rather than the table grown.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class UploadLimiter {
  public:
    explicit UploadLimiter(std::int64_t perMinute, std::size_t maxAddresses = 100000)
        : perMinute_(perMinute), maxAddresses_(maxAddresses) {}

    // Counts an upload from `address` at `nowMs` (steady milliseconds);
    // false when it is over the limit.
    bool Allow(const std::string& address, std::int64_t nowMs);

  private:
    void Forget(std::int64_t nowMs);

    std::int64_t perMinute_;
    std::size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::int64_t>> recent_;
};
