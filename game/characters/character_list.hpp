#pragma once
// The character list `player_select`: picks the characters of a match, and leads to making,
// editing, deleting and publishing characters. The same controller runs three rooms:
//   rm_character_list         pick one or two characters for the mode, with Edit and New
//   rm_character_list_simple  edit only: starts in edit mode and offers New
//   rm_galeria_online         pick the character to upload: one click goes to the upload form
// The pick state lives in the globals (the main menu clears it); the folder list and the
// page's records are read afresh every time the room starts.
#include <string>
#include <vector>

#include "game/characters/carpeta_personaje.hpp"
#include "game/characters/lista_modelo.hpp"
#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_character_list = "rm_character_list";
inline constexpr const char* rm_character_list_simple = "rm_character_list_simple";
inline constexpr const char* rm_galeria_online = "rm_galeria_online";

/// Frames of spr_recuadro_personajes.
inline constexpr int recuadro_slot = 0, recuadro_p1 = 1, recuadro_p2 = 2, recuadro_editar = 3,
                     recuadro_listo = 4, recuadro_cpu = 5, recuadro_galeria = 6;

class player_select : public Object {
    TB_KIND(player_select, Object, 2400)
  public:
    enum class Sala { lista, simple, galeria };

    /// Room start: music, room set-up, layout, picks for the mode, the folder list and the
    /// page's records, the fade-in.
    void on_create() override;
    /// Every frame: slots, picks, buttons, the record box, the cover fade and the header;
    /// a requested dialog is created at its end.
    void on_draw(tb::Canvas& c) override;
    /// 15 Back; 10 the end of the fade-out.
    void on_user_event(int n) override;

    Sala sala = Sala::lista;
    DisposicionLista disposicion;
    std::vector<std::string> carpetas; // folder ids, in listing order
    int total = 0;
    std::vector<ficha_personaje> fichas; // the current page's records, slot by slot
    std::vector<std::string> nombres;    // their names as drawn: cut to the plate, '#' kept
    int crear_objeto = -1;               // dialog to create at the end of the draw step
    int next_menu = 0;                   // 0 the main menu, 1 onward by mode
    int trans_flag = 6;
    double trans_alpha = 1;
    std::string header_title;

    /// The frame of the slot under the pointer, by room, edit mode and turn.
    [[nodiscard]] int marca_puntero() const;

  private:
    void pulsar_slot(int i);
    tb::FontId fnt_descriptions_ = tb::no_font;
    tb::SpriteId spr_recuadro_ = tb::no_sprite, spr_corona_ = tb::no_sprite;
};

} // namespace game
