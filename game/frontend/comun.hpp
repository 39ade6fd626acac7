#pragma once
// What the front-end screens share: their texts, the tiled menu background that runs on from
// screen to screen, the coin gain, the Android banner and the links of the title screen.
#include <string>
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

/// The text `id` in the current language.
[[nodiscard]] std::string texto(const Game& g, int id);

/// Sizes the room to the screen (menu rooms are as wide as it: the slides use that width) and
/// lays the menu background at the shared offset, drifting half a pixel a frame right and down.
void preparar_sala_menu(Object& screen);
/// Stores the background's current offset for the next screen.
void guardar_fondo_menu(Object& screen);

/// The one coin gain of the game: one coin, skipped at the cap.
inline constexpr int dinero_maximo = 999;
void ganar_moneda(Global& g);

/// Android: the advert banner centred at the bottom of the display, 2 px above its edge.
void poner_banner_abajo(Game& g);

/// Whether a request that carries the account's password may go to `url`: https anywhere,
/// plain http only to this machine (127.0.0.0/8, ::1, localhost).
[[nodiscard]] bool envio_seguro(std::string_view url);

/// Today's local date as YYYYMMDD, the form the chest keeps.
[[nodiscard]] int fecha_hoy(const Game& g);

/// The maker's four pages the title screen links to, left to right: web site, two social
/// networks, video channel. Build settings; the game opens only what `url_openable` accepts.
inline constexpr std::string_view enlaces_titulo[4] = {
    "https://tolvex.example/", "https://social.example/tolvex", "https://pictures.example/tolvex",
    "https://videos.example/tolvex"};

/// Adds a stand-in room `nombre` for a screen of later work, only when no room of that name
/// exists: the header bar with Back to `atras`, and the fade from black.
void suplente(Game& g, const char* nombre, const char* atras);

} // namespace game
