// The game's icon: the player's fighter on a round night-sky badge, for the
// desktop's menus and the window's title bar.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace mkmedia {

// The sizes the desktop's icon theme asks for (hicolor).
inline constexpr std::array<int, 5> kIconSizes = {32, 48, 64, 128, 256};

// "icons/trishot-<size>.png", relative to the media folder.
std::string IconName(int size);

// Writes every size as an RGBA PNG under dir/icons/; throws std::runtime_error
// naming the file when one cannot be written.
void WriteIcons(const std::filesystem::path& dir);

}  // namespace mkmedia
