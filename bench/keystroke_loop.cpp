// One keystroke's work in an amount field, through the calculator's own
// change handler on in-memory fields (read the text, convert at 50:1, write
// the partner's text, its guarded notification), timed in a plain loop. The
// same file is built natively (bench preset) and for WebAssembly under Node
// (tools/web.sh), so the two figures compare the same work:
//   build/bench/bin/keystroke_loop
//   node build/web/bench/keystroke_loop.js
#include "calculator/mixcalculator.h"
#include "tests/calculator/memoryfields.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The inputs of keystroke_bench, so that the figures can be set side by side.
const std::vector<std::string> kInputs = {
    "1",       "2.5",        "12",   "0.75", "5",  "3.785", "1e2", "100",     "0.0001",           "42.125",
    "7812.5",  "1234567.89", "2e-7", "9.99", "16", "0.5",   "250", "1.28e15", "3.14159265358979", "20",
    "0.03125",
};

} // namespace

int main()
{
    using namespace brenvix;
    MemoryTextField ratio, fuelGal, oilOz, fuelLit, oilML;
    MemoryUnitSelector measure;
    MixCalculator calculator({ratio, fuelGal, oilOz, fuelLit, oilML, measure}, {});
    fuelGal.OnChange = [&] { calculator.leFuelGalChange(); };
    oilOz.OnChange = [&] { calculator.leOilOzChange(); };
    calculator.CurrentRatio = 50;

    constexpr int kRepetitions = 9;
    constexpr std::size_t kKeystrokes = 200000;
    std::vector<double> nanoseconds;
    std::size_t characters = 0;
    for (int r = 0; r < kRepetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < kKeystrokes; ++i)
            fuelGal.UserReplace(kInputs[i % kInputs.size()]);
        const auto end = std::chrono::steady_clock::now();
        characters += oilOz.Text().size();
        nanoseconds.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kKeystrokes);
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    std::printf("keystroke_loop: %.1f ns per keystroke (median of %d runs of %zu; fastest %.1f)%s\n",
                nanoseconds[nanoseconds.size() / 2], kRepetitions, kKeystrokes, nanoseconds.front(),
                characters == 0 ? " [no output]" : "");
    return 0;
}
