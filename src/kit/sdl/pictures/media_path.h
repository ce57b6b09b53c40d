// Where the game's file names ("media\\name.png") live on this machine.
#pragma once

#include <string>
#include <vector>

// True when the name has a ".." component (either separator): such names are refused.
bool HasParentComponent(const std::string& gamePath);

// The media folders searched when none are given: beside the executable,
// ../share/trishot/media next to it, then ./media.
std::vector<std::string> DefaultMediaDirs();

// The first of the media folders (`mediaDirs`, or the default ones when it is
// empty) that exists; "" when none does.
std::string FirstExistingMediaDir(const std::vector<std::string>& mediaDirs);

// The full path on this machine of a game path that failed to load: where it
// was found, or where it was looked for first (the first existing media
// folder); the game path itself when it names no media file.
std::string MediaPathOnHost(const std::string& gamePath, const std::vector<std::string>& mediaDirs);
