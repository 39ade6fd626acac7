/*
 * Steers the CPU's combatant and its ghost by choosing one target a frame and nudging the velocity
 * toward it or away from it. ctrl_ia_hard is the combatant's entry: it deals with confusion first,
 * then hands the frame to ia_luchas or, while an interruption is under way, to the reaction for
 * the first interruption kind it finds. ia_luchas handles nearby hazards and leaves the rest to
 * ia_luchas_aux. ia_luchas_volver sorts the ghost's cases in the same manner and may end in a
 * revival. The pushes go through move_towards_point2, and detenido is the flag that switches the
 * combatant's drag on or off.
 */
#include "game/fight/ia_luchas.hpp"

#include <array>
#include <limits>

#include "engine/core/maths.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {

constexpr double acercarse = 8, huir = -8;
// Stands for the distance to a target that does not exist, so a test such as "nearer than 200"
// fails for a null pointer and the code behind it may dereference without a check of its own.
constexpr double lejos = std::numeric_limits<double>::infinity();
constexpr std::array<double, 5> desvios{-10, -5, 0, 5, 10};

double distancia(const tb::Instance& a, const tb::Instance* b) {
    return b ? tb::point_distance(a.x, a.y, b->x, b->y) : lejos;
}

template <class T> T* mas_cerca(const tb::Instance& self) {
    return self.world().nearest<T>(self.x, self.y);
}

void hacia(tb::Instance& self, const tb::Instance& o, double signo) {
    move_towards_point2(self, o.x, o.y, signo);
}

// A steering step toward a random offset of -10 to 10 on each axis.
void paso_al_azar(tb::Instance& self) {
    tb::Random& r = self.world().rng();
    // Only the sign of the offset matters to the steering step: -10 and -5 push alike, and 0
    // leaves that axis's speed as it was.
    const double dx = r.choose(std::span<const double>(desvios));
    const double dy = r.choose(std::span<const double>(desvios));
    move_towards_point2(self, self.x + dx, self.y + dy, acercarse);
}

// The wander step: a random steering step with probability 0.3 and the drag off, else the
// drag on. The ghost has no `detenido` and its own drag, so for it only the push counts.
void vagar(tb::Instance& self, int* detenido) {
    if (self.world().rng().random(100) < 30) {
        paso_al_azar(self);
        if (detenido) *detenido = 0;
    } else if (detenido) {
        *detenido = 1;
    }
}
void vagar(player_model& p) {
    vagar(p, &p.detenido);
}

// Coin rush without coins, and the prize boxes once both are taken: chase the rival while
// armed, keep away from an armed rival, else wander.
void segun_anillo(player_model& p) {
    player1* p1 = p.world().first<player1>();
    // The CPU's own powerup is tested before the rival's, so when both are armed it attacks.
    if (!p1) {
        vagar(p);
    } else if (p.powerup == 1) {
        hacia(p, *p1, acercarse);
        p.detenido = 0;
    } else if (p1->powerup == 1) {
        hacia(p, *p1, huir);
        p.detenido = 0;
    } else {
        vagar(p);
    }
}

} // namespace

// ---- steering step -----------------------------------------------------------------------------

void move_towards_point2(tb::Instance& self, double tx, double ty, double signo) {
    // The axes are handled apart, each with its own bound of 8. Approaching a target on the right,
    // a speed of 7 becomes 8.5 and is cut to 8, while 12 drops straight to 8; with the target on
    // the left, 12 only falls to 10.5.
    self.hspeed = paso_eje(self.hspeed, self.x, tx, signo);
    self.vspeed = paso_eje(self.vspeed, self.y, ty, signo);
}

// ---- combatant ---------------------------------------------------------------------------------

void ctrl_ia_hard(player_model& p) {
    tb::World& w = p.world();
    // Done ahead of the confusion branch, which returns early, so both flags are raised in
    // confused frames too.
    if (CTRL_nivel* c = ctrl_nivel(w)) {
        c->recordar_ctrls_P2 = 1;
        c->recordar_ctrls_P2R = 1;
    }
    if (p.powerup == 2) {
        // Confused: slow to a drift of 0.5 along the same direction.
        if (p.speed() > 1) p.set_speed(p.speed() - 1);
        // A speed of 3 goes to 2 in one frame; in the next it goes to 1, falls under 1.5 and is
        // set to 0.5. From there the first test no longer applies and 0.5 is simply set again.
        if (p.speed() < 1.5) p.set_speed(0.5);
        return;
    }
    // The order of the chain decides when objects of several interruption kinds exist together:
    // the lowest number wins.
    if (warning_de(w) == 0) {
        ia_luchas(p);
    } else if (w.any<interrupcion1>()) {
        ia_luchas_interrupcion1(p);
    } else if (w.any<interrupcion2>()) {
        ia_luchas_interrupcion2(p);
    } else if (w.any<interrupcion3>()) {
        ia_luchas_interrupcion3(p);
    } else if (w.any<interrupcion4>()) {
        ia_luchas_interrupcion4(p);
    } else if (w.any<interrupcion5>()) {
        ia_luchas_interrupcion5(p);
    } else if (w.any<interrupcion6>()) {
        ia_luchas_interrupcion6(p);
    } else if (w.any<interrupcion7>()) {
        ia_luchas_interrupcion7(p);
    } else if (w.any<interrupcion8>()) {
        ia_luchas_interrupcion8(p);
    } else if (w.any<interrupcion9>()) {
        ia_luchas_interrupcion9(p);
    } else {
        vagar(p); // the WARNING banner, or the frame before the prize boxes appear
    }
}

