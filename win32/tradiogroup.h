#pragma once

// The unit selector: a group box holding one radio button per item, as the
// calculator's UnitSelector. Only the selected item is a tab stop, so Tab
// lands on it; the arrow keys move between the items (the dialog manager).

#include "calculator/fields.h"

#include <windows.h>

#include <array>
#include <cstdint>

class TRadioGroup : public brenvix::UnitSelector {
public:
    // Takes over the group box and its two items, which the window owns.
    TRadioGroup(HWND frame, std::array<HWND, 2> items);

    HWND Handle() const { return m_frame; }
    HWND Item(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    // The item index of `control`, or -1 when it is none of the items.
    int IndexOf(HWND control) const;

    // A click or an arrow key checked item `control` (BN_CLICKED): notified
    // once when it was not the selected item already.
    void ItemClicked(HWND control);

private:
    // Checks the item and makes it the group's one tab stop.
    void ShowItemIndex(std::int32_t index) override;

    HWND m_frame;
    std::array<HWND, 2> m_items;
};
