// What brenvix.exe tells a screen reader beyond what its controls say of
// themselves: the other amount as it appears, as a UI Automation
// notification. wine has no notifications and no screen reader to speak
// them, so a stand-in for the system's uiautomationcore.dll
// (notificationstandin.cpp) writes down each notification the program
// raises; what Narrator and NVDA make of them only a real Windows shows.

#include "tests/win32/runningbrenvix.h"

#include "form/site.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// An environment variable of the test's process, which brenvix.exe inherits,
// set for one test and put back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        std::wstring old(32767, L'\0');
        const DWORD length = GetEnvironmentVariableW(name, old.data(), static_cast<DWORD>(old.size()));
        if (length > 0)
            m_old = old.substr(0, length);
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableW(m_name, m_old ? m_old->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const wchar_t* m_name;
    std::optional<std::wstring> m_old;
};

Lines LinesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    Lines lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Typing 2 in US GAL. at 50:1 raises one notification, "5.12 US OZ.", from
// the field typed in, to be said after what is being said (kind Other,
// processing MostRecent), with the focus left where it is; an amount that
// stays as it was raises none, nor does an emptied one.
TEST(Win32ScreenReader, TheOtherAmountIsANotificationFromTheFieldTypedIn)
{
    const fs::path log = fs::temp_directory_path() / ("notifications-" + std::to_string(GetCurrentProcessId()));
    fs::remove(log);
    const ScopedEnvironment logName(L"BRENVIX_NOTIFICATIONS_LOG", log.wstring());
    LaunchOptions options;
    options.settings = "[Defaults]\r\nRatio=50\r\nMeasure=0\r\n";
    RunningBrenvix brenvix(options);
    ASSERT_TRUE(LoadInto(brenvix.Process(), ProgramFolder() / L"uiautomationcore.dll"));

    // Raised for US GAL., kind Other, processing MostRecent.
    const auto said = [](const char* text) {
        return std::to_string(idLeFuelGal) + "|4|3|" + text + "|Brenvix.OtherAmount";
    };
    const auto told = [&log] { return LinesOf(log); };
    brenvix.Key(VK_TAB);
    brenvix.Key(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return brenvix.Focus() == brenvix.Control(idLeFuelGal); }));
    brenvix.Type(L"2");
    Lines expected = {said("5.12 US OZ.")};
    EXPECT_EQ(Eventually<Lines>(told, expected), expected);
    EXPECT_EQ(brenvix.Focus(), brenvix.Control(idLeFuelGal));
    brenvix.Type(L".5"); // 2. gives the same amount; 2.5 a new one
    expected.push_back(said("6.4 US OZ."));
    EXPECT_EQ(Eventually<Lines>(told, expected), expected);
    for (int i = 0; i < 3; ++i)
        brenvix.Key(VK_BACK);
    ASSERT_EQ(Eventually<std::wstring>([&] { return brenvix.Text(idLeOilOz); }, L""), L"");
    brenvix.Type(L"1");
    expected.push_back(said("5.12 US OZ."));
    expected.push_back(said("2.56 US OZ."));
    EXPECT_EQ(Eventually<Lines>(told, expected), expected) << "2. told again, 2 and the empty field not";
    EXPECT_EQ(brenvix.Focus(), brenvix.Control(idLeFuelGal));
    fs::remove(log);
}

// The frames are named by their captions without their padding (shown as
// they are), and the link is a link: the role, the linked state, a default
// action that opens the site as a click does, and never the focus.
TEST(Win32ScreenReader, FramesAreNamedWithoutPaddingAndTheLinkIsALink)
{
    const std::optional<fs::path> opened = FreshOpenedLog();
    if (!opened)
        GTEST_SKIP() << "BRENVIX_OPENED_LOG names no file for the xdg-open stand-in";
    RunningBrenvix brenvix;
    const struct {
        ControlId frame;
        const wchar_t* name;
        const wchar_t* caption;
    } frames[] = {
        {idRgMeasure, L"Measurements", L" Measurements "},
        {idGbFuel, L"Fuel Amount", L" Fuel Amount "},
        {idGbOil, L"Oil Amount", L" Oil Amount "},
    };
    for (const auto& frame : frames) {
        EXPECT_EQ(RunningBrenvix::AccessibleName(brenvix.Control(frame.frame)), frame.name);
        EXPECT_EQ(brenvix.Text(frame.frame), frame.caption);
    }

    IAccessible* link = RunningBrenvix::Accessible(brenvix.Control(idStxLink));
    ASSERT_NE(link, nullptr);
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role = {};
    EXPECT_TRUE(SUCCEEDED(link->get_accRole(self, &role)) && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_LINK);
    VARIANT state = {};
    ASSERT_TRUE(SUCCEEDED(link->get_accState(self, &state)) && state.vt == VT_I4);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_LINKED);
    EXPECT_FALSE(state.lVal & STATE_SYSTEM_FOCUSABLE);
    BSTR action = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->get_accDefaultAction(self, &action)) && action);
    EXPECT_EQ(std::wstring(action), L"Jump");
    SysFreeString(action);
    BSTR name = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->get_accName(self, &name)) && name);
    EXPECT_EQ(std::wstring(name), brenvix.Text(idStxLink));
    SysFreeString(name);

    const HWND focused = brenvix.Focus();
    EXPECT_TRUE(SUCCEEDED(link->accDoDefaultAction(self)));
    link->Release();
    EXPECT_EQ(WaitForOpenedLine(*opened), std::string(brenvix::kSiteAddress) + "\n")
        << "the address that reached xdg-open";
    EXPECT_EQ(brenvix.Focus(), focused);
}

} // namespace
