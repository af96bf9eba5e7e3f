#include "cli/mixcommand.h"

#include "calculator/amounttext.h"
#include "calculator/conversion.h"
#include "calculator/decimalseparator.h"
#include "calculator/errors.h"
#include "cli/batchrunner.h"
#include "cli/mixchart.h"
#include "cli/mixoptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <unistd.h>

#ifndef BRENVIX_VERSION
#error "BRENVIX_VERSION must be defined by the build"
#endif

namespace brenvix::cli {
namespace {

constexpr const char* kProgram = "brenvix-mix";

void Write(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Makes sure the output reached its destination: a full disk or a closed
// pipe must not pass for success.
int Finish(const MixStreams& streams)
{
    if (std::fflush(streams.out) != 0 || std::ferror(streams.out)) {
        std::fprintf(streams.err, "%s: cannot write the output: %s\n", kProgram, std::strerror(errno));
        return kExitFailure;
    }
    return kExitOk;
}

// The window's message, as its error box words it, after the program's
// name. A number written with the other common decimal separator ("2,5"
// where it is ".") gets a hint instead of the final period.
int ReportConversionError(const MixStreams& streams, const Exception& error, std::string_view amount,
                          std::string_view separator)
{
    const bool otherSeparator = std::ranges::any_of(
        amount, [&](char c) { return (c == '.' || c == ',') && separator != std::string_view(&c, 1); });
    std::string line = std::string(kProgram) + ": ";
    if (dynamic_cast<const EConvertError*>(&error) != nullptr && otherSeparator)
        line += error.Message() + "; the decimal separator here is '" + std::string(separator) + "', see --separator";
    else
        line += WithFinalPeriod(error.Message());
    Write(streams.err, line + "\n");
    return kExitFailure;
}

int RunConvert(const MixOptions& options, const std::string& separator, const MixStreams& streams)
{
    const UnitSystemInfo& info = Describe(options.units);
    std::string result;
    try {
        result = ConvertAmountText(options.amount, options.direction, options.ratio, info.oilPerFuel, separator);
    } catch (const Exception& e) {
        return ReportConversionError(streams, e, options.amount, separator);
    }
    if (options.verbose && !result.empty()) {
        result += ' ';
        result += options.direction == Direction::FuelToOil ? info.oilUnit : info.fuelUnit;
    }
    Write(streams.out, result + "\n");
    return Finish(streams);
}

int RunBatch(const std::string& separator, const MixStreams& streams)
{
    BatchRunner runner(separator);
    try {
        runner.Run(fileno(streams.in), streams.out, isatty(fileno(streams.out)) == 1);
    } catch (const IoError& e) {
        std::fprintf(streams.err, "%s: %s\n", kProgram, e.what());
        return kExitFailure;
    }
    return kExitOk;
}

int RunChart(const MixOptions& options, const std::string& separator, const MixStreams& streams)
{
    MixChartRequest request;
    request.units = options.units;
    request.ratios = options.ratios;
    if (options.amounts)
        request.amounts = SplitAmountList(*options.amounts, separator);
    request.roundDecimals = options.roundDecimals;
    request.totals = options.totals;
    request.separator = separator;
    // Each amount on its own first, so that an error can name its text.
    for (const std::string& amount : request.amounts) {
        try {
            ParseAmount(amount, separator);
        } catch (const Exception& e) {
            return ReportConversionError(streams, e, amount, separator);
        }
    }

    const ChartSink sink = [&](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), streams.out); };
    try {
        if (options.format == ChartFormat::Csv)
            WriteMixChartCsv(request, sink);
        else
            WriteMixChartText(request, sink);
    } catch (const Exception& e) {
        return ReportConversionError(streams, e, "", separator);
    }
    return Finish(streams);
}

} // namespace

int RunMixCommand(const std::vector<std::string>& args, const MixStreams& streams)
{
    try {
        const MixOptions options = ParseMixOptions(args);
        if (options.mode == MixMode::Help) {
            // The examples are written as they work here.
            Write(streams.out, MixHelpText(options.separator ? *options.separator : ReadLocaleDecimalSeparator()));
            return Finish(streams);
        }
        if (options.mode == MixMode::Version) {
            Write(streams.out, std::string(kProgram) + " " + BRENVIX_VERSION + "\n");
            return Finish(streams);
        }
        // The batch is read by programs, which must not get "6,4" on one
        // desktop and "6.4" on another; people at a terminal get the
        // locale's separator, as in the window.
        if (options.mode == MixMode::Batch)
            return RunBatch(options.separator.value_or("."), streams);
        const std::string separator = options.separator ? *options.separator : ReadLocaleDecimalSeparator();
        switch (options.mode) {
        case MixMode::Convert:
            return RunConvert(options, separator, streams);
        default:
            return RunChart(options, separator, streams);
        }
    } catch (const UsageError& e) {
        std::fprintf(streams.err, "%s: %s; see %s --help\n", kProgram, e.what(), kProgram);
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::fflush(streams.out);
        std::fprintf(streams.err, "%s: not enough memory\n", kProgram);
        return kExitFailure;
    }
}

