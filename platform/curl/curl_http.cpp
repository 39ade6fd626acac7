#include "platform/curl/curl_http.hpp"

#include <curl/curl.h>

#include <arpa/inet.h>
#ifdef TB_CURL_OPEN_AT_RUN_TIME
#include <dlfcn.h>
#endif
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace tb::platform {

namespace {

/// libcurl's functions. On the Linux desktop the library is opened at run time rather than when
/// the program loads: curl and the libraries under it (TLS, LDAP, Kerberos, SSH; some thirty)
/// cost start-up time in every launch, and a run that never goes online need not open them.
struct CurlApi {
    CURLcode (*global_init)(long);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

#ifdef TB_CURL_OPEN_AT_RUN_TIME
template <class Fn> bool resolve(void* lib, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    return out != nullptr;
}

/// Opens libcurl and sets up its global state; nullopt when it is not there.
std::optional<CurlApi> open_curl() {
    void* lib = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl.so"})
        if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!lib) return std::nullopt;
    CurlApi a{};
    if (!resolve(lib, "curl_global_init", a.global_init) ||
        !resolve(lib, "curl_easy_init", a.easy_init) ||
        !resolve(lib, "curl_easy_setopt", a.easy_setopt) ||
        !resolve(lib, "curl_easy_getinfo", a.easy_getinfo) ||
        !resolve(lib, "curl_easy_cleanup", a.easy_cleanup) ||
        !resolve(lib, "curl_multi_init", a.multi_init) ||
        !resolve(lib, "curl_multi_add_handle", a.multi_add_handle) ||
        !resolve(lib, "curl_multi_remove_handle", a.multi_remove_handle) ||
        !resolve(lib, "curl_multi_perform", a.multi_perform) ||
        !resolve(lib, "curl_multi_info_read", a.multi_info_read) ||
        !resolve(lib, "curl_multi_cleanup", a.multi_cleanup) ||
        !resolve(lib, "curl_slist_append", a.slist_append) ||
        !resolve(lib, "curl_slist_free_all", a.slist_free_all)) {
        dlclose(lib);
        return std::nullopt;
    }
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return a;
}
#else
/// Where the library is linked (Windows, Android), the table holds its own functions.
std::optional<CurlApi> open_curl() {
    const CurlApi a{curl_global_init,      curl_easy_init,           curl_easy_setopt,
                    curl_easy_getinfo,     curl_easy_cleanup,        curl_multi_init,
                    curl_multi_add_handle, curl_multi_remove_handle, curl_multi_perform,
                    curl_multi_info_read,  curl_multi_cleanup,       curl_slist_append,
                    curl_slist_free_all};
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return a;
}
#endif

/// libcurl, opened once on a thread of its own, started by the first CurlHttp, and kept open
/// for the rest of the program. The game makes its CurlHttp at start-up and its first request
/// (the version check) a few frames later, so the opening runs beside the first frames
/// instead of holding one of them up.
const std::shared_future<std::optional<CurlApi>>& curl_opening() {
    static const std::shared_future<std::optional<CurlApi>> opening =
        std::async(std::launch::async, open_curl).share();
    return opening;
}

/// The opened library (waiting for the opening if need be); null when it is not there.
const CurlApi* curl_api() {
    const std::optional<CurlApi>& api = curl_opening().get();
    return api ? &*api : nullptr;
}

struct Transfer {
    int id = 0;
    CURL* easy = nullptr;
    std::string body; // the POST body; curl reads it in place
    std::string reply;
    std::size_t cap = 0;
    bool too_large = false;
    bool refused_address = false;
    bool loopback_only = false;
    bool plain_http = false; // http:// goes only to this machine (see plain_http_host_allowed)
    bool picture = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * n;
    if (t->reply.size() + len > t->cap) {
        t->too_large = true;
        return 0; // makes curl stop with a write error
    }
    t->reply.append(data, len);
    return len;
}

// Every connection passes here once its address is known: the loopback guard of test and
// tool builds refuses anything else before a single byte is sent.
curl_socket_t on_open_socket(void* user, curlsocktype, curl_sockaddr* a) {
    auto* t = static_cast<Transfer*>(user);
    if (t->loopback_only || t->plain_http) {
        char text[INET6_ADDRSTRLEN] = {};
        bool ok = false;
        if (a->family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(&a->addr);
            ok = inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr;
        } else if (a->family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a->addr);
            ok = inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text) != nullptr;
        }
        if (!ok || !io::is_loopback_address(text)) {
            t->refused_address = true;
            return CURL_SOCKET_BAD;
        }
    }
    return ::socket(a->family, a->socktype, a->protocol);
}

