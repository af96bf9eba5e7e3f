#include "web/domfields.h"

#include "web/pageimports.h"

namespace brenvix::web {

void DomTextField::ShowText(const std::string& text)
{
    brenvix_dom_set_value(static_cast<int>(m_control), text.data(), static_cast<int>(text.size()));
}

void DomTextField::ShowVisible(bool visible) { brenvix_dom_set_shown(static_cast<int>(m_control), visible ? 1 : 0); }

void DomUnitSelector::ShowItemIndex(std::int32_t index) { brenvix_dom_set_checked(index); }

} // namespace brenvix::web
