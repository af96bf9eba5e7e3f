#pragma once

// The 80-bit extended format (sign bit, 15-bit exponent, 64-bit significand
// with an explicit leading bit) and the few operations the amount rules use,
// in plain integer arithmetic, so that every CPU gives the same bits.
//
// Every operation rounds once, to nearest with ties to even, at 64-bit
// precision, with gradual underflow to denormal values: exactly what the x87
// unit gives with its precision control at 64 bits and every exception
// masked. Errors are not trapped: an operation ors the error flags it meets
// into a sticky `Flags` word that the caller owns, as the x87 status word
// does, and returns the x87's masked result (an infinity on overflow, the
// "indefinite" quiet NaN on an invalid operation, an infinity of the right
// sign on a division by zero). Underflow and inexact results are no errors
// and set nothing. The rounding and precision are fixed in the code and the
// flags live in the caller's word, so no hardware mode is involved and an
// error leaves nothing behind to restore: the next operation starts afresh.
//
// Values are stored as the bit pattern of the format. Only canonical patterns
// are expected: an exponent field of 1 to 0x7FFE with the leading bit set
// (normal), an exponent field of 0 (zero, denormal), or 0x7FFF with the
// leading bit set (infinity, NaN). The x87 treats other patterns (unnormals,
// pseudo-infinities) as invalid operands, and so does this code.

#include <bit>
#include <compare>
#include <cstdint>
#include <limits>

namespace brenvix::extended {

// Bits of the sticky error word, at the places the x87 status word has them.
using Flags = std::uint16_t;
inline constexpr Flags kInvalidFlag = 0x01;
inline constexpr Flags kZeroDivideFlag = 0x04;
inline constexpr Flags kOverflowFlag = 0x08;

class Extended {
public:
    // Positive zero.
    constexpr Extended() noexcept = default;

    // The value with this bit pattern: bit 15 of `signExponent` is the sign,
    // bits 0-14 the biased exponent (bias 16383), `significand` the 64-bit
    // significand with its explicit leading bit.
    //   FromBits(0x3FFF, 0x8000000000000000) is 1,
    //   FromBits(0xC000, 0xA000000000000000) is -2.5,
    //   FromBits(0x0000, 1) is the smallest denormal, 2^-16445.
    static constexpr Extended FromBits(std::uint16_t signExponent, std::uint64_t significand) noexcept
    {
        Extended v;
        v.m_signExponent = signExponent;
        v.m_significand = significand;
        return v;
    }

    // The exact value of an integer (every 64-bit integer fits the
    // significand). FromInteger(-3) is -3; FromInteger(0) is +0.
    static constexpr Extended FromInteger(std::int64_t i) noexcept
    {
        const bool negative = i < 0;
        const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
        Extended v = FromUnsigned(magnitude);
        if (negative)
            v.m_signExponent |= kSignBit;
        return v;
    }
    static constexpr Extended FromUnsigned(std::uint64_t u) noexcept
    {
        if (u == 0)
            return {};
        const int zeros = std::countl_zero(u);
        return FromBits(static_cast<std::uint16_t>(kBias + 63 - zeros), u << zeros);
    }

    // The exact value of a binary64 double (every double fits the format):
    // FromDouble(2.5) is 2.5, FromDouble(-0.0) is -0, an infinity stays
    // infinite, a NaN gives a quiet NaN of the same sign.
    static constexpr Extended FromDouble(double d) noexcept
    {
        static_assert(std::numeric_limits<double>::is_iec559);
        // The builtin behind std::bit_cast, which older standard libraries
        // (emscripten's) lack.
        const auto bits = __builtin_bit_cast(std::uint64_t, d);
        const std::uint16_t sign = (bits >> 63) != 0 ? kSignBit : 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF)
            return FromBits(sign | kMaxExponent, kLeadingBit | (fraction << 11) | (fraction != 0 ? kQuietBit : 0));
        if (exponent == 0) {
            if (fraction == 0)
                return FromBits(sign, 0);
            // A double denormal is fraction × 2^-1074, a normal value here.
            const int zeros = std::countl_zero(fraction);
            return FromBits(static_cast<std::uint16_t>(sign | (kBias - 1074 + 63 - zeros)), fraction << zeros);
        }
        return FromBits(static_cast<std::uint16_t>(sign | (exponent - 1023 + kBias)), kLeadingBit | (fraction << 11));
    }

    // The largest finite value, (2 - 2^-63) × 2^16383, about 1.18973E4932.
    static constexpr Extended Max() noexcept { return FromBits(kMaxExponent - 1, ~std::uint64_t{0}); }
    // The smallest normal value, 2^-16382, about 3.3621E-4932.
    static constexpr Extended MinNormal() noexcept { return FromBits(1, kLeadingBit); }
    // The smallest denormal value, 2^-16445.
    static constexpr Extended TrueMin() noexcept { return FromBits(0, 1); }
    static constexpr Extended Infinity() noexcept { return FromBits(kMaxExponent, kLeadingBit); }
    // The x87's "indefinite", the NaN an invalid operation gives.
    static constexpr Extended Indefinite() noexcept
    {
        return FromBits(kSignBit | kMaxExponent, kLeadingBit | kQuietBit);
    }

    // The raw pattern: sign and biased exponent, and the significand.
    constexpr std::uint16_t SignExponent() const noexcept { return m_signExponent; }
    constexpr std::uint64_t Significand() const noexcept { return m_significand; }

