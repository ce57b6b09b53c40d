// The board's first page, made at most once in a while: under load every request would otherwise
// read the ranking from the store and lay out the same HTML again. A page is at most `maxAge`
// old, so a run verified shows within that; while one request makes a new page, the others wait
// for it rather than making it too.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class PageCache {
  public:
    using Clock = std::chrono::steady_clock;

    explicit PageCache(Clock::duration maxAge) : maxAge_(maxAge) {}

    // The page made at most maxAge before `now`, else a new one from `make`. A `make` that
    // throws leaves the old page in place (it is not served once too old) and throws on.
    std::shared_ptr<const std::string> Get(Clock::time_point now,
                                           const std::function<std::string()>& make);

  private:
    const Clock::duration maxAge_;
    std::mutex mutex_;
    std::shared_ptr<const std::string> page_;
    Clock::time_point madeAt_;
};
