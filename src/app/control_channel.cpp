/*
 * Turns lines of text into the keys held in each iteration. At keeps the last answer and calls
 * ReadLine only when the iteration number changes; once the input has ended, the stored keys stay
 * at quit.
 */
#include "app/control_channel.h"

#include <iostream>
#include <sstream>
#include <vector>

#include "kit/sys/utf8_path.h"

std::unique_ptr<ControlChannel> ControlChannel::Open(const std::string& path, std::string& error) {
    if (path == "-") return std::make_unique<ControlChannel>(std::cin);
    auto channel = std::make_unique<ControlChannel>(std::cin);
    channel->file_.open(Utf8Path(path));
    if (!channel->file_) {
        error = "cannot open the file";
        return nullptr;
    }
    // The constructor pointed in_ at std::cin; the channel is on the heap and cannot be copied, so
    // this address stays valid.
    channel->in_ = &channel->file_;
    return channel;
}

const HeldKeys& ControlChannel::At(std::uint32_t iteration) {
    // An empty iteration_ differs from 0 too, so the first call reads a line.
    if (iteration_ != iteration) {
        iteration_ = iteration;
        ReadLine();
    }
    return keys_;
}

void ControlChannel::ReadLine() {
    if (ended_) return;  // keys_ says quit from now on
    std::string text;
    if (!std::getline(*in_, text)) {
        ended_ = true;
        keys_ = HeldKeys{.quit = true};
        return;
    }
    ++line_;
    std::istringstream split(text);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) {
        keys_ = HeldKeys{};
        return;
    }
    if (std::string reason = ParseKeyWords(words, keys_); !reason.empty()) {
        error_ = "line " + std::to_string(line_) + ": " + reason;
        ended_ = true;
        keys_ = HeldKeys{.quit = true};
        return;
    }
    if (keys_.quit) ended_ = true;
}
