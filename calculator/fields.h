#pragma once

// What the calculator needs of the window: five text fields and the unit
// selector. The contract (compare, clamp, notify) is kept here, once; each
// face of the program (the Qt window, the Win32 window, the web page), and
// the tests' in-memory fields (tests/calculator/memoryfields.h), derives its
// controls from these classes and only shows what it is given, reporting the
// user's own changes back through the protected entry points.

#include <cstdint>
#include <functional>
#include <string>

namespace brenvix {

// A text field.
// - SetText with the text the field already holds does nothing.
// - SetText with a different text stores it, shows it, and delivers OnChange
//   exactly once, synchronously, before SetText returns; inside OnChange
//   Text() already reads the new text. The comparison is exact, byte for
//   byte. Handlers may write other fields from inside it, which nest by the
//   same rule.
// - Each change the user makes delivers one OnChange afterwards (the adapter
//   calls UserChangedText).
// - A hidden field takes no input, but SetText works and notifies as above.
// Errors raised by OnChange propagate to the caller of SetText or
// UserChangedText: the adapter's entry point from the user reports them.
class TextField {
public:
    virtual ~TextField() = default;

    // Bound by whoever owns the calculator.
    std::function<void()> OnChange;

    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);

    // Fields are shown until the calculator hides them.
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

protected:
    // The user changed the text that the control shows to `text`: stored, and
    // OnChange once, unless it equals the text already held (a key that left
    // the text as it stood, a selection replaced by the same text). Nothing is
    // shown: the control shows it already.
    void UserChangedText(const std::string& text);

private:
    // Shows `text`; never notifies. Called only with a text different from the
    // one shown before.
    virtual void ShowText(const std::string& text) = 0;
    virtual void ShowVisible(bool visible) = 0;

    std::string m_text;
    bool m_visible = true;
};

// The unit selector with its two items: 0 "US Standard", 1 "Metric", -1 while
// nothing is selected (as after construction).
// - SetItemIndex clamps the value to -1..1; if the clamped value equals the
//   current one nothing happens; otherwise the index takes it, the control
//   shows it and, when it is 0 or 1, OnClick is delivered once, nested inside
//   the write, with ItemIndex() already reading the new value. OnClick may
//   itself write the index; that nested write completes by the same rule
//   before it returns.
// - The user's selection of the item that is not selected delivers OnClick
//   once (the adapter calls UserSelected).
class UnitSelector {
public:
    virtual ~UnitSelector() = default;

    std::function<void()> OnClick;

    std::int32_t ItemIndex() const { return m_index; }
    void SetItemIndex(std::int32_t index);

protected:
    // The user picked item `index` (0 or 1): the same path as SetItemIndex,
    // so picking the selected item delivers nothing. The user cannot pick
    // "nothing", so any other index is ignored.
    void UserSelected(std::int32_t index);

private:
    // Shows `index` as selected (-1: no item); never notifies. Called only
    // with an index different from the one shown before.
    virtual void ShowItemIndex(std::int32_t index) = 0;

    std::int32_t m_index = -1;
};

} // namespace brenvix
