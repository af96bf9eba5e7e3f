#pragma once

// In-memory fields, where no window shows the calculator (tests, benchmarks):
// they show nothing, and stand in for the user with the calls below. A test
// double, so it stays out of the product's libraries: every user includes it
// from here.

#include "calculator/fields.h"

#include <cstddef>
#include <string>

namespace brenvix {

class MemoryTextField : public TextField {
public:
    // 0 for no limit. Binds the user's calls only, never SetText.
    std::size_t MaxLength = 0;

    // The user replaces the whole text (select all, then type or paste): cut
    // to MaxLength, one change notification when the text differs.
    void UserReplace(const std::string& text)
    {
        UserChangedText(MaxLength != 0 && text.size() > MaxLength ? text.substr(0, MaxLength) : text);
    }
    // The user types at the end of the text; nothing happens at MaxLength.
    void UserType(const std::string& characters)
    {
        for (const char c : characters) {
            if (MaxLength != 0 && Text().size() >= MaxLength)
                return;
            UserChangedText(Text() + c);
        }
    }

private:
    void ShowText(const std::string&) override {}
    void ShowVisible(bool) override {}
};

class MemoryUnitSelector : public UnitSelector {
public:
    using UnitSelector::UserSelected;

private:
    void ShowItemIndex(std::int32_t) override {}
};

} // namespace brenvix
