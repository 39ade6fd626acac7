/*
 * Runs TCP links, TCP listeners and UDP listeners on one asio io_context and turns their activity
 * into queued events. Callers hold integer ids, which three maps resolve to shared objects. Each
 * pending handler holds a shared_ptr to its object, so buffers outlive removal from the map, and a
 * closed flag tells late handlers to stop. Handlers run only inside poll, which then passes the
 * collected events to the sink, so nothing moves unless poll is called regularly. Set the framing
 * before opening links, as each link takes its copy when it is made.
 */
#include "platform/asio/asio_lan.hpp"

#include <asio.hpp>

#include <array>
#include <deque>
#include <map>
#include <set>

namespace tb::platform {

using asio::ip::tcp;
using asio::ip::udp;

namespace {

// One TCP connection, either accepted by a listener or opened by tcp_connect. Both kinds share the
// same read, write and closing code and differ only in `server`.
struct Link {
    Link(asio::io_context& io, io::FrameLengthFn framing, std::size_t max_frame)
        : sock(io), timer(io), frames(std::move(framing), max_frame) {}
    int id = -1;
    int server = -1; // -1: our own client socket
    tcp::socket sock;
    asio::steady_timer timer; // the client's connect time-out
    // Keeps the bytes of an unfinished packet between reads, since TCP does not preserve packet
    // borders.
    io::FrameAssembler frames;
    std::array<std::uint8_t, 4096> rbuf{};
    // The front buffer is being sent while `writing` is set and must stay in place until then;
    // push_back on a deque does not move it.
    std::deque<std::vector<std::uint8_t>> outq;
    bool writing = false;
    bool connected = false;
    // Set once and never cleared. A handler may still run after the socket is closed, so handlers
    // test this before touching the link.
    bool closed = false;
    bool timed_out = false;
    std::string ip;
    int port = 0;
};

struct Server {
    explicit Server(asio::io_context& io) : acceptor(io) {}
    int id = -1;
    tcp::acceptor acceptor;
    int max_clients = 1;
    // Ids of the open links this listener accepted. Its size is what counts against max_clients,
    // so shut must remove a link here too.
    std::set<int> links;
    bool closed = false;
};

struct Udp {
    explicit Udp(asio::io_context& io) : sock(io) {}
    int id = -1;
    udp::socket sock;
    std::array<std::uint8_t, 2048> buf{};
    // asio writes the sender here when a datagram arrives, so it has to live as long as the
    // pending receive.
    udp::endpoint from;
    bool closed = false;
};

// Fills in what network events have in common; the caller adds the address, the bytes or the
// success flag where they apply.
AsyncEvent net_event(AsyncEvent::Net kind, int socket, int server) {
    AsyncEvent e;
    e.kind = AsyncEvent::Kind::Network;
    e.net = kind;
    e.socket = socket;
    e.server = server;
    return e;
}

} // namespace

struct AsioLan::Impl {
    // Declared first so it goes last: pending handlers still hold the objects below.
    asio::io_context io;
    AsioLanOptions options;
    io::FrameLengthFn framing;
    std::size_t max_frame = io::default_max_frame;
    std::map<int, std::shared_ptr<Server>> servers;
    std::map<int, std::shared_ptr<Link>> links;
    std::map<int, std::shared_ptr<Udp>> udps;
    // Events wait here until poll hands them out, including those queued by calls made between two
    // polls.
    std::vector<AsyncEvent> events;
    // Links, listeners and UDP sockets draw from one counter, so an id is found in at most one
    // map. close relies on that.
    int next_id = 1;

    int take_id() { return next_id++; }

    // Ends a link we did not close ourselves: the other side learns nothing more, ours gets
    // a Disconnect event (or a failed connect, for a client still connecting).
    void drop(const std::shared_ptr<Link>& l) {
        // A read and a write can both fail on one link; only the first failure gets to report it.
        if (l->closed) return;
        if (l->connected) {
            auto e = net_event(AsyncEvent::Net::Disconnect, l->id, l->server);
            e.ip = l->ip;
            e.port = l->port;
            events.push_back(std::move(e));
        } else {
            auto e = net_event(AsyncEvent::Net::NonBlockingConnect, l->id, -1);
            e.succeeded = false;
            e.ip = l->ip;
            e.port = l->port;
            events.push_back(std::move(e));
        }
        shut(l);
    }

    // Closes a link without queuing an event. drop calls it after reporting; close calls it
    // directly, because the caller already knows.
    void shut(const std::shared_ptr<Link>& l) {
        if (l->closed) return;
        l->closed = true;
        std::error_code ec;
        l->timer.cancel();
        l->sock.shutdown(tcp::socket::shutdown_both, ec);
        l->sock.close(ec);
        // Frees the link's place under max_clients. A client link has server -1, which matches no
        // listener.
        if (auto s = servers.find(l->server); s != servers.end()) s->second->links.erase(l->id);
        // Must stay last: `l` can be a reference to this very map entry, as it is when close
        // calls, and is gone after the erase.
        links.erase(l->id);
    }

