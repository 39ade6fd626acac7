#include "platform/sdl/sdl_audio.hpp"

#include <algorithm>
#include <cmath>

namespace tbsdl {

namespace {
constexpr int channel_count = 32;
}

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&freq, &fmt, &ch);
    rate_ = freq > 0 ? freq : 44100;
    channels_ = std::max(1, ch);
    Mix_AllocateChannels(channel_count);
    on_channel_.assign(channel_count, tb::no_sound);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::load(const tb::SoundTable& table, const tb::SoundBank& bank) {
    fallback_ = tb::NullAudio(&table);
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.assign(bank.pcm.size(), nullptr);
    pcm_.assign(bank.pcm.size(), {});
    for (std::size_t i = 0; i < bank.pcm.size(); ++i) {
        const tb::Pcm& p = bank.pcm[i];
        if (p.samples.empty()) continue;
        // Mono to the device's channel count; resampled by nearest sample if the rates differ.
        const double step = static_cast<double>(p.rate) / rate_;
        const auto frames =
            static_cast<std::size_t>(std::floor(static_cast<double>(p.samples.size()) / step));
        auto& out = pcm_[i];
        out.resize(frames * static_cast<std::size_t>(channels_));
        for (std::size_t f = 0; f < frames; ++f) {
            const std::int16_t v =
                p.samples[std::min(p.samples.size() - 1, static_cast<std::size_t>(f * step))];
            for (int c = 0; c < channels_; ++c)
                out[f * channels_ + c] = v;
        }
        chunks_[i] = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out.data()),
                                       static_cast<Uint32>(out.size() * 2));
    }
}

void SdlAudio::play(tb::SoundId s, bool loop) {
    if (s == tb::no_sound) return;
    if (!open_) {
        fallback_.play(s, loop);
        return;
    }
    if (s < 0 || static_cast<std::size_t>(s) >= chunks_.size() || !chunks_[s]) return;
    const int ch = Mix_PlayChannel(-1, chunks_[s], loop ? -1 : 0);
    if (ch >= 0 && ch < static_cast<int>(on_channel_.size())) on_channel_[ch] = s;
}

bool SdlAudio::is_playing(tb::SoundId s) const {
    if (!open_) return fallback_.is_playing(s);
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
