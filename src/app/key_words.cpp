/*
 * Looks each word up in a fixed table and merges the matches into one HeldKeys, so "c right" holds
 * both keys and a repeated word changes nothing.
 */
#include "app/key_words.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "kit/kit.h"

namespace {

struct KeyName {
    std::string_view name;
    int pad;
    bool escape;
};

constexpr std::array<KeyName, 8> kKeyNames{{
    {"up", kPadUp, false},
    {"down", kPadDown, false},
    {"left", kPadLeft, false},
    {"right", kPadRight, false},
    {"z", kPadButton1, false},
    {"x", kPadButton2, false},
    {"c", kPadButton3, false},
    {"esc", 0, true},
}};

}  // namespace

std::string ParseKeyWords(const std::vector<std::string>& words, HeldKeys& keys) {
    keys = HeldKeys{};
    // "-" and "quit" count only when alone; beside other words they reach the table, which lacks
    // them, and are refused.
    if (words.size() == 1 && words[0] == "-") return "";
    if (words.size() == 1 && words[0] == "quit") {
        keys.quit = true;
        return "";
    }
    for (const std::string& word : words) {
        auto known = std::find_if(kKeyNames.begin(), kKeyNames.end(),
                                  [&](const KeyName& k) { return k.name == word; });
        if (known == kKeyNames.end()) {
            return "unknown key '" + word +
                   "' (keys: up down left right z x c esc, - for none, or quit)";
        }
        // On a later unknown word, keys still holds the words merged so far.
        keys.pad |= known->pad;
        keys.escape = keys.escape || known->escape;
    }
    return "";
}
