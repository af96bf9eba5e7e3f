#include "cli/fieldconverter.h"

namespace brenvix::cli {

std::optional<AmountField> ParseAmountField(std::string_view name)
{
    if (name == "fuel-gal")
        return AmountField::FuelGal;
    if (name == "oil-oz")
        return AmountField::OilOz;
    if (name == "fuel-l")
        return AmountField::FuelLit;
    if (name == "oil-ml")
        return AmountField::OilML;
    return std::nullopt;
}

FieldConverter::FieldConverter(std::string separator)
    : m_calc({m_leRatio, m_leFuelGal, m_leOilOz, m_leFuelLit, m_leOilML, m_rgMeasure}, nullptr)
{
    m_calc.SetDecimalSeparator(std::move(separator));
    // Bound as the window binds them. The ratio field and the unit selector
    // take no part: the ratio goes straight into CurrentRatio, and a hidden
    // field converts as well as a shown one.
    m_leFuelGal.OnChange = [this] { m_calc.leFuelGalChange(); };
    m_leOilOz.OnChange = [this] { m_calc.leOilOzChange(); };
    m_leFuelLit.OnChange = [this] { m_calc.leFuelLitChange(); };
    m_leOilML.OnChange = [this] { m_calc.leOilMLChange(); };
}

std::string FieldConverter::Convert(std::int32_t ratio, AmountField field, const std::string& text)
{
    MemoryTextField* typedInto = nullptr;
    MemoryTextField* partner = nullptr;
    switch (field) {
    case AmountField::FuelGal:
        typedInto = &m_leFuelGal;
        partner = &m_leOilOz;
        break;
    case AmountField::OilOz:
        typedInto = &m_leOilOz;
        partner = &m_leFuelGal;
        break;
    case AmountField::FuelLit:
        typedInto = &m_leFuelLit;
        partner = &m_leOilML;
        break;
    case AmountField::OilML:
        typedInto = &m_leOilML;
        partner = &m_leFuelLit;
        break;
    }
    m_calc.CurrentRatio = ratio;
    // Writing the text a field already holds delivers no change, so the same
    // text twice in a row would convert only once. Emptying the pair first
    // (the handlers' own cascade empties the partner) makes the write below a
    // change every time; an empty text then leaves the partner empty, as in
    // the window.
    static const std::string kEmpty;
    typedInto->SetText(kEmpty);
    partner->SetText(kEmpty);
    typedInto->SetText(text);
    return partner->Text();
}

} // namespace brenvix::cli
