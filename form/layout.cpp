/*
 * Holds the window's design as one constant table and answers questions about it without keeping
 * any other state. A row is found by using the control's enumerator value as the index, so the
 * rows must stand in the order of the enum. Lookups by id scan the table instead, and positions
 * are summed along the parent links until Form1, which has no row. The two fuel edits share one
 * rectangle, as do the two oil edits.
 */
#include "form/layout.h"

#include <cassert>

namespace brenvix {

using enum Control;
using enum ControlKind;

// clang-format off
const std::array<ControlLayout, kControlCount> kLayout = {{
    // control      kind         parent  left top width height  tab  caption             source                     id               label id
    {rgMeasure,    RadioGroup,  Form1,  {3,   2,  97, 63},      0,   " Measurements ",   CaptionSource::Fixed,      idRgMeasure,     0},
    {pRatio,       Panel,       Form1,  {3,   70, 97, 29},      1,   "",                 CaptionSource::Fixed,      idPRatio,        0},
    {stRatio,      StaticText,  pRatio, {5,   7,  37, 17},      0,   "RATIO",            CaptionSource::Fixed,      idStRatio,       0},
    {leRatio,      LabeledEdit, pRatio, {48,  4,  29, 21},      1,   ":1",               CaptionSource::Fixed,      idLeRatio,       idLeRatioLabel},
    {gbFuel,       GroupBox,    Form1,  {105, 2,  149, 46},     2,   " Fuel Amount ",    CaptionSource::Fixed,      idGbFuel,        0},
    {leFuelLit,    LabeledEdit, gbFuel, {6,   18, 90, 21},      0,   "LITERS",           CaptionSource::Fixed,      idLeFuelLit,     idLeFuelLitLabel},
    {leFuelGal,    LabeledEdit, gbFuel, {6,   18, 90, 21},      1,   "US GAL.",          CaptionSource::Fixed,      idLeFuelGal,     idLeFuelGalLabel},
    {gbOil,        GroupBox,    Form1,  {105, 53, 149, 46},     3,   " Oil Amount ",     CaptionSource::Fixed,      idGbOil,         0},
    {leOilOz,      LabeledEdit, gbOil,  {6,   18, 90, 21},      0,   "US OZ.",           CaptionSource::Fixed,      idLeOilOz,       idLeOilOzLabel},
    {leOilML,      LabeledEdit, gbOil,  {6,   18, 90, 21},      1,   "mL / cc",          CaptionSource::Fixed,      idLeOilML,       idLeOilMLLabel},
    {stxCopyright, StaticText,  Form1,  {84,  106, 89, 17},     4,   "",                 CaptionSource::CreditLine, idStxCopyright,  0},
    {stxLink,      StaticText,  Form1,  {173, 106, 65, 17},     5,   "",                 CaptionSource::SiteName,   idStxLink,       0},
    {stxProduct,   StaticText,  Form1,  {21,  106, 62, 17},     6,   "Brenvix",          CaptionSource::Fixed,      idStxProduct,    0},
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
    const auto index = static_cast<std::size_t>(control);
    // Catches a row that was added or moved without the same change in the enum. Form1 has the
    // value 13, one past the last row, so it fails here too.
    assert(index < kLayout.size() && kLayout[index].control == control);
    return kLayout[index];
}

Control ControlOfId(int id)
{
    // The unit items have ids but no rows, so both are mapped to their group before the table is
    // searched.
    for (const ControlId item : kMeasureItemIds) {
        if (item == id)
            return rgMeasure;
    }
    for (const ControlLayout& row : kLayout) {
        // A labelId of 0 means no label; without the test for it, an id of 0 would match the first
        // row and give rgMeasure.
        if (row.id == id || (row.labelId != 0 && row.labelId == id))
            return row.control;
    }
    return Form1;
}

Control StaticTextBound(Control staticText)
{
    assert(LayoutOf(staticText).kind == StaticText);
    // The bottom line runs stxProduct, stxCopyright, stxLink from left to right (21, 84, 173),
    // which is not their tab order, so the neighbours are spelled out here and must follow any
    // move in the table.
    switch (staticText) {
    case stRatio:
        return leRatio;
    case stxProduct:
        return stxCopyright;
    case stxCopyright:
        return stxLink;
    default:
        return Form1;
    }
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
