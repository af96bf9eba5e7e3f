#include "window/layoutfit.h"

#include "window/tform1.h"
#include "window/tgroupbox.h"
#include "window/tlabelededit.h"
#include "window/tpanel.h"
#include "window/tradiogroup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace brenvix {
namespace {

// The width the text takes when drawn from x = 0: its advance, or its ink
// where a glyph reaches further.
int DrawnWidth(const QFontMetrics& metrics, const QString& text)
{
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right() + 1);
}

// A text drawn from `left` up to an edge at `right` (exclusive) may lose its
// last, anti-aliased column there, never more.
bool TextFits(const QFontMetrics& metrics, const QString& text, int left, int right)
{
    return left + DrawnWidth(metrics, text) <= right + 1;
}

bool AtLeastMinimum(const QWidget& control, QSize size)
{
    const QSize minimum = control.minimumSizeHint();
    return size.width() >= minimum.width() && size.height() >= minimum.height();
}

bool UnitItemsFit(const TRadioGroup& group)
{
    const QFontMetrics metrics(group.font());
    for (int i = 0; i < group.Count(); ++i) {
        const QRadioButton& item = *group.Item(i);
        const QRect place = group.ItemPlace(i);
        QStyleOptionButton option;
        option.initFrom(&item);
        option.rect = QRect(QPoint(), place.size());
        option.text = item.text();
        const QRect text = item.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &item);
        if (!TextFits(metrics, item.text(), text.left(), place.width()) ||
            place.height() < item.minimumSizeHint().height())
            return false;
    }
    return true;
}

// The title is drawn where the style puts it and must end inside the frame,
// whose right line is the group's last column.
bool TitleFits(const QGroupBox& group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.rect = QRect(QPoint(), group.size());
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    return TextFits(QFontMetrics(group.font()), group.title(), title.left(), group.width() - 1);
}

// The label, as wide as its text, stands right of the edit and must end
// inside the container's frame (a group's line, a panel's two bevels), which
// is `frame` pixels wide.
bool EditFits(const TLabeledEdit& edit, int frame)
{
    const QLabel& label = *edit.EditLabel();
    const int labelRight = edit.x() + edit.width() + TLabeledEdit::LabelSpacing + label.width();
    return labelRight <= edit.parentWidget()->width() - frame && AtLeastMinimum(edit, edit.size());
}

// A static text sizes itself to its caption; it must end before the next
// control on its line, or inside its container.
bool StaticTextsFit(const TForm1& form)
{
    for (const ControlLayout& row : kLayout) {
        if (row.kind != ControlKind::StaticText)
            continue;
        const QWidget& text = *form.Widget(row.control);
        const Control bound = StaticTextBound(row.control);
        const int right = bound == Control::Form1 ? text.parentWidget()->width() : form.Widget(bound)->x();
        if (text.x() + text.width() > right)
            return false;
    }
    return true;
}

} // namespace

bool CaptionsFit(const TForm1& form)
{
    constexpr int kGroupFrame = 1;
    constexpr int kPanelBevels = 2;
    return UnitItemsFit(*form.rgMeasure) && TitleFits(*form.rgMeasure) && TitleFits(*form.gbFuel) &&
           TitleFits(*form.gbOil) && EditFits(*form.leRatio, kPanelBevels) && EditFits(*form.leFuelLit, kGroupFrame) &&
           EditFits(*form.leFuelGal, kGroupFrame) && EditFits(*form.leOilOz, kGroupFrame) &&
           EditFits(*form.leOilML, kGroupFrame) && StaticTextsFit(form);
}

} // namespace brenvix
