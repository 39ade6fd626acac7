#include "game/fight/seams.hpp"

#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

void ctrl_ia_hard(player_model& p) {
    p.detenido = 1; // it lets the body coast, so the drag brings it back to a slow drift
    if (CTRL_nivel* c = ctrl_nivel(p.world())) {
        if (p.lado == "L")
            c->recordar_ctrls_P2 = 1;
        else
            c->recordar_ctrls_P1 = 1;
    }
}

void ia_luchas_volver(player2_regreso& g) {
    if (g.libre()) g.revivir();
}

void mover_raton(Object&) {}

void clicar_raton(Object&, int) {}

} // namespace game
