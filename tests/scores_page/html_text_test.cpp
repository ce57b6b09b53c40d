/*
 * Checks the two encodings that put foreign text into a page: one for HTML text and attributes,
 * one for a part of an address.
 */
#include <gtest/gtest.h>

#include "scores/page/html_text.h"

TEST(HtmlText, EscapesWhatCouldEndTextOrAnAttribute) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The ampersands that the escaping itself writes must not be escaped again: "a&b" gives one
    // entity.
    const Case cases[] = {
        {"plain name_1.-", "plain name_1.-"},
        {"<script>", "&lt;script&gt;"},
        {"a&b", "a&amp;b"},
        {"&amp;", "&amp;amp;"},  // an entity typed by a player is shown as typed
        {"\" onmouseover=\"x", "&quot; onmouseover=&quot;x"},
        {"it's", "it&#39;s"},
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9"},  // UTF-8 passes as it is
    };
    for (const Case& c : cases) EXPECT_EQ(HtmlEscaped(c.text), c.escaped) << c.text;
}

TEST(HtmlText, UrlComponentLeavesOnlyUnreservedCharacters) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Works byte by byte with capital hex digits. The slash is encoded too, so a whole path fits
    // into one query value.
    const Case cases[] = {
        {"abc-XYZ_0.9~", "abc-XYZ_0.9~"},
        {"/api/runs/3/replay", "%2Fapi%2Fruns%2F3%2Freplay"},
        {"a b&c=d#e?f", "a%20b%26c%3Dd%23e%3Ff"},
        {"\"<'>", "%22%3C%27%3E"},
        {"\xff\x01", "%FF%01"},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlComponent(c.text), c.encoded) << c.text;
}
