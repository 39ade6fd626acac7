#include "game/shell/game.hpp"

#include <memory>

#include "game/shell/global_fields.hpp"
#include "game/shell/startup.hpp"

namespace game {

namespace {
// Stand-ins for services nobody plugged in: offline, silent, forgetful.
struct Fallbacks {
    tb::io::OfflineHttp http;
    tb::io::MemoryCredentialStore credentials;
    tb::io::FixedClock clock;
    tb::io::NoAdverts adverts;
    HeadlessDisplay display;
};
} // namespace

Game::Game(tb::Canvas& canvas, tb::Audio& audio, Paths p, Services s)
    : world(canvas, audio), paths(std::move(p)), services(s) {
    world.set_user(this);
    auto fb = std::make_shared<Fallbacks>();
    if (!services.http) services.http = &fb->http;
    if (!services.credentials) services.credentials = &fb->credentials;
    if (!services.clock) services.clock = &fb->clock;
    if (!services.adverts) services.adverts = &fb->adverts;
    if (!services.display) services.display = &fb->display;
    get_nivel = get_nivel_sin_tabla;
    cargar_personajes_default = [](Game&) {};
    world.add_system(&frame_rate);
    // The shared globals are part of every frame's state hash (replays and LAN checks see them).
    world.hash_extra = [this](tb::StateHasher& h) { hash_globals(global, h); };
    fallbacks_ = std::move(fb);
}

} // namespace game
