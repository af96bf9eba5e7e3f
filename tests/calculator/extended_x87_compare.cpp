// The software extended type against the x87 unit, bit for bit, on random
// and edge operands: every operation the amount rules use, its result and
// its error flags, plus every power-of-ten factor against glibc's strtold.
// x86-64 only: there long double is the x87 80-bit format, computed by the
// hardware with a 64-bit precision control and rounding to nearest (Linux's
// default mode, which the program keeps).
//
//   extended_x87_compare [operations per kind] [seed]
//
// prints one line per kind of operation with the count compared and the
// count that differed, shows the first few differences, and exits 1 if any
// differed. ctest runs a million per kind; tools/compare-extended.sh a long run.
#include "calculator/extended.h"

#include <cfenv>
#include <cfloat>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "needs the x87 80-bit long double");

namespace {

using brenvix::Extended;
using brenvix::extended::Flags;
namespace ext = brenvix::extended;

constexpr Flags kErrorFlags = ext::kInvalidFlag | ext::kZeroDivideFlag | ext::kOverflowFlag;

long double ToX87(Extended v)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = v.Significand();
    const std::uint16_t signExponent = v.SignExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

Extended FromX87(long double x)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof x);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return Extended::FromBits(signExponent, significand);
}

// One x87 operation with its status word: the flags are cleared before the
// operands are loaded, and read after the result has been stored. The
// volatile accesses and the asm statements keep that order.
enum class X87Op { Multiply, Divide, Add };

Extended RunX87(X87Op op, Extended a, Extended b, Flags& flags)
{
    asm volatile("fnclex" ::: "memory");
    volatile long double va = ToX87(a);
    volatile long double vb = ToX87(b);
    long double r = 0;
    switch (op) {
    case X87Op::Multiply:
        r = va * vb;
        break;
    case X87Op::Divide:
        r = va / vb;
        break;
    case X87Op::Add:
        r = va + vb;
        break;
    }
    volatile long double vr = r;
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status) : : "memory");
    flags |= status & kErrorFlags;
    return FromX87(vr);
}

// Operands drawn to hit what rounding gets wrong: denormals, the bottom and
// top of the exponent range, exact ties (short significands, whose products
// and sums land exactly half-way), carries out of the significand (runs of
// ones), zeros, infinities and, rarely, NaNs and the unsupported patterns.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : m_random(seed) {}

    std::uint64_t Bits() { return m_random(); }
    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }

    std::uint64_t Significand()
    {
        switch (Below(8)) {
        case 0:
            return ~std::uint64_t{0} - static_cast<std::uint64_t>(Below(4)); // carries
        case 1:
            return Extended::kLeadingBit; // a power of two
        case 2: {                         // short: k significant bits at the top, ties in products and sums
            const int k = 1 + Below(64);
            return (Bits() | 1 | (std::uint64_t{1} << (k - 1))) << (64 - k) | Extended::kLeadingBit;
        }
        case 3:
            return Extended::kLeadingBit | (Bits() & 0xFF); // a few low bits
        case 4:
            return ~(Bits() & 0xFFFF) | Extended::kLeadingBit; // ones above a few zeros
        default:
            return Bits() | Extended::kLeadingBit;
        }
    }

    // A finite non-zero value with its exponent field near `field`
    // (clamped to the normal range), or a denormal where that is below 1.
    Extended Near(int field)
    {
        const std::uint16_t sign = Below(2) ? Extended::kSignBit : 0;
        if (field < 1) {
            // Denormal: as many low bits as the distance below the normals allows.
            const int shift = 1 + Below(63);
            const std::uint64_t significand = Significand() >> shift;
            return Extended::FromBits(sign, significand != 0 ? significand : 1);
        }
        if (field > 0x7FFE)
            field = 0x7FFE;
        return Extended::FromBits(static_cast<std::uint16_t>(sign | field), Significand());
    }

    Extended Operand()
    {
        const int kind = Below(64);
        const std::uint16_t sign = Below(2) ? Extended::kSignBit : 0;
        if (kind < 3)
            return Extended::FromBits(sign, 0);
        if (kind < 5)
            return Extended::FromBits(sign | 0x7FFF, Extended::kLeadingBit);
        if (kind == 5) { // a NaN, quiet or signaling
            const std::uint64_t payload = Bits() >> 2;
            return Extended::FromBits(sign | 0x7FFF, Extended::kLeadingBit | (Below(2) ? Extended::kQuietBit : 0) |
                                                         (payload != 0 ? payload : 1));
        }
        if (kind == 6) // unsupported: a non-zero exponent without the leading bit
            return Extended::FromBits(static_cast<std::uint16_t>(sign | (1 + Below(0x7FFF))), Bits() >> 1);
        if (kind < 14)
            return Near(0);
        if (kind < 22)
            return Near(1 + Below(130));
        if (kind < 30)
            return Near(0x7FFE - Below(130));
        if (kind < 38)
            return Near(Extended::kBias - 70 + Below(140));
        return Near(1 + Below(0x7FFE));
    }

    // A second operand placed so that the result lands near the edges of
    // the range (or, for sums, close to the first operand's exponent), half
    // of the time.
    Extended Partner(X87Op op, Extended a)
    {
        const int fieldA = a.ExponentField();
        if (Below(2) || !a.IsFinite() || a.IsZero())
            return Operand();
        const int spread = Below(140) - 70;
        switch (op) {
        case X87Op::Multiply: // fieldA + fieldB - bias near the top or the bottom
            return Near((Below(2) ? 0x7FFE : 0) - fieldA + Extended::kBias + spread);
        case X87Op::Divide: // fieldA - fieldB + bias near the top or the bottom
            return Near(fieldA + Extended::kBias - (Below(2) ? 0x7FFE : 0) + spread);
        case X87Op::Add:
            return Near(fieldA - Below(70));
        }
        return Operand();
    }

