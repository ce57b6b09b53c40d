/*
 * Parses a script into a list of changes sorted by iteration, then answers per-iteration questions
 * from it. PadAt and EscapeAt go through ActiveAt, a binary search for the change in force; QuitAt
 * uses the separately kept first quit.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "app/key_words.h"
#include "kit/sys/utf8_path.h"

namespace {

[[noreturn]] void Fail(int line, const std::string& reason) {
    throw ScriptError{"line " + std::to_string(line) + ": " + reason};
}

std::uint32_t ParseIteration(const std::string& word, int line) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // "5x" stops before the x and a minus sign is not accepted for an unsigned value; a number
    // past 32 bits sets error.
    if (error != std::errc() || end != word.data() + word.size()) {
        Fail(line, "'" + word + "' is not an iteration number (0 to 4294967295)");
    }
    return value;
}

}  // namespace

InputScript InputScript::Parse(std::istream& in) {
    InputScript script;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string first;
        if (!(words >> first)) continue;  // blank or comment only

        Change change;
        change.iteration = ParseIteration(first, line);
        // Strictly rising iterations are what ActiveAt's binary search relies on; a repeated
        // number is refused as well.
        if (!script.changes.empty() && change.iteration <= script.changes.back().iteration) {
            Fail(line, "iteration " + first + " is not after the previous line's " +
                           std::to_string(script.changes.back().iteration));
        }
        std::vector<std::string> keys;
        for (std::string key; words >> key;) keys.push_back(key);
        if (keys.empty()) Fail(line, "no keys given (use - for none)");
        HeldKeys held;
        if (std::string reason = ParseKeyWords(keys, held); !reason.empty()) Fail(line, reason);
        change.pad = held.pad;
        change.escape = held.escape;
        change.quit = held.quit;
        if (change.quit && !script.firstQuit) script.firstQuit = change.iteration;
        script.changes.push_back(change);
    }
    // getline ends the loop both at the end of the input and on a read error; only the bad bit
    // tells them apart.
    if (in.bad()) throw ScriptError{"read error"};
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::ifstream file(Utf8Path(path));
    if (!file) throw ScriptError{"cannot open the file"};
    return Parse(file);
}

const InputScript::Change* InputScript::ActiveAt(std::uint32_t iteration) const {
    // The last change at or before the iteration.
    auto after = std::upper_bound(
        changes.begin(), changes.end(), iteration,
        [](std::uint32_t i, const Change& change) { return i < change.iteration; });
    // With changes at 0, 5 and 700, iteration 6 finds 700 and steps back to 5. Before the first
    // change there is nothing to step back to, so no keys are held.
    if (after == changes.begin()) return nullptr;
    return &*(after - 1);
}

int InputScript::PadAt(std::uint32_t iteration) const {
    const Change* change = ActiveAt(iteration);
    return change != nullptr ? change->pad : 0;
}

bool InputScript::EscapeAt(std::uint32_t iteration) const {
    const Change* change = ActiveAt(iteration);
    return change != nullptr && change->escape;
}

bool InputScript::QuitAt(std::uint32_t iteration) const {
    // Unlike held keys, quit is not undone by a later line.
    return firstQuit && iteration >= *firstQuit;
}
