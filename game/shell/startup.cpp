#include "game/shell/startup.hpp"

#include <cstdint>

#include "engine/draw/image_codec.hpp"
#include "engine/io/files.hpp"
#include "game/shell/build_settings.hpp"
#include "game/shell/save_file.hpp"

namespace game {

void variables::on_create() {
    visible = false;
    iniciar_juego(game());
}

void test::on_create() {
    visible = false;
    Game& g = game();
    const tb::SpriteId s = g.sprite("spr_title_letras");
    if (s == tb::no_sprite || !g.services.images) return;
    const tb::Image img = g.canvas().image_from_sprite(s, 0);
    if (img.width <= 0 || img.height <= 0) return;
    const auto png = g.services.images->encode_png(img);
    if (!png) return;
    (void)tb::io::write_file_atomic(
        g.paths.work / "sol.png",
        std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
}

int calcular_game_width(int w, int h) {
    constexpr int min_width = 900;
    if (w <= 0 || h <= 0) return min_width;
    // round(603 w / h) in whole numbers, so an exact half (some phone displays give one)
    // always goes up rather than wherever floating point lands it.
    const long long num = 2LL * 603 * w + h;
    const long long width = num / (2LL * h);
    return width < min_width ? min_width : static_cast<int>(width);
}

void get_nivel_sin_tabla(Game& game, std::string_view id) {
    Global& g = game.global;
    g.registro_nivel() = RegistroNivel{};
    if (id != "X_X") {
        g.cancion_sonando_actual = 4;
        g.archivo_player2 = g.archivo_player1;
    }
}

void iniciar_juego(Game& game) {
    Global& g = game.global;
    // 1. Both text tables, Spanish then English. A table that fails to load gives "" for its
    //    texts; the game still runs.
    (void)game.texts.cargar_idiomas(game.paths.assets);
    // 2. The built-in characters, on the very first run.
    if (game.cargar_personajes_default) game.cargar_personajes_default(game);
    // 3.
    g.version_actual = "1.3";
    // 4. A different random sequence every run.
    {
        const tb::io::LocalTime t = game.services.clock->local_time();
        const auto seed =
            static_cast<std::uint64_t>(game.services.clock->steady_ms()) * 1000003ULL ^
            (static_cast<std::uint64_t>(t.year) << 40) ^
            (static_cast<std::uint64_t>(t.month) << 32) ^
            (static_cast<std::uint64_t>(t.day) << 24) ^ (static_cast<std::uint64_t>(t.hour) << 16) ^
            (static_cast<std::uint64_t>(t.minute) << 8) ^ static_cast<std::uint64_t>(t.second);
        game.world.rng().reseed(seed);
    }
    // 5. Screen size.
    g.game_height = 603;
    g.game_width = calcular_game_width(game.services.display->display_width(),
                                       game.services.display->display_height());
    // 6. Run-only globals (the other subsystems' shared run state with them).
    static_cast<RunGlobals&>(g) = RunGlobals{};
    static_cast<SharedRunGlobals&>(g) = SharedRunGlobals{};
    g.aventura_proximo_nombre.clear();
    g.aventura_flag_victoria_excepcional = 0;
    // 7. Campaign progress.
    for (int i = 0; i < part_slots; ++i) {
        g.aventura_nivel_superado[i].fill(0);
        g.first_time_mundo_aventura[i] = 0;
        g.comprado_mundo_aventura[i] = 0;
    }
    // 8. The level record cleared.
    if (game.get_nivel)
        game.get_nivel(game, "0-0");
    else
        get_nivel_sin_tabla(game, "0-0");
    // 9.
    g.servidor_cliente_online = 0;
    g.aviso_movimientos_bruscos = 0;
    // 10. Saved globals.
    static_cast<SavedGlobals&>(g) = SavedGlobals{};
    g.cuenta_conectada = 0;
    // 11.
    cargar_partida(game);
    // 12.
    g.transicion_fade_out = 0;
    g.title_screen_come_from = 0;
    g.intro_niveles_combate_o_menu = 0;
    // 13.
    game.audio().set_master_gain(g.volumen_encendido != 0 ? 1.0 : 0.0);
    // 14. Adverts (the service does nothing off phones).
    g.publicidad_id = std::string(build::banner_unit_id);
    g.intersticial_id = std::string(build::interstitial_unit_id);
    game.services.adverts->initialise(g.intersticial_id);
    // 15. The first run goes to the language choice; its room set-up saves the 1.
    if (g.first_time_playing_tmb == 0) {
        g.first_time_playing_tmb = 1;
        game.world.room_goto("rm_intro_idioma");
    } else {
        game.world.room_goto("rm_load_data");
    }
}

void reiniciar_juego(Game& game) {
    game.audio().stop_all();
    game.world.room_goto(rm_inicio);
}

void borrar_partida_y_reiniciar(Game& game) {
    borrar_partida(game);
    reiniciar_juego(game);
}

} // namespace game
