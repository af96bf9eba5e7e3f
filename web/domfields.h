#pragma once

// The page's five text fields and its unit selector: the calculator's
// TextField and UnitSelector over the page's <input> elements, so that the
// page runs the same MixCalculator and handlers as the window.
//
// The page's script keeps the elements and writes them for the core
// (web/pageimports.h): the <input> of each field by the number of its Control
// (form/layout.h), which the page's markup gives it, the element that holds
// an amount field and its label (hidden and shown with the field), and the
// radio <input> of "US Standard" (0) and "Metric" (1).
// A program write goes to the element at once; a browser sets no event off
// for such writes, and the interfaces deliver the notification themselves.
// The user's edits arrive through UserEdited and UserSelected, called from
// the elements' input and change events.

#include "calculator/fields.h"
#include "form/layout.h"

#include <cstdint>
#include <string>

namespace brenvix::web {

class DomTextField : public TextField {
public:
    explicit DomTextField(Control control) : m_control(control) {}

    // The user has changed the element's value to `text` (its input event).
    void UserEdited(const std::string& text) { UserChangedText(text); }

private:
    void ShowText(const std::string& text) override;
    void ShowVisible(bool visible) override;

    Control m_control;
};

class DomUnitSelector : public UnitSelector {
public:
    // The user has checked item `index` (its change event).
    using UnitSelector::UserSelected;

private:
    void ShowItemIndex(std::int32_t index) override;
};

} // namespace brenvix::web
