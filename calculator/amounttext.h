#pragma once

// Amount texts: how an amount typed into a fuel or oil field is read, and how
// a computed amount is written back.

#include "calculator/extended.h"

#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

// Reads an amount. Accepted form, nothing else:
//   spaces*  [+|-]  digits* [separator digits*]  [(E|e) [+|-] digits*]  spaces*
// where the mantissa holds at least one digit or the separator ("." alone is
// 0), "spaces" means the character 32 only, and the exponent takes digits
// only while its magnitude is below 500 (so "1e5000" is rejected). The value
// is the digits gathered as an extended integer, scaled by the correctly
// rounded powers of ten of the exponent, the sign applied last ("-0" is a
// negative zero). A text whose digits or exponent overflow is rejected; one
// too small for a normal value becomes denormal or zero.
//   "1" -> 1, " 2.5 " -> 2.5, "1e" -> 1, "." -> 0, "1e-4940" -> denormal
//   "e1", "- 1", "0x10", "1,5" (separator "."), "1e4933" -> rejected
// `separator` is one character (one UTF-8 sequence of at most 4 bytes),
// normally "." or ",".
// Never throws.
std::optional<Extended> TryParseAmount(std::string_view text, std::string_view separator);

// TryParseAmount, raising EConvertError "'<text>' is not a valid floating
// point value" for a rejected text.
Extended ParseAmount(std::string_view text, std::string_view separator);

// Writes an amount with 15 significant digits: the magnitude scaled to an
// 18-digit integer (nearest, ties to even), cut to 15 digits by the 16th digit
// alone, trailing zeros dropped. Fixed notation when the decimal exponent E of
// 0.d1d2... x 10^E lies in -3..15, else "d1[.d2...]E[-]x". Zero and denormal
// values give "0" without a sign.
//   2.56 -> "2.56", 1e-5 -> "1E-5", 0.0001 -> "0.0001", 1e15 -> "1E15",
//   128/3*1 -> "42.6666666666667", 0.0009999999999999999 -> "0.001"
// Precondition: v is finite (the arithmetic raises an error instead of
// giving an infinity or a NaN), checked by an assertion.
std::string FormatAmount(Extended v, std::string_view separator);

} // namespace brenvix
