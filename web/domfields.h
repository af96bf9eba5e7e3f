#pragma once

// The page's five text fields and its unit selector: the calculator's
// TextField and UnitSelector over the page's <input> elements, so that the
// page runs the same MixCalculator and handlers as the window.
//
// The page's script keeps the elements and writes them for the core
// (web/pageimports.h): the <input> of each field by FieldId, the element that
// holds an amount field and its label (hidden and shown with the field), and
// the radio <input> of "US Standard" (0) and "Metric" (1).
// A program write goes to the element at once; a browser sets no event off
// for such writes, and the interfaces deliver the notification themselves.
// The user's edits arrive through UserEdited and UserSelected, called from
// the elements' input and change events.

#include "calculator/fields.h"

#include <cstdint>
#include <string>

namespace brenvix::web {

// The order of the page's fields; the script uses the same numbers.
enum class FieldId : int { leRatio = 0, leFuelGal = 1, leOilOz = 2, leFuelLit = 3, leOilML = 4 };
inline constexpr int kFieldCount = 5;

class DomTextField : public TextField {
public:
    explicit DomTextField(FieldId id) : m_id(id) {}

    // The user has changed the element's value to `text` (its input event).
    void UserEdited(const std::string& text) { UserChangedText(text); }

private:
    void ShowText(const std::string& text) override;
    void ShowVisible(bool visible) override;

    FieldId m_id;
};

class DomUnitSelector : public UnitSelector {
public:
    // The user has checked item `index` (its change event).
    using UnitSelector::UserSelected;

private:
    void ShowItemIndex(std::int32_t index) override;
};

} // namespace brenvix::web
