#include "calculator/extended.h"

#include <cassert>

namespace brenvix::extended {
namespace {
#include "calculator/powersoften.inc"

// Precision control 64 bits (11), rounding to nearest (00), all six
// exceptions masked (0x3F).
constexpr std::uint16_t kControlWord = 0x037F;
// SSE: all exceptions masked, round to nearest, no flush-to-zero. Nothing of
// ours computes in SSE, but library code we call may.
constexpr std::uint32_t kMxcsr = 0x1F80;
} // namespace

void ResetFloatingPointMode() noexcept
{
    std::uint16_t control = kControlWord;
    std::uint32_t mxcsr = kMxcsr;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control) : "memory");
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

long double ScaleByPowerOfTen(long double x, int n) noexcept
{
    assert(n > -5120 && n < 5120);
    const bool divide = n < 0;
    const unsigned m = divide ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    const long double factors[3] = {
        kPow10Units[m % 32],
        kPow10Thirty2s[(m / 32) % 16],
        kPow10FiveTwelves[m / 512],
    };
    const bool apply[3] = {m % 32 != 0, (m / 32) % 16 != 0, m / 512 != 0};
    for (int i = 0; i < 3; ++i) {
        if (!apply[i])
            continue;
        long double factor = factors[i];
        Pin(factor);
        x = divide ? x / factor : x * factor;
        Pin(x);
    }
    return x;
}

long double PowerOfTenFactor(int p) noexcept
{
    if (p < 32)
        return kPow10Units[p];
    if (p < 512)
        return kPow10Thirty2s[p / 32];
    return kPow10FiveTwelves[p / 512];
}

} // namespace brenvix::extended
