// The JSON API and the upload form's endpoint, registered on an HTTP server.
// Every request is hostile: sizes are checked from the headers before a body
// is read, ids and names are checked before they reach the store, and nothing
// from a request ever names a file.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scores/api/upload_limiter.h"
#include "scores/settings/board_settings.h"
#include "scores/store/run_store.h"

class BoardApi {
  public:
    // `queued` is told of every new run (the verifiers wake).
    BoardApi(RunStore& store, const BoardSettings& settings, std::function<void()> queued);

    // The API's routes, the form's endpoint, and the checks before routing.
    void Register(httplib::Server& server);

    // An upload, as the API and the form both take it.
    struct Upload {
        int status = 0;  // 202, 409, 413, 422, 429 or 503
        std::string error;
        std::int64_t id = 0;
        std::string key;
    };
    Upload Submit(const std::string& name, const std::string& body, const std::string& address);

  private:
    void PostRun(const httplib::Request& request, httplib::Response& response);
    void PostForm(const httplib::Request& request, httplib::Response& response);
    void GetRun(const httplib::Request& request, httplib::Response& response);
    void GetReplay(const httplib::Request& request, httplib::Response& response);
    void ListRuns(const httplib::Request& request, httplib::Response& response);
    void DeleteRun(const httplib::Request& request, httplib::Response& response);

    RunStore& store_;
    BoardSettings settings_;
    std::function<void()> queued_;
    UploadLimiter limiter_;
};

// The run id in a path's first match, when it is one a store can hold.
std::optional<std::int64_t> RunIdFrom(const std::string& text);
