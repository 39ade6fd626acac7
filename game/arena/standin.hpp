#pragma once
// How the arena's stand-in kinds show themselves until their own pictures come: a calm disc
// or panel with a short label, so a reviewer can tell them apart on a rendered frame.
#include <string_view>

#include "engine/draw/canvas.hpp"

namespace game {

class Game;

/// A filled disc of radius r with an ink outline and the label centred on it.
void dibujar_standin(Game& g, tb::Canvas& c, double x, double y, double r, tb::Color fill,
                     std::string_view label);

} // namespace game
