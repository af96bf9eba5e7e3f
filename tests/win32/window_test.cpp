// brenvix.exe as a person and a screen reader meet it: started for real,
// driven by keys and the mouse, read through the texts, check marks,
// visibility and focus of its controls and through MSAA.

#include "tests/win32/runningbrenvix.h"

#include "form/site.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Starts no program by itself: brenvix is null until a test calls Start, so a test can first
// prepare options or the user's settings. The fixture is made anew for each test, and its end
// closes the program that the test started. The Eventually helpers poll, because keys are handled
// in the other process some time after they are sent.
class Win32Window : public ::testing::Test {
protected:
    void Start(const LaunchOptions& options = {}) { brenvix = std::make_unique<RunningBrenvix>(options); }

    std::wstring TextOf(ControlId id) { return brenvix->Text(id); }
    // The text of `id` once it has settled on `expected` (or whatever it
    // shows after waiting for it).
    std::wstring EventuallyText(ControlId id, const std::wstring& expected)
    {
        return Eventually<std::wstring>([&] { return brenvix->Text(id); }, expected);
    }
    // Returns the window that had the focus last, so that a failed comparison reports what was
    // there instead.
    HWND EventuallyFocus(ControlId id)
    {
        return Eventually<HWND>([&] { return brenvix->Focus(); }, brenvix->Control(id));
    }
    void ExpectFocus(ControlId id)
    {
        EXPECT_EQ(EventuallyFocus(id), brenvix->Control(id)) << "focus on control " << id;
    }

    std::unique_ptr<RunningBrenvix> brenvix;
};

// Reads the state of a start without a settings file: US units, ratio 32 and empty amounts. The
// metric edits exist too but are hidden, and their texts are read all the same.
TEST_F(Win32Window, FirstStartShowsDefaultsWithFocusOnTheSelectedUnit)
{
    Start();
    EXPECT_EQ(RunningBrenvix::Text(brenvix->Form()), L"Brenvix");
    EXPECT_EQ(TextOf(idLeRatio), L"32");
    EXPECT_TRUE(brenvix->Checked(idMeasureUS));
    EXPECT_FALSE(brenvix->Checked(idMeasureMetric));
    ExpectFocus(idMeasureUS);
    for (const ControlId id : {idLeFuelGal, idLeOilOz, idLeFuelGalLabel, idLeOilOzLabel})
        EXPECT_TRUE(brenvix->Shown(id)) << id;
    for (const ControlId id : {idLeFuelLit, idLeOilML, idLeFuelLitLabel, idLeOilMLLabel})
        EXPECT_FALSE(brenvix->Shown(id)) << id;
    for (const ControlId id : {idLeFuelGal, idLeOilOz, idLeFuelLit, idLeOilML})
        EXPECT_EQ(TextOf(id), L"") << id;
    EXPECT_FALSE(std::filesystem::exists(brenvix->SettingsPath())) << "no settings file before the first close";
}

// US units are selected here, so the liter and millilitre edits are asked while hidden; they must
// have their names and roles even then.
TEST_F(Win32Window, ScreenReaderNamesEachEditAfterItsLabel)
{
    Start();
    const struct {
        ControlId edit;
        const wchar_t* name;
    } edits[] = {
        {idLeRatio, L"RATIO"},    {idLeFuelGal, L"US GAL."}, {idLeOilOz, L"US OZ."},
        {idLeFuelLit, L"LITERS"}, {idLeOilML, L"mL / cc"},
    };
    for (const auto& edit : edits) {
        EXPECT_EQ(RunningBrenvix::AccessibleName(brenvix->Control(edit.edit)), edit.name);
        EXPECT_EQ(RunningBrenvix::AccessibleRole(brenvix->Control(edit.edit)), ROLE_SYSTEM_TEXT) << edit.name;
    }
}

