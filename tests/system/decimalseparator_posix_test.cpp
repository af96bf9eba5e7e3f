/*
 * Checks that the decimal separator follows the process's locale variables and is looked up anew
 * at each call. Tests change the variables through Set, which remembers the old values in m_saved
 * for TearDown to restore, so one test's locale does not leak into the next.
 */
#include "system/decimalseparator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <map>
#include <optional>
#include <string>

namespace brenvix {
namespace {

// Sets the locale variables for one test and puts them back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    void Set(const std::string& name, const char* value)
    {
        // Only the first change of a name saves its value; a second one would save what the test
        // itself had set. An empty optional records that the variable was unset.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

    void UseNumericLocale(const char* name)
    {
        // LC_ALL would override LC_NUMERIC, so it has to go.
        Set("LC_ALL", nullptr);
        Set("LANG", nullptr);
        Set("LC_NUMERIC", name);
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(LocaleEnvironment, CLocaleGivesAPoint)
{
    UseNumericLocale("C");
    EXPECT_EQ(".", ReadLocaleDecimalSeparator());
}

TEST_F(LocaleEnvironment, AnUnknownLocaleGivesAPoint)
{
    UseNumericLocale("xx_NOWHERE.UTF-8");
    EXPECT_EQ(".", ReadLocaleDecimalSeparator());
}

TEST_F(LocaleEnvironment, IsReadAgainAtEachCall)
{
    // Tried only to learn whether the locale exists; without it the separator would be a point and
    // the test would fail.
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (german == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is neither on this machine nor in the build tree";
    freelocale(german);
    UseNumericLocale("de_DE.UTF-8");
    EXPECT_EQ(",", ReadLocaleDecimalSeparator());
    UseNumericLocale("C");
    EXPECT_EQ(".", ReadLocaleDecimalSeparator());
}

} // namespace
} // namespace brenvix
