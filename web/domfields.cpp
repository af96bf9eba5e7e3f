#include "web/domfields.h"

#include <emscripten.h>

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

void DomTextField::ShowText(const std::string& text)
{
    brenvix_dom_set_value(static_cast<int>(m_id), text.data(), static_cast<int>(text.size()));
}

void DomTextField::ShowVisible(bool visible) { brenvix_dom_set_shown(static_cast<int>(m_id), visible ? 1 : 0); }

void DomUnitSelector::ShowItemIndex(std::int32_t index) { brenvix_dom_set_checked(index); }

} // namespace brenvix::web
