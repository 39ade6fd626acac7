#pragma once
// The game against our own web service, in-process on loopback: real HTTP through the curl
// client, with every request answered by the next frame. Each poll waits (a few seconds at
// most) until the requests in flight have finished, so a scenario steps like one on the
// scripted service and never depends on the machine's speed.
#include <chrono>
#include <thread>

#include "platform/curl/curl_http.hpp"
#include "platform/sdl/sdl_image.hpp"
#include "tests/game/online/web_fixture.hpp"
#include "tests/support/service_fixture.hpp"

namespace webtest {

class HttpEsperado : public tb::io::Http {
  public:
    int post_form(const std::string& url, const tb::io::FormFields& fields) override {
        return curl_.post_form(url, fields);
    }
    int get(const std::string& url) override { return curl_.get(url); }
    void poll(const std::function<void(tb::AsyncEvent)>& sink) override {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        curl_.poll(sink);
        while (curl_.in_flight() > 0 && std::chrono::steady_clock::now() < limite) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            curl_.poll(sink);
        }
    }

  private:
    tb::platform::CurlHttp curl_;
};

class EnServicio : public Web {
  protected:
    EnServicio() {
        servicio = &real;
        base1 = svc.base1();
        base2 = svc.base2();
        images = &png;
        con_sprites = true;
        build(tb::io::Platform::Desktop);
    }
    void entrar_cuenta(const std::string& nombre, const std::string& password) {
        gl().cuenta_nombre = nombre;
        gl().cuenta_password = password;
        gl().cuenta_conectada = 1;
    }

    tbtest::ServiceFixture svc;
    HttpEsperado real;
    tbsdl::SdlImageCodec png;
};

} // namespace webtest
