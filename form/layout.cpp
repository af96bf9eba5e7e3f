#include "form/layout.h"

#include "form/site.h"

#include <cassert>

namespace brenvix {

using enum Control;
using enum ControlKind;

// clang-format off
// The window, one row a control, in the focus order. A caption, a limit or
// the focus order is changed here, and every face follows.
const std::array<ControlLayout, kControlCount> kLayout = {{
    // control      kind         parent  left top width height  caption             source                     max length
    {rgMeasure,    RadioGroup,  Form1,  {3,   2,  97, 63},      " Measurements ",   CaptionSource::Fixed,      0},
    {pRatio,       Panel,       Form1,  {3,   70, 97, 29},      "",                 CaptionSource::Fixed,      0},
    {stRatio,      StaticText,  pRatio, {5,   7,  37, 17},      "RATIO",            CaptionSource::Fixed,      0},
    {leRatio,      LabeledEdit, pRatio, {48,  4,  29, 21},      ":1",               CaptionSource::Fixed,      3},
    {gbFuel,       GroupBox,    Form1,  {105, 2,  149, 46},     " Fuel Amount ",    CaptionSource::Fixed,      0},
    {leFuelLit,    LabeledEdit, gbFuel, {6,   18, 90, 21},      "LITERS",           CaptionSource::Fixed,      0},
    {leFuelGal,    LabeledEdit, gbFuel, {6,   18, 90, 21},      "US GAL.",          CaptionSource::Fixed,      0},
    {gbOil,        GroupBox,    Form1,  {105, 53, 149, 46},     " Oil Amount ",     CaptionSource::Fixed,      0},
    {leOilOz,      LabeledEdit, gbOil,  {6,   18, 90, 21},      "US OZ.",           CaptionSource::Fixed,      0},
    {leOilML,      LabeledEdit, gbOil,  {6,   18, 90, 21},      "mL / cc",          CaptionSource::Fixed,      0},
    {stxCopyright, StaticText,  Form1,  {84,  106, 89, 17},     "",                 CaptionSource::CreditLine, 0},
    {stxLink,      StaticText,  Form1,  {173, 106, 65, 17},     "",                 CaptionSource::SiteName,   0},
    {stxProduct,   StaticText,  Form1,  {21,  106, 62, 17},     "Brenvix",          CaptionSource::Fixed,      0},
}};
// clang-format on

std::string_view ControlName(Control control)
{
    // There is no default case, so a value outside the enum falls through to the empty view below.
    switch (control) {
    case rgMeasure:
        return "rgMeasure";
    case pRatio:
        return "pRatio";
    case stRatio:
        return "stRatio";
    case leRatio:
        return "leRatio";
    case gbFuel:
        return "gbFuel";
    case leFuelLit:
        return "leFuelLit";
    case leFuelGal:
        return "leFuelGal";
    case gbOil:
        return "gbOil";
    case leOilOz:
        return "leOilOz";
    case leOilML:
        return "leOilML";
    case stxCopyright:
        return "stxCopyright";
    case stxLink:
        return "stxLink";
    case stxProduct:
        return "stxProduct";
    case Form1:
        return "Form1";
    }
    return {};
}

const ControlLayout& LayoutOf(Control control)
{
    for (const ControlLayout& row : kLayout) {
        if (row.control == control)
            return row;
    }
    assert(!"Form1 has no row");
    return kLayout.front();
}

std::string_view CaptionOf(const ControlLayout& row)
{
    switch (row.captionSource) {
    case CaptionSource::CreditLine:
        return kCreditLine;
    case CaptionSource::SiteName:
        return kSiteName;
    case CaptionSource::Fixed:
        break;
    }
    return row.caption;
}

Control StaticTextBound(Control staticText)
{
    const ControlLayout& text = LayoutOf(staticText);
    assert(text.kind == StaticText);
    const Place& own = text.place;
    // The nearest control to its right whose rows it shares, in the same
    // parent.
    Control bound = Form1;
    int boundLeft = 0;
    for (const ControlLayout& row : kLayout) {
        const Place& other = row.place;
        const bool sameLine = other.top < own.top + own.height && own.top < other.top + other.height;
        if (row.parent != text.parent || !sameLine || other.left <= own.left)
            continue;
        if (bound == Form1 || other.left < boundLeft) {
            bound = row.control;
            boundLeft = other.left;
        }
    }
    return bound;
}

Place PlaceInWindow(Control control)
{
    Place place = LayoutOf(control).place;
    // Only the corner moves; the size stays. For leRatio in pRatio: {48, 4, 29, 21} plus (3, 70)
    // gives {51, 74, 29, 21}.
    for (Control parent = LayoutOf(control).parent; parent != Form1; parent = LayoutOf(parent).parent) {
        place.left += LayoutOf(parent).place.left;
        place.top += LayoutOf(parent).place.top;
    }
    return place;
}

} // namespace brenvix
