/*
 * Maps sound names to dense ids with lengths in frames, and provides a silent backend that times
 * its voices by those lengths: play adds a voice, tick ages it, and is_playing reports whether any
 * copy is left.
 */
#include "engine/audio/audio.hpp"

#include <algorithm>

namespace tb {

SoundId SoundTable::add(std::string name, int length_frames) {
    if (auto it = by_name_.find(name); it != by_name_.end()) {
        lengths_[it->second] = length_frames;
        return it->second;
    }
    const auto id = static_cast<SoundId>(names_.size());
    // The map copies the name here, before the next line moves it away.
    by_name_.emplace(name, id);
    names_.push_back(std::move(name));
    lengths_.push_back(std::max(1, length_frames));
    return id;
}

SoundId SoundTable::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? no_sound : it->second;
}

const std::string& SoundTable::name(SoundId id) const {
    static const std::string none;
    return (id >= 0 && static_cast<std::size_t>(id) < names_.size()) ? names_[id] : none;
}

int SoundTable::length_frames(SoundId id) const {
    return (id >= 0 && static_cast<std::size_t>(id) < lengths_.size()) ? lengths_[id] : 1;
}

void NullAudio::play(SoundId s, bool loop) {
    if (s == no_sound) return;
    log.push_back({s, loop});
    voices_.push_back({s, loop, table_ ? table_->length_frames(s) : 1});
}

bool NullAudio::is_playing(SoundId s) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [s](const Voice& v) { return v.sound == s; });
}

void NullAudio::stop(SoundId s) {
    std::erase_if(voices_, [s](const Voice& v) { return v.sound == s; });
}

// Looped voices are not counted down, so they last until stopped. A one-frame sound is gone after
// one tick.
void NullAudio::tick() {
    for (auto& v : voices_)
        if (!v.loop) --v.left;
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0; });
}

} // namespace tb