void ia_luchas(player_model& p) {
    const auto* pinchos = mas_cerca<objeto_bola_pinchos>(p);
    if (distancia(p, pinchos) < ia_huir_pinchos) {
        hacia(p, *pinchos, huir);
        p.detenido = 0;
        return;
    }
    const auto* bomba = mas_cerca<objeto_bomba>(p);
    // The distance test must come first, since it is what rules out a null bomba. A bomb at 150
    // pixels with 200 frames left is passed over here; at 179 frames it is fled.
    if (distancia(p, bomba) < ia_huir_bomba && bomba->time < ia_mecha_peligrosa) {
        hacia(p, *bomba, huir);
        p.detenido = 0;
        return;
    }
    ia_luchas_aux(p);
}

void ia_luchas_aux(player_model& p) {
    tb::World& w = p.world();
    if (p.powerup == 1) {
        const auto* bomba = mas_cerca<objeto_bomba>(p);
        // No fuse test here: bombs under 180 frames and nearer than 200 pixels were already fled
        // in ia_luchas, so this keeps an armed CPU 160 pixels away from those with a longer fuse.
        if (distancia(p, bomba) < ia_huir_bomba_armado) {
            hacia(p, *bomba, huir);
            p.detenido = 0;
        } else if (const player1* p1 = w.first<player1>()) {
            hacia(p, *p1, acercarse);
            p.detenido = 0;
        } else {
            vagar(p);
        }
        return;
    }
    // Prizes first, then a crate (it drops one of them); `detenido` stays as it was.
    if (const auto* i1 = mas_cerca<item_powerup1>(p)) {
        hacia(p, *i1, acercarse);
    } else if (const auto* i2 = mas_cerca<item_powerup2>(p)) {
        hacia(p, *i2, acercarse);
    } else if (const auto* caja = mas_cerca<objeto_caja_madera>(p)) {
        hacia(p, *caja, acercarse);
    } else if (w.any<objeto_bola_pinchos>()) {
        // Unarmed and with nothing to collect, the CPU goes for the rival while a spike ball is
        // about. Coming from ia_luchas, that ball is at least 200 pixels from the CPU.
        if (const player1* p1 = w.first<player1>()) {
            hacia(p, *p1, acercarse);
            p.detenido = 0;
        } else {
            vagar(p);
        }
    } else {
        vagar(p);
    }
}

// ---- interruptions -----------------------------------------------------------------------------

void ia_luchas_interrupcion1(player_model& p) {
    const auto* o = p.world().first<interrupcion1>();
    // With the object at y 400, the CPU reacts at any y above 120. The step aims at the CPU's own
    // y, so the vertical speed stays unchanged, and an equal x counts as being on the right side.
    if (o && p.y > o->y - 280) {
        // Sideways out of the falling object's column.
        move_towards_point2(p, p.x < o->x ? p.x - 100 : p.x + 100, p.y, acercarse);
        p.detenido = 0;
    } else {
        vagar(p);
    }
}

void ia_luchas_interrupcion2(player_model& p) {
    if (const auto* moneda = mas_cerca<coin>(p)) {
        hacia(p, *moneda, acercarse);
        p.detenido = 0;
    } else {
        segun_anillo(p);
    }
}

void ia_luchas_interrupcion3(player_model& p) {
    tb::World& w = p.world();
    const auto* cerca = w.nearest<interrupcion3>(p.x, p.y);
    // Nearest and furthest together cover both boxes; with a single box left they are the same
    // object. A box whose bajar is not 0 is no longer a target, and segun_anillo takes over when
    // neither qualifies.
    const auto* lejana =
        static_cast<const interrupcion3*>(w.furthest(interrupcion3::kind_info.id, p.x, p.y));
    if (cerca && cerca->bajar == 0)
        hacia(p, *cerca, acercarse);
    else if (lejana && lejana->bajar == 0)
        hacia(p, *lejana, acercarse);
    else
        segun_anillo(p);
}

void ia_luchas_interrupcion4(player_model& p) {
    // Without such a spot the velocity and detenido both stay as they were.
    if (const auto* sitio = mas_cerca<interrupcion4c>(p)) {
        hacia(p, *sitio, acercarse);
        p.detenido = 0;
    }
}

