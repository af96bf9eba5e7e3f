/*
 * Builds the mix chart, as an aligned text table or as CSV, and hands it to a sink line by line.
 * Both writers first construct a ChartCells, which converts every amount once so that a bad one
 * raises before the sink is called. They then select an amount with BeginRow and ask for its cells
 * at each ratio. The text form goes through its rows twice, first to measure the columns and then
 * to write them; CSV needs one pass.
 */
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
    // UTF-8 continuation bytes have the top bits 10 and are left out: the two bytes C2 B7 count as
    // one character.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void AppendCsvCell(std::string& out, std::string_view cell)
{
    // With a comma as decimal separator, 2,56 would split into two cells, so it is written as
    // "2,56" in quotes.
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        // A quote inside a quoted cell is doubled, or it would end the cell early.
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// What both forms of the chart are made of: the amounts, the ratios with
// their oil percentages, and the cells of one amount at a time.
class ChartCells {
public:
    // Checks every amount, so that an error arises before anything is
    // written.
    explicit ChartCells(const MixChartRequest& request)
        : m_request(request), m_info(Describe(request.units)), m_separator(request.separator)
    {
        assert(!request.ratios.empty());
        m_amounts = request.amounts;
        // Without amounts of its own, a request gets the unit system's, written with the request's
        // separator so that BeginRow can parse them like typed ones.
        if (m_amounts.empty()) {
            for (const Extended amount : m_info.chartAmounts)
                m_amounts.push_back(FormatAmount(amount, m_separator));
        }
        // At 50:1 the conversion gives 100 * 1 / 50 = 2, the percentage itself.
        for (const std::int32_t ratio : request.ratios) {
            assert(ratio >= 1);
            // The oil for 100 units of fuel, one oil unit per fuel unit.
            m_percents.push_back(Finish(ConvertAmountText("100", Direction::FuelToOil, ratio, 1, m_separator)));
        }
        // The product, the only step that can overflow, is the same at every
        // ratio.
        for (const std::string& text : m_amounts)
            ConvertAmountText(text, Direction::FuelToOil, m_request.ratios.front(), m_info.oilPerFuel, m_separator);
    }

    const UnitSystemInfo& Info() const { return m_info; }
    const std::vector<std::string>& Amounts() const { return m_amounts; }
    const std::vector<std::int32_t>& Ratios() const { return m_request.ratios; }
    const std::string& Percent(std::size_t column) const { return m_percents[column]; }
    bool Totals() const { return m_request.totals; }

    // Makes `text`, one of Amounts(), the amount of the cells that follow.
    void BeginRow(const std::string& text)
    {
        // Points into m_amounts, which stays unchanged after construction; Oil and Total read this
        // row's state and need BeginRow first.
        m_text = &text;
        m_fuel = ParseAmount(text, m_separator);
        m_fuelShown = FormatAmount(m_fuel, m_separator);
    }
    const std::string& Fuel() const { return m_fuelShown; }
    std::string Oil(std::int32_t ratio)
    {
        return Finish(ConvertAmountText(*m_text, Direction::FuelToOil, ratio, m_info.oilPerFuel, m_separator));
    }
    // fuel + fuel/N: the oil in fuel units. It cannot overflow, since fuel ×
    // the oil factor (at least 128) did not.
    std::string Total(std::int32_t ratio)
    {
        extended::Flags flags = 0;
        // Only the finished sum is rounded: 5 at 40:1 gives 5 + 0.125 = 5.125, shown as 5.13 with
        // two decimals.
        return Finish(FormatAmount(extended::Add(m_fuel, FuelToOil(m_fuel, ratio, 1), flags), m_separator));
    }

private:
    std::string Finish(std::string text) const
    {
        // Tests for presence, not value: a given 0 still rounds, to whole numbers.
        return m_request.roundDecimals ? RoundAmountText(text, *m_request.roundDecimals, m_separator) : text;
    }

    // Held by reference, so the request must outlive this object.
    const MixChartRequest& m_request;
    const UnitSystemInfo& m_info;
    const std::string m_separator;
    std::vector<std::string> m_amounts;
    std::vector<std::string> m_percents;
    const std::string* m_text = nullptr;
    Extended m_fuel;
    std::string m_fuelShown;
};

// Must equal the number of rows ForEachTextRow visits ahead of the amounts, since the rule is
// drawn at that index.
constexpr std::size_t kTextHeaderRows = 2;

// Hands the rows of the text table to `visit` one by one, in one reused
// vector.
template <typename Visit>
void ForEachTextRow(ChartCells& cells, Visit&& visit)
{
    const std::vector<std::int32_t>& ratios = cells.Ratios();
    std::vector<std::string> row;
    row.reserve(ratios.size() + 1);

    // assign drops the previous row's cells, so a visitor must copy what it wants to keep.
    row.assign(1, "Fuel (" + std::string(cells.Info().fuelUnit) + ")");
    for (const std::int32_t ratio : ratios)
        row.push_back(FormatRatio(ratio) + ":1");
    visit(row);
    row.assign(1, "Oil % of fuel");
    for (std::size_t c = 0; c < ratios.size(); ++c)
        row.push_back(cells.Percent(c));
    visit(row);

    for (const std::string& text : cells.Amounts()) {
        cells.BeginRow(text);
        row.assign(1, cells.Fuel());
        for (const std::int32_t ratio : ratios)
            row.push_back(cells.Oil(ratio));
        visit(row);
        if (cells.Totals()) {
            row.assign(1, "  total mix");
            for (const std::int32_t ratio : ratios)
                row.push_back(cells.Total(ratio));
            visit(row);
        }
    }
}

} // namespace

