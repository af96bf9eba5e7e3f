// One keystroke's work in an amount field (read the text, convert, write the
// partner's text), in the software extended type that every target ships,
// against glibc's strtold + snprintf("%.15Lg") on the same inputs.
// Run: build/bench/bin/keystroke_bench
#include "calculator/amounttext.h"
#include "calculator/conversion.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& Inputs()
{
    static const std::vector<std::string> inputs = {
        "1",       "2.5",        "12",   "0.75", "5",  "3.785", "1e2", "100",     "0.0001",           "42.125",
        "7812.5",  "1234567.89", "2e-7", "9.99", "16", "0.5",   "250", "1.28e15", "3.14159265358979", "20",
        "0.03125",
    };
    return inputs;
}

void BM_Brenvix(benchmark::State& state)
{
    const auto& inputs = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = inputs[i++ % inputs.size()];
        const brenvix::Extended oil = brenvix::FuelToOil(brenvix::ParseAmount(text, "."), 50, 128);
        std::string out = brenvix::FormatAmount(oil, ".");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Brenvix);

void BM_GlibcStrtoldSnprintf(benchmark::State& state)
{
    const auto& inputs = Inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = inputs[i++ % inputs.size()];
        const long double oil = std::strtold(text.c_str(), nullptr) * 128 / 50;
        char buffer[64];
        const int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", oil);
        std::string out(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlibcStrtoldSnprintf);

} // namespace