    // Keeps one read pending per link: the handler starts the next one itself, and the chain ends
    // when the link is closed or dropped.
    void read(const std::shared_ptr<Link>& l) {
        l->sock.async_read_some(asio::buffer(l->rbuf), [this, l](const std::error_code& ec,
                                                                 std::size_t n) {
            if (l->closed) return;
            // Bytes are handled before the error code, so data that came along with an error is
            // reported ahead of the Disconnect.
            if (n > 0) {
                // One read may complete several packets or none. Two 10-byte packets arriving as
                // 15 and 5 bytes give one Data event per read.
                const bool ok =
                    l->frames.feed(std::span<const std::uint8_t>(l->rbuf.data(), n),
                                   [&](std::vector<std::uint8_t>&& frame) {
                                       auto e = net_event(AsyncEvent::Net::Data, l->id, l->server);
                                       e.ip = l->ip;
                                       e.port = l->port;
                                       e.bytes = std::move(frame);
                                       events.push_back(std::move(e));
                                   });
                if (!ok) {
                    drop(l);
                    return;
                } // an unknown packet or an oversized frame
            }
            if (ec) {
                drop(l);
                return;
            } // closed by the peer (a packet cut short is lost)
            read(l);
        });
    }

    // Starts sending the front of the queue unless a write is already running. asio forbids
    // overlapping async_write calls on one socket, as their bytes could mix.
    void write_next(const std::shared_ptr<Link>& l) {
        if (l->closed || l->writing || l->outq.empty()) return;
        l->writing = true;
        asio::async_write(l->sock, asio::buffer(l->outq.front()),
                          [this, l](const std::error_code& ec, std::size_t) {
                              l->writing = false;
                              if (l->closed) return;
                              if (ec) {
                                  drop(l);
                                  return;
                              }
                              // The buffer is released only now that it has gone out whole; the
                              // next call then takes the following packet, if there is one.
                              l->outq.pop_front();
                              write_next(l);
                          });
    }

    // Keeps one accept pending and renews it after each newcomer, also after a refused one.
    void accept(const std::shared_ptr<Server>& s) {
        s->acceptor.async_accept([this, s](const std::error_code& ec, tcp::socket sock) {
            if (s->closed) return;
            if (!ec) {
                // With max_clients 2 and two links open, a third connection is closed at once and
                // no event reports it. A place opens again when a link ends.
                if (static_cast<int>(s->links.size()) >= s->max_clients) {
                    std::error_code ignored;
                    sock.close(ignored); // full: the newcomer is turned away
                } else {
                    auto l = std::make_shared<Link>(io, framing, max_frame);
                    l->id = take_id();
                    l->server = s->id;
                    l->sock = std::move(sock);
                    l->connected = true;
                    std::error_code ep_ec;
                    const auto peer = l->sock.remote_endpoint(ep_ec);
                    // The peer may be gone already. The link is then still announced, with an
                    // empty ip and port 0, and its first read finds the end.
                    if (!ep_ec) {
                        l->ip = peer.address().to_string();
                        l->port = peer.port();
                    }
                    std::error_code nd;
                    l->sock.set_option(tcp::no_delay(true), nd); // small packets every frame
                    links.emplace(l->id, l);
                    s->links.insert(l->id);
                    auto e = net_event(AsyncEvent::Net::Connect, l->id, s->id);
                    e.ip = l->ip;
                    e.port = l->port;
                    e.succeeded = true;
                    events.push_back(std::move(e));
                    read(l);
                }
            } else if (ec == asio::error::operation_aborted) {
                return;
            }
            accept(s);
        });
    }

