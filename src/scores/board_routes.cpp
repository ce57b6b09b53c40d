#include "scores/board_routes.h"

// Until the page's renderer and the static-file table are merged in, the
// board answers its page with a plain notice and serves no browser build.
void RegisterPageRoutes(httplib::Server& server, RunStore&, const std::string&) {
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            "<title>Trishot scores</title></head><body><h1>Trishot scores</h1>"
            "<p>The ranked list is at <a href=\"/api/runs\">/api/runs</a>.</p>"
            "</body></html>\n",
            "text/html; charset=utf-8");
    });
}
