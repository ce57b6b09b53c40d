// Lockstep control: a program plays the game by writing, before each
// main-loop iteration, one line naming the keys held in it (the input
// script's key words; "-" or an empty line for none; "quit" to end). The game
// waits for each line. The end of input ends the run as "quit" does; a bad
// line ends it too, and Error() names the line.
#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "app/key_words.h"

class ControlChannel {
  public:
    explicit ControlChannel(std::istream& in) : in_(&in) {}
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // "-" reads standard input; anything else is a file (or a named pipe).
    // nullptr, with the reason in `error`, when it cannot be opened.
    static std::unique_ptr<ControlChannel> Open(const std::string& path, std::string& error);

    // The keys of `iteration`: the first call for an iteration other than the
    // last one asked about reads the next line.
    const HeldKeys& At(std::uint32_t iteration);

    // "line N: reason" once a bad line was read; "" otherwise.
    const std::string& Error() const { return error_; }

  private:
    void ReadLine();

    std::ifstream file_;
    std::istream* in_;
    std::optional<std::uint32_t> iteration_;
    HeldKeys keys_;
    bool ended_ = false;
    int line_ = 0;
    std::string error_;
};
