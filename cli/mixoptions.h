#pragma once

// The command line of brenvix-mix.

#include "calculator/conversion.h"
#include "cli/clierrors.h"
#include "cli/unitsystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix::cli {

enum class MixMode { Convert, Batch, Chart, Help, Version };
enum class ChartFormat { Text, Csv };

// The ratios of a mix chart when --ratios is not given.
inline const std::vector<std::int32_t> kDefaultChartRatios = {16, 20, 25, 32, 40, 50, 100};

struct MixOptions {
    MixMode mode = MixMode::Convert;
    std::optional<std::string> separator; // --separator: one character

    // One conversion: --ratio, then --fuel or --oil.
    std::int32_t ratio = 0;
    Direction direction = Direction::FuelToOil;
    std::string amount;
    bool verbose = false;

    UnitSystem units = UnitSystem::Us; // one conversion and the chart

    // The chart.
    std::vector<std::int32_t> ratios = kDefaultChartRatios;
    // --amounts as given: its items are checked once the decimal separator
    // is known (SplitAmountList).
    std::optional<std::string> amounts;
    ChartFormat format = ChartFormat::Text;
    std::optional<int> roundDecimals;
    bool totals = false;
};

// Reads the arguments after the program name. Options are long ones, with the
// value as the next argument or after "=" ("--fuel -1", "--fuel=-1"); each at
// most once. --help (or -h) and --version end the reading, whatever follows.
// Exactly one mode: --fuel or --oil (which need --ratio), --batch, --chart;
// an option that the mode has no use for is an error, not ignored.
// Raises UsageError with the reason.
MixOptions ParseMixOptions(const std::vector<std::string>& args);

// The text of --help, written from the same table of options that
// ParseMixOptions reads by, its examples written with the decimal separator
// `separator`, so that each works as shown.
std::string MixHelpText(std::string_view separator);

// The items of an --amounts list, read the same way in every locale: a list
// that holds ";" is split there only, so its items may use "," as their
// decimal separator, and one ";" may end it ("2,5;" is one amount); any other
// list is split at ",". Where the decimal separator is ",", a list with ","
// and no ";" could be read two ways ("5,10": 5 and 10, or 5,1) and is
// refused.
//   ("1,2.5,5", ".") -> 1 | 2.5 | 5     ("1;2,5;5", ",") -> 1 | 2,5 | 5
//   ("2,5;", ",") -> 2,5                ("1;2,5", ".") -> 1 | 2,5 (not a number there)
//   ("5,10", ",") -> UsageError         ("1,,2", ".") -> UsageError
// Raises UsageError with the reason, also for an empty item and for the
// decimal separator ";".
std::vector<std::string> SplitAmountList(std::string_view list, std::string_view separator);

} // namespace brenvix::cli