    void receive(const std::shared_ptr<Udp>& u) {
        u->sock.async_receive_from(
            asio::buffer(u->buf), u->from, [this, u](const std::error_code& ec, std::size_t n) {
                if (u->closed) return;
                if (!ec) {
                    auto e = net_event(AsyncEvent::Net::Broadcast, u->id, -1);
                    e.ip = u->from.address().to_string();
                    e.port = u->from.port();
                    // Copied out before the next receive starts, because that one reuses the same
                    // buffer and sender field.
                    e.bytes.assign(u->buf.begin(), u->buf.begin() + static_cast<std::ptrdiff_t>(n));
                    events.push_back(std::move(e));
                } else if (ec == asio::error::operation_aborted) {
                    return;
                }
                receive(u);
            });
    }
};

AsioLan::AsioLan(AsioLanOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

// Closes the sockets directly instead of through shut, which would erase from the maps while these
// loops walk them. No events are queued, since no poll can follow.
AsioLan::~AsioLan() {
    std::error_code ec;
    for (auto& [id, l] : impl_->links) {
        l->closed = true;
        l->sock.close(ec);
        l->timer.cancel();
    }
    for (auto& [id, s] : impl_->servers) {
        s->closed = true;
        s->acceptor.close(ec);
    }
    for (auto& [id, u] : impl_->udps) {
        u->closed = true;
        u->sock.close(ec);
    }
    impl_->links.clear();
    impl_->servers.clear();
    impl_->udps.clear();
}

// Affects only links made afterwards; open ones keep the framing and size limit they were built
// with.
void AsioLan::set_framing(io::FrameLengthFn length, std::size_t max_frame) {
    impl_->framing = std::move(length);
    impl_->max_frame = max_frame;
}

// Returns the listener's id, or -1 on failure. Port 0 lets the system pick a free port, which
// server_port then tells.
int AsioLan::tcp_listen(int port, int max_clients) {
    if (port < 0 || port > 65535 || max_clients < 1) return -1;
    auto s = std::make_shared<Server>(impl_->io);
    const auto addr = impl_->options.loopback_only
                          ? asio::ip::address(asio::ip::address_v4::loopback())
                          : asio::ip::address(asio::ip::address_v4::any());
    const tcp::endpoint ep(addr, static_cast<unsigned short>(port));
    std::error_code ec;
    s->acceptor.open(ep.protocol(), ec);
    // Each step runs only if the one before succeeded. On failure the local Server is destroyed,
    // which closes the acceptor, and no id is used up.
    if (!ec) s->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) s->acceptor.bind(ep, ec);
    if (!ec) s->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return -1; // the port is taken, or no permission
    s->id = impl_->take_id();
    s->max_clients = max_clients;
    impl_->servers.emplace(s->id, s);
    impl_->accept(s);
    return s->id;
}

int AsioLan::server_port(int server) const {
    const auto it = impl_->servers.find(server);
    if (it == impl_->servers.end()) return -1;
    std::error_code ec;
    const auto ep = it->second->acceptor.local_endpoint(ec);
    return ec ? -1 : ep.port();
}

// Returns a link id even when the attempt is bound to fail; success or failure arrives later as a
// NonBlockingConnect event. Until a successful one, send refuses the id.
int AsioLan::tcp_connect(const std::string& ip, int port, int timeout_ms) {
    auto l = std::make_shared<Link>(impl_->io, impl_->framing, impl_->max_frame);
    l->id = impl_->take_id();
    l->ip = ip;
    l->port = port;
    impl_->links.emplace(l->id, l);
    std::error_code ec;
    // Numeric addresses only: a name would need a resolver that blocks or runs a thread.
    const auto addr = asio::ip::make_address(ip, ec);
    if (ec || port <= 0 || port > 65535 ||
        !io::destination_allowed(ip, impl_->options.loopback_only)) {
        impl_->drop(l); // reported as a failed connect at the next poll
        return l->id;
    }
    l->sock.async_connect(tcp::endpoint(addr, static_cast<unsigned short>(port)),
                          [impl = impl_.get(), l](const std::error_code& cec) {
                              if (l->closed) return;
                              // The timer can fire when a successful connect is already waiting to
                              // be handled. The socket is closed by then, so the flag turns that
                              // success into a failure.
                              if (cec || l->timed_out) {
                                  impl->drop(l);
                                  return;
                              }
                              l->timer.cancel();
                              l->connected = true;
                              std::error_code nd;
                              l->sock.set_option(tcp::no_delay(true), nd);
                              auto e = net_event(AsyncEvent::Net::NonBlockingConnect, l->id, -1);
                              e.succeeded = true;
                              e.ip = l->ip;
                              e.port = l->port;
                              impl->events.push_back(std::move(e));
                              impl->read(l);
                          });
    // A timeout of 0 or less becomes 1 ms; it does not mean waiting without limit.
    l->timer.expires_after(std::chrono::milliseconds(std::max(timeout_ms, 1)));
    l->timer.async_wait([l](const std::error_code& tec) {
        // Cancelling the timer also runs this handler, with an error code, and must not count as a
        // time-out.
        if (tec || l->closed || l->connected) return;
        l->timed_out = true;
        std::error_code ignored;
        l->sock.close(ignored); // the connect handler then reports the failure
    });
    return l->id;
}

// True means the packet was sent or queued, not that the peer has it. An empty packet, an unknown
// id or a link still connecting gives false.
bool AsioLan::send(int socket, const std::vector<std::uint8_t>& packet) {
    const auto it = impl_->links.find(socket);
    if (it == impl_->links.end() || packet.empty()) return false;
    const auto l = it->second;
    if (!l->connected || l->closed) return false;
    // Writing directly is allowed only with nothing queued; otherwise this packet would overtake
    // earlier ones or land in the middle of one.
    if (!l->writing && l->outq.empty()) {
        // Straight out when the socket takes it, so an answer leaves inside the event that
        // asked for it; whatever does not fit goes out from the handlers.
        std::error_code ec;
        // Without this, write_some would wait whenever the system's send buffer is full.
        l->sock.non_blocking(true, ec);
        std::size_t sent = 0;
        if (!ec) sent = l->sock.write_some(asio::buffer(packet), ec);
        // A full send buffer is not a failure: `sent` stays 0 and the whole packet is queued
        // below.
        if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
            impl_->drop(l);
            return false;
        }
        if (sent == packet.size()) return true;
        // If 600 bytes of a 1000-byte packet were taken, the last 400 go to the queue.
        l->outq.emplace_back(packet.begin() + static_cast<std::ptrdiff_t>(sent), packet.end());
    } else {
        l->outq.push_back(packet);
    }
    impl_->write_next(l);
    return true;
}

