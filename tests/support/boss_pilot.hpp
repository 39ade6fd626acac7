#pragma once
// A pilot that plays a boss fight as a watching player would: each frame it looks at where
// things are, picks a point to go to by its plan for the boss, and holds the arrow keys that
// lead player 1 there. It touches nothing but the input: every key goes through the harness's
// input events, so the fight is played exactly as by hand.
//
//   tbtest::PilotoBoss piloto(h);
//   for (int f = 0; f < 20000 && !w.any<game::fin_del_juego>(); ++f) piloto.paso();
//
// Plans:
//   boss 1 — while a bomb is about, stand just beside the boss so that the bomb, which homes on
//            player 1, blows up next to it;
//   boss 2 — while the swarm is about, stand just beside the boss so that the swarm, chasing
//            player 1, runs into it;
//   boss 3 — the bomb as for boss 1 (its blast breaks the shield), then kick the water bucket
//            and the lit bulb into the boss: go behind the prop and run through it at the boss;
//   boss 4 — once picking is open, go under the cup whose cheese flag is set (as a player who
//            followed the shuffle knows it) and up into it; then kick the cheese over the boss
//            and leave it there, so that the rat coming up for it runs into the boss;
//   boss 5 — in the pong, while the ball is on its half, kick it at the right edge on the side
//            away from the boss; in the breakout, kick the old phone at the boss, leaving it
//            alone while it lies near a side wall (pinned there, neither would move).
//   boss 6 — kick the breaker at the nearest diamond until the prize comes out, kick the prize
//            into the shield, then the breaker into the bare boss;
//   boss 7 — run through each suitcase not tried yet until the bomb comes out, then the bomb
//            as for boss 1;
//   boss 8 — kick the nearest orange into the juicer, then the full glass into the boss,
//            never stepping near the electric shield.
//   Otherwise wait low in the middle of the arena.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>

#include "game/arena/boss1.hpp"
#include "game/arena/boss2.hpp"
#include "game/arena/boss3.hpp"
#include "game/arena/boss4.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/boss6.hpp"
#include "game/arena/boss7.hpp"
#include "game/arena/boss8.hpp"
#include "game/arena/mecanicas.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "tests/support/game_harness.hpp"

namespace tbtest {

class PilotoBoss {
  public:
    explicit PilotoBoss(GameHarness& h) : h_(h) {}

    /// Chooses this frame's keys and steps the frame.
    void paso() {
        double gx = 0, gy = 0;
        sin_frenar_ = false;
        const bool hay = destino(gx, gy);
        const tb::Instance* yo = cuerpo();
        std::array<bool, 4> quiero{}; // left, right, up, down
        if (hay && yo) {
            const double dx = gx - yo->x, dy = gy - yo->y;
            // Lead the target by the present speed, so the body slows before it arrives.
            const double frena = sin_frenar_ ? 0 : 6;
            const double px = dx - yo->hspeed * frena, py = dy - yo->vspeed * frena;
            quiero[0] = px < -margen;
            quiero[1] = px > margen;
            quiero[2] = py < -margen;
            quiero[3] = py > margen;
        }
        for (std::size_t i = 0; i < teclas.size(); ++i) {
            if (quiero[i] != pulsada_[i]) {
                h_.send(quiero[i] ? ev::key_down(teclas[i]) : ev::key_up(teclas[i]));
                guion += std::to_string(h_.frame() + 1) + (quiero[i] ? " key down " : " key up ") +
                         tb::key_name(teclas[i]) + "\n";
            }
            pulsada_[i] = quiero[i];
        }
        h_.step();
        // Nobody reads what a fight draws, and a long fight would pile up its every command.
        h_.canvas.clear();
    }

    /// Every key event sent so far, in the input-script form (for keeping a fight as a replay).
    std::string guion;

  private:
    static constexpr std::array<int, 4> teclas{tb::vk_left, tb::vk_right, tb::vk_up, tb::vk_down};
    static constexpr double margen = 6;

    [[nodiscard]] tb::World& w() const { return h_.world(); }

    [[nodiscard]] const tb::Instance* cuerpo() const {
        if (const auto* p = w().first<game::player1>()) return p;
        return w().first<game::player1_regreso>();
    }

    /// A point the body may stand on in a boss arena, away from the margins that would move it.
    [[nodiscard]] std::pair<double, double> dentro(double x, double y) const {
        return {std::clamp(x, 70.0, w().room_width - 70.0),
                std::clamp(y, 150.0, w().room_height - 160.0)};
    }

    /// Beside the boss, on the side where player 1 already is.
    bool al_lado(const tb::Instance& jefe, double& gx, double& gy) const {
        const tb::Instance* yo = cuerpo();
        const double lado = (yo && yo->x < jefe.x) ? -1 : 1;
        gx = jefe.x + lado * 95;
        gy = jefe.y;
        return true;
    }

    /// Behind the prop as seen from the boss, then straight through it at the boss at full
    /// speed, so the kick sends it on along the same line.
    bool patear_hacia(const tb::Instance& prop, const tb::Instance& jefe, double& gx, double& gy) {
        return patear_a(prop, jefe.x, jefe.y, gx, gy);
    }

