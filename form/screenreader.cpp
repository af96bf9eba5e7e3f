#include "form/screenreader.h"

#include <cassert>

namespace brenvix {

std::string AmountAnnouncement(Control field, std::string_view text)
{
    assert(LayoutOf(field).kind == ControlKind::LabeledEdit && field != Control::leRatio);
    std::string announcement(text);
    announcement += ' ';
    announcement += LayoutOf(field).caption;
    return announcement;
}

std::string_view AccessibleCaption(std::string_view caption)
{
    const auto first = caption.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

} // namespace brenvix
