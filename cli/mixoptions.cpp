/*
 * Turns the argument list into a MixOptions and prints the help, both driven by the table
 * kOptions. ParseMixOptions looks up each argument there, takes its value and lets the row's `set`
 * function write it into the options, while a set of the names met so far is kept. Rules that
 * involve several options are checked from that set once the whole list is read, so the order of
 * options rarely matters. SplitAmountList runs later, when the decimal separator is known. What is
 * refused here raises UsageError.
 */
#include "cli/mixoptions.h"

#include "calculator/asciicase.h"
#include "calculator/decimalseparator.h"
#include "calculator/ratiotext.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

namespace brenvix::cli {
namespace {

// ParseRoundDecimals refuses texts of more than two digits, so a limit of 100 or more would need
// that length test changed too. The help of --round spells the limit out by hand.
constexpr int kMaxRoundDecimals = 15;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// `where` is joined directly to the quoted text, so it brings its own leading space (" in
// --ratios") or is empty. No lower bound is applied here; ParseChartRatios adds its own.
std::int32_t RatioOrThrow(std::string_view text, std::string_view where)
{
    if (const auto ratio = ParseRatio(text))
        return *ratio;
    throw UsageError("invalid ratio " + Quoted(text) + std::string(where) + " (a whole number, such as 50)");
}

// Keeps empty items, so the result has one item more than the list has delimiters: "1,,2" gives 1,
// an empty item and 2, and "" gives one empty item. Callers decide what an empty item means. The
// items are views into `list`, whose text must outlive them.
std::vector<std::string_view> SplitAt(std::string_view list, std::string_view delimiters)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find_first_of(delimiters, start);
        // For the last item `end` is npos; the count is then at least as long as the rest of the
        // list, and substr cuts it there.
        items.push_back(list.substr(start, end - start));
        if (end == std::string_view::npos)
            return items;
        // After a trailing delimiter `start` equals the list's size, which substr still accepts;
        // the next pass adds an empty item and ends.
        start = end + 1;
    }
}

// Keeps the order and any repeats: "50,25,50" gives three entries. The result is never empty,
// because SplitAt returns at least one item and an empty one is refused. Unlike an amount list, a
// ratio list may not end in a delimiter.
std::vector<std::int32_t> ParseChartRatios(std::string_view list)
{
    std::vector<std::int32_t> ratios;
    for (const std::string_view item : SplitAt(list, ",;")) {
        if (item.empty())
            throw UsageError("--ratios has an empty item");
        const std::int32_t ratio = RatioOrThrow(item, " in --ratios");
        // The chart writers require ratios of 1 or more, and nothing after this point checks them
        // again.
        if (ratio < 1)
            throw UsageError("a chart ratio must be 1 or more, not " + Quoted(item));
        ratios.push_back(ratio);
    }
    return ratios;
}

int ParseRoundDecimals(std::string_view text)
{
    // The length limit keeps std::stoi within range, and the digit test keeps out the signs and
    // leading blanks that it would accept. "07" gives 7; "+5" is refused.
    const bool digitsOnly =
        !text.empty() && text.size() <= 2 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    // -1 stands for a text that is not a plain number, so the range test below refuses it together
    // with values such as 16.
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
    // The byte is read as unsigned because a byte of 128 or more would be negative where char is
    // signed, and would then be refused as a control character. An empty text gives 0, which
    // counts as a clash.
    const auto first = separator.empty() ? 0 : static_cast<unsigned char>(separator[0]);
    const bool clashes = (first >= '0' && first <= '9') || first == '+' || first == '-' || first == 'E' ||
                         first == 'e' || first == ' ' || first < 32 || first == 127;
    // A semicolon passes here, as only an amount list conflicts with it; SplitAmountList refuses
    // it there.
    if (!IsSingleCharacter(separator) || clashes)
        throw UsageError("--separator takes one character that is not a digit, a sign, E or a space, not " +
                         Quoted(text));
    return separator;
}

