/*
 * Encodes text for the two places the page puts it, HTML and link queries, one byte at a time, so
 * UTF-8 text passes through the HTML form unchanged.
 */
#include "scores/page/html_text.h"

void AppendHtmlEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            // Each input character is handled once, so the & of an entity just written is not
            // escaped again: <b> becomes &lt;b&gt;.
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
                break;
        }
    }
}

std::string HtmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

std::string UrlComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Made unsigned first: where char is signed, a byte of 128 or more would be negative and
        // the shift below would index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            // The high four bits come first, then the low four: a space, 0x20, becomes %20, and a
            // two-byte UTF-8 letter becomes two such groups.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}
