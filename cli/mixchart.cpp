#include "cli/mixchart.h"

#include "calculator/amounttext.h"
#include "calculator/conversion.h"
#include "calculator/ratiotext.h"
#include "cli/amountrounding.h"

#include <algorithm>
#include <cassert>

namespace brenvix::cli {
namespace {

// Columns are counted in characters, not bytes, so that a separator outside
// ASCII does not shift them.
std::size_t DisplayWidth(const std::string& text)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The text table indents the total rows; a spreadsheet has no use for that.
std::string WithoutIndent(const std::string& cell)
{
    const std::size_t start = cell.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : cell.substr(start);
}

void AppendCsvCell(std::string& out, const std::string& cell)
{
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

MixChart BuildMixChart(const MixChartRequest& request, AmountConverter& converter)
{
    assert(!request.ratios.empty());
    const UnitSystemInfo& info = Describe(request.units);
    const std::string& separator = converter.Separator();
    auto finish = [&](std::string text) {
        return request.roundDecimals ? RoundAmountText(text, *request.roundDecimals, separator) : text;
    };

    MixChart chart;
    chart.title = "Oil to add (" + std::string(info.oilUnit) + ") for each amount of fuel (" +
                  std::string(info.fuelUnit) + ") and mix ratio N:1";
    if (request.totals)
        chart.title += "; total mix in " + std::string(info.fuelUnit);
    chart.oilUnit = info.oilUnit;

    std::vector<std::string> header{"Fuel (" + std::string(info.fuelUnit) + ")"};
    std::vector<std::string> percent{"Oil % of fuel"};
    for (const std::int32_t ratio : request.ratios) {
        assert(ratio >= 1);
        header.push_back(FormatRatio(ratio) + ":1");
        percent.push_back(finish(FormatAmount(FuelToOil(Extended::FromInteger(100), ratio, 1), separator)));
    }
    chart.rows.push_back(std::move(header));
    chart.rows.push_back(std::move(percent));

    std::vector<std::string> amounts = request.amounts;
    if (amounts.empty()) {
        for (const Extended amount : info.chartAmounts)
            amounts.push_back(FormatAmount(amount, separator));
    }
    for (const std::string& text : amounts) {
        const Extended fuel = ParseAmount(text, separator);
        std::vector<std::string> row{FormatAmount(fuel, separator)};
        std::vector<std::string> totals{"  total mix"};
        for (const std::int32_t ratio : request.ratios) {
            row.push_back(finish(converter.Convert(request.units, Direction::FuelToOil, ratio, text)));
            if (request.totals) {
                // fuel + fuel/N: the oil in fuel units. It cannot overflow,
                // since fuel × the oil factor (at least 128) did not.
                extended::Flags flags = 0;
                const Extended total = extended::Add(fuel, FuelToOil(fuel, ratio, 1), flags);
                totals.push_back(finish(FormatAmount(total, separator)));
            }
        }
        chart.rows.push_back(std::move(row));
        if (request.totals)
            chart.rows.push_back(std::move(totals));
    }
    return chart;
}

std::string RenderMixChartText(const MixChart& chart)
{
    std::vector<std::size_t> widths;
    for (const auto& row : chart.rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    constexpr std::size_t kGap = 2;
    std::size_t lineWidth = 0;
    for (std::size_t c = 0; c < widths.size(); ++c)
        lineWidth += widths[c] + (c > 0 ? kGap : 0);

    std::string out = chart.title + "\n\n";
    for (std::size_t r = 0; r < chart.rows.size(); ++r) {
        if (r == MixChart::kHeaderRows)
            out.append(lineWidth, '-').append("\n");
        const auto& row = chart.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t padding = widths[c] - DisplayWidth(row[c]);
            if (c == 0) {
                out += row[c];
                if (row.size() > 1)
                    out.append(padding, ' ');
            } else {
                out.append(kGap + padding, ' ');
                out += row[c];
            }
        }
        out += '\n';
    }
    return out;
}

std::string RenderMixChartCsv(const MixChart& chart)
{
    std::string out;
    for (std::size_t r = 0; r < chart.rows.size(); ++r) {
        const auto& row = chart.rows[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += ',';
            if (r == 0 && c > 0)
                AppendCsvCell(out, row[c] + " (" + chart.oilUnit + ")");
            else if (c == 0)
                AppendCsvCell(out, WithoutIndent(row[c]));
            else
                AppendCsvCell(out, row[c]);
        }
        out += '\n';
    }
    return out;
}

} // namespace brenvix::cli
