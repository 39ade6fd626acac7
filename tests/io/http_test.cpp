/*
 * Runs CurlHttp against an HttpTestServer on this machine. A test scripts the server's replies
 * first, then sends with post_form or get, which return an id, not an answer. The answer comes as
 * an AsyncEvent out of poll, so something has to keep polling: wait_for does it for one id. In the
 * event, status is 0 for success and an io::http_status value otherwise, while http_status is the
 * server's own code, or 0 if none came. The server's log then shows what really went out.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/io/http.hpp"
#include "platform/curl/curl_http.hpp"
#include "tests/support/http_test_server.hpp"

namespace io = tb::io;
using tb::platform::CurlHttp;
using tb::platform::CurlHttpOptions;

namespace {
// Polls until the reply for `id` arrives (or the wait runs out, which fails the test).
std::optional<tb::AsyncEvent> wait_for(CurlHttp& http, int id, int max_ms = 10000) {
    std::optional<tb::AsyncEvent> got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    while (!got && std::chrono::steady_clock::now() < end) {
        // Replies to other ids are taken out of the client and dropped here, so use this only
        // while a single request is under way.
        http.poll([&](tb::AsyncEvent e) {
            if (e.id == id) got = std::move(e);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

CurlHttpOptions short_limits(long connect_ms, long total_ms, std::size_t cap = 1 << 20) {
    CurlHttpOptions o;
    o.limits.connect_timeout_ms = connect_ms;
    o.limits.total_timeout_ms = total_ms;
    o.limits.max_reply_bytes = cap;
    return o;
}

// A loopback port with nobody listening on it.
int closed_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address has port 0, which lets the system pick a free one; getsockname reads back
    // which. The socket never listens, so after the close a connection to that port is refused.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}
} // namespace

TEST(Http, AwkwardFormValuesArriveIntact) {
    tbtest::HttpTestServer server;
    server.script("/tmb/tmb_record.php", {200, "3725"});
    CurlHttp http;
    // The values hold the very characters that structure a form body, besides an empty one and
    // text beyond ASCII. A raw & would start a new field, and a raw + would be read back as a
    // space.
    const io::FormFields fields = {
        {"name", "a&b=c+d%e f"}, {"password", "p@ss=&%20+"}, {"search", "ñandú 東京 💥"},
        {"empty", ""},           {"estrenar", "1"},
    };
    const int id = http.post_form(server.url("/tmb/tmb_record.php"), fields);
    EXPECT_GT(id, 0);
    const auto r = wait_for(http, id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->http_status, 200);
    EXPECT_EQ(r->result, "3725");
    const auto log = server.log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].content_type, "application/x-www-form-urlencoded");
    EXPECT_EQ(tbtest::parse_form(log[0].body), fields); // decoded by the server, order kept
    // A space has to travel as +, so none may be seen in the raw body.
    EXPECT_EQ(log[0].body.find(' '), std::string::npos);
}

TEST(Http, EmptyBodyAndALeadingAmpersandBodyGoOutAsTheyAre) {
    EXPECT_EQ(io::form_body({}), "");
    // A space becomes + and & becomes its hexadecimal code, %26.
    EXPECT_EQ(io::form_encode("a b&c"), "a+b%26c");
    tbtest::HttpTestServer server;
    CurlHttp http;
    const int id = http.post_form(server.url("/tmb/tmb_get_version.php"), {});
    // The log is read only after the reply, when the request has surely reached the server.
    ASSERT_TRUE(wait_for(http, id));
    ASSERT_EQ(server.log().size(), 1u);
    EXPECT_EQ(server.log()[0].body, "");
}

TEST(Http, PictureByUrlArrivesAsBytes) {
    tbtest::HttpTestServer server;
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal starts with zero bytes; without it the string would
    // be empty.
    png += std::string("\0\0\0\rIHDR", 8);
    png += std::string(3000, '\xAB');
    server.script("/galeria/42.png", {200, png, 0, false, "image/png"});
    CurlHttp http;
    const int id = http.get(server.url("/galeria/42.png"));
    const auto r = wait_for(http, id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    // The whole 8 + 8 + 3000 = 3016 bytes are compared, so neither the zeros nor the bytes above
    // 127 may be lost or converted.
    EXPECT_EQ(std::string(r->bytes.begin(), r->bytes.end()), png);
    EXPECT_EQ(server.log()[0].method, "GET");
}

TEST(Http, HandlesAreDistinctAndRepliesMatchTheirRequests) {
    tbtest::HttpTestServer server;
    // The slow reply is held back by 300 ms and asked for first, so the fast one can overtake it
    // only if requests do not wait for each other.
    server.script("/slow", {200, "slow", 300});
    server.script("/fast", {200, "fast"});
    CurlHttp http;
    const int a = http.post_form(server.url("/slow"), {});
    const int b = http.post_form(server.url("/fast"), {});
    EXPECT_NE(a, b);
    std::vector<tb::AsyncEvent> got;
    // wait_for would throw away the reply it is not waiting for, so this loop keeps both, in the
    // order they came.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.size() < 2 && std::chrono::steady_clock::now() < end) {
        http.poll([&](tb::AsyncEvent e) { got.push_back(std::move(e)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, b); // the fast one first
    EXPECT_EQ(got[0].result, "fast");
    EXPECT_EQ(got[1].id, a);
    EXPECT_EQ(got[1].result, "slow");
    EXPECT_EQ(http.in_flight(), 0u);
}

TEST(Http, AServerThatNeverAnswersTimesOutAsAFailure) {
    tbtest::HttpTestServer server;
    server.script("/hang", {200, "", 0, true});
    // The server accepts the connection and then stays silent, so it is the total limit of 400 ms
    // that runs out, not the connect limit.
    CurlHttp http(short_limits(500, 400));
    const auto start = std::chrono::steady_clock::now();
    const int id = http.post_form(server.url("/hang"), {{"a", "1"}});
    const auto r = wait_for(http, id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, io::http_status::timed_out);
    EXPECT_TRUE(r->result.empty());
    // It gave up on its own limit, well before the wait's.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Http, DefaultLimitsAreFifteenSecondsAndOneMebibyte) {
    const io::HttpLimits l;
    EXPECT_EQ(l.total_timeout_ms, 15000);
    EXPECT_EQ(l.max_reply_bytes, 1u << 20);
    EXPECT_GT(l.connect_timeout_ms, 0);
    // A connect limit above the total one could never take effect.
    EXPECT_LE(l.connect_timeout_ms, l.total_timeout_ms);
}

TEST(Http, FailuresAreNeverSuccesses) {
    tbtest::HttpTestServer server;
    server.script("/error", {500, "IOException"});
    server.script("/missing", {404, "Not here"});
    // One byte above the cap of 1048576; /exact below sits right on it.
    server.script("/huge", {200, std::string((1 << 20) + 1, 'x')});
    server.script("/exact", {200, std::string(1 << 20, 'y')});
    CurlHttp http(short_limits(2000, 5000));
    struct Case {
        std::string url;
        int status;
        int http_status;
    };
    const Case cases[] = {
        {server.url("/error"), io::http_status::not_success, 500},
        {server.url("/missing"), io::http_status::not_success, 404},
        {server.url("/huge"), io::http_status::too_large, 200},
        {"http://127.0.0.1:" + std::to_string(closed_port()) + "/tmb/tmb_record.php",
         io::http_status::failed, 0},
        {"file:///etc/passwd", io::http_status::not_allowed, 0},
        {"gopher://127.0.0.1/", io::http_status::not_allowed, 0},
        {"", io::http_status::not_allowed, 0},
    };
    for (const auto& c : cases) {
        // Even a URL that is refused outright gets a valid id and an event, so a caller has one
        // path for failures. A failed reply's text is withheld, so an error page cannot be taken
        // for a result.
        const int id = http.post_form(c.url, {{"x", "1"}});
        EXPECT_GT(id, 0);
        const auto r = wait_for(http, id);
        ASSERT_TRUE(r) << c.url;
        EXPECT_EQ(r->status, c.status) << c.url;
        EXPECT_EQ(r->http_status, c.http_status) << c.url;
        EXPECT_TRUE(r->result.empty()) << c.url;
        EXPECT_TRUE(r->bytes.empty()) << c.url;
    }
    // Exactly at the cap is still whole.
    const int id = http.get(server.url("/exact"));
    const auto r = wait_for(http, id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->result.size(), 1u << 20);
}

// Plain http carries the password in the clear, so it may reach only this machine, whatever
// the build: the host rule as a pure function (nothing is sent or resolved), then loopback by
// address and by name going ahead on a live client.
TEST(Http, PlainHttpGoesOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Documentation-range addresses and names stand for "another host"; none is contacted.
    const Case cases[] = {
        {"http://127.0.0.1:48731/tmb/tmb_record.php", true},
        {"http://localhost/tmb/tmb_record.php", true},
        {"http://LocalHost:8080/x", true},
        {"http://[::1]:48732/x", true},
        {"http://192.0.2.7/tmb/tmb_record.php", false},
        {"http://192.0.2.7:48731/tmb/tmb_record.php", false},
        {"http://127.0.0.1@192.0.2.7/tmb/tmb_record.php", false},
        {"http://[2001:db8::1]:80/tmb/tmb_record.php", false},
        {"http://localhost.example/tmb/tmb_record.php", false},
        {"http://127.0.0.1.example/tmb/tmb_record.php", false},
    };
    // Only the host decides, with letter case, port and path left aside. In the case with an @,
    // what stands before it is user information and the host is what follows; localhost.example is
    // refused though it starts with an allowed name.
    for (const Case& c : cases)
        EXPECT_EQ(tb::platform::plain_http_host_allowed(c.url), c.allowed) << c.url;

    tbtest::HttpTestServer server;
    server.script("/tmb/tmb_get_version.php", {200, "1.3"});
    CurlHttp http(short_limits(2000, 5000)); // the loopback guard stays on, as in every test
    const std::string port = std::to_string(server.port());
    for (const std::string& url : {server.url("/tmb/tmb_get_version.php"),
                                   "http://localhost:" + port + "/tmb/tmb_get_version.php"}) {
        const int id = http.post_form(url, {});
        const auto r = wait_for(http, id);
        ASSERT_TRUE(r) << url;
        EXPECT_EQ(r->status, 0) << url;
        EXPECT_EQ(r->result, "1.3") << url;
    }
}

// https verifies the certificate: a self-signed one on loopback is refused.
TEST(Http, HttpsRefusesAnUntrustedCertificate) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tb_tls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The certificate names the loopback address in its subjectAltName, so the address matches and
    // the lack of trust is the only ground for refusal.
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                            (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        // GTEST_SKIP returns from the test, so the folder has to go first.
        fs::remove_all(dir);
        GTEST_SKIP() << "no openssl command to make a test certificate";
    }
    tbtest::HttpTestServer server((dir / "cert.pem").string(), (dir / "key.pem").string());
    server.script("/tmb/tmb_record.php", {200, "12"});
    CurlHttp http(short_limits(2000, 5000));
    const int id = http.post_form(server.url("/tmb/tmb_record.php"), {{"name", "a"}});
    const auto r = wait_for(http, id);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, io::http_status::failed);
    EXPECT_EQ(server.request_count(), 0u); // nothing reached the handler

    // The same server is fine once its certificate is trusted: it was the check that refused.
    auto trusting = short_limits(2000, 5000);
    trusting.ca_file = (dir / "cert.pem").string();
    CurlHttp trusted(trusting);
    const int id2 = trusted.post_form(server.url("/tmb/tmb_record.php"), {{"name", "a"}});
    const auto r2 = wait_for(trusted, id2);
    // Removed before the checks, since a failing ASSERT leaves the test at once.
    fs::remove_all(dir);
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->status, 0);
    EXPECT_EQ(r2->result, "12");
}
