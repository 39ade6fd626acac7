#pragma once
// The modal one-line text entry. It takes no arguments: which screen object exists when it
// opens (and, for the account screens, the step global) picks its prompt, its prefilled
// text, whether it is masked and where the text goes when it ends. It suspends the screen,
// fades in over a frozen picture of it, lets the player type (with the on-screen keyboard on
// the phone build), and 20 frames after acceptance resumes the screen and hands the text over.
#include <string>
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

class escribir_estandar : public Object {
    TB_KIND(escribir_estandar, Object, 182)
  public:
    ~escribir_estandar() override;

    std::string mensaje;                // the prompt, "" when no context matched
    int cifrado = 0;                    // 1 = shown masked
    std::string candidato;              // the accepted text
    int subir = 0;                      // 0 fading in, 1 editing, 2 fading out, 3 faded out
    int alfa_c = 100;                   // opacity of the cover, hundredths
    tb::SpriteId fondo = tb::no_sprite; // picture of the view at opening
    std::string barrita;                // the caret, "|" or ""
    int barrita2 = 0;                   // its blink counter
    int retrocediendo = 0;              // 1 = Back armed (account screens)

    [[nodiscard]] double alfa() const { return alfa_c / 100.0; }
    /// The text as the band shows it: one '*' per character when masked.
    [[nodiscard]] std::string get_cifrado(std::string_view text) const;

    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;

  private:
    void terminar();
    void back(std::string& buffer);
    void release_fondo();
};

} // namespace game