private:
    std::mt19937_64 m_random;
};

std::string Hex(Extended v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, v.SignExponent(), v.Significand());
    return text;
}

struct Tally {
    const char* name;
    std::uint64_t compared = 0;
    std::uint64_t differed = 0;

    void Check(bool same, const std::string& what)
    {
        ++compared;
        if (same)
            return;
        if (++differed <= 5)
            std::printf("  %s differs: %s\n", name, what.c_str());
    }
};

// A NaN result matches when the hardware also gives a NaN of the same bits.
bool Same(Extended software, Flags softwareFlags, Extended hardware, Flags hardwareFlags)
{
    return software.SameBits(hardware) && softwareFlags == hardwareFlags;
}

void CompareBinary(Tally& tally, X87Op op, OperandSource& source, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        const Extended a = source.Operand();
        const Extended b = source.Partner(op, a);
        Flags softwareFlags = 0;
        Flags hardwareFlags = 0;
        const Extended software = op == X87Op::Multiply ? ext::Multiply(a, b, softwareFlags)
                                  : op == X87Op::Divide ? ext::Divide(a, b, softwareFlags)
                                                        : ext::Add(a, b, softwareFlags);
        const Extended hardware = RunX87(op, a, b, hardwareFlags);
        if (Same(software, softwareFlags, hardware, hardwareFlags)) {
            tally.Check(true, {});
            continue;
        }
        char flags[64];
        std::snprintf(flags, sizeof flags, " flags %02X vs %02X", softwareFlags, hardwareFlags);
        tally.Check(false, Hex(a) + " , " + Hex(b) + " -> software " + Hex(software) + " x87 " + Hex(hardware) + flags);
    }
}

// ScaleByPowerOfTen against the same factors applied by the x87, on finite
// operands and every scale, so that the composed steps agree too.
void CompareScale(Tally& tally, OperandSource& source, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        Extended x = source.Operand();
        if (!x.IsFinite())
            x = source.Near(source.Below(0x7FFF));
        const int n = source.Below(2 * 5119 + 1) - 5119;
        Flags softwareFlags = 0;
        const Extended software = ext::ScaleByPowerOfTen(x, n, softwareFlags);

        Flags hardwareFlags = 0;
        const unsigned m = static_cast<unsigned>(n < 0 ? -n : n);
        const int powers[3] = {static_cast<int>(m % 32), static_cast<int>(32 * ((m / 32) % 16)),
                               static_cast<int>(512 * (m / 512))};
        Extended hardware = x;
        for (const int p : powers) {
            if (p != 0)
                hardware =
                    RunX87(n < 0 ? X87Op::Divide : X87Op::Multiply, hardware, ext::PowerOfTenFactor(p), hardwareFlags);
        }
        tally.Check(Same(software, softwareFlags, hardware, hardwareFlags),
                    Hex(x) + " scaled by 10^" + std::to_string(n) + " -> software " + Hex(software) + " x87 " +
                        Hex(hardware));
    }
}

