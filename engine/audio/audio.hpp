#pragma once
// The audio interface. Sounds are named (`sfx_` effects, `snd_` music) in a table; the SDL
// backend plays PCM that our synthesiser renders from the descriptions in assets/.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/name_map.hpp"
#include <vector>

namespace tb {

using SoundId = int;
constexpr SoundId no_sound = -1;

class SoundTable {
  public:
    SoundId add(std::string name, int length_frames = 1);
    [[nodiscard]] SoundId find(std::string_view name) const;
    [[nodiscard]] const std::string& name(SoundId id) const;
    [[nodiscard]] int length_frames(SoundId id) const;
    [[nodiscard]] std::size_t size() const { return names_.size(); }

  private:
    std::vector<std::string> names_;
    std::vector<int> lengths_;
    NameMap<SoundId> by_name_;
};

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play(SoundId s, bool loop) = 0;
    [[nodiscard]] virtual bool is_playing(SoundId s) const = 0;
    /// Stops every playing copy of a sound.
    virtual void stop(SoundId s) = 0;
    virtual void stop_all() = 0;
    virtual void set_master_gain(double g) = 0;
    [[nodiscard]] virtual double master_gain() const = 0;
    /// Once per frame, so backends without a clock of their own can age their sounds.
    virtual void tick() {}
};

/// Plays nothing; keeps a log of what was played and treats a sound as playing for its
/// length in frames (looped ones until stopped), so logic that waits on sounds runs the same.
class NullAudio : public Audio {
  public:
    explicit NullAudio(const SoundTable* table = nullptr) : table_(table) {}
    void play(SoundId s, bool loop) override;
    [[nodiscard]] bool is_playing(SoundId s) const override;
    void stop(SoundId s) override;
    void stop_all() override { voices_.clear(); }
    void set_master_gain(double g) override { gain_ = g; }
    [[nodiscard]] double master_gain() const override { return gain_; }
    void tick() override;

    struct Played {
        SoundId sound;
        bool loop;
    };
    std::vector<Played> log;

  private:
    struct Voice {
        SoundId sound;
        bool loop;
        int left;
    };
    const SoundTable* table_;
    std::vector<Voice> voices_;
    double gain_ = 1.0;
};

} // namespace tb
