#pragma once
// Our own synthesiser: deterministic PCM rendered from small text descriptions, so every sound
// of the game is made on the player's machine and the same description always gives the same
// samples.
//
// An effect (assets/sounds/NAME.txt), one setting a line, '#' starting a comment:
//   wave square|sine|saw|triangle|noise
//   freq 880 [220]        start and end frequency in Hz (an exponential sweep between them)
//   attack 0.002  decay 0.05  sustain 0.3  hold 0.02  release 0.04   (seconds; sustain is a level)
//   volume 0.4  duty 0.5  vibrato 6 0.02 (rate in Hz, depth as a share of the frequency)  seed 7
// A music loop (assets/music/NAME.txt):
//   tempo 132             beats a minute;   steps 2   steps a beat (2: eighth notes)
//   voice lead square volume 0.12 attack 0.005 decay 0.1 sustain 0.5 release 0.06 duty 0.25
//   lead: C5 E5 G5 . | A5 - G5 .
// A voice line lists steps: a note (C4, F#3, Bb5), '.' holds the note before, '-' is a rest,
// '|' is only a bar line for the eye. Lines of the same voice follow on; the loop is as long
// as the longest voice, and release tails wrap round to its start so the loop is seamless.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/audio.hpp"

namespace tb {

enum class Wave { Square, Sine, Saw, Triangle, Noise };

/// Mono 16-bit samples at `rate` Hz.
struct Pcm {
    int rate = 44100;
    std::vector<std::int16_t> samples;
    [[nodiscard]] int length_frames() const; // in 60 Hz frames, rounded up
};

struct Envelope {
    double attack = 0.005, decay = 0.05, sustain = 0.5, release = 0.05;
};

struct Effect {
    Wave wave = Wave::Square;
    double freq_start = 440, freq_end = 440;
    Envelope env{0.002, 0.05, 0.0, 0.02};
    double hold = 0;
    double volume = 0.3;
    double duty = 0.5;
    double vibrato_rate = 0, vibrato_depth = 0;
    std::uint32_t seed = 1;
};

struct Voice {
    std::string name;
    Wave wave = Wave::Square;
    Envelope env;
    double volume = 0.15;
    double duty = 0.5;
    std::vector<int> steps; // MIDI note, -1 rest, -2 hold
};

struct Music {
    double tempo = 120;
    int steps_per_beat = 2;
    std::vector<Voice> voices;
};

/// Parses a description; nullopt and "line N: ..." in `error` on the first bad line.
std::optional<Effect> parse_effect(std::string_view text, std::string* error = nullptr);
std::optional<Music> parse_music(std::string_view text, std::string* error = nullptr);
[[nodiscard]] Pcm render_effect(const Effect& e, int rate);
[[nodiscard]] Pcm render_music(const Music& m, int rate);

/// The rendered sounds, indexed by SoundId.
struct SoundBank {
    std::vector<Pcm> pcm;
    [[nodiscard]] const Pcm* get(SoundId id) const {
        return id >= 0 && static_cast<std::size_t>(id) < pcm.size() ? &pcm[id] : nullptr;
    }
};

/// Renders every assets/sounds/*.txt and assets/music/*.txt into the bank and names them in
/// the table (with their lengths in frames), in name order. A broken description stops the
/// load with a message naming the file.
[[nodiscard]] std::optional<std::string> load_sounds(const std::filesystem::path& assets,
                                                     SoundTable& table, SoundBank& bank, int rate);
/// The same table (names and lengths in frames, as rendering at `rate` gives them) without
/// rendering anything: for runs whose audio only keeps time.
[[nodiscard]] std::optional<std::string> load_sound_table(const std::filesystem::path& assets,
                                                          SoundTable& table, int rate);
/// A sound's description as read from its file: an effect or a music loop.
using SoundSource = std::variant<Effect, Music>;
[[nodiscard]] Pcm render_sound(const SoundSource& s, int rate);
/// The same table with every sound's description, by SoundId, left to be rendered later
/// (when first needed, or on other threads) instead of all at start-up.
[[nodiscard]] std::optional<std::string> load_sound_sources(const std::filesystem::path& assets,
                                                            SoundTable& table,
                                                            std::vector<SoundSource>& sources,
                                                            int rate);
/// Samples a description renders to at `rate`.
[[nodiscard]] std::size_t sample_count(const Effect& e, int rate);
[[nodiscard]] std::size_t sample_count(const Music& m, int rate);

} // namespace tb
