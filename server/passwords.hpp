#pragma once
// Password hashing (PBKDF2-HMAC-SHA256 with a random salt) and the memory of pairs already
// verified, so that a request carrying a known pair skips the slow hash.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace tbs {

inline constexpr int default_hash_iterations = 600'000;
inline constexpr std::size_t salt_bytes = 16;
inline constexpr std::size_t hash_bytes = 32;

struct PasswordHash {
    std::string salt; // salt_bytes raw bytes
    std::string hash; // hash_bytes raw bytes
    int iterations = default_hash_iterations;
};

/// A fresh salt and the hash of `password` with it. Slow by design: call it outside any lock.
[[nodiscard]] PasswordHash hash_password(std::string_view password, int iterations);
/// Hashes `password` with the stored salt and iterations and compares in constant time.
[[nodiscard]] bool verify_password(std::string_view password, const PasswordHash& stored);

/// Pairs verified recently, per account: a digest keyed by a random per-process key over the
/// stored salt and the password (never the password itself), forgotten after `lifetime` and
/// whenever the account's password changes. Thread-safe.
class VerifiedPairs {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::minutes lifetime{5};

    VerifiedPairs();
    [[nodiscard]] bool known(std::int64_t account, std::string_view salt,
                             std::string_view password) const;
    void remember(std::int64_t account, std::string_view salt, std::string_view password);
    void forget(std::int64_t account);
    void forget_all();

  private:
    using Digest = std::array<unsigned char, 32>;
    [[nodiscard]] Digest digest(std::string_view salt, std::string_view password) const;

    std::array<unsigned char, 32> key_{};
    mutable std::mutex mutex_;
    struct Entry {
        Digest digest;
        Clock::time_point expires;
    };
    std::map<std::int64_t, Entry> entries_;
};

} // namespace tbs
