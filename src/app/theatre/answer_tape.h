// The kit's answers that make things (pictures, cuts, fonts, sounds) or draw
// random numbers, kept in the order the game asked, so a game started again
// from the beginning gets the same answers without the kit loading anything
// again or its random numbers moving on. Every run of the game asks the same
// questions in the same order (it is a replay), so each run's questions are a
// prefix of the longest run's: the tape answers what it holds and records the rest.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class AnswerTape {
  public:
    // The answers of the `question` (its kind and arguments, as text) asked
    // next: the kept ones, or those `ask` gives (then kept). A question other
    // than the one kept at this place is asked again and not kept.
    std::vector<int> Answer(const std::string& question,
                            const std::function<std::vector<int>()>& ask);
    // A run from the beginning: the next question is the first again.
    void Rewind() { next_ = 0; }
    std::size_t Kept() const { return entries_.size(); }

  private:
    struct Entry {
        std::string question;
        std::vector<int> answers;
    };
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

// Random numbers: the kit's sequence, kept, so a run from the beginning draws it again.
class RandomTape {
  public:
    int Next(const std::function<int()>& draw);
    void Rewind() { next_ = 0; }
    std::size_t Kept() const { return drawn_.size(); }

  private:
    std::vector<int> drawn_;
    std::size_t next_ = 0;
};
