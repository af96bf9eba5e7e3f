#include "calculator/conversion.h"

#include "calculator/errors.h"
#include "calculator/extended.h"

#include <cmath>

namespace brenvix {
namespace {

using extended::Pin;

// The errors are found from the results rather than from the status word:
// with finite operands and rounding to nearest, a product overflows exactly
// when it comes out infinite, and the division can only fail on a zero
// divisor, which is tested before dividing. Clearing and reading the x87 flags
// costs more than the whole conversion on some machines, and the results
// say the same.
template <typename Error>
[[noreturn]] void Raise()
{
    // An overflow has set its sticky flag; leave the unit as the program
    // expects it for the next computation.
    extended::ResetFloatingPointMode();
    throw Error();
}

long double Multiply(long double a, long double b)
{
    Pin(a);
    Pin(b);
    long double product = a * b;
    Pin(product);
    if (std::isinf(product))
        Raise<EOverflow>();
    return product;
}

long double Divide(long double product, long double divisor)
{
    if (divisor == 0.0L) {
        if (product == 0.0L)
            Raise<EInvalidOp>();
        Raise<EZeroDivide>();
    }
    Pin(divisor);
    long double quotient = product / divisor;
    Pin(quotient);
    return quotient;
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
