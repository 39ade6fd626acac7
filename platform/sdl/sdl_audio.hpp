#pragma once
// Sound on SDL2_mixer: each rendered sound becomes one mixer chunk, played on a free channel.
// Without an audio device it falls back to keeping time like the null audio, so the game logic
// that waits on sounds runs the same. The game's sounds are rendered on background threads
// while it starts, so the first frame does not wait for them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/audio/synth.hpp"

namespace tbsdl {

class SdlAudio : public tb::Audio {
  public:
    /// Opens the audio device (44.1 kHz, 16-bit); `ok()` tells whether it opened.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    [[nodiscard]] bool ok() const { return open_; }
    /// The device's sample rate, at which the sounds must be rendered.
    [[nodiscard]] int rate() const { return rate_; }
    /// Makes a chunk of every sound of the bank (the bank is copied into the device's layout).
    void load(const tb::SoundTable& table, const tb::SoundBank& bank);
    /// Renders the sounds from their descriptions (by SoundId) on a few background threads,
    /// the longest first, and makes each one's chunk when it is first played. A sound played
    /// before its turn is rendered there and then (or, if a thread has it in hand, waited
    /// for), so every sound starts when asked and sounds exactly as `load(bank)` makes it.
    void load(const tb::SoundTable& table, std::vector<tb::SoundSource> sources);

    void play(tb::SoundId s, bool loop) override;
    [[nodiscard]] bool is_playing(tb::SoundId s) const override;
    void stop(tb::SoundId s) override;
    void stop_all() override;
    void set_master_gain(double g) override;
    [[nodiscard]] double master_gain() const override { return gain_; }
    void tick() override {
        if (!open_) fallback_.tick();
    }

  private:
    struct Rendering;
    /// The chunk of a sound, made on first use; null for a silent or unknown sound.
    Mix_Chunk* chunk(tb::SoundId s);
    void stop_rendering();

    bool open_ = false;
    int rate_ = 44100, channels_ = 2;
    double gain_ = 1.0;
    std::vector<std::vector<std::int16_t>> pcm_; // kept alive for the chunks
    std::vector<Mix_Chunk*> chunks_;
    std::vector<bool> made_;            // by SoundId: its chunk has been made (or it is silent)
    std::unique_ptr<Rendering> render_; // the background rendering, while there is one
    std::vector<tb::SoundId> on_channel_;
    tb::NullAudio fallback_;
};

} // namespace tbsdl
