#pragma once
// The boss bodies and the boss arena's barriers, as plain kinds: a boss stands where the
// controller made it (its fight comes with the bosses); player 1's ghost cannot pass one.
// The barriers put the ceiling and floor bars in place.
#include "game/shell/game.hpp"

namespace game {

/// What every boss body is for the ghost: a body it steps back from. Not solid.
class boss_cuerpo : public Object {
    TB_KIND(boss_cuerpo, Object, 4200)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

#define TB_BOSS(Name, Id)                                                                          \
    class Name : public boss_cuerpo {                                                              \
        TB_KIND(Name, boss_cuerpo, Id)                                                             \
    };
TB_BOSS(boss1, 70)
TB_BOSS(boss2, 74)
TB_BOSS(boss3, 83)
TB_BOSS(boss3b, 84)
TB_BOSS(boss6, 100)
TB_BOSS(boss7, 106)
TB_BOSS(boss8, 111)
#undef TB_BOSS

/// Makes boss N (1 to 8) at (x, y); nothing for any other N.
tb::Handle crear_boss(tb::World& w, int n, double x, double y);

/// The top barrier: puts the ceiling bar in place when made.
class barrera_bosses : public Object {
    TB_KIND(barrera_bosses, Object, 4210)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

/// The bottom barrier, made 60 frames after the top one: puts the floor bar in place.
class barrera_bosses2 : public Object {
    TB_KIND(barrera_bosses2, Object, 4211)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

} // namespace game
