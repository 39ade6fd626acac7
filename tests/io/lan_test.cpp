/*
 * Runs AsioLan's TCP links and UDP broadcasts over real loopback sockets. Connections, packets and
 * failures show up as events, which pump_until collects in a NetLog until a condition holds or its
 * time is up; without pumping the logs do not fill. LanPair joins two AsioLan ends, while Host
 * with a RawPeer lets a test cut or spoil the byte stream by hand. Tests ask for port 0 and read
 * back the port they got, so parallel runs do not clash.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "engine/io/packets.hpp"
#include "platform/asio/asio_lan.hpp"
#include "tests/support/lan_pair.hpp"

using Net = tb::AsyncEvent::Net;
using tb::platform::AsioLan;
using tbtest::LanPair;
using tbtest::NetLog;

namespace {
// The lobby's packet is 7 bytes, the stage select's 8; a type-9 frame claims 5000 bytes.
std::size_t lobby_len(std::uint8_t t) {
    return t == 1 ? 7 : t == 2 ? 8 : t == 9 ? 5000 : 0;
}
tb::io::FrameLengthFn framing() {
    return tb::io::frame_length_by_type(lobby_len);
}

// Seven bytes, as lobby_len says for type 1: the type, four of clock, then the ready flag at
// offset 5 and a second flag, false here.
std::vector<std::uint8_t> lobby_packet(std::uint32_t clock, bool ready) {
    tb::io::ByteWriter w;
    w.u8(1);
    w.u32(clock);
    w.flag(ready);
    w.flag(false);
    return w.take();
}

// A hand-driven peer on a plain socket, to cut packets where a real sender would not.
class RawPeer {
  public:
    explicit RawPeer(int port, bool blocking = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // On a non-blocking socket connect normally returns before the link is up, so connected_
        // is false then although the attempt goes on.
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        // Without TCP_NODELAY the system may hold back a small write and join it to the next, and
        // the cuts made by the tests would be lost.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    // Virtual because RawPeerNonBlocking objects are deleted through a RawPeer pointer.
    virtual ~RawPeer() { close(); }
    [[nodiscard]] bool connected() const { return connected_; }
    void send(const std::vector<std::uint8_t>& bytes) {
        (void)!::write(fd_, bytes.data(), bytes.size());
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // Lets the destructor call close again after a test has done so.
        fd_ = -1;
    }
    // Whether the other side closed the link (reads end of stream within the wait).
    bool sees_close(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        std::uint8_t b[64];
        // 0 is an orderly close and a negative result an error such as a reset; both count.
        // Waiting data gives a positive count, so it reads as still open.
        return ::read(fd_, b, sizeof b) <= 0;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

// Starts connecting and does not wait (fills a listener's queue).
struct RawPeerNonBlocking : RawPeer {
    explicit RawPeerNonBlocking(int port) : RawPeer(port, false) {}
};

struct Host {
    Host() {
        // Framing is set before listening, so the first link already has it. The server takes one
        // client on a port the system picks.
        lan.set_framing(framing());
        server = lan.tcp_listen(0, 1);
    }
    bool pump_until(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
        return tbtest::pump_until({{&lan, &log}}, done, timeout);
    }
    AsioLan lan;
    NetLog log;
    int server = -1;
};
} // namespace

TEST(Lan, WholePacketsBothWaysAndTheAnswerInsideTheEvent) {
    LanPair pair(framing());
    ASSERT_TRUE(pair.connect());
    EXPECT_GT(pair.host.server_port(pair.server), 0);
    for (std::uint32_t clock = 1; clock <= 3; ++clock)
        ASSERT_TRUE(pair.client.send(pair.client_sock, lobby_packet(clock, true)));
    // The host answers each request the moment it arrives, on its socket.
    std::size_t answered = 0;
    // This condition runs again and again, so answered lives outside it and keeps a request from
    // being answered twice.
    ASSERT_TRUE(pair.pump_until([&] {
        const auto got = pair.host_log.packets();
        for (; answered < got.size(); ++answered) {
            auto answer = got[answered];
            // Clears the ready flag in the copy, so the answer differs from the request.
            answer[5] = 0;
            EXPECT_TRUE(pair.host.send(pair.host_link, answer));
        }
        return pair.client_log.packets().size() == 3;
    }));
    const auto requests = pair.host_log.packets();
    ASSERT_EQ(requests.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The fields are read in the order lobby_packet wrote them; "hajimaru" is its ready
        // argument.
        tb::io::ByteReader r(requests[i]);
        EXPECT_EQ(r.u8("type"), 1);
        EXPECT_EQ(r.u32("clock"), i + 1);
        EXPECT_TRUE(r.flag("hajimaru"));
    }
    for (const auto& e : pair.host_log.events)
        if (e.net == Net::Data) {
            EXPECT_EQ(e.socket, pair.host_link);
            EXPECT_EQ(e.server, pair.server);
            EXPECT_EQ(e.ip, "127.0.0.1");
        }
    // The clock starts at offset 1 with its lowest byte, so clock 3 shows there as 3.
    EXPECT_EQ(pair.client_log.packets()[2][1], 3); // the echoed clock
}

TEST(Lan, APacketSplitAcrossReadsArrivesWhole) {
    Host host;
    ASSERT_GE(host.server, 0);
    RawPeer peer(host.lan.server_port(host.server));
    ASSERT_TRUE(peer.connected());
    ASSERT_TRUE(host.pump_until([&] { return host.log.count(Net::Connect) == 1; }));
    const auto p = lobby_packet(0xA1B2C3D4, true);
    peer.send({p.begin(), p.begin() + 2});
    // The condition never holds, so this pumps for the full 100 ms and its false result is
    // expected.
    host.pump_until([] { return false; }, std::chrono::milliseconds(100)); // nothing whole yet
    EXPECT_TRUE(host.log.packets().empty());
    peer.send({p.begin() + 2, p.end()});
    // Type 2 is 8 bytes long: seven go now and the last one on its own.
    peer.send({2, 5, 0, 0, 0, 0, 0}); // and the start of the next one
    peer.send({0});
    ASSERT_TRUE(host.pump_until([&] { return host.log.packets().size() == 2; }));
    EXPECT_EQ(host.log.packets()[0], p);
    EXPECT_EQ(host.log.packets()[1].size(), 8u);
}

TEST(Lan, BrokenStreamsCloseTheLink) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool peer_closes;
        bool host_closes;
    };
    // The second case is a whole 7-byte packet and then the unknown type 77. The third is refused
    // on its claim of 5000 bytes, with only three sent.
    const Case cases[] = {
        {"peer closes mid-packet", {1, 9, 9}, true, false},
        {"unknown type", {1, 0, 0, 0, 0, 0, 0, 77, 1, 2}, false, true},
        {"oversized frame", {9, 0, 0}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        RawPeer peer(host.lan.server_port(host.server));
        ASSERT_TRUE(host.pump_until([&] { return host.log.count(Net::Connect) == 1; }));
        peer.send(c.bytes);
        if (c.peer_closes) peer.close();
        ASSERT_TRUE(host.pump_until([&] { return host.log.count(Net::Disconnect) == 1; }));
        // A whole packet before the bad bytes still counts; the cut one is dropped.
        EXPECT_EQ(host.log.packets().size(), c.bytes.size() >= 8 ? 1u : 0u);
        EXPECT_EQ(host.lan.link_count(), 0u);
        if (c.host_closes) {
            EXPECT_TRUE(peer.sees_close(2000));
        }
        // The listener takes the next client.
        RawPeer again(host.lan.server_port(host.server));
        // The log still holds the first link's Connect, so the new one makes two.
        EXPECT_TRUE(host.pump_until([&] { return host.log.count(Net::Connect) == 2; }));
    }
}

TEST(Lan, ServerTakesAtMostItsClientsAndCloseEndsTheLink) {
    LanPair pair(framing());
    ASSERT_TRUE(pair.connect());
    AsioLan second;
    NetLog second_log;
    second.set_framing(framing());
    // The pair already takes up the server's room for clients. Whoever is turned away learns of it
    // by the link closing, so the wait is for second to have no links left.
    second.tcp_connect("127.0.0.1", pair.host.server_port(pair.server), 2000);
    // Turned away: the host never reports it.
    tbtest::pump_until({{&pair.host, &pair.host_log}, {&second, &second_log}},
                       [&] { return second.link_count() == 0; });
    EXPECT_EQ(pair.host_log.count(Net::Connect), 1);

    pair.client.close(pair.client_sock);
    EXPECT_FALSE(pair.client.send(pair.client_sock, lobby_packet(1, false)));
    ASSERT_TRUE(pair.pump_until([&] { return pair.host_log.count(Net::Disconnect) == 1; }));
    EXPECT_EQ(pair.host_log.events.back().socket, pair.host_link);
    EXPECT_EQ(pair.client_log.count(Net::Disconnect), 0); // our own close is not news
}

TEST(Lan, ConnectFailuresArriveAsEvents) {
    AsioLan lan;
    NetLog log;
    // A free port nobody listens on.
    int port = 0;
    {
        // The inner scope closes the probe's listener, which leaves a port that was free a moment
        // ago.
        Host probe;
        port = probe.lan.server_port(probe.server);
    }
    const int refused = lan.tcp_connect("127.0.0.1", port, 2000);
    // Bad addresses are reported like a refused connection: the call returns a socket number and
    // the failure follows as an event with that number.
    const int garbled = lan.tcp_connect("not an address", 63258, 2000);
    const int empty = lan.tcp_connect("", 63258, 2000);
    ASSERT_TRUE(tbtest::pump_until({{&lan, &log}},
                                   [&] { return log.count(Net::NonBlockingConnect) == 3; }));
    for (const auto& e : log.events) {
        EXPECT_EQ(e.net, Net::NonBlockingConnect);
        EXPECT_FALSE(e.succeeded);
        EXPECT_TRUE(e.socket == refused || e.socket == garbled || e.socket == empty);
    }
    EXPECT_EQ(lan.link_count(), 0u);
}

// A listener that never accepts and whose queue is full drops new connection attempts, so
// the attempt hangs until our time-out gives up on it.
TEST(Lan, AConnectThatHangsGivesUpAtItsTimeOut) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 0), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    std::vector<std::unique_ptr<RawPeer>> fillers;
    // Non-blocking fillers are needed: once the queue is full, a blocking connect would hang right
    // here.
    for (int i = 0; i < 3; ++i)
        fillers.push_back(std::make_unique<RawPeerNonBlocking>(port));
    AsioLan lan;
    NetLog log;
    const auto start = std::chrono::steady_clock::now();
    const int sock = lan.tcp_connect("127.0.0.1", port, 200);
    ASSERT_TRUE(tbtest::pump_until({{&lan, &log}},
                                   [&] { return log.count(Net::NonBlockingConnect) == 1; }));
    EXPECT_FALSE(log.events[0].succeeded);
    EXPECT_EQ(log.events[0].socket, sock);
    // The lower bound, 50 ms under the time-out of 200, tells a time-out from an attempt refused
    // at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    ::close(fd);
}

TEST(Lan, PortsAlreadyTakenAreRefused) {
    AsioLan a, b;
    const int server = a.tcp_listen(0, 1);
    ASSERT_GE(server, 0);
    EXPECT_EQ(b.tcp_listen(a.server_port(server), 1), -1);
    const int udp = a.udp_listen(0);
    ASSERT_GE(udp, 0);
    EXPECT_EQ(b.udp_listen(a.udp_port(udp)), -1);
    // Port numbers end at 65535.
    EXPECT_EQ(a.tcp_listen(70000, 1), -1);
    a.close(udp);
    EXPECT_GE(b.udp_listen(a.udp_port(udp) < 0 ? 0 : a.udp_port(udp)), 0);
}

// Discovery: the broadcast reaches the host's own listener and tells the address it came
// from. Sent to the loopback network's broadcast address, which never leaves this machine.
TEST(Lan, LoopbackBroadcastReachesItsOwnListener) {
    AsioLan lan;
    NetLog log;
    const int listener = lan.udp_listen(0);
    ASSERT_GE(listener, 0);
    // The broadcast has to go to the port the system picked for this listener.
    const int port = lan.udp_port(listener);
    const std::vector<std::uint8_t> zeros(32, 0);
    ASSERT_TRUE(lan.udp_broadcast("127.255.255.255", port, zeros));
    ASSERT_TRUE(tbtest::pump_until({{&lan, &log}}, [&] { return log.count(Net::Broadcast) == 1; }));
    const auto& e = log.events[0];
    EXPECT_EQ(e.socket, listener);
    EXPECT_EQ(e.ip, "127.0.0.1");
    EXPECT_EQ(e.bytes, zeros);
    // The guard of test builds stops anything else before a socket is opened.
    EXPECT_FALSE(lan.udp_broadcast("127.0.0.1", 0, zeros));
}
