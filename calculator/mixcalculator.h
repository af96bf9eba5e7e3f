#pragma once

// The mix calculator: the ratio in effect, the guards that stop a conversion
// from echoing back into the field it came from, and the handlers that the
// window binds to its fields' notifications. It reaches the window only
// through the TextField and UnitSelector interfaces, so it runs as well on the
// window's controls as on in-memory fields.

#include "calculator/conversion.h"
#include "calculator/fields.h"

#include <cstdint>
#include <functional>
#include <string>

namespace brenvix {

// The ratio and the unit system that start-up takes when none is stored.
inline constexpr std::int32_t kStoredRatioDefault = 32;
inline constexpr std::int32_t kStoredMeasureDefault = 0;

struct MixFields {
    TextField& leRatio;
    TextField& leFuelGal;
    TextField& leOilOz;
    TextField& leFuelLit;
    TextField& leOilML;
    UnitSelector& rgMeasure;
};

class MixCalculator {
public:
    // `beep` sounds the system's default beep for a rejected ratio entry.
    MixCalculator(MixFields fields, std::function<void()> beep);

    // N of the ratio N:1 used by every conversion; any value, 0 and negative
    // ones included.
    std::int32_t CurrentRatio = kStoredRatioDefault;
    // Replaces a rejected ratio entry; set at start-up (and when a stored
    // ratio is taken again).
    std::int32_t DefaultRatio = kStoredRatioDefault;

    // Each is raised only while the calculator writes that field as the
    // partner of a conversion; its change handler then does nothing.
    bool UpdatingFuelGal = false;
    bool UpdatingFuelLit = false;
    bool UpdatingOilOz = false;
    bool UpdatingOilML = false;

    // The decimal separator of amount texts, one character ("." by default).
    // Anything but one well-formed UTF-8 character is taken as ".".
    const std::string& DecimalSeparator() const { return m_separator; }
    void SetDecimalSeparator(std::string separator);

    // The calculator's part of start-up, before the window is first shown:
    // lowers the four guards; takes `storedRatio` as the default and the
    // current ratio and writes its text to leRatio (whose change handler
    // empties the amount fields); writes `storedMeasure` to rgMeasure (which
    // clamps it and may run rgMeasureClick); then runs ApplyMeasure.
    //   (50, 0)  -> leRatio "50", the US pair shown
    //   (40, -1) -> leRatio "40", "Metric" selected, the metric pair shown
    void StartUp(std::int32_t storedRatio, std::int32_t storedMeasure);

    // A stored ratio taken again while the window runs (another instance
    // stored one): the default and the current ratio, and its text in
    // leRatio, whose change handler empties the amount fields when the text
    // changes. With `inRatioField` (the user is in leRatio), a text other
    // than the current ratio's is one being typed: it stays, for leaving the
    // field to commit or reject.
    void TakeStoredRatio(std::int32_t storedRatio, bool inRatioField);
    // A stored unit system taken again while the window runs: 0 "US
    // Standard", any other "Metric", selected as the user's pick would be
    // (a change runs rgMeasureClick, and so ApplyMeasure).
    void TakeStoredMeasure(std::int32_t storedMeasure);

    // Handlers, bound by the window. Errors (EConvertError and the EMathError
    // family) propagate to the caller unhandled; the guards are lowered first.
    void leRatioChange();
    void leRatioEnter() {}
    void leRatioExit();
    void leFuelGalEnter();
    void leFuelGalChange();
    void leFuelGalExit() {}
    void leFuelLitEnter();
    void leFuelLitChange();
    void leFuelLitExit() {}
    void leOilOzEnter();
    void leOilOzChange();
    void leOilOzExit() {}
    void leOilMLEnter();
    void leOilMLChange();
    void leOilMLExit() {}
    void rgMeasureClick() { ApplyMeasure(); }

    // Empties the four amount fields and shows the pair of the selected unit
    // system; with nothing or "Metric" selected, selects "Metric" (index 1).
    void ApplyMeasure();

private:
    void ConversionStep(TextField& typedInto, bool& ownGuard, TextField& partner, bool& partnerGuard,
                        Direction direction, int oilPerFuel);
    void EmptyAmountFields();
    void EmptyPair(TextField& entered, TextField& partner);

    MixFields m_fields;
    std::function<void()> m_beep;
    std::string m_separator = ".";
};

} // namespace brenvix
