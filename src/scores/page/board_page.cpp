/*
 * Builds the whole board page as one string, appended to from top to bottom. RenderBoardPage
 * writes the fixed head and then calls one helper for each section, and the table sections share
 * the small row and cell helpers. Fixed markup goes through Add as it stands, while names,
 * reasons, the notice and other text from the page data go through AddText, which escapes them.
 * Helpers that open a tag may leave it open for their caller to close, so the order of calls
 * matters.
 */
#include "scores/page/board_page.h"

#include <iterator>
#include <string_view>

#include "scores/page/board_format.h"
#include "scores/page/html_text.h"

namespace {

// The look of the browser build's page: black, grey text, light blue links.
constexpr std::string_view kHead = R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Trishot score board</title>
<style>
  html, body { margin: 0; background: #000; color: #bbb; font: 14px/1.45 sans-serif; }
  body { max-width: 60em; margin: 0 auto; padding: 8px 12px 24px; }
  h1 { font-size: 22px; color: #fff; margin: 8px 0 4px; }
  h2 { font-size: 16px; color: #ddd; margin: 22px 0 6px; border-bottom: 1px solid #222; }
  a { color: #8cf; }
  table { border-collapse: collapse; width: 100%; }
  th, td { text-align: left; padding: 3px 10px 3px 0; border-bottom: 1px solid #1a1a1a; }
  th { color: #888; font-weight: normal; }
  td.place, td.score, td.length { font-variant-numeric: tabular-nums; }
  td.score { color: #fff; }
  td.reason { color: #fbb; }
  .tag { font-size: 12px; color: #000; background: #8cf; border-radius: 3px; padding: 0 4px; }
  .empty, .hint { color: #888; }
  #notice { padding: 6px 8px; border: 1px solid #2a5; background: #021; color: #dfd; }
  #notice.error { border-color: #c33; background: #300; color: #fbb; }
  form { display: flex; flex-wrap: wrap; gap: 6px 16px; align-items: center; }
  input, button { font: inherit; color: #ddd; background: #111; border: 1px solid #555;
                  border-radius: 3px; padding: 2px 6px; }
  button { background: #222; padding: 2px 10px; cursor: pointer; }
  button:hover { background: #333; }
</style>
</head>
<body>
)";

// Appends without escaping, so it is for markup and constants written in this code. Text that
// comes from the page data belongs in AddText.
void Add(std::string& out, std::string_view text) {
    out += text;
}
void AddNumber(std::string& out, std::int64_t value) {
    out += std::to_string(value);
}
void AddText(std::string& out, std::string_view text) {
    AppendHtmlEscaped(out, text);
}

// <td class="KIND">escaped text</td>
void Cell(std::string& out, std::string_view kind, std::string_view text) {
    // The kind goes into the attribute unescaped, so callers pass a fixed word; only the text may
    // hold any characters.
    Add(out, "<td class=\"");
    Add(out, kind);
    Add(out, "\">");
    AddText(out, text);
    Add(out, "</td>");
}

// Titles are written unescaped, and the tbody is left open: the caller adds its rows and then
// closes both tbody and table.
void HeaderRow(std::string& out, std::initializer_list<std::string_view> titles) {
    Add(out, "<thead><tr>");
    for (const std::string_view title : titles) {
        Add(out, "<th>");
        Add(out, title);
        Add(out, "</th>");
    }
    Add(out, "</tr></thead>\n<tbody>\n");
}

// Leaves the tr open for the caller's cells and closing tag. Id 7 gives id="run-7" and
// data-id="7", so a link ending in #run-7 jumps to that row.
void RowStart(std::string& out, std::int64_t id) {
    Add(out, "<tr id=\"run-");
    AddNumber(out, id);
    Add(out, "\" data-id=\"");
    AddNumber(out, id);
    Add(out, "\">");
}

void Intro(std::string& out, const BoardPage& page) {
    Add(out,
        "<h1>Trishot score board</h1>\n<p>Every run ranked here was played again by the board");
    Add(out, " from its replay and reproduced the game: each score is the game's own");
    // The full stop that ends this sentence is added after the branch, so the text reads correctly
    // with or without a version.
    if (!page.gameVersion.empty()) {
        Add(out, ". The board plays version ");
        AddText(out, page.gameVersion);
    }
    Add(out, ".");
    if (page.canWatch) Add(out, " <a href=\"/play/\">Play in the browser</a>.");
    Add(out, "</p>\n");
    // The id is the same for both kinds of notice; the error class only switches the colours set
    // in the head's style.
    if (page.notice) {
        Add(out, page.notice->error ? "<p id=\"notice\" class=\"error\">" : "<p id=\"notice\">");
        AddText(out, page.notice->text);
        Add(out, "</p>\n");
    }
}

void Ranking(std::string& out, const BoardPage& page) {
    Add(out, "<section id=\"ranked\">\n<h2>Ranking</h2>\n");
    if (page.ranked.empty()) {
        Add(out, "<p class=\"empty\">No verified run yet.</p>\n");
    } else {
        Add(out, "<table>\n");
        HeaderRow(out, {"Place", "Name", "Score", "Stage reached", "Length", "Date (UTC)", ""});
        for (const RankedRow& row : page.ranked) {
            RowStart(out, row.id);
            // An unknown place, 0, leaves the cell empty but still writes it, so the columns after
            // it stay in line.
            Cell(out, "place", row.place > 0 ? std::to_string(row.place) : "");
            Add(out, "<td class=\"name\">");
            AddText(out, row.name);
            // The tag sits inside the name cell, which is why this cell is written by hand: Cell
            // would escape the span's markup.
            if (row.practice) Add(out, " <span class=\"tag\">practice</span>");
            Add(out, "</td>");
            Cell(out, "score", std::to_string(row.score));
            Cell(out, "stage", StageWords(row.stage));
            Cell(out, "length", FormatRunLength(row.durationMs));
            Cell(out, "date", FormatUtcMinute(row.submittedAt));
            Add(out, "<td class=\"links\">");
            // The watch link needs the browser build, so it shows only when that is served; the
            // download link is there for every run.
            if (page.canWatch) {
                Add(out, "<a class=\"watch\" href=\"");
                AddText(out, WatchPath(row.id));
                Add(out, "\">watch</a> ");
            }
            Add(out, "<a class=\"download\" href=\"");
            AddText(out, ReplayPath(row.id));
            // The download attribute names the saved file, as in trishot-run-7.tsreplay, since the
            // address itself ends in plain "replay".
            Add(out, "\" download=\"trishot-run-");
            AddNumber(out, row.id);
            Add(out, ".tsreplay\">download</a></td></tr>\n");
        }
        Add(out, "</tbody>\n</table>\n");
    }
    // Outside the branch above, so a page whose rows were all left out still links to the next
    // one.
    if (page.nextCursor) {
        Add(out, "<p><a id=\"next\" rel=\"next\" href=\"/?after=");
        // Encoded because a character such as & or + in the cursor would change how the query is
        // read. The result holds only unreserved characters and % signs, so it needs no HTML
        // escaping.
        AddText(out, UrlComponent(*page.nextCursor));
        Add(out, "\">Next page</a></p>\n");
    }
    Add(out, "</section>\n");
}

void UploadForm(std::string& out) {
    Add(out, "<section id=\"upload\">\n<h2>Upload a run</h2>\n<form method=\"post\" action=\"");
    Add(out, kUploadPath);
    // Only a multipart form sends the file's contents; the default encoding would send just its
    // name. The field names come from the header's constants, which the upload handler must read
    // by the same names.
    Add(out, "\" enctype=\"multipart/form-data\">\n<label>Replay <input type=\"file\" name=\"");
    Add(out, kUploadFileField);
    Add(out, "\" accept=\".tsreplay\" required></label>\n<label>Name <input type=\"text\" name=\"");
    Add(out, kUploadNameField);
    // Browsers match the pattern against the whole value, so one character outside the set stops
    // the form. The doubled backslash reaches the page as a single one, which makes the hyphen
    // literal.
    Add(out,
        "\" required minlength=\"1\" maxlength=\"24\" pattern=\"[A-Za-z0-9 ._\\-]{1,24}\""
        " title=\"1 to 24 letters, digits, spaces and - _ .\"></label>\n"
        "<button type=\"submit\">Upload</button>\n</form>\n"
        "<p class=\"hint\">A <code>.tsreplay</code> file of at most 1 MiB: the game records every "
        "window run into <code>~/.local/share/trishot/replays/</code>. The board plays it again "
        "before it is ranked.</p>\n</section>\n");
}

// With nothing queued the whole section is left out, heading included, unlike the ranking, which
// says that it is empty.
void Waiting(std::string& out, const BoardPage& page) {
    if (page.waiting.empty()) return;
    Add(out, "<section id=\"waiting\">\n<h2>Being checked</h2>\n<table>\n");
    HeaderRow(out, {"Run", "Name", "Date (UTC)", "Status"});
    for (const WaitingRow& row : page.waiting) {
        RowStart(out, row.id);
        Cell(out, "run", std::to_string(row.id));
        Cell(out, "name", row.name);
        Cell(out, "date", FormatUtcMinute(row.submittedAt));
        Cell(out, "status", row.status);
        Add(out, "</tr>\n");
    }
    Add(out, "</tbody>\n</table>\n</section>\n");
}

// Left out when empty, like the waiting section. The reason is escaped by Cell, so it may hold any
// text.
void Refused(std::string& out, const BoardPage& page) {
    if (page.refused.empty()) return;
    Add(out, "<section id=\"refused\">\n<h2>Refused lately</h2>\n<table>\n");
    HeaderRow(out, {"Run", "Name", "Date (UTC)", "Why"});
    for (const RefusedRow& row : page.refused) {
        RowStart(out, row.id);
        Cell(out, "run", std::to_string(row.id));
        Cell(out, "name", row.name);
        Cell(out, "date", FormatUtcMinute(row.submittedAt));
        Cell(out, "reason", row.reason);
        Add(out, "</tr>\n");
    }
    Add(out, "</tbody>\n</table>\n</section>\n");
}

}  // namespace

// The stage is the index into the words: 0 is before stage 1 and 4 is cleared. Anything outside 0
// to 4 gives "?" rather than reading past the table, so a new stage needs a word here in its
// place.
std::string StageWords(int stage) {
    static constexpr std::string_view kWords[] = {"before stage 1", "stage 1", "stage 2", "stage 3",
                                                  "cleared"};
    if (stage < 0 || stage >= static_cast<int>(std::size(kWords))) return "?";
    return std::string(kWords[stage]);
}

// Both the download link and WatchPath use this, so the two stay on the same address.
std::string ReplayPath(std::int64_t id) {
    return "/api/runs/" + std::to_string(id) + "/replay";
}

// The replay's path is itself a query value, so its slashes are encoded: id 7 gives
// /play/?replay=%2Fapi%2Fruns%2F7%2Freplay.
std::string WatchPath(std::int64_t id) {
    return "/play/?replay=" + UrlComponent(ReplayPath(id));
}

// The sections' order here is their order on the page. The reserve is only an estimate: longer
// rows still fit, at the cost of another allocation.
std::string RenderBoardPage(const BoardPage& page) {
    std::string out;
    // About 400 bytes a row: one allocation for a full page.
    out.reserve(kHead.size() + 2048 +
                400 * (page.ranked.size() + page.waiting.size() + page.refused.size()));
    Add(out, kHead);
    Intro(out, page);
    // The form and the runs being checked above a ranking that may be long.
    UploadForm(out);
    Waiting(out, page);
    Ranking(out, page);
    Refused(out, page);
    Add(out, "</body>\n</html>\n");
    return out;
}
