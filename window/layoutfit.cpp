#include "window/layoutfit.h"

#include "form/layoutfit.h"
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

class QtMeasure : public LayoutMeasure {
public:
    explicit QtMeasure(const TForm1& form) : m_form(form) {}

    bool UnitItemFits(int index) const override
    {
        const TRadioGroup& group = *m_form.rgMeasure();
        const QFontMetrics metrics(group.font());
        const QRadioButton& item = *group.Item(index);
        const QRect place = group.ItemPlace(index);
        QStyleOptionButton option;
        option.initFrom(&item);
        option.rect = QRect(QPoint(), place.size());
        option.text = item.text();
        const QRect text = item.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &item);
        return TextFits(metrics, item.text(), text.left(), place.width()) &&
               place.height() >= item.minimumSizeHint().height();
    }

    bool TitleFits(Control group) const override
    {
        return ::brenvix::TitleFits(*static_cast<const QGroupBox*>(m_form.Widget(group)));
    }

    // The label, as wide as its text, stands right of the edit and must end
    // inside the container's frame (a group's line, a panel's two bevels).
    bool EditFits(Control control) const override
    {
        constexpr int kGroupFrame = 1;
        constexpr int kPanelBevels = 2;
        const TLabeledEdit& edit = *m_form.Edit(control);
        const int frame = LayoutOf(LayoutOf(control).parent).kind == ControlKind::Panel ? kPanelBevels : kGroupFrame;
        // Where the label goes at the edit's place now; a hidden label is
        // moved only once it is shown.
        const Place label = LabelPlace({edit.x(), edit.y(), edit.width(), edit.height()},
                                       {edit.EditLabel()->width(), edit.EditLabel()->height()});
        return label.left + label.width <= edit.parentWidget()->width() - frame && AtLeastMinimum(edit, edit.size());
    }

    bool StaticTextFits(Control control, Control bound) const override
    {
        const QWidget& text = *m_form.Widget(control);
        const int right = bound == Control::Form1 ? text.parentWidget()->width() : m_form.Widget(bound)->x();
        return text.x() + text.width() <= right;
    }

private:
    const TForm1& m_form;
};

} // namespace

bool CaptionsFit(const TForm1& form) { return EverythingFits(QtMeasure(form)); }

} // namespace brenvix
