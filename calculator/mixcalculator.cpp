#include "calculator/mixcalculator.h"

#include "calculator/conversion.h"
#include "calculator/decimalseparator.h"
#include "calculator/ratiotext.h"

namespace brenvix {
namespace {

// Raises a guard for its scope, and lowers it on every way out.
class RaisedGuard {
public:
    explicit RaisedGuard(bool& guard) : m_guard(guard) { m_guard = true; }
    ~RaisedGuard() { m_guard = false; }
    RaisedGuard(const RaisedGuard&) = delete;
    RaisedGuard& operator=(const RaisedGuard&) = delete;

private:
    bool& m_guard;
};

} // namespace

MixCalculator::MixCalculator(MixFields fields, std::function<void()> beep) : m_fields(fields), m_beep(std::move(beep))
{
}

void MixCalculator::SetDecimalSeparator(std::string separator)
{
    m_separator = IsSingleCharacter(separator) ? std::move(separator) : ".";
}

void MixCalculator::StartUp(std::int32_t storedRatio, std::int32_t storedMeasure)
{
    UpdatingFuelGal = false;
    UpdatingFuelLit = false;
    UpdatingOilOz = false;
    UpdatingOilML = false;
    DefaultRatio = storedRatio;
    CurrentRatio = storedRatio;
    m_fields.leRatio.SetText(FormatRatio(CurrentRatio));
    m_fields.rgMeasure.SetItemIndex(storedMeasure);
    // SetItemIndex notifies nobody when the index is unchanged or becomes -1, so the layout is
    // applied here whether or not rgMeasureClick has run.
    ApplyMeasure();
}

void MixCalculator::TakeStoredRatio(std::int32_t storedRatio, bool inRatioField)
{
    const bool typing = inRatioField && m_fields.leRatio.Text() != FormatRatio(CurrentRatio);
    DefaultRatio = storedRatio;
    CurrentRatio = storedRatio;
    if (!typing)
        m_fields.leRatio.SetText(FormatRatio(CurrentRatio));
}

void MixCalculator::TakeStoredMeasure(std::int32_t storedMeasure)
{
    m_fields.rgMeasure.SetItemIndex(storedMeasure == 0 ? 0 : 1);
}

void MixCalculator::EmptyAmountFields()
{
    m_fields.leFuelGal.SetText("");
    m_fields.leFuelLit.SetText("");
    m_fields.leOilOz.SetText("");
    m_fields.leOilML.SetText("");
}

void MixCalculator::leRatioChange() { EmptyAmountFields(); }

void MixCalculator::leRatioExit()
{
    if (const auto ratio = ParseRatio(m_fields.leRatio.Text())) {
        // The field keeps the text as typed: "$20" stays on show while the ratio becomes 32.
        CurrentRatio = *ratio;
        return;
    }
    if (m_beep)
        m_beep();
    CurrentRatio = DefaultRatio;
    // A rejected text never equals formatted digits, so this write does notify, and leRatioChange
    // then empties the amounts.
    m_fields.leRatio.SetText(FormatRatio(CurrentRatio));
}

// Entering an amount field empties it and its partner: the user starts the
// pair afresh, typed amount first.
void MixCalculator::EmptyPair(TextField& entered, TextField& partner)
{
    entered.SetText("");
    partner.SetText("");
}

void MixCalculator::leFuelGalEnter() { EmptyPair(m_fields.leFuelGal, m_fields.leOilOz); }
void MixCalculator::leFuelLitEnter() { EmptyPair(m_fields.leFuelLit, m_fields.leOilML); }
void MixCalculator::leOilOzEnter() { EmptyPair(m_fields.leOilOz, m_fields.leFuelGal); }
void MixCalculator::leOilMLEnter() { EmptyPair(m_fields.leOilML, m_fields.leFuelLit); }

void MixCalculator::leFuelGalChange()
{
    ConversionStep(m_fields.leFuelGal, UpdatingFuelGal, m_fields.leOilOz, UpdatingOilOz, Direction::FuelToOil,
                   kOuncesPerGallon);
}

void MixCalculator::leFuelLitChange()
{
    ConversionStep(m_fields.leFuelLit, UpdatingFuelLit, m_fields.leOilML, UpdatingOilML, Direction::FuelToOil,
                   kMillilitresPerLiter);
}

void MixCalculator::leOilOzChange()
{
    ConversionStep(m_fields.leOilOz, UpdatingOilOz, m_fields.leFuelGal, UpdatingFuelGal, Direction::OilToFuel,
                   kOuncesPerGallon);
}

void MixCalculator::leOilMLChange()
{
    ConversionStep(m_fields.leOilML, UpdatingOilML, m_fields.leFuelLit, UpdatingFuelLit, Direction::OilToFuel,
                   kMillilitresPerLiter);
}

void MixCalculator::ConversionStep(TextField& typedInto, bool& ownGuard, TextField& partner, bool& partnerGuard,
                                   Direction direction, int oilPerFuel)
{
    if (ownGuard)
        return; // our own write to this field
    const std::string text = typedInto.Text();
    if (text.empty()) {
        // No guard is needed: the partner's handler finds its own text empty and writes "" back to
        // this field, which already holds it, so SetText stops there.
        partner.SetText("");
        return;
    }
    std::string converted;
    const ConversionFault fault =
        TryConvertAmountText(text, direction, CurrentRatio, oilPerFuel, m_separator, converted);
    if (fault != ConversionFault::None) {
        // The partner keeps its text; the event ends here.
        RaiseConversionFault(fault, text);
        return;
    }
    // Typing into leFuelGal raises UpdatingOilOz here; the write to leOilOz then runs
    // leOilOzChange, which returns at once instead of converting back over what the user is
    // typing.
    RaisedGuard guard(partnerGuard);
    partner.SetText(converted);
}

void MixCalculator::ApplyMeasure()
{
    EmptyAmountFields();
    if (m_fields.rgMeasure.ItemIndex() == 0) {
        m_fields.leFuelGal.SetVisible(true);
        m_fields.leOilOz.SetVisible(true);
        m_fields.leFuelLit.SetVisible(false);
        m_fields.leOilML.SetVisible(false);
    } else {
        // From -1 this write may run a nested ApplyMeasure through rgMeasureClick; that one finds
        // index 1, writes nothing to the selector, and the lines below merely repeat its settings.
        m_fields.rgMeasure.SetItemIndex(1);
        m_fields.leFuelGal.SetVisible(false);
        m_fields.leOilOz.SetVisible(false);
        m_fields.leFuelLit.SetVisible(true);
        m_fields.leOilML.SetVisible(true);
    }
}

} // namespace brenvix
