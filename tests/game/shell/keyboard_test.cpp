#include "game/shell/keyboard.hpp"
#include "game/shell/text_entry.hpp"
#include "tests/game/shell/dialog_fixture.hpp"

namespace dlgtest {
namespace {

using game::acentos_teclado_virtual;
using game::teclado_virtual;

// Key centres on a 1072 x 603 screen.
constexpr double row1 = 253, row2 = 349, row3 = 445, row4 = 541;
constexpr double key_e = 268, key_o = 911, key_a = 102, key_n = 745;
constexpr double shift_x = 78.5, bksp_x = 987;

class Keyboard : public Fixture {
  protected:
    Keyboard() {
        canvas.set_screen_size(1072, 603);
        enter("rm_test");
        kb = g.world.spawn<teclado_virtual>(0, 0);
    }
    void down(int slot, double x, double y, int at = 1) {
        ev(tb::InputEvent::Type::TouchDown, slot, x, y, at);
    }
    void up(int slot, int at = 1) { ev(tb::InputEvent::Type::TouchUp, slot, 0, 0, at); }
    void tap(double x, double y) {
        down(0, x, y);
        up(0, 2);
        step(2);
    }
    /// Holds the first touch on (x, y) until the strip opens (31 frames).
    void hold(double x, double y) {
        down(0, x, y);
        step(31);
    }
    std::string& typed() { return g.world.input().keyboard_string; }
    teclado_virtual* kb = nullptr;
};

TEST_F(Keyboard, LayoutMatchesTheScreen) {
    EXPECT_EQ(kb->xs, 54);
    EXPECT_EQ(kb->ys, 205);
    tap(1018, row1);      // the tenth key of row 1: 54 px short of the right edge
    tap(960, row2);       // the last of row 2
    tap(853, row3);       // the last of row 3
    tap(531 + 240, row4); // the space is 487 wide
    tap(209, row4);       // ','
    EXPECT_EQ(typed(), "plm ,");
}

TEST_F(Keyboard, ShiftLastsOneLetter) {
    tap(shift_x, row3);
    EXPECT_EQ(kb->mayus, 1);
    tap(key_a, row2);
    tap(key_a, row2);
    EXPECT_EQ(typed(), "Aa");
    EXPECT_EQ(kb->mayus, 0);
    tap(bksp_x, row3);
    tap(bksp_x, row3);
    tap(bksp_x, row3); // on an empty buffer
    EXPECT_EQ(typed(), "");
}

TEST_F(Keyboard, SymbolsPageSwapsNextFrameAndIgnoresShift) {
    tap(shift_x, row3);
    down(0, shift_x, row4);
    up(0, 2);
    step(2); // "?123" released: shift off, page swaps in the next frame
    EXPECT_EQ(kb->mayus, 0);
    EXPECT_EQ(kb->symbols, 0);
    step();
    EXPECT_EQ(kb->symbols, 1);
    EXPECT_EQ(kb->letraF2[0], "¡");
    tap(shift_x, row3);
    EXPECT_EQ(kb->mayus, 0);
    tap(key_a, row2);
    EXPECT_EQ(typed(), "¡");
}

TEST_F(Keyboard, AccentStripTypesTheVariantAndKeepsShift) {
    tap(shift_x, row3);
    hold(key_e, row1);
    auto* strip = g.world.first<acentos_teclado_virtual>();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->variantes.size(), 5u);
    EXPECT_EQ(kb->timeout, 1);
    // Slide to the second key (108 + 80, 80 px above) and lift.
    ev(tb::InputEvent::Type::TouchMove, 0, 188, row1 - 80);
    up(0, 2);
    step(2);
    EXPECT_EQ(typed(), "É");
    EXPECT_FALSE(g.world.any<acentos_teclado_virtual>());
    EXPECT_EQ(kb->mayus, 1);
    // For 30 frames no key reacts; then they do again.
    tap(key_a, row2);
    EXPECT_EQ(typed(), "É");
    step(30);
    tap(key_a, row2);
    EXPECT_EQ(typed(), "ÉA");
}

TEST_F(Keyboard, StripPlacement) {
    struct Case {
        double x, y;
        const char* last;
        double last_x;
        std::size_t keys;
    };
    for (const Case c : {Case{key_o, row1, "õ", 1032, 6}, Case{key_a, row2, "ã", 440, 6},
                         Case{key_n, row3, "ñ", 785, 2}}) {
        SCOPED_TRACE(c.last);
        hold(c.x, c.y);
        auto* strip = g.world.first<acentos_teclado_virtual>();
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->variantes.size(), c.keys);
        canvas.clear();
        step();
        bool found = false;
        for (const auto& t : canvas.all<tb::cmd::Text>())
            if (t.text == c.last) {
                found = true;
                EXPECT_EQ(t.x, c.last_x);
                EXPECT_EQ(t.y, c.y - 80);
            }
        EXPECT_TRUE(found);
        up(0); // released away from the strip's keys? over the held key: nothing typed
        step(40);
        EXPECT_EQ(typed(), "");
    }
}

TEST_F(Keyboard, TwoFingersTypeTwoLetters) {
    down(0, key_a, row2);
    down(1, key_e, row1);
    up(0, 2);
    up(1, 2);
    step(2);
    EXPECT_EQ(typed().size(), 2u);
    EXPECT_NE(typed().find('a'), std::string::npos);
    EXPECT_NE(typed().find('e'), std::string::npos);
}

TEST_F(Keyboard, TapAboveClosesOnlyOnceAbleAndWithoutAnEntry) {
    const tb::Handle h = kb->id();
    click(500, 100);
    EXPECT_TRUE(g.world.exists(h));
    step(60);
    click(500, 100);
    EXPECT_FALSE(g.world.exists(h));

    g.world.create<game::escribir_estandar>(0, 0); // its keyboard is made after it
    kb = g.world.spawn<teclado_virtual>(0, 0);
    step(70);
    click(500, 100);
    const tb::Handle kh = kb->id(); // the keyboard is freed once it has gone
    EXPECT_TRUE(g.world.exists(kh));
    tap(bksp_x, row4); // ENTR
    EXPECT_FALSE(g.world.exists(kh));
}

TEST(KeyboardText, UpperCaseOfAccentedLetters) {
    EXPECT_EQ(game::mayuscula("ñ"), "Ñ");
    EXPECT_EQ(game::mayuscula("ç"), "Ç");
    EXPECT_EQ(game::mayuscula("ü"), "Ü");
    EXPECT_EQ(game::mayuscula("÷"), "÷");
    EXPECT_EQ(game::mayuscula("¿"), "¿");
    EXPECT_TRUE(game::variantes_de("s").empty());
    EXPECT_EQ(game::variantes_de("C"), (std::vector<std::string>{"c", "ç"}));
}

} // namespace
} // namespace dlgtest
