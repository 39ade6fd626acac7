#pragma once
// Publishing a local character to the online gallery: the upload form
// `rm_galeria_online_upload` (the character named by `archivo_player1`, up to seven keywords)
// and the upload dialog, which sends the character's file, its doodle picture and the keywords.
//
// Sections: upload body · upload form · upload dialog
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/carpeta_personaje.hpp"
#include "game/online/peticion_web.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/game.hpp"

namespace game {

// ---- upload body ---------------------------------------------------------------------------
/// Every byte as exactly three decimal digits ("000" to "255"), nothing between them.
[[nodiscard]] std::string surface_en_cifras(const std::vector<std::uint8_t>& bytes);
/// The lines of `data.txt` without their line ends, joined; the separator; then the keywords
/// as the publish question joined them (each followed by '|').
[[nodiscard]] std::string data_de_subida(std::string_view data_txt, std::string_view string_tags);
/// The keywords joined as the publish question joins them, each followed by '|'.
[[nodiscard]] std::string unir_tags(const std::vector<std::string>& tags);

// ---- upload form ---------------------------------------------------------------------------
class galeria_online_upload : public Object {
    TB_KIND(galeria_online_upload, Object, 6821)
  public:
    static constexpr double ancho_caja = 394;

    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    /// Back: to the pick-to-upload character list.
    void on_user_event(int n) override;

    /// Appends the typed text as a keyword when it is not empty and fewer than 7 exist; an
    /// eighth is refused and its text stays typed. True when it was added.
    bool anadir_tag();
    /// Removes keyword i; those below move up in order.
    void quitar_tag(std::size_t i);

    /// Where the parts of the form lie.
    [[nodiscard]] double caja_x() const;
    [[nodiscard]] static constexpr double caja_y() { return 170; }
    [[nodiscard]] static constexpr double fila_tag_y(std::size_t i) {
        return 240 + 44 * static_cast<double>(i);
    }

    ficha_personaje personaje;
    double player_x = 0, player_y = 0;
    std::vector<std::string> tags; // `tags` 0 to `i_tag` - 1
    std::string barrita = "|";
    int barrita2 = 0;
    int crear_objeto = -1;
    std::string header_title;
};

// ---- upload dialog (228) -------------------------------------------------------------------
/// "Sending..." while the upload travels. "GOOD": sent (Accept to the pick-to-upload list, from
/// black); another reply: wrong name or password, and a failed request: not connected (Accept
/// closes both, back to the form with its keywords). A character whose files cannot be read
/// sends nothing and says "Unexpected error.".
class alert_personajes_subiendo : public boton_base {
    TB_KIND(alert_personajes_subiendo, boton_base, 228)
  public:
    PeticionWeb post{LecturaEstado::completa_o_fallida};
    std::string string_tags;
    void on_async(const tb::AsyncEvent& e) override;

  protected:
    void crear() override;
    void opcion(int k) override;
};

} // namespace game
