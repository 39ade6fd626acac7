#pragma once
// A scripted web service for tests: answers each request by its path with a chosen reply, a
// failure or silence, after a chosen number of polls (the harness polls once a frame, so that
// is a frame count), and logs every request with the fields it sent. Nothing goes on the wire.
//
//   tbtest::ScriptedHttp http;
//   http.reply("/tmb/tmb_login.php", "3725", 5);   // answered on the 5th poll after sending
//   http.fail("/tmb/tmb_ranking1.php");            // the next poll delivers a failure
//   // requests to paths with no rule stay unanswered
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/http.hpp"

namespace tbtest {

class ScriptedHttp : public tb::io::Http {
  public:
    struct Request {
        int handle = 0;
        bool get = false;
        std::string url;
        tb::io::FormFields fields;
        int sent_at_poll = 0; // how many polls had run when it was sent
        /// The value of a field, or none when it was not sent.
        [[nodiscard]] std::optional<std::string> field(std::string_view name) const {
            for (const auto& [k, v] : fields)
                if (k == name) return v;
            return std::nullopt;
        }
    };

    /// The next request whose URL ends with `path` is answered with `body` (status 0) on the
    /// `after`-th poll after it was sent (0 or 1: the next poll). Rules are used once, in the
    /// order given; `repeat` keeps the rule for every later request to that path.
    void reply(std::string path, std::string body, int after = 1, bool repeat = false) {
        rules_.push_back({std::move(path), std::move(body), tb::io::http_status::complete, after,
                          repeat, false});
    }
    /// As `reply`, but the request fails with `status` (negative) and no body.
    void fail(std::string path, int after = 1, int status = tb::io::http_status::failed,
              bool repeat = false) {
        rules_.push_back({std::move(path), {}, status, after, repeat, false});
    }
    /// The next request to `path` is never answered (the default for paths with no rule too).
    void never(std::string path) { rules_.push_back({std::move(path), {}, 0, 0, false, true}); }

    int post_form(const std::string& url, const tb::io::FormFields& fields) override {
        return start(false, url, fields);
    }
    int get(const std::string& url) override { return start(true, url, {}); }

    void poll(const std::function<void(tb::AsyncEvent)>& sink) override {
        ++polls_;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->due <= polls_) {
                tb::AsyncEvent e;
                e.kind = tb::AsyncEvent::Kind::Http;
                e.id = it->handle;
                e.status = it->status;
                e.http_status = it->status == 0 ? 200 : 0;
                if (it->status == 0) {
                    e.result = it->body;
                    e.bytes.assign(it->body.begin(), it->body.end());
                }
                it = pending_.erase(it);
                sink(std::move(e));
            } else {
                ++it;
            }
        }
    }

    /// Every request sent so far, oldest first.
    [[nodiscard]] const std::vector<Request>& requests() const { return log_; }
    /// The requests whose URL ends with `path`.
    [[nodiscard]] std::vector<Request> requests_to(std::string_view path) const {
        std::vector<Request> out;
        for (const Request& r : log_)
            if (ends_with(r.url, path)) out.push_back(r);
        return out;
    }
    /// Requests sent and not yet answered (silent ones included).
    [[nodiscard]] std::size_t unanswered() const { return pending_.size() + silent_; }
    [[nodiscard]] int polls() const { return polls_; }

  private:
    struct Rule {
        std::string path;
        std::string body;
        int status = 0;
        int after = 1;
        bool repeat = false;
        bool silent = false;
    };
    struct Pending {
        int handle = 0;
        int due = 0;
        int status = 0;
        std::string body;
    };
    static bool ends_with(std::string_view s, std::string_view suffix) {
        return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
    }
    int start(bool get, const std::string& url, const tb::io::FormFields& fields) {
        const int h = next_++;
        log_.push_back({h, get, url, fields, polls_});
        for (auto it = rules_.begin(); it != rules_.end(); ++it) {
            if (!ends_with(url, it->path)) continue;
            const Rule r = *it;
            if (!r.repeat) rules_.erase(it);
            if (r.silent) {
                ++silent_;
            } else {
                pending_.push_back({h, polls_ + (r.after < 1 ? 1 : r.after), r.status, r.body});
            }
            return h;
        }
        ++silent_;
        return h;
    }
    std::deque<Rule> rules_;
    std::vector<Pending> pending_;
    std::vector<Request> log_;
    int polls_ = 0;
    int silent_ = 0;
    int next_ = 1;
};

} // namespace tbtest
