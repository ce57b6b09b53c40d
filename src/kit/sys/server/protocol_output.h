// A worker's answers go to its parent on what was its standard output; from
// then on anything else printed there (a library's message) goes to standard
// error instead, so it cannot break the answers. Linux only.
#pragma once

#include <cstdio>

// The process's first standard output as a stream; null when it cannot be moved.
std::FILE* DetachStandardOutput();
