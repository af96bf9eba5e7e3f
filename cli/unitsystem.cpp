#include "cli/unitsystem.h"

#include "calculator/conversion.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace brenvix::cli {
namespace {

constexpr std::array<long double, 5> kUsChartAmounts = {1, 2, 2.5L, 5, 6};
constexpr std::array<long double, 5> kMetricChartAmounts = {1, 2, 5, 10, 20};
constexpr std::array<long double, 4> kImperialChartAmounts = {0.5L, 1, 2, 5};

const std::array<UnitSystemInfo, 3> kUnitSystems = {{
    {"us", "US gal", "US fl oz", kOuncesPerGallon, kUsChartAmounts},
    {"metric", "L", "mL", kMillilitresPerLiter, kMetricChartAmounts},
    {"imperial", "UK gal", "UK fl oz", kUkOuncesPerUkGallon, kImperialChartAmounts},
}};

} // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

const UnitSystemInfo& Describe(UnitSystem units) { return kUnitSystems[static_cast<std::size_t>(units)]; }

std::optional<UnitSystem> ParseUnitSystem(std::string_view name)
{
    for (std::size_t i = 0; i < kUnitSystems.size(); ++i) {
        if (EqualIgnoringCase(name, kUnitSystems[i].name))
            return static_cast<UnitSystem>(i);
    }
    // The name people use in the country of these units.
    if (EqualIgnoringCase(name, "uk"))
        return UnitSystem::Imperial;
    return std::nullopt;
}

} // namespace brenvix::cli
