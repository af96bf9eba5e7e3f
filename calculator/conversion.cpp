#include "calculator/conversion.h"

#include "calculator/amounttext.h"
#include "calculator/errors.h"

namespace brenvix {
namespace {

using extended::Flags;

Extended Multiply(Extended a, Extended b)
{
    Flags flags = 0;
    const Extended product = extended::Multiply(a, b, flags);
    // Finite operands: the only error a product can meet is an overflow.
    if (flags & extended::kOverflowFlag)
        throw EOverflow();
    return product;
}

Extended Divide(Extended product, Extended divisor)
{
    // A finite product over a finite divisor fails only on a zero divisor,
    // with the invalid operation when the product is a zero as well.
    if (divisor.IsZero()) {
        if (product.IsZero())
            throw EInvalidOp();
        throw EZeroDivide();
    }
    Flags flags = 0;
    return extended::Divide(product, divisor, flags);
}

} // namespace

Extended FuelToOil(Extended fuel, std::int32_t ratio, int oilPerFuel)
{
    return Divide(Multiply(fuel, Extended::FromInteger(oilPerFuel)), Extended::FromInteger(ratio));
}

Extended OilToFuel(Extended oil, std::int32_t ratio, int oilPerFuel)
{
    return Divide(Multiply(Extended::FromInteger(ratio), oil), Extended::FromInteger(oilPerFuel));
}

std::string ConvertAmountText(std::string_view text, Direction direction, std::int32_t ratio, int oilPerFuel,
                              std::string_view separator)
{
    if (text.empty())
        return {};
    const Extended amount = ParseAmount(text, separator);
    const Extended result =
        direction == Direction::FuelToOil ? FuelToOil(amount, ratio, oilPerFuel) : OilToFuel(amount, ratio, oilPerFuel);
    return FormatAmount(result, separator);
}

} // namespace brenvix
