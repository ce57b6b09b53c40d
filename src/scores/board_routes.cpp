#include "scores/board_routes.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "app/options.h"
#include "scores/page/board_page.h"
#include "scores/page/board_rows.h"
#include "scores/page/page_cache.h"
#include "scores/static_files.h"

namespace {

// One page of the ranking holds as many runs as the API's largest page.
constexpr int kRunsPerPage = 100;
constexpr int kWaitingShown = 50;
// How old the first page may be: a run verified shows within this.
constexpr auto kFirstPageMaxAge = std::chrono::seconds(1);

std::string MakePage(RunStore& store, bool canWatch, const std::string& after) {
    // A later page's places are not known from its cursor: shown only on the first.
    BoardPage page = BoardPageFromStore(
        store.Ranked(kRunsPerPage, after), after.empty() ? 1 : 0,
        after.empty() ? store.Queued(kWaitingShown) : std::vector<StoredRun>{}, {});
    page.canWatch = canWatch;
    page.gameVersion = GameVersion();
    return RenderBoardPage(page);
}

// Sends a body that lives on past the handler, without copying it per request.
void SendShared(httplib::Response& response, std::shared_ptr<const std::string> body,
                std::string_view type) {
    response.set_header("Cache-Control", "no-cache");
    response.set_content_provider(
        body->size(), std::string(type),
        [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            const std::size_t end = std::min(body->size(), offset + length);
            return sink.write(body->data() + offset, end - offset);
        });
}

void ServePage(RunStore& store, PageCache& cache, bool canWatch, const httplib::Request& request,
               httplib::Response& response) {
    const std::string after = request.get_param_value("after");
    std::shared_ptr<const std::string> html;
    try {
        if (after.empty()) {
            html =
                cache.Get(PageCache::Clock::now(), [&] { return MakePage(store, canWatch, ""); });
        } else {
            html = std::make_shared<const std::string>(MakePage(store, canWatch, after));
        }
    } catch (const std::invalid_argument&) {
        response.status = 400;
        response.set_content("after is a cursor from an earlier page's Next page link\n",
                             "text/plain; charset=utf-8");
        return;
    }
    SendShared(response, std::move(html), "text/html; charset=utf-8");
}

void ServeFile(const std::shared_ptr<const StaticFiles>& files, const std::string& name,
               httplib::Response& response) {
    const StaticFile* file = files->Find(name);
    if (!file) {
        response.status = 404;
        response.set_content("no such file in the browser build\n", "text/plain; charset=utf-8");
        return;
    }
    // The build's files change with a new --web folder only, but under the same names: the
    // browser asks again at each load. The body is the copy read at start (the table lives as
    // long as the routes), never copied per request: the media package is megabytes.
    SendShared(response, std::shared_ptr<const std::string>(files, &file->body), file->contentType);
}

}  // namespace

bool RegisterPageRoutes(httplib::Server& server, RunStore& store, const std::string& webDir,
                        std::string& error) {
    std::shared_ptr<const StaticFiles> files;
    if (!webDir.empty()) {
        std::optional<StaticFiles> loaded = StaticFiles::Load(webDir, error);
        if (!loaded) return false;
        files = std::make_shared<const StaticFiles>(std::move(*loaded));
    }
    const bool canWatch = files != nullptr;
    auto cache = std::make_shared<PageCache>(kFirstPageMaxAge);
    server.Get("/", [&store, cache, canWatch](const httplib::Request& request,
                                              httplib::Response& response) {
        ServePage(store, *cache, canWatch, request, response);
    });
    if (!files) return true;
    server.Get("/play", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/play/", 301);
    });
    // The name is matched against the table, never joined to a path.
    server.Get(R"(/play/((?:icons/)?[A-Za-z0-9._-]{0,64}))",
               [files](const httplib::Request& request, httplib::Response& response) {
                   ServeFile(files, request.matches[1], response);
               });
    return true;
}
