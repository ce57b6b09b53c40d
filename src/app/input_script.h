// Input scripts: which keys are held from which main-loop iteration on.
//
//   # iteration  keys held from that iteration on, until the next line
//   0    -
//   5    z
//   700  c right
//   900  quit
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

class InputScript {
  public:
    struct Change {
        std::uint32_t iteration = 0;
        int pad = 0;          // kPad* bits held
        bool escape = false;  // Escape held
        bool quit = false;    // close the window at this iteration
    };

    // Parses a script; throws ScriptError naming the line on anything malformed.
    static InputScript Parse(std::istream& in);
    static InputScript Load(const std::string& path);

    // Keys held during `iteration`.
    int PadAt(std::uint32_t iteration) const;
    bool EscapeAt(std::uint32_t iteration) const;
    // True from the first `quit` line's iteration on.
    bool QuitAt(std::uint32_t iteration) const;

    const std::vector<Change>& Changes() const { return changes; }

  private:
    const Change* ActiveAt(std::uint32_t iteration) const;
    std::vector<Change> changes;
    std::optional<std::uint32_t> firstQuit;  // asked every iteration: kept, not searched
};

struct ScriptError {
    std::string message;  // "line N: reason"
};
