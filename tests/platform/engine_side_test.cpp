// The platform pieces that live in the engine (no SDL): upper-casing, particles, the inspector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw/particles.hpp"
#include "engine/draw/utf8.hpp"
#include "platform/headless/inspect.hpp"
#include "tests/support/world_harness.hpp"

namespace {

TEST(Utf8Upper, HandlesSpanishAndOtherLatinLetters) {
    // Letters may change their encoding between cases: ÿ is U+00FF but Ÿ is U+0178, outside
    // Latin-1. ß and ÷ have to come through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"hola", "HOLA"},
        {"¡año, pingüino, canción!", "¡AÑO, PINGÜINO, CANCIÓN!"},
        {"áéíóú ñ ü ç à ÿ", "ÁÉÍÓÚ Ñ Ü Ç À Ÿ"},
        {"ß ÷ 3#x", "ß ÷ 3#X"},
        {"ąčęł", "ĄČĘŁ"},
        {"\xff"
         "a",
         "\xff"
         "A"}, // a broken byte passes through
        {"", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(tb::utf8_upper(in), out) << in;
    // The length counts characters, not bytes: "año" is four bytes in UTF-8 but three letters.
    EXPECT_EQ(tb::utf8_length("año"), 3U);
}

// '#' breaks drawn lines and "\#" stands for a '#' itself; literal_text makes every '#' of a
// text from outside a letter, and the null canvas measures the lines the same way.
TEST(TextLines, HashBreaksLinesUnlessEscaped) {
    using Lines = std::vector<std::string>;
    // Each break closes a line even when nothing follows, so a trailing '#' yields a last empty
    // line and the empty text is one empty line. A newline breaks as well, which is why "\n#"
    // leaves an empty line between x and y. A backslash counts as an escape only before '#'.
    const std::pair<const char*, Lines> cases[] = {
        {"", Lines{""}},
        {"a#b", Lines{"a", "b"}},
        {"a\\#b", Lines{"a#b"}},
        {"a\\b#", Lines{"a\\b", ""}},
        {"x\n#y", Lines{"x", "", "y"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(tb::text_lines(text), lines) << text;
    // Escaping and then splitting must return the raw text as one line. Unescaped, "##" would fall
    // into three empty lines. The third text already contains a backslash before its '#', and that
    // backslash must survive too.
    for (const char* raw : {"A#B", "##", "a\\#b", "plain"})
        EXPECT_EQ(tb::text_lines(tb::literal_text(raw)), Lines{raw}) << raw;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::NullCanvas c{sprites, fonts};
    // AxB has three characters on one line. Equal width shows that the escaping backslash is not
    // measured, and equal height that the '#' made no second line.
    EXPECT_DOUBLE_EQ(c.string_width(tb::literal_text("A#B")), c.string_width("AxB"));
    EXPECT_DOUBLE_EQ(c.string_height(tb::literal_text("A#B")), c.string_height("AxB"));
}

// Draws one rectangle, a command the particles in these tests do not use, so its place in the
// canvas's command list can be told from theirs. It hashes no fields of its own.
class Marker : public tb::Instance {
    TB_KIND(Marker, tb::Instance, 9150)
    void on_draw(tb::Canvas& c) override { c.draw_rectangle(0, 0, 1, 1, false); }
};
// Inherits the drawing, and is counted and listed wherever Marker is asked for.
class SubMarker : public Marker {
    TB_KIND(SubMarker, Marker, 9151)
  public:
    int lives = 3;
    double charge = 0.25;
    std::string owner = "ana";
    // Hashed fields are read by their names; the unnamed one only by its place.
    void hash_state(tb::StateHasher& h) const override {
        h.field("lives", lives);
        h.field("charge", charge);
        h.field("owner", std::string_view(owner));
        // The fourth value hashed, without a name. Places count from zero, so the inspector finds
        // it as "#3".
        h.add(7);
    }
};

TEST(Particles, BurstsRunOutAndNeverTouchTheGamesRandomStream) {
    tbtest::WorldHarness h;
    tb::ParticleSystem ps(h.world);
    h.start({.name = "rm_p"});
    tb::ParticleType t;
    t.life_min = 5;
    t.life_max = 10;
    t.speed_min = 1;
    t.speed_max = 2;
    t.dir_min = 0;
    t.dir_max = 360;
    const auto id = ps.type_create(t);
    // A twin world that never gets a burst. Both are stepped together and draw one number per
    // frame, so a single draw taken by the particles from the game's stream would shift the
    // sequences apart.
    tbtest::WorldHarness plain;
    plain.start({.name = "rm_p"});
    ps.burst(id, 100, 100, 20);
    EXPECT_EQ(ps.count(), 20U);
    // Ten steps match life_max, so even the longest-lived particle is gone by the end.
    for (int f = 0; f < 10; ++f) {
        h.step();
        plain.step();
        EXPECT_EQ(h.world.rng().next_u32(), plain.world.rng().next_u32()) << "frame " << f;
    }
    EXPECT_EQ(ps.count(), 0U);
}

TEST(Particles, ColourAndOpacityFollowTheThreeStops) {
    tbtest::WorldHarness h;
    tb::ParticleSystem ps(h.world);
    h.start({.name = "rm_p"});
    tb::ParticleType t;
    // Equal limits remove chance from the lifetime, which makes the frames below predictable.
    t.life_min = t.life_max = 3;
    t.set_color3(tb::c_red, tb::c_lime, tb::c_blue).set_alpha3(1, 0.5, 0);
    t.additive = true;
    ps.burst(ps.type_create(t), 10, 10, 1);
    std::vector<tb::Color> colours;
    std::vector<double> alphas;
    for (int f = 0; f < 3; ++f) {
        // Emptying the canvas before each step means a circle is collected only in the frame that
        // drew it.
        h.canvas.clear();
        h.step();
        for (const auto& c : h.canvas.all<tb::cmd::Circle>()) {
            colours.push_back(c.center);
            alphas.push_back(c.alpha);
        }
        const auto blends = h.canvas.all<tb::cmd::SetBlend>();
        // The particle is drawn in two of the three frames, so a frame without a blend command is
        // allowed.
        if (!blends.empty()) {
            EXPECT_EQ(blends.front().mode, tb::BlendMode::Add);
        }
    }
    // Ages 1 and 2 of a 3-frame life: the middle and the end stops.
    ASSERT_EQ(colours.size(), 2U);
    EXPECT_EQ(colours[0], tb::c_lime);
    EXPECT_EQ(colours[1], tb::c_blue);
    EXPECT_DOUBLE_EQ(alphas[0], 0.5);
}

TEST(Particles, AreDrawnAboveEveryObjectAndClearedWithTheRoom) {
    tbtest::WorldHarness h;
    tb::ParticleSystem ps(h.world);
    h.start({.name = "rm_p", .populate = [](tb::World& w) { w.create<Marker>(0, 0); }});
    ps.effect(tb::EffectKind::Explosion, 50, 50, tb::EffectSize::Large, tb::c_red);
    h.step();
    ASSERT_FALSE(h.canvas.commands.empty());
    // Both indices end on the last match, so the comparison below needs a circle after the final
    // rectangle. Commands are listed in drawing order, and later ones cover earlier ones.
    std::size_t rect_at = 0, last_particle = 0;
    for (std::size_t i = 0; i < h.canvas.commands.size(); ++i) {
        if (std::holds_alternative<tb::cmd::Rect>(h.canvas.commands[i])) rect_at = i;
        if (std::holds_alternative<tb::cmd::Circle>(h.canvas.commands[i])) last_particle = i;
    }
    EXPECT_GT(last_particle, rect_at);
    h.world.room_restart();
    // The count is read after a further step, once the restarted room has run a frame.
    h.step();
    EXPECT_EQ(ps.count(), 0U);
}

TEST(Particles, ReadyMadeBurstsGrowWithTheirSize) {
    tbtest::WorldHarness h;
    tb::ParticleSystem ps(h.world);
    h.start({.name = "rm_p"});
    std::size_t last = 0;
    for (auto size : {tb::EffectSize::Small, tb::EffectSize::Medium, tb::EffectSize::Large}) {
        // Bursts would otherwise add up, and the count would grow whatever the size asked for.
        ps.clear();
        ps.effect(tb::EffectKind::Smoke, 0, 0, size, tb::c_white);
        // Strictly greater, with last starting at 0: the small burst must make at least one
        // particle, and each larger size more than the one before.
        EXPECT_GT(ps.count(), last);
        last = ps.count();
        for (const auto& p : ps.particles())
            EXPECT_LE(p.dir, 100) << "smoke rises";
    }
    ps.clear();
    ps.effect(tb::EffectKind::Ring, 0, 0, tb::EffectSize::Small, tb::c_white);
    // A ring is a single particle, not a cloud, so its count is exact.
    EXPECT_EQ(ps.count(), 1U);
}

TEST(Inspector, PrintsGlobalsCountsAndFieldsOfAKindAndItsChildren) {
    tbtest::WorldHarness h;
    // Creation order decides the numbering in the reports: the Marker is [0] and the SubMarker
    // [1].
    h.start({.name = "rm_i", .populate = [](tb::World& w) {
                 w.create<Marker>(1.5, 2);
                 w.create<SubMarker>(-3, 0.1);
             }});
    tbh::Inspector in;
    in.add_kind<Marker>();
    in.add_global("answer", [](const tb::World&) { return std::string("42"); });
    // "answer" comes from the function registered above, while "room" is known without
    // registering. A name that nobody knows prints as "?" and does not stop the report, for
    // globals and fields alike.
    const auto lines = in.report(h.world, {"answer", "room", "nope"}, "Marker", {"x", "y", "zz"});
    const std::vector<std::string> want = {
        "answer=42",     "room=rm_i",      "nope=?",         "Marker.count=2",  "Marker[0].x=1.5",
        "Marker[0].y=2", "Marker[0].zz=?", "Marker[1].x=-3", "Marker[1].y=0.1", "Marker[1].zz=?"};
    EXPECT_EQ(lines, want);
    // A kind not registered is found by the name the world knows it by, children included; a
    // name no kind has counts nothing.
    const tbh::Inspector bare;
    // Asking for the child kind leaves out its parent: one instance is counted, and its numbering
    // starts again at 0.
    EXPECT_EQ(bare.report(h.world, {}, "SubMarker", {"depth"}),
              (std::vector<std::string>{"SubMarker.count=1", "SubMarker[0].depth=0"}));
    EXPECT_EQ(bare.report(h.world, {}, "Marker", {"x"}),
              (std::vector<std::string>{"Marker.count=2", "Marker[0].x=1.5", "Marker[1].x=-3"}));
    EXPECT_EQ(bare.report(h.world, {}, "NoSuchKind", {"x"}),
              (std::vector<std::string>{"NoSuchKind.count=0"}));
    // A game kind's own fields, by the names its state hash gives them; the parent kind hashes
    // none, so they are unknown there.
    EXPECT_EQ(bare.report(h.world, {}, "Marker", {"lives", "x", "charge", "owner", "#3"}),
              (std::vector<std::string>{
                  "Marker.count=2", "Marker[0].lives=?", "Marker[0].x=1.5", "Marker[0].charge=?",
                  "Marker[0].owner=?", "Marker[0].#3=?", "Marker[1].lives=3", "Marker[1].x=-3",
                  "Marker[1].charge=0.25", "Marker[1].owner=\"ana\"", "Marker[1].#3=7"}));
}

} // namespace
