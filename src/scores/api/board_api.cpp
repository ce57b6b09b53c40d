/*
 * Answers the board's HTTP requests: checks what they carry, calls the run store and turns its
 * result into a status and a body. Register binds the routes to the handlers. Both upload routes
 * go through Submit, whose Upload is then written as JSON by PostRun or as a page by PostForm. A
 * StoreError is not caught in the handlers; it rises to the exception handler that Register sets.
 */
#include "scores/api/board_api.h"

#include <charconv>
#include <chrono>

#include "scores/api/form_answer.h"
#include "scores/api/run_json.h"
#include "scores/api/run_names.h"
#include "scores/api/secrets.h"

namespace {

constexpr int kDefaultPageSize = 20;
constexpr int kMaxPageSize = 100;

void Json(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
    // would throw from dump instead. The error texts sent here include messages taken from
    // exceptions.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

void Error(httplib::Response& response, int status, const std::string& why) {
    Json(response, status, {{"error", why}});
}

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The limiter's clock. It is steady so that a change of the system's time cannot stretch or cut
// short the one-minute window; NowSeconds is wall time because it dates the run.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::optional<std::int64_t> RunIdFrom(const std::string& text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
    // check on `end`. The routes admit 19 digits, and 9999999999999999999 is above the int64
    // maximum, which comes back as an error here.
    if (error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
    return id;
}

BoardApi::BoardApi(RunStore& store, const BoardSettings& settings, std::function<void()> queued)
    : store_(store),
      settings_(settings),
      queued_(std::move(queued)),
      limiter_(settings.uploadsPerMinute) {}

void BoardApi::Register(httplib::Server& server) {
    server.set_payload_max_length(static_cast<std::size_t>(settings_.maxBodyBytes));
    // A body the size limit refuses is refused from its Content-Length, before it is read.
    server.set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
        // Unhandled lets the request go on to the routes. A GET usually has no body and so no
        // length to check.
        if (!request.has_header("Content-Length"))
            return httplib::Server::HandlerResponse::Unhandled;
        const std::string length = request.get_header_value("Content-Length");
        std::uint64_t bytes = 0;
        auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bytes);
        // A length that does not parse, such as "-1" or a number past 64 bits, gets the same 413
        // as one that is too large.
        if (error == std::errc() && end == length.data() + length.size() &&
            bytes <= static_cast<std::uint64_t>(settings_.maxBodyBytes))
            return httplib::Server::HandlerResponse::Unhandled;
        // The body stays unread, so the connection cannot be reused: its bytes would be taken for
        // the next request.
        response.set_header("Connection", "close");
        Error(response, 413,
              "the body is over " + std::to_string(settings_.maxBodyBytes) + " bytes");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Post("/api/runs", [this](const auto& q, auto& r) { PostRun(q, r); });
    server.Post("/upload", [this](const auto& q, auto& r) { PostForm(q, r); });
    server.Get(R"(/api/runs/([0-9]{1,19}))", [this](const auto& q, auto& r) { GetRun(q, r); });
    server.Get(R"(/api/runs/([0-9]{1,19})/replay)",
               [this](const auto& q, auto& r) { GetReplay(q, r); });
    server.Get("/api/runs", [this](const auto& q, auto& r) { ListRuns(q, r); });
    server.Delete(R"(/api/runs/([0-9]{1,19}))",
                  [this](const auto& q, auto& r) { DeleteRun(q, r); });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
            try {
                // An exception_ptr cannot be looked into; throwing it again lets the catch clauses
                // tell a store failure, 503, from other exceptions, 500.
                std::rethrow_exception(failure);
            } catch (const StoreError& error) {
                Error(response, 503, std::string("the board's database failed: ") + error.what());
            } catch (const std::exception& error) {
                Error(response, 500, error.what());
            }
        });
}

BoardApi::Upload BoardApi::Submit(const std::string& name, const std::string& body,
                                  const std::string& address) {
    Upload upload;
    // The limiter comes before the other checks, so an upload refused below for its name or size
    // has still used one of the address's places in the minute.
    if (!limiter_.Allow(address, SteadyMs())) {
        upload.status = 429;
        upload.error = "more than " + std::to_string(settings_.uploadsPerMinute) +
                       " uploads a minute from this address";
        return upload;
    }
    if (!IsValidRunName(name)) {
        upload.status = 422;
        upload.error = "a name is 1 to 24 letters, digits, spaces and - _ .";
        return upload;
    }
    // Requests without a Content-Length pass the check before routing, so the size is checked here
    // on the bytes that arrived.
    if (body.size() > static_cast<std::size_t>(settings_.maxBodyBytes)) {
        upload.status = 413;
        upload.error = "the replay is over " + std::to_string(settings_.maxBodyBytes) + " bytes";
        return upload;
    }
    if (body.empty()) {
        upload.status = 422;
        upload.error = "no replay file was sent";
        return upload;
    }
    NewRun run;
    run.name = name;
    run.replay.assign(body.begin(), body.end());
    run.fileHash = Sha256Hex(body);
    upload.key = NewSecretKey();
    // Only the hash goes into the run. The key itself leaves in this answer and cannot be worked
    // out from the store later.
    run.keyHash = Sha256Hex(upload.key);
    run.submittedAt = NowSeconds();
    const SubmitResult result = store_.Submit(run);
    upload.id = result.id;
    if (result.duplicate) {
        upload.status = 409;
        upload.error = "this file was uploaded already, as run " + std::to_string(result.id);
        // The id is now the earlier run's, and the key just made does not belong to that run, so
        // it must not reach the uploader.
        upload.key.clear();
        return upload;
    }
    upload.status = 202;
    // Called only once the store holds the run, so that a verifier it wakes can find it. An empty
    // std::function would throw if called.
    if (queued_) queued_();
    return upload;
}

