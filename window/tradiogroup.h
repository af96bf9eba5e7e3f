#pragma once

// A titled frame with one radio item per entry, in one column, as the unit
// selector of the calculator.
//
// - ItemIndex is -1 (nothing selected) after construction. SetItemIndex
//   clamps to -1 .. count-1; a clamped value equal to the current one does
//   nothing; otherwise the items show the new selection and, when the new
//   index is 0 or more, OnClick runs once, synchronously, with ItemIndex()
//   already reading the new value. OnClick may write ItemIndex again; that
//   nested write completes by the same rule before it returns.
// - The user selects an item by clicking anywhere on it, or by moving onto
//   it with an arrow key from the other item (Right and Down forwards, Left
//   and Up backwards, wrapping): the focus moves first, then the item is
//   selected. Either way OnClick runs only when the selection changes, inside
//   the error boundary.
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
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

    // brenvix::UnitSelector
    std::int32_t ItemIndex() const override { return m_itemIndex; }
    void SetItemIndex(std::int32_t index) override;

    int Count() const { return static_cast<int>(m_items.size()); }
    QRadioButton* Item(int index) const { return m_items.at(static_cast<std::size_t>(index)); }

    std::function<void()> OnClick;

    // Entry points from the user's items; each runs in the error boundary.
    void UserSelect(int index);
    void UserArrow(int fromIndex, int step);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowSelection();
    void ArrangeItems();

    std::vector<QRadioButton*> m_items;
    std::int32_t m_itemIndex = -1;
};
