#pragma once
// The widget gallery (test builds only): every shared widget in its states on three pages,
// for review at the screen widths the layouts change at. Right / Left (or the page button)
// turn the pages; the header's Back turns back.
#ifdef TUMBOLT_TEST_BUILD
#include <string>

#include "engine/world/world.hpp"
#include "game/shell/game.hpp"
#include "game/shell/strings.hpp"

namespace game {

inline constexpr int widget_gallery_pages = 3;

class widget_gallery : public Object, public SplitArrays {
    TB_KIND(widget_gallery, Object, 1900)
  public:
    /// Sizes the room to the screen and starts on page 0.
    void on_create() override;
    /// Draws the page; the header and the search bar come last, then the highlighted copies.
    void on_draw(tb::Canvas& c) override;
    /// Back: the previous page.
    void on_user_event(int n) override;

    int pagina = 0;
    std::string barrita = "|";
    int barrita2 = 0;
    tb::SurfaceId warning_rectangle = tb::no_surface;
    int clicked = 0;            // firings seen, shown on the page
    std::string last_clicked{}; // and which widget fired last

  private:
    void draw_page_buttons(tb::Canvas& c, double w);
    void draw_page_big(tb::Canvas& c, double w);
    void draw_page_panels(tb::Canvas& c, double w);
    void note(int fired, const char* what);
    /// Draws `f` with the pointer moved to (x, y) for the call, so a second copy shows the
    /// highlighted look beside the live one. Only this room does this: it runs last in the
    /// frame, after every live widget has seen the real pointer and its edges.
    template <class F> void highlighted(double x, double y, F&& f);
};

/// Registers the room `rm_widget_gallery`.
tb::RoomId add_widget_gallery_room(tb::World& w);

} // namespace game
#endif
