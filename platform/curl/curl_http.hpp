#pragma once
// HTTP on libcurl's multi interface: every request is a non-blocking transfer that poll()
// moves on once per frame; no threads of our own. In every build plain http goes only to
// loopback (every body carries the account password); any other host must be https.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/io/http.hpp"
#include "engine/io/lan.hpp"

namespace tb::platform {

/// Whether a plain http address may be sent to: only a loopback address or the name localhost
/// (every body carries the account password). The name is checked before anything is
/// resolved, and the address again when the socket opens.
[[nodiscard]] bool plain_http_host_allowed(const std::string& url);

struct CurlHttpOptions {
    io::HttpLimits limits;
    /// Refuses (status not_allowed) every connection to an address outside loopback; on in
    /// test and tool builds. Environment proxies are ignored then too.
    bool loopback_only = io::loopback_only_build;
    std::string user_agent = "Tumbolt/1.3";
    /// Certificates to trust in place of the system's (PEM file); empty: the system's.
    std::string ca_file;
};

class CurlHttp : public io::Http {
  public:
    explicit CurlHttp(CurlHttpOptions options = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    int post_form(const std::string& url, const io::FormFields& fields) override;
    int get(const std::string& url) override;
    /// Moves every transfer on without waiting and hands finished ones to `sink`.
    void poll(const std::function<void(AsyncEvent)>& sink) override;

    /// Limits for requests started from now on.
    void set_limits(const io::HttpLimits& limits);
    /// Requests not yet handed back.
    [[nodiscard]] std::size_t in_flight() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tb::platform
