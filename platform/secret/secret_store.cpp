/*
 * Keeps account passwords in the Secret Service through libsecret, with a memory cache in front.
 * Impl::run turns each asynchronous libsecret call into a bounded blocking one: it starts the call
 * on a private GMainContext, runs that context until on_done reports, and hands the result back
 * for the matching finish function. A SecretServiceStore exists only after open() has seen its
 * probe lookup answered. SystemCredentialStore reads its cache first and turns to the service,
 * when there is one, for misses, changed secrets and erasures.
 */
#include "platform/secret/secret_store.hpp"

#include <libsecret/secret.h>

#include <sys/socket.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tb::platform {

namespace {

// One asynchronous call's outcome. Heap-held: a call that never reports back (it should
// not happen after a cancel) leaks it rather than writing into freed memory.
struct Pending {
    // Ends the loop in run(). The callback is dispatched by that loop's own context iteration, on
    // the same thread, so a plain bool is enough.
    bool done = false;
    GAsyncResult* result = nullptr;
};

void on_done(GObject*, GAsyncResult* res, gpointer data) {
    auto* p = static_cast<Pending*>(data);
    // The result is only sure to live during the callback, so a reference is taken here; whoever
    // called run() drops it after the finish call.
    p->result = G_ASYNC_RESULT(g_object_ref(res));
    p->done = true;
}

} // namespace

struct SecretServiceStore::Impl {
    // schema.name points into this copy's string, so options must not be reassigned once open()
    // has filled in the schema.
    SecretOptions options;
    SecretSchema schema{};
    GMainContext* context = nullptr;
    SecretService* service = nullptr;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (service) g_object_unref(service);
        if (context) g_main_context_unref(context);
    }

    // Starts an asynchronous call on our own context and runs that context until it reports
    // back or the time-out passes (then cancels it). Returns the result or nullptr.
    template <typename Start> GAsyncResult* run(Start start) {
        auto* p = new Pending;
        GCancellable* cancel = g_cancellable_new();
        // GIO delivers a callback to the context that was the thread's default when the call
        // began, so ours must be pushed before start() and stay until the loop ends.
        g_main_context_push_thread_default(context);
        start(cancel, p);
        using clock = std::chrono::steady_clock;
        const auto deadline = clock::now() + std::chrono::milliseconds(options.timeout_ms);
        bool cancelled = false;
        // A cancelled call still reports back through its callback, so it gets 500 ms more to do
        // so. With a time-out of 1500 ms, the cancel comes just after 1500 ms and the loop is left
        // soon after 2000 ms at the latest.
        auto give_up = deadline + std::chrono::milliseconds(500);
        while (!p->done) {
            // FALSE keeps the iteration from blocking, so the clock is checked even when nothing
            // arrives. The sleep happens only when nothing was dispatched and stops the loop from
            // spinning.
            if (!g_main_context_iteration(context, FALSE))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = clock::now();
            if (!cancelled && now > deadline) {
                g_cancellable_cancel(cancel);
                cancelled = true;
            }
            if (now > give_up) break;
        }
        g_main_context_pop_thread_default(context);
        g_object_unref(cancel);
        if (!p->done) return nullptr; // `p` stays behind for the late callback
        GAsyncResult* r = p->result;
        delete p;
        return r;
    }

    // `answered` separates two cases that both return nullopt: true means the service replied that
    // it has no such entry, false means a time-out or an error. open() depends on that difference.
    std::optional<std::string> lookup(std::string_view account, bool* answered) {
        const std::string acc(account);
        GAsyncResult* r = run([&](GCancellable* c, Pending* p) {
            secret_password_lookup(&schema, c, on_done, p, "account", acc.c_str(), nullptr);
        });
        if (answered) *answered = false;
        if (!r) return std::nullopt;
        GError* err = nullptr;
        gchar* pw = secret_password_lookup_finish(r, &err);
        g_object_unref(r);
        if (err) {
            g_error_free(err);
            return std::nullopt;
        }
        if (answered) *answered = true;
        // A null password without an error is libsecret's way of saying that nothing matched.
        if (!pw) return std::nullopt;
        std::string out(pw);
        secret_password_free(pw); // wipes the copy libsecret held
        return out;
    }
};

