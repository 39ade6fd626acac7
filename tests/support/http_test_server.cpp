/*
 * Serves scripted replies over HTTP or HTTPS from a background thread and logs what arrives. Both
 * constructors build an Impl and call start(), which routes GET and POST requests to handle();
 * that logs the request, picks its reply and may wait before answering. One mutex guards the
 * replies, the log and the stopping flag, so tests can change replies while requests are in
 * flight. The destructor wakes held requests before it stops the server and joins the thread.
 */
#include "tests/support/http_test_server.hpp"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tbtest {

struct HttpTestServer::Impl {
    // Declared before the reference, because members initialise in this order and server binds to
    // *owned.
    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server;
    bool tls = false;
    std::thread thread;
    int port = -1;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, HttpReply> replies;
    HttpReply fallback;
    std::vector<LoggedRequest> log;

    explicit Impl(std::unique_ptr<httplib::Server> s, bool is_tls)
        : owned(std::move(s)), server(*owned), tls(is_tls) {}
    void start();

    void handle(const httplib::Request& req, httplib::Response& res) {
        HttpReply reply;
        {
            std::unique_lock lock(mutex);
            // Logged before any wait, so a test can see a request that is still being held or
            // delayed.
            log.push_back({req.method, req.path, req.get_header_value("Content-Type"), req.body});
            const auto it = replies.find(req.path);
            reply = it != replies.end() ? it->second : fallback;
            if (reply.never_answer) {
                // Waiting releases the mutex, so other requests and the accessors can go on
                // meanwhile.
                wake.wait(lock, [&] { return stopping; });
                res.status = 503;
                return;
            }
            if (reply.delay_ms > 0)
                wake.wait_for(lock, std::chrono::milliseconds(reply.delay_ms),
                              [&] { return stopping; });
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.content_type.c_str());
    }
};

HttpTestServer::HttpTestServer()
    : impl_(std::make_unique<Impl>(std::make_unique<httplib::Server>(), false)) {
    impl_->start();
}

HttpTestServer::HttpTestServer(const std::string& cert_file, const std::string& key_file)
    : impl_(std::make_unique<Impl>(
          std::make_unique<httplib::SSLServer>(cert_file.c_str(), key_file.c_str()), true)) {
    impl_->start();
}

void HttpTestServer::Impl::start() {
    auto* impl = this;
    impl->server.Get(
        ".*", [impl](const httplib::Request& q, httplib::Response& r) { impl->handle(q, r); });
    impl->server.Post(
        ".*", [impl](const httplib::Request& q, httplib::Response& r) { impl->handle(q, r); });
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    // Thrown before the thread exists, so unwinding has nothing to join.
    if (impl->port <= 0) throw std::runtime_error("test web server: no free port on 127.0.0.1");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // listen_after_bind() blocks its own thread, so this polls for the server to come up, for
    // about a second at most (500 sleeps of 2 ms).
    for (int i = 0; i < 500 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

HttpTestServer::~HttpTestServer() {
    {
        // Setting the flag under the mutex keeps a handler from missing the wake-up between
        // testing it and going to sleep.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int HttpTestServer::port() const {
    return impl_->port;
}

std::string HttpTestServer::url(const std::string& path) const {
    return (impl_->tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(impl_->port) +
           path;
}

void HttpTestServer::script(const std::string& path, HttpReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies[path] = std::move(reply);
}

void HttpTestServer::script_default(HttpReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(reply);
}

std::vector<LoggedRequest> HttpTestServer::log() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

std::size_t HttpTestServer::request_count() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log.size();
}

// Splits at '&', then at the first '=', and decodes only afterwards, so an escaped '&' or '='
// stays inside its value. "a=1&b" gives (a, 1) and (b, empty); an empty body gives no pairs.
std::vector<std::pair<std::string, std::string>> parse_form(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    if (body.empty()) return out;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t amp = std::min(body.find('&', start), body.size());
        const std::string pair = body.substr(start, amp - start);
        const std::size_t eq = pair.find('=');
        const std::string k = pair.substr(0, eq);
        const std::string v = eq == std::string::npos ? "" : pair.substr(eq + 1);
        out.emplace_back(httplib::detail::decode_url(k, true),
                         httplib::detail::decode_url(v, true));
        start = amp + 1;
    }
    return out;
}

} // namespace tbtest
