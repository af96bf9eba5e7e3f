#pragma once

// Mix charts for the workshop wall: the oil to add for each amount of fuel
// (rows) at each mix ratio (columns).

#include "cli/unitsystem.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix::cli {

struct MixChartRequest {
    UnitSystem units = UnitSystem::Us;
    std::vector<std::int32_t> ratios; // each 1 or more
    std::vector<std::string> amounts; // fuel amount texts; empty for the unit system's defaults
    std::optional<int> roundDecimals; // round the computed cells (not the fuel amounts)
    bool totals = false;              // the total mixture volume for each amount and ratio
    std::string separator = ".";      // the decimal separator of every number, one character
};

// Receives a chart in pieces, as they are ready.
using ChartSink = std::function<void(std::string_view)>;

// Neither writer holds the chart: a chart of any size takes memory for one
// line and one value per ratio. Each cell is converted as the window converts
// it. Both raise what a conversion raises (EConvertError for an amount text
// that is not a number, EOverflow for an amount beyond range) before they
// write anything.
// Precondition: request.ratios is not empty and holds no ratio below 1.

// An aligned text table: a title line naming the units, an empty line, the
// header row "Fuel (<fuel unit>)" with the ratios ("50:1"), the row "Oil % of
// fuel" with 100/N for each ratio, a rule, then one row per fuel amount with
// the oil for it at each ratio; with totals, after each a row "  total mix"
// with fuel plus oil in the fuel unit. The first column is aligned left, the
// others right. Computes the cells twice: once for the column widths, once
// to write them.
void WriteMixChartText(const MixChartRequest& request, const ChartSink& sink);

// Comma-separated values for a spreadsheet: one header line, then one line
// per fuel amount and ratio (amount by amount, each at every ratio), with
// the columns
//   fuel, fuel unit, ratio, oil, oil unit, oil %[, total mix, total mix unit]
// where ratio is the N of N:1, oil % is the oil as a percentage of the fuel
// (100/N), total mix is fuel plus oil in the fuel unit (with totals only).
// Number columns hold numbers only, every number has its unit in its own
// line, and no line holds labels among the numbers, so that sums, sorts and
// filters work. Numbers are written with the request's decimal separator;
// a cell holding a comma or a quote is quoted (RFC 4180), lines end in LF.
//   fuel,fuel unit,ratio,oil,oil unit,oil %
//   1,US gal,50,2.56,US fl oz,2
void WriteMixChartCsv(const MixChartRequest& request, const ChartSink& sink);

} // namespace brenvix::cli