void BoardApi::PostRun(const httplib::Request& request, httplib::Response& response) {
    const Upload upload =
        Submit(request.get_param_value("name"), request.body, request.remote_addr);
    if (upload.status == 202) {
        Json(response, 202, {{"id", upload.id}, {"status", "queued"}, {"key", upload.key}});
        return;
    }
    nlohmann::json body = {{"error", upload.error}};
    if (upload.status == 409) body["id"] = upload.id;
    // 60 seconds is the limiter's whole window, so by then the uploads counted against the address
    // so far have aged out.
    if (upload.status == 429) response.set_header("Retry-After", "60");
    Json(response, upload.status, body);
}

void BoardApi::PostForm(const httplib::Request& request, httplib::Response& response) {
    // A part that was not sent becomes an empty string, which Submit refuses with 422 like an
    // empty name or file.
    const std::string name = request.has_file("name") ? request.get_file_value("name").content : "";
    const std::string file =
        request.has_file("replay") ? request.get_file_value("replay").content : "";
    const Upload upload = Submit(name, file, request.remote_addr);
    if (upload.status == 202) {
        AnswerUploadAccepted(response, upload.id, upload.key);
        return;
    }
    AnswerUploadRefused(response, upload.status, upload.error, upload.id);
}

void BoardApi::GetRun(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::int64_t> id = RunIdFrom(request.matches[1]);
    // An id out of range never reaches the store and gets the same 404 as a run that does not
    // exist.
    const std::optional<StoredRun> run = id ? store_.Get(*id) : std::nullopt;
    if (!run) return Error(response, 404, "no such run");
    Json(response, 200, RunToJson(*run));
}

void BoardApi::GetReplay(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::int64_t> id = RunIdFrom(request.matches[1]);
    const auto bytes = id ? store_.Replay(*id) : std::nullopt;
    if (!bytes) return Error(response, 404, "no such run");
    response.set_header("Content-Disposition",
                        "attachment; filename=\"run-" + std::to_string(*id) + ".tsreplay\"");
    // Caches may keep the bytes for 365 days (365 * 86400 = 31536000) without asking again, which
    // is right only as long as the replay under an id never changes.
    response.set_header("Cache-Control", "public, max-age=31536000, immutable");
    response.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
}

void BoardApi::ListRuns(const httplib::Request& request, httplib::Response& response) {
    if (request.has_param("order") && request.get_param_value("order") != "score")
        return Error(response, 400, "order is score");
    int limit = kDefaultPageSize;
    if (request.has_param("limit")) {
        const std::string text = request.get_param_value("limit");
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
        // "0", "101", "20x" and an empty value are all refused rather than clamped to the range.
        if (error != std::errc() || end != text.data() + text.size() || limit < 1 ||
            limit > kMaxPageSize)
            return Error(response, 400, "limit is 1 to " + std::to_string(kMaxPageSize));
    }
    RankedPage page;
    try {
        // Without the parameter `after` is empty, which asks for the first page. A cursor the
        // store rejects comes as std::invalid_argument, caught here because the general handler
        // would make it a 500.
        page = store_.Ranked(limit, request.get_param_value("after"));
    } catch (const std::invalid_argument&) {
        return Error(response, 400, "after is a cursor from an earlier page's next");
    }
    nlohmann::json runs = nlohmann::json::array();
    for (const StoredRun& run : page.runs) runs.push_back(RunToJson(run));
    // `next` is present in each page, and null when the store gives no further cursor.
    Json(response, 200,
         {{"runs", runs}, {"next", page.next ? nlohmann::json(*page.next) : nlohmann::json()}});
}

void BoardApi::DeleteRun(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::int64_t> id = RunIdFrom(request.matches[1]);
    const std::string authorization = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // rfind from position 0 can match only at the start, so this is a prefix test. It is
    // case-sensitive, and a prefix with no key after it is refused too.
    if (authorization.rfind(prefix, 0) != 0 || authorization.size() == prefix.size()) {
        response.set_header("WWW-Authenticate", "Bearer");
        return Error(response, 401, "send the run's key as Authorization: Bearer KEY");
    }
    const std::string key = authorization.substr(prefix.size());
    if (!id) return Error(response, 404, "no such run");
    // With no admin token set this way is closed, and only the run's own key deletes it. A key
    // that is not the admin token falls through to the check against the run.
    if (!settings_.adminToken.empty() && SameSecret(key, settings_.adminToken)) {
        if (!store_.DeleteAny(*id)) return Error(response, 404, "no such run");
        response.status = 204;
        return;
    }
    // Hashed just as in Submit, since the store has only the hash to compare with.
    switch (store_.Delete(*id, Sha256Hex(key))) {
        case DeleteResult::kDeleted:
            response.status = 204;
            return;
        case DeleteResult::kNotFound:
            return Error(response, 404, "no such run");
        case DeleteResult::kWrongKey:
            return Error(response, 403, "that is not this run's key");
    }
}
