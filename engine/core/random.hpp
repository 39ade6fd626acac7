#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

namespace tb {

/// PCG32 (XSH RR 64/32), O'Neill's reference generator. Our own generator and our own range
/// mapping keep replays identical across compilers and platforms.
class Pcg32 {
  public:
    Pcg32() { seed(0x853c49e6748fea9bULL, 0xda3e39cb94b95bdbULL); }
    Pcg32(std::uint64_t state, std::uint64_t seq) { seed(state, seq); }

    void seed(std::uint64_t initstate, std::uint64_t initseq);
    std::uint32_t next();

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

/// The random helpers the game's rules are written with.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0, std::uint64_t stream = 54) { reseed(seed, stream); }
    void reseed(std::uint64_t seed, std::uint64_t stream = 54) { gen_.seed(seed, stream); }

    /// Uniform real in [0, 1) with 32 bits of resolution.
    double unit();
    /// Real in [0, n) (n may be negative: then (n, 0]).
    double random(double n) { return unit() * n; }
    /// Whole number from 0 to n inclusive (n < 0 gives n..0).
    int irandom(int n);
    /// Real in [a, b).
    double random_range(double a, double b) { return a + unit() * (b - a); }
    /// Whole number from a to b inclusive, in either order.
    int irandom_range(int a, int b);
    /// One of the given values, each equally likely.
    template <class T> T choose(std::initializer_list<T> values) {
        return *(values.begin() + below(static_cast<std::uint32_t>(values.size())));
    }
    template <class T> const T& choose(std::span<const T> values) {
        return values[below(static_cast<std::uint32_t>(values.size()))];
    }
    /// Unbiased whole number in [0, bound).
    std::uint32_t below(std::uint32_t bound);
    std::uint32_t next_u32() { return gen_.next(); }

  private:
    Pcg32 gen_;
};

} // namespace tb
