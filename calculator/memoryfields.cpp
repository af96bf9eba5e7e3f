/*
 * Plays the user's input into a field through UserChangedText, with MaxLength counted in bytes.
 */
#include "calculator/memoryfields.h"

namespace brenvix {

void MemoryTextField::UserReplace(const std::string& text)
{
    UserChangedText(MaxLength != 0 && text.size() > MaxLength ? text.substr(0, MaxLength) : text);
}

void MemoryTextField::UserType(const std::string& characters)
{
    for (const char c : characters) {
        if (MaxLength != 0 && Text().size() >= MaxLength)
            return;
        // Text() is read afresh for each byte, since OnChange may have rewritten the field.
        UserChangedText(Text() + c);
    }
}

} // namespace brenvix
