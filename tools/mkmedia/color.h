// Colours and the shared palette every picture is painted from.
#pragma once

#include <array>
#include <cstdint>

namespace mkmedia {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pure black is the transparent colour of every keyed sprite.
inline constexpr Rgb kClear{0, 0, 0};

// A ramp runs from dark to light; shading picks one of its entries.
using Ramp = std::array<Rgb, 5>;

namespace pal {
inline constexpr Rgb kInk{16, 16, 24};  // outlines: near black, never keyed away
inline constexpr Rgb kWhite{248, 248, 240};
inline constexpr Ramp kSteel{
    {{36, 40, 56}, {72, 80, 104}, {120, 132, 160}, {176, 188, 208}, {232, 236, 244}}};
inline constexpr Ramp kBlue{
    {{20, 32, 88}, {32, 72, 160}, {56, 120, 224}, {120, 180, 248}, {200, 232, 255}}};
inline constexpr Ramp kRed{
    {{72, 16, 32}, {144, 32, 40}, {216, 64, 56}, {248, 128, 96}, {255, 200, 168}}};
inline constexpr Ramp kFire{
    {{152, 40, 16}, {216, 88, 24}, {248, 152, 32}, {255, 216, 80}, {255, 248, 200}}};
inline constexpr Ramp kGreen{
    {{16, 64, 40}, {32, 120, 56}, {80, 176, 72}, {160, 224, 112}, {224, 248, 184}}};
inline constexpr Ramp kPurple{
    {{48, 20, 72}, {96, 40, 136}, {152, 72, 192}, {208, 136, 232}, {244, 208, 252}}};
inline constexpr Ramp kIce{
    {{24, 72, 128}, {48, 136, 200}, {112, 200, 240}, {184, 236, 255}, {240, 252, 255}}};
inline constexpr Ramp kGold{
    {{96, 64, 16}, {160, 112, 24}, {216, 168, 40}, {248, 216, 96}, {255, 248, 200}}};
inline constexpr Ramp kNight{
    {{10, 12, 32}, {20, 28, 64}, {36, 48, 104}, {64, 80, 144}, {112, 128, 192}}};
inline constexpr Ramp kDusk{
    {{40, 16, 48}, {96, 32, 72}, {168, 56, 80}, {232, 112, 88}, {252, 188, 120}}};
inline constexpr Ramp kEarth{
    {{28, 24, 36}, {56, 44, 52}, {92, 72, 68}, {136, 108, 88}, {184, 152, 112}}};
inline constexpr Ramp kFlesh{
    {{64, 12, 40}, {128, 24, 64}, {192, 48, 96}, {240, 104, 144}, {255, 184, 208}}};
}  // namespace pal

Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scale(Rgb c, float k);

}  // namespace mkmedia
