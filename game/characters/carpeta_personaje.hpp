#pragma once
// Character folders: one folder per character under `Players` in the work folder, named by a
// decimal id and holding `data.txt` (name and seven colours, twelve lines) and `surface.png`
// (the doodle layer). The LAN rival's character lies in `Temp0` (host) or `Temp1` (client) in
// the same form. `save_character` writes a folder, `load_character` reads one into a record.
//
// Paths are only ever built from a decimal id (or the two fixed Temp names); any other text
// names no folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "engine/draw/image_codec.hpp"
#include "game/characters/garabato.hpp"

namespace game {

class Game;

constexpr const char* carpeta_players = "Players";
/// The text form of a folder path that `archivo_editor` holds: ".\Players\" and the id.
constexpr std::string_view prefijo_players = ".\\Players\\";
constexpr const char* nombre_por_defecto = "-----";
/// New folders take ids counting down from here (the first one given out is one less).
constexpr int primera_id_personaje = 99999;

/// ".\Players\" followed by the id.
[[nodiscard]] std::string ruta_players(std::string_view id);
/// The folder that a text names: ".\Players\<id>" (or with '/'), a bare "<id>", or the LAN
/// rival's ".\Temp0" / ".\Temp1"; nullopt for anything else.
[[nodiscard]] std::optional<std::filesystem::path>
carpeta_personaje(const std::filesystem::path& work, std::string_view ref);

/// The seven part colours in the order of `data.txt` and of the record (hands after legs).
struct colores_personaje {
    tb::Color color_cabeza = 0;     // FACE
    tb::Color color_camiseta = 0;   // BODY
    tb::Color color_mangas = 0;     // ARMS
    tb::Color color_pantalones = 0; // BOTTOM
    tb::Color color_piernas = 0;    // LEGS
    tb::Color color_manos = 0;      // HANDS
    tb::Color color_zapatos = 0;    // SHOES
    friend bool operator==(const colores_personaje&, const colores_personaje&) = default;
};

/// A look: the seven colours and a doodle picture (what combatants keep in color_auxiliar1-8).
struct aspecto_personaje {
    colores_personaje colores;
    Garabato garabato;
};

/// The character record that `load_character` returns. It owns the sprite made from its
/// `surface.png`; the placeholder it falls back on is shared and never released.
struct ficha_personaje {
    std::string nombre = nombre_por_defecto;
    colores_personaje colores;
    tb::Image garabato_pixeles = garabato_transparente(); // always 128 x 256
    SpriteOwner garabato_propio;                          // made from surface.png, if read
    Garabato garabato;                                    // what to draw
    bool datos_validos = false;                           // data.txt was there and well-formed
    bool garabato_leido = false;                          // surface.png was there and decoded

    [[nodiscard]] aspecto_personaje aspecto() const { return {colores, garabato}; }
};

/// What a reading of `data.txt` gives.
struct datos_personaje {
    std::string nombre = nombre_por_defecto;
    colores_personaje colores;
    bool validos = false;
};

/// Reads the twelve-line text. A wrong magic line, second, eleventh or twelfth line gives the
/// defaults (name "-----", every colour 0) with `validos` false. A colour that is no number
/// reads as 0; every colour is clamped to 24 bits; control characters leave the name.
[[nodiscard]] datos_personaje leer_data_txt(std::string_view text);
/// The twelve lines, each ending with a line break.
[[nodiscard]] std::string escribir_data_txt(std::string_view nombre, const colores_personaje& c);
/// The name as it may stand on one line: control characters and line breaks removed.
[[nodiscard]] std::string limpiar_nombre(std::string_view nombre);

/// Reads a character folder (see carpeta_personaje for the accepted names). A missing or
/// malformed `data.txt` gives the defaults; a missing, oversized or undecodable `surface.png`
/// gives the placeholder doodle. Never fails.
[[nodiscard]] ficha_personaje load_character(Game& game, std::string_view carpeta);

/// Writes a character. `archivo_editor` "" makes a new folder under `Players` with the next
/// free id counting down from 99998; otherwise it names an existing folder whose two files are
/// replaced. The doodle is written as a 128 x 256 layer (another size is cropped or padded
/// from the top-left). Both files are written in full before either replaces its old copy, so
/// a save is all or nothing, even when killed. Returns the bare id, or nullopt when anything
/// could not be written (no new folder then appears; an existing one keeps both old files).
[[nodiscard]] std::optional<std::string> save_character(Game& game, std::string_view namae,
                                                        const colores_personaje& colores,
                                                        const tb::Image& garabato,
                                                        std::string_view archivo_editor);

/// Writes both files of a folder that already exists (also used for Temp0 / Temp1), all or
/// nothing.
[[nodiscard]] bool escribir_carpeta_personaje(const std::filesystem::path& carpeta,
                                              std::string_view namae,
                                              const colores_personaje& colores,
                                              const tb::Image& garabato,
                                              const tb::ImageCodec& codec);

/// The id a new folder would take: counting down from 99998, the first that no entry of
/// `Players` holds. nullopt when every id down to 0 is taken.
[[nodiscard]] std::optional<std::string>
siguiente_id_personaje(const std::filesystem::path& players);

/// Deletes a character folder under `Players`: its `surface.png`, its `data.txt`, then the
/// folder itself. Only a decimal id is accepted; false when anything is left.
[[nodiscard]] bool borrar_carpeta_personaje(Game& game, std::string_view id);

} // namespace game
