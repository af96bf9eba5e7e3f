#include "cli/mixcommand.h"

#include "calculator/amounttext.h"
#include "calculator/conversion.h"
#include "calculator/errors.h"
#include "cli/batchrunner.h"
#include "cli/mixchart.h"
#include "cli/mixoptions.h"
#include "system/decimalseparator.h"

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

} // namespace brenvix::cli
