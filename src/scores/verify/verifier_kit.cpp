/*
 * Stands between the game and the real kit so that many runs can share one started kit. Each load
 * is turned into a text question and passed to loads_ with a callable that asks the inner kit;
 * BeginRun rewinds loads_ and reseeds the random numbers, so it must come before each run.
 */
#include "scores/verify/verifier_kit.h"

#include <string>
#include <vector>

namespace {

// Each argument that affects the result belongs in the text, or two different loads would look
// alike. A cut of 0, 0, 16, 16 from image 3 reads cut||0|0|16|16|3, the path left empty.
std::string Question(const char* kind, const char* path, std::initializer_list<int> numbers) {
    std::string text = kind;
    text += '|';
    if (path != nullptr) text += path;
    for (int number : numbers) {
        text += '|';
        text += std::to_string(number);
    }
    return text;
}

}  // namespace

void VerifierKit::BeginRun(std::uint32_t seed) {
    loads_.Rewind();
    random_.emplace(seed);
}

int VerifierKit::InitializeKit() {
    // The first result is kept, a failure included, so a failed start is not tried again.
    if (!started_) {
        started_ = true;
        startResult_ = Inner().InitializeKit();
    }
    return startResult_;
}

int VerifierKit::OneAnswer(std::string question, const std::function<int()>& ask) {
    return loads_.Answer(question, [&] { return std::vector<int>{ask()}; }).front();
}

int VerifierKit::LoadImageFile(const char* path) {
    return OneAnswer(Question("image", path, {}), [&] { return Inner().LoadImageFile(path); });
}

int VerifierKit::LoadImageStrip(const char* path, int count, int columns, int rows, int cellW,
                                int cellH, int* handles) {
    const std::vector<int> answers =
        loads_.Answer(Question("strip", path, {count, columns, rows, cellW, cellH}), [&] {
            // Cells start at -1, so those the inner kit leaves unset do not pass for handles; a
            // negative count gives no cells.
            std::vector<int> cells(count > 0 ? static_cast<std::size_t>(count) : 0, -1);
            const int result =
                Inner().LoadImageStrip(path, count, columns, rows, cellW, cellH, cells.data());
            // The result travels in front of the cells: result 0 with cells 10 and 11 is stored as
            // 0, 10, 11, and the loop below copies from index 1 into handles, which needs room for
            // count entries.
            cells.insert(cells.begin(), result);
            return cells;
        });
    for (std::size_t i = 1; i < answers.size(); ++i) handles[i - 1] = answers[i];
    return answers.front();
}

int VerifierKit::CutImage(int x, int y, int w, int h, int image) {
    return OneAnswer(Question("cut", nullptr, {x, y, w, h, image}),
                     [&] { return Inner().CutImage(x, y, w, h, image); });
}

int VerifierKit::CreateFontToHandle(const char* name, int size, int thickness, int type,
                                    int charset, int edge, int italic, int slot, int id) {
    return OneAnswer(
        Question("font", name, {size, thickness, type, charset, edge, italic, slot, id}), [&] {
            return Inner().CreateFontToHandle(name, size, thickness, type, charset, edge, italic,
                                              slot, id);
        });
}

int VerifierKit::LoadSoundFile(const char* path, int copies) {
    return OneAnswer(Question("sound", path, {copies}),
                     [&] { return Inner().LoadSoundFile(path, copies); });
}
