#include "engine/io/services.hpp"

#include <algorithm>

namespace tb::io {

std::optional<std::string> MemoryCredentialStore::load(std::string_view account) {
    for (const auto& [a, s] : entries_)
        if (a == account) return s;
    return std::nullopt;
}

bool MemoryCredentialStore::store(std::string_view account, std::string_view secret) {
    erase(account);
    entries_.emplace_back(std::string(account), std::string(secret));
    return true;
}

void MemoryCredentialStore::erase(std::string_view account) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == account; });
}

} // namespace tb::io
