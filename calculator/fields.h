#pragma once

// What the calculator needs of the window: five text fields and the unit
// selector. The window's controls implement these; so do the in-memory
// fields of calculator/memoryfields.h, for tests and the command line.

#include <cstdint>
#include <string>

namespace brenvix {

// A text field. Contract:
// - SetText with the text the field already holds does nothing.
// - SetText with a different text replaces it and delivers the field's change
//   notification exactly once, synchronously, before SetText returns; inside
//   the notification Text() already reads the new text. The comparison is
//   exact, byte for byte. Handlers may write other fields from inside it.
// - Each change the user makes delivers one change notification afterwards.
// - A hidden field takes no input, but SetText works and notifies as above.
class TextField {
public:
    virtual ~TextField() = default;

    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;

    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

// The unit selector with its two items: 0 "US Standard", 1 "Metric",
// -1 while nothing is selected. Contract of SetItemIndex: the value is
// clamped to -1..1; if the clamped value equals the current one nothing
// happens; otherwise the index takes it and, when it is 0 or 1, the click
// notification is delivered once, nested inside the write, with ItemIndex()
// already reading the new value. The notification may itself write the
// index; that nested write completes by the same rule before it returns.
class UnitSelector {
public:
    virtual ~UnitSelector() = default;

    virtual std::int32_t ItemIndex() const = 0;
    virtual void SetItemIndex(std::int32_t index) = 0;
};

} // namespace brenvix
