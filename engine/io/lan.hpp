#pragma once
// LAN sockets: a TCP server and client exchanging whole packets, and a UDP broadcast with its
// listener. Polled once per frame; connection, disconnection and data arrive as AsyncEvents
// (kind Network).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/async.hpp"

namespace tb::io {

constexpr int lan_default_port = 63258;

/// Whether a destination address may be sent to. In test and tool builds only loopback
/// (127.0.0.0/8 and ::1) is allowed; elsewhere everything is.
[[nodiscard]] bool destination_allowed(std::string_view address, bool loopback_only);

/// Frame length for a packet type: our two ends agree that the type byte fixes each packet's
/// length. Returns 0 for an unknown type.
using PacketLengthFn = std::function<std::size_t(std::uint8_t type)>;

class Lan {
public:
    virtual ~Lan() = default;
    /// Starts a TCP server; returns its id, or -1 (port taken...). Port 0 picks a free port.
    virtual int tcp_listen(int port, int max_clients) = 0;
    [[nodiscard]] virtual int server_port(int server) const = 0;
    /// Starts a non-blocking connect; the outcome arrives as a NonBlockingConnect event.
    virtual int tcp_connect(const std::string& ip, int port, int timeout_ms) = 0;
    /// Sends one whole packet (type byte first); false if the link is gone.
    virtual bool send(int socket, const std::vector<std::uint8_t>& packet) = 0;
    virtual void close(int socket) = 0;
    /// Opens a UDP socket bound to `port` that receives broadcasts (Broadcast events).
    virtual int udp_listen(int port) = 0;
    virtual bool udp_broadcast(const std::string& dest, int port, const std::vector<std::uint8_t>& data) = 0;
    virtual void poll(const std::function<void(AsyncEvent)>& sink) = 0;
};

} // namespace tb::io
