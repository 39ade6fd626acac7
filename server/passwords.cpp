/*
 * Turns passwords into salted PBKDF2 hashes, checks them against stored ones, and remembers
 * accepted pairs so that a repeat costs one HMAC in place of many rounds. known() can only confirm
 * a pair that remember() has stored and that has not yet expired. The map of pairs is shared
 * between threads under mutex_, while key_ is set once in the constructor and read without the
 * lock. A failure of the random source or of PBKDF2 throws.
 */
#include "server/passwords.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace tbs {
namespace {

std::string random_bytes(std::size_t n) {
    std::string out(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("no random bytes");
    return out;
}

std::string pbkdf2(std::string_view password, std::string_view salt, int iterations) {
    std::string out(hash_bytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

PasswordHash hash_password(std::string_view password, int iterations) {
    PasswordHash h;
    h.salt = random_bytes(salt_bytes);
    h.iterations = iterations;
    h.hash = pbkdf2(password, h.salt, iterations);
    return h;
}

bool verify_password(std::string_view password, const PasswordHash& stored) {
    // The size must be right before CRYPTO_memcmp reads hash_bytes from both sides.
    if (stored.hash.size() != hash_bytes || stored.iterations < 1) return false;
    // Uses the iterations stored with the hash, so hashes made under another setting still verify.
    const std::string h = pbkdf2(password, stored.salt, stored.iterations);
    return CRYPTO_memcmp(h.data(), stored.hash.data(), hash_bytes) == 0;
}

VerifiedPairs::VerifiedPairs() {
    if (RAND_bytes(key_.data(), static_cast<int>(key_.size())) != 1)
        throw std::runtime_error("no random bytes");
}

VerifiedPairs::Digest VerifiedPairs::digest(std::string_view salt,
                                            std::string_view password) const {
    // The salt's length is fixed, so salt + password cannot be confused with another split.
    std::string msg;
    // This is exactly the final length, so appending does not reallocate, which would leave a copy
    // of the password in freed memory that the cleanse below cannot reach.
    msg.reserve(salt.size() + password.size() + 1);
    msg.append(salt);
    msg.push_back('\0');
    msg.append(password);
    Digest d{};
    unsigned int len = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
         reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), d.data(), &len);
    OPENSSL_cleanse(msg.data(), msg.size());
    return d;
}

bool VerifiedPairs::known(std::int64_t account, std::string_view salt,
                          std::string_view password) const {
    const Digest d = digest(salt, password);
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(account);
    // An expired entry counts as unknown but stays in the map until remember() sweeps it out or it
    // is forgotten.
    if (it == entries_.end() || Clock::now() >= it->second.expires) return false;
    return CRYPTO_memcmp(d.data(), it->second.digest.data(), d.size()) == 0;
}

void VerifiedPairs::remember(std::int64_t account, std::string_view salt,
                             std::string_view password) {
    const Digest d = digest(salt, password);
    const auto now = Clock::now();
    std::lock_guard lock(mutex_);
    // This sweep keeps the map from growing with accounts no longer seen. erase returns the next
    // iterator, as the erased one is no longer valid.
    for (auto it = entries_.begin(); it != entries_.end();)
        it = now >= it->second.expires ? entries_.erase(it) : std::next(it);
    // Replaces an older entry, so an account has at most one remembered pair, and starts its five
    // minutes afresh.
    entries_[account] = Entry{d, now + lifetime};
}

void VerifiedPairs::forget(std::int64_t account) {
    std::lock_guard lock(mutex_);
    entries_.erase(account);
}

void VerifiedPairs::forget_all() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace tbs
