/*
 * Holds one row of names, unit labels, oil per fuel unit and chart amounts for each unit system,
 * and finds a row by enum value or by typed name. Both lookups take the enum value as the row's
 * index.
 */
#include "cli/unitsystem.h"

#include "calculator/asciicase.h"
#include "calculator/conversion.h"

#include <array>

namespace brenvix::cli {
namespace {

// The amounts below are exact in binary; one such as 0.1 would bring the rounding error of a
// double with it.
constexpr Extended Amount(double exact) { return Extended::FromDouble(exact); }

constexpr std::array<Extended, 5> kUsChartAmounts = {Amount(1), Amount(2), Amount(2.5), Amount(5), Amount(6)};
constexpr std::array<Extended, 5> kMetricChartAmounts = {Amount(1), Amount(2), Amount(5), Amount(10), Amount(20)};
constexpr std::array<Extended, 4> kImperialChartAmounts = {Amount(0.5), Amount(1), Amount(2), Amount(5)};

// The rows must stay in the order of the UnitSystem values.
const std::array<UnitSystemInfo, 3> kUnitSystems = {{
    {"us", "US gal", "US fl oz", kOuncesPerGallon, kUsChartAmounts},
    {"metric", "L", "mL", kMillilitresPerLiter, kMetricChartAmounts},
    {"imperial", "UK gal", "UK fl oz", kUkOuncesPerUkGallon, kImperialChartAmounts},
}};

} // namespace

const UnitSystemInfo& Describe(UnitSystem units) { return kUnitSystems[static_cast<std::size_t>(units)]; }

std::optional<UnitSystem> ParseUnitSystem(std::string_view name)
{
    for (std::size_t i = 0; i < kUnitSystems.size(); ++i) {
        if (EqualIgnoringAsciiCase(name, kUnitSystems[i].name))
            return static_cast<UnitSystem>(i);
    }
    // The name people use in the country of these units.
    if (EqualIgnoringAsciiCase(name, "uk"))
        return UnitSystem::Imperial;
    return std::nullopt;
}

} // namespace brenvix::cli
