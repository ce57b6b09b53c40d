// Where SDL finds the desktop's session bus (D-Bus), which it asks about the
// screensaver and input methods.
#pragma once

#include <string>

// With no bus address in the environment, libdbus looks for the user's bus
// socket ($XDG_RUNTIME_DIR/bus) and, failing that, launches a new bus through
// X11 (dbus-launch): a daemon that outlives the game where dbus-x11 is
// installed, and a fork and tens of milliseconds of start-up either way. This
// names that socket as the address when none is set, so SDL finds the user's
// bus when there is one and no bus otherwise. Does nothing off Linux.
void PreferTheUserBus();

// The address naming `socketPath`, escaped as D-Bus addresses are.
std::string UnixBusAddress(const std::string& socketPath);
