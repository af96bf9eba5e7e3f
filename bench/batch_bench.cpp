// brenvix-mix --batch: conversions per second on one core.
//   BM_BatchLines   one input line answered (split, ratio, escapes, the
//                   window's handlers on in-memory fields, the answer line)
//   BM_BatchStream  the same through Run(): read from a pipe-like file,
//                   written to /dev/null, as the program does it
// Run: build/bench/bin/batch_bench
#include "cli/batchrunner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A realistic spread: the four fields, common ratios, amounts as people type
// them, an occasional empty text and a text that is not a number.
const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = {
        "50\tfuel-gal\t1",      "40\tfuel-l\t5",      "32\toil-oz\t4",     "50\toil-ml\t100", "25\tfuel-gal\t2.5",
        "100\tfuel-l\t20",      "16\tfuel-gal\t0.75", "50\tfuel-l\t3.785", "40\toil-oz\t6.4", "3\tfuel-gal\t1",
        "50\tfuel-gal\t1234.5", "32\tfuel-l\t0.5",    "20\toil-ml\t250",   "50\tfuel-gal\t",  "50\tfuel-gal\t1e2",
        "7\tfuel-l\t12",        "50\toil-oz\t2.56",   "40\tfuel-gal\t6",   "32\tfuel-l\t10",  "50\tfuel-gal\tabc",
    };
    return lines;
}

void BM_BatchLines(benchmark::State& state)
{
    brenvix::cli::BatchRunner runner(".");
    const auto& lines = Lines();
    std::string out;
    out.reserve(1 << 16);
    std::size_t i = 0;
    for (auto _ : state) {
        runner.ProcessLine(lines[i++ % lines.size()], out);
        if (out.size() > (1 << 15))
            out.clear();
    }
    benchmark::DoNotOptimize(out);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BatchLines);

void BM_BatchStream(benchmark::State& state)
{
    constexpr std::size_t kLines = 200000;
    std::string input;
    for (std::size_t i = 0; i < kLines; ++i)
        input.append(Lines()[i % Lines().size()]).append("\n");
    std::FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::FILE* sink = std::fopen("/dev/null", "w");
    brenvix::cli::BatchRunner runner(".");
    for (auto _ : state) {
        lseek(fileno(in), 0, SEEK_SET);
        runner.Run(fileno(in), sink, false);
    }
    std::fclose(sink);
    std::fclose(in);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLines));
}
BENCHMARK(BM_BatchStream)->Unit(benchmark::kMillisecond);

} // namespace
