#include "calculator/conversion.h"

#include "calculator/errors.h"
#include "calculator/extended.h"

namespace brenvix {
namespace {

using extended::FlagsAfter;
using extended::Pin;

// Raises the error for the first flag that is set, in the order in which the
// steps can fail, after putting the unit back into the program's mode.
void RaiseOnFlags(std::uint16_t flags)
{
    if ((flags & (extended::kOverflowFlag | extended::kInvalidFlag | extended::kZeroDivideFlag)) == 0)
        return;
    extended::ResetFloatingPointMode();
    if (flags & extended::kOverflowFlag)
        throw EOverflow();
    if (flags & extended::kInvalidFlag)
        throw EInvalidOp();
    throw EZeroDivide();
}

long double Divide(long double product, long double divisor)
{
    Pin(divisor);
    long double quotient = product / divisor;
    Pin(quotient);
    RaiseOnFlags(FlagsAfter(quotient));
    extended::ClearFlags(quotient);
    return quotient;
}

long double Multiply(long double a, long double b)
{
    extended::ClearFlags(a);
    Pin(b);
    long double product = a * b;
    Pin(product);
    RaiseOnFlags(FlagsAfter(product));
    return product;
}

} // namespace

long double FuelToOil(long double fuel, std::int32_t ratio, int oilPerFuel)
{
    return Divide(Multiply(fuel, static_cast<long double>(oilPerFuel)), static_cast<long double>(ratio));
}

long double OilToFuel(long double oil, std::int32_t ratio, int oilPerFuel)
{
    return Divide(Multiply(static_cast<long double>(ratio), oil), static_cast<long double>(oilPerFuel));
}

} // namespace brenvix
