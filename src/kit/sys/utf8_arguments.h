// The command line in UTF-8, as every file name in the program is. Windows
// hands main() its arguments in the ANSI code page; the wide command line
// holds them all.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> Utf8Arguments(int argc, char** argv);
