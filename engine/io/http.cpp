/*
 * Encodes form fields for a POST body and gives the offline service its poll, which turns each
 * queued handle into a failure event.
 */
#include "engine/io/http.hpp"

namespace tb::io {

std::string form_encode(std::string_view s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    // Unsigned, so bytes above 127 index the table correctly: 0xC3 becomes %C3.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string form_body(const FormFields& fields) {
    std::string body;
    for (const auto& [k, v] : fields) {
        // Even an empty key and value add "=", so the body is empty only before the first field.
        if (!body.empty()) body += '&';
        body += form_encode(k);
        body += '=';
        body += form_encode(v);
    }
    return body;
}

void OfflineHttp::poll(const std::function<void(AsyncEvent)>& sink) {
    std::vector<int> done;
    // Emptied before the sink runs, so a request started inside it waits for the next poll.
    done.swap(pending_);
    for (int id : done) {
        AsyncEvent e;
        e.kind = AsyncEvent::Kind::Http;
        e.id = id;
        e.status = -1;
        sink(std::move(e));
    }
}

} // namespace tb::io