TEST_F(Win32Window, IsAFixedToolWindowCentredWithOneTaskBarEntry)
{
    Start();
    HWND form = brenvix->Form();
    const LONG_PTR style = GetWindowLongPtrW(form, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(form, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW) << "small caption";
    EXPECT_TRUE(style & WS_SYSMENU) << "close button";
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << "fixed size, close button only";

    RECT client = {};
    GetClientRect(form, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(client.right, 258);
    EXPECT_EQ(client.bottom, 125);

    RECT outer = {};
    GetWindowRect(form, &outer);
    // The tolerance of one pixel allows for halves being cut off: an odd width such as 265, from
    // 379 to 644, has its middle at 511 where 1024 / 2 is 512.
    EXPECT_NEAR((outer.left + outer.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    // The shell gives a task-bar entry to each shown window that has no owner
    // and is no tool window, and to each one marked WS_EX_APPWINDOW.
    struct Entries {
        std::vector<std::wstring> titles;
    } entries;
    EnumThreadWindows(
        brenvix->ThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
            const bool entry = IsWindowVisible(window) &&
                               ((ex & WS_EX_APPWINDOW) || (!GetWindow(window, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW)));
            if (entry)
                reinterpret_cast<Entries*>(data)->titles.push_back(RunningBrenvix::Text(window));
            // Goes on through the windows of the thread after a match, so that a second entry
            // would show up in the list and fail the comparison.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&entries));
    EXPECT_EQ(entries.titles, std::vector<std::wstring>{L"Brenvix"});
}

// One amount typed at one ratio. With intoOil the amount goes into the oil edit and the result is
// expected in the fuel edit, otherwise the other way round.
struct Conversion {
    const char* name;
    bool metric;
    const wchar_t* ratio;
    bool intoOil;
    const wchar_t* typed;
    const wchar_t* expected;
};

class Win32Conversion : public Win32Window, public ::testing::WithParamInterface<Conversion> {};

// Tab from the unit item into the ratio selects its text, so typing replaces
// it; Tab from there commits the ratio and enters the fuel edit.
TEST_P(Win32Conversion, TypedAmountConvertsIntoThePartner)
{
    const Conversion& c = GetParam();
    Start();
    // A first start selects US, so Down moves to the metric item. The wait makes sure that the
    // switch is done before Tab looks for the next visible edit.
    if (c.metric) {
        brenvix->Key(VK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureMetric); }));
    }
    const ControlId fuel = c.metric ? idLeFuelLit : idLeFuelGal;
    const ControlId oil = c.metric ? idLeOilML : idLeOilOz;
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeRatio);
    brenvix->Type(c.ratio);
    brenvix->Key(VK_TAB);
    ExpectFocus(fuel);
    // The fuel edit comes first in the tab order; one more Tab reaches the oil edit.
    if (c.intoOil) {
        brenvix->Key(VK_TAB);
        ExpectFocus(oil);
    }
    brenvix->Type(c.typed);
    const ControlId partner = c.intoOil ? fuel : oil;
    EXPECT_EQ(EventuallyText(partner, c.expected), c.expected);
    // The result goes to the partner alone; the text just typed must not be rewritten.
    EXPECT_EQ(TextOf(c.intoOil ? oil : fuel), c.typed);
    // A result wider than the box is shown from its start.
    EXPECT_EQ(SendMessageW(brenvix->Control(partner), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

// A gallon has 128 ounces: 2.5 * 128 / 50 = 6.4, and back 2.56 * 50 / 128 = 1. In metric 5 * 1000
// / 40 = 125, and back 125 * 40 / 1000 = 5. At ratio 128 gallons and ounces are equal, so sixteen
// digits come back as the same number, rounded to fifteen and written with an exponent.
INSTANTIATE_TEST_SUITE_P(BothUnitSystems, Win32Conversion,
                         ::testing::Values(Conversion{"GallonsAt50", false, L"50", false, L"2.5", L"6.4"},
                                           Conversion{"OuncesAt50", false, L"50", true, L"2.56", L"1"},
                                           Conversion{"LitersAt40", true, L"40", false, L"5", L"125"},
                                           Conversion{"MillilitresAt40", true, L"40", true, L"125", L"5"},
                                           Conversion{"WideResultAt128", false, L"128", false, L"1234567890123456",
                                                      L"1.23456789012346E15"}),
                         [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

// Starts with a converted amount, so that the switch has something to empty: 1 gallon at the
// default ratio is 128 / 32 = 4 ounces. The two Tabs with Shift lead back over the ratio to the
// selected unit, where the arrow keys work.
TEST_F(Win32Window, ArrowKeysSwitchUnitsWrappingAndTabSkipsHiddenEdits)
{
    Start();
    brenvix->Key(VK_TAB);
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelGal);
    brenvix->Type(L"1");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"4"), L"4");
    brenvix->Key(VK_TAB, true);
    brenvix->Key(VK_TAB, true);
    ExpectFocus(idMeasureUS);

    brenvix->Key(VK_DOWN);
    ExpectFocus(idMeasureMetric);
    EXPECT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureMetric); }));
    EXPECT_FALSE(brenvix->Checked(idMeasureUS));
    EXPECT_TRUE(brenvix->Shown(idLeFuelLit) && brenvix->Shown(idLeOilML));
    EXPECT_FALSE(brenvix->Shown(idLeFuelGal) || brenvix->Shown(idLeOilOz) || brenvix->Shown(idLeFuelGalLabel));
    EXPECT_EQ(TextOf(idLeFuelGal), L"") << "switching empties the amounts";
    EXPECT_EQ(TextOf(idLeOilOz), L"");

    // The metric cycle: the selected item, the ratio, liters, millilitres.
    for (const ControlId next : {idLeRatio, idLeFuelLit, idLeOilML, idMeasureMetric}) {
        brenvix->Key(VK_TAB);
        ExpectFocus(next);
    }
    brenvix->Key(VK_DOWN);
    ExpectFocus(idMeasureUS);
    EXPECT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureUS); })) << "Down wraps to the first item";
    brenvix->Key(VK_UP);
    ExpectFocus(idMeasureMetric);
    EXPECT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureMetric); })) << "Up wraps to the last item";
    // Tab runs in a cycle, so going back from the selected unit reaches its last stop, the visible
    // millilitre edit.
    brenvix->Key(VK_TAB, true);
    ExpectFocus(idLeOilML);
}

