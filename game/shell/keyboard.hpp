#pragma once
// The on-screen keyboard of the phone build: three rows of letters or symbols, shift, the
// page key, backspace, enter, comma, full stop and space, over the lower half of the screen.
// It appends to the typed-text buffer that a physical keyboard fills, so screens read typed
// text alike everywhere. Holding a, e, i, o, u, n or c opens a strip of accented variants.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/game.hpp"

namespace game {

class teclado_virtual : public Object {
    TB_KIND(teclado_virtual, Object, 1112)
  public:
    double W = 0, H = 0;   // the view's size at creation
    double xs = 0, ys = 0; // first key's centre x; the keyboard's top edge
    std::array<std::string, 10> letraF1;
    std::array<std::string, 9> letraF2;
    std::array<std::string, 7> letraF3;
    int symbols = 0;       // 1 on the symbols page
    int mayus = 0;         // one-shot shift
    int tpulsado = 0;      // hold counter of the accent letters, frames
    std::string resaltado; // letter of the key last pressed ("" no preview)
    double resaltado_x = 0, resaltado_y = 0;
    int able = 0;    // 1 after 60 frames: a tap above closes it
    int timeout = 0; // 1 while the accent strip is open and 30 frames after

    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;

    /// One key: draws it and acts on touches. `funcion` 1 for a function key.
    void draw_boton_keyboard(tb::Canvas& c, double x, double y, std::string_view label,
                             double width, double height, int funcion);

  private:
    void fill_page(bool symbols_page);
    bool ended_ = false;
};

class acentos_teclado_virtual : public Object {
    TB_KIND(acentos_teclado_virtual, Object, 1113)
  public:
    std::string resaltado; // copies of the keyboard's fields when it opened
    double resaltado_x = 0, resaltado_y = 0;
    int mayus = 0;
    std::vector<std::string> variantes; // the plain letter first
    int cnt = 0;                        // how many accented ones

    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;

    /// One key of the strip: the label on the frame it is chosen, else "".
    std::string draw_boton_keyboard_acentos(tb::Canvas& c, double x, double y,
                                            std::string_view label, double width, double height,
                                            int funcion);
};

/// The accented variants of a, e, i, o, u, n, c (either case; the plain letter first), or empty.
[[nodiscard]] std::vector<std::string> variantes_de(std::string_view letra);
/// Upper case of a letter as the keyboard shows it (ASCII and the Latin-1 accented letters).
[[nodiscard]] std::string mayuscula(std::string_view s);

} // namespace game
