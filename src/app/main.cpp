/*
 * Turns the process arguments into UTF-8 and parses them, then takes one of three ways out: the
 * parser's own text, the score list, or a played run. Each one ends through ExitCode and
 * LeaveMain.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/play.h"
#include "app/replay_folder.h"
#include "app/score_list.h"
#include "kit/sys/host_loop.h"
#include "kit/sys/parent_console.h"
#include "kit/sys/utf8_arguments.h"

int main(int argc, char** argv) {
    AttachParentConsole();
    const std::vector<std::string> arguments = Utf8Arguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    // argv ends in a null pointer by convention; the size passed below does not count it.
    pointers.push_back(nullptr);
    ParsedCommandLine parsed =
        ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
    if (parsed.exitStatus) {
        (*parsed.exitStatus == ExitStatus::kNormalEnd ? std::cout : std::cerr) << parsed.output;
        return LeaveMain(ExitCode(*parsed.exitStatus));
    }
    if (parsed.options.scores) {
        return LeaveMain(
            ExitCode(ListScores(DefaultReplayFolder(), GameVersion(), std::cout, std::cerr)));
    }
    return LeaveMain(ExitCode(Play(parsed.options)));
}
