// The user's decimal symbol as Windows' regional settings give it. The tests
// change the symbol of the user running them (in the private wine prefix of
// the test run) and put the old one back.

#include "system/decimalseparator.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace brenvix {
namespace {

class UserDecimalSymbol : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t old[16] = {};
        ASSERT_NE(0, ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old, 16));
        m_saved = old;
    }
    void TearDown() override { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_saved.c_str()); }

    static void Use(const wchar_t* symbol)
    {
        ASSERT_TRUE(::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol)) << ::GetLastError();
    }

private:
    std::wstring m_saved;
};

TEST_F(UserDecimalSymbol, IsReadAgainAtEachCall)
{
    // A symbol the number rules cannot use (more than one character) gives
    // ".", as a Linux locale with such a separator does.
    const struct {
        const wchar_t* symbol;
        std::string separator;
    } cases[] = {
        {L",", ","},  {L".", "."},   {L"\u066B", "\u066B"}, // Arabic decimal separator, two bytes in UTF-8
        {L"::", "."}, {L",,,", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        Use(c.symbol);
        EXPECT_EQ(c.separator, ReadLocaleDecimalSeparator());
    }
}

} // namespace
} // namespace brenvix
