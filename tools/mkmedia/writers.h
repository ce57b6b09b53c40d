// Writing pictures and sounds in the formats their file names promise.
#pragma once

#include <filesystem>

#include "canvas.h"
#include "kit/sys/utf8_path.h"
#include "sound.h"

namespace mkmedia {

// Each throws std::runtime_error naming the file when it cannot be written.
void WritePng(const Canvas& c, const std::filesystem::path& path);
void WriteBmp(const Canvas& c, const std::filesystem::path& path);
void WriteWav(const Sound& s, const std::filesystem::path& path);  // 16-bit PCM, mono
void WriteMp3(const Sound& s, const std::filesystem::path& path);  // MPEG-1/2 layer III, mono

}  // namespace mkmedia
