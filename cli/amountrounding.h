#pragma once

// Rounding of amount texts to a fixed number of decimals, for mix charts that
// are read across a workshop.

#include <string>
#include <string_view>

namespace brenvix::cli {

// Rounds the amount text `text`, as FormatAmount writes it with `separator`,
// to `decimals` digits after the separator, half away from zero, and writes
// it in fixed notation with that many decimals (none and no separator for
// 0). The text's own decimal digits are rounded, never the binary value
// behind them, so the result is what a reader would get by rounding the
// shown number by hand. The text stands for its value to 15 significant
// digits, so a result never has more decimals than those 15 digits reach:
// the zeros that the text dropped are written, no digit beyond them. A
// result of zero has no sign. Texts of 1E15 and more are whole numbers
// already and come back unchanged.
//   ("2.565", 2) -> "2.57", ("4", 2) -> "4.00", ("9.995", 2) -> "10.00",
//   ("1E-5", 2) -> "0.00", ("-0.004", 2) -> "0.00", ("0.5", 0) -> "1",
//   ("1.28E15", 2) -> "1.28E15", ("18.2857142857143", 15) -> unchanged,
//   ("4", 15) -> "4.00000000000000", ("999999999999999", 1) -> unchanged
// Precondition: `text` is an output of FormatAmount with `separator`, and
// 0 <= decimals.
std::string RoundAmountText(std::string_view text, int decimals, std::string_view separator);

} // namespace brenvix::cli
