// Connections to one database, shared by the server's threads: each call takes
// one for its statement and gives it back. At most `size` are open at once, so
// many front ends stay within the server's max_connections.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "scores/store/postgres/pg_connection.h"

class PgPool {
  public:
    PgPool(std::string url, int size) : url_(std::move(url)), size_(size < 1 ? 1 : size) {}

    class Lease {
      public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.GiveBack(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        PgConnection* operator->() { return c_.get(); }
        PgConnection& operator*() { return *c_; }

      private:
        PgPool& pool_;
        std::unique_ptr<PgConnection> c_;
    };

    Lease Take() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            std::unique_ptr<PgConnection> c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        ++open_;
        return Lease(*this, std::make_unique<PgConnection>(url_));
    }

  private:
    void GiveBack(std::unique_ptr<PgConnection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        freed_.notify_one();
    }

    std::string url_;
    int size_;
    int open_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};
