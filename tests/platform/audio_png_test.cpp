/*
 * Tests of the SDL sound player and the picture codec, run without real sound hardware. The audio
 * tests load sounds either as a finished bank or as sources rendered on background threads, then
 * inspect SDL_mixer's channels to see what plays. The picture tests encode small images, decode
 * them again, and alter the encoded bytes to check that bad input gives an empty result and a
 * message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_image.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace {

TEST(SdlAudioDummy, PlaysLoopsStopsEveryCopyAndSetsTheGain) {
    // The last argument 0 keeps a driver already set in the environment. It must be set before
    // SdlAudio is built, since SDL picks its driver when audio is opened.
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
    // A second, looping copy beside the one-shot: stop must silence both, and a loop left behind
    // would keep is_playing true.
    audio.play(s, true);
    EXPECT_TRUE(audio.is_playing(s));
    audio.stop(s);
    EXPECT_FALSE(audio.is_playing(s)) << "stop ends every copy";
    audio.set_master_gain(0.25);
    EXPECT_DOUBLE_EQ(audio.master_gain(), 0.25);
    audio.play(tb::no_sound, false); // harmless
    // The table holds a single sound, so 99 is an id nobody registered; playing it must do
    // nothing.
    audio.play(99, false);
    EXPECT_FALSE(audio.is_playing(99));
}

// Sounds rendered on the background threads are the sounds the bank gives, whether a play
// comes before a thread took the sound (the player renders it), while one renders it (the
// player waits) or after; each starts when played.
TEST(SdlAudioDummy, SoundsRenderedInTheBackgroundAreTheBanksSounds) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tbsdl::SdlAudio audio;
    ASSERT_TRUE(audio.ok()) << SDL_GetError();
    auto loop = tb::parse_music("tempo 140\nsteps 2\nvoice a square volume 0.2\n"
                                "a: C4 E4 G4 . | A4 - G4 . | C5 . . . | E4 G4 C4 -\n"
                                "voice b saw volume 0.1\nb: C3 . G2 . | A2 . G2 .\n");
    auto blip = tb::parse_effect("wave square\nfreq 880 440\nhold 0.1\n");
    auto hiss = tb::parse_effect("wave noise\nhold 0.3\nvolume 0.3\n");
    ASSERT_TRUE(loop && blip && hiss);
    // Five ids come from three descriptions. The repeats check that equal sources under different
    // ids each get their own right sound.
    const std::vector<tb::SoundSource> sources{*blip, *loop, *hiss, *loop, *blip};
    tb::SoundTable table;
    tb::SoundBank bank;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Rendering at the device's own rate lets these bytes be compared with those of the
        // background threads. Bank, table and sources are filled in the same order, because
        // played() uses the index as the sound id.
        bank.pcm.push_back(tb::render_sound(sources[i], audio.rate()));
        (void)table.add("snd_" + std::to_string(i), bank.pcm.back().length_frames());
    }
    // The bytes each sound's channel plays.
    const auto played = [&] {
        std::vector<std::vector<Uint8>> out(sources.size());
        for (tb::SoundId s = 0; s < static_cast<tb::SoundId>(sources.size()); ++s) {
            // Silencing everything first leaves one sound on the channels, so the chunk found
            // below can only belong to s.
            audio.stop_all();
            // Looping keeps even the 0.1 second blip on its channel until it has been inspected.
            audio.play(s, true);
            EXPECT_TRUE(audio.is_playing(s)) << s;
            // Passing -1 to Mix_AllocateChannels returns the number of channels without changing
            // it.
            for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
                if (Mix_Playing(ch) && Mix_GetChunk(ch)) {
                    const Mix_Chunk* c = Mix_GetChunk(ch);
                    // The bytes are copied out, not pointed to, because the results are compared
                    // after later loads have replaced the chunks.
                    out[static_cast<std::size_t>(s)].assign(c->abuf, c->abuf + c->alen);
                }
        }
        audio.stop_all();
        return out;
    };
    audio.load(table, bank);
    const auto expected = played();
    // Empty buffers on both sides would compare equal, so the reference must hold data before the
    // rounds mean anything.
    for (const auto& b : expected)
        ASSERT_FALSE(b.empty());
    // Playing starts right after each load, while rendering may still be under way. Repeating it
    // gives the threads a chance to be caught at different points.
    for (int round = 0; round < 3; ++round) {
        audio.load(table, std::vector<tb::SoundSource>(sources));
        EXPECT_EQ(played(), expected) << "round " << round;
    }
    // Loaded and dropped before anything played: the threads stop with the audio.
    audio.load(table, std::vector<tb::SoundSource>(sources));
}

TEST(Png, RoundTripKeepsAlphaAndBrokenBytesAreRefused) {
    tbsdl::SdlSession session; // SDL2_image's PNG support
    tb::Image img;
    img.width = 3;
    img.height = 2;
    // Six RGBA pixels, 24 bytes. The third is blue with alpha 0, so the exact comparison below
    // also demands that the colour of a fully transparent pixel survives.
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
    // A picture with no sides has no encoding: the result is an empty vector.
    EXPECT_TRUE(tbsdl::encode_png(tb::Image{}).empty());
}

// Bytes from a file or the network that are not a PNG we accept never reach a loader: other
// formats SDL2_image knows, empty or huge sides, bad headers and a cut PNG are all refused.
TEST(Png, HostileBytesAreRefusedBeforeAnyLoaderRuns) {
    tbsdl::SdlSession session;
    tb::Image one;
    one.width = one.height = 1;
    one.rgba = {1, 2, 3, 255};
    const std::vector<std::uint8_t> good = tbsdl::encode_png(one);
    // A PNG starts with 8 signature bytes and a 25-byte IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), 33 in all. More than that means there is something after the header.
    ASSERT_GT(good.size(), 33U);
    ASSERT_TRUE(tbsdl::decode_image(good));
    // The same header with other sides (bytes 16-23), or another byte changed.
    const auto with = [&](std::size_t at, std::vector<std::uint8_t> b) {
        // Works on a copy, so each case departs from the same good file by one edit. The edit
        // overwrites in place and must fit inside the file.
        std::vector<std::uint8_t> v = good;
        std::copy(b.begin(), b.end(), v.begin() + static_cast<std::ptrdiff_t>(at));
        return v;
    };
    const auto text = [](std::string_view t) {
        return std::vector<std::uint8_t>(t.begin(), t.end());
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // PNG numbers are big-endian: the chunk type is at offset 12, width at 16, height at 20 and
    // bit depth at 24. The bytes 0, 0, 0x10, 0x01 therefore make a width of 4097.
    const Case cases[] = {
        {"an XCF picture", text("gimp xcf file\0\0\0\xff\xff\xff\xff\0\0\0\0\0\0\0\0\0\0")},
        {"an SVG picture", text("<svg xmlns='http://www.w3.org/2000/svg' width='9' height='9'/>")},
        {"a BMP picture",
         text("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0")},
        {"zero width", with(16, {0, 0, 0, 0})},
        {"zero height", with(20, {0, 0, 0, 0})},
        {"a huge header", with(16, {0x7f, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff})},
        {"one pixel wider than allowed", with(16, {0, 0, 0x10, 0x01})},
        {"a bad bit depth", with(24, {7})},
        {"another chunk first", with(12, {'I', 'D', 'A', 'T'})},
        {"only the signature", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
        {"a cut picture", std::vector<std::uint8_t>(good.begin(), good.begin() + 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string err;
        EXPECT_FALSE(tbsdl::decode_image(c.bytes, &err));
        EXPECT_FALSE(err.empty());
    }
    // The largest side allowed still decodes.
    tb::Image wide;
    wide.width = static_cast<int>(tbsdl::max_picture_side);
    // One row is enough to reach the limit on a side, and it keeps the picture small.
    wide.height = 1;
    wide.rgba.assign(static_cast<std::size_t>(wide.width) * 4, 200);
    const auto back = tbsdl::decode_image(tbsdl::encode_png(wide));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, wide.width);
}

TEST(Png, ASurfaceWithNoPixelsCopiesAsAnEmptyPicture) {
    tbsdl::SdlSession session;
    // Width 0 with height 4: one empty side is enough for the whole picture to count as empty.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 0, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(tbsdl::image_from_sdl(s).empty());
    // image_from_sdl leaves the surface with its caller, so the test frees it.
    SDL_FreeSurface(s);
}

} // namespace
