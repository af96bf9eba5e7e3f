#include "cli/mixoptions.h"

#include "calculator/asciicase.h"
#include "calculator/decimalseparator.h"
#include "calculator/ratiotext.h"

#include <algorithm>
#include <array>
#include <set>

namespace brenvix::cli {
namespace {

struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

constexpr std::array<OptionSpec, 14> kOptions = {{
    {"--ratio", true},
    {"--fuel", true},
    {"--oil", true},
    {"--units", true},
    {"--verbose", false},
    {"--batch", false},
    {"--chart", false},
    {"--ratios", true},
    {"--amounts", true},
    {"--format", true},
    {"--round", true},
    {"--totals", false},
    {"--separator", true},
    {"--version", false},
}};

// The options each mode takes, besides the one that selects it.
const std::set<std::string_view> kConvertOptions = {"--ratio", "--fuel",    "--oil",
                                                    "--units", "--verbose", "--separator"};
const std::set<std::string_view> kBatchOptions = {"--batch", "--separator"};
const std::set<std::string_view> kChartOptions = {"--chart",  "--units", "--ratios", "--amounts",
                                                  "--format", "--round", "--totals", "--separator"};

constexpr int kMaxRoundDecimals = 15;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::int32_t RatioOrThrow(std::string_view text, std::string_view where)
{
    if (const auto ratio = ParseRatio(text))
        return *ratio;
    throw UsageError("invalid ratio " + Quoted(text) + std::string(where) + " (a whole number, such as 50)");
}

std::vector<std::string_view> SplitAt(std::string_view list, std::string_view delimiters)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find_first_of(delimiters, start);
        items.push_back(list.substr(start, end - start));
        if (end == std::string_view::npos)
            return items;
        start = end + 1;
    }
}

std::vector<std::int32_t> ParseChartRatios(std::string_view list)
{
    std::vector<std::int32_t> ratios;
    for (const std::string_view item : SplitAt(list, ",;")) {
        if (item.empty())
            throw UsageError("--ratios has an empty item");
        const std::int32_t ratio = RatioOrThrow(item, " in --ratios");
        if (ratio < 1)
            throw UsageError("a chart ratio must be 1 or more, not " + Quoted(item));
        ratios.push_back(ratio);
    }
    return ratios;
}

int ParseRoundDecimals(std::string_view text)
{
    const bool digitsOnly =
        !text.empty() && text.size() <= 2 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    const int decimals = digitsOnly ? std::stoi(std::string(text)) : -1;
    if (decimals < 0 || decimals > kMaxRoundDecimals)
        throw UsageError("--round takes a number of decimals from 0 to " + std::to_string(kMaxRoundDecimals) +
                         ", not " + Quoted(text));
    return decimals;
}

// A separator that is part of the number syntax itself would make amounts
// ambiguous.
std::string ParseSeparator(std::string_view text)
{
    const std::string separator(text);
    const auto first = separator.empty() ? 0 : static_cast<unsigned char>(separator[0]);
    const bool clashes = (first >= '0' && first <= '9') || first == '+' || first == '-' || first == 'E' ||
                         first == 'e' || first == ' ' || first < 32 || first == 127;
    if (!IsSingleCharacter(separator) || clashes)
        throw UsageError("--separator takes one character that is not a digit, a sign, E or a space, not " +
                         Quoted(text));
    return separator;
}

const char* ModeName(MixMode mode)
{
    switch (mode) {
    case MixMode::Batch:
        return "--batch";
    case MixMode::Chart:
        return "--chart";
    default:
        return "--fuel or --oil";
    }
}

} // namespace

