#pragma once
// A match on the recording canvas: the game harness with the sprite names and the named sounds
// known (so looks and plays can be asked for), the match rooms registered and `rm_play`
// entered in the chosen mode.
//
//   tbtest::Partida p("2J-Combate-Offline");
//   p.hasta_go();                      // the countdown is over: the match runs
//   p.p1()->hspeed = 3;
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/audio.hpp"
#include "engine/io/files.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "tests/support/game_harness.hpp"

namespace tbtest {

inline constexpr std::string_view sonidos_partida[] = {"sfx_race1",
                                                       "sfx_race2",
                                                       "sfx_bump1",
                                                       "sfx_bump2",
                                                       "sfx_bump3",
                                                       "sfx_bump4",
                                                       "sfx_break_wood",
                                                       "sfx_fire_ring",
                                                       "sfx_alert",
                                                       "sfx_explosion",
                                                       "snd_combate",
                                                       "snd_aventura",
                                                       "sfx_electrocutado_shock",
                                                       "sfx_derramar_cubo",
                                                       "sfx_coin",
                                                       "sfx_crystal"};

class Partida {
  public:
    explicit Partida(std::string modo, const std::function<void(game::Global&)>& ajustes = {},
                     GameOptions o = {})
        : h(o) {
        (void)h.sprites.parse(tb::io::read_text_file(std::filesystem::path(TUMBOLT_ASSET_DIR) /
                                                     "sprites" / "manifest")
                                  .value_or(""));
        for (std::string_view s : sonidos_partida)
            sonidos.add(std::string(s), 30);
        h.game->services.sounds = &sonidos;
        h.global().modo_juego_nombre = std::move(modo);
        h.global().aviso_movimientos_bruscos = 1;
        if (ajustes) ajustes(h.global());
        game::register_match_rooms(*h.game);
        h.world().enter_room(h.world().room_id("rm_play"));
    }

    [[nodiscard]] tb::World& w() const { return h.world(); }
    [[nodiscard]] game::Global& g() const { return h.global(); }
    [[nodiscard]] game::CTRL_nivel& ctrl() const { return *w().first<game::CTRL_nivel>(); }
    [[nodiscard]] game::player1* p1() const { return w().first<game::player1>(); }
    [[nodiscard]] game::player2* p2() const { return w().first<game::player2>(); }
    /// Steps until the countdown is over (the match runs from the next frame on).
    void hasta_go() {
        (void)h.run_until(300, [&] { return ctrl().ready == -1; });
    }
    /// Whether a sound of that name was played since the log was last cleared.
    [[nodiscard]] bool sono(std::string_view nombre) const {
        const tb::SoundId id = sonidos.find(nombre);
        for (const auto& p : h.audio.log)
            if (p.sound == id) return true;
        return false;
    }
    /// Holds `tecla` (a script key name) from the `desde`-th coming frame up to, not including,
    /// the `hasta`-th (the script replaces any earlier one).
    void mantener(std::string_view tecla, int desde, int hasta) {
        const auto f = h.frame();
        h.script(std::to_string(f + desde) + " key down " + std::string(tecla) + "\n" +
                 std::to_string(f + hasta) + " key up " + std::string(tecla) + "\n");
    }

    tb::SoundTable sonidos; // first: the game's objects reach it until they are gone
    GameHarness h;
};

} // namespace tbtest
