#include "calculator/extended.h"

#include <cassert>
#include <utility>

namespace brenvix::extended {
namespace {
#include "calculator/powersoften.inc"

// A 128-bit unsigned integer holds a full product of two significands, or a
// significand with the bits a quotient or sum needs for its rounding. GCC and
// clang have it on every target we build (x86-64, aarch64, wasm32).
__extension__ typedef unsigned __int128 Wide;

constexpr int kBias = Extended::kBias;
constexpr int kMaxExponent = Extended::kMaxExponent;
constexpr std::uint64_t kLeadingBit = Extended::kLeadingBit;
// A finite value is significand × 2^(exponent field − kScaleBias), the field
// taken as 1 for zero and the denormals.
constexpr int kScaleBias = kBias + 63;
// The weight of the last bit of a denormal (and of the smallest normals).
constexpr int kSmallestQuantum = 1 - kScaleBias;

int CountLeadingZeros(Wide m)
{
    const auto high = static_cast<std::uint64_t>(m >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
}

Extended SignedZero(bool negative) { return Extended::FromBits(negative ? Extended::kSignBit : 0, 0); }

Extended SignedInfinity(bool negative) { return negative ? -Extended::Infinity() : Extended::Infinity(); }

// sign × m × 2^e, rounded once to nearest with ties to even at 64 bits, or
// at the denormals' fixed last place 2^-16445 where the value is that small.
// Precondition: m != 0.
Extended Round(bool negative, Wide m, int e, Flags& flags)
{
    assert(m != 0);
    const int length = 128 - CountLeadingZeros(m);
    // The low bits to drop: enough to leave 64, and never a last place below
    // the denormals' one. A negative count shifts an exact value up.
    int shift = length - 64;
    if (shift < kSmallestQuantum - e)
        shift = kSmallestQuantum - e;

    Wide kept;
    if (shift <= 0) {
        kept = m << -shift;
    } else if (shift > length) {
        kept = 0; // below half of the last place
    } else {
        kept = shift >= 128 ? 0 : m >> shift;
        const Wide rest = shift >= 128 ? m : m - (kept << shift);
        const Wide half = Wide{1} << (shift - 1);
        if (rest > half || (rest == half && (kept & 1) != 0))
            ++kept;
    }
    int quantum = e + shift;
    if (kept == Wide{1} << 64) { // the rounding carried out of the significand
        kept >>= 1;
        ++quantum;
    }
    if (kept == 0)
        return SignedZero(negative);
    const std::uint16_t sign = negative ? Extended::kSignBit : 0;
    const auto significand = static_cast<std::uint64_t>(kept);
    if ((significand & kLeadingBit) == 0) // a denormal: quantum is the smallest
        return Extended::FromBits(sign, significand);
    const int biased = quantum + kScaleBias;
    if (biased >= kMaxExponent) {
        flags |= kOverflowFlag;
        return SignedInfinity(negative);
    }
    return Extended::FromBits(static_cast<std::uint16_t>(sign | biased), significand);
}

// A finite non-zero operand as significand × 2^(exponent − kScaleBias).
struct Unpacked {
    std::uint64_t significand;
    int exponent;
};

Unpacked Unpack(Extended v) { return {v.Significand(), v.ExponentField() == 0 ? 1 : v.ExponentField()}; }

// The same with the leading bit set (denormals shifted up).
Unpacked UnpackNormalized(Extended v)
{
    Unpacked u = Unpack(v);
    const int zeros = std::countl_zero(u.significand);
    return {u.significand << zeros, u.exponent - zeros};
}

// Patterns the x87 refuses as operands: a non-zero exponent field without the
// leading bit (unnormals, pseudo-infinities, pseudo-NaNs).
bool IsUnsupported(Extended v) { return v.ExponentField() != 0 && (v.Significand() & kLeadingBit) == 0; }

bool IsSignalingNaN(Extended v) { return v.IsNaN() && (v.Significand() & Extended::kQuietBit) == 0; }

Extended Quieted(Extended v) { return Extended::FromBits(v.SignExponent(), v.Significand() | Extended::kQuietBit); }

// The result of an operation with a NaN or an unsupported operand, as the
// x87 gives it: an unsupported operand is invalid and gives the indefinite;
// a signaling NaN is invalid; the result is the NaN operand made quiet, the
// one with the larger significand when both are NaNs.
bool SpecialOperands(Extended a, Extended b, Flags& flags, Extended& result)
{
    if (IsUnsupported(a) || IsUnsupported(b)) {
        flags |= kInvalidFlag;
        result = Extended::Indefinite();
        return true;
    }
    if (!a.IsNaN() && !b.IsNaN())
        return false;
    if (IsSignalingNaN(a) || IsSignalingNaN(b))
        flags |= kInvalidFlag;
    if (a.IsNaN() && b.IsNaN()) {
        // The larger significand as it stands, before quieting.
        const std::uint64_t sa = a.Significand();
        const std::uint64_t sb = b.Significand();
        result = Quieted(sa > sb || (sa == sb && !a.IsNegative()) ? a : b);
    } else {
        result = Quieted(a.IsNaN() ? a : b);
    }
    return true;
}

Extended Invalid(Flags& flags)
{
    flags |= kInvalidFlag;
    return Extended::Indefinite();
}

} // namespace

Extended Multiply(Extended a, Extended b, Flags& flags) noexcept
{
    Extended special;
    if (SpecialOperands(a, b, flags, special))
        return special;
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsZero() || b.IsZero())
            return Invalid(flags);
        return SignedInfinity(negative);
    }
    if (a.IsZero() || b.IsZero())
        return SignedZero(negative);
    const Unpacked ua = Unpack(a);
    const Unpacked ub = Unpack(b);
    return Round(negative, Wide{ua.significand} * ub.significand, ua.exponent + ub.exponent - 2 * kScaleBias, flags);
}

