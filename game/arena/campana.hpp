#pragma once
// Campaign mechanics as plain kinds with their fields, made by the level controller from the
// level record. Members of the rebounder family drift like any prop; the rest only stand
// where they were made. Their goals and behaviour come with the campaign props.
#include <string>

#include "game/arena/rebotador.hpp"

namespace game {

/// A family member that shows itself as a labelled disc.
class prop_campana : public objeto_rebotador {
    TB_KIND(prop_campana, objeto_rebotador, 4300)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;

  protected:
    [[nodiscard]] virtual const char* etiqueta() const { return "?"; }
};

#define TB_PROP_CAMPANA(Name, Id, Label)                                                           \
    class Name : public prop_campana {                                                             \
        TB_KIND(Name, prop_campana, Id)                                                            \
      protected:                                                                                   \
        [[nodiscard]] const char* etiqueta() const override { return Label; }                      \
    };

TB_PROP_CAMPANA(eye_stare, 4301, "ojo")
TB_PROP_CAMPANA(objeto_bloque_ladrillos, 4302, "ladrillo")
TB_PROP_CAMPANA(objeto_estanteria, 4303, "estante")
TB_PROP_CAMPANA(jaulaR, 4305, "jaula R")
TB_PROP_CAMPANA(jaulaG, 4306, "jaula G")
TB_PROP_CAMPANA(jaulaB, 4307, "jaula B")
#undef TB_PROP_CAMPANA

/// A book of the shelf; its picture 0, 1 or 2 is its sub-image.
class objeto_libro1 : public prop_campana {
    TB_KIND(objeto_libro1, prop_campana, 4304)
  protected:
    [[nodiscard]] const char* etiqueta() const override { return "libro"; }
};

/// The red key: in play at once where it was made.
class llaveR : public prop_campana {
    TB_KIND(llaveR, prop_campana, 4308)
  public:
    void on_create() override;

  protected:
    [[nodiscard]] const char* etiqueta() const override { return "llave"; }
};

/// The football goal: holds its place.
class porteria : public prop_campana {
    TB_KIND(porteria, prop_campana, 4309)
  public:
    void on_create() override;
    void on_step() override {}

  protected:
    [[nodiscard]] const char* etiqueta() const override { return "porteria"; }
};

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

TB_MECANICA(control_oscuridadTOTAL, 4321, "")
TB_MECANICA(ctrl_separar, 4323, "")
TB_MECANICA(monigote_reflejo_invertido, 4324, "")
TB_MECANICA(CTRLmaletines_inflamables, 4325, "")
TB_MECANICA(exprimidor, 4326, "")
#undef TB_MECANICA

/// A digit key of the phone-number levels; `caracter` is its digit.
class objeto_bloque_numeros : public mecanica_campana {
    TB_KIND(objeto_bloque_numeros, mecanica_campana, 4322)
  public:
    void on_draw(tb::Canvas& c) override;
    std::string caracter;
};

} // namespace game
