#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/secret/secret_store.hpp"

using tb::platform::SecretOptions;
using tb::platform::SystemCredentialStore;

namespace {
SecretOptions test_options() {
    SecretOptions o;
    o.timeout_ms = 1000;
    o.schema = "org.tumbolt.Test"; // never the game's own entry
    return o;
}
} // namespace

// No session bus (a console, a container, CI): no hang, no crash, the run-only store.
TEST(Secret, WithoutASessionBusThePasswordIsKeptForTheRunOnly) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-tumbolt", 1);
    const auto start = std::chrono::steady_clock::now();
    SystemCredentialStore store(test_options());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.backend(), "memory (this run only)");
    EXPECT_EQ(store.load("ana"), std::nullopt);
    EXPECT_TRUE(store.store("ana", "s3cret&="));
    EXPECT_EQ(store.load("ana"), "s3cret&=");
    store.erase("ana");
    EXPECT_EQ(store.load("ana"), std::nullopt);
}

// A bus address that leads nowhere fails at once rather than hanging the start.
TEST(Secret, ADeadBusAddressFallsBackQuickly) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent-tumbolt/bus", 1);
    const auto start = std::chrono::steady_clock::now();
    SystemCredentialStore store(test_options());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.store("ana", "x"));
    EXPECT_EQ(store.load("ana"), "x");
}

// A bus that takes the connection and then never says a word: the start is held for the
// time-out at most, never for ever.
TEST(Secret, ABusThatNeverAnswersIsGivenUpAfterTheTimeOut) {
    const std::string path = "/tmp/tb_silent_bus_" + std::to_string(::getpid());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0); // connections wait in the backlog, unanswered
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
    auto o = test_options();
    o.timeout_ms = 300;
    const auto start = std::chrono::steady_clock::now();
    SystemCredentialStore store(o);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.store("ana", "x"));
    EXPECT_EQ(store.load("ana"), "x");
    ::close(fd);
    ::unlink(path.c_str());
}

// Whatever this machine has: a store that opens, or the fallback; both keep the value.
TEST(Secret, TheRealSessionGivesAWorkingStore) {
    SystemCredentialStore store(test_options());
    ::testing::Test::RecordProperty("backend", std::string(store.backend()));
    EXPECT_TRUE(store.store("tumbolt-test-account", "pw"));
    EXPECT_EQ(store.load("tumbolt-test-account"), "pw");
    store.erase("tumbolt-test-account");
    EXPECT_EQ(store.load("tumbolt-test-account"), std::nullopt);
}
