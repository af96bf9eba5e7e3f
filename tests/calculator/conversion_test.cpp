#include "calculator/conversion.h"

#include "calculator/errors.h"
#include "tests/calculator/extendedprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brenvix {
namespace {

constexpr Extended X(double exact) { return Extended::FromDouble(exact); }
// Correctly rounded values of decimals that are not binary fractions.
constexpr Extended k2_56 = Extended::FromBits(0x4000, 0xA3D70A3D70A3D70A);
constexpr Extended k1e4930 = Extended::FromBits(0x7FF8, 0x89B634E7456FFA1D);
constexpr Extended k2e4929 = Extended::FromBits(0x7FF5, 0xDC56BB0BA24CC361);
constexpr Extended k1e4929 = Extended::FromBits(0x7FF4, 0xDC56BB0BA24CC361);

// The name of the error a call raises, "" for none.
std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EConvertError&) {
        return "EConvertError";
    } catch (const EOverflow& e) {
        EXPECT_EQ("Floating point overflow", e.Message());
        return "EOverflow";
    } catch (const EInvalidOp& e) {
        EXPECT_EQ("Invalid floating point operation", e.Message());
        return "EInvalidOp";
    } catch (const EZeroDivide& e) {
        EXPECT_EQ("Floating point division by zero", e.Message());
        return "EZeroDivide";
    }
    return "";
}

// Each step rounds, so the order of the two shows wherever a step is inexact:
// a quotient taken first (x ÷ N × 128), or a factor taken first
// (x × (128 ÷ N)), would give other bits for every case from "0.05" on. Near
// the bottom of the range, where a denormal keeps few bits, dividing first
// loses the whole amount.
TEST(Conversion, ComputesProductThenQuotient)
{
    constexpr Extended kTrueMin = Extended::TrueMin(); // 2^-16445, the smallest denormal
    const struct {
        const char* name;
        Extended result;
        Extended expected;
    } cases[] = {
        {"1 gal at 50", FuelToOil(X(1), 50, kOuncesPerGallon), k2_56},
        {"5 L at 40", FuelToOil(X(5), 40, kMillilitresPerLiter), X(125)},
        {"1 oz at 50", OilToFuel(X(1), 50, kOuncesPerGallon), X(0.390625)},
        {"125 mL at 40", OilToFuel(X(125), 40, kMillilitresPerLiter), X(5)},
        {"7 oz at 0", OilToFuel(X(7), 0, kOuncesPerGallon), X(0)},
        {"1 gal at -50", FuelToOil(X(1), -50, kOuncesPerGallon), -k2_56},
        // 0.05 and 12.8 correctly rounded, 1000 exactly.
        {"1 mL at 50", OilToFuel(X(1), 50, kMillilitresPerLiter), Extended::FromBits(0x3FFA, 0xCCCCCCCCCCCCCCCD)},
        {"5 gal at 50", FuelToOil(X(5), 50, kOuncesPerGallon), Extended::FromBits(0x4002, 0xCCCCCCCCCCCCCCCD)},
        {"7 L at 7", FuelToOil(X(7), 7, kMillilitresPerLiter), X(1000)},
        // 128/3 of the smallest denormal is 42.67 of it, rounded to 43; 1500
        // thousandths of it are 1.5, rounded to the even 2.
        {"2^-16445 gal at 3", FuelToOil(kTrueMin, 3, kOuncesPerGallon), Extended::FromBits(0, 43)},
        {"500 × 2^-16445 mL at 3", OilToFuel(Extended::FromBits(0, 500), 3, kMillilitresPerLiter),
         Extended::FromBits(0, 2)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.expected.SameBits(c.result)) << c.name << ": " << testing::PrintToString(c.result);
}

struct ErrorCase {
    const char* name;
    std::function<Extended()> call;
    const char* error;
};

TEST(Conversion, RaisesTheFirstErrorInOrder)
{
    const ErrorCase cases[] = {
        {"zero fuel at ratio 0", [] { return FuelToOil(X(0), 0, 128); }, "EInvalidOp"},
        {"negative zero at ratio 0", [] { return FuelToOil(X(-0.0), 0, 128); }, "EInvalidOp"},
        {"fuel at ratio 0", [] { return FuelToOil(X(1), 0, 128); }, "EZeroDivide"},
        {"denormal at ratio 0", [] { return FuelToOil(Extended::TrueMin(), 0, 128); }, "EZeroDivide"},
        {"product overflow", [] { return FuelToOil(k1e4930, 1, 128); }, "EOverflow"},
        {"overflow wins over ratio 0", [] { return FuelToOil(k1e4930, 0, 128); }, "EOverflow"},
        {"metric overflow", [] { return FuelToOil(k2e4929, 50, 1000); }, "EOverflow"},
        {"oil overflow", [] { return OilToFuel(Extended::Max(), 2, 128); }, "EOverflow"},
        {"largest product", [] { return FuelToOil(k1e4929, 1, 128); }, ""},
        {"oil at ratio 0", [] { return OilToFuel(X(1), 0, 128); }, ""},
        {"underflow is no error", [] { return FuelToOil(Extended::MinNormal(), 1000000, 128); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error, ErrorOf([&] { c.call(); }));
    }
}

// Text in, text out: what every caller shows in the partner field, and the
// first error when there is one (parse, then product, then quotient).
TEST(Conversion, ConvertsAmountTextsAndRaisesInOrder)
{
    constexpr auto kFuel = Direction::FuelToOil;
    constexpr auto kOil = Direction::OilToFuel;
    const struct {
        const char* text;
        Direction direction;
        std::int32_t ratio;
        int oilPerFuel;
        const char* separator;
        const char* shown; // the partner's text, or the error raised
    } cases[] = {
        {"2", kFuel, 50, kOuncesPerGallon, ".", "5.12"},
        {"1", kOil, 50, kOuncesPerGallon, ".", "0.390625"},
        {"1", kFuel, 3, kOuncesPerGallon, ".", "42.6666666666667"},
        {"2,5", kFuel, 25, kMillilitresPerLiter, ",", "100"},
        {"0,1", kOil, 1, kMillilitresPerLiter, ",", "0,0001"},
        {"1", kFuel, 1, 160, ".", "160"},
        {"-1", kFuel, -50, kOuncesPerGallon, ".", "2.56"},
        {"", kFuel, 0, kOuncesPerGallon, ".", ""},
        {"7", kOil, 0, kOuncesPerGallon, ".", "0"},
        {"x", kFuel, 0, kOuncesPerGallon, ".", "EConvertError"},
        {"2.5", kFuel, 50, kOuncesPerGallon, ",", "EConvertError"},
        {"1e4933", kFuel, 0, kOuncesPerGallon, ".", "EConvertError"},
        {"1e4930", kFuel, 0, kOuncesPerGallon, ".", "EOverflow"},
        {"1e4930", kOil, 1000, kOuncesPerGallon, ".", "EOverflow"},
        {"0", kFuel, 0, kOuncesPerGallon, ".", "EInvalidOp"},
        {"1", kFuel, 0, kOuncesPerGallon, ".", "EZeroDivide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string shown;
        const std::string error =
            ErrorOf([&] { shown = ConvertAmountText(c.text, c.direction, c.ratio, c.oilPerFuel, c.separator); });
        EXPECT_EQ(c.shown, error.empty() ? shown : error);
    }
}

} // namespace
} // namespace brenvix
