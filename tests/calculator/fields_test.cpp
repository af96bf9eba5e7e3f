// The field contract that every face of the program inherits: what a field
// and the unit selector show, and when they notify, for the program's writes
// and the user's changes.

#include "calculator/fields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace brenvix {
namespace {

using Log = std::vector<std::string>;

// Logs what it is asked to show ("show 5") and each notification with the
// text that the field reads inside it ("change 5").
class ShownField : public TextField {
public:
    explicit ShownField(Log& log) : m_log(log)
    {
        OnChange = [this] { m_log.push_back("change " + Text()); };
    }
    using TextField::UserChangedText;

private:
    void ShowText(const std::string& text) override { m_log.push_back("show " + text); }
    void ShowVisible(bool visible) override { m_log.push_back(visible ? "shown" : "hidden"); }

    Log& m_log;
};

class ShownSelector : public UnitSelector {
public:
    explicit ShownSelector(Log& log) : m_log(log)
    {
        OnClick = [this] { m_log.push_back("click " + std::to_string(ItemIndex())); };
    }
    using UnitSelector::UserSelected;

private:
    void ShowItemIndex(std::int32_t index) override { m_log.push_back("show " + std::to_string(index)); }

    Log& m_log;
};

TEST(TextField, ShowsProgramWritesAndNotifiesOnlyOnAChange)
{
    Log log;
    ShownField field(log);
    const struct {
        bool user; // the user's change, otherwise the program's write
        const char* text;
        Log log;
    } steps[] = {
        {false, "32", {"show 32", "change 32"}},
        {false, "32", {}},
        {true, "3", {"change 3"}}, // the control shows it already
        {true, "3", {}},           // a change that left the text as it stood
        {false, "", {"show ", "change "}},
        {true, "", {}},
        {true, "x", {"change x"}},
        {false, "x", {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.user ? "user " : "program ") + s.text);
        log.clear();
        if (s.user)
            field.UserChangedText(s.text);
        else
            field.SetText(s.text);
        EXPECT_EQ(s.log, log);
        EXPECT_EQ(s.text, field.Text());
    }
}

TEST(TextField, WritesFromInsideANotificationNestAndRaiseToTheWriter)
{
    Log log;
    ShownField a(log), b(log);
    a.OnChange = [&] {
        log.push_back("a reads " + a.Text());
        b.SetText(a.Text() + "!");
        a.SetText(a.Text()); // the text it holds: nothing
        log.push_back("a done");
    };
    a.SetText("1");
    EXPECT_EQ((Log{"show 1", "a reads 1", "show 1!", "change 1!", "a done"}), log);

    b.OnChange = [] { throw std::runtime_error("conversion failed"); };
    EXPECT_THROW(a.UserChangedText("2"), std::runtime_error);
    EXPECT_EQ("2", a.Text()); // what happened before the error stays done
    EXPECT_EQ("2!", b.Text());
}

TEST(TextField, IsShownUntilHidden)
{
    Log log;
    ShownField field(log);
    EXPECT_TRUE(field.Visible());
    field.SetVisible(false);
    EXPECT_FALSE(field.Visible());
    field.SetVisible(true);
    EXPECT_TRUE(field.Visible());
    EXPECT_EQ((Log{"hidden", "shown"}), log);
}

TEST(UnitSelector, ShowsTheNewIndexBeforeItsClick)
{
    Log log;
    ShownSelector selector(log);
    const struct {
        bool user;
        std::int32_t index;
        Log log;
    } steps[] = {
        {false, 1, {"show 1", "click 1"}},
        {true, 1, {}}, // the selected item picked again
        {true, 0, {"show 0", "click 0"}},
        {false, -3, {"show -1"}}, // nothing selected: no click
        {true, -1, {}},           // the user cannot pick "nothing"
        {true, 2, {}},            // nor an item that does not exist
        {false, 9, {"show 1", "click 1"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.user ? "user " : "program ") + std::to_string(s.index));
        log.clear();
        if (s.user)
            selector.UserSelected(s.index);
        else
            selector.SetItemIndex(s.index);
        EXPECT_EQ(s.log, log);
    }
}

} // namespace
} // namespace brenvix
