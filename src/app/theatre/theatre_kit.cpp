/*
 * Filters the game's kit calls so that a run can be repeated or skipped through while the real kit
 * carries on undisturbed. Loads and random numbers are answered through the two tapes, and
 * drawing, keys, sound and boxes depend on the mode. Rewind resets what belongs to one run; what
 * the real kit has already done, such as its start, its printed lines and the music it plays, is
 * remembered across runs.
 */
#include "app/theatre/theatre_kit.h"

#include <string>

#include "frame/frame_clock.h"

namespace {

// Joins the call's kind, path and numbers with bars, so calls that differ in any number give
// different questions. Cutting 32, 0, 32, 32 from image 5 gives "cut||32|0|32|32|5"; a null path
// leaves its field empty.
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

// heard_ and debugLines_ keep their values because they describe the real kit, not the run.
// Clearing restarting_ lets a later FinalizeKit through again, so the old run must have finalized
// before this.
void TheatreKit::Rewind() {
    loads_.Rewind();
    random_.Rewind();
    debugAsked_ = 0;
    music_ = -1;
    musicSince_ = 0;
    restarting_ = false;
}

// Goes straight to the real kit, so it works while seeking too, and leaves music_ alone: the game
// still counts its music as playing.
void TheatreKit::StopHeardMusic() {
    if (heard_ >= 0) Inner().StopSoundHandle(heard_);
    heard_ = -1;
}

int TheatreKit::InitializeKit() {
    if (!started_) {
        started_ = true;
        startResult_ = Inner().InitializeKit();
    }
    return startResult_;
}

int TheatreKit::FinalizeKit() {
    return restarting_ ? 0 : Inner().FinalizeKit();
}

int TheatreKit::ProcessMessage() {
    return processMessage ? processMessage() : Inner().ProcessMessage();
}

int TheatreKit::ClearScreen() {
    return Drawing() ? Inner().ClearScreen() : 0;
}

int TheatreKit::FlipScreen() {
    if (!Drawing()) return 0;
    const int result = Inner().FlipScreen();
    // The first flip is already done, so presents_ = 4 adds three more.
    for (int i = 1; i < presents_; ++i) Inner().FlipScreen();
    return result;
}

int TheatreKit::GetRandom(int max) {
    return random_.Next([&] { return Inner().GetRandom(max); });
}

int TheatreKit::IsKeyPressed(int code) {
    return mode_ == Mode::kShow ? Inner().IsKeyPressed(code) : 0;
}

int TheatreKit::OneAnswer(const std::string& question, const std::function<int()>& ask) {
    return loads_.Answer(question, [&] { return std::vector<int>{ask()}; }).front();
}

int TheatreKit::LoadImageFile(const char* path) {
    return OneAnswer(Question("image", path, {}), [&] { return Inner().LoadImageFile(path); });
}

int TheatreKit::LoadImageStrip(const char* path, int count, int columns, int rows, int cellW,
                               int cellH, int* handles) {
    const std::vector<int> answers =
        loads_.Answer(Question("strip", path, {count, columns, rows, cellW, cellH}), [&] {
            // Cells start at -1, and a count of zero or less gives no cells. The result goes in
            // front, so one tape entry holds both: a count of 3 records four numbers.
            std::vector<int> cells(count > 0 ? static_cast<std::size_t>(count) : 0, -1);
            const int result =
                Inner().LoadImageStrip(path, count, columns, rows, cellW, cellH, cells.data());
            cells.insert(cells.begin(), result);
            return cells;
        });
    // Runs for taped answers too, since each run passes its own array to fill.
    for (std::size_t i = 1; i < answers.size(); ++i) handles[i - 1] = answers[i];
    return answers.front();
}

int TheatreKit::CutImage(int x, int y, int w, int h, int image) {
    return OneAnswer(Question("cut", nullptr, {x, y, w, h, image}),
                     [&] { return Inner().CutImage(x, y, w, h, image); });
}

int TheatreKit::DrawImage(int x, int y, int image, int transparent) {
    return Drawing() ? Inner().DrawImage(x, y, image, transparent) : 0;
}

int TheatreKit::DrawImageRotated(int x, int y, double scale, double angle, int image,
                                 int transparent, int mirror) {
    if (!Drawing()) return 0;
    return Inner().DrawImageRotated(x, y, scale, angle, image, transparent, mirror);
}

int TheatreKit::CreateFontToHandle(const char* name, int size, int thickness, int type, int charset,
                                   int edge, int italic, int slot, int id) {
    return OneAnswer(
        Question("font", name, {size, thickness, type, charset, edge, italic, slot, id}), [&] {
            return Inner().CreateFontToHandle(name, size, thickness, type, charset, edge, italic,
                                              slot, id);
        });
}

int TheatreKit::DrawTextWithFont(int x, int y, const char* text, KitColor colour, int font,
                                 KitColor edgeColour, int vertical) {
    if (!Drawing()) return 0;
    return Inner().DrawTextWithFont(x, y, text, colour, font, edgeColour, vertical);
}

int TheatreKit::PrintDebugText(const char* text) {
    // The kit keeps what was printed on screen: a run again prints nothing twice.
    if (debugAsked_++ < debugLines_) return 0;
    ++debugLines_;
    return Inner().PrintDebugText(text);
}

int TheatreKit::LoadSoundFile(const char* path, int copies) {
    return OneAnswer(Question("sound", path, {copies}),
                     [&] { return Inner().LoadSoundFile(path, copies); });
}

int TheatreKit::PlaySoundHandle(int sound, int type, int fromStart) {
    // Noted before the seek check, so music_ stays right when the real kit hears nothing.
    if (type == kPlayLoop) {
        music_ = sound;
        musicSince_ = FrameCount;
    }
    if (mode_ == Mode::kSeek) return 0;
    if (type == kPlayLoop) heard_ = sound;
    return Inner().PlaySoundHandle(sound, type, fromStart);
}

// A run on its way somewhere unseen (the Practice page's survey at start-up)
// shows no box: the game that is seen meets the same failure and shows it.
int TheatreKit::ShowMessageBox(const char* caption, const char* text) {
    if (mode_ == Mode::kSeek) return 0;
    return Inner().ShowMessageBox(caption, text);
}

int TheatreKit::StopSoundHandle(int sound) {
    // While seeking only music_ is cleared; heard_ still names the loop the real kit is playing,
    // and StopHeardMusic can end it.
    if (sound == music_) music_ = -1;
    if (mode_ == Mode::kSeek) return 0;
    if (sound == heard_) heard_ = -1;
    return Inner().StopSoundHandle(sound);
}
