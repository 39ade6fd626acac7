#pragma once
// LAN sockets: a TCP server and client exchanging whole packets, and a UDP broadcast with its
// listener. Polled once per frame; connection, disconnection and data arrive as AsyncEvents
// (kind Network).
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/async.hpp"

namespace tb::io {

constexpr int lan_default_port = 63258;

/// Whether a destination address may be sent to. In test and tool builds only loopback
/// (127.0.0.0/8 and ::1) is allowed; elsewhere everything is.
[[nodiscard]] bool destination_allowed(std::string_view address, bool loopback_only);

/// Whether this build refuses every destination outside loopback (test and tool builds).
#if defined(TUMBOLT_TEST_BUILD) && TUMBOLT_TEST_BUILD
constexpr bool loopback_only_build = true;
#else
constexpr bool loopback_only_build = false;
#endif

/// Whether `address` is numeric IPv4 (dotted quad) or IPv6 text, and if so whether it is a
/// loopback address (127.0.0.0/8, ::1, or ::ffff: followed by a 127.x address).
[[nodiscard]] bool is_loopback_address(std::string_view address);

/// Frame length for a packet type: our two ends agree that the type byte fixes each packet's
/// length. Returns 0 for an unknown type.
using PacketLengthFn = std::function<std::size_t(std::uint8_t type)>;

/// The general form of framing, for packets whose length also depends on a header field
/// (the match state carries its entry count): given the bytes of a frame received so far
/// (at least the type byte), returns the whole frame's length, `frame_need_more` when more
/// header bytes are needed to tell, or 0 when the packet is unknown.
using FrameLengthFn = std::function<std::size_t(std::span<const std::uint8_t> head)>;
constexpr std::size_t frame_need_more = std::numeric_limits<std::size_t>::max();
/// The largest frame a link accepts unless told otherwise (the size of the packet buffer).
constexpr std::size_t default_max_frame = 1024;

/// Framing by the type byte alone.
[[nodiscard]] FrameLengthFn frame_length_by_type(PacketLengthFn fn);

/// Cuts a TCP byte stream into whole packets. Bytes arrive in any pieces; each complete
/// frame is handed on whole and alone. An unknown type or a frame longer than the limit
/// puts the assembler in a failed state for good: the link must be closed.
class FrameAssembler {
  public:
    enum class Error { None, UnknownType, Oversized };

    FrameAssembler(FrameLengthFn length, std::size_t max_frame = default_max_frame);
    /// Takes received bytes and hands every frame they complete to `on_frame`, in order.
    /// Returns false once the stream is broken (then nothing more is handed on).
    bool feed(std::span<const std::uint8_t> bytes,
              const std::function<void(std::vector<std::uint8_t>&&)>& on_frame);
    [[nodiscard]] Error error() const { return error_; }
    /// Bytes of an incomplete frame held back.
    [[nodiscard]] std::size_t pending() const { return buf_.size(); }

  private:
    bool broken(Error e);
    FrameLengthFn length_;
    std::size_t max_frame_;
    std::vector<std::uint8_t> buf_;
    Error error_ = Error::None;
};

/// Events (AsyncEvent, kind Network), handed over by poll() in order of arrival:
/// - Connect: a client joined server `server`; `socket` is its link, `ip`/`port` the peer.
/// - Disconnect: link `socket` ended by the peer, by a broken stream (an unknown packet, an
///   oversized frame) or by a failed send. A close() of our own posts nothing.
/// - Data: one whole packet in `bytes`, from link `socket` (`server` -1 on a client).
/// - NonBlockingConnect: our tcp_connect `socket` succeeded or not (`succeeded`); a bad or
///   refused address, no listener and the time-out all arrive as a failure.
/// - Broadcast: a datagram on UDP listener `socket` from `ip`/`port`.
/// Servers, links and UDP sockets share one id space, so ids never collide.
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
    /// Closes a link, a server (with every link it accepted) or a UDP listener.
    virtual void close(int socket) = 0;
    /// Opens a UDP socket bound to `port` that receives broadcasts (Broadcast events).
    virtual int udp_listen(int port) = 0;
    virtual bool udp_broadcast(const std::string& dest, int port,
                               const std::vector<std::uint8_t>& data) = 0;
    virtual void poll(const std::function<void(AsyncEvent)>& sink) = 0;
    /// How received TCP bytes are cut into packets, for every link opened from now on.
    /// Without it a link accepts nothing (every byte closes it as an unknown packet).
    virtual void set_framing(FrameLengthFn length, std::size_t max_frame = default_max_frame) {
        (void)length;
        (void)max_frame;
    }
    void set_framing_by_type(PacketLengthFn length, std::size_t max_frame = default_max_frame) {
        set_framing(frame_length_by_type(std::move(length)), max_frame);
    }
};

} // namespace tb::io
