#include <iostream>

#include "app/options.h"
#include "app/play.h"
#include "kit/sdl/parent_console.h"

int main(int argc, char** argv) {
    AttachParentConsole();
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (parsed.exitStatus) {
        (*parsed.exitStatus == 0 ? std::cout : std::cerr) << parsed.output;
        return *parsed.exitStatus;
    }
    return Play(parsed.options);
}
