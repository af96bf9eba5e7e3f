#include "calculator/memoryfields.h"

#include <algorithm>

namespace brenvix {

void MemoryTextField::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (OnChange)
        OnChange();
}

void MemoryTextField::UserReplace(const std::string& text)
{
    SetText(MaxLength != 0 && text.size() > MaxLength ? text.substr(0, MaxLength) : text);
}

void MemoryTextField::UserType(const std::string& characters)
{
    for (const char c : characters) {
        if (MaxLength != 0 && m_text.size() >= MaxLength)
            return;
        SetText(m_text + c);
    }
}

void MemoryUnitSelector::SetItemIndex(std::int32_t index)
{
    index = std::clamp(index, -1, 1);
    if (index == m_index)
        return;
    m_index = index;
    if (m_index >= 0 && OnClick)
        OnClick();
}

void MemoryUnitSelector::UserSelect(std::int32_t index) { SetItemIndex(index); }

} // namespace brenvix
