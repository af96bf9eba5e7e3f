#include "cli/unitsystem.h"

#include "calculator/conversion.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace brenvix::cli {
namespace {

constexpr Extended Amount(double exact) { return Extended::FromDouble(exact); }

constexpr std::array<Extended, 5> kUsChartAmounts = {Amount(1), Amount(2), Amount(2.5), Amount(5), Amount(6)};
constexpr std::array<Extended, 5> kMetricChartAmounts = {Amount(1), Amount(2), Amount(5), Amount(10), Amount(20)};
constexpr std::array<Extended, 4> kImperialChartAmounts = {Amount(0.5), Amount(1), Amount(2), Amount(5)};

const std::array<UnitSystemInfo, 3> kUnitSystems = {{
    {"us", "US gal", "US fl oz", kOuncesPerGallon, kUsChartAmounts},
    {"metric", "L", "mL", kMillilitresPerLiter, kMetricChartAmounts},
    {"imperial", "UK gal", "UK fl oz", kUkOuncesPerUkGallon, kImperialChartAmounts},
}};

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

const UnitSystemInfo& Describe(UnitSystem units) { return kUnitSystems[static_cast<std::size_t>(units)]; }

std::optional<UnitSystem> ParseUnitSystem(std::string_view name)
{
    for (std::size_t i = 0; i < kUnitSystems.size(); ++i) {
        if (EqualIgnoringCase(name, kUnitSystems[i].name))
            return static_cast<UnitSystem>(i);
    }
    return std::nullopt;
}

} // namespace brenvix::cli