bool scheme_allowed(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

/// The host of an http(s) address: the authority without user info, port or IPv6 brackets.
std::string_view host_of(std::string_view url) {
    const std::size_t start = url.find("://");
    if (start == std::string_view::npos) return {};
    std::string_view auth = url.substr(start + 3);
    auth = auth.substr(0, auth.find_first_of("/?#"));
    if (const std::size_t at = auth.rfind('@'); at != std::string_view::npos)
        auth = auth.substr(at + 1);
    if (auth.starts_with('[')) {
        const std::size_t close = auth.find(']');
        return close == std::string_view::npos ? std::string_view{} : auth.substr(1, close - 1);
    }
    return auth.substr(0, auth.find(':'));
}

} // namespace

// Every request body carries the account password, so plain http may only stay on this
// machine (our own service on loopback); any other host has to be reached over https. The
// name is checked here and the address again when the socket opens (on_open_socket).
bool plain_http_host_allowed(const std::string& url) {
    const std::string_view host = host_of(url);
    if (io::is_loopback_address(host)) return true;
    if (host.size() != 9) return false;
    for (std::size_t i = 0; i < host.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(host[i])) != "localhost"[i]) return false;
    return true;
}

struct CurlHttp::Impl {
    CurlHttpOptions options;
    const CurlApi* api = nullptr; // set with `multi`, by the first request
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    std::map<int, std::unique_ptr<Transfer>> transfers;
    std::vector<AsyncEvent> refused; // requests that could not start, reported at the next poll
    int next_id = 1;

    int take_id() {
        const int id = next_id;
        next_id = next_id == std::numeric_limits<int>::max() ? 1 : next_id + 1;
        return id;
    }

    void refuse(int id, int status) {
        AsyncEvent e;
        e.kind = AsyncEvent::Kind::Http;
        e.id = id;
        e.status = status;
        refused.push_back(std::move(e));
    }

    /// Opens curl and the transfer set on first use; false when curl is not there.
    bool ready() {
        if (multi) return true;
        api = curl_api();
        if (!api || !(multi = api->multi_init())) return false;
        // No "Expect: 100-continue" round trip before a larger body (an upload).
        headers = api->slist_append(nullptr, "Expect:");
        headers = api->slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        return true;
    }

