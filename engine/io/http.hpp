#pragma once
// Asynchronous HTTP: form posts and picture fetches. Polled once per frame; replies come back
// as tb::AsyncEvent (kind Http) with the request's handle.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/async.hpp"

namespace tb::io {

using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Limits of every request: a connect and a total time-out and a reply size cap. Reaching
/// any of them fails the request (never a success with a cut reply).
struct HttpLimits {
    long connect_timeout_ms = 5000;
    long total_timeout_ms = 15000;
    std::size_t max_reply_bytes = 1 << 20;
};

/// Statuses of a failed request (AsyncEvent::status); every one is negative. Screens only
/// tell 0 from below 0; the kinds are for logs and tests.
namespace http_status {
constexpr int complete = 0;
constexpr int failed = -1;      // refused, unreachable, no such host, broken transfer
constexpr int timed_out = -2;   // the connect or the total time-out ran out
constexpr int too_large = -3;   // the reply passed max_reply_bytes
constexpr int not_success = -4; // the server answered with a status other than 2xx
constexpr int not_allowed = -5; // refused before sending (a bad address, or not loopback in tests)
} // namespace http_status

class Http {
  public:
    virtual ~Http() = default;
    /// Starts a form-encoded POST; returns the request's handle (> 0). A request that cannot
    /// even start still gets its handle, and its failure arrives as an event like any other,
    /// never silently. On a complete reply the body is in AsyncEvent::result (and ::bytes).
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
    int queue() {
        pending_.push_back(next_);
        return next_++;
    }
    std::vector<int> pending_;
    int next_ = 1;
};

} // namespace tb::io
