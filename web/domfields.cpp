#include "web/domfields.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// The few DOM writes the adapters make; the elements come from the page.
// clang-format off
EM_JS(void, brenvix_dom_set_value, (int id, const char* text, int length), {
    Module['brenvixElements'].fields[id].value = UTF8ToString(text, length);
});
EM_JS(void, brenvix_dom_set_shown, (int id, int shown), {
    Module['brenvixElements'].rows[id].hidden = !shown;
});
EM_JS(void, brenvix_dom_set_checked, (int index), {
    var items = Module['brenvixElements'].items;
    for (var i = 0; i < items.length; ++i)
        items[i].checked = i === index;
});
// clang-format on

} // namespace

namespace brenvix::web {

void DomTextField::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    brenvix_dom_set_value(static_cast<int>(m_id), m_text.data(), static_cast<int>(m_text.size()));
    if (OnChange)
        OnChange();
}

void DomTextField::SetVisible(bool visible)
{
    m_visible = visible;
    brenvix_dom_set_shown(static_cast<int>(m_id), visible ? 1 : 0);
}

void DomTextField::UserEdited(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (OnChange)
        OnChange();
}

void DomUnitSelector::SetItemIndex(std::int32_t index)
{
    index = std::clamp(index, -1, 1);
    if (index == m_index)
        return;
    m_index = index;
    brenvix_dom_set_checked(m_index);
    if (m_index >= 0 && OnClick)
        OnClick();
}

void DomUnitSelector::UserSelected(std::int32_t index)
{
    if (index < 0 || index > 1 || index == m_index)
        return;
    m_index = index;
    if (OnClick)
        OnClick();
}

} // namespace brenvix::web
