/*
 * Small checks of the services the engine asks of its host: platform choice, opening web
 * addresses, stored passwords, adverts and the clock. Recording fakes stand in for the opener, the
 * password store and the adverts, so the tests can look at what was asked as well as at what came
 * back.
 */
#include <gtest/gtest.h>

#include "engine/io/services.hpp"
#include "tests/support/fake_services.hpp"
#include "tests/support/recording_adverts.hpp"

namespace io = tb::io;

TEST(Platform, ProfileFromTheEnvironmentValue) {
    EXPECT_EQ(io::parse_platform(nullptr), io::Platform::Desktop);
    EXPECT_EQ(io::parse_platform(""), io::Platform::Desktop);
    EXPECT_EQ(io::parse_platform("android"), io::Platform::Android);
    EXPECT_EQ(io::parse_platform("Android"), io::Platform::Android);
    // An unrecognised name is no error; it gives the same desktop profile as a null or empty
    // value.
    EXPECT_EQ(io::parse_platform("windows"), io::Platform::Desktop);
    ::setenv("TUMBOLT_PLATFORM", "android", 1);
    EXPECT_EQ(io::platform_from_environment(), io::Platform::Android);
    ::unsetenv("TUMBOLT_PLATFORM");
    EXPECT_EQ(io::platform_from_environment(), io::Platform::Desktop);
}

TEST(UrlOpener, OnlyWebAddressesAreHandedToTheSystem) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Beyond the scheme, a host must follow the slashes, and a space or line break anywhere
    // refuses the address. The scheme is matched in lower case only.
    const Case cases[] = {
        {"https://example.org/tumbolt", true},
        {"http://127.0.0.1:8080/x?a=1&b=2", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.org/x y", false},
        {"https://a.org/\n--flag", false},
        {"HTTPS://a.org", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(io::url_openable(c.url), c.ok) << c.url;
    tbtest::RecordingUrlOpener opener;
    opener.open("file:///etc/passwd");
    opener.open("https://example.org");
    // The fake logs each request in asked before filtering, and only addresses that pass reach
    // opened, hence two against one.
    EXPECT_EQ(opener.asked.size(), 2u);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org"});
}

TEST(Credentials, MemoryStoreReplacesAndErasesPerAccount) {
    tbtest::FakeCredentialStore s;
    EXPECT_EQ(s.load("ana"), std::nullopt);
    EXPECT_TRUE(s.store("ana", "p&ss=1"));
    EXPECT_TRUE(s.store("ana", "second"));
    EXPECT_TRUE(s.store("bob", "x"));
    EXPECT_EQ(s.load("ana"), "second");
    s.erase("ana");
    EXPECT_EQ(s.load("ana"), std::nullopt);
    EXPECT_EQ(s.load("bob"), "x");
    // A refused write must return false and leave bob's earlier value "x" in place.
    s.refuse_writes = true;
    EXPECT_FALSE(s.store("bob", "y"));
    EXPECT_EQ(s.load("bob"), "x");
    // Attempts are counted, not successes: two for ana, one for bob and the refused one.
    EXPECT_EQ(s.stores, 4);
}

// The service's own forms reach the short ones by default, so any fake sees them.
TEST(Adverts, FullFormsReachTheShortOnes) {
    tbtest::RecordingAdverts ads;
    // Calling through the base reference is what exercises the default forwarding from the full
    // forms to the short ones.
    io::Adverts& a = ads;
    a.initialise("unit-i");
    a.add_banner_at("unit-b", 1, 160, 10);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"init", "add_banner 160"}));
    io::NoAdverts none;
    none.initialise("x");
    none.add_banner_at("y", 1, 0, 0);
    EXPECT_FALSE(none.interstitial_ready());
}

TEST(Clock, SystemClockGivesAPlausibleDateAndASteadyCount) {
    io::SystemClock c;
    const auto t = c.local_time();
    EXPECT_GE(t.year, 2024);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    const auto a = c.steady_ms();
    // Two readings may fall in the same millisecond, so equal is accepted; only going backwards
    // fails.
    EXPECT_GE(c.steady_ms(), a);
}
