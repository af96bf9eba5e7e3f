#pragma once

// The window classes, which the tests find the windows by, and the ids of
// the window's child controls: three for each control of the table
// (form/layout.h), by its number, so that its label or its unit items take
// the ids after its own. Kept clear of IDOK (1) and IDCANCEL (2), which a
// dialog manager sends for Return and Escape.

#include "form/layout.h"

inline constexpr wchar_t kFormClassName[] = L"TForm1";
inline constexpr wchar_t kApplicationClassName[] = L"TApplication";

namespace brenvix {

inline constexpr int kFirstControlId = 100;
inline constexpr int kIdsPerControl = 3;

// The id of `control`; its edit label's, or its first unit item's, is one
// more, its second unit item's two more.
constexpr int IdOf(Control control) { return kFirstControlId + kIdsPerControl * static_cast<int>(control); }

// The control whose id, label id or item id `id` is; Control::Form1 when
// none.
constexpr Control ControlOfId(int id)
{
    if (id < kFirstControlId || id >= IdOf(Control::Form1))
        return Control::Form1;
    return static_cast<Control>((id - kFirstControlId) / kIdsPerControl);
}

// The ids by the names the tests know the controls by.
enum ControlId : int {
    idRgMeasure = IdOf(Control::rgMeasure),
    idMeasureUS,
    idMeasureMetric,
    idPRatio = IdOf(Control::pRatio),
    idStRatio = IdOf(Control::stRatio),
    idLeRatio = IdOf(Control::leRatio),
    idLeRatioLabel,
    idGbFuel = IdOf(Control::gbFuel),
    idLeFuelLit = IdOf(Control::leFuelLit),
    idLeFuelLitLabel,
    idLeFuelGal = IdOf(Control::leFuelGal),
    idLeFuelGalLabel,
    idGbOil = IdOf(Control::gbOil),
    idLeOilOz = IdOf(Control::leOilOz),
    idLeOilOzLabel,
    idLeOilML = IdOf(Control::leOilML),
    idLeOilMLLabel,
    idStxCopyright = IdOf(Control::stxCopyright),
    idStxLink = IdOf(Control::stxLink),
    idStxProduct = IdOf(Control::stxProduct),
};

} // namespace brenvix

using brenvix::ControlId;
using enum brenvix::ControlId;