MixOptions ParseMixOptions(const std::vector<std::string>& args)
{
    MixOptions options;
    std::set<std::string_view> seen;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.mode = MixMode::Help;
            return options;
        }
        if (!arg.starts_with("--"))
            throw UsageError("unexpected argument " + Quoted(arg));
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const auto spec = std::ranges::find(kOptions, name, &OptionSpec::name);
        if (spec == kOptions.end())
            throw UsageError("unknown option " + Quoted(name));

        std::string value;
        if (spec->takesValue) {
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                value = args[++i];
            else if (i + 1 < args.size())
                // "--fuel --verbose": the value was forgotten, and the next
                // option must not pass for it. A value that starts with "--"
                // can still be given as --fuel=--text.
                throw UsageError(std::string(name) + " needs a value before " + Quoted(args[i + 1]));
            else
                throw UsageError(std::string(name) + " needs a value");
        } else if (equals != std::string::npos) {
            throw UsageError(std::string(name) + " takes no value");
        }
        if (name == "--version") {
            options.mode = MixMode::Version;
            return options;
        }
        if (!seen.insert(spec->name).second)
            throw UsageError(std::string(name) + " is given twice");

        if (name == "--ratio") {
            options.ratio = RatioOrThrow(value, "");
        } else if (name == "--fuel" || name == "--oil") {
            options.direction = name == "--fuel" ? Direction::FuelToOil : Direction::OilToFuel;
            options.amount = value;
        } else if (name == "--units") {
            const auto units = ParseUnitSystem(value);
            if (!units)
                throw UsageError("unknown unit system " + Quoted(value) + " (us, metric, or imperial or uk)");
            options.units = *units;
        } else if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--ratios") {
            options.ratios = ParseChartRatios(value);
        } else if (name == "--amounts") {
            options.amounts = value;
        } else if (name == "--format") {
            if (EqualIgnoringAsciiCase(value, "text"))
                options.format = ChartFormat::Text;
            else if (EqualIgnoringAsciiCase(value, "csv"))
                options.format = ChartFormat::Csv;
            else
                throw UsageError("unknown chart format " + Quoted(value) + " (text or csv)");
        } else if (name == "--round") {
            options.roundDecimals = ParseRoundDecimals(value);
        } else if (name == "--totals") {
            options.totals = true;
        } else if (name == "--separator") {
            options.separator = ParseSeparator(value);
        }
    }

    const bool convert = seen.contains("--fuel") || seen.contains("--oil");
    const int modes = int(convert) + int(seen.contains("--batch")) + int(seen.contains("--chart"));
    if (modes == 0)
        throw UsageError("nothing to do: give --ratio with --fuel or --oil, or --batch, or --chart");
    if (modes > 1)
        throw UsageError("give only one of --fuel or --oil, --batch and --chart");
    if (seen.contains("--fuel") && seen.contains("--oil"))
        throw UsageError("give --fuel or --oil, not both");

    options.mode = convert ? MixMode::Convert : seen.contains("--batch") ? MixMode::Batch : MixMode::Chart;
    const auto& allowed = options.mode == MixMode::Convert ? kConvertOptions
                          : options.mode == MixMode::Batch ? kBatchOptions
                                                           : kChartOptions;
    for (const std::string_view name : seen) {
        if (!allowed.contains(name))
            throw UsageError(std::string(name) + " cannot be used with " + ModeName(options.mode));
    }
    if (options.mode == MixMode::Convert && !seen.contains("--ratio"))
        throw UsageError("--ratio is missing: the mix ratio N of N:1, such as --ratio 50");
    return options;
}

std::vector<std::string> SplitAmountList(std::string_view list, std::string_view separator)
{
    if (separator == ";")
        throw UsageError("';' cannot be the decimal separator of a chart: it separates the amounts");
    const bool semicolons = list.find(';') != std::string_view::npos;
    if (!semicolons && separator == "," && list.find(',') != std::string_view::npos)
        throw UsageError("--amounts " + Quoted(list) +
                         " could mean one amount or several where the decimal separator is ',': separate the "
                         "amounts with ';', as in --amounts '1;2,5;5', and end a single amount with ';', as in "
                         "--amounts '2,5;'");
    std::vector<std::string_view> items = SplitAt(list, semicolons ? ";" : ",");
    if (semicolons && items.size() > 1 && items.back().empty())
        items.pop_back();
    std::vector<std::string> amounts;
    for (const std::string_view item : items) {
        if (item.empty())
            throw UsageError("--amounts has an empty item");
        amounts.emplace_back(item);
    }
    return amounts;
}

} // namespace brenvix::cli