// Which modes take an option: every option belongs to the modes whose bits
// it carries.
using ModeSet = unsigned;
// Each mode has a bit of its own, so that one AND tells whether an option fits a mode. The order
// of the values matters too: MixHelpText lists an option shared by some modes under its lowest
// bit.
constexpr ModeSet kConvertMode = 1;
constexpr ModeSet kBatchMode = 2;
constexpr ModeSet kChartMode = 4;
constexpr ModeSet kEveryMode = kConvertMode | kBatchMode | kChartMode;

// ParseMixOptions uses this only for the three working modes, since it returns early for help and
// version.
ModeSet ModeBit(MixMode mode)
{
    switch (mode) {
    case MixMode::Convert:
        return kConvertMode;
    case MixMode::Batch:
        return kBatchMode;
    case MixMode::Chart:
        return kChartMode;
    default:
        return kEveryMode;
    }
}

// One option of the command line. --help lists the options in this order,
// each under the heading of the first mode that takes it, or under
// "Everywhere" when every mode does.
struct OptionSpec {
    std::string_view name;          // "--ratio"
    std::string_view alias;         // another spelling of the whole argument ("-h"), or ""
    // This also steers the parsing: when it is not empty, the option must have a value, and the
    // next argument may be consumed for it.
    std::string_view valueName;     // as --help names the value ("N"); "" for an option without a value
    ModeSet modes;                  // the modes in which it may be given
    std::optional<MixMode> selects; // the mode it chooses, if it chooses one
    // Runs while the arguments are still being read, so it cannot rely on options that come later.
    // For an option without a value, `value` is empty.
    void (*set)(MixOptions& options, const std::string& value); // nullptr when choosing the mode is all
    // Its lines in --help, after the column of names: the first beside the
    // name, the others below it. "{.}" stands for the decimal separator and
    // "{amounts}" for an amount list that works with it.
    std::string_view help;
};

// The column where an option's help starts.
constexpr std::size_t kHelpColumn = 19;

