/*
 * Converts the setting between text and int; letter case is ignored on the way in, and 0 comes
 * back out as "off".
 */
#include "app/frame_delay_value.h"

#include <cctype>
#include <charconv>

#include "kit/sdl_kit.h"

std::optional<int> ParseFrameDelay(const std::string& text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "auto") return kFrameDelayAuto;
    if (lower == "off") return kFrameDelayOff;
    int ms = 0;
    auto [end, error] = std::from_chars(lower.data(), lower.data() + lower.size(), ms);
    // The number must use up the whole text: "12ms" parses as 12 but stops at the m, so it is
    // refused.
    if (error != std::errc() || end != lower.data() + lower.size()) return std::nullopt;
    if (ms < 0 || ms > kMaxFrameDelayMs) return std::nullopt;
    return ms;
}

std::string FrameDelayName(int frameDelayMs) {
    if (frameDelayMs == kFrameDelayAuto) return "auto";
    if (frameDelayMs <= 0) return "off";
    return std::to_string(frameDelayMs);
}
