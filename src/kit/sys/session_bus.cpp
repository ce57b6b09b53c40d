/*
 * Builds the D-Bus address of the user's bus socket and puts it in the environment, unless an
 * address is already set there. It has to run before the bus is first looked up, since that is
 * when the variable is read.
 */
#include "kit/sys/session_bus.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <unistd.h>
#endif

std::string UnixBusAddress(const std::string& socketPath) {
    std::string address = "unix:path=";
    for (const unsigned char c : socketPath) {
        // The bytes D-Bus lets stand as they are; any other is %xx.
        if (std::isalnum(c) != 0 || std::strchr("-_/.\\*", c) != nullptr) {
            address += static_cast<char>(c);
        } else {
            // Room for three characters and the terminator: a space becomes %20.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", c);
            address += escaped;
        }
    }
    return address;
}

void PreferTheUserBus() {
#if defined(__linux__)
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or empty value is passed over; user 1000 then gets /run/user/1000.
    const std::string dir = runtime != nullptr && runtime[0] == '/'
                                ? std::string(runtime)
                                : "/run/user/" + std::to_string(getuid());
    setenv("DBUS_SESSION_BUS_ADDRESS", UnixBusAddress(dir + "/bus").c_str(), 0);
#endif
}
