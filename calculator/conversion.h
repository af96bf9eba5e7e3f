#pragma once

// The arithmetic of one conversion between a fuel amount and an oil amount.

#include "calculator/errors.h"
#include "calculator/extended.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brenvix {

// Oil units per fuel unit: US fluid ounces per US gallon, millilitres per
// liter. (The command line adds UK fluid ounces per UK gallon, 160.)
inline constexpr int kOuncesPerGallon = 128;
inline constexpr int kMillilitresPerLiter = 1000;

// The conversions without raising: the result through `oil` (or `fuel`), and
// the error that ended the conversion instead, as FuelToOil and OilToFuel
// below raise them; ConversionFault::None when there is a result.
ConversionFault TryFuelToOil(Extended fuel, std::int32_t ratio, int oilPerFuel, Extended& oil);
ConversionFault TryOilToFuel(Extended oil, std::int32_t ratio, int oilPerFuel, Extended& fuel);

// (fuel × oilPerFuel) ÷ ratio, in extended arithmetic, each step rounded.
// Raises, in this order of checks: EOverflow when the product leaves the
// extended range (no division then); EInvalidOp when ratio is 0 and the
// product is a zero of either sign; EZeroDivide when ratio is 0 otherwise.
//   FuelToOil(2, 50, 128) = 5.12 (rounded), FuelToOil(1, 3, 128) =
//   42.666..., FuelToOil(0, 0, 128) raises EInvalidOp.
// Precondition: fuel is finite (every ParseAmount result is).
Extended FuelToOil(Extended fuel, std::int32_t ratio, int oilPerFuel);

// (ratio × oil) ÷ oilPerFuel. Raises EOverflow when the product leaves the
// extended range; never divides by zero (ratio 0 gives 0).
//   OilToFuel(1, 50, 128) = 0.390625, OilToFuel(7, 0, 128) = 0.
// Precondition: oil is finite.
Extended OilToFuel(Extended oil, std::int32_t ratio, int oilPerFuel);

// Which field of a pair the amount was typed into: the fuel field, whose
// partner shows the oil, or the oil field, whose partner shows the fuel.
enum class Direction { FuelToOil, OilToFuel };

// The one conversion of an amount text into its partner's text, shared by the
// window's fields, the command line and the web page: ParseAmount(text,
// separator), then FuelToOil or OilToFuel at the ratio N:1 with oilPerFuel
// oil units per fuel unit, then FormatAmount(result, separator). The empty
// text gives the empty text. Raises, in this order: EConvertError when text
// is not a number (nothing is computed then), EOverflow, EInvalidOp,
// EZeroDivide, as the two steps above raise them.
//   ConvertAmountText("2", FuelToOil, 50, 128, ".")  = "5.12"
//   ConvertAmountText("1", OilToFuel, 50, 128, ".")  = "0.390625"
//   ConvertAmountText("2,5", FuelToOil, 25, 1000, ",") = "100"
//   ConvertAmountText("", FuelToOil, 0, 128, ".")    = ""
//   ConvertAmountText("x", FuelToOil, 0, 128, ".") raises EConvertError
//   ConvertAmountText("0", FuelToOil, 0, 128, ".") raises EInvalidOp
// Precondition: separator is one character (see IsSingleCharacter).
std::string ConvertAmountText(std::string_view text, Direction direction, std::int32_t ratio, int oilPerFuel,
                              std::string_view separator);

// ConvertAmountText without raising: the partner's text through `converted`
// (emptied on a fault), and the error it would raise, as a ConversionFault
// (RaiseConversionFault(fault, text) raises it).
ConversionFault TryConvertAmountText(std::string_view text, Direction direction, std::int32_t ratio, int oilPerFuel,
                                     std::string_view separator, std::string& converted);

} // namespace brenvix
