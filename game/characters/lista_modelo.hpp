#pragma once
// The character list's rules as plain data and functions, apart from its screen object: the
// slot layout by platform and screen width, paging, the pick turns, Back, where the last pick
// leads, the record box's text and the folder listing.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw/canvas.hpp"

namespace game {

struct Global;

/// Slots per page and their grid. `escala` is 1 on desktop, 2 on Android.
struct DisposicionLista {
    int por_pagina = 20;
    int por_fila = 10;
    int filas = 2;
    int ancho = 1033; // grid width W
    int escala = 1;
    int margen = 19; // floor((view width - W) / 2)
};
[[nodiscard]] DisposicionLista disposicion_lista(bool android, int view_width);

/// A slot's box: its hit area (strict on all four sides) and where its frame is drawn.
struct CajaSlot {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    [[nodiscard]] bool contiene(double x, double y) const {
        return x > x1 && x < x2 && y > y1 && y < y2;
    }
};
[[nodiscard]] CajaSlot caja_slot(const DisposicionLista& d, int i);

/// How many slots page `pagina` shows of `total` folders (0 for a page past the end).
[[nodiscard]] int slots_en_pagina(int total, int pagina, int por_pagina);
/// Whether ">" shows: more folders remain after this page.
[[nodiscard]] bool hay_pagina_siguiente(int total, int pagina, int por_pagina);

/// Picks the mode takes (2 for the two battles on one machine, 1 for the rest); 1 in the
/// upload picker whatever the mode; `actual` for a mode it does not know.
[[nodiscard]] int picks_por_modo(std::string_view modo, bool galeria, int actual);

/// Where Start! leads once every pick is made; sets the campaign or LAN character first.
[[nodiscard]] std::string destino_tras_elegir(Global& g);

/// A release over the slot holding folder `id` at slot `i` of page `pagina` while picking.
void elegir_slot(Global& g, int i, int pagina, const std::string& id);

/// What Back does in the plain list outside edit mode: true when it leaves for the main
/// menu (the caller fades out), false when it stepped a turn back.
[[nodiscard]] bool back_lista(Global& g);

/// Brings the pick state in line with the folders that exist now: a pick whose folder is
/// gone is taken back (with the picks after it), so no mark stands on another character and
/// a deleted folder cannot reach a match; the marks of the picks that remain follow their
/// folders to wherever the listing now puts them.
void ajustar_picks(Global& g, const std::vector<std::string>& ids, int por_pagina);

/// The record box: three spaces, then mm:ss:ff (ff = floor(frames / 2.5)).
[[nodiscard]] std::string texto_record(int minutos, int segundos, int frames);

/// The character folders under `players`: entries that are decimal ids and hold both
/// `data.txt` and `surface.png`, in a fixed order (by number, so newest first, as new folders
/// count down). A missing or unreadable folder lists nothing.
[[nodiscard]] std::vector<std::string> listar_personajes(const std::filesystem::path& players);

/// A name as it may be drawn in `ancho` pixels after `prefijo` in the canvas's current font:
/// shortened from its end a whole letter at a time while the line is wider, and with every
/// '#' kept as a letter, so a name read from a file never breaks into lines.
[[nodiscard]] std::string nombre_que_cabe(const tb::Canvas& c, std::string_view nombre,
                                          double ancho, std::string_view prefijo = {});

} // namespace game
