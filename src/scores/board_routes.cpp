#include "scores/board_routes.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/options.h"
#include "scores/page/board_page.h"
#include "scores/page/board_rows.h"
#include "scores/static_files.h"

namespace {

// One page of the ranking holds as many runs as the API's largest page.
constexpr int kRunsPerPage = 100;
constexpr int kWaitingShown = 50;

void ServePage(RunStore& store, bool canWatch, const httplib::Request& request,
               httplib::Response& response) {
    const std::string after = request.get_param_value("after");
    RankedPage ranked;
    try {
        ranked = store.Ranked(kRunsPerPage, after);
    } catch (const std::invalid_argument&) {
        response.status = 400;
        response.set_content("after is a cursor from an earlier page's Next page link\n",
                             "text/plain; charset=utf-8");
        return;
    }
    // A later page's places are not known from its cursor: shown only on the first.
    BoardPage page = BoardPageFromStore(
        ranked, after.empty() ? 1 : 0,
        after.empty() ? store.Queued(kWaitingShown) : std::vector<StoredRun>{}, {});
    page.canWatch = canWatch;
    page.gameVersion = GameVersion();
    response.set_header("Cache-Control", "no-cache");
    response.set_content(RenderBoardPage(page), "text/html; charset=utf-8");
}

void ServeFile(const StaticFiles& files, const std::string& name, httplib::Response& response) {
    const StaticFile* file = files.Find(name);
    if (!file) {
        response.status = 404;
        response.set_content("no such file in the browser build\n", "text/plain; charset=utf-8");
        return;
    }
    // The build's files change with a new --web folder only: the browser asks again each load.
    response.set_header("Cache-Control", "no-cache");
    // Sent from the copy read at start, without copying the media package per request.
    response.set_content_provider(
        file->body.size(), std::string(file->contentType),
        [file](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            const std::size_t end = std::min(file->body.size(), offset + length);
            return sink.write(file->body.data() + offset, end - offset);
        });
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
    server.Get("/",
               [&store, canWatch](const httplib::Request& request, httplib::Response& response) {
                   ServePage(store, canWatch, request, response);
               });
    if (!files) return true;
    server.Get("/play", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/play/", 301);
    });
    // The name is matched against the table, never joined to a path.
    server.Get(R"(/play/([A-Za-z0-9._-]{0,64}))",
               [files](const httplib::Request& request, httplib::Response& response) {
                   ServeFile(*files, request.matches[1], response);
               });
    return true;
}