bool session_bus_present() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return true;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) {
        const std::string bus = std::string(dir) + "/bus";
        struct stat st {};
        // The path must be a socket; a plain file of that name does not count as a bus.
        if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return true;
    }
    return false;
}

SecretServiceStore::SecretServiceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SecretServiceStore::~SecretServiceStore() = default;

std::unique_ptr<SecretServiceStore> SecretServiceStore::open(const SecretOptions& options) {
    // Without a session bus GLib would try to start one (dbus-launch): never from a game.
    if (!session_bus_present()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    // The name is taken from the Impl's own copy, because the caller's options may be a temporary,
    // as the default argument is.
    impl->schema.name = impl->options.schema.c_str();
    impl->schema.flags = SECRET_SCHEMA_NONE;
    // Entries are told apart by this one attribute. The other slots stay zeroed by schema{}, which
    // ends the list for libsecret.
    impl->schema.attributes[0].name = "account";
    impl->schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    impl->context = g_main_context_new();

    GAsyncResult* r = impl->run([](GCancellable* c, Pending* p) {
        secret_service_get(SECRET_SERVICE_NONE, c, on_done, p);
    });
    if (!r) return nullptr;
    GError* err = nullptr;
    impl->service = secret_service_get_finish(r, &err);
    g_object_unref(r);
    if (err) g_error_free(err);
    if (!impl->service) return nullptr;

    // The proxy exists even with nobody behind the name: one lookup proves an answer.
    bool answered = false;
    (void)impl->lookup("\x01probe", &answered);
    if (!answered) return nullptr;
    return std::unique_ptr<SecretServiceStore>(new SecretServiceStore(std::move(impl)));
}

std::optional<std::string> SecretServiceStore::load(std::string_view account) {
    return impl_->lookup(account, nullptr);
}

// The label is only what a keyring viewer displays; later lookups go by the schema and the account
// attribute.
bool SecretServiceStore::store(std::string_view account, std::string_view secret) {
    const std::string acc(account), pw(secret);
    const std::string label = "Tumbolt account " + acc;
    GAsyncResult* r = impl_->run([&](GCancellable* c, Pending* p) {
        secret_password_store(&impl_->schema, SECRET_COLLECTION_DEFAULT, label.c_str(), pw.c_str(),
                              c, on_done, p, "account", acc.c_str(), nullptr);
    });
    if (!r) return false;
    GError* err = nullptr;
    const gboolean ok = secret_password_store_finish(r, &err);
    g_object_unref(r);
    if (err) g_error_free(err);
    return ok != FALSE;
}

void SecretServiceStore::erase(std::string_view account) {
    const std::string acc(account);
    GAsyncResult* r = impl_->run([&](GCancellable* c, Pending* p) {
        secret_password_clear(&impl_->schema, c, on_done, p, "account", acc.c_str(), nullptr);
    });
    if (!r) return;
    GError* err = nullptr;
    (void)secret_password_clear_finish(r, &err);
    g_object_unref(r);
    if (err) g_error_free(err);
}

SystemCredentialStore::SystemCredentialStore(const SecretOptions& options)
    : secret_(SecretServiceStore::open(options)) {}
SystemCredentialStore::~SystemCredentialStore() = default;

std::optional<std::string> SystemCredentialStore::load(std::string_view account) {
    if (auto known = cache_.load(account)) return known;
    if (!secret_) return std::nullopt;
    auto found = secret_->load(account);
    // Only a found password is cached, so an account without an entry asks the service again on
    // each load.
    if (found) (void)cache_.store(account, *found);
    return found;
}

// The result is true on every path, so it does not tell whether the service took the secret.
bool SystemCredentialStore::store(std::string_view account, std::string_view secret) {
    const auto known = cache_.load(account);
    if (known && *known == secret) return true; // unchanged: no call to the service
    (void)cache_.store(account, secret);
    if (secret_) (void)secret_->store(account, secret); // a refusal leaves it for this run
    return true;
}

void SystemCredentialStore::erase(std::string_view account) {
    // The cache has to be cleared as well, since load() asks it first and would otherwise still
    // return the erased password.
    cache_.erase(account);
    if (secret_) secret_->erase(account);
}

} // namespace tb::platform