    int start(const std::string& url, std::string* post_body) {
        const int id = take_id();
        if (!ready()) {
            refuse(id, io::http_status::failed);
            return id;
        }
        const bool plain = url.starts_with("http://");
        if (!scheme_allowed(url) || (plain && !plain_http_host_allowed(url))) {
            refuse(id, io::http_status::not_allowed);
            return id;
        }
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->plain_http = plain;
        t->cap = options.limits.max_reply_bytes;
        t->loopback_only = options.loopback_only;
        t->picture = post_body == nullptr;
        t->easy = api->easy_init();
        if (!t->easy) {
            refuse(id, io::http_status::failed);
            return id;
        }
        CURL* e = t->easy;
        api->easy_setopt(e, CURLOPT_URL, url.c_str());
        api->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        api->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        api->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        api->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        api->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        api->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.limits.connect_timeout_ms);
        api->easy_setopt(e, CURLOPT_TIMEOUT_MS, options.limits.total_timeout_ms);
        api->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(options.limits.max_reply_bytes));
        api->easy_setopt(e, CURLOPT_WRITEFUNCTION, on_data);
        api->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        api->easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, on_open_socket);
        api->easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
        api->easy_setopt(e, CURLOPT_PRIVATE, t.get());
        api->easy_setopt(e, CURLOPT_USERAGENT, options.user_agent.c_str());
        if (options.loopback_only) api->easy_setopt(e, CURLOPT_PROXY, "");
        if (!options.ca_file.empty()) api->easy_setopt(e, CURLOPT_CAINFO, options.ca_file.c_str());
        if (post_body) {
            t->body = std::move(*post_body);
            api->easy_setopt(e, CURLOPT_POST, 1L);
            api->easy_setopt(e, CURLOPT_POSTFIELDS, t->body.c_str());
            api->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t->body.size()));
            api->easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        } else {
            api->easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (api->multi_add_handle(multi, e) != CURLM_OK) {
            api->easy_cleanup(e);
            refuse(id, io::http_status::failed);
            return id;
        }
        transfers.emplace(id, std::move(t));
        return id;
    }

    AsyncEvent finish(Transfer& t, CURLcode code) {
        AsyncEvent ev;
        ev.kind = AsyncEvent::Kind::Http;
        ev.id = t.id;
        long http = 0;
        api->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &http);
        ev.http_status = static_cast<int>(http);
        if (code == CURLE_OK) {
            if (http >= 200 && http < 300) {
                ev.status = io::http_status::complete;
                ev.bytes.assign(t.reply.begin(), t.reply.end());
                ev.result = std::move(t.reply);
            } else {
                ev.status = io::http_status::not_success;
            }
        } else if (t.refused_address) {
            ev.status = io::http_status::not_allowed;
        } else if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
            ev.status = io::http_status::too_large;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            ev.status = io::http_status::timed_out;
        } else {
            ev.status = io::http_status::failed;
        }
        return ev;
    }
};

CurlHttp::CurlHttp(CurlHttpOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    (void)curl_opening();
}

CurlHttp::~CurlHttp() {
    if (!impl_->multi) return;
    const CurlApi& api = *impl_->api;
    for (auto& [id, t] : impl_->transfers) {
        api.multi_remove_handle(impl_->multi, t->easy);
        api.easy_cleanup(t->easy);
    }
    impl_->transfers.clear();
    api.multi_cleanup(impl_->multi);
    api.slist_free_all(impl_->headers);
}

int CurlHttp::post_form(const std::string& url, const io::FormFields& fields) {
    std::string body = io::form_body(fields);
    return impl_->start(url, &body);
}

int CurlHttp::get(const std::string& url) {
    return impl_->start(url, nullptr);
}

void CurlHttp::poll(const std::function<void(AsyncEvent)>& sink) {
    std::vector<AsyncEvent> done;
    done.swap(impl_->refused);
    if (impl_->multi && !impl_->transfers.empty()) {
        const CurlApi& api = *impl_->api;
        int running = 0;
        api.multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* m = api.multi_info_read(impl_->multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            api.easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            const CURLcode code = m->data.result;
            CURL* easy = m->easy_handle;
            if (t) done.push_back(impl_->finish(*t, code));
            api.multi_remove_handle(impl_->multi, easy);
            api.easy_cleanup(easy);
            if (t) impl_->transfers.erase(t->id);
        }
    }
    // Handed on only now, so a sink that starts a new request does not disturb the loop above.
    for (auto& e : done)
        sink(std::move(e));
}

void CurlHttp::set_limits(const io::HttpLimits& limits) {
    impl_->options.limits = limits;
}

std::size_t CurlHttp::in_flight() const {
    return impl_->transfers.size() + impl_->refused.size();
}

} // namespace tb::platform