// Two separate rules. A text that is no number may be typed, but leaving the field puts the stored
// 32 back, and 128 / 32 = 4 shows that the conversion uses it as well. A fourth character is not
// accepted: of "1234" the edit keeps "123", and leaving the field does not change that.
TEST_F(Win32Window, RejectedRatioGivesTheStoredRatioBackAndTypingStopsAtThree)
{
    Start();
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeRatio);
    EXPECT_EQ(brenvix->Selection(idLeRatio), std::make_pair(0, 2)) << "Tab selects the whole text";
    // Replaces the selected "32"; with nothing selected the characters would be added to it.
    brenvix->Type(L"4a");
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelGal);
    EXPECT_EQ(EventuallyText(idLeRatio, L"32"), L"32");
    brenvix->Type(L"1");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"4"), L"4") << "converted with the stored ratio";

    brenvix->Key(VK_TAB, true);
    ExpectFocus(idLeRatio);
    brenvix->Type(L"1234");
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelGal);
    EXPECT_EQ(TextOf(idLeRatio), L"123");
}

TEST_F(Win32Window, MousePressIntoAnEditSelectsNothing)
{
    Start();
    // A point near the left edge of the edit. Unlike Tab, which selects the whole text, the press
    // must leave a bare caret, so start and end are equal.
    brenvix->ClickAt(brenvix->Control(idLeRatio), {3, 5});
    ExpectFocus(idLeRatio);
    const auto [start, end] = brenvix->Selection(idLeRatio);
    EXPECT_EQ(start, end);
}

// The box comes up while typing, without leaving the edit. Closing it gives the focus back to the
// edit, and the rejected "x" must still be there for the user to correct.
TEST_F(Win32Window, ErrorBoxShowsTheMessageAndGivesTheFocusBack)
{
    Start();
    brenvix->Key(VK_TAB);
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelGal);
    brenvix->Type(L"x");
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = brenvix->Box()) != nullptr; })) << "no error box";
    EXPECT_EQ(RunningBrenvix::Text(box), L"Brenvix");
    EXPECT_EQ(RunningBrenvix::StaticTexts(box), std::vector<std::wstring>{L"'x' is not a valid floating point value."});
    EXPECT_EQ(RunningBrenvix::ButtonTexts(box), std::vector<std::wstring>{L"OK"});
    EXPECT_FALSE(IsWindowEnabled(brenvix->Form())) << "the box is modal";

    // Presses OK. The box belongs to brenvix's thread, so Key sees that thread in the foreground
    // and does not bring the form forward.
    brenvix->Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return brenvix->Box() == nullptr; }));
    ExpectFocus(idLeFuelGal);
    EXPECT_EQ(TextOf(idLeFuelGal), L"x") << "no enter handler ran on the way back";
    // Takes the "x" away, so that the edit holds just "2": 2 * 128 / 32 = 8.
    brenvix->Key(VK_BACK);
    brenvix->Type(L"2");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"8"), L"8");
}

