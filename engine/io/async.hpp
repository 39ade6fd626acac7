#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

/// An asynchronous reply or network event. The platform's transports post these between
/// frames; the world delivers each one, at the start of the next frame, to every active
/// instance, and the one holding the matching handle acts on it.
struct AsyncEvent {
    enum class Kind { Http, Network };
    enum class Net { Connect, Disconnect, Data, NonBlockingConnect, Broadcast };

    Kind kind = Kind::Http;

    // HTTP: the request's handle, 0 complete (body in `result`, raw bytes in `bytes`) or
    // negative for a failure, and the HTTP status (0 when none was received).
    int id = -1;
    int status = 0;
    int http_status = 0;
    std::string result;

    // Network: which event, the socket (a client's link on the server side, or our client
    // socket), the server it arrived on (-1 for a client), the peer and the data.
    Net net = Net::Data;
    int socket = -1;
    int server = -1;
    std::string ip;
    int port = 0;
    bool succeeded = false;

    std::vector<std::uint8_t> bytes;
};

} // namespace tb