void ia_luchas_interrupcion5(player_model& p) {
    tb::World& w = p.world();
    const auto* q = w.first<interrupcion5>();
    if (!q || q->texto == "\xC2\xBF\xC2\xBF??" || q->time > 5) {
        vagar(p);
        return;
    }
    const double W = w.room_width, H = w.room_height;
    // hazar picks the corner, 120 pixels in from the walls: in a room of 1072 x 603, 2 gives (952,
    // 120), 3 gives (120, 483) and 4 gives (952, 483). Other values give (120, 120).
    const double cx = (q->hazar == 2 || q->hazar == 4) ? W - 120 : 120;
    const double cy = (q->hazar == 3 || q->hazar == 4) ? H - 120 : 120;
    move_towards_point2(p, cx, cy, acercarse);
    p.detenido = 0;
}

void ia_luchas_interrupcion6(player_model& p) {
    // Nine frames in ten go to the wander step, which itself pushes only 30 times in 100, so a
    // random push comes in about 27 frames of 100 and a pull in 10.
    if (p.world().rng().random(100) < 90) {
        vagar(p);
    } else {
        move_towards_point2(p, p.x - 10, p.y, acercarse); // a pull on the rope
        p.detenido = 0;
    }
}

void ia_luchas_interrupcion7(player_model& p) {
    const auto* cohete = p.world().first<interrupcion7>();
    // A missing rocket counts as infinitely far and ends in the wander step, so the other branch
    // has a valid pointer.
    if (distancia(p, cohete) > 400) {
        vagar(p);
    } else {
        hacia(p, *cohete, huir);
        p.detenido = 0;
    }
}

void ia_luchas_interrupcion8(player_model& p) {
    const auto* cohete = mas_cerca<interrupcion8b>(p);
    if (!cohete) return;
    if (distancia(p, cohete) > 900) {
        vagar(p);
    } else {
        hacia(p, *cohete, huir);
        p.detenido = 0;
    }
}

void ia_luchas_interrupcion9(player_model& p) {
    tb::World& w = p.world();
    const auto* maldicion = w.first<interrupcion9>();
    if (!maldicion) {
        vagar(p);
        return;
    }
    // The curse names its holder by instance id, which decides whether the CPU chases to hand it
    // over or keeps 400 pixels away from it.
    const bool mia = maldicion->objetivo == p.id();
    if (mia) {
        // Pass it on: to player 1, or to player 1's ghost.
        const tb::Instance* rival = w.first<player1>();
        if (!rival) rival = w.first<player1_regreso>();
        if (rival) {
            hacia(p, *rival, acercarse);
            p.detenido = 0;
        } else {
            vagar(p);
        }
    } else if (distancia(p, maldicion) > 400) {
        vagar(p);
    } else {
        hacia(p, *maldicion, huir);
    }
}

// ---- ghost -------------------------------------------------------------------------------------

void ia_luchas_volver(player2_regreso& g) {
    tb::World& w = g.world();
    if (w.any<interrupcion4>()) {
        // No early revival under the laser: only toward a safe spot.
        if (const auto* sitio = mas_cerca<interrupcion4c>(g)) hacia(g, *sitio, acercarse);
        return;
    }
    // Comes before the rules that can revive, so the ghost flees at any distance and does not come
    // back while one of these exists.
    if (const auto* cohete = mas_cerca<interrupcion8b>(g)) {
        hacia(g, *cohete, huir);
        return;
    }
    const bool gigante = w.any<interrupcion1>();
    if (const player1* p1 = w.first<player1>()) {
        // The ghost tries to revive when player 1 is unarmed and no interrupcion1 exists. With
        // that object present it wanders, whether player 1 is armed or not; otherwise it flees an
        // armed player 1.
        if (p1->powerup != 1 && !gigante)
            ia_luchas_volver_aux(g);
        else if (gigante)
            vagar(g, nullptr);
        else
            hacia(g, *p1, huir);
    } else if (gigante) {
        vagar(g, nullptr);
    } else {
        ia_luchas_volver_aux(g);
    }
}

void ia_luchas_volver_aux(player2_regreso& g) {
    tb::World& w = g.world();
    const tb::Instance* peligro = nullptr;
    double umbral = 0;
    if (const auto* pinchos = mas_cerca<objeto_bola_pinchos>(g)) {
        peligro = pinchos; // bombs are not looked at while a spike ball exists
        umbral = ia_volver_pinchos;
    } else if (const auto* bomba = w.nearest<objeto_bomba>(g.x, g.y)) {
        peligro = bomba;
        umbral = ia_volver_bomba;
    }
    // A hazard beyond its threshold does not stop a revival: with a spike ball at 250 pixels the
    // ghost revives if libre() holds, and at 199 it flees first.
    if (peligro && distancia(g, peligro) < umbral)
        hacia(g, *peligro, huir);
    else if (g.libre())
        g.revivir();
    else
        paso_al_azar(g);
}

} // namespace game
