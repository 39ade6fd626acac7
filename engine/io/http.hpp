#pragma once
// Asynchronous HTTP: form posts and picture fetches. Polled once per frame; replies come back
// as tb::AsyncEvent (kind Http) with the request's handle.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/async.hpp"

namespace tb::io {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpLimits {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 15000;
    std::size_t max_reply_bytes = 1 << 20;
};

class Http {
public:
    virtual ~Http() = default;
    /// Starts a form-encoded POST; returns the request's handle (> 0), or -1 if it could not
    /// start (the failure is then also posted as an event with that handle... never silently).
    virtual int post_form(const std::string& url, const FormFields& fields) = 0;
    /// Starts a GET (a picture by URL); the reply's bytes arrive in AsyncEvent::bytes.
    virtual int get(const std::string& url) = 0;
    /// Moves transfers on and hands finished ones to `sink`.
    virtual void poll(const std::function<void(AsyncEvent)>& sink) = 0;
};

/// Form encoding of one value: unreserved characters stay, space becomes '+', the rest %XX.
std::string form_encode(std::string_view s);
std::string form_body(const FormFields& fields);

/// Fails every request at the next poll, as an offline machine would (the default service).
class OfflineHttp : public Http {
public:
    int post_form(const std::string&, const FormFields&) override { return queue(); }
    int get(const std::string&) override { return queue(); }
    void poll(const std::function<void(AsyncEvent)>& sink) override;

private:
    int queue() { pending_.push_back(next_); return next_++; }
    std::vector<int> pending_;
    int next_ = 1;
};

} // namespace tb::io
