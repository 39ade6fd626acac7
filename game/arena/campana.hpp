#pragma once
// The campaign's level content in one include: the goal props, the level mechanics, and the
// kinds of later levels that still only stand where they were made, showing a label.
#include <string>

#include "game/arena/mecanicas.hpp"
#include "game/arena/metas.hpp"

namespace game {

/// A kind of the campaign that only stands where it was made, showing its label.
class mecanica_campana : public Object {
    TB_KIND(mecanica_campana, Object, 4320)
  public:
    void on_create() override { depth = 100; }
    void on_draw(tb::Canvas& c) override;

  protected:
    [[nodiscard]] virtual const char* etiqueta() const { return ""; }
};

#define TB_MECANICA(Name, Id, Label)                                                               \
    class Name : public mecanica_campana {                                                         \
        TB_KIND(Name, mecanica_campana, Id)                                                        \
      protected:                                                                                   \
        [[nodiscard]] const char* etiqueta() const override { return Label; }                      \
    };

#undef TB_MECANICA

} // namespace game