// Accepts an id of any of the three kinds; an unknown one does nothing. Closing a link discards
// its unsent queue, while events already collected still come out at the next poll.
void AsioLan::close(int socket) {
    if (auto it = impl_->links.find(socket); it != impl_->links.end()) {
        impl_->shut(it->second);
        return;
    }
    if (auto it = impl_->servers.find(socket); it != impl_->servers.end()) {
        const auto s = it->second;
        // Set before the links are closed, so an accept handler still to run adds no newcomer. The
        // loop below walks a copy of the ids because shut erases from the original set.
        s->closed = true;
        std::error_code ec;
        s->acceptor.close(ec);
        // The listener takes its links with it.
        for (int id : std::set<int>(s->links))
            if (auto l = impl_->links.find(id); l != impl_->links.end()) impl_->shut(l->second);
        impl_->servers.erase(it);
        return;
    }
    if (auto it = impl_->udps.find(socket); it != impl_->udps.end()) {
        it->second->closed = true;
        std::error_code ec;
        it->second->sock.close(ec);
        impl_->udps.erase(it);
    }
}

int AsioLan::udp_listen(int port) {
    if (port < 0 || port > 65535) return -1;
    auto u = std::make_shared<Udp>(impl_->io);
    // Any address: a broadcast reaches only sockets bound to the wildcard address.
    const udp::endpoint ep(asio::ip::address_v4::any(), static_cast<unsigned short>(port));
    std::error_code ec;
    u->sock.open(ep.protocol(), ec);
    if (!ec) u->sock.bind(ep, ec);
    if (ec) return -1; // the port is taken
    u->id = impl_->take_id();
    impl_->udps.emplace(u->id, u);
    impl_->receive(u);
    return u->id;
}

int AsioLan::udp_port(int listener) const {
    const auto it = impl_->udps.find(listener);
    if (it == impl_->udps.end()) return -1;
    std::error_code ec;
    const auto ep = it->second->sock.local_endpoint(ec);
    return ec ? -1 : ep.port();
}

// Sends one datagram from a temporary socket, so the sender's port is not one a reply could
// usefully go to. True means only that the system took the datagram.
bool AsioLan::udp_broadcast(const std::string& dest, int port,
                            const std::vector<std::uint8_t>& data) {
    if (port <= 0 || port > 65535 || !io::destination_allowed(dest, impl_->options.loopback_only))
        return false;
    std::error_code ec;
    const auto addr = asio::ip::make_address(dest, ec);
    if (ec) return false;
    udp::socket sock(impl_->io);
    const udp::endpoint to(addr, static_cast<unsigned short>(port));
    sock.open(to.protocol(), ec);
    // Systems refuse to send to a broadcast address without this option. IPv6 has no broadcast, so
    // it is set for IPv4 only.
    if (!ec && addr.is_v4()) sock.set_option(asio::socket_base::broadcast(true), ec);
    if (!ec) sock.non_blocking(true, ec);
    if (!ec) sock.send_to(asio::buffer(data), to, 0, ec);
    std::error_code ignored;
    sock.close(ignored);
    return !ec;
}

void AsioLan::poll(const std::function<void(AsyncEvent)>& sink) {
    // Once an io_context runs out of work it counts as stopped, and poll would return at once
    // without running handlers added since.
    impl_->io.restart();
    impl_->io.poll();
    std::vector<AsyncEvent> out;
    // The sink may call send, close or tcp_connect, which can queue new events. Those go into the
    // emptied list and wait for the next poll, so the loop's own list does not change.
    out.swap(impl_->events);
    for (auto& e : out)
        sink(std::move(e));
}

// Clients still connecting count too, as tcp_connect registers the link before the outcome is
// known.
std::size_t AsioLan::link_count() const {
    return impl_->links.size();
}

} // namespace tb::platform