// The count must match the rows: too small does not compile, but too large leaves blank rows whose
// empty name an empty argument would match. The functions capture nothing, which lets them convert
// to the plain pointer in OptionSpec.
const std::array<OptionSpec, 15> kOptions = {{
    {"--ratio", "", "N", kConvertMode, std::nullopt,
     [](MixOptions& o, const std::string& value) { o.ratio = RatioOrThrow(value, ""); },
     R"(the mix ratio N:1: a whole number, as typed into the window
(also hexadecimal: $32, x32 or 0x32 for 50)
  brenvix-mix --ratio 50 --fuel 2          prints 5{.}12)"},
    {"--fuel", "", "AMOUNT", kConvertMode, MixMode::Convert,
     [](MixOptions& o, const std::string& value) {
         // The amount stays text because the decimal separator may come in a later argument.
         // --fuel and --oil write the same two fields, so the later would win if both were let
         // through; ParseMixOptions refuses the pair.
         o.direction = Direction::FuelToOil;
         o.amount = value;
     },
     R"(print the oil for this amount of fuel
  brenvix-mix --ratio 40 --fuel 5 --units metric    prints 125)"},
    {"--oil", "", "AMOUNT", kConvertMode, MixMode::Convert,
     [](MixOptions& o, const std::string& value) {
         o.direction = Direction::OilToFuel;
         o.amount = value;
     },
     R"(print the fuel that this amount of oil serves
  brenvix-mix --ratio 50 --oil 6{.}4         prints 2{.}5)"},
    {"--units", "", "SYSTEM", kConvertMode | kChartMode, std::nullopt,
     [](MixOptions& o, const std::string& value) {
         const auto units = ParseUnitSystem(value);
         if (!units)
             throw UsageError("unknown unit system " + Quoted(value) + " (us, metric, or imperial or uk)");
         o.units = *units;
     },
     R"(us        US gallons and US fl oz, 128 to the gallon (default)
metric    liters and millilitres
imperial  UK gallons and UK fl oz, 160 to the gallon (or: uk)
in any letter case
  brenvix-mix --ratio 50 --fuel 1 --units imperial  prints 3{.}2)"},
    {"--verbose", "", "", kConvertMode, std::nullopt, [](MixOptions& o, const std::string&) { o.verbose = true; },
     R"(add the unit to the answer
  brenvix-mix --ratio 50 --fuel 2 --verbose         prints 5{.}12 US fl oz)"},
    {"--batch", "", "", kBatchMode, MixMode::Batch, nullptr,
     R"(read lines RATIO<TAB>FIELD<TAB>TEXT from standard input,
FIELD one of fuel-gal, oil-oz, fuel-l, oil-ml, and answer
each with one line: ok<TAB>TEXT, empty, or
error<TAB>CLASS<TAB>MESSAGE (CLASS usage for a malformed line).
TEXT and MESSAGE use the escapes \\ \t \n \r \xHH. Lines end
in LF or CR LF. Numbers use "." whatever the locale, unless
--separator gives another.
  printf '50\tfuel-gal\t2.5\n' | brenvix-mix --batch   prints ok<TAB>6.4)"},
    {"--chart", "", "", kChartMode, MixMode::Chart, nullptr,
     R"(print the oil for each fuel amount (rows) at each ratio (columns)
  brenvix-mix --chart --units metric)"},
    {"--ratios", "", "LIST", kChartMode, std::nullopt,
     [](MixOptions& o, const std::string& value) { o.ratios = ParseChartRatios(value); },
     R"(the ratios, separated by commas or semicolons
(default 16,20,25,32,40,50,100)
  brenvix-mix --chart --ratios 25,40,50)"},
    {"--amounts", "", "LIST", kChartMode, std::nullopt,
     [](MixOptions& o, const std::string& value) { o.amounts = value; },
     R"(the fuel amounts (default: common can sizes), separated by
commas, or by semicolons (quote the list for the shell). A
list with a semicolon is split at semicolons only, so its
amounts may have a decimal comma ('1;2,5;5'; '2,5;' is one
amount). Where the decimal separator is a comma, a list
with commas and no semicolon is refused: '5,10' could be
5 and 10, or 5,1.
  brenvix-mix --chart --amounts {amounts})"},
    {"--format", "", "FORMAT", kChartMode, std::nullopt,
     [](MixOptions& o, const std::string& value) {
         if (EqualIgnoringAsciiCase(value, "text"))
             o.format = ChartFormat::Text;
         else if (EqualIgnoringAsciiCase(value, "csv"))
             o.format = ChartFormat::Csv;
         else
             throw UsageError("unknown chart format " + Quoted(value) + " (text or csv)");
     },
     R"(text (an aligned table, the default) or csv, in any letter
case. The csv has a header line, then one line per fuel
amount and ratio with the columns fuel, fuel unit, ratio
(the N of N:1), oil, oil unit, oil % (of the fuel), and
with --totals total mix, total mix unit: numbers only in
the number columns, with the decimal separator of the
chart (a number with a comma is quoted).
  brenvix-mix --chart --format csv > chart.csv)"},
    {"--round", "", "D", kChartMode, std::nullopt,
     [](MixOptions& o, const std::string& value) { o.roundDecimals = ParseRoundDecimals(value); },
     R"(round the oil, the percentages and the totals, each as
shown with its 15 significant digits, half away from zero,
to D decimals (0 to 15), never to more decimals than those
15 digits reach; the fuel amounts stay as given
  brenvix-mix --chart --round 1)"},
    {"--totals", "", "", kChartMode, std::nullopt, [](MixOptions& o, const std::string&) { o.totals = true; },
     R"(add the total mixture volume (fuel plus oil, in the fuel
unit) for each fuel amount and ratio
  brenvix-mix --chart --units metric --totals)"},
    {"--separator", "", "C", kEveryMode, std::nullopt,
     [](MixOptions& o, const std::string& value) { o.separator = ParseSeparator(value); },
     R"(the decimal separator of amounts (default: the locale's,
from LC_NUMERIC, for one conversion and the chart; "." for
the batch)
  brenvix-mix --ratio 50 --fuel 2,5 --separator ,   prints 6,4)"},
    // Either ends the reading, whatever follows.
    {"--help", "-h", "", kEveryMode, MixMode::Help, nullptr, "show this help"},
    {"--version", "", "", kEveryMode, MixMode::Version, nullptr, "show the version"},
}};