Extended Divide(Extended a, Extended b, Flags& flags) noexcept
{
    Extended special;
    if (SpecialOperands(a, b, flags, special))
        return special;
    const bool negative = a.IsNegative() != b.IsNegative();
    if (a.IsInfinite()) {
        if (b.IsInfinite())
            return Invalid(flags);
        return SignedInfinity(negative);
    }
    if (b.IsInfinite())
        return SignedZero(negative);
    if (b.IsZero()) {
        if (a.IsZero())
            return Invalid(flags);
        flags |= kZeroDivideFlag;
        return SignedInfinity(negative);
    }
    if (a.IsZero())
        return SignedZero(negative);

    // With both significands in [2^63, 2^64), (sa × 2^64) ÷ sb has 64 or 65
    // bits; two more quotient bits and a sticky bit for the remainder are all
    // the rounding needs.
    const Unpacked ua = UnpackNormalized(a);
    const Unpacked ub = UnpackNormalized(b);
    const Wide numerator = Wide{ua.significand} << 64;
    const Wide quotient = numerator / ub.significand;
    Wide remainder = numerator - quotient * ub.significand;
    Wide m = quotient;
    for (int extra = 0; extra < 2; ++extra) {
        remainder <<= 1;
        m <<= 1;
        if (remainder >= ub.significand) {
            remainder -= ub.significand;
            m |= 1;
        }
    }
    m = (m << 1) | (remainder != 0 ? 1 : 0);
    return Round(negative, m, ua.exponent - ub.exponent - 64 - 3, flags);
}

Extended Add(Extended a, Extended b, Flags& flags) noexcept
{
    Extended special;
    if (SpecialOperands(a, b, flags, special))
        return special;
    if (a.IsInfinite() || b.IsInfinite()) {
        if (a.IsInfinite() && b.IsInfinite() && a.IsNegative() != b.IsNegative())
            return Invalid(flags);
        return a.IsInfinite() ? a : b;
    }
    if (a.IsZero() && b.IsZero())
        return SignedZero(a.IsNegative() && b.IsNegative());
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;

    Unpacked ua = Unpack(a);
    Unpacked ub = Unpack(b);
    bool negative = a.IsNegative();
    const bool subtract = a.IsNegative() != b.IsNegative();
    if (ua.exponent < ub.exponent || (ua.exponent == ub.exponent && ua.significand < ub.significand)) {
        std::swap(ua, ub);
        negative = b.IsNegative();
    }
    // The larger operand at bits 62..125, leaving room for the carry; the
    // smaller one aligned to it, its lost bits kept as one sticky bit at the
    // bottom, far below any rounding position.
    constexpr int kHeadroom = 62;
    const Wide large = Wide{ua.significand} << kHeadroom;
    Wide small = Wide{ub.significand} << kHeadroom;
    const int distance = ua.exponent - ub.exponent;
    if (distance >= 126) {
        small = 1;
    } else if (distance > 0) {
        const bool lost = (small & ((Wide{1} << distance) - 1)) != 0;
        small = (small >> distance) | (lost ? 1 : 0);
    }
    const Wide m = subtract ? large - small : large + small;
    if (m == 0)
        return SignedZero(false); // an exact cancellation is +0 when rounding to nearest
    return Round(negative, m, ua.exponent - kScaleBias - kHeadroom, flags);
}

Extended ScaleByPowerOfTen(Extended x, int n, Flags& flags) noexcept
{
    assert(n > -5120 && n < 5120);
    const bool divide = n < 0;
    const unsigned m = divide ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    const Extended factors[3] = {
        kPow10Units[m % 32],
        kPow10Thirty2s[(m / 32) % 16],
        kPow10FiveTwelves[m / 512],
    };
    const bool apply[3] = {m % 32 != 0, (m / 32) % 16 != 0, m / 512 != 0};
    for (int i = 0; i < 3; ++i) {
        if (apply[i])
            x = divide ? Divide(x, factors[i], flags) : Multiply(x, factors[i], flags);
    }
    return x;
}

Extended PowerOfTenFactor(int p) noexcept
{
    assert(p >= 0 && p < 5120);
    if (p < 32)
        return kPow10Units[p];
    if (p < 512)
        return kPow10Thirty2s[p / 32];
    return kPow10FiveTwelves[p / 512];
}

std::int64_t RoundToInt64(Extended v) noexcept
{
    assert(v.IsFinite());
    if (v.IsZero())
        return 0;
    const Unpacked u = Unpack(v);
    // |v| = significand × 2^-shift; below 2^63 the shift is at least 1.
    const int shift = kScaleBias - u.exponent;
    assert(shift >= 1);
    std::uint64_t magnitude;
    if (shift > 64) {
        magnitude = 0; // below one half
    } else {
        const std::uint64_t kept = shift == 64 ? 0 : u.significand >> shift;
        const std::uint64_t rest = shift == 64 ? u.significand : u.significand - (kept << shift);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        magnitude = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
    }
    // Negated as unsigned: -2^63 is a result, and a positive 2^63 comes out
    // as -2^63, the x87's "integer indefinite".
    return static_cast<std::int64_t>(v.IsNegative() ? 0 - magnitude : magnitude);
}

} // namespace brenvix::extended
