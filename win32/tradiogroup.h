#pragma once

// The unit selector: a group box holding one radio button per item, as the
// calculator's UnitSelector. Only the selected item is a tab stop, so Tab
// lands on it; the arrow keys move between the items (the dialog manager).

#include "calculator/fields.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>

class TRadioGroup : public brenvix::UnitSelector {
public:
    // Takes over the group box and its two items, which the window owns.
    TRadioGroup(HWND frame, std::array<HWND, 2> items);

    std::function<void()> OnClick;

    HWND Handle() const { return m_frame; }
    HWND Item(int index) const { return m_items[static_cast<std::size_t>(index)]; }
    // The item index of `control`, or -1 when it is none of the items.
    int IndexOf(HWND control) const;

    std::int32_t ItemIndex() const override { return m_index; }
    // Clamped to -1..1; a different value is shown and, when it is 0 or 1,
    // notified once from this call.
    void SetItemIndex(std::int32_t index) override;

    // The user chose `index` (a click, or an arrow key onto it): notified
    // once when it is not the selected item already.
    void UserSelected(std::int32_t index);

private:
    void ShowItemIndex(std::int32_t index);

    HWND m_frame;
    std::array<HWND, 2> m_items;
    std::int32_t m_index = -1;
};
