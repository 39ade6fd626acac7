#pragma once
#include <cmath>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace tb {

template <class T>
concept Number = std::is_arithmetic_v<T>;

/// A decimal value kept as a whole number of 1/Den units, so that values moved in steps of
/// 0.1, 0.05 or 0.01 and compared with a bound count exactly: ten steps of 0.1 from 1 reach 2,
/// and "8 slows to 1 by 0.1" takes exactly 70 steps.
template <int Den> class Decimal {
  public:
    constexpr Decimal() = default;
    static constexpr Decimal units(std::int64_t u) {
        Decimal d;
        d.u_ = u;
        return d;
    }
    constexpr Decimal(double v) : u_(static_cast<std::int64_t>(std::llround(v * Den))) {} // NOLINT

    [[nodiscard]] constexpr double value() const { return static_cast<double>(u_) / Den; }
    constexpr operator double() const { return value(); } // NOLINT
    [[nodiscard]] constexpr std::int64_t raw() const { return u_; }

    constexpr Decimal& operator+=(Decimal o) {
        u_ += o.u_;
        return *this;
    }
    constexpr Decimal& operator-=(Decimal o) {
        u_ -= o.u_;
        return *this;
    }
    friend constexpr Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;
    // Mixed with plain numbers: comparisons compare the value (units / Den is the double
    // nearest the exact decimal, as the literal 0.7 is), arithmetic rounds the number to the
    // step. So `opacity >= 1` and `alpha - 0.1` mean what they say instead of being ambiguous
    // with double's operators.
    template <Number N> friend constexpr bool operator==(Decimal a, N b) {
        return a.value() == static_cast<double>(b);
    }
    template <Number N> friend constexpr std::partial_ordering operator<=>(Decimal a, N b) {
        return a.value() <=> static_cast<double>(b);
    }
    template <Number N> friend constexpr Decimal operator+(Decimal a, N b) {
        return a += Decimal(b);
    }
    template <Number N> friend constexpr Decimal operator+(N a, Decimal b) {
        return Decimal(a) += b;
    }
    template <Number N> friend constexpr Decimal operator-(Decimal a, N b) {
        return a -= Decimal(b);
    }
    template <Number N> friend constexpr Decimal operator-(N a, Decimal b) {
        return Decimal(a) -= b;
    }
    friend constexpr Decimal operator-(Decimal a) { return units(-a.u_); }

    /// Moves toward `target` by `step` and stops on it.
    constexpr Decimal& approach(Decimal target, Decimal step) {
        if (u_ < target.u_)
            u_ = (u_ + step.u_ > target.u_) ? target.u_ : u_ + step.u_;
        else if (u_ > target.u_)
            u_ = (u_ - step.u_ < target.u_) ? target.u_ : u_ - step.u_;
        return *this;
    }

  private:
    std::int64_t u_ = 0;
};

using Tenths = Decimal<10>;
using Twentieths = Decimal<20>;
using Hundredths = Decimal<100>;

/// Comparison with a small tolerance, for stepped values kept as plain doubles.
constexpr double step_epsilon = 1e-9;
inline bool approx_ge(double a, double b) {
    return a >= b - step_epsilon;
}
inline bool approx_le(double a, double b) {
    return a <= b + step_epsilon;
}
inline bool approx_eq(double a, double b) {
    return std::fabs(a - b) <= step_epsilon;
}

} // namespace tb
