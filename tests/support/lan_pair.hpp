#pragma once
// Two LAN endpoints in one process on loopback: a host listening on a free port and a
// client connected to it, both polled by the test until a condition holds.
#include <chrono>
#include <functional>
#include <vector>

#include "engine/io/async.hpp"
#include "platform/asio/asio_lan.hpp"

namespace tbtest {

/// The events one transport handed over, in order.
struct NetLog {
    std::vector<tb::AsyncEvent> events;
    [[nodiscard]] std::function<void(tb::AsyncEvent)> sink() {
        return [this](tb::AsyncEvent e) { events.push_back(std::move(e)); };
    }
    [[nodiscard]] int count(tb::AsyncEvent::Net kind) const;
    /// The data packets received, in order.
    [[nodiscard]] std::vector<std::vector<std::uint8_t>> packets() const;
};

/// Polls `lans` (each into its log) until `done` holds or `timeout` passes; whether it held.
bool pump_until(const std::vector<std::pair<tb::io::Lan*, NetLog*>>& lans,
                const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

class LanPair {
  public:
    explicit LanPair(tb::io::FrameLengthFn framing,
                     std::size_t max_frame = tb::io::default_max_frame);
    /// Listens on a free port, connects the client and waits until both sides know.
    bool connect();
    bool pump_until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

    tb::platform::AsioLan host, client;
    NetLog host_log, client_log;
    int server = -1;      // the host's listener
    int host_link = -1;   // the client's link as the host sees it
    int client_sock = -1; // the client's socket
};

} // namespace tbtest
