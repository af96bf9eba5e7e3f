#pragma once

// Sets the user's decimal separator for one test and puts it back afterwards:
// through LC_ALL on Linux (the German locale may come from the build tree,
// LOCPATH, where the build compiles one), through the user's regional
// settings on Windows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#endif

namespace brenvix::cli {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

class LocaleEnv : public ::testing::Test {
protected:
#ifdef _WIN32
    void SetUp() override
    {
        wchar_t old[16] = {};
        if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old, 16) > 0)
            m_saved = old;
    }
    void TearDown() override
    {
        if (m_saved)
            ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, m_saved->c_str());
    }

    // The user's decimal symbol becomes ".".
    static void UsePoint() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"."); }

    // The user's decimal symbol becomes "," as a German user's is.
    static bool UseLocale(const char*) { return ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","); }

private:
    std::optional<std::wstring> m_saved;
#else
    void SetUp() override
    {
        if (const char* old = std::getenv("LC_ALL"))
            m_saved = old;
        setenv("LOCPATH", BRENVIX_TEST_LOCPATH, 0);
    }
    void TearDown() override
    {
        if (m_saved)
            setenv("LC_ALL", m_saved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

    // The C locale, whose separator is ".".
    static void UsePoint() { setenv("LC_ALL", "C", 1); }

    // Sets LC_ALL to `name`; false when the locale cannot be loaded here.
    static bool UseLocale(const char* name)
    {
        locale_t loaded = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
        if (loaded == static_cast<locale_t>(nullptr))
            return false;
        freelocale(loaded);
        setenv("LC_ALL", name, 1);
        return true;
    }

private:
    std::optional<std::string> m_saved;
#endif
};

#define BRENVIX_USE_COMMA_LOCALE_OR_SKIP()                                                                             \
    if (!UseLocale(kCommaLocale))                                                                                      \
    GTEST_SKIP() << "the " << kCommaLocale << " locale is neither on this machine nor in the build tree"

} // namespace brenvix::cli
