/*
 * Keeps the times of each address's allowed uploads, oldest first, and allows another while fewer
 * than the limit lie within the last minute.
 */
#include "scores/api/upload_limiter.h"

namespace {
constexpr std::int64_t kWindowMs = 60000;
}

bool UploadLimiter::Allow(const std::string& address, std::int64_t nowMs) {
    std::lock_guard lock(mutex_);
    auto found = recent_.find(address);
    if (found == recent_.end()) {
        if (recent_.size() >= maxAddresses_) Forget(nowMs);
        if (recent_.size() >= maxAddresses_) return false;
        found = recent_.emplace(address, std::deque<std::int64_t>()).first;
    }
    std::deque<std::int64_t>& times = found->second;
    while (!times.empty() && times.front() <= nowMs - kWindowMs) times.pop_front();
    // A refused upload is not recorded, so trying again does not lengthen the wait.
    if (static_cast<std::int64_t>(times.size()) >= perMinute_) return false;
    times.push_back(nowMs);
    return true;
}

void UploadLimiter::Forget(std::int64_t nowMs) {
    for (auto it = recent_.begin(); it != recent_.end();) {
        // The last time is the newest: once it has expired, so has the whole entry.
        if (it->second.empty() || it->second.back() <= nowMs - kWindowMs) {
            it = recent_.erase(it);
        } else {
            ++it;
        }
    }
}
