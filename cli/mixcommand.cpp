#include "cli/mixcommand.h"

#include "calculator/decimalseparator.h"
#include "calculator/errors.h"
#include "cli/amountconverter.h"
#include "cli/batchrunner.h"
#include "cli/errorboxtext.h"
#include "cli/mixchart.h"
#include "cli/mixoptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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
    const bool otherSeparator = std::ranges::any_of(amount, [&](char c) {
        return (c == '.' || c == ',') && separator != std::string_view(&c, 1);
    });
    std::string line = std::string(kProgram) + ": ";
    if (dynamic_cast<const EConvertError*>(&error) != nullptr && otherSeparator)
        line += error.Message() + "; the decimal separator here is '" + std::string(separator) + "', see --separator";
    else
        line += WithErrorBoxPeriod(error.Message());
    Write(streams.err, line + "\n");
    return kExitFailure;
}

int RunConvert(const MixOptions& options, const std::string& separator, const MixStreams& streams)
{
    AmountConverter converter(separator);
    std::string result;
    try {
        result = converter.Convert(options.units, options.direction, options.ratio, options.amount);
    } catch (const Exception& e) {
        return ReportConversionError(streams, e, options.amount, separator);
    }
    if (options.verbose && !result.empty()) {
        const UnitSystemInfo& info = Describe(options.units);
        result += ' ';
        result += options.direction == Direction::FuelToOil ? info.oilUnit : info.fuelUnit;
    }
    Write(streams.out, result + "\n");
    return Finish(streams);
}

int RunBatch(const std::string& separator, const MixStreams& streams)
{
    std::fflush(streams.out);
    const int outFd = fileno(streams.out);
    BatchRunner runner(separator);
    if (const auto failure = runner.Run(fileno(streams.in), outFd, isatty(outFd) == 1)) {
        std::fprintf(streams.err, "%s: %s\n", kProgram, failure->c_str());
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

    AmountConverter converter(separator);
    MixChart chart;
    try {
        chart = BuildMixChart(request, converter);
    } catch (const Exception& e) {
        return ReportConversionError(streams, e, "", separator);
    }
    Write(streams.out, options.format == ChartFormat::Csv ? RenderMixChartCsv(chart) : RenderMixChartText(chart));
    return Finish(streams);
}

} // namespace

int RunMixCommand(const std::vector<std::string>& args, const MixStreams& streams)
{
    try {
        const MixOptions options = ParseMixOptions(args);
        if (options.mode == MixMode::Help) {
            Write(streams.out, MixHelpText());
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
    }
}

std::string MixHelpText()
{
    return R"(Usage: brenvix-mix --ratio N (--fuel AMOUNT | --oil AMOUNT) [--units SYSTEM] [--verbose]
       brenvix-mix --batch < requests > answers
       brenvix-mix --chart [--units SYSTEM] [--ratios LIST] [--amounts LIST]
                           [--format text|csv] [--round D] [--totals]
       brenvix-mix --help | --version

Two-stroke fuel mixtures at the ratio N:1 (N parts of fuel to 1 part of oil),
computed exactly as the Brenvix window computes them. Writes no file.

One conversion (prints what the window's other field would show):
  --ratio N        the mix ratio N:1: a whole number, as typed into the window
                   (also hexadecimal: $32, x32 or 0x32 for 50)
                     brenvix-mix --ratio 50 --fuel 2          prints 5.12
  --fuel AMOUNT    print the oil for this amount of fuel
                     brenvix-mix --ratio 40 --fuel 5 --units metric    prints 125
  --oil AMOUNT     print the fuel that this amount of oil serves
                     brenvix-mix --ratio 50 --oil 6.4         prints 2.5
  --units SYSTEM   us        US gallons and US fl oz, 128 to the gallon (default)
                   metric    liters and millilitres
                   imperial  UK gallons and UK fl oz, 160 to the gallon
                     brenvix-mix --ratio 50 --fuel 1 --units imperial  prints 3.2
  --verbose        add the unit to the answer
                     brenvix-mix --ratio 50 --fuel 2 --verbose         prints 5.12 US fl oz

Batch (many conversions, one per line, for scripts):
  --batch          read lines RATIO<TAB>FIELD<TAB>TEXT from standard input,
                   FIELD one of fuel-gal, oil-oz, fuel-l, oil-ml, and answer
                   each with one line: ok<TAB>TEXT, empty, or
                   error<TAB>CLASS<TAB>MESSAGE (CLASS usage for a malformed line).
                   TEXT and MESSAGE use the escapes \\ \t \n \r \xHH.
                     printf '50\tfuel-gal\t2\n' | brenvix-mix --batch   prints ok<TAB>5.12

Mix chart (for the workshop wall):
  --chart          print the oil for each fuel amount (rows) at each ratio (columns)
                     brenvix-mix --chart --units metric
  --ratios LIST    the ratios, separated by commas (default 16,20,25,32,40,50,100)
                     brenvix-mix --chart --ratios 25,40,50
  --amounts LIST   the fuel amounts, separated by commas, or by semicolons when
                   the decimal separator is a comma (default: common can sizes)
                     brenvix-mix --chart --amounts 1,2.5,5
  --format FORMAT  text (an aligned table, the default) or csv
                     brenvix-mix --chart --format csv > chart.csv
  --round D        round the computed cells (oil, percentages, totals) to D
                   decimals, 0 to 15; the fuel amounts stay as given
                     brenvix-mix --chart --round 1
  --totals         add a row with the total mixture volume under each fuel amount
                     brenvix-mix --chart --units metric --totals

Everywhere:
  --separator C    the decimal separator of amounts (default: the locale's,
                   from LC_NUMERIC)
                     brenvix-mix --ratio 50 --fuel 2,5 --separator ,   prints 6,4
  --help, -h       show this help
  --version        show the version

Exit status: 0 done; 1 an amount could not be computed (the message, as the
window shows it, on standard error), or reading or writing failed; 2 a usage
error (one line with the reason on standard error).
)";
}

} // namespace brenvix::cli
