#pragma once
// The online character gallery's browse room `rm_galeria_online_view`: the first-visit
// welcome, the loading screen that asks the service for one page of the list, and the browse
// screen with its slots, thumbnails, paging, search, sort and own-uploads filter. Every change
// of page, search or order restarts the room, which asks for the list again.
//
// Sections: list rules · welcome · loading screen · browse screen
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/online/peticion_web.hpp"
#include "game/shell/game.hpp"

namespace game {

// ---- list rules ------------------------------------------------------------------------------
/// One gallery record as the game keeps it: 0 name, 1-7 the colours FACE, BODY, ARMS, BOTTOM,
/// LEGS, HANDS, SHOES, 8 keywords (each followed by '|'), 9 likes, 10 downloads, 11 author,
/// 12 gallery id.
using ficha_galeria = std::array<std::string, 13>;
namespace ficha {
inline constexpr std::size_t nombre = 0, colores = 1, tags = 8, likes = 9, descargas = 10,
                             autor = 11, id = 12;
}

/// Records per page: 5 on a screen at least 1072 px wide, else 4.
[[nodiscard]] constexpr int npers_para(int game_width) {
    return game_width >= 1072 ? 5 : 4;
}

/// One element of the list reply as a record: 14 or more fields separated by '$' (the first
/// 14 are read) whose id is all decimal digits (1 to 18 of them, since it names the picture's
/// URL). Anything else is none.
[[nodiscard]] std::optional<ficha_galeria> leer_registro_galeria(std::string_view elemento);

struct ListaGaleria {
    bool sin_resultados = false; // the reply holds no '#'
    std::vector<ficha_galeria> fichas;
    bool hay_siguiente = false; // an element that is not "END_OF_FILE" follows those read
};
/// The list reply read as the browse screen reads it: records from element 0 on, until
/// "END_OF_FILE", the end of the reply or `npers` records. A malformed record is skipped.
[[nodiscard]] ListaGaleria leer_lista_galeria(std::string_view reply, int npers);

/// The record as one text (its entries joined by '$', which no entry holds) and back, for the
/// global `gallery_downloading_data`.
[[nodiscard]] std::string ficha_a_texto(const ficha_galeria& f);
[[nodiscard]] std::optional<ficha_galeria> ficha_de_texto(std::string_view texto);

/// The seven colours of a record, each clamped to 24 bits (a text that is no number reads 0).
[[nodiscard]] colores_personaje colores_de_ficha(const ficha_galeria& f);
/// A decimal number of the record (likes, downloads), 0 when it is none.
[[nodiscard]] long long numero_de_ficha(std::string_view s);

/// The thumbnail's bytes as a doodle layer: a PNG that decodes to exactly 128 x 256, else none.
[[nodiscard]] std::optional<tb::Image> leer_miniatura(const Game& g, std::string_view bytes);

/// `name` cut one whole UTF-8 letter at a time from its end until it is at most `ancho`
/// pixels wide in the current font.
[[nodiscard]] std::string acortar_nombre(tb::Canvas& c, std::string name, double ancho);

// ---- welcome -------------------------------------------------------------------------------
/// One frame after the room opens: the two welcome texts on the save's first visit (their
/// Accept asks for the list), else the loading screen at once.
class galeria_online_readme : public Object {
    TB_KIND(galeria_online_readme, Object, 6801)
  public:
    void on_create() override;
    void on_alarm(int i) override;
};

// ---- loading screen ------------------------------------------------------------------------
/// Posts the list request under a spinner. "IOException" or a failure says "Not connected.";
/// any other reply is kept in `resultado` for the browse screen it creates.
class galeria_online_loading : public Object {
    TB_KIND(galeria_online_loading, Object, 6802)
  public:
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    /// Back: to `gallery_back_button`.
    void on_user_event(int n) override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    tb::Handle spinner;
    int npers = 4;
    int pagina = 0;
    std::string resultado;
    std::string barrita = "|";
    int barrita2 = 0;
    int crear_objeto = -1;
};

// ---- browse screen -------------------------------------------------------------------------
/// The page's slots with their thumbnails, "<" and ">", and Upload, My skins and Sort.
class galeria_online_view : public Object {
    TB_KIND(galeria_online_view, Object, 6803)
  public:
    static constexpr double ancho_slot = 192, alto_slot = 416, paso_slot = 200, arriba_slot = 84;

    struct Slot {
        ficha_galeria ficha;
        int carga = 0;      // the thumbnail's request handle, 0 once answered
        std::string bytes;  // the loaded picture's PNG bytes
        SpriteOwner imagen; // the loaded picture, none while the placeholder shows
        tb::Handle spinner;
    };

    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    /// Back: to `gallery_back_button`.
    void on_user_event(int n) override;

    /// Left edge of slot i.
    [[nodiscard]] double slot_x(int i) const;

    std::vector<Slot> slots;
    int npers = 4;
    int pagina = 0;
    bool hay_siguiente = false;
    std::string barrita = "|";
    int barrita2 = 0;
    int crear_objeto = -1;

  private:
    void abrir(const Slot& s);
};

} // namespace game
