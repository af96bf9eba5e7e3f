#pragma once

// One conversion in any of the three unit systems, as text in and text out.

#include "calculator/conversion.h"
#include "cli/fieldconverter.h"
#include "cli/unitsystem.h"

#include <cstdint>
#include <string>

namespace brenvix::cli {

class AmountConverter {
public:
    // `separator` is the decimal separator of amount texts; anything but one
    // character is taken as ".".
    explicit AmountConverter(std::string separator) : m_fields(std::move(separator)) {}

    const std::string& Separator() const { return m_fields.Separator(); }

    // The text the partner field shows once `text` is typed into the fuel
    // field (FuelToOil) or the oil field (OilToFuel) of `units` at the ratio
    // N:1: "" for "", else the converted amount. US and metric run the
    // window's own handlers; UK units, which the window lacks, take the very
    // same ConvertAmountText with 160 UK fl oz to the UK gallon.
    // Raises EConvertError, EOverflow, EInvalidOp or EZeroDivide as the
    // window would.
    std::string Convert(UnitSystem units, Direction direction, std::int32_t ratio, const std::string& text);

private:
    FieldConverter m_fields;
};

} // namespace brenvix::cli