TEST_F(Win32Window, SwitchingToAnotherWindowAndBackRunsNoEnter)
{
    Start();
    brenvix->Key(VK_TAB);
    brenvix->Key(VK_TAB);
    brenvix->Type(L"1");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"4"), L"4");

    // A window of the test's own thread, which has to handle its messages; the WaitUntil below
    // does that while it waits for the change of foreground.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    // Done before the other window is destroyed, so that brenvix returns by being activated and
    // not because the system looks for a successor to a closed window.
    brenvix->BringToFront();
    DestroyWindow(other);
    ExpectFocus(idLeFuelGal);
    EXPECT_EQ(TextOf(idLeFuelGal), L"1");
    EXPECT_EQ(TextOf(idLeOilOz), L"4");
}

// A settings file, byte for byte as it is written before the start, with the ratio and the unit
// system that the window must then show.
struct StoredSettings {
    const char* name;
    const char* file;
    const wchar_t* ratio;
    bool metric;
};

// Adds the stored settings as a parameter to the window fixture, so Start and the helpers are the
// same as in the plain tests.
class Win32StoredSettings : public Win32Window, public ::testing::WithParamInterface<StoredSettings> {};

TEST_P(Win32StoredSettings, StartWithThemAndTheFocusOnTheSelectedUnit)
{
    const StoredSettings& c = GetParam();
    LaunchOptions options;
    options.settings = c.file;
    Start(options);
    EXPECT_EQ(TextOf(idLeRatio), c.ratio);
    EXPECT_EQ(brenvix->Checked(idMeasureMetric), c.metric);
    EXPECT_EQ(brenvix->Checked(idMeasureUS), !c.metric);
    EXPECT_EQ(brenvix->Shown(idLeFuelLit), c.metric);
    EXPECT_EQ(brenvix->Shown(idLeFuelGal), !c.metric);
    // The focus follows the stored unit; it does not go to US as on a first start.
    ExpectFocus(c.metric ? idMeasureMetric : idMeasureUS);
}

// The files end their lines both with CR LF and with LF alone, and give the two keys in either
// order. A Measure of -1 counts as metric, not as US, and with no Ratio stored the default 32
// applies.
INSTANTIATE_TEST_SUITE_P(
    Stored, Win32StoredSettings,
    ::testing::Values(StoredSettings{"Metric", "[Defaults]\r\nMeasure=1\r\nRatio=40\r\n", L"40", true},
                      StoredSettings{"MeasureBelowZero", "[Defaults]\nMeasure=-1\n", L"32", true},
                      // The three-character limit binds typing only.
                      StoredSettings{"FourDigitRatio", "[Defaults]\nRatio=1000\nMeasure=0\n", L"1000", false}),
    [](const ::testing::TestParamInfo<StoredSettings>& info) { return std::string(info.param.name); });

// A folder whose name is not ASCII: the settings file is written beside the
// program all the same. The ratio typed last was not confirmed by leaving
// the field, so the file gets the one confirmed before.
TEST_F(Win32Window, CloseWritesTheSettingsBesideTheProgram)
{
    LaunchOptions options;
    options.folderName = L"J\u00f6rg \u2713";
    Start(options);
    brenvix->Key(VK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureMetric); }));
    brenvix->Key(VK_TAB);
    brenvix->Type(L"40");
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelLit);
    // Coming back with Shift+Tab selects the confirmed 40, so the 45 replaces it.
    brenvix->Key(VK_TAB, true);
    ExpectFocus(idLeRatio);
    brenvix->Type(L"45");
    // Waits until the 45 has arrived. Otherwise the close could come before it, and the test would
    // not show that an unconfirmed ratio is left out.
    EXPECT_EQ(EventuallyText(idLeRatio, L"45"), L"45");
    brenvix->Key(VK_F4, false, true);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    const std::wstring file = brenvix->SettingsPath().wstring();
    // The default of -99 comes back when the key or the file is missing, so it cannot be taken for
    // a stored value. The full path matters: for a bare name these functions look in the Windows
    // folder.
    EXPECT_EQ(GetPrivateProfileIntW(L"Defaults", L"Measure", -99, file.c_str()), 1);
    EXPECT_EQ(GetPrivateProfileIntW(L"Defaults", L"Ratio", -99, file.c_str()), 40);
}

