/*
 * Exercises the text-driven sound synthesiser from parsing through to samples. Small descriptions
 * are parsed into an effect or a piece of music, rendered at a chosen sample rate, and checked for
 * length, level and repeatability. Malformed text must fail to parse and, where a message is
 * checked, name the offending line. The last test runs the real asset folder through both loaders,
 * so the sound table can be trusted for lengths without a rendered bank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/synth.hpp"

namespace {

TEST(Synth, TheSameDescriptionGivesTheSameSamples) {
    const char* text = "wave noise\nfreq 2000 200\nattack 0.01\ndecay 0.1\nsustain 0.2\nhold "
                       "0.05\nrelease 0.1\nvolume 0.5\nseed 3\n";
    auto e = tb::parse_effect(text);
    ASSERT_TRUE(e);
    const tb::Pcm a = tb::render_effect(*e, 22050), b = tb::render_effect(*e, 22050);
    EXPECT_EQ(a.samples, b.samples);
    // Sustain is a level and adds no time: 0.01 + 0.1 + 0.05 + 0.1 = 0.26 s, or 5733 samples at
    // 22050 Hz, give or take one for rounding.
    EXPECT_NEAR(static_cast<double>(a.samples.size()), 0.26 * 22050,
                1.0); // attack + decay + hold + release
    e->seed = 4;
    EXPECT_NE(tb::render_effect(*e, 22050).samples, a.samples) << "the seed picks the noise";
}

TEST(Synth, EnvelopeAndVolumeShapeTheSound) {
    auto e = tb::parse_effect(
        "wave square\nfreq 441\nattack 0\ndecay 0\nsustain 1\nhold 0.1\nrelease 0\nvolume 0.5\n");
    ASSERT_TRUE(e);
    const tb::Pcm p = tb::render_effect(*e, 44100);
    const auto peak = *std::max_element(p.samples.begin(), p.samples.end());
    EXPECT_EQ(peak, 16384); // 0.5 of full scale, no clipping
    // The 0.1 s of hold comes to 6 frames, which makes a frame a sixtieth of a second.
    EXPECT_EQ(p.length_frames(), 6);
    // A zero-sustain click dies away to silence.
    auto click =
        tb::parse_effect("wave sine\nfreq 1000\nattack 0.001\ndecay 0.02\nsustain 0\nrelease 0\n");
    ASSERT_TRUE(click);
    EXPECT_EQ(tb::render_effect(*click, 44100).samples.back(), 0);
}

TEST(Synth, BadDescriptionsNameTheirLine) {
    std::string err;
    EXPECT_FALSE(tb::parse_effect("wave square\nwave kazoo\n", &err));
    EXPECT_EQ(err, "line 2: bad value for 'wave'");
    EXPECT_FALSE(tb::parse_effect("volume 7\n", &err));
    EXPECT_FALSE(tb::parse_effect("loudness 1\n", &err));
    EXPECT_EQ(err, "line 1: unknown setting 'loudness'");
    EXPECT_FALSE(tb::parse_music("voice a square\na: C4 H9\n", &err));
    EXPECT_EQ(err, "line 2: bad note 'H9'");
    EXPECT_FALSE(tb::parse_music("b: C4\n", &err));
    EXPECT_EQ(err, "line 1: no voice 'b'");
    // A tempo with no voice at all is refused too.
    EXPECT_FALSE(tb::parse_music("tempo 120\n", &err));
}

TEST(Synth, MusicLoopsLastTheirStepsAndHoldNotes) {
    auto m = tb::parse_music("tempo 120\nsteps 2\nvoice v sine volume 0.5 attack 0 decay 0 sustain "
                             "1 release 0\nv: A4 . - A4\n");
    ASSERT_TRUE(m);
    // A note is stored as its number (A4 is 69), "." as -2 to hold the previous note, and "-" as
    // -1 for a rest.
    ASSERT_EQ(m->voices[0].steps, (std::vector<int>{69, -2, -1, 69}));
    const tb::Pcm p = tb::render_music(*m, 8000);
    // With 2 steps to a beat, a step lasts 0.25 s, or 2000 samples at 8000 Hz; the ranges below
    // are cut on those boundaries.
    ASSERT_EQ(p.samples.size(), 8000U); // four eighth notes at 120 bpm: one second
    auto loud = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(p.samples[i])));
        return peak;
    };
    EXPECT_GT(loud(2000, 4000), 10000); // the held note sounds through its second step
    EXPECT_EQ(loud(4000, 6000), 0);     // the rest is silent
    EXPECT_EQ(tb::render_music(*m, 8000).samples, p.samples);
}

TEST(Synth, TheGamesSoundsLoadAndStayUnderFullScale) {
    tb::SoundTable table;
    tb::SoundBank bank;
    auto err = tb::load_sounds(TUMBOLT_ASSET_DIR, table, bank, 22050);
    ASSERT_FALSE(err) << *err;
    for (const char* name : {"sfx_click", "snd_menu"}) {
        const tb::SoundId id = table.find(name);
        ASSERT_NE(id, tb::no_sound) << name;
        const tb::Pcm* p = bank.get(id);
        ASSERT_TRUE(p && !p->samples.empty()) << name;
        EXPECT_EQ(table.length_frames(id), p->length_frames());
        int peak = 0;
        for (auto s : p->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32000) << name << " clips";
    }
    EXPECT_LT(table.length_frames(table.find("sfx_click")), 6) << "a click is short";
    // The table alone, rendering nothing, names the same sounds with the same lengths.
    tb::SoundTable lengths;
    ASSERT_FALSE(tb::load_sound_table(TUMBOLT_ASSET_DIR, lengths, 22050));
    ASSERT_EQ(lengths.size(), table.size());
    // Ids run from 0 without gaps, so equal sizes let both tables be compared id by id.
    for (tb::SoundId id = 0; id < static_cast<tb::SoundId>(table.size()); ++id) {
        EXPECT_EQ(lengths.name(id), table.name(id));
        EXPECT_EQ(lengths.length_frames(id), table.length_frames(id)) << table.name(id);
    }
}

} // namespace
