#pragma once
// The gallery character page `rm_galeria_online_download`: one gallery character drawn large
// with its author, keywords, downloads and likes, and four actions, each run by a small worker
// that sends one request: download (a new local character folder), like (once per account),
// report (another player's character) and delete (one's own). Every worker reports success
// only when it succeeded.
//
// Sections: page · download dialog · like worker · report dialog · delete dialog
#include <string>
#include <vector>

#include "game/characters/carpeta_personaje.hpp"
#include "game/online/galeria.hpp"
#include "game/online/peticion_web.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/game.hpp"

namespace game {

/// Frames of the page's icon sheet `spr_iconos_galeria`.
namespace icono_galeria {
inline constexpr int descargar = 0, like = 1, liked = 2, reportar = 3, eliminar = 4;
}

// ---- page ----------------------------------------------------------------------------------
class galeria_online_download : public Object {
    TB_KIND(galeria_online_download, Object, 6811)
  public:
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    /// Back: to the browse room.
    void on_user_event(int n) override;
    void on_destroy() override;

    /// Where the figure stands and where the like button is.
    [[nodiscard]] double figura_x() const;
    [[nodiscard]] double figura_y() const;
    [[nodiscard]] double boton_like_x() const;
    [[nodiscard]] double fila_botones_y() const;
    [[nodiscard]] double boton_esquina_x() const;
    [[nodiscard]] double boton_esquina_y() const { return 128; }

    ficha_galeria ficha{};
    std::string header_title;
    colores_personaje colores;
    std::vector<std::string> tags;
    long long nlikes = 0, ndescargas = 0;
    std::string autor;
    std::string id_skin;
    tb::Image garabato = garabato_transparente(); // the doodle layer as loaded for the slot
    SpriteOwner garabato_sprite;
    int img_likes = 0;             // 1 once liked by this account
    std::string id_usuario_actual; // the ownership reply; "GOOD": the account is the author
    PeticionWeb post_like{LecturaEstado::completa_o_fallida};
    PeticionWeb post_duenio{LecturaEstado::completa_o_fallida};
    int crear_objeto = -1;
};

// ---- download dialog (229) -----------------------------------------------------------------
/// Saves the shown character as a new character folder, then says so (143, Accept back to the
/// gallery from black) or says it failed (144, Accept closes). Only a saved download is counted
/// on the service.
class alert_personajes_bajando : public boton_base {
    TB_KIND(alert_personajes_bajando, boton_base, 229)
  public:
    PeticionWeb post{LecturaEstado::completa_o_fallida};
    std::string respuesta; // the download count's reply, kept and not used
    std::string carpeta;   // the new folder's id, "" when the save failed
    void on_async(const tb::AsyncEvent& e) override;

  protected:
    void crear() override;
    void opcion(int k) override;
};

// ---- like worker (233) ---------------------------------------------------------------------
/// Sends one like; "GOOD" counts it on the page with a red ring at the like button; anything
/// else says "Unexpected error.". It ends itself on the reply.
class alert_enviar_like : public Object {
    TB_KIND(alert_enviar_like, Object, 233)
  public:
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas&) override {}

    PeticionWeb post{LecturaEstado::completa_o_fallida};
};

// ---- report dialog (230) -------------------------------------------------------------------
/// "Sending..." while the report travels; 146 once the service confirms it with "GOOD", 144
/// otherwise. Accept closes it, back to the page.
class alert_reporte_skin_enviado : public boton_base {
    TB_KIND(alert_reporte_skin_enviado, boton_base, 230)
  public:
    PeticionWeb post{LecturaEstado::completa_o_fallida};
    void on_async(const tb::AsyncEvent& e) override;

  protected:
    void crear() override;
    void opcion(int k) override;
};

// ---- delete dialog (235) -------------------------------------------------------------------
/// "Deleting..." while the delete travels; 149 once the service confirms it with "GOOD"
/// (Accept back to the gallery from black), 144 otherwise (Accept closes).
class alert_personajes_eliminando : public boton_base {
    TB_KIND(alert_personajes_eliminando, boton_base, 235)
  public:
    PeticionWeb post{LecturaEstado::completa_o_fallida};
    int eliminado = 0;
    void on_async(const tb::AsyncEvent& e) override;

  protected:
    void crear() override;
    void opcion(int k) override;
};

} // namespace game
