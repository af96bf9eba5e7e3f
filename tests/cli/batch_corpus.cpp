// Writes a batch for brenvix-mix --batch to standard output: every number
// example of the calculator's rules in all four fields at the ratios the
// examples use, then COUNT random lines (default 100000) over all four
// fields with amounts across the whole range, ratios including 0, ±1 and
// ±2^31, and malformed lines. The same seed gives the same batch on every
// CPU, so that two builds of brenvix-mix can be fed the same input.
//
//   batch_corpus [count] [seed] > batch.txt
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const char* const kFields[] = {"fuel-gal", "oil-oz", "fuel-l", "oil-ml"};

// The amount texts of the rules' examples.
const char* const kExampleAmounts[] = {
    "1",
    "2.5",
    "-1",
    "1e2",
    "1e+2",
    ".5",
    " 1",
    "1 ",
    "+1",
    "1.",
    "1e",
    ".",
    "-.",
    "0",
    "-0",
    "1e500",
    "1e1000",
    "1e-4900",
    "1e-4940",
    "e1",
    "- 1",
    "--1",
    "0x10",
    "1,5",
    " ",
    "1e5000",
    "1e4933",
    "2.56",
    "5",
    "125",
    "0.0001",
    "0.00001",
    "0.0000078125",
    "0.0009999999999999999",
    "1e12",
    "7812499999999.99",
    "7812500000000",
    "1e13",
    "1234567890123456",
    "0.1",
    "0.01",
    "1e4930",
    "1e4929",
    "2e4929",
    "9.98E-206",
    "",
    "1e0499",
    "12.5e-1",
    ".e1",
    "1e4932",
    "1E-4951",
    "1.18973149535723E4932",
};

const char* const kExampleRatios[] = {
    "50", "40", "32",         "3",           "7",   "6",   "-50", "128", "1",
    "0",  "-1", "2147483647", "-2147483648", "$20", "x1F", "0x1", " 5",  "007",
};

// Ratio texts the batch must refuse as usage errors.
const char* const kBadRatios[] = {"",  "5 ", "-",          "+",           "4a",        "1.5",
                                  "$", "0x", "2147483648", "-2147483649", "$1FFFFFFFF"};

class Corpus {
public:
    explicit Corpus(std::uint64_t seed) : m_random(seed) {}

    int Below(int n) { return static_cast<int>(m_random() % static_cast<std::uint64_t>(n)); }

    std::string Digits(int count)
    {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + Below(10));
        return s;
    }

    std::string Ratio()
    {
        switch (Below(10)) {
        case 0:
            return kExampleRatios[Below(sizeof kExampleRatios / sizeof *kExampleRatios)];
        case 1: {
            static const char* const edges[] = {"0", "1", "-1", "2147483647", "-2147483648", "-2147483647", "+1"};
            return edges[Below(sizeof edges / sizeof *edges)];
        }
        case 2:
            return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(m_random())));
        case 3: {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%s%X", Below(2) ? "$" : "0x", static_cast<unsigned>(m_random()));
            return hex;
        }
        default:
            return std::to_string(1 + Below(200));
        }
    }

    std::string Amount()
    {
        if (Below(20) == 0)
            return kExampleAmounts[Below(sizeof kExampleAmounts / sizeof *kExampleAmounts)];
        std::string s(static_cast<std::size_t>(Below(8) == 0 ? Below(3) : 0), ' ');
        if (Below(4) == 0)
            s += Below(2) ? "-" : "+";
        const int form = Below(8);
        if (form == 0)
            s += Digits(20 + Below(40)); // beyond 64 bits: rounded digit by digit
        else
            s += Digits(Below(8) == 0 ? 0 : 1 + Below(15));
        if (Below(2)) {
            s += '.';
            s += Digits(Below(12));
        }
        if (Below(3) == 0) {
            s += Below(2) ? "e" : "E";
            const int sign = Below(3);
            if (sign == 1)
                s += '-';
            if (sign == 2)
                s += '+';
            // Mostly within the range, some at its ends and beyond.
            s += std::to_string(Below(4) == 0 ? 4880 + Below(80) : Below(5000));
        }
        if (Below(8) == 0)
            s += std::string(static_cast<std::size_t>(1 + Below(2)), ' ');
        if (Below(40) == 0) { // an invalid character somewhere
            static const char junk[] = "x,;#e+-\\\x7f\xc3";
            s.insert(static_cast<std::size_t>(Below(static_cast<int>(s.size()) + 1)), 1, junk[Below(sizeof junk - 1)]);
        }
        return s;
    }

    // A line that does not follow the form, or one with a refused ratio.
    std::string Malformed()
    {
        switch (Below(5)) {
        case 0:
            return std::string(kBadRatios[Below(sizeof kBadRatios / sizeof *kBadRatios)]) + "\tfuel-gal\t1";
        case 1:
            return "50\tfuel-gallons\t1";
        case 2:
            return "50 fuel-gal 1";
        case 3:
            return "50\tfuel-gal";
        default:
            return "";
        }
    }

private:
    std::mt19937_64 m_random;
};

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261214;
    std::string out;
    for (const char* ratio : kExampleRatios) {
        for (const char* field : kFields) {
            for (const char* amount : kExampleAmounts)
                out.append(ratio).append("\t").append(field).append("\t").append(amount).append("\n");
        }
    }
    Corpus corpus(seed);
    for (long i = 0; i < count; ++i) {
        if (corpus.Below(50) == 0)
            out += corpus.Malformed();
        else
            out.append(corpus.Ratio())
                .append("\t")
                .append(kFields[corpus.Below(4)])
                .append("\t")
                .append(corpus.Amount());
        out += '\n';
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY); // the same bytes as on Linux, no CR added
#endif
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
