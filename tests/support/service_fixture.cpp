/*
 * Starts the service in-process and turns each test request into one blocking HTTP call to it.
 * form_body encodes the fields, post sends them through a client made for that call, and to_reply
 * copies the outcome into a plain ServiceReply. Calls share only the running service, so no client
 * connection carries over to the next.
 */
#include "tests/support/service_fixture.hpp"

#include "server/service.hpp"
#include "server/text.hpp"

#include <httplib.h>

#include <stdexcept>

namespace tbtest {

ServiceFixture::ServiceFixture(std::string version_text) {
    tbs::ServiceConfig c;
    c.port1 = 0;
    c.port2 = 0;
    c.store.db_path = ":memory:";
    c.store.hash_iterations = hash_iterations;
    c.store.version_text = std::move(version_text);
    service_ = std::make_unique<tbs::Service>(std::move(c));
    if (!service_->start()) throw std::runtime_error("service fixture: " + service_->error());
}

// Defined here because the header only forward-declares Service, and unique_ptr needs the complete
// type to delete it.
ServiceFixture::~ServiceFixture() = default;

std::string ServiceFixture::base1() const {
    return service_->base1();
}
std::string ServiceFixture::base2() const {
    return service_->base2();
}
tbs::Service& ServiceFixture::service() {
    return *service_;
}

namespace {

ServiceReply to_reply(const httplib::Result& r) {
    if (!r) return {};
    return {r->status, r->body, r->get_header_value("Content-Type")};
}

} // namespace

ServiceReply ServiceFixture::post(int base, std::string_view path, std::string_view body) const {
    // Any base other than 1 goes to the second port.
    httplib::Client cli("127.0.0.1", base == 1 ? service_->port1() : service_->port2());
    return to_reply(
        cli.Post(std::string(path), std::string(body), "application/x-www-form-urlencoded"));
}

ServiceReply ServiceFixture::get(int base, std::string_view path) const {
    httplib::Client cli("127.0.0.1", base == 1 ? service_->port1() : service_->port2());
    return to_reply(cli.Get(std::string(path)));
}

std::string ServiceFixture::form(int base, std::string_view path, FormFields fields) const {
    // The status is dropped, so a failed request and an empty reply both give "".
    return post(base, path, form_body(fields)).body;
}

std::string ServiceFixture::registrar(std::string_view name, std::string_view password) const {
    const std::string email = std::string(name) + "@example.org";
    return form(2, "/tmb/procesar_cuenta.php",
                {{"nombre", name}, {"password", password}, {"email", email}});
}

std::string form_body(FormFields fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even an empty name and value leave "=" behind, so every later field gets its separator.
        if (!body.empty()) body += '&';
        body += name;
        body += '=';
        // Names are appended unencoded and must already be form-safe.
        body += tbs::form_encode(value);
    }
    return body;
}

} // namespace tbtest
