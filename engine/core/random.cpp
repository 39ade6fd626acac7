/*
 * Turns one PCG32 stream into the ranges callers ask for: the seed fixes the sequence and the
 * helpers map its 32-bit output, so the same calls in the same order give the same results.
 */
#include "engine/core/random.hpp"

#include <utility>

namespace tb {

void Pcg32::seed(std::uint64_t initstate, std::uint64_t initseq) {
    state_ = 0U;
    inc_ = (initseq << 1U) | 1U;
    next();
    state_ += initstate;
    next();
}

std::uint32_t Pcg32::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31U));
}

double Random::unit() {
    return gen_.next() * (1.0 / 4294967296.0);
}

// A bound of 0 or 1 returns 0 without advancing the generator. For bound 6 the threshold is 2^32
// mod 6 = 4, so draws 0 to 3 are rejected.
std::uint32_t Random::below(std::uint32_t bound) {
    if (bound <= 1) return 0;
    // Lemire's rejection keeps every value equally likely.
    const std::uint32_t threshold = (-bound) % bound;
    for (;;) {
        const std::uint32_t r = gen_.next();
        if (r >= threshold) return r % bound;
    }
}

int Random::irandom(int n) {
    if (n >= 0) return static_cast<int>(below(static_cast<std::uint32_t>(n) + 1U));
    return -static_cast<int>(below(static_cast<std::uint32_t>(-n) + 1U));
}

int Random::irandom_range(int a, int b) {
    if (a > b) std::swap(a, b);
    return a + static_cast<int>(below(static_cast<std::uint32_t>(b - a) + 1U));
}

} // namespace tb
