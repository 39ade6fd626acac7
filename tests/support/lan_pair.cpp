/*
 * Drives two LAN endpoints from the calling thread and gathers their events in logs. connect()
 * starts a listener and a client connection, then pumps both until each log shows its side of the
 * link; later exchanges can go through the same pump.
 */
#include "tests/support/lan_pair.hpp"

#include <thread>

namespace tbtest {

using Net = tb::AsyncEvent::Net;

int NetLog::count(Net kind) const {
    int n = 0;
    for (const auto& e : events)
        n += e.net == kind ? 1 : 0;
    return n;
}

std::vector<std::vector<std::uint8_t>> NetLog::packets() const {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& e : events)
        if (e.net == Net::Data) out.push_back(e.bytes);
    return out;
}

bool pump_until(const std::vector<std::pair<tb::io::Lan*, NetLog*>>& lans,
                const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        for (auto [lan, log] : lans)
            lan->poll(log->sink());
        // Tested after each round of polling, so that round's events are already in the logs, and
        // before the clock, so even a zero timeout gets one full round.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LanPair::LanPair(tb::io::FrameLengthFn framing, std::size_t max_frame) {
    host.set_framing(framing, max_frame);
    client.set_framing(framing, max_frame);
}

bool LanPair::pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return tbtest::pump_until({{&host, &host_log}, {&client, &client_log}}, done, timeout);
}

bool LanPair::connect() {
    server = host.tcp_listen(0, 1);
    if (server < 0) return false;
    client_sock = client.tcp_connect("127.0.0.1", host.server_port(server), 2000);
    const bool ok = pump_until([&] {
        return host_log.count(Net::Connect) == 1 && client_log.count(Net::NonBlockingConnect) == 1;
    });
    if (!ok) return false;
    for (const auto& e : host_log.events)
        if (e.net == Net::Connect) host_link = e.socket;
    // The event alone does not prove a link: its succeeded flag decides.
    for (const auto& e : client_log.events)
        if (e.net == Net::NonBlockingConnect && !e.succeeded) return false;
    return true;
}

} // namespace tbtest
