#include "cli/amountconverter.h"

#include "calculator/amounttext.h"
#include "calculator/conversion.h"

namespace brenvix::cli {

std::string AmountConverter::Convert(UnitSystem units, Direction direction, std::int32_t ratio,
                                     const std::string& text)
{
    const bool fromFuel = direction == Direction::FuelToOil;
    switch (units) {
    case UnitSystem::Us:
        return m_fields.Convert(ratio, fromFuel ? AmountField::FuelGal : AmountField::OilOz, text);
    case UnitSystem::Metric:
        return m_fields.Convert(ratio, fromFuel ? AmountField::FuelLit : AmountField::OilML, text);
    case UnitSystem::Imperial:
        break;
    }
    // The conversion step of a field pair, with the UK factor.
    if (text.empty())
        return {};
    const std::string& separator = Separator();
    const Extended amount = ParseAmount(text, separator);
    const Extended result = fromFuel ? FuelToOil(amount, ratio, kUkOuncesPerUkGallon)
                                        : OilToFuel(amount, ratio, kUkOuncesPerUkGallon);
    return FormatAmount(result, separator);
}

} // namespace brenvix::cli