void WriteMixChartText(const MixChartRequest& request, const ChartSink& sink)
{
    ChartCells cells(request);
    std::vector<std::size_t> widths(request.ratios.size() + 1, 0);
    // Measures headings and total rows too, so the second pass, which forms the same rows, finds
    // no cell wider than its column and the unsigned padding cannot wrap.
    ForEachTextRow(cells, [&](const std::vector<std::string>& row) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    });
    constexpr std::size_t kGap = 2;
    std::size_t lineWidth = 0;
    // Widths of 10, 6 and 6 give 10 + 8 + 8 = 26 dashes.
    for (std::size_t c = 0; c < widths.size(); ++c)
        lineWidth += widths[c] + (c > 0 ? kGap : 0);

    const UnitSystemInfo& info = cells.Info();
    std::string line = "Oil to add (" + std::string(info.oilUnit) + ") for each amount of fuel (" +
                       std::string(info.fuelUnit) + ") and mix ratio N:1";
    if (request.totals)
        line += "; total mix in " + std::string(info.fuelUnit);
    line += "\n\n";
    sink(line);

    std::size_t rowIndex = 0;
    ForEachTextRow(cells, [&](const std::vector<std::string>& row) {
        line.clear();
        // The dashes go out in front of the third row, index 2, in the same sink call.
        if (rowIndex++ == kTextHeaderRows)
            line.append(lineWidth, '-').append("\n");
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t padding = widths[c] - DisplayWidth(row[c]);
            // The first column aligns left, the others right; padding those in front leaves no
            // blanks at the line end.
            if (c == 0) {
                line += row[c];
                if (row.size() > 1)
                    line.append(padding, ' ');
            } else {
                line.append(kGap + padding, ' ');
                line += row[c];
            }
        }
        line += '\n';
        sink(line);
    });
}

void WriteMixChartCsv(const MixChartRequest& request, const ChartSink& sink)
{
    ChartCells cells(request);
    const std::string_view fuelUnit = cells.Info().fuelUnit;
    const std::string_view oilUnit = cells.Info().oilUnit;
    std::string line = "fuel,fuel unit,ratio,oil,oil unit,oil %";
    if (request.totals)
        line += ",total mix,total mix unit";
    line += '\n';
    sink(line);

    const std::vector<std::int32_t>& ratios = cells.Ratios();
    for (const std::string& text : cells.Amounts()) {
        cells.BeginRow(text);
        // One record per pair of amount and ratio: 3 amounts at 2 ratios give 6.
        for (std::size_t c = 0; c < ratios.size(); ++c) {
            line.clear();
            AppendCsvCell(line, cells.Fuel());
            line += ',';
            AppendCsvCell(line, fuelUnit);
            line += ',';
            line += FormatRatio(ratios[c]);
            line += ',';
            AppendCsvCell(line, cells.Oil(ratios[c]));
            line += ',';
            AppendCsvCell(line, oilUnit);
            line += ',';
            AppendCsvCell(line, cells.Percent(c));
            // Same condition as for the heading, which keeps both at six or eight columns.
            if (request.totals) {
                line += ',';
                AppendCsvCell(line, cells.Total(ratios[c]));
                line += ',';
                AppendCsvCell(line, fuelUnit);
            }
            line += '\n';
            sink(line);
        }
    }
}

} // namespace brenvix::cli