    /// As patear_hacia, at the point (tx, ty).
    bool patear_a(const tb::Instance& prop, double tx, double ty, double& gx, double& gy) {
        const tb::Instance* yo = cuerpo();
        double ux = prop.x - tx, uy = prop.y - ty;
        const double d = std::max(1.0, std::hypot(ux, uy));
        ux /= d;
        uy /= d;
        const auto [bx, by] = dentro(prop.x + ux * 110, prop.y + uy * 110);
        if (cargando_ == 0 && yo && std::hypot(yo->x - bx, yo->y - by) < 25) cargando_ = 50;
        if (cargando_ > 0) {
            --cargando_;
            sin_frenar_ = true;
            gx = prop.x - ux * 300;
            gy = prop.y - uy * 300;
            return true;
        }
        gx = bx;
        gy = by;
        // Go round the prop, not through it: while it lies near the way there, head for a
        // point beside it on player 1's side first.
        if (yo) {
            const double sx = bx - yo->x, sy = by - yo->y;
            const double largo = std::max(1.0, std::hypot(sx, sy));
            const double t = std::clamp(
                ((prop.x - yo->x) * sx + (prop.y - yo->y) * sy) / (largo * largo), 0.0, 1.0);
            const double cx = yo->x + sx * t - prop.x, cy = yo->y + sy * t - prop.y;
            if (std::hypot(cx, cy) < 70) {
                double px = -uy, py = ux; // across the boss-prop line
                if (px * (yo->x - prop.x) + py * (yo->y - prop.y) < 0) {
                    px = -px;
                    py = -py;
                }
                const auto [wx, wy] = dentro(prop.x + px * 100, prop.y + py * 100);
                gx = wx;
                gy = wy;
            }
        }
        return true;
    }

    bool destino(double& gx, double& gy) {
        tb::World& m = w();
        if (const auto* j = m.first<game::boss1>()) {
            if (m.any<game::objeto_bomba>()) return al_lado(*j, gx, gy);
            return abajo(gx, gy);
        }
        if (const auto* j = m.first<game::boss2>()) {
            if (m.any<game::boss2e>()) return al_lado(*j, gx, gy);
            return abajo(gx, gy);
        }
        if (const auto* j = m.first<game::boss3>()) {
            if (m.any<game::boss3b>() && m.any<game::objeto_bomba>()) return al_lado(*j, gx, gy);
            const tb::SpriteId bombilla = h_.game->sprite("spr_bombilla_lluvia_deco");
            const game::objeto_rebotador* prop = nullptr;
            m.each<game::objeto_rebotador>([&](game::objeto_rebotador& r) {
                if (r.jugar != 1) return;
                const bool cubo = r.is_a(game::objeto_cubo_agua::kind_info.id) && j->fuego_on == 1;
                const bool luz = r.sprite_index == bombilla && j->fuego_on == 0;
                if (cubo || luz) prop = &r;
            });
            if (prop) return patear_hacia(*prop, *j, gx, gy);
        }
        if (const auto* j = m.first<game::boss6>()) return plan_boss6(*j, gx, gy);
        if (const auto* j = m.first<game::boss7>()) return plan_boss7(*j, gx, gy);
        if (const auto* j = m.first<game::boss8>()) return plan_boss8(*j, gx, gy);
        if (const auto* j = m.first<game::boss4>()) return plan_boss4(*j, gx, gy);
        if (const auto* j = m.first<game::boss5>()) return plan_boss5(*j, gx, gy);
        return abajo(gx, gy);
    }

    bool plan_boss4(const game::boss4& j, double& gx, double& gy) {
        tb::World& m = w();
        const auto* mesa = m.first<game::boss4c>();
        const tb::Instance* yo = cuerpo();
        if (mesa && !mesa->visible && mesa->fin == 0 && yo) {
            const game::boss4d* vaso = nullptr;
            m.each<game::boss4d>([&](game::boss4d& v) {
                if (v.queso == 1) vaso = &v;
            });
            if (vaso) {
                // Under it first, so the way up passes no other cup.
                const bool debajo = std::fabs(yo->x - vaso->x) < 12;
                sin_frenar_ = debajo;
                gx = vaso->x;
                gy = debajo ? vaso->y : 440;
                return true;
            }
        }
        if (const auto* queso = m.first<game::boss4e>()) {
            if (queso->y < j.y - 30 && std::fabs(queso->x - j.x) < 70) return abajo(gx, gy);
            return patear_a(*queso, j.x, 60, gx, gy);
        }
        return abajo(gx, gy);
    }

    bool plan_boss5(const game::boss5& j, double& gx, double& gy) {
        tb::World& m = w();
        const double W = m.room_width, H = m.room_height;
        if (const auto* pelota = m.first<game::boss5d>()) {
            if (pelota->x > W / 2 - 40) {
                cargando_ = 0;
                gx = W / 4;
                gy = std::clamp(pelota->y, 150.0, H - 160.0);
                return true;
            }
            const double ty = j.y < H / 2 ? H - 90.0 : 90.0;
            return patear_a(*pelota, W + 40.0, ty, gx, gy);
        }
        const game::boss5g* movil = m.first<game::boss5g>();
        if (movil && movil->jugar == 1 && movil->x > 110 && movil->x < W - 110)
            return patear_hacia(*movil, j, gx, gy);
        return abajo(gx, gy);
    }

