#pragma once

// 80-bit extended arithmetic on the x87 unit, with the error flags made
// visible. All amount arithmetic runs here so that every step is rounded
// exactly once to a 64-bit significand, and so that the flag tests see the
// operations they guard.
//
// The compiler knows nothing of the x87 status word: without help it may fold
// an overflowing product at compile time or schedule it after the flag read.
// Every operation whose flags matter therefore takes its operands through
// Pin() (which makes them opaque) and the flag read takes the result as an
// input operand (so the operation must have happened before it).

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "Brenvix needs long double to be the x87 80-bit extended format "
              "(64-bit significand, 15-bit exponent), as on x86-64 Linux");

#if !defined(__x86_64__) && !defined(__i386__)
#error "Brenvix reads the x87 status word and so builds for x86 targets only"
#endif

namespace brenvix::extended {

// Bits of the x87 status word that the program treats as errors.
inline constexpr std::uint16_t kInvalidFlag = 0x01;
inline constexpr std::uint16_t kZeroDivideFlag = 0x04;
inline constexpr std::uint16_t kOverflowFlag = 0x08;

// The program's floating-point mode: 64-bit significand, round to nearest
// with ties to even, every exception masked (errors are found by reading the
// flags, never by traps). Loads that mode and clears every flag. Called at
// start-up and after every arithmetic error.
void ResetFloatingPointMode() noexcept;

// Makes v opaque to the optimiser: it is stored to memory here, and whatever
// follows reads it back. Costs one store and one load.
inline void Pin(long double& v) noexcept { asm volatile("" : "+m"(v)); }

// Clears the x87 exception flags. v is passed so that operations on it
// cannot be moved in front of the clear.
inline void ClearFlags(long double& v) noexcept { asm volatile("fnclex" : "+m"(v)); }

// Reads the x87 status word once `after` has been computed.
inline std::uint16_t FlagsAfter(const long double& after) noexcept
{
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=am"(status) : "m"(after));
    return status;
}

// The nearest integer, ties to even (the mode's rounding), in one x87 store.
// Precondition: |v| < 2^63.
inline std::int64_t RoundToInt64(long double v) noexcept
{
    std::int64_t result;
    asm volatile("fistpll %0" : "=m"(result) : "t"(v) : "st");
    return result;
}

// The unbiased binary exponent e of a normal v = 1.f x 2^e.
inline int BinaryExponent(long double v) noexcept
{
    unsigned char bytes[sizeof(long double)];
    __builtin_memcpy(bytes, &v, sizeof bytes);
    return ((bytes[9] & 0x7F) << 8 | bytes[8]) - 16383;
}

// x × 10^n for n > 0, x ÷ 10^-n for n < 0, x for n = 0, applying the
// correctly rounded factors 10^(m mod 32), 10^(32·((m div 32) mod 16)) and
// 10^(512·(m div 512)) in that order (m = |n|), skipping factors of 1 and
// rounding after each step. Flags are left as the steps set them.
// Precondition: |n| < 5120.
long double ScaleByPowerOfTen(long double x, int n) noexcept;

// The correctly rounded extended value of 10^p, for tests.
// Precondition: 0 <= p < 5120 and 10^p is one of the table's factors, that
// is p < 32, or p a multiple of 32 below 512, or p a multiple of 512.
long double PowerOfTenFactor(int p) noexcept;

} // namespace brenvix::extended
