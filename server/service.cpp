#include "server/service.hpp"

#include "server/endpoints.hpp"

#include <httplib.h>

#include <sys/socket.h>

#include <array>
#include <cstdio>
#include <thread>

namespace tbs {

struct Service::Impl {
    ServiceConfig config;
    Store store;
    std::array<httplib::Server, 2> servers;
    std::array<std::thread, 2> threads;
    std::array<int, 2> ports{-1, -1};
    std::string error;
    bool started = false;

    explicit Impl(ServiceConfig c) : config(std::move(c)), store(config.store) {}

    void route(int base) {
        httplib::Server& srv = servers[static_cast<std::size_t>(base - 1)];
        srv.set_payload_max_length(max_body);
        // The game's client keeps connections open; a short idle limit lets a stop finish soon.
        srv.set_keep_alive_timeout(2);
        // Only SO_REUSEADDR: with the library's default SO_REUSEPORT a second copy would bind
        // the same port and take half of the requests, against its own memory of pairs.
        srv.set_socket_options([](socket_t sock) {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        // Bodies carry passwords: nothing of a request is logged.
        srv.set_exception_handler(
            [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
                res.status = 500;
                res.set_content("IOException", "text/plain; charset=utf-8");
            });
        for (const Route& r : routes) {
            if (r.base != base) continue;
            // The body is read here, not by the library, whose own reading caps form bodies
            // at 8 KiB (an upload is megabytes).
            srv.Post(std::string(r.path),
                     [this, &r](const httplib::Request&, httplib::Response& res,
                                const httplib::ContentReader& reader) {
                         std::string body;
                         bool too_big = false;
                         const bool read = reader([&](const char* data, std::size_t n) {
                             too_big = body.size() + n > max_body;
                             if (!too_big) body.append(data, n);
                             return !too_big;
                         });
                         if (!read || too_big) {
                             // Too long, or cut short: refused before any endpoint sees it.
                             res.status = 413;
                             return;
                         }
                         const Form form = Form::parse(body);
                         const Reply reply = form.malformed() ? text_reply(r.malformed_reply)
                                                              : r.endpoint(store, form);
                         res.status = reply.status;
                         res.set_content(reply.body, reply.content_type.c_str());
                     });
        }
        if (base == 2) {
            srv.Get(R"(/galeria/([0-9]{1,18})\.png)",
                    [this](const httplib::Request& req, httplib::Response& res) {
                        const auto id = parse_decimal(req.matches[1].str());
                        const Reply reply = galeria_imagen(store, id.value_or(0));
                        res.status = reply.status;
                        res.set_content(reply.body, reply.content_type.c_str());
                    });
        }
    }

    bool bind(int base, int port) {
        httplib::Server& srv = servers[static_cast<std::size_t>(base - 1)];
        int bound = -1;
        if (port == 0)
            bound = srv.bind_to_any_port("127.0.0.1");
        else if (srv.bind_to_port("127.0.0.1", port))
            bound = port;
        if (bound <= 0) {
            error = "cannot listen on 127.0.0.1:" + std::to_string(port);
            return false;
        }
        ports[static_cast<std::size_t>(base - 1)] = bound;
        return true;
    }
};

Service::Service(ServiceConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

Service::~Service() {
    stop();
}

bool Service::start() {
    if (impl_->started) return true;
    impl_->route(1);
    impl_->route(2);
    const bool first = impl_->bind(1, impl_->config.port1);
    const bool second = first && impl_->bind(2, impl_->config.port2);
    // The library closes a bound socket only when its serving loop stops, so a half-started
    // service runs its first port briefly to release it.
    impl_->started = true;
    const std::size_t bound = second ? 2 : first ? 1 : 0;
    for (std::size_t i = 0; i < bound; ++i) {
        impl_->threads[i] = std::thread([srv = &impl_->servers[i]] { srv->listen_after_bind(); });
        for (int k = 0; k < 2000 && !impl_->servers[i].is_running(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!second) stop();
    return second;
}

void Service::stop() {
    if (!impl_->started) return;
    for (auto& srv : impl_->servers)
        srv.stop();
    for (auto& t : impl_->threads)
        if (t.joinable()) t.join();
    impl_->started = false;
}

int Service::port1() const {
    return impl_->ports[0];
}
int Service::port2() const {
    return impl_->ports[1];
}
std::string Service::base1() const {
    return "http://127.0.0.1:" + std::to_string(port1());
}
std::string Service::base2() const {
    return "http://127.0.0.1:" + std::to_string(port2());
}
const std::string& Service::error() const {
    return impl_->error;
}
Store& Service::store() {
    return impl_->store;
}

} // namespace tbs
