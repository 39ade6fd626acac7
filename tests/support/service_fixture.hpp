#pragma once
// Our web service running in-process for tests: two free ports of 127.0.0.1, an in-memory
// database and 1,000 hash iterations (the default 600,000 would make every test slow).
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tbs {
class Service;
}

namespace tbtest {

struct ServiceReply {
    int status = 0; // HTTP status; 0 when the request failed
    std::string body;
    std::string content_type;
};

using FormFields = std::initializer_list<std::pair<std::string_view, std::string_view>>;

class ServiceFixture {
  public:
    static constexpr int hash_iterations = 1000;

    /// Starts the service; throws when it cannot.
    explicit ServiceFixture(std::string version_text = "1.3");
    ~ServiceFixture();
    ServiceFixture(const ServiceFixture&) = delete;
    ServiceFixture& operator=(const ServiceFixture&) = delete;

    /// "http://127.0.0.1:<port>" of base 1 and base 2.
    [[nodiscard]] std::string base1() const;
    [[nodiscard]] std::string base2() const;
    [[nodiscard]] tbs::Service& service();

    /// One POST of `body` under base 1 or 2, answered in full.
    ServiceReply post(int base, std::string_view path, std::string_view body) const;
    ServiceReply get(int base, std::string_view path) const;
    /// The reply text of a form post whose values are form-encoded here, in the given order.
    std::string form(int base, std::string_view path, FormFields fields) const;

    /// Registers an account (e-mail <name>@example.org); the reply word.
    std::string registrar(std::string_view name, std::string_view password) const;

  private:
    std::unique_ptr<tbs::Service> service_;
};

/// The body "a=1&b=2" with every value form-encoded.
std::string form_body(FormFields fields);

} // namespace tbtest
