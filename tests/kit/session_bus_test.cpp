// What the kit sets in the environment before SDL starts: the session bus
// address, so that libdbus never launches a bus of its own, and an empty
// compose table, so that Xlib does not parse one the game never uses.
#include "kit/sys/session_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/sys/compose_table.h"
#include "kit_test_support.h"

namespace {

TEST(SessionBus, AddressesEscapeWhatDBusDoesNotLetStand) {
    EXPECT_EQ(UnixBusAddress("/run/user/1000/bus"), "unix:path=/run/user/1000/bus");
    EXPECT_EQ(UnixBusAddress("/run/a b,c=d;e/bus"), "unix:path=/run/a%20b%2cc%3dd%3be/bus");
    EXPECT_EQ(UnixBusAddress("/x/\xE4\xB8\xBB"), "unix:path=/x/%e4%b8%bb");
}

class SessionBusEnvironment : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XCOMPOSEFILE"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                SetEnv(name, value->c_str());
            } else {
                UnsetEnv(name);
            }
        }
    }
    static std::string Address() {
        const char* value = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        return value != nullptr ? value : "(unset)";
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(SessionBusEnvironment, AnAddressGivenIsKeptAndNoneBecomesTheUsersBusSocket) {
#if !defined(__linux__)
    GTEST_SKIP() << "only Linux desktops have a session bus to find";
#endif
    SetEnv("DBUS_SESSION_BUS_ADDRESS", "unix:abstract=/run/given");
    PreferTheUserBus();
    EXPECT_EQ(Address(), "unix:abstract=/run/given");

    UnsetEnv("DBUS_SESSION_BUS_ADDRESS");
    SetEnv("XDG_RUNTIME_DIR", "/run/user/4242");
    PreferTheUserBus();
    EXPECT_EQ(Address(), "unix:path=/run/user/4242/bus");

    // No runtime folder (or a relative one): the standard one for this user.
    UnsetEnv("DBUS_SESSION_BUS_ADDRESS");
    SetEnv("XDG_RUNTIME_DIR", "relative/dir");
    PreferTheUserBus();
    EXPECT_EQ(Address().rfind("unix:path=/run/user/", 0), 0u) << Address();
}

TEST_F(SessionBusEnvironment, AComposeFileChosenIsKeptAndNoneBecomesAnEmptyOne) {
#if !defined(__linux__)
    GTEST_SKIP() << "only X11 desktops read a compose table";
#endif
    SetEnv("XCOMPOSEFILE", "/players/p/.XCompose");
    LeaveTheComposeTableUnread();
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/players/p/.XCompose");
    UnsetEnv("XCOMPOSEFILE");
    LeaveTheComposeTableUnread();
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/dev/null");
}

}  // namespace
