#include "form/layoutfit.h"

namespace brenvix {

bool EverythingFits(const LayoutMeasure& measure)
{
    for (const ControlLayout& row : kLayout) {
        switch (row.kind) {
        case ControlKind::RadioGroup:
            for (int item = 0; item < static_cast<int>(kMeasureItems.size()); ++item) {
                if (!measure.UnitItemFits(item))
                    return false;
            }
            if (!measure.TitleFits(row.control))
                return false;
            break;
        case ControlKind::GroupBox:
            if (!measure.TitleFits(row.control))
                return false;
            break;
        case ControlKind::LabeledEdit:
            if (!measure.EditFits(row.control))
                return false;
            break;
        case ControlKind::StaticText:
            if (!measure.StaticTextFits(row.control, StaticTextBound(row.control)))
                return false;
            break;
        case ControlKind::Panel:
            break;
        }
    }
    return true;
}

} // namespace brenvix
