/*
 * Plays sounds through SDL_mixer and renders them in the background. The second load starts worker
 * threads that fill a shared Rendering; play asks chunk for the sound, which takes the finished
 * samples or renders them itself, and then puts the chunk on a free channel. The mixer chunks only
 * point into pcm_, so channels are halted and chunks freed before those samples are replaced. If
 * no device opened, the calls go to the fallback, which only keeps time.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tbsdl {

namespace {
constexpr int channel_count = 32;
constexpr unsigned max_render_threads = 3;

/// Mono to the device's channel count; resampled by nearest sample if the rates differ.
std::vector<std::int16_t> device_layout(const tb::Pcm& p, int rate, int channels) {
    std::vector<std::int16_t> out;
    if (p.samples.empty()) return out;
    // Source samples per device frame. A 22050 Hz sound on a 44100 Hz device gives 0.5, so 100
    // samples become 200 frames and each sample is used twice.
    const double step = static_cast<double>(p.rate) / rate;
    const auto frames =
        static_cast<std::size_t>(std::floor(static_cast<double>(p.samples.size()) / step));
    out.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        const std::int16_t v =
            p.samples[std::min(p.samples.size() - 1, static_cast<std::size_t>(f * step))];
        for (int c = 0; c < channels; ++c)
            out[f * channels + c] = v;
    }
    return out;
}
} // namespace

/// The sounds still being rendered: the threads take them in `order`, the main thread takes
/// one out of turn when it is played first. Everything here is under `m`.
struct SdlAudio::Rendering {
    enum class State : std::uint8_t { waiting, rendering, ready };
    std::mutex m;
    std::condition_variable ready;
    std::vector<tb::SoundSource> sources;
    std::vector<std::vector<std::int16_t>> out; // in the device's layout, by SoundId
    std::vector<State> state;
    std::vector<tb::SoundId> order; // the longest first
    std::size_t next = 0;
    bool stop = false;
    int rate = 44100, channels = 2;
    std::vector<std::thread> threads;

    /// Renders sound `s`, which the caller has marked as rendering.
    void render(tb::SoundId s, std::unique_lock<std::mutex>& lock) {
        const auto i = static_cast<std::size_t>(s);
        const tb::SoundSource& src = sources[i]; // never changes while threads run
        // Rendering is slow, so it runs unlocked and other threads can take further sounds
        // meanwhile. The rendering state set beforehand keeps them off this one.
        lock.unlock();
        auto pcm = device_layout(tb::render_sound(src, rate), rate, channels);
        lock.lock();
        out[i] = std::move(pcm);
        state[i] = State::ready;
        ready.notify_all();
    }

    void work() {
        std::unique_lock lock(m);
        while (!stop) {
            // chunk() may have taken a sound out of turn, so the cursor passes whatever is no
            // longer waiting.
            while (next < order.size() && state[order[next]] != State::waiting)
                ++next;
            if (next == order.size()) return;
            const tb::SoundId s = order[next++];
            state[static_cast<std::size_t>(s)] = State::rendering;
            render(s, lock);
        }
    }
};

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&freq, &fmt, &ch);
    // Sounds are laid out for what the mixer reports, which need not be what was asked for.
    rate_ = freq > 0 ? freq : 44100;
    channels_ = std::max(1, ch);
    Mix_AllocateChannels(channel_count);
    on_channel_.assign(channel_count, tb::no_sound);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    stop_rendering();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::stop_rendering() {
    if (!render_) return;
    {
        // A worker sees the flag only between two sounds, so the joins below last until the sounds
        // in hand are finished.
        std::lock_guard lock(render_->m);
        render_->stop = true;
    }
    for (std::thread& t : render_->threads)
        t.join();
    render_.reset();
}

void SdlAudio::load(const tb::SoundTable& table, const tb::SoundBank& bank) {
    stop_rendering();
    fallback_ = tb::NullAudio(&table);
    if (!open_) return;
    // The order matters: a playing channel reads its chunk, and a chunk reads pcm_, so halt, free
    // and replace in that sequence.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.assign(bank.pcm.size(), nullptr);
    made_.assign(bank.pcm.size(), true);
    pcm_.assign(bank.pcm.size(), {});
    for (std::size_t i = 0; i < bank.pcm.size(); ++i) {
        pcm_[i] = device_layout(bank.pcm[i], rate_, channels_);
        if (pcm_[i].empty()) continue;
        chunks_[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_[i].data()),
                                       static_cast<Uint32>(pcm_[i].size() * 2));
    }
}

void SdlAudio::load(const tb::SoundTable& table, std::vector<tb::SoundSource> sources) {
    stop_rendering();
    fallback_ = tb::NullAudio(&table);
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    const std::size_t n = sources.size();
    chunks_.assign(n, nullptr);
    made_.assign(n, false);
    pcm_.assign(n, {});
    render_ = std::make_unique<Rendering>();
    Rendering& r = *render_;
    r.rate = rate_;
    r.channels = channels_;
    r.out.assign(n, {});
    r.state.assign(n, Rendering::State::waiting);
    for (std::size_t i = 0; i < n; ++i)
        r.order.push_back(static_cast<tb::SoundId>(i));
    // The longest first: the music loops take the most time and a menu starts one at once.
    std::stable_sort(r.order.begin(), r.order.end(), [&](tb::SoundId a, tb::SoundId b) {
        return table.length_frames(a) > table.length_frames(b);
    });
    // Must be in place before the first thread starts, because render reads a source without
    // holding the lock.
    r.sources = std::move(sources);
    // A quarter of the hardware threads, within 1 to 3: 8 give 2, 16 give 3, and an unknown count
    // of 0 gives 1.
    const unsigned threads =
        std::clamp(std::thread::hardware_concurrency() / 4, 1U, max_render_threads);
    for (unsigned t = 0; t < threads && n > 0; ++t)
        r.threads.emplace_back([&r] { r.work(); });
}

Mix_Chunk* SdlAudio::chunk(tb::SoundId s) {
    if (s < 0 || static_cast<std::size_t>(s) >= chunks_.size()) return nullptr;
    const auto i = static_cast<std::size_t>(s);
    // Also true for a silent sound, whose null chunk is then returned without another try.
    if (made_[i]) return chunks_[i];
    if (render_) {
        Rendering& r = *render_;
        std::unique_lock lock(r.m);
        // A waiting sound is claimed under the lock, so no worker can start it too; one already in
        // a worker's hands is waited for.
        if (r.state[i] == Rendering::State::waiting) {
            r.state[i] = Rendering::State::rendering;
            r.render(s, lock);
        } else {
            r.ready.wait(lock, [&] { return r.state[i] == Rendering::State::ready; });
        }
        pcm_[i] = std::move(r.out[i]);
    }
    made_[i] = true;
    if (!pcm_[i].empty())
        chunks_[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_[i].data()),
                                       static_cast<Uint32>(pcm_[i].size() * 2));
    return chunks_[i];
}

void SdlAudio::play(tb::SoundId s, bool loop) {
    if (s == tb::no_sound) return;
    if (!open_) {
        fallback_.play(s, loop);
        return;
    }
    Mix_Chunk* c = chunk(s);
    if (!c) return;
    // The mixer picks a free channel and returns -1 if there is none, in which case the sound is
    // not heard. A loop count of -1 repeats until stopped.
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch >= 0 && ch < static_cast<int>(on_channel_.size())) on_channel_[ch] = s;
}

bool SdlAudio::is_playing(tb::SoundId s) const {
    if (!open_) return fallback_.is_playing(s);
    // on_channel_ keeps its entry after a sound has ended, so the mixer has to be asked as well.
    for (int ch = 0; ch < static_cast<int>(on_channel_.size()); ++ch)
        if (on_channel_[ch] == s && Mix_Playing(ch)) return true;
    return false;
}

void SdlAudio::stop(tb::SoundId s) {
    if (!open_) {
        fallback_.stop(s);
        return;
    }
    for (int ch = 0; ch < static_cast<int>(on_channel_.size()); ++ch) {
        if (on_channel_[ch] != s) continue;
        Mix_HaltChannel(ch);
        on_channel_[ch] = tb::no_sound;
    }
}

void SdlAudio::stop_all() {
    if (!open_) {
        fallback_.stop_all();
        return;
    }
    Mix_HaltChannel(-1);
    std::fill(on_channel_.begin(), on_channel_.end(), tb::no_sound);
}

void SdlAudio::set_master_gain(double g) {
    gain_ = std::clamp(g, 0.0, 1.0);
    fallback_.set_master_gain(gain_);
    if (open_) Mix_MasterVolume(static_cast<int>(std::lround(gain_ * MIX_MAX_VOLUME)));
}

} // namespace tbsdl