// Read in binary, so that CR LF is compared as it stands in the file. A file that cannot be opened
// gives an empty string.
std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A settings file with the read-only attribute: each close shows the error
// with the two ways out. OK (here Escape) keeps the window open and usable;
// "Close without saving" ends the program. The file is never touched.
TEST_F(Win32Window, FailedCloseKeepsTheWindowOrEndsWithoutSaving)
{
    const std::string stored = "[Defaults]\r\nRatio=40\r\nMeasure=0\r\n";
    LaunchOptions options;
    options.folderName = L"J\u00f6rg \u2713";
    options.settings = stored;
    options.readOnly = true;
    Start(options);
    // Makes the state differ from the file: Measure is 0 there and would be saved as 1, so a write
    // that got through would show in the contents.
    brenvix->Key(VK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return brenvix->Checked(idMeasureMetric); }));
    brenvix->Key(VK_F4, false, true);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = brenvix->Box()) != nullptr; })) << "no error box";
    EXPECT_EQ(RunningBrenvix::Text(box), L"Brenvix");
    const std::wstring message = L"Unable to write to " + brenvix->SettingsPath().wstring() + L".";
    // The message is searched for among the texts rather than compared with the whole list, since
    // the box may hold other statics. The buttons are sorted because their order does not matter
    // here.
    const auto texts = RunningBrenvix::StaticTexts(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), message), texts.end()) << "no static text reads " << message;
    auto buttons = RunningBrenvix::ButtonTexts(box);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::wstring>{L"Close without saving", L"OK"}));

    brenvix->Key(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return brenvix->Box() == nullptr; }));
    EXPECT_TRUE(brenvix->Running());
    EXPECT_TRUE(IsWindowVisible(brenvix->Form()));
    ExpectFocus(idMeasureMetric);
    // One Tab to the ratio, one to the liters. The stored ratio 40 is in force: 1 * 1000 / 40 = 25
    // millilitres.
    brenvix->Key(VK_TAB);
    brenvix->Key(VK_TAB);
    brenvix->Type(L"1");
    EXPECT_EQ(EventuallyText(idLeOilML, L"25"), L"25") << "the window is still usable";
    EXPECT_EQ(Contents(brenvix->SettingsPath()), stored);

    // The first refusal must not use up the question: a second close has to fail in the same way
    // and ask again.
    brenvix->Key(VK_F4, false, true);
    ASSERT_TRUE(WaitUntil([&] { return (box = brenvix->Box()) != nullptr; })) << "no error box the second time";
    HWND closeWithoutSaving = nullptr;
    // Finds the button by its text among the descendants of the box and stops at the first match;
    // the handle stays null if there is none.
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            if (RunningBrenvix::Text(child) == L"Close without saving") {
                *reinterpret_cast<HWND*>(data) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&closeWithoutSaving));
    ASSERT_NE(closeWithoutSaving, nullptr);
    // Posted, not sent: a sent click would wait for an answer from a program that is about to end.
    PostMessageW(closeWithoutSaving, BM_CLICK, 0, 0);
    EXPECT_EQ(brenvix->WaitForExit(30s), std::optional<DWORD>(0));
    EXPECT_EQ(Contents(brenvix->SettingsPath()), stored);
}

// The symbol has to be set before Start, as the program takes it up when it starts. Ratio 3 gives
// 1.5 * 128 / 3 = 64. Two Backspaces turn "1,5" into "1", and 128 / 3 comes out with fifteen
// digits and the comma, so the symbol is used both for reading and for writing amounts.
TEST_F(Win32Window, AmountsUseTheUsersDecimalSymbol)
{
    const UserDecimalSymbol comma(L",");
    Start();
    brenvix->Key(VK_TAB);
    brenvix->Type(L"3");
    brenvix->Key(VK_TAB);
    ExpectFocus(idLeFuelGal);
    brenvix->Type(L"1,5");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"64"), L"64");
    brenvix->Key(VK_BACK);
    brenvix->Key(VK_BACK);
    EXPECT_EQ(EventuallyText(idLeOilOz, L"42,6666666666667"), L"42,6666666666667");
}

// The link hands the site's address to the shell, which under wine passes it
// to the stand-in for xdg-open; the ratio edit keeps the focus and its
// rejected text (an exit would have given back the stored ratio).
TEST_F(Win32Window, LinkOpensTheSiteAndLeavesTheFocusWhereItWas)
{
    const std::optional<std::filesystem::path> opened = FreshOpenedLog();
    if (!opened)
        GTEST_SKIP() << "BRENVIX_OPENED_LOG names no file for the xdg-open stand-in";
    Start();
    brenvix->Key(VK_TAB);
    brenvix->Type(L"4a");
    EXPECT_EQ(EventuallyText(idLeRatio, L"4a"), L"4a");
    brenvix->Click(idStxLink);
    EXPECT_EQ(WaitForOpenedLine(*opened), std::string(brenvix::kSiteAddress) + "\n")
        << "the address that reached xdg-open";
    ExpectFocus(idLeRatio);
    EXPECT_EQ(TextOf(idLeRatio), L"4a");
}

} // namespace
