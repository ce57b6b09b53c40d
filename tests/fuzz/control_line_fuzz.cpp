// libFuzzer target: any bytes as what a controlling program writes down the
// lockstep channel. Each iteration reads one line; a bad line ends the run with
// "line N: reason"; from the end of input or a quit on, every iteration quits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/control_channel.h"
#include "kit/kit.h"

namespace {

constexpr int kEveryPadBit =
    kPadUp | kPadDown | kPadLeft | kPadRight | kPadButton1 | kPadButton2 | kPadButton3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    ControlChannel channel(in);
    bool ended = false;
    // One more iteration than there are lines (plus one), so the end is read.
    for (std::uint32_t i = 0; i <= size + 1; ++i) {
        const HeldKeys keys = channel.At(i);
        if ((keys.pad & ~kEveryPadBit) != 0) std::abort();
        if (ended && !keys.quit) std::abort();  // nothing is read after the end
        if (keys.quit && (keys.pad != 0 || keys.escape)) std::abort();
        // Asking again about the same iteration reads nothing new.
        const HeldKeys again = channel.At(i);
        if (again.pad != keys.pad || again.escape != keys.escape || again.quit != keys.quit)
            std::abort();
        const std::string& error = channel.Error();
        if (!error.empty() && (error.rfind("line ", 0) != 0 || !keys.quit)) std::abort();
        ended = keys.quit;
    }
    if (!ended) std::abort();  // the input ran out, so the run must have ended
    return 0;
}
