#pragma once

// Mix charts for the workshop wall: the oil to add for each amount of fuel
// (rows) at each mix ratio (columns).

#include "cli/amountconverter.h"
#include "cli/unitsystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brenvix::cli {

struct MixChartRequest {
    UnitSystem units = UnitSystem::Us;
    std::vector<std::int32_t> ratios; // each 1 or more
    std::vector<std::string> amounts; // fuel amount texts; empty for the unit system's defaults
    std::optional<int> roundDecimals; // round the computed cells (not the fuel amounts)
    bool totals = false;              // a row of total mixture volumes under each amount
};

// The chart as cells. Row 0: "Fuel (<fuel unit>)" and the ratios ("50:1");
// row 1: "Oil % of fuel" and 100/N for each ratio; then one row per fuel
// amount: the amount and the oil for it at each ratio, each converted as
// the window converts it; with totals, after each of these a row
// "  total mix" with fuel plus oil, in the fuel unit.
struct MixChart {
    std::string title;
    std::string oilUnit;
    std::vector<std::vector<std::string>> rows;
    static constexpr std::size_t kHeaderRows = 2;
};

// Builds the chart. Raises what a conversion raises: EConvertError for an
// amount text that is not a number, EOverflow for an amount beyond range.
// Precondition: request.ratios is not empty and holds no ratio below 1.
MixChart BuildMixChart(const MixChartRequest& request, AmountConverter& converter);

// An aligned text table: the title, an empty line, the header rows, a rule,
// the amount rows. The first column is aligned left, the others right.
std::string RenderMixChartText(const MixChart& chart);

// Comma-separated values, one line per row, the ratio headers with the oil
// unit ("50:1 (US fl oz)"); cells holding a comma or a quote are quoted.
std::string RenderMixChartCsv(const MixChart& chart);

} // namespace brenvix::cli
