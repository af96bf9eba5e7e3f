/*
 * Converts an amount given in the source unit of the chosen direction. US and metric amounts go
 * through m_fields, entered in the field that unit and direction select; imperial ones, which have
 * no such field, go straight to ConvertAmountText.
 */
#include "cli/amountconverter.h"

#include "calculator/conversion.h"

namespace brenvix::cli {

std::string AmountConverter::Convert(UnitSystem units, Direction direction, std::int32_t ratio, const std::string& text)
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
    // The conversion the window's handlers run, with the UK factor.
    return ConvertAmountText(text, direction, ratio, kUkOuncesPerUkGallon, Separator());
}

} // namespace brenvix::cli
