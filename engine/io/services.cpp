/*
 * Provides plain implementations of the system services: secrets held in a list in memory, the
 * system's clocks, and message and link output printed to the console. The platform profile comes
 * from an environment variable, with desktop as the fallback. Links pass one shared address check
 * before they are printed.
 */
#include "engine/io/services.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tb::io {

std::optional<std::string> MemoryCredentialStore::load(std::string_view account) {
    for (const auto& [a, s] : entries_)
        if (a == account) return s;
    return std::nullopt;
}

bool MemoryCredentialStore::store(std::string_view account, std::string_view secret) {
    // Removing the old entry first keeps at most one per account; load() returns the first match
    // and would otherwise find the outdated secret.
    erase(account);
    entries_.emplace_back(std::string(account), std::string(secret));
    return true;
}

void MemoryCredentialStore::erase(std::string_view account) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == account; });
}

Platform parse_platform(const char* value) {
    if (!value) return Platform::Desktop;
    std::string v(value);
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return v == "android" ? Platform::Android : Platform::Desktop;
}

Platform platform_from_environment() {
    return parse_platform(std::getenv("TUMBOLT_PLATFORM"));
}

LocalTime SystemClock::local_time() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    // The two platforms take these arguments in opposite order.
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    LocalTime t;
    // tm counts years from 1900 and months from 0, so 126 and 0 become January 2026.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = std::min(tm.tm_sec, 59); // a leap second reads as :59
    return t;
}

std::int64_t SystemClock::steady_ms() const {
    using namespace std::chrono;
    // The epoch is arbitrary, so only differences between two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StdoutMessageBox::show(std::string_view title, std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed as the precision.
    std::printf("[%.*s] %.*s\n", static_cast<int>(title.size()), title.data(),
                static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

bool url_openable(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || url.size() > 2048) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`';
    });
}

void StdoutUrlOpener::open(std::string_view url) {
    if (!url_openable(url)) return;
    std::printf("open: %.*s\n", static_cast<int>(url.size()), url.data());
    std::fflush(stdout);
}

} // namespace tb::io
