#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/synth.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_image.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace {

TEST(SdlAudioDummy, PlaysLoopsStopsEveryCopyAndSetsTheGain) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tbsdl::SdlAudio audio;
    ASSERT_TRUE(audio.ok()) << SDL_GetError();
    tb::SoundTable table;
    tb::SoundBank bank;
    auto e = tb::parse_effect("wave square\nfreq 440\nhold 0.5\n");
    ASSERT_TRUE(e);
    const tb::SoundId s = table.add("sfx_test", 1);
    bank.pcm.push_back(tb::render_effect(*e, audio.rate()));
    audio.load(table, bank);
    EXPECT_FALSE(audio.is_playing(s));
    audio.play(s, false);
    audio.play(s, true);
    EXPECT_TRUE(audio.is_playing(s));
    audio.stop(s);
    EXPECT_FALSE(audio.is_playing(s)) << "stop ends every copy";
    audio.set_master_gain(0.25);
    EXPECT_DOUBLE_EQ(audio.master_gain(), 0.25);
    audio.play(tb::no_sound, false); // harmless
    audio.play(99, false);
    EXPECT_FALSE(audio.is_playing(99));
}

TEST(Png, RoundTripKeepsAlphaAndBrokenBytesAreRefused) {
    tbsdl::SdlSession session; // SDL2_image's PNG support
    tb::Image img;
    img.width = 3;
    img.height = 2;
    img.rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,   255, 0,
                10,  20, 30, 40,  50, 60,  70, 80,  90, 100, 110, 120};
    const auto bytes = tbsdl::encode_png(img);
    ASSERT_GT(bytes.size(), 8U);
    EXPECT_EQ(bytes[1], 'P');
    auto back = tbsdl::decode_image(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->rgba, img.rgba);
    std::string err;
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_FALSE(tbsdl::decode_image(junk, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(tbsdl::decode_image({}, &err));
    EXPECT_TRUE(tbsdl::encode_png(tb::Image{}).empty());
}

} // namespace
