#pragma once
// The pause of a match: a darkened picture of the arena with Continue and Exit. While it is
// open every other object of the room is suspended (the music plays on).
#include "game/shell/game.hpp"

namespace game {

class pausa : public Object {
    TB_KIND(pausa, Object, 3023)
  public:
    ~pausa() override;
    /// Takes the picture of the frame and suspends every other object. Made at the end of a
    /// frame's drawing, so the picture holds the whole frame.
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    /// Continue: releases the picture and resumes every suspended object.
    void on_destroy() override;

    tb::SpriteId fondo = tb::no_sprite;

  private:
    void liberar_fondo();
};

/// Opens the pause at the end of this frame's drawing, unless one exists by then.
void abrir_pausa(tb::World& w);

} // namespace game
