#pragma once
// The web service: the endpoints of base 1 and base 2, each served on its own port of
// 127.0.0.1 (never any other address).
#include "server/store.hpp"

#include <memory>
#include <string>

namespace tbs {

struct ServiceConfig {
    StoreConfig store;
    int port1 = 48731; // 0 = any free port
    int port2 = 48732;
};

/// Largest request body accepted (an upload of a 1 MiB picture takes about 3 MiB).
inline constexpr std::size_t max_body = 4 * 1024 * 1024;

class Service {
  public:
    explicit Service(ServiceConfig config);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    /// Binds both ports and starts serving on threads of its own; false (see `error()`) when
    /// a port cannot be bound, for instance because another copy already serves there.
    [[nodiscard]] bool start();
    /// Stops serving and waits for the serving threads. Safe to call twice.
    void stop();

    [[nodiscard]] int port1() const;
    [[nodiscard]] int port2() const;
    /// "http://127.0.0.1:<port>"
    [[nodiscard]] std::string base1() const;
    [[nodiscard]] std::string base2() const;
    [[nodiscard]] const std::string& error() const;
    [[nodiscard]] Store& store();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tbs
