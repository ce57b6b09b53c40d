// The late-input wait's setting as text: "auto", "off", or whole milliseconds
// after the previous present (the [video] frame_delay setting and --frame-delay).
#pragma once

#include <optional>
#include <string>

inline constexpr int kMaxFrameDelayMs = 15;

// kFrameDelayAuto, kFrameDelayOff or 1..15; nothing when the text is none of them.
std::optional<int> ParseFrameDelay(const std::string& text);
std::string FrameDelayName(int frameDelayMs);
// Why a text was refused, for warnings and errors.
inline constexpr char kFrameDelayExpected[] = "not auto, off or a whole number of ms from 0 to 15";
