/*
 * Looks up the stage's three picture names and writes them into the room's first three background
 * layers, once, on creation.
 */
#include "game/arena/decorados.hpp"

namespace game {

void draw_decorados::on_create() {
    const DecoradoEscenario& d = decorado_de(global().escenario_skin);
    tb::World& w = world();
    // Only ever grows the list, so layers past the third are kept.
    if (w.backgrounds.size() < 3) w.backgrounds.resize(3);
    const std::array<std::string_view, 3> capas{d.capa0, d.capa1, d.capa2};
    for (std::size_t i = 0; i < capas.size(); ++i) {
        tb::BackgroundLayer& l = w.backgrounds[i];
        l = tb::BackgroundLayer{};
        l.sprite = game().sprite(capas[i]);
        l.tile_h = l.tile_v = false;
        l.visible = true;
    }
}

} // namespace game
