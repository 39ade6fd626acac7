#pragma once
// The service's data: one SQLite connection behind a lock, the account check and the memory
// of verified pairs. Password hashing always runs outside the lock.
#include "server/database.hpp"
#include "server/passwords.hpp"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace tbs {

struct StoreConfig {
    std::string db_path = ":memory:";
    int hash_iterations = default_hash_iterations;
    std::string version_text = "1.3";
};

/// Longest account name and password.
inline constexpr std::size_t max_nombre = 20;
inline constexpr std::size_t max_password = 64;

class Store {
  public:
    explicit Store(StoreConfig config);

    enum class Auth { ok, no_user, bad_password };
    struct AuthResult {
        Auth outcome = Auth::no_user;
        std::int64_t account = 0;
        std::string name; // as registered
        [[nodiscard]] bool ok() const { return outcome == Auth::ok; }
    };
    /// Checks a name (case-insensitive) and password. The slow hash runs only for a pair not
    /// verified in the last few minutes.
    [[nodiscard]] AuthResult authenticate(std::string_view name, std::string_view password);

    /// Runs `f(db)` holding the database lock.
    template <class F> decltype(auto) locked(F&& f) {
        std::lock_guard lock(mutex_);
        return f(db_);
    }

    [[nodiscard]] const StoreConfig& config() const { return config_; }
    [[nodiscard]] VerifiedPairs& verified() { return verified_; }

  private:
    StoreConfig config_;
    std::mutex mutex_;
    Database db_;
    VerifiedPairs verified_;
};

} // namespace tbs
