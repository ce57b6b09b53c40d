// The Windows build is a GUI program, so a double-click opens no console
// window; started from a console, it writes --help, --version and its errors
// there. Does nothing on other systems, or where output is already redirected.
#pragma once

void AttachParentConsole();
