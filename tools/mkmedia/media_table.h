// The list of files the game loads: name on disk, format and the maker of each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "sound.h"
#include "text.h"

namespace mkmedia {

enum class Format { Png, Bmp, Wav, Mp3 };

struct ImageFile {
    std::string name;  // UTF-8, as it lies in the media folder
    Format format;
    std::function<Canvas(Fonts&)> make;
    // What the picture is, in ASCII: the label font has no Japanese glyphs.
    const char* role = "";
};

struct SoundFile {
    std::string name;
    Format format;
    std::function<Sound()> make;
};

const std::vector<ImageFile>& ImageFiles();
const std::vector<SoundFile>& SoundFiles();

}  // namespace mkmedia