// RoundToInt64 against the x87's own conversion (fistp, nearest-even).
void CompareRound(Tally& tally, OperandSource& source, std::uint64_t count)
{
    while (tally.compared < count) {
        // Values below 2^63, most of them near the half-way points.
        Extended v = source.Near(Extended::kBias - 3 + source.Below(66));
        if (v.ExponentField() > Extended::kBias + 62)
            v = source.Near(Extended::kBias + 62);
        if (source.Below(8) == 0)
            v = source.Operand();
        const bool unsupported = v.ExponentField() != 0 && (v.Significand() & Extended::kLeadingBit) == 0;
        if (unsupported || !v.IsFinite() || v.Abs() >= Extended::FromBits(Extended::kBias + 63, Extended::kLeadingBit))
            continue;
        const std::int64_t software = ext::RoundToInt64(v);
        volatile long double x = ToX87(v);
        std::int64_t hardware;
        asm volatile("fistpll %0" : "=m"(hardware) : "t"(static_cast<long double>(x)) : "st");
        tally.Check(software == hardware,
                    Hex(v) + " -> " + std::to_string(software) + " vs " + std::to_string(hardware));
    }
}

// FromInteger against the x87's exact conversion, and the ordering against
// the x87's comparisons.
void CompareConversionsAndOrder(Tally& integers, Tally& order, OperandSource& source, std::uint64_t count)
{
    while (order.compared < count) {
        const int bits = source.Below(64);
        const auto integer = static_cast<std::int64_t>(source.Bits() >> bits);
        const std::int64_t signedInteger = source.Below(2) ? integer : -integer;
        volatile std::int64_t vi = signedInteger;
        integers.Check(Extended::FromInteger(signedInteger).SameBits(FromX87(static_cast<long double>(vi))),
                       std::to_string(signedInteger));

        const Extended a = source.Operand();
        const Extended b = source.Below(4) == 0 ? a : source.Partner(X87Op::Add, a);
        if ((a.ExponentField() != 0 && (a.Significand() & Extended::kLeadingBit) == 0) ||
            (b.ExponentField() != 0 && (b.Significand() & Extended::kLeadingBit) == 0))
            continue; // the x87 has no order for unsupported patterns
        volatile long double x = ToX87(a);
        volatile long double y = ToX87(b);
        const bool hardware[3] = {x<y, x == y, x> y};
        const bool software[3] = {a<b, a == b, a> b};
        order.Check(std::memcmp(hardware, software, sizeof hardware) == 0, Hex(a) + " , " + Hex(b));
    }
}

// Each factor of the power-of-ten table is the correctly rounded value, as
// glibc's strtold gives it.
void ComparePowers(Tally& tally)
{
    for (int p = 0; p < 5120; ++p) {
        if (!(p < 32 || (p < 512 && p % 32 == 0) || p % 512 == 0))
            continue;
        const Extended expected = FromX87(std::strtold(("1e" + std::to_string(p)).c_str(), nullptr));
        tally.Check(expected.SameBits(ext::PowerOfTenFactor(p)), "10^" + std::to_string(p));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261214;
    std::fesetround(FE_TONEAREST);
    const auto start = std::chrono::steady_clock::now();

    OperandSource source(seed);
    Tally multiply{"multiply"}, divide{"divide"}, add{"add"}, scale{"scale by 10^n"}, round{"round to integer"},
        integers{"from integer"}, order{"compare"}, powers{"power-of-ten factor"};
    CompareBinary(multiply, X87Op::Multiply, source, count);
    CompareBinary(divide, X87Op::Divide, source, count);
    CompareBinary(add, X87Op::Add, source, count);
    CompareScale(scale, source, count);
    CompareRound(round, source, count);
    CompareConversionsAndOrder(integers, order, source, count);
    ComparePowers(powers);

    std::uint64_t compared = 0;
    std::uint64_t differed = 0;
    for (const Tally* t : {&multiply, &divide, &add, &scale, &round, &integers, &order, &powers}) {
        std::printf("%-22s %12" PRIu64 " compared, %" PRIu64 " differ\n", t->name, t->compared, t->differed);
        compared += t->compared;
        differed += t->differed;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-22s %12" PRIu64 " compared, %" PRIu64 " differ (seed %" PRIu64 ", %.1f s)\n", "all", compared,
                differed, seed, seconds);
    return differed == 0 ? 0 : 1;
}
