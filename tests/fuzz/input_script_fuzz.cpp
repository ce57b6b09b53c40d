// libFuzzer target: any bytes as an input script. A script either parses or is
// refused with a ScriptError naming its line; what parses must answer every
// question about every iteration without fault, in increasing order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    InputScript script;
    try {
        script = InputScript::Parse(in);
    } catch (const ScriptError& error) {
        if (error.message.empty()) std::abort();
        return 0;
    }
    const auto& changes = script.Changes();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (i > 0 && changes[i].iteration <= changes[i - 1].iteration) std::abort();
        const std::uint32_t at = changes[i].iteration;
        if (script.PadAt(at) != changes[i].pad) std::abort();
        if (script.EscapeAt(at) != changes[i].escape) std::abort();
        if (changes[i].quit && !script.QuitAt(at)) std::abort();
        (void)script.PadAt(at - 1);
        (void)script.QuitAt(at + 1);
    }
    return 0;
}