    bool plan_boss6(const game::boss6& jefe, double& gx, double& gy) {
        tb::World& m = w();
        const game::boss6c* escudo = m.first<game::boss6c>();
        const game::boss6f* premio = m.first<game::boss6f>();
        if (escudo && premio && premio->jugar == 1) return patear_hacia(*premio, *escudo, gx, gy);
        const game::boss6e* rompedor = m.first<game::boss6e>();
        if (!rompedor || rompedor->jugar != 1) return abajo(gx, gy);
        if (!escudo) return patear_hacia(*rompedor, jefe, gx, gy);
        const game::boss6d* diamante = nullptr;
        double mejor = 1e18;
        m.each<game::boss6d>([&](game::boss6d& d) {
            const double dd = std::hypot(d.x - rompedor->x, d.y - rompedor->y);
            if (d.jugar == 1 && dd < mejor) {
                mejor = dd;
                diamante = &d;
            }
        });
        if (!diamante) return abajo(gx, gy);
        return patear_hacia(*rompedor, *diamante, gx, gy);
    }

    bool plan_boss7(const game::boss7& jefe, double& gx, double& gy) {
        tb::World& m = w();
        if (m.any<game::objeto_bomba>()) {
            probadas_.clear();
            return al_lado(jefe, gx, gy);
        }
        const tb::Instance* yo = cuerpo();
        const game::boss7d* maleta = nullptr;
        double mejor = 1e18;
        m.each<game::boss7d>([&](game::boss7d& s) {
            if (s.jugar != 1 || probadas_.count(s.id()) != 0) return;
            const double d = yo ? std::hypot(s.x - yo->x, s.y - yo->y) : 0;
            if (yo && d < 45) probadas_.insert(s.id());
            if (d < mejor) {
                mejor = d;
                maleta = &s;
            }
        });
        if (!maleta) {
            probadas_.clear();
            return abajo(gx, gy);
        }
        return patear_hacia(*maleta, jefe, gx, gy);
    }

    bool plan_boss8(const game::boss8& jefe, double& gx, double& gy) {
        tb::World& m = w();
        const tb::Instance* yo = cuerpo();
        // Held fast against a prop (the body stops dead for a while): back off to the middle
        // for a second before trying again.
        if (yo && std::hypot(yo->x - quieto_x_, yo->y - quieto_y_) < 0.01) {
            if (++atasco_ > 30) apartarse_ = 60;
        } else {
            atasco_ = 0;
        }
        if (yo) {
            quieto_x_ = yo->x;
            quieto_y_ = yo->y;
        }
        if (apartarse_ > 0) {
            --apartarse_;
            atasco_ = 0;
            cargando_ = 0;
            gx = m.room_width / 2.0;
            gy = m.room_height / 2.0 + 60;
            return true;
        }
        bool hay = false;
        if (const auto* e = m.first<game::exprimidor>()) {
            const game::objeto_rebotador* naranja = nullptr;
            double mejor = 1e18;
            m.each<game::objeto_rebotador>([&](game::objeto_rebotador& o) {
                const double d = yo ? std::hypot(o.x - yo->x, o.y - yo->y) : 0;
                if (o.jugar == 1 && d < mejor) {
                    mejor = d;
                    naranja = &o;
                }
            });
            if (naranja) hay = patear_a(*naranja, e->x, e->y - 10, gx, gy);
        } else {
            m.each<game::boss8d>([&](game::boss8d& v) {
                if (!hay && v.image_index == 0) hay = patear_hacia(v, jefe, gx, gy);
            });
        }
        if (!hay) return abajo(gx, gy);
        // The shield breaks whoever touches it: keep the goal well outside it.
        if (const auto* escudo = m.first<game::boss8c>()) {
            const double lejos = 112 + 120;
            const double dx = gx - escudo->x, dy = gy - escudo->y;
            const double d = std::hypot(dx, dy);
            if (d < lejos) {
                const double ux = d > 1 ? dx / d : 0, uy = d > 1 ? dy / d : 1;
                gx = escudo->x + ux * lejos;
                gy = escudo->y + uy * lejos;
                sin_frenar_ = false;
            }
        }
        return true;
    }

    bool abajo(double& gx, double& gy) const {
        cargando_ = 0;
        gx = w().room_width / 2.0;
        gy = w().room_height - 160.0;
        return true;
    }

    GameHarness& h_;
    std::array<bool, 4> pulsada_{};
    mutable int cargando_ = 0;
    bool sin_frenar_ = false;
    std::unordered_set<tb::Handle> probadas_; // boss 7's suitcases already run through
    double quieto_x_ = 0, quieto_y_ = 0;      // boss 8: where the body stood last frame
    int atasco_ = 0, apartarse_ = 0;          // boss 8: frames held fast, frames backing off
};

} // namespace tbtest
