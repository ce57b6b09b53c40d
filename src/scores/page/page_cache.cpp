#include "scores/page/page_cache.h"

std::shared_ptr<const std::string> PageCache::Get(Clock::time_point now,
                                                  const std::function<std::string()>& make) {
    std::lock_guard lock(mutex_);
    // A request that waited while another made the page finds it newer than itself: fresh.
    if (page_ && now - madeAt_ < maxAge_) return page_;
    page_ = std::make_shared<const std::string>(make());
    madeAt_ = now;
    return page_;
}
