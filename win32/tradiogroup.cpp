/*
 * Translates between two radio buttons and a selected index: clicks go to the base class as an
 * index, and an index is shown as check marks and tab stops.
 */
#include "win32/tradiogroup.h"

#include <algorithm>

TRadioGroup::TRadioGroup(HWND frame, std::array<HWND, 2> items) : m_frame(frame), m_items(items)
{
    ShowItemIndex(ItemIndex());
}

int TRadioGroup::IndexOf(HWND control) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), control);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void TRadioGroup::ItemClicked(HWND control)
{
    if (const int index = IndexOf(control); index >= 0)
        UserSelected(index);
}

void TRadioGroup::ShowItemIndex(std::int32_t index)
{
    // At -1 neither item matches, so both end up unchecked and Tab stops at neither.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const bool selected = static_cast<std::int32_t>(i) == index;
        // BM_SETCHECK raises no BN_CLICKED, so this never re-enters ItemClicked.
        SendMessageW(m_items[i], BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
        LONG_PTR style = GetWindowLongPtrW(m_items[i], GWL_STYLE);
        style = selected ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(m_items[i], GWL_STYLE, style);
    }
}
