// Text made safe for the board's HTML: names and reasons come from the network.
#pragma once

#include <string>
#include <string_view>

// Appends text with & < > " ' as entities, so it can stand in an element or a quoted attribute.
void AppendHtmlEscaped(std::string& out, std::string_view text);
std::string HtmlEscaped(std::string_view text);

// Percent-encodes everything but letters, digits and -._~, for a query value in a link.
std::string UrlComponent(std::string_view text);
