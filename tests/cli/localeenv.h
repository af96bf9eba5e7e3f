#pragma once

// Sets LC_ALL for one test and puts it back afterwards. The German locale
// may come from the build tree (LOCPATH), where the build compiles one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>

namespace brenvix::cli {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

class LocaleEnv : public ::testing::Test {
protected:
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
};

#define BRENVIX_USE_COMMA_LOCALE_OR_SKIP()                                                                             \
    if (!UseLocale(kCommaLocale))                                                                                      \
    GTEST_SKIP() << "the " << kCommaLocale << " locale is neither on this machine nor in the build tree"

} // namespace brenvix::cli
