#include "window/tradiogroup.h"

#include "form/boundary.h"
#include "form/layout.h"
#include "window/userfocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// One item of the group. It never changes its own check state: the group
// owns the index and shows it. The whole item rectangle is clickable, and the
// arrow keys go to the group, which wraps. The item stays auto-exclusive, as a
// radio button is: that flag is what makes Qt present it to assistive
// technology as a radio button rather than a check box.
class RadioItem : public QRadioButton {
public:
    RadioItem(const QString& text, TRadioGroup* group, int index)
        : QRadioButton(text, group), m_group(group), m_index(index)
    {
        setCheckable(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void nextCheckState() override {}

    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void focusInEvent(QFocusEvent* event) override
    {
        QRadioButton::focusInEvent(event);
        m_group->ItemFocused(event->reason());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            m_group->UserArrow(m_index, +1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            m_group->UserArrow(m_index, -1);
            break;
        default:
            QRadioButton::keyPressEvent(event);
        }
    }

private:
    TRadioGroup* m_group;
    int m_index;
};

} // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent) : QGroupBox(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new RadioItem(items.at(i), this, i);
        connect(item, &QAbstractButton::clicked, this, [this, i] { UserSelect(i); });
        m_items.push_back(item);
    }
    Q_ASSERT(Count() == 2);
    ArrangeItems();
    ShowItemIndex(ItemIndex());
}

void TRadioGroup::UserSelect(int index)
{
    brenvix::RunInBoundary([this, index] { UserSelected(index); });
}

void TRadioGroup::ItemFocused(Qt::FocusReason reason)
{
    if (IsUserFocusChange(reason) && OnFocusArrived)
        OnFocusArrived();
}

void TRadioGroup::UserArrow(int fromIndex, int step)
{
    const int count = Count();
    const int target = ((fromIndex + step) % count + count) % count;
    m_items[static_cast<std::size_t>(target)]->setFocus(Qt::OtherFocusReason);
    UserSelect(target);
}

void TRadioGroup::ShowItemIndex(std::int32_t index)
{
    // Qt refuses to uncheck the checked item of an auto-exclusive set, and
    // the group must be able to show no selection (-1): lift the flag while
    // the check states change.
    for (QRadioButton* item : m_items)
        item->setAutoExclusive(false);
    for (int i = 0; i < Count(); ++i) {
        QRadioButton* item = m_items[static_cast<std::size_t>(i)];
        const bool selected = i == index;
        {
            const QSignalBlocker blocker(item);
            item->setChecked(selected);
        }
        item->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (QRadioButton* item : m_items)
        item->setAutoExclusive(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

void TRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ArrangeItems();
}

QRect TRadioGroup::ItemPlace(int index) const
{
    const brenvix::Place place =
        brenvix::RadioItemPlace({width(), height()}, QFontMetrics(font()).height(), index, Count());
    return QRect(place.left, place.top, place.width, place.height);
}

void TRadioGroup::ArrangeItems()
{
    for (int i = 0; i < Count(); ++i)
        m_items[static_cast<std::size_t>(i)]->setGeometry(ItemPlace(i));
}