// Matches the whole name, case included, without abbreviations. The result points into kOptions
// and stays valid; it is nullptr for an unknown name.
const OptionSpec* FindOption(std::string_view name)
{
    for (const OptionSpec& spec : kOptions) {
        // Most rows have an empty alias; without the test for it, an empty argument would match
        // the first of them.
        if (spec.name == name || (!spec.alias.empty() && spec.alias == name))
            return &spec;
    }
    return nullptr;
}

// The options that choose `mode`, as messages name it: "--fuel or --oil".
std::string ModeName(MixMode mode)
{
    std::string name;
    for (const OptionSpec& spec : kOptions) {
        // A row that selects no mode holds nullopt, which never equals a mode.
        if (spec.selects == mode)
            name += (name.empty() ? "" : " or ") + std::string(spec.name);
    }
    return name;
}

} // namespace

// Works in stages: read every argument, find the one mode, check each option against it, then
// check that the ratio is there. An error in an argument before --help is still raised, but
// conflicts between options are not, as the return for help comes before those checks.
MixOptions ParseMixOptions(const std::vector<std::string>& args)
{
    MixOptions options;
    // Holds the table's own names, not the arguments' text, so FindOption succeeds for each of
    // them later. The set is sorted, so of several misfits the alphabetically first is reported.
    std::set<std::string_view> seen;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "=" of a long option splits it: "--fuel=a=b" is --fuel with the value
        // "a=b". Without one, npos makes the name the whole argument.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr && !arg.starts_with("--"))
            throw UsageError("unexpected argument " + Quoted(arg));
        if (spec == nullptr)
            throw UsageError("unknown option " + Quoted(name));

        // An empty value ("--fuel=") is passed on as it is. Some `set` functions refuse it, as
        // those of --ratios and --separator do, while --fuel and --oil store it.
        std::string value;
        // Only a leading "--" keeps the next argument from being a value, so "--fuel -1" works.
        // Taking the value advances `i`, or the loop would read it again as an option.
        if (!spec->valueName.empty()) {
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
        // Stands before the test for repeats and the checks of modes, so that neither can prevent
        // the help. What was set earlier is kept: "--separator , --help" writes the examples with
        // a comma, while in "--help --separator ," the separator is never read.
        if (spec->selects == MixMode::Help || spec->selects == MixMode::Version) {
            options.mode = *spec->selects;
            return options;
        }
        if (!seen.insert(spec->name).second)
            throw UsageError(std::string(name) + " is given twice");
        if (spec->set != nullptr)
            spec->set(options, value);
    }

    // A set, because --fuel and --oil choose the same mode: together they count as one choice
    // here, and the pair is refused separately below.
    std::set<MixMode> chosen;
    for (const std::string_view name : seen) {
        if (const auto mode = FindOption(name)->selects)
            chosen.insert(*mode);
    }
    if (chosen.empty())
        throw UsageError("nothing to do: give --ratio with --fuel or --oil, or --batch, or --chart");
    if (chosen.size() > 1)
        throw UsageError("give only one of " + ModeName(MixMode::Convert) + ", " + ModeName(MixMode::Batch) + " and " +
                         ModeName(MixMode::Chart));
    options.mode = *chosen.begin();
    if (seen.contains("--fuel") && seen.contains("--oil"))
        throw UsageError("give --fuel or --oil, not both");

    // For example --verbose (1) with --chart (4) gives 1 & 4 = 0 and is refused, while --units (1
    // | 4 = 5) gives 4 and passes.
    for (const std::string_view name : seen) {
        if ((FindOption(name)->modes & ModeBit(options.mode)) == 0)
            throw UsageError(std::string(name) + " cannot be used with " + ModeName(options.mode));
    }
    // Without this check the default ratio of 0 would go into the conversion as if it had been
    // typed.
    if (options.mode == MixMode::Convert && !seen.contains("--ratio"))
        throw UsageError("--ratio is missing: the mix ratio N of N:1, such as --ratio 50");
    return options;
}

