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

TEST(Conversion, ComputesProductThenQuotient)
{
    EXPECT_TRUE(k2_56.SameBits(FuelToOil(X(1), 50, kOuncesPerGallon)));
    EXPECT_TRUE(X(125).SameBits(FuelToOil(X(5), 40, kMillilitresPerLiter)));
    EXPECT_TRUE(X(0.390625).SameBits(OilToFuel(X(1), 50, kOuncesPerGallon)));
    EXPECT_TRUE(X(5).SameBits(OilToFuel(X(125), 40, kMillilitresPerLiter)));
    EXPECT_TRUE(X(0).SameBits(OilToFuel(X(7), 0, kOuncesPerGallon)));
    EXPECT_TRUE((-k2_56).SameBits(FuelToOil(X(1), -50, kOuncesPerGallon)));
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