std::string MixHelpText(std::string_view separator)
{
    // "{.}" stands for the decimal separator, so that every example works
    // where the help is shown.
    std::string text = R"(Usage: brenvix-mix --ratio N (--fuel AMOUNT | --oil AMOUNT) [--units SYSTEM] [--verbose]
       brenvix-mix --batch < requests > answers
       brenvix-mix --chart [--units SYSTEM] [--ratios LIST] [--amounts LIST]
                           [--format text|csv] [--round D] [--totals]
       brenvix-mix --help | --version

Two-stroke fuel mixtures at the ratio N:1 (N parts of fuel to 1 part of oil),
computed exactly as the Brenvix window computes them. Writes no file.

One conversion (prints what the window's other field would show):
  --ratio N        the mix ratio N:1: a whole number, as typed into the window
                   (also hexadecimal: $32, x32 or 0x32 for 50)
                     brenvix-mix --ratio 50 --fuel 2          prints 5{.}12
  --fuel AMOUNT    print the oil for this amount of fuel
                     brenvix-mix --ratio 40 --fuel 5 --units metric    prints 125
  --oil AMOUNT     print the fuel that this amount of oil serves
                     brenvix-mix --ratio 50 --oil 6{.}4         prints 2{.}5
  --units SYSTEM   us        US gallons and US fl oz, 128 to the gallon (default)
                   metric    liters and millilitres
                   imperial  UK gallons and UK fl oz, 160 to the gallon (or: uk)
                   in any letter case
                     brenvix-mix --ratio 50 --fuel 1 --units imperial  prints 3{.}2
  --verbose        add the unit to the answer
                     brenvix-mix --ratio 50 --fuel 2 --verbose         prints 5{.}12 US fl oz

Batch (many conversions, one per line, for scripts):
  --batch          read lines RATIO<TAB>FIELD<TAB>TEXT from standard input,
                   FIELD one of fuel-gal, oil-oz, fuel-l, oil-ml, and answer
                   each with one line: ok<TAB>TEXT, empty, or
                   error<TAB>CLASS<TAB>MESSAGE (CLASS usage for a malformed line).
                   TEXT and MESSAGE use the escapes \\ \t \n \r \xHH. Lines end
                   in LF or CR LF. Numbers use "." whatever the locale, unless
                   --separator gives another.
                     printf '50\tfuel-gal\t2.5\n' | brenvix-mix --batch   prints ok<TAB>6.4

Mix chart (for the workshop wall):
  --chart          print the oil for each fuel amount (rows) at each ratio (columns)
                     brenvix-mix --chart --units metric
  --ratios LIST    the ratios, separated by commas or semicolons
                   (default 16,20,25,32,40,50,100)
                     brenvix-mix --chart --ratios 25,40,50
  --amounts LIST   the fuel amounts (default: common can sizes), separated by
                   commas, or by semicolons (quote the list for the shell). A
                   list with a semicolon is split at semicolons only, so its
                   amounts may have a decimal comma ('1;2,5;5'; '2,5;' is one
                   amount). Where the decimal separator is a comma, a list
                   with commas and no semicolon is refused: '5,10' could be
                   5 and 10, or 5,1.
                     brenvix-mix --chart --amounts {amounts}
  --format FORMAT  text (an aligned table, the default) or csv, in any letter
                   case. The csv has a header line, then one line per fuel
                   amount and ratio with the columns fuel, fuel unit, ratio
                   (the N of N:1), oil, oil unit, oil % (of the fuel), and
                   with --totals total mix, total mix unit: numbers only in
                   the number columns, with the decimal separator of the
                   chart (a number with a comma is quoted).
                     brenvix-mix --chart --format csv > chart.csv
  --round D        round the oil, the percentages and the totals, each as
                   shown with its 15 significant digits, half away from zero,
                   to D decimals (0 to 15), never to more decimals than those
                   15 digits reach; the fuel amounts stay as given
                     brenvix-mix --chart --round 1
  --totals         add the total mixture volume (fuel plus oil, in the fuel
                   unit) for each fuel amount and ratio
                     brenvix-mix --chart --units metric --totals

Everywhere:
  --separator C    the decimal separator of amounts (default: the locale's,
                   from LC_NUMERIC, for one conversion and the chart; "." for
                   the batch)
                     brenvix-mix --ratio 50 --fuel 2,5 --separator ,   prints 6,4
  --help, -h       show this help
  --version        show the version

An option's value follows it as the next argument or after "="; a value that
starts with "--" must come after "=".

Exit status: 0 done; 1 an amount could not be computed (the message, as the
window shows it, on standard error), reading or writing failed, or the
memory ran out; 2 a usage error (one line with the reason on standard error).
)";
    auto replaceAll = [&text](std::string_view marker, std::string_view by) {
        for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + by.size()))
            text.replace(at, marker.size(), by);
    };
    replaceAll("{amounts}", separator == "," ? "'1;2{.}5;5'" : "1,2{.}5,5");
    replaceAll("{.}", separator);
    return text;
}

} // namespace brenvix::cli
