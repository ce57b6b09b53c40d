#include "scores/api/form_answer.h"

namespace {

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void Page(httplib::Response& response, int status, const std::string& title,
          const std::string& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>" +
            Escape(title) +
            " - Trishot scores</title></head><body>"
            "<h1>" +
            Escape(title) + "</h1>" + body +
            "<p><a href=\"/\">Back to the board</a></p></body></html>\n",
        "text/html; charset=utf-8");
}

}  // namespace

void AnswerUploadAccepted(httplib::Response& response, std::int64_t id, const std::string& key) {
    const std::string run = std::to_string(id);
    Page(response, 202, "Run " + run + " is queued",
         "<p id=\"status\">queued</p><p>The board plays it again before it is listed.</p>"
         "<p>Its delete key, shown only now: <code id=\"key\">" +
             Escape(key) +
             "</code></p>"
             "<p><a id=\"run\" href=\"/api/runs/" +
             run + "\">Its status</a></p>");
}

void AnswerUploadRefused(httplib::Response& response, int status, const std::string& why,
                         std::int64_t existingId) {
    std::string body = "<p id=\"error\">" + Escape(why) + "</p>";
    if (status == 409)
        body += "<p><a id=\"run\" href=\"/api/runs/" + std::to_string(existingId) +
                "\">The run uploaded before</a></p>";
    Page(response, status, "Not uploaded", body);
}
