/*
 * Renders board pages from hand-made data and searches the HTML text for what must or must not be
 * there. Most tests start from one sample page, change a field or two, render it, and cut out the
 * section they care about. No server or store takes part, so a failure here lies in the rendering
 * or in the exact markup these tests spell out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "scores/page/board_page.h"

namespace {

// The values are picked so that each row shows another form: stage 3 is a plain stage, 4 a cleared
// game and 0 a run that ended before the first stage. Only the second is a practice run. The ids
// 12, 7 and 30 are not in order, so a page sorted by id instead of place would be noticed. Tests
// that change the first row of a list rely on each list having one.
BoardPage SamplePage() {
    BoardPage page;
    page.canWatch = true;
    page.gameVersion = "0.1.0";
    page.ranked = {
        {1, 12, "ace", 9'870, 3, 421'000, 1'798'761'599, false},
        {2, 7, "second", 5'000, 4, 61'000, 1'798'763'400, true},
        {3, 30, "third", 120, 0, 9'000, 0, false},
    };
    page.waiting = {{41, "waiter", 1'798'763'400, "queued"}};
    page.refused = {{40, "cheat", 1'798'763'400, "it diverged at iteration 577"}};
    return page;
}

// The text of one section of the page, empty when it is not there.
std::string Section(const std::string& html, const std::string& id) {
    // The whole opening tag is matched, so a section that gains another attribute counts as absent
    // here.
    const std::string start = "<section id=\"" + id + "\">";
    const auto at = html.find(start);
    if (at == std::string::npos) return "";
    // Ends at the first closing tag, so sections must not be nested.
    return html.substr(at, html.find("</section>", at) - at);
}

// The data-id of every table row in a piece of the page, in order.
std::vector<std::string> RowIds(const std::string& html) {
    std::vector<std::string> ids;
    // The back-reference requires both ids of a row to be the same number; a row where they differ
    // is not listed and the comparison of ids fails.
    const std::regex row("<tr id=\"run-([0-9]+)\" data-id=\"\\1\">");
    // The iterator keeps a pointer to the expression and positions in the text, so both must
    // outlive the loop.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row);
         it != std::sregex_iterator(); ++it) {
        ids.push_back((*it)[1]);
    }
    return ids;
}

int Count(const std::string& html, const std::string& what) {
    int n = 0;
    for (auto at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(BoardPage, RankedRunsInOrderAndTheOthersApart) {
    const std::string html = RenderBoardPage(SamplePage());
    const std::string ranked = Section(html, "ranked");
    EXPECT_EQ(RowIds(ranked), (std::vector<std::string>{"12", "7", "30"}));
    EXPECT_EQ(RowIds(Section(html, "waiting")), std::vector<std::string>{"41"});
    EXPECT_EQ(RowIds(Section(html, "refused")), std::vector<std::string>{"40"});
    // A row's cells, in the header's order.
    EXPECT_NE(ranked.find("<td class=\"place\">1</td><td class=\"name\">ace</td>"
                          "<td class=\"score\">9870</td><td class=\"stage\">stage 3</td>"
                          "<td class=\"length\">7:01</td><td class=\"date\">2026-12-31 23:59</td>"),
              std::string::npos)
        << ranked;
    EXPECT_NE(ranked.find("<td class=\"name\">second <span class=\"tag\">practice</span></td>"),
              std::string::npos);
    // The tag is on the practice run and on no other.
    EXPECT_EQ(Count(ranked, "practice"), 1);
    EXPECT_NE(ranked.find("<td class=\"stage\">cleared</td>"), std::string::npos);
    EXPECT_NE(ranked.find("<td class=\"stage\">before stage 1</td>"), std::string::npos);
    EXPECT_NE(Section(html, "refused").find("it diverged at iteration 577"), std::string::npos);
    EXPECT_NE(Section(html, "waiting").find("<td class=\"status\">queued</td>"), std::string::npos);
}

TEST(BoardPage, EveryRowHasWatchAndDownload) {
    const std::string ranked = Section(RenderBoardPage(SamplePage()), "ranked");
    for (const char* id : {"12", "7", "30"}) {
        const std::string path = std::string("/api/runs/") + id + "/replay";
        // The replay's path travels inside a query value, so its slashes are encoded as %2F; the
        // download link below uses the same path as it is.
        EXPECT_NE(ranked.find("<a class=\"watch\" href=\"/play/?replay=%2Fapi%2Fruns%2F" +
                              std::string(id) + "%2Freplay\">watch</a>"),
                  std::string::npos)
            << id;
        EXPECT_NE(ranked.find("<a class=\"download\" href=\"" + path +
                              "\" download=\"trishot-run-" + id + ".tsreplay\">download</a>"),
                  std::string::npos)
            << id;
    }
    EXPECT_EQ(Count(ranked, "class=\"watch\""), 3);

    // Without a browser build to watch in, only the download.
    BoardPage page = SamplePage();
    page.canWatch = false;
    const std::string html = RenderBoardPage(page);
    EXPECT_EQ(Count(html, "class=\"watch\""), 0);
    EXPECT_EQ(Count(html, "/play/"), 0);
    // Counted over the whole page: the three ranked runs have a download, the waiting and the
    // refused one have none.
    EXPECT_EQ(Count(html, "class=\"download\""), 3);
}

TEST(BoardPage, TheUploadFormPostsAFileAndAName) {
    // An empty page still carries the form. Its limits of 1 and 24 are those of the server's check
    // of run names.
    const std::string form = Section(RenderBoardPage(BoardPage{}), "upload");
    EXPECT_NE(
        form.find("<form method=\"post\" action=\"/upload\" enctype=\"multipart/form-data\">"),
        std::string::npos)
        << form;
    EXPECT_NE(form.find("<input type=\"file\" name=\"replay\""), std::string::npos);
    EXPECT_NE(form.find("<input type=\"text\" name=\"name\" required minlength=\"1\" "
                        "maxlength=\"24\""),
              std::string::npos);
    EXPECT_NE(form.find("<button type=\"submit\">"), std::string::npos);
}

TEST(BoardPage, AnEmptyBoardSaysSoAndShowsNothingApart) {
    const std::string html = RenderBoardPage(BoardPage{});
    EXPECT_NE(Section(html, "ranked").find("No verified run yet."), std::string::npos);
    // The helper gives an empty text for a section that is absent, so these lines ask that the
    // section is left out, not that it is shown without rows.
    EXPECT_EQ(Section(html, "waiting"), "");
    EXPECT_EQ(Section(html, "refused"), "");
    EXPECT_EQ(Count(html, "id=\"next\""), 0);
    EXPECT_EQ(Count(html, "id=\"notice\""), 0);
}

// Every text that comes from a player or a file goes through the escaping: a table of the fields,
// each given a hostile value in turn.
TEST(BoardPage, EveryTextFromOutsideIsEscaped) {
    // Holds each of the five characters that HTML gives a meaning: both angle brackets, both
    // quotes and the ampersand.
    const std::string hostile = "<img src=x onerror=alert(1)>\"'&";
    const std::string escaped = "&lt;img src=x onerror=alert(1)&gt;&quot;&#39;&amp;";
    struct Field {
        const char* what;
        std::function<void(BoardPage&)> set;
    };
    // A new text field of the page that comes from outside needs a row in this table.
    const std::vector<Field> fields = {
        {"ranked name", [&](BoardPage& p) { p.ranked[0].name = hostile; }},
        {"waiting name", [&](BoardPage& p) { p.waiting[0].name = hostile; }},
        {"waiting status", [&](BoardPage& p) { p.waiting[0].status = hostile; }},
        {"refused name", [&](BoardPage& p) { p.refused[0].name = hostile; }},
        {"refused reason", [&](BoardPage& p) { p.refused[0].reason = hostile; }},
        {"notice",
         [&](BoardPage& p) {
             p.notice = PageNotice{true, hostile};
         }},
        {"version", [&](BoardPage& p) { p.gameVersion = hostile; }},
    };
    for (const Field& field : fields) {
        BoardPage page = SamplePage();
        field.set(page);
        const std::string html = RenderBoardPage(page);
        EXPECT_EQ(Count(html, "<img"), 0) << field.what;
        // Exactly one escaped copy shows that the text was neither dropped nor escaped twice. A
        // field that came to be shown in two places would need another count.
        EXPECT_EQ(Count(html, escaped), 1) << field.what;
    }
    // The cursor goes into a link's address: encoded, so it cannot leave the attribute.
    BoardPage page = SamplePage();
    page.nextCursor = hostile;
    const std::string html = RenderBoardPage(page);
    EXPECT_EQ(Count(html, "<img"), 0);
    // Percent-encoding turns the quotes into %22 and %27 and the brackets into %3E and %3C, so
    // none of them is left to end the address.
    EXPECT_NE(html.find("<a id=\"next\" rel=\"next\" href=\"/?after=%3Cimg%20src%3Dx%20onerror%3D"
                        "alert%281%29%3E%22%27%26\">Next page</a>"),
              std::string::npos)
        << Section(html, "ranked");
}

TEST(BoardPage, TheNoticeShowsTheUploadsAnswer) {
    BoardPage page;
    // The flag marks an error: false gives a plain paragraph, true adds the class.
    page.notice = PageNotice{false, "Run 4 is queued."};
    EXPECT_NE(RenderBoardPage(page).find("<p id=\"notice\">Run 4 is queued.</p>"),
              std::string::npos);
    page.notice = PageNotice{true, "The name must be 1-24 characters."};
    EXPECT_NE(RenderBoardPage(page).find(
                  "<p id=\"notice\" class=\"error\">The name must be 1-24 characters.</p>"),
              std::string::npos);
}

// The page works without JavaScript and its elements close as they open.
TEST(BoardPage, NoScriptAndBalancedElements) {
    // A cursor and a notice are added so that the optional parts are rendered and checked too.
    BoardPage page = SamplePage();
    page.nextCursor = "abc";
    page.notice = PageNotice{false, "ok"};
    const std::string html = RenderBoardPage(page);
    EXPECT_EQ(Count(html, "<script"), 0);
    for (const char* tag : {"section", "table", "thead", "tbody", "tr", "td", "th", "form", "p",
                            "a", "label", "h1", "h2", "span", "button", "code"}) {
        // An opening tag is counted with either ">" or a space after its name, so that "th" does
        // not also count "thead" or "p" some longer name.
        EXPECT_EQ(
            Count(html, std::string("<") + tag + ">") + Count(html, std::string("<") + tag + " "),
            Count(html, std::string("</") + tag + ">"))
            << tag;
    }
    // The closing tag and its newline are 8 characters, so nothing may follow them.
    EXPECT_EQ(html.rfind("</html>\n"), html.size() - 8);
}

// A later page of the ranking does not know its places: its cells stay empty, never wrong.
TEST(BoardPage, UnknownPlacesAreLeftEmpty) {
    BoardPage page = SamplePage();
    // A place of 0 stands for unknown.
    for (RankedRow& row : page.ranked) row.place = 0;
    const std::string ranked = Section(RenderBoardPage(page), "ranked");
    EXPECT_EQ(Count(ranked, "<td class=\"place\"></td>"), 3);
}
