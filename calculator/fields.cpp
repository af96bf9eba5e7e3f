/*
 * Both setters store a new value before showing it and notifying, so a handler that reads or
 * writes the same object meets finished state, and the equality test in front ends a chain of
 * nested writes.
 */
#include "calculator/fields.h"

#include <algorithm>

namespace brenvix {

void TextField::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    ShowText(m_text);
    if (OnChange)
        OnChange();
}

void TextField::UserChangedText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (OnChange)
        OnChange();
}

void TextField::SetVisible(bool visible)
{
    m_visible = visible;
    ShowVisible(visible);
}

void UnitSelector::SetItemIndex(std::int32_t index)
{
    index = std::clamp(index, std::int32_t{-1}, std::int32_t{1});
    if (index == m_index)
        return;
    m_index = index;
    ShowItemIndex(m_index);
    if (m_index >= 0 && OnClick)
        OnClick();
}

void UnitSelector::UserSelected(std::int32_t index)
{
    // Tested before SetItemIndex, whose clamping would otherwise turn 7 into 1 and select an item.
    if (index == 0 || index == 1)
        SetItemIndex(index);
}

} // namespace brenvix
