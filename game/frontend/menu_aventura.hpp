#pragma once
// The campaign part menu `rm_menu_aventura`, run by `ctrl_menu_aventura`: the eight parts as a
// row of cards dragged sideways. A part opens once the previous part's boss (its level 8) is
// beaten; parts 6 to 8 are also sold for coins. The first entry of a part plays its opening
// scene, then the level menu.
//
// The rules are plain functions (the tap filter, the drag step, the lock and the sale), so the
// screen and its tests walk the same code.
#include <array>
#include <string>

#include "game/frontend/escenas.hpp"
#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_menu_aventura = "rm_menu_aventura";

inline constexpr int partes_campana = 8;

/// Price of each part in coins (0: never sold).
inline constexpr std::array<int, partes_campana> coste_desbloquear_mundo{0, 0,  0,  0,
                                                                         0, 25, 50, 100};
/// Text ids of the cards' labels.
inline constexpr std::array<int, partes_campana> textos_partes{10, 11, 12, 13, 14, 256, 257, 258};

/// The row's bounds: it is dragged right while below 64 and left while above the left bound.
/// The left bound lets the eighth card come whole into view at every width: the row's right
/// end (eighth card plus its frame) sits 2860 px right of the scroll's zero.
inline constexpr double scroll_maximo = 64;
[[nodiscard]] constexpr double scroll_minimo(double ancho_vista) {
    return ancho_vista - 2860 < -1800 ? ancho_vista - 2860 : -1800;
}

/// Whether a release over a card is a tap: the press did not move the row, the pointer stayed
/// within 2 px of where it went down, and the screen is not fading out.
[[nodiscard]] bool es_toque(int mover, double scroll, double lastscroll, int trans_flag, double mx,
                            double first_mx);

/// The drag state of the row, stepped once a frame by the left button.
struct ArrastreFila {
    double scroll = 64, lastscroll = 64;
    double first_mx = 0, last_mx = 0;
    int pulsado = 0, mover = 0;
    /// One frame: `pulsado_ahora` is whether the left button (or a finger) is down, `mx` the
    /// pointer's x, `minimo` the left bound. The bound is tested before the step and the step is
    /// not cut, so the row can rest beyond a bound by one frame's movement.
    void paso(bool pulsado_ahora, double mx, double minimo);
};

/// Whether part i (0-7) is open by progress: the first always, any other once the previous
/// part's level 8 is passed.
[[nodiscard]] bool parte_abierta(const Global& g, int i);
/// Whether part i is on sale and not bought yet.
[[nodiscard]] bool parte_en_venta(const Global& g, int i);

/// What a tap on part i does.
enum class ToqueParte { nada, elegir, pagar, sin_dinero };
[[nodiscard]] ToqueParte toque_parte(const Global& g, int i);

class ctrl_menu_aventura : public Object {
    TB_KIND(ctrl_menu_aventura, Object, 5201)
  public:
    static constexpr int ev_back = 15, ev_fin_fade = 10;
    static constexpr int destino_atras = 0, destino_parte = 1;
    static constexpr double decayy = 12;
    /// Music, room set-up, background, the row at the remembered offset, fade-in, the mode
    /// "Aventura"; on Android the banner.
    void on_create() override;
    /// The cards with their taps, the drag, the cover fade, the header; a chosen dialog opens
    /// after the frame's drawing.
    void on_draw(tb::Canvas& c) override;
    /// 15 Back in any state; 10 leaves for the menu or the chosen part.
    void on_user_event(int n) override;
    void hash_state(tb::StateHasher& h) const override;

    /// Top-left corner of card i.
    [[nodiscard]] double carta_x(int i) const { return 20 + fila.scroll + 360 * i; }
    [[nodiscard]] static constexpr double carta_y() { return 100 + decayy; }
    static constexpr double carta_ancho = 300, carta_alto = 400;

    ArrastreFila fila;
    std::array<std::string, partes_campana> namae;
    std::array<std::string, partes_campana> precios; // the prices as the tags show them
    int sacar_mensajico_popup = -1; // the dialog (object number) to open after drawing
    std::string header_title;
    int trans_flag = 6;
    double trans_alpha = 1;
    int next_menu = 0;

  private:
    void tocar(int i);
    void dibujar_carta(tb::Canvas& c, int i);
    tb::SpriteId miniaturas_ = tb::no_sprite, etiqueta_ = tb::no_sprite, candado_ = tb::no_sprite;
};

/// Registers the campaign's part and level menus (the level menu replaces the shell's
/// placeholder), and a stand-in for `rm_gastar_bonus_vidas` where no room of that name exists
/// yet.
void register_campaign_rooms(Game& game);

} // namespace game
