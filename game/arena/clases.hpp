#pragma once
// The two touch classes of the arena: kinds derived from them are what a combatant dies on or
// kicks. Neither has behaviour of its own; the combatant asks only "is it one of these".
#include "game/shell/game.hpp"

namespace game {

/// The deadly class: a combatant that touches a member breaks apart.
class objeto_mortal : public Object {
    TB_KIND(objeto_mortal, Object, 10)
};

/// The kickable class: a combatant kicks a member with one of the four kickable looks and
/// bounces off any other member.
class objeto_pateable : public Object {
    TB_KIND(objeto_pateable, Object, 14)
};

} // namespace game
