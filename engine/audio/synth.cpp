/*
 * Turns text descriptions into 16-bit samples. A parser walks the lines through for_each_setting
 * and fills an Effect or a Music; a renderer then runs an Osc sample by sample, scales it by
 * env_level and the volume, and converts the result with to_s16. read_sounds applies this to the
 * asset folders: it registers each sound's name and length, then keeps the source, renders it into
 * the bank or does neither, depending on the pointers it gets. Lengths come from sample_count,
 * which also sizes the rendered output, so a table filled without rendering agrees with a rendered
 * one.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/core/random.hpp"

namespace tb {

namespace {
// Rounds up to whole 60 Hz frames and never gives less than 1. At 44100 Hz a frame is 735 samples,
// so 735 samples give 1 frame and 736 give 2. The product is taken in long long so that long
// sounds don't overflow an int.
int frames_for(std::size_t samples, int rate) {
    if (rate <= 0) return 1;
    const auto n = static_cast<long long>(samples);
    return static_cast<int>(std::max<long long>(1, (n * 60 + rate - 1) / rate));
}
} // namespace

int Pcm::length_frames() const {
    return frames_for(samples.size(), rate);
}

namespace {

std::optional<Wave> wave_from(const std::string& w) {
    if (w == "square") return Wave::Square;
    if (w == "sine") return Wave::Sine;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle") return Wave::Triangle;
    if (w == "noise") return Wave::Noise;
    return std::nullopt;
}

/// One oscillator: phase in [0, 1); noise holds a random value for each period.
struct Osc {
    Wave wave;
    double duty;
    // The fixed default seed makes a noise voice come out the same on each render; render_effect
    // reseeds it from the effect's own seed.
    Pcg32 noise{0x9E3779B97F4A7C15ULL, 1};
    double phase = 0, held = 0;

    double next(double freq, int rate) {
        const double prev = phase;
        // The phase moves before the sample is taken, so the first sample lies one increment into
        // the period. Accumulating it, rather than computing it from the time, keeps the wave
        // continuous while a sweep or vibrato changes the frequency.
        phase += freq / rate;
        if (phase >= 1.0) phase -= std::floor(phase);
        switch (wave) {
        case Wave::Square:
            // The duty is the share of the period spent high: 0.25 gives a quarter at 1 and the
            // rest at -1.
            return phase < duty ? 1.0 : -1.0;
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Noise:
            // A phase lower than the previous one means the period wrapped, which is when a new
            // value is due. The test for 0 forces a draw on the first call, before any wrap. The
            // scaling maps a 32-bit draw onto [-1, 1).
            if (phase < prev || held == 0) held = noise.next() / 2147483648.0 - 1.0;
            return held;
        }
        return 0;
    }
};

/// Envelope level at time t for a note held `len` seconds.
double env_level(const Envelope& e, double t, double len) {
    // Level while the note is still held: up from 0 to 1 over the attack, down to sustain over the
    // decay, then flat. With attack 0.005, decay 0.1 and sustain 0.5, u = 0.055 is halfway through
    // the decay and gives 0.75.
    auto before_release = [&](double u) {
        if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
        u -= e.attack;
        if (u < e.decay) return 1.0 - (1.0 - e.sustain) * (e.decay > 0 ? u / e.decay : 1.0);
        return e.sustain;
    };
    if (t < len) return before_release(t);
    // The release fades from the level reached when the note ends, not from sustain, so a note
    // shorter than its attack has no jump. With attack 0.1 and len 0.05 the fade starts at 0.5.
    const double at_end = before_release(len);
    const double r = t - len;
    if (r >= e.release || e.release <= 0) return 0.0;
    return at_end * (1.0 - r / e.release);
}

// Clamping comes first because summed voices can go beyond 1, which would not fit in 16 bits after
// scaling. The result stays within -32767 to 32767.
std::int16_t to_s16(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

/// Reads "key value" pairs of the envelope and level settings shared by effects and voices.
bool read_common(const std::string& key, std::istringstream& ls, Envelope& env, double& volume,
                 double& duty) {
    // Each branch takes just one value from the stream, so a caller can go on reading further
    // pairs from the same line. False means an unknown key, a missing number or one out of range;
    // the target may already have been overwritten by then.
    if (key == "attack")
        return static_cast<bool>(ls >> env.attack) && env.attack >= 0 && env.attack <= 10;
    if (key == "decay")
        return static_cast<bool>(ls >> env.decay) && env.decay >= 0 && env.decay <= 10;
    if (key == "sustain")
        return static_cast<bool>(ls >> env.sustain) && env.sustain >= 0 && env.sustain <= 1;
    if (key == "release")
        return static_cast<bool>(ls >> env.release) && env.release >= 0 && env.release <= 10;
    if (key == "volume") return static_cast<bool>(ls >> volume) && volume >= 0 && volume <= 1;
    if (key == "duty") return static_cast<bool>(ls >> duty) && duty > 0 && duty < 1;
    return false;
}

// Lets parse_effect tell an unknown key from a bad value, since read_common returns false for
// both. The list has to match the keys handled there.
bool is_common(const std::string& k) {
    return k == "attack" || k == "decay" || k == "sustain" || k == "release" || k == "volume" ||
           k == "duty";
}

std::optional<int> note_from(const std::string& t) {
    static constexpr int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (t.size() < 2 || t[0] < 'A' || t[0] > 'G') return std::nullopt;
    // Semitones above C in the same octave; the table starts at A, so C is at index 2.
    int n = base[t[0] - 'A'];
    std::size_t i = 1;
    if (t[i] == '#') {
        ++n;
        ++i;
    } else if (t[i] == 'b') {
        --n;
        ++i;
    }
    // Exactly one octave digit, 0 to 8, must be left as the last character.
    if (i + 1 != t.size() || t[i] < '0' || t[i] > '8') return std::nullopt;
    // C4 gives 0 + 5 * 12 = 60, and Bb5 gives 11 - 1 + 6 * 12 = 82. The lowest result is 11 (Cb0),
    // so a note can't be mistaken for the negative rest and hold codes.
    return n + (t[i] - '0' + 1) * 12; // C4 is MIDI 60
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, and note 60 comes
// to about 261.6 Hz.
double midi_freq(int n) {
    return 440.0 * std::pow(2.0, (n - 69) / 12.0);
}

// Calls f(key, rest of the line) for each line that has a setting ('#' starts a comment);
// the first message f returns stops the walk and lands in *error with its line number.
template <class F> bool for_each_setting(std::string_view text, std::string* error, F&& f) {
    std::istringstream in{std::string(text)};
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before empty lines are skipped, so the number in the message matches the line in
        // the text.
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key)) continue;
        if (std::optional<std::string> why = f(key, ls)) {
            if (error) *error = "line " + std::to_string(n) + ": " + *why;
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<Effect> parse_effect(std::string_view text, std::string* error) {
    Effect e;
    const bool read = for_each_setting(
        text, error,
        [&](const std::string& key, std::istringstream& ls) -> std::optional<std::string> {
            bool ok = true;
            if (key == "wave") {
                std::string w;
                auto wv = (ls >> w) ? wave_from(w) : std::nullopt;
                ok = wv.has_value();
                if (ok) e.wave = *wv;
            } else if (key == "freq") {
                ok = static_cast<bool>(ls >> e.freq_start) && e.freq_start > 0 &&
                     e.freq_start <= 20000;
                // The end frequency is optional: without it the start is copied, which makes the
                // sweep ratio 1 and the tone steady. Both ends must be above 0 because
                // render_effect divides by the start and raises the ratio to a power.
                if (ok && !(ls >> e.freq_end)) e.freq_end = e.freq_start;
                ok = ok && e.freq_end > 0 && e.freq_end <= 20000;
            } else if (key == "hold") {
                ok = static_cast<bool>(ls >> e.hold) && e.hold >= 0 && e.hold <= 30;
            } else if (key == "vibrato") {
                ok = static_cast<bool>(ls >> e.vibrato_rate >> e.vibrato_depth) &&
                     e.vibrato_rate >= 0 && e.vibrato_depth >= 0 && e.vibrato_depth < 1;
            } else if (key == "seed") {
                ok = static_cast<bool>(ls >> e.seed);
            } else if (is_common(key)) {
                ok = read_common(key, ls, e.env, e.volume, e.duty);
            } else {
                return "unknown setting '" + key + "'";
            }
            if (!ok) return "bad value for '" + key + "'";
            return std::nullopt;
        });
    if (!read) return std::nullopt;
    return e;
}

// The held part is attack, decay and hold; the release comes on top. The default effect lasts
// 0.072 s, so at 44100 Hz its 3175.2 samples round up to 3176.
std::size_t sample_count(const Effect& e, int rate) {
    const double len = e.env.attack + e.env.decay + e.hold;
    return static_cast<std::size_t>(std::ceil((len + e.env.release) * rate));
}

Pcm render_effect(const Effect& e, int rate) {
    Pcm out;
    out.rate = rate;
    const double len = e.env.attack + e.env.decay + e.hold;
    const double total = len + e.env.release;
    const std::size_t count = sample_count(e, rate);
    out.samples.resize(count);
    Osc osc{e.wave, e.duty};
    osc.noise.seed(0x9E3779B97F4A7C15ULL ^ e.seed, 1);
    // Raising the ratio to the share of time elapsed gives equal musical intervals in equal times.
    // From 880 to 220 Hz the ratio is 0.25, so halfway through the frequency is 440. The sweep
    // runs over the whole sound, release included.
    const double ratio = e.freq_end / e.freq_start;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double f = e.freq_start * std::pow(ratio, std::min(1.0, total > 0 ? t / total : 0.0));
        if (e.vibrato_rate > 0)
            f *= 1.0 + e.vibrato_depth * std::sin(2.0 * std::numbers::pi * e.vibrato_rate * t);
        out.samples[i] = to_s16(osc.next(f, rate) * env_level(e.env, t, len) * e.volume);
    }
    return out;
}

std::optional<Music> parse_music(std::string_view text, std::string* error) {
    Music m;
    const bool read = for_each_setting(
        text, error,
        [&](const std::string& key, std::istringstream& ls) -> std::optional<std::string> {
            if (key == "tempo") {
                if (!(ls >> m.tempo) || m.tempo < 20 || m.tempo > 400) return "tempo needs 20-400";
            } else if (key == "steps") {
                if (!(ls >> m.steps_per_beat) || m.steps_per_beat < 1 || m.steps_per_beat > 8)
                    return "steps needs 1-8";
            } else if (key == "voice") {
                Voice v;
                std::string w;
                if (!(ls >> v.name >> w)) return "voice needs a name and a wave";
                auto wv = wave_from(w);
                if (!wv) return "unknown wave '" + w + "'";
                v.wave = *wv;
                // Reads key and value pairs until the line ends; whatever is not given keeps the
                // default from Voice.
                for (std::string k; ls >> k;)
                    if (!read_common(k, ls, v.env, v.volume, v.duty))
                        return "bad voice setting '" + k + "'";
                for (const auto& o : m.voices)
                    if (o.name == v.name) return "voice '" + v.name + "' declared twice";
                m.voices.push_back(std::move(v));
            } else if (key.back() == ':') {
                // A step line can only name a voice declared above it. Its steps are appended, so
                // several lines for one voice play one after another.
                const std::string name = key.substr(0, key.size() - 1);
                auto it = std::find_if(m.voices.begin(), m.voices.end(),
                                       [&](const Voice& v) { return v.name == name; });
                if (it == m.voices.end()) return "no voice '" + name + "'";
                for (std::string t; ls >> t;) {
                    if (t == "|") continue;
                    if (t == ".")
                        it->steps.push_back(-2);
                    else if (t == "-")
                        it->steps.push_back(-1);
                    else if (auto note = note_from(t))
                        it->steps.push_back(*note);
                    else
                        return "bad note '" + t + "'";
                }
                // Checked once per line, after its steps are added, to bound the size of the loop.
                if (it->steps.size() > 100000) return "too many steps";
            } else {
                return "unknown setting '" + key + "'";
            }
            return std::nullopt;
        });
    if (!read) return std::nullopt;
    // This concerns the text as a whole, so the message has no line number. A voice without steps
    // is accepted and adds nothing to the length.
    if (m.voices.empty()) {
        if (error) *error = "no voice";
        return std::nullopt;
    }
    return m;
}

std::size_t sample_count(const Music& m, int rate) {
    std::size_t steps = 0;
    for (const auto& v : m.voices)
        steps = std::max(steps, v.steps.size());
    // Seconds per step: tempo 120 with 2 steps a beat gives 0.25 s, so 16 steps at 44100 Hz make
    // 176400 samples.
    const double step_s = 60.0 / m.tempo / m.steps_per_beat;
    return static_cast<std::size_t>(std::llround(static_cast<double>(steps) * step_s * rate));
}

Pcm render_music(const Music& m, int rate) {
    Pcm out;
    out.rate = rate;
    const double step_s = 60.0 / m.tempo / m.steps_per_beat;
    const std::size_t total = sample_count(m, rate);
    // Also keeps the modulo in the mixing loop from dividing by zero.
    if (total == 0) return out;
    std::vector<double> mix(total, 0.0);
    for (const auto& v : m.voices) {
        Osc osc{v.wave, v.duty};
        for (std::size_t i = 0; i < v.steps.size(); ++i) {
            const int note = v.steps[i];
            // Rests and holds start nothing. A hold is counted by the note before it, so one that
            // follows a rest stays silent.
            if (note < 0) continue;
            std::size_t held = 1;
            while (i + held < v.steps.size() && v.steps[i + held] == -2)
                ++held;
            const double len = static_cast<double>(held) * step_s;
            // Computed from the step index rather than by adding up rounded lengths, so rounding
            // errors don't build up along the loop.
            const auto start =
                static_cast<std::size_t>(std::llround(static_cast<double>(i) * step_s * rate));
            const auto count = static_cast<std::size_t>(std::ceil((len + v.env.release) * rate));
            const double f = midi_freq(note);
            // Each note starts at the same point of the wave, whatever was played before; the
            // noise generator is not reset and runs on.
            osc.phase = 0;
            for (std::size_t k = 0; k < count; ++k) {
                const double t = static_cast<double>(k) / rate;
                // Voices add up in double precision and are clipped only at the end. The modulo
                // carries a release that passes the end back to the start: after a last note with
                // release 0.06 at 44100 Hz, about 2646 samples land there.
                mix[(start + k) % total] += osc.next(f, rate) * env_level(v.env, t, len) * v.volume;
            }
        }
    }
    out.samples.resize(total);
    for (std::size_t i = 0; i < total; ++i)
        out.samples[i] = to_s16(mix[i]);
    return out;
}

Pcm render_sound(const SoundSource& s, int rate) {
    if (const auto* e = std::get_if<Effect>(&s)) return render_effect(*e, rate);
    return render_music(std::get<Music>(s), rate);
}

namespace {
std::optional<std::string> read_sounds(const std::filesystem::path& assets, SoundTable& table,
                                       SoundBank* bank, std::vector<SoundSource>* sources,
                                       int rate) {
    namespace fs = std::filesystem;
    for (const char* folder : {"sounds", "music"}) {
        const fs::path dir = assets / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                files.push_back(entry.path());
        // Directory order is unspecified, and new ids are handed out in the order of the calls to
        // add, so sorting keeps them the same from run to run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            if (!in) return "cannot read " + f.string();
            std::string err;
            std::optional<SoundSource> source;
            if (std::string_view(folder) == "sounds") {
                if (auto e = parse_effect(ss.str(), &err)) source = std::move(*e);
            } else {
                if (auto mu = parse_music(ss.str(), &err)) source = std::move(*mu);
            }
            // The first broken file ends the load; sounds registered before it stay in the table.
            if (!source) return f.string() + ": " + err;
            const std::size_t samples =
                std::visit([rate](const auto& d) { return sample_count(d, rate); }, *source);
            // The name is the file name without its extension. add returns the existing id for a
            // name it knows, so a music file that shares its name with an effect takes over that
            // effect's slot.
            const SoundId id = table.add(f.stem().string(), frames_for(samples, rate));
            if (sources) {
                // The table may have held sounds before this call, so the id can lie beyond the
                // end; slots skipped by the resize hold default values.
                if (sources->size() <= static_cast<std::size_t>(id))
                    sources->resize(static_cast<std::size_t>(id) + 1);
                (*sources)[static_cast<std::size_t>(id)] = std::move(*source);
                continue;
            }
            if (!bank) continue;
            Pcm pcm = render_sound(*source, rate);
            if (bank->pcm.size() <= static_cast<std::size_t>(id))
                bank->pcm.resize(static_cast<std::size_t>(id) + 1);
            bank->pcm[static_cast<std::size_t>(id)] = std::move(pcm);
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<std::string> load_sounds(const std::filesystem::path& assets, SoundTable& table,
                                       SoundBank& bank, int rate) {
    return read_sounds(assets, table, &bank, nullptr, rate);
}

std::optional<std::string> load_sound_table(const std::filesystem::path& assets, SoundTable& table,
                                            int rate) {
    return read_sounds(assets, table, nullptr, nullptr, rate);
}

std::optional<std::string> load_sound_sources(const std::filesystem::path& assets,
                                              SoundTable& table, std::vector<SoundSource>& sources,
                                              int rate) {
    return read_sounds(assets, table, nullptr, &sources, rate);
}

} // namespace tb
