#pragma once
// The editor's doodle layer in main memory: the committed picture, the one undo brings back,
// and the working copy a stroke paints on while it is open. Painting is done on these pixels
// (RGBA, straight alpha), so it is exact and the same on every backend; the screen shows
// sprites made from them.
//
//   closed --(first held frame in the canvas)--> open --(release)--> closed, an undo point
//   open --(undo)--> closed, the stroke's marks dropped
#include <optional>

#include "engine/draw/canvas.hpp"

namespace game {

/// A brush picture and the pixel of it that lands on the layer point.
struct PincelPixeles {
    const tb::Image* imagen = nullptr;
    int xorig = 0, yorig = 0;
};

/// Pen: the brush laid over the layer with ordinary alpha blending ("over"), its colours
/// multiplied by `tinte` when given. Whatever falls outside the layer is lost.
void pintar_pincel(tb::Image& capa, const PincelPixeles& p, int u, int v,
                   std::optional<tb::Color> tinte);
/// Eraser: each layer pixel under the brush keeps its colour and has its alpha multiplied by
/// (1 - the brush pixel's alpha).
void borrar_con_pincel(tb::Image& capa, const PincelPixeles& p, int u, int v);

/// The pixel (x, y) of a picture as colour and alpha 0-255; transparent black outside.
struct PixelRGBA {
    int r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const PixelRGBA&, const PixelRGBA&) = default;
};
[[nodiscard]] PixelRGBA pixel_de(const tb::Image& img, int x, int y);

class lienzo_garabato {
  public:
    /// An empty layer (fully transparent), with its previous picture a copy of it.
    lienzo_garabato();
    /// Starts from a picture (made a 128 x 256 layer), the previous picture a copy of it.
    explicit lienzo_garabato(const tb::Image& inicial);

    [[nodiscard]] bool trazo_abierto() const { return trabajo_.has_value(); }
    /// The picture the screen shows now: the working copy while a stroke is open.
    [[nodiscard]] const tb::Image& visible() const { return trabajo_ ? *trabajo_ : actual_; }
    [[nodiscard]] const tb::Image& actual() const { return actual_; }     // cp_seg_grarabato
    [[nodiscard]] const tb::Image& anterior() const { return anterior_; } // cp_seg_grarabato_old
    /// Grows by one whenever the shown picture changes, so the screen knows when to upload it.
    [[nodiscard]] unsigned version() const { return version_; }

    /// Opens a stroke on a copy of the current picture; nothing when one is open.
    void abrir_trazo();
    /// Paints on the open stroke (nothing when none is open).
    void pintar(const PincelPixeles& p, int u, int v, std::optional<tb::Color> tinte);
    void borrar(const PincelPixeles& p, int u, int v);
    /// Closes the open stroke: the previous picture becomes the current one and the current
    /// one the stroke's result. An undo point even when nothing was painted. Nothing when no
    /// stroke is open.
    void cerrar_trazo();
    /// Swaps the current and previous pictures, dropping an open stroke's marks; a second
    /// undo brings back what the first took.
    void deshacer();
    /// `borrar_trazos`: the current picture fully transparent; the previous one unchanged.
    void borrar_trazos();

  private:
    tb::Image actual_, anterior_;
    std::optional<tb::Image> trabajo_;
    unsigned version_ = 0;
};

} // namespace game
