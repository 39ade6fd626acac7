#pragma once
// LAN sockets on standalone asio: a TCP server and client exchanging whole packets, and a
// UDP broadcast with its listener. poll() runs the ready handlers once per frame; nothing
// blocks and there are no threads of our own.
#include <memory>

#include "engine/io/lan.hpp"

namespace tb::platform {

struct AsioLanOptions {
    /// Refuses every destination outside loopback and keeps listeners on loopback; on in
    /// test and tool builds.
    bool loopback_only = io::loopback_only_build;
};

class AsioLan : public io::Lan {
  public:
    explicit AsioLan(AsioLanOptions options = {});
    ~AsioLan() override;
    AsioLan(const AsioLan&) = delete;
    AsioLan& operator=(const AsioLan&) = delete;

    int tcp_listen(int port, int max_clients) override;
    [[nodiscard]] int server_port(int server) const override;
    int tcp_connect(const std::string& ip, int port, int timeout_ms) override;
    bool send(int socket, const std::vector<std::uint8_t>& packet) override;
    void close(int socket) override;
    int udp_listen(int port) override;
    bool udp_broadcast(const std::string& dest, int port,
                       const std::vector<std::uint8_t>& data) override;
    void poll(const std::function<void(AsyncEvent)>& sink) override;
    void set_framing(io::FrameLengthFn length,
                     std::size_t max_frame = io::default_max_frame) override;

    /// Open links (server side and client side), for tests.
    [[nodiscard]] std::size_t link_count() const;
    /// The port a UDP listener is bound to, or -1.
    [[nodiscard]] int udp_port(int listener) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tb::platform
