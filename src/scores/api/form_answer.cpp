/*
 * Builds the form's answer pages through one helper, Page, which escapes the title but inserts the
 * body as it is. Both callers therefore have to escape any outside text they put in the body.
 */
#include "scores/api/form_answer.h"

#include "scores/page/html_text.h"

namespace {

void Page(httplib::Response& response, int status, const std::string& title,
          const std::string& body) {
    response.status = status;
    // The accepted page holds the delete key, so no cache may store it.
    response.set_header("Cache-Control", "no-store");
    response.set_content(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>" +
            HtmlEscaped(title) +
            " - Trishot scores</title></head><body>"
            "<h1>" +
            HtmlEscaped(title) + "</h1>" + body +
            "<p><a href=\"/\">Back to the board</a></p></body></html>\n",
        "text/html; charset=utf-8");
}

}  // namespace

void AnswerUploadAccepted(httplib::Response& response, std::int64_t id, const std::string& key) {
    const std::string run = std::to_string(id);
    Page(response, 202, "Run " + run + " is queued",
         "<p id=\"status\">queued</p><p>The board plays it again before it is listed.</p>"
         "<p>Its delete key, shown only now: <code id=\"key\">" +
             HtmlEscaped(key) +
             "</code></p>"
             "<p><a id=\"run\" href=\"/api/runs/" +
             run + "\">Its status</a></p>");
}

void AnswerUploadRefused(httplib::Response& response, int status, const std::string& why,
                         std::int64_t existingId) {
    std::string body = "<p id=\"error\">" + HtmlEscaped(why) + "</p>";
    // Only a duplicate has an earlier run to link to; with the other refusals `existingId` names
    // no run and is ignored.
    if (status == 409)
        body += "<p><a id=\"run\" href=\"/api/runs/" + std::to_string(existingId) +
                "\">The run uploaded before</a></p>";
    Page(response, status, "Not uploaded", body);
}
