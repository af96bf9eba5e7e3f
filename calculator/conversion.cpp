/*
 * Computes a conversion as one multiplication followed by one division in extended arithmetic,
 * passing faults back as return values. Both directions share ProductOver and differ only in
 * whether ratio or oilPerFuel is the divisor. The text conversion puts parsing before this and
 * formatting after it, and stops at the first fault.
 */
#include "calculator/conversion.h"

#include "calculator/amounttext.h"

namespace brenvix {
namespace {

using extended::Flags;

// Finite operands: the only error a product can meet is an overflow.
ConversionFault Multiply(Extended a, Extended b, Extended& product)
{
    Flags flags = 0;
    product = extended::Multiply(a, b, flags);
    return (flags & extended::kOverflowFlag) != 0 ? ConversionFault::Overflow : ConversionFault::None;
}

// A finite product over a finite divisor fails only on a zero divisor, with
// the invalid operation when the product is a zero as well.
ConversionFault Divide(Extended product, Extended divisor, Extended& quotient)
{
    // Tested before dividing, so a fault leaves `quotient` as it was. A product that underflowed
    // to zero counts as a zero here too.
    if (divisor.IsZero())
        return product.IsZero() ? ConversionFault::InvalidOp : ConversionFault::ZeroDivide;
    Flags flags = 0;
    // These flags can be dropped: the divisors passed in are non-zero integers, so the quotient is
    // no larger than the product and cannot overflow.
    quotient = extended::Divide(product, divisor, flags);
    return ConversionFault::None;
}

// (a × b) ÷ divisor, each step rounded; the division does not take place
// after an overflowing product.
ConversionFault ProductOver(Extended a, Extended b, Extended divisor, Extended& result)
{
    Extended product;
    // An overflowed product is an infinity, which would divide on without a new flag. Returning
    // here also reports Overflow ahead of a zero divisor.
    if (const ConversionFault fault = Multiply(a, b, product); fault != ConversionFault::None)
        return fault;
    return Divide(product, divisor, result);
}

Extended Raising(ConversionFault fault, Extended result)
{
    // The text stays empty because only NotANumber quotes it, and the arithmetic never gives that
    // fault.
    if (fault != ConversionFault::None)
        RaiseConversionFault(fault, {});
    return result;
}

} // namespace

ConversionFault TryFuelToOil(Extended fuel, std::int32_t ratio, int oilPerFuel, Extended& oil)
{
    return ProductOver(fuel, Extended::FromInteger(oilPerFuel), Extended::FromInteger(ratio), oil);
}

ConversionFault TryOilToFuel(Extended oil, std::int32_t ratio, int oilPerFuel, Extended& fuel)
{
    return ProductOver(Extended::FromInteger(ratio), oil, Extended::FromInteger(oilPerFuel), fuel);
}

Extended FuelToOil(Extended fuel, std::int32_t ratio, int oilPerFuel)
{
    Extended oil;
    return Raising(TryFuelToOil(fuel, ratio, oilPerFuel, oil), oil);
}

Extended OilToFuel(Extended oil, std::int32_t ratio, int oilPerFuel)
{
    Extended fuel;
    return Raising(TryOilToFuel(oil, ratio, oilPerFuel, fuel), fuel);
}

ConversionFault TryConvertAmountText(std::string_view text, Direction direction, std::int32_t ratio, int oilPerFuel,
                                     std::string_view separator, std::string& converted)
{
    // Cleared first so that every early return leaves it empty; `text` is read afterwards and must
    // not view this string's buffer.
    converted.clear();
    if (text.empty())
        return ConversionFault::None;
    const std::optional<Extended> amount = TryParseAmount(text, separator);
    // Covers texts whose own value overflows, such as "1e4933"; Overflow is left for the product.
    if (!amount)
        return ConversionFault::NotANumber;
    Extended result;
    const ConversionFault fault = direction == Direction::FuelToOil ? TryFuelToOil(*amount, ratio, oilPerFuel, result)
                                                                    : TryOilToFuel(*amount, ratio, oilPerFuel, result);
    // FormatAmount needs a finite value, which only a fault-free result gives.
    if (fault == ConversionFault::None)
        converted = FormatAmount(result, separator);
    return fault;
}

std::string ConvertAmountText(std::string_view text, Direction direction, std::int32_t ratio, int oilPerFuel,
                              std::string_view separator)
{
    std::string converted;
    const ConversionFault fault = TryConvertAmountText(text, direction, ratio, oilPerFuel, separator, converted);
    if (fault != ConversionFault::None)
        RaiseConversionFault(fault, text);
    return converted;
}

} // namespace brenvix
