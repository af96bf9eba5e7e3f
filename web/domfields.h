#pragma once

// The page's five text fields and its unit selector: the calculator's
// TextField and UnitSelector over the page's <input> elements, so that the
// page runs the same MixCalculator and handlers as the window.
//
// The page's script hands the elements over as Module.brenvixElements:
//   fields[id]  the <input> of each field, by FieldId
//   rows[id]    the element that holds an amount field and its label, hidden
//               and shown with the field
//   items[i]    the radio <input> of "US Standard" (0) and "Metric" (1)
// A program write goes to the element at once and notifies synchronously,
// as the interfaces require; a browser sets no event off for such writes, so
// the adapters notify themselves. The user's edits arrive through UserEdited
// and UserSelected, called from the elements' input and change events.

#include "calculator/fields.h"

#include <cstdint>
#include <functional>
#include <string>

namespace brenvix::web {

// The order of the page's fields; the script uses the same numbers.
enum class FieldId : int { leRatio = 0, leFuelGal = 1, leOilOz = 2, leFuelLit = 3, leOilML = 4 };
inline constexpr int kFieldCount = 5;

class DomTextField : public TextField {
public:
    explicit DomTextField(FieldId id) : m_id(id) {}

    std::function<void()> OnChange;

    // The element's text, as last written by the program or the user.
    std::string Text() const override { return m_text; }
    // A different text goes to the element's value, then OnChange runs once.
    void SetText(const std::string& text) override;

    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override;

    // The user has changed the element's value to `text` (its input event):
    // one change notification, unless the text is what it was (a key that
    // left the text as it stood).
    void UserEdited(const std::string& text);

private:
    FieldId m_id;
    std::string m_text;
    bool m_visible = true;
};

class DomUnitSelector : public UnitSelector {
public:
    std::function<void()> OnClick;

    std::int32_t ItemIndex() const override { return m_index; }
    // Clamped to -1..1; a different index checks its radio button (none for
    // -1) and, for 0 and 1, runs OnClick once before returning.
    void SetItemIndex(std::int32_t index) override;

    // The user has checked item `index` (its change event): OnClick once
    // when that changes the index.
    void UserSelected(std::int32_t index);

private:
    std::int32_t m_index = -1;
};

} // namespace brenvix::web