// Puts the whole text together with its markers still in place and replaces them at the end, so
// the option table needs no knowledge of the separator.
std::string MixHelpText(std::string_view separator)
{
    std::string text = R"(Usage: brenvix-mix --ratio N (--fuel AMOUNT | --oil AMOUNT) [--units SYSTEM] [--verbose]
       brenvix-mix --batch < requests > answers
       brenvix-mix --chart [--units SYSTEM] [--ratios LIST] [--amounts LIST]
                           [--format text|csv] [--round D] [--totals]
       brenvix-mix --help | --version

Two-stroke fuel mixtures at the ratio N:1 (N parts of fuel to 1 part of oil),
computed exactly as the Brenvix window computes them. Writes no file.
)";
    const struct {
        ModeSet modes;
        std::string_view heading;
    } sections[] = {
        {kConvertMode, "One conversion (prints what the window's other field would show):"},
        {kBatchMode, "Batch (many conversions, one per line, for scripts):"},
        {kChartMode, "Mix chart (for the workshop wall):"},
        {kEveryMode, "Everywhere:"},
    };
    for (const auto& section : sections) {
        text += '\n';
        text += section.heading;
        text += '\n';
        for (const OptionSpec& spec : kOptions) {
            // The lowest bit is the first mode that takes it.
            const ModeSet listedUnder = spec.modes == kEveryMode ? kEveryMode : spec.modes & (~spec.modes + 1);
            // For --units the modes are 5, whose lowest bit is 1, so it appears under the single
            // conversion only. kEveryMode has to be tested first, because its lowest bit is 1 as
            // well.
            if (listedUnder != section.modes)
                continue;
            std::string line("  ");
            line += spec.name;
            if (!spec.alias.empty())
                line.append(", ").append(spec.alias);
            if (!spec.valueName.empty())
                line.append(" ").append(spec.valueName);
            std::string_view help = spec.help;
            // `first` forces one pass, so that an option with an empty help text would still have
            // its name printed.
            for (bool first = true; !help.empty() || first; first = false) {
                const std::size_t end = std::min(help.find('\n'), help.size());
                // Pads to the help column, but leaves at least one space after a name that reaches
                // it. `line` is empty from the second pass on, which indents the further lines by
                // 19 spaces.
                line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
                text += line;
                text += help.substr(0, end);
                text += '\n';
                // The last line has no line break to skip, and remove_prefix must not go past the
                // end of the view.
                help.remove_prefix(std::min(end + 1, help.size()));
                line.clear();
            }
        }
    }
    text += R"(
An option's value follows it as the next argument or after "="; a value that
starts with "--" must come after "=".

Exit status: 0 done; 1 an amount could not be computed (the message, as the
window shows it, on standard error), reading or writing failed, or the
memory ran out; 2 a usage error (one line with the reason on standard error).
)";
    // The examples are written with the decimal separator in effect, so that
    // each works where the help is shown.
    auto replaceAll = [&text](std::string_view marker, std::string_view by) {
        // Searching on from behind the inserted text keeps a replacement that contains the marker
        // from being replaced again without end.
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size()))
            text.replace(at, marker.size(), by);
    };
    // Must come before "{.}", since its replacement contains that marker: for "," it becomes
    // '1;2{.}5;5' and then '1;2,5;5'.
    replaceAll("{amounts}", separator == "," ? "'1;2{.}5;5'" : "1,2{.}5,5");
    replaceAll("{.}", separator);
    return text;
}

// Returns copies, so the result does not depend on `list`. The items are only separated here;
// whether each is a number is found when RunChart parses it.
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
    // Drops one empty item at most, so "2,5;" is one amount, while "1;;" and ";" keep an empty
    // item and are refused below. A trailing comma gets no such allowance.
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