    constexpr bool IsNegative() const noexcept { return (m_signExponent & kSignBit) != 0; }
    constexpr int ExponentField() const noexcept { return m_signExponent & kMaxExponent; }
    constexpr bool IsZero() const noexcept { return ExponentField() == 0 && m_significand == 0; }
    constexpr bool IsFinite() const noexcept { return ExponentField() != kMaxExponent; }
    constexpr bool IsInfinite() const noexcept { return ExponentField() == kMaxExponent && m_significand << 1 == 0; }
    constexpr bool IsNaN() const noexcept { return ExponentField() == kMaxExponent && m_significand << 1 != 0; }
    // Zero and the denormals: every finite value of magnitude below 2^-16382.
    constexpr bool IsBelowNormal() const noexcept { return ExponentField() == 0; }

    // The unbiased binary exponent e of a normal value 1.f × 2^e.
    constexpr int BinaryExponent() const noexcept { return ExponentField() - kBias; }

    // The sign flipped, NaNs included; exact, never an error (-(+0) is -0).
    constexpr Extended operator-() const noexcept
    {
        return FromBits(static_cast<std::uint16_t>(m_signExponent ^ kSignBit), m_significand);
    }
    // The sign cleared.
    constexpr Extended Abs() const noexcept
    {
        return FromBits(static_cast<std::uint16_t>(m_signExponent & ~kSignBit), m_significand);
    }

    // The same bit pattern (-0 and +0 differ, a NaN equals itself).
    constexpr bool SameBits(Extended other) const noexcept
    {
        return m_signExponent == other.m_signExponent && m_significand == other.m_significand;
    }

    // Numeric comparison as the hardware compares: -0 == +0, a NaN is
    // unordered with everything, itself included.
    friend constexpr bool operator==(Extended a, Extended b) noexcept
    {
        return (a <=> b) == std::partial_ordering::equivalent;
    }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b) noexcept
    {
        if (a.IsNaN() || b.IsNaN())
            return std::partial_ordering::unordered;
        if (a.IsZero() && b.IsZero())
            return std::partial_ordering::equivalent;
        if (a.IsNegative() != b.IsNegative())
            return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
        // Same sign: the magnitudes order as (exponent field, significand).
        if (a.SameBits(b))
            return std::partial_ordering::equivalent;
        const bool smallerMagnitude = a.ExponentField() != b.ExponentField() ? a.ExponentField() < b.ExponentField()
                                                                             : a.m_significand < b.m_significand;
        return smallerMagnitude != a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }

    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr int kMaxExponent = 0x7FFF;
    static constexpr int kBias = 16383;
    static constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

private:
    std::uint16_t m_signExponent = 0;
    std::uint64_t m_significand = 0;
};

// a × b, rounded once. An infinite result from finite operands sets
// kOverflowFlag; 0 × ∞ sets kInvalidFlag and gives Indefinite().
//   3 × 2.5 = 7.5; Max() × 2 = ∞ with kOverflowFlag;
//   MinNormal() × 0.5 = the denormal 2^-16383, no flag.
Extended Multiply(Extended a, Extended b, Flags& flags) noexcept;

// a ÷ b, rounded once. A finite non-zero a over ±0 gives ±∞ and sets
// kZeroDivideFlag; 0 ÷ 0 and ∞ ÷ ∞ set kInvalidFlag and give Indefinite();
// an overflowing quotient sets kOverflowFlag.
//   1 ÷ 3 = 0x3FFD:AAAAAAAAAAAAAAAB; 1 ÷ 0 = ∞ with kZeroDivideFlag;
//   -0 ÷ 5 = -0.
Extended Divide(Extended a, Extended b, Flags& flags) noexcept;

// a + b, rounded once. ∞ + (-∞) sets kInvalidFlag; an overflowing sum sets
// kOverflowFlag. An exact zero sum is +0, except (-0) + (-0) = -0.
//   1 + 2^-64 = 1 (a tie, kept even); (1 + 2^-63) + 2^-64 = 1 + 2^-62
//   (a tie, rounded up to even); 1 + (-1) = +0; Max() + Max() = ∞ with
//   kOverflowFlag.
Extended Add(Extended a, Extended b, Flags& flags) noexcept;

// x × 10^n for n > 0, x ÷ 10^-n for n < 0, x for n = 0, applying the
// correctly rounded factors 10^(m mod 32), 10^(32·((m div 32) mod 16)) and
// 10^(512·(m div 512)) in that order (m = |n|), skipping factors of 1 and
// rounding after each step; flags as the steps set them.
//   ScaleByPowerOfTen(25, -1) = 2.5; ScaleByPowerOfTen(1, 4933) = ∞ with
//   kOverflowFlag; ScaleByPowerOfTen(1, -4940) is a denormal.
// Precondition: |n| < 5120.
Extended ScaleByPowerOfTen(Extended x, int n, Flags& flags) noexcept;

// The correctly rounded extended value of 10^p, one of the factors above.
// Precondition: p < 32, or p a multiple of 32 below 512, or p a multiple of
// 512 below 5120.
Extended PowerOfTenFactor(int p) noexcept;

// The nearest integer, ties to even: 2.5 -> 2, 3.5 -> 4, -0.5 -> 0.
// Precondition: v is finite and |v| < 2^63. A value that rounds to 2^63
// gives -2^63, as the x87 gives its "integer indefinite".
std::int64_t RoundToInt64(Extended v) noexcept;

} // namespace brenvix::extended

namespace brenvix {
// An amount: a number in 80-bit extended precision.
using extended::Extended;
} // namespace brenvix
