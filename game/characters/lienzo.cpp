/*
 * Blends brush pixels into a layer's RGBA bytes and manages the pictures a stroke moves through.
 * Pen and eraser share one clipped walk over the overlap and differ in what they do to a pixel. A
 * stroke must be opened before it takes paint; closing it shifts the working copy to current and
 * current to previous, while undo swaps those two.
 */
#include "game/characters/lienzo.hpp"

#include "game/characters/garabato.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

// The size product is taken in size_t, and a picture passing this can be indexed by row and column
// without leaving its buffer.
bool valida(const tb::Image& img) {
    return !img.empty() && img.rgba.size() == static_cast<std::size_t>(img.width) * img.height * 4;
}

// Rounds first and clamps after, so a result slightly past 255 cannot wrap round to a dark value.
std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

/// Calls f(layer byte offset, brush byte offset) for every brush pixel that lands on the layer.
template <class F> void recorrer(tb::Image& capa, const PincelPixeles& p, int u, int v, F&& f) {
    if (!p.imagen || !valida(*p.imagen) || !valida(capa)) return;
    const tb::Image& b = *p.imagen;
    // The brush's origin pixel lands on (u, v). With u = 3 and xorig = 8, x0 is -5, so brush
    // columns 0 to 4 are skipped.
    const int x0 = u - p.xorig, y0 = v - p.yorig;
    for (int by = 0; by < b.height; ++by) {
        const int ly = y0 + by;
        if (ly < 0 || ly >= capa.height) continue;
        for (int bx = 0; bx < b.width; ++bx) {
            const int lx = x0 + bx;
            if (lx < 0 || lx >= capa.width) continue;
            f((static_cast<std::size_t>(ly) * capa.width + lx) * 4,
              (static_cast<std::size_t>(by) * b.width + bx) * 4);
        }
    }
}

} // namespace

void pintar_pincel(tb::Image& capa, const PincelPixeles& p, int u, int v,
                   std::optional<tb::Color> tinte) {
    const double tr = tinte ? tb::color_get_red(*tinte) / 255.0 : 1.0;
    const double tg = tinte ? tb::color_get_green(*tinte) / 255.0 : 1.0;
    const double tbl = tinte ? tb::color_get_blue(*tinte) / 255.0 : 1.0;
    // The fallback to the layer just gives the reference something to bind to: without a brush
    // picture, recorrer returns before the callback reads it.
    const std::vector<std::uint8_t>& src = p.imagen ? p.imagen->rgba : capa.rgba;
    recorrer(capa, p, u, v, [&](std::size_t d, std::size_t s) {
        const double sa = src[s + 3] / 255.0;
        // Leaving here also keeps oa above zero for the division below.
        if (sa <= 0) return;
        const double da = capa.rgba[d + 3] / 255.0;
        // Straight alpha, so colours are weighted by alpha and divided by the result's. A brush
        // value of 200 at alpha 51 (0.2) over an opaque 100 gives 200 * 0.2 + 100 * 0.8 = 120.
        const double oa = sa + da * (1 - sa);
        const double sc[3] = {src[s] * tr, src[s + 1] * tg, src[s + 2] * tbl};
        for (int k = 0; k < 3; ++k)
            capa.rgba[d + k] = byte((sc[k] * sa + capa.rgba[d + k] * da * (1 - sa)) / oa);
        capa.rgba[d + 3] = byte(oa * 255);
    });
}

void borrar_con_pincel(tb::Image& capa, const PincelPixeles& p, int u, int v) {
    const std::vector<std::uint8_t>& src = p.imagen ? p.imagen->rgba : capa.rgba;
    recorrer(capa, p, u, v, [&](std::size_t d, std::size_t s) {
        capa.rgba[d + 3] = byte(capa.rgba[d + 3] * (1 - src[s + 3] / 255.0));
    });
}

PixelRGBA pixel_de(const tb::Image& img, int x, int y) {
    if (!valida(img) || x < 0 || y < 0 || x >= img.width || y >= img.height) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

lienzo_garabato::lienzo_garabato() : actual_(garabato_transparente()), anterior_(actual_) {}

lienzo_garabato::lienzo_garabato(const tb::Image& inicial)
    : actual_(normalizar_garabato(inicial)), anterior_(actual_) {}

void lienzo_garabato::abrir_trazo() {
    if (trabajo_) return;
    trabajo_ = actual_;
}

void lienzo_garabato::pintar(const PincelPixeles& p, int u, int v, std::optional<tb::Color> tinte) {
    if (!trabajo_) return;
    pintar_pincel(*trabajo_, p, u, v, tinte);
    ++version_;
}

void lienzo_garabato::borrar(const PincelPixeles& p, int u, int v) {
    if (!trabajo_) return;
    borrar_con_pincel(*trabajo_, p, u, v);
    ++version_;
}

void lienzo_garabato::cerrar_trazo() {
    if (!trabajo_) return;
    anterior_ = std::exchange(actual_, std::move(*trabajo_));
    // Moving the picture out leaves the optional engaged, so without this reset the stroke would
    // still count as open.
    trabajo_.reset();
    ++version_;
}

void lienzo_garabato::deshacer() {
    trabajo_.reset();
    std::swap(actual_, anterior_);
    ++version_;
}

void lienzo_garabato::borrar_trazos() {
    // Starts at byte 3 and steps by 4, so just the alpha bytes are cleared and the colours stay.
    // An open stroke's working copy is not touched.
    for (std::size_t i = 3; i < actual_.rgba.size(); i += 4)
        actual_.rgba[i] = 0;
    ++version_;
}

} // namespace game
