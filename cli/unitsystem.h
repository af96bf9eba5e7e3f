#pragma once

// The unit systems of the command line: the window's two, and the UK one that
// the window does not offer.

#include "calculator/extended.h"

#include <optional>
#include <span>
#include <string_view>

namespace brenvix::cli {

// UK fluid ounces per UK (imperial) gallon; exact, like the window's factors.
inline constexpr int kUkOuncesPerUkGallon = 160;

enum class UnitSystem { Us, Metric, Imperial };

struct UnitSystemInfo {
    std::string_view name;     // as written after --units
    std::string_view fuelUnit; // "US gal"
    std::string_view oilUnit;  // "US fl oz"
    int oilPerFuel;            // oil units per fuel unit: 128, 1000, 160
    // The fuel amounts of a mix chart when none are given: the can and tank
    // sizes people mix for.
    std::span<const Extended> chartAmounts;
};

const UnitSystemInfo& Describe(UnitSystem units);

// "us", "metric", or "imperial" or "uk", in any letter case; nullopt for
// anything else.
std::optional<UnitSystem> ParseUnitSystem(std::string_view name);

} // namespace brenvix::cli
