/*
 * Keeps answers by place: a cursor counts up from the last Rewind, and once it passes the end of
 * the tape a new answer is recorded and the cursor is moved past it.
 */
#include "app/theatre/answer_tape.h"

std::vector<int> AnswerTape::Answer(const std::string& question,
                                    const std::function<std::vector<int>()>& ask) {
    if (next_ < entries_.size()) {
        const Entry& kept = entries_[next_];
        if (kept.question == question) {
            ++next_;
            return kept.answers;
        }
        // Not the game that was taped: answer it afresh, leave the tape alone.
        return ask();
    }
    std::vector<int> answers = ask();
    entries_.push_back({question, answers});
    next_ = entries_.size();
    return answers;
}

int RandomTape::Next(const std::function<int()>& draw) {
    // Numbers are matched by place alone; no question is compared.
    if (next_ < drawn_.size()) return drawn_[next_++];
    drawn_.push_back(draw());
    next_ = drawn_.size();
    return drawn_.back();
}
