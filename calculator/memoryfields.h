#pragma once

// In-memory fields that keep the contracts of calculator/fields.h: the tests
// drive the calculator through them, and the command-line batch runs the
// window's own conversion step on them.

#include "calculator/fields.h"

#include <cstddef>
#include <functional>

namespace brenvix {

class MemoryTextField : public TextField {
public:
    std::function<void()> OnChange;

    // 0 for no limit. Binds UserType only, never SetText.
    std::size_t MaxLength = 0;

    std::string Text() const override { return m_text; }
    void SetText(const std::string& text) override;

    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }

    // The user replaces the whole text (select all, then type or paste):
    // cut to MaxLength, one change notification when the text differs.
    void UserReplace(const std::string& text);
    // The user types at the end of the text; nothing happens at MaxLength.
    void UserType(const std::string& characters);

private:
    std::string m_text;
    bool m_visible = true;
};

class MemoryUnitSelector : public UnitSelector {
public:
    std::function<void()> OnClick;

    std::int32_t ItemIndex() const override { return m_index; }
    void SetItemIndex(std::int32_t index) override;

    // The user picks an item: a click notification only when it changes.
    void UserSelect(std::int32_t index);

private:
    std::int32_t m_index = -1;
};

} // namespace brenvix
