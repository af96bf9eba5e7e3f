#include "calculator/conversion.h"

#include "calculator/errors.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <functional>
#include <string>

namespace brenvix {
namespace {

bool ErrorFlagsClear() { return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0; }

// The name of the error a call raises, "" for none.
std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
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
    EXPECT_EQ(2.56L, FuelToOil(1.0L, 50, kOuncesPerGallon));
    EXPECT_EQ(125.0L, FuelToOil(5.0L, 40, kMillilitresPerLiter));
    EXPECT_EQ(0.390625L, OilToFuel(1.0L, 50, kOuncesPerGallon));
    EXPECT_EQ(5.0L, OilToFuel(125.0L, 40, kMillilitresPerLiter));
    EXPECT_EQ(0.0L, OilToFuel(7.0L, 0, kOuncesPerGallon));
    EXPECT_EQ(-2.56L, FuelToOil(1.0L, -50, kOuncesPerGallon));
}

struct ErrorCase {
    const char* name;
    std::function<long double()> call;
    const char* error;
};

TEST(Conversion, RaisesTheFirstErrorInOrderAndLeavesNoFlag)
{
    const ErrorCase cases[] = {
        {"zero fuel at ratio 0", [] { return FuelToOil(0.0L, 0, 128); }, "EInvalidOp"},
        {"negative zero at ratio 0", [] { return FuelToOil(-0.0L, 0, 128); }, "EInvalidOp"},
        {"fuel at ratio 0", [] { return FuelToOil(1.0L, 0, 128); }, "EZeroDivide"},
        {"denormal at ratio 0", [] { return FuelToOil(LDBL_TRUE_MIN, 0, 128); }, "EZeroDivide"},
        {"product overflow", [] { return FuelToOil(1e4930L, 1, 128); }, "EOverflow"},
        {"overflow wins over ratio 0", [] { return FuelToOil(1e4930L, 0, 128); }, "EOverflow"},
        {"metric overflow", [] { return FuelToOil(2e4929L, 50, 1000); }, "EOverflow"},
        {"oil overflow", [] { return OilToFuel(LDBL_MAX, 2, 128); }, "EOverflow"},
        {"largest product", [] { return FuelToOil(1e4929L, 1, 128); }, ""},
        {"oil at ratio 0", [] { return OilToFuel(1.0L, 0, 128); }, ""},
        {"underflow is no error", [] { return FuelToOil(LDBL_MIN, 1000000, 128); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error, ErrorOf([&] { c.call(); }));
        EXPECT_TRUE(ErrorFlagsClear());
    }
}

} // namespace
} // namespace brenvix
