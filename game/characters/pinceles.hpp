#pragma once
// The editor's brushes: seven brush sheets shown six to a page over 17 pages. Sheet 1 paints on
// every held frame (a pen); the others are stamps, laid once where the button is released.
// Tinted sheets are drawn multiplied by the pen colour, the others in their own colours.
#include <array>

namespace game {

inline constexpr int hojas_pinceles = 7;
inline constexpr int paginas_pinceles = 17;
inline constexpr int pinceles_por_pagina = 6;

struct HojaPinceles {
    int hoja;           // 1 to 7
    const char* sprite; // the sheet's sprite, one frame per brush
    int primera_pagina; // first page (0 to 16) that shows it
    int paginas;
    bool tintada;
    bool continua;
    [[nodiscard]] constexpr int pinceles() const { return paginas * pinceles_por_pagina; }
};

inline constexpr std::array<HojaPinceles, hojas_pinceles> hojas_de_pinceles{{
    {1, "spr_pinceles1", 0, 7, true, true},
    {2, "spr_pinceles2", 7, 2, false, false},
    {3, "spr_pinceles3", 9, 3, false, false},
    {4, "spr_pinceles4", 12, 1, false, false},
    {5, "spr_pinceles5", 13, 2, true, false},
    {6, "spr_pinceles6", 15, 1, true, false},
    {7, "spr_pinceles7", 16, 1, false, false},
}};

/// The sheet 1 to 7 (anything else is read as sheet 1, so a bad value never indexes outside).
[[nodiscard]] constexpr const HojaPinceles& hoja_pinceles(int hoja) {
    return hojas_de_pinceles[(hoja >= 1 && hoja <= hojas_pinceles) ? hoja - 1 : 0];
}

/// What a page of the brush box shows: its sheet and the page's number within that sheet.
struct PaginaPinceles {
    int brush_sprite;
    int brush_pag;
};
[[nodiscard]] constexpr PaginaPinceles pagina_pinceles(int all_brushes_pag) {
    for (const HojaPinceles& h : hojas_de_pinceles)
        if (all_brushes_pag >= h.primera_pagina && all_brushes_pag < h.primera_pagina + h.paginas)
            return {h.hoja, all_brushes_pag - h.primera_pagina};
    return {1, 0};
}

/// The page label, "01/17" to "17/17".
[[nodiscard]] inline std::array<char, 6> etiqueta_pagina_pinceles(int all_brushes_pag) {
    const int n = all_brushes_pag + 1;
    return {static_cast<char>('0' + (n / 10) % 10),
            static_cast<char>('0' + n % 10),
            '/',
            '1',
            '7',
            '\0'};
}

/// The "<" and ">" steps, wrapping round the 17 pages.
[[nodiscard]] constexpr int pagina_pinceles_anterior(int p) {
    return p <= 0 ? paginas_pinceles - 1 : p - 1;
}
[[nodiscard]] constexpr int pagina_pinceles_siguiente(int p) {
    return p >= paginas_pinceles - 1 ? 0 : p + 1;
}

} // namespace game
