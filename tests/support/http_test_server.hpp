#pragma once
// A scripted web server on 127.0.0.1 for tests: each path answers with a set text, status
// and delay (or never answers), and every request's raw body is logged.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tbtest {

struct HttpReply {
    int status = 200;
    std::string body;
    int delay_ms = 0;
    bool never_answer = false; // hold the request until the server stops
    std::string content_type = "text/plain; charset=utf-8";
};

struct LoggedRequest {
    std::string method;
    std::string path;
    std::string content_type;
    std::string body; // exactly the bytes received
};

class HttpTestServer {
  public:
    /// Starts serving on a free port of 127.0.0.1 (its own thread; test code only).
    HttpTestServer();
    /// The same over TLS with this certificate and key (PEM files).
    HttpTestServer(const std::string& cert_file, const std::string& key_file);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    [[nodiscard]] int port() const;
    /// "http://127.0.0.1:<port>" (https for TLS) followed by `path`.
    [[nodiscard]] std::string url(const std::string& path) const;
    /// The reply of one path; a path without one gets the default reply.
    void script(const std::string& path, HttpReply reply);
    void script_default(HttpReply reply);
    /// Every request received so far, in order of arrival.
    [[nodiscard]] std::vector<LoggedRequest> log() const;
    [[nodiscard]] std::size_t request_count() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

/// Parses a form body back into name/value pairs (the server side's decoding), for checks.
std::vector<std::pair<std::string, std::string>> parse_form(const std::string& body);

} // namespace tbtest
