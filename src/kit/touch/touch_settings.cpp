/*
 * Two small tables pair each touch setting with its name, and lookups in both directions walk
 * them, so a new value needs just a new row here.
 */
#include "kit/touch/touch_settings.h"

#include <cstring>

namespace {

struct ModeName {
    TouchMode mode;
    const char* name;
};
constexpr ModeName kModes[] = {
    {TouchMode::kAuto, "auto"}, {TouchMode::kOn, "on"}, {TouchMode::kOff, "off"}};

struct SizeName {
    TouchSize size;
    const char* name;
};
constexpr SizeName kSizes[] = {
    {TouchSize::kSmall, "small"}, {TouchSize::kMedium, "medium"}, {TouchSize::kLarge, "large"}};

}  // namespace

// A value outside the table gets the first row's name, "auto".
const char* TouchModeName(TouchMode mode) {
    for (const ModeName& entry : kModes) {
        if (entry.mode == mode) return entry.name;
    }
    return kModes[0].name;
}

const char* TouchSizeName(TouchSize size) {
    for (const SizeName& entry : kSizes) {
        if (entry.size == size) return entry.name;
    }
    // Row 1 is "medium", the default size; reordering the table would change this fallback.
    return kSizes[1].name;
}

// The match is exact, so "On" is refused, and on false `mode` keeps its earlier value. `name` must
// not be null.
bool TouchModeFromName(const char* name, TouchMode& mode) {
    for (const ModeName& entry : kModes) {
        if (std::strcmp(entry.name, name) != 0) continue;
        mode = entry.mode;
        return true;
    }
    return false;
}

bool TouchSizeFromName(const char* name, TouchSize& size) {
    for (const SizeName& entry : kSizes) {
        if (std::strcmp(entry.name, name) != 0) continue;
        size = entry.size;
        return true;
    }
    return false;
}
