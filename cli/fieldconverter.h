#pragma once

// The window's conversion step, run on in-memory fields: the calculator's own
// change handlers do the work, so a text converted here comes out exactly as
// the window would show it in the partner field.

#include "calculator/memoryfields.h"
#include "calculator/mixcalculator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix::cli {

// The four amount fields of the window.
enum class AmountField { FuelGal, OilOz, FuelLit, OilML };

// "fuel-gal", "oil-oz", "fuel-l", "oil-ml"; nullopt for anything else.
std::optional<AmountField> ParseAmountField(std::string_view name);

class FieldConverter {
public:
    // `separator` is the decimal separator of amount texts; anything but one
    // character is taken as ".".
    explicit FieldConverter(std::string separator);
    // The calculator holds references to the fields.
    FieldConverter(const FieldConverter&) = delete;
    FieldConverter& operator=(const FieldConverter&) = delete;

    // The decimal separator in effect.
    const std::string& Separator() const { return m_calc.DecimalSeparator(); }

    // Types `text` into `field` with the ratio `ratio` in effect and returns
    // the text of its partner afterwards: the converted amount, or the empty
    // text when `text` is empty. Both fields of the pair are emptied first,
    // so every call runs a conversion, whatever the previous call left.
    // Raises what the handler raises: EConvertError for a text that is not a
    // number, EOverflow, EInvalidOp or EZeroDivide from the arithmetic.
    std::string Convert(std::int32_t ratio, AmountField field, const std::string& text);

private:
    MemoryTextField m_leRatio;
    MemoryTextField m_leFuelGal;
    MemoryTextField m_leOilOz;
    MemoryTextField m_leFuelLit;
    MemoryTextField m_leOilML;
    MemoryUnitSelector m_rgMeasure;
    MixCalculator m_calc;
};

} // namespace brenvix::cli
