#pragma once

// A titled frame with the unit selector's two radio items in one column: the
// calculator's UnitSelector (calculator/fields.h), which keeps the index and
// its rules; the group only shows the index it is given.
//
// - ItemIndex is -1 (nothing selected) after construction.
// - The user selects an item by clicking anywhere on it, or by moving onto
//   it with an arrow key from the other item (Right and Down forwards, Left
//   and Up backwards, wrapping): the focus moves first, then the item is
//   selected. Either way OnClick runs only when the selection changes, inside
//   the error boundary.
// - OnFocusArrived: an item gained the keyboard focus by the user's doing
//   (as for an edit, tlabelededit.h).
// - Only the selected item is a tab stop; the others take the focus by click
//   or arrow only, and the frame never takes it.

#include "calculator/fields.h"

#include <QGroupBox>
#include <QStringList>

#include <functional>

#include <vector>

class QRadioButton;

class TRadioGroup : public QGroupBox, public brenvix::UnitSelector {
    Q_OBJECT
public:
    // Precondition: `items` holds two entries, "US Standard" and "Metric".
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    int Count() const { return static_cast<int>(m_items.size()); }
    QRadioButton* Item(int index) const { return m_items.at(static_cast<std::size_t>(index)); }

    // Where item `index` stands at the group's current size: one column,
    // each item W - 10 wide and r div n high with r = H - h - 5 (h the text
    // height), centred by the remainder below the caption.
    QRect ItemPlace(int index) const;

    std::function<void()> OnFocusArrived;

    // Entry points from the user's items; each runs in the error boundary.
    void UserSelect(int index);
    void UserArrow(int fromIndex, int step);
    void ItemFocused(Qt::FocusReason reason);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowItemIndex(std::int32_t index) override;
    void ArrangeItems();

    std::vector<QRadioButton*> m_items;
};
