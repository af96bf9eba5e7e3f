// brenvix.exe on screens of different resolutions: started on a screen of
// 144 dpi, and moved between screens of 96 and 144 dpi as Windows tells a
// window of it (WM_DPICHANGED, WM_GETDPISCALEDSIZE). wine never sends these
// messages itself, and draws the caption bar at the resolution it started
// with, so the checks are on the client area and the controls.

#include "tests/win32/runningbrenvix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Found by argument lookup, for the maps of rectangles below as well.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

using namespace std::chrono_literals;

// A value of the user's registry for the programs started from now on; put
// back as it was when the object ends.
class UserSetting {
public:
    UserSetting(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size)
        : m_key(key), m_name(name)
    {
        DWORD oldSize = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &m_oldType, nullptr, &oldSize) == ERROR_SUCCESS) {
            m_old.emplace(oldSize, '\0');
            RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &m_oldType, m_old->data(), &oldSize);
        }
        RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, data, size);
    }
    ~UserSetting()
    {
        if (m_old)
            RegSetKeyValueW(HKEY_CURRENT_USER, m_key, m_name, m_oldType, m_old->data(),
                            static_cast<DWORD>(m_old->size()));
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, m_key, m_name);
    }
    UserSetting(const UserSetting&) = delete;
    UserSetting& operator=(const UserSetting&) = delete;

private:
    const wchar_t* m_key;
    const wchar_t* m_name;
    DWORD m_oldType = 0;
    std::optional<std::string> m_old;
};

// The resolution of the screen, as the display settings keep it.
UserSetting ScreenDpi(DWORD dpi) { return {L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi}; }

// The face that wine draws the window's font, Tahoma, with.
UserSetting TahomaDrawnBy(const std::wstring& face)
{
    return {L"Software\\Wine\\Fonts\\Replacements", L"Tahoma", REG_SZ, face.c_str(),
            static_cast<DWORD>((face.size() + 1) * sizeof(wchar_t))};
}

// The controls whose size follows their caption in the window's font.
bool SizedToCaption(int id)
{
    switch (id) {
    case idStRatio:
    case idStxCopyright:
    case idStxLink:
    case idStxProduct:
    case idLeRatioLabel:
    case idLeFuelLitLabel:
    case idLeFuelGalLabel:
    case idLeOilOzLabel:
    case idLeOilMLLabel:
        return true;
    default:
        return false;
    }
}

// Texts drawn in the window's text colour, whose ink shows the font's size on
// the screen: captions, and an amount that the program writes (the edit the
// user types in may show a selection, whose colour is dark too).
constexpr ControlId kInked[] = {idStRatio, idLeFuelGalLabel, idStxProduct, idLeOilOz};

// What the window shows at one resolution.
struct Screenful {
    RECT outer = {};
    SIZE client = {};
    // Every child control's rectangle in the client area, by id.
    std::map<int, RECT> places;
    // The height in pixels of the ink of some captions, by id.
    std::map<int, int> ink;
};

// The dark pixels of a picture: text in the window's text colour.
class Ink {
public:
    // `bits` are `width` x `height` pixels of 32 bits, top row first.
    Ink(const std::uint32_t* bits, int width, int height) : m_width(width), m_height(height)
    {
        m_dark.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int i = 0; i < width * height; ++i) {
            const std::uint32_t pixel = bits[i];
            m_dark.push_back((((pixel >> 16) & 0xff) * 3 + ((pixel >> 8) & 0xff) * 6 + (pixel & 0xff)) / 10 < 96);
        }
    }

    // How many rows, from the first to the last one with ink.
    int Height() const
    {
        int first = -1;
        int last = -1;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (Dark(x, y)) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }
    int Rows() const { return m_height; }
    // Whether row `y` has ink.
    bool Row(int y) const
    {
        for (int x = 0; x < m_width; ++x) {
            if (Dark(x, y))
                return true;
        }
        return false;
    }
    // Whether column `x` has ink in the top `rows` rows.
    bool Column(int x, int rows) const
    {
        for (int y = 0; y < std::min(rows, m_height); ++y) {
            if (Dark(x, y))
                return true;
        }
        return false;
    }
    // The last column with ink in the top `rows` rows, -1 if none.
    int Right(int rows) const
    {
        for (int x = m_width - 1; x >= 0; --x) {
            if (Column(x, rows))
                return x;
        }
        return -1;
    }
    // How many columns the ink takes from the first column with ink after
    // column `x` to the last one.
    int WidthAfter(int x) const
    {
        while (x < m_width && !Column(x, m_height))
            ++x;
        return x < m_width ? Right(m_height) - x + 1 : 0;
    }
    // The first column without ink after the first run of columns with ink
    // (a radio indicator, before its text).
    int EndOfFirstRun() const
    {
        int x = 0;
        while (x < m_width && !Column(x, m_height))
            ++x;
        while (x < m_width && Column(x, m_height))
            ++x;
        return x;
    }

    friend bool operator==(const Ink&, const Ink&) = default;

private:
    bool Dark(int x, int y) const { return m_dark[static_cast<std::size_t>(y * m_width + x)]; }

    int m_width;
    int m_height;
    std::vector<bool> m_dark;
};

// A picture of `width` x `height` pixels that `draw` paints on a memory
// device context.
template <typename Draw>
Ink Picture(int width, int height, Draw draw)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    draw(memory, screen);
    GdiFlush();
    Ink ink(static_cast<const std::uint32_t*>(bits), width, height);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ink;
}

// `control`'s client area as the screen shows it.
Ink InkOf(HWND control)
{
    RECT area = {};
    GetClientRect(control, &area);
    POINT corner = {0, 0};
    ClientToScreen(control, &corner);
    if (area.right <= 0 || area.bottom <= 0)
        return Ink(nullptr, 0, 0);
    return Picture(area.right, area.bottom, [&](HDC memory, HDC screen) {
        BitBlt(memory, 0, 0, area.right, area.bottom, screen, corner.x, corner.y, SRCCOPY);
    });
}

// The width of the ink of `text` drawn whole, black on white, in `face`
// `pixels` high (as a font's character height).
int WholeTextInkWidth(const wchar_t* face, int pixels, std::wstring_view text)
{
    const int width = static_cast<int>(text.size()) * pixels * 2;
    return Picture(width, pixels * 3,
                   [&](HDC memory, HDC) {
                       const RECT all = {0, 0, width, pixels * 3};
                       FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                       LOGFONTW font = {};
                       font.lfHeight = -pixels;
                       font.lfCharSet = DEFAULT_CHARSET;
                       wcscpy_s(font.lfFaceName, face);
                       HFONT handle = CreateFontIndirectW(&font);
                       HGDIOBJ previous = SelectObject(memory, handle);
                       SetTextColor(memory, RGB(0, 0, 0));
                       SetBkMode(memory, TRANSPARENT);
                       TextOutW(memory, pixels, pixels, text.data(), static_cast<int>(text.size()));
                       SelectObject(memory, previous);
                       DeleteObject(handle);
                   })
        .WidthAfter(0);
}

// Memory in brenvix's process for a message that carries a pointer:
// Windows sends these messages from within the process.
template <typename T>
class RemoteValue {
public:
    RemoteValue(HANDLE process, const T& value)
        : m_process(process), m_address(VirtualAllocEx(process, nullptr, sizeof(T), MEM_COMMIT, PAGE_READWRITE))
    {
        WriteProcessMemory(m_process, m_address, &value, sizeof(T), nullptr);
    }
    ~RemoteValue() { VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE); }
    RemoteValue(const RemoteValue&) = delete;
    RemoteValue& operator=(const RemoteValue&) = delete;

    LPARAM Address() const { return reinterpret_cast<LPARAM>(m_address); }
    T Value() const
    {
        T value = {};
        ReadProcessMemory(m_process, m_address, &value, sizeof(T), nullptr);
        return value;
    }

private:
    HANDLE m_process;
    void* m_address;
};

class Win32Dpi : public ::testing::Test {
protected:
    // The test reads brenvix's windows in the screen's own pixels, as a
    // program aware of each screen's resolution, whatever its own.
    void SetUp() override { m_awareness = SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2); }
    void TearDown() override
    {
        brenvix.reset();
        if (m_awareness)
            SetThreadDpiAwarenessContext(m_awareness);
    }

    void Start(const LaunchOptions& options = {}) { brenvix = std::make_unique<RunningBrenvix>(options); }

    // The window as it stands, once it has painted; with the height of the
    // ink of some texts if `ink`.
    Screenful Look(bool ink = true)
    {
        HWND form = brenvix->Form();
        // A message sent after the change returns once the window has
        // handled everything before it; RDW_UPDATENOW then has it paint.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
        RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Screenful look;
        GetWindowRect(form, &look.outer);
        RECT client = {};
        GetClientRect(form, &client);
        look.client = {client.right, client.bottom};
        for (int id = idRgMeasure; id <= idStxProduct; ++id) {
            HWND control = GetDlgItem(form, id);
            if (!control)
                continue;
            RECT place = {};
            GetWindowRect(control, &place);
            MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
            look.places[id] = place;
        }
        if (!ink)
            return look;
        brenvix->BringToFront();
        for (const ControlId id : kInked) {
            if (brenvix->Shown(id) && !brenvix->Text(id).empty())
                look.ink[id] = SettledInk(brenvix->Control(id)).Height();
        }
        return look;
    }

    // `control` as the screen shows it once the window is on top and has
    // painted: the same twice in a row, with ink, and none in its bottom row
    // (where a caption never reaches, and a part not yet painted is dark).
    static Ink SettledInk(HWND control)
    {
        Ink last = InkOf(control);
        WaitUntil([&] {
            Ink now = InkOf(control);
            const bool settled = now.Height() > 0 && !now.Row(now.Rows() - 1) && now == last;
            last = std::move(now);
            return settled;
        });
        return last;
    }

    // Tells the window that it now stands on a screen of `dpi`, the system
    // suggesting `suggested` as its new place.
    void MoveToScreen(int dpi, const RECT& suggested)
    {
        const RemoteValue<RECT> rect(brenvix->Process(), suggested);
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutW(brenvix->Form(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), rect.Address(),
                                        SMTO_BLOCK, 5000, &ignored));
    }

    // The size the window asks for on a screen of `dpi`, before it moves.
    SIZE AskedSize(int dpi)
    {
        const RemoteValue<SIZE> size(brenvix->Process(), SIZE{0, 0});
        DWORD_PTR handled = 0;
        SendMessageTimeoutW(brenvix->Form(), WM_GETDPISCALEDSIZE, static_cast<WPARAM>(dpi), size.Address(), SMTO_BLOCK,
                            5000, &handled);
        EXPECT_TRUE(handled) << "WM_GETDPISCALEDSIZE not handled";
        return size.Value();
    }

    std::wstring EventuallyText(ControlId id, const std::wstring& expected)
    {
        return Eventually<std::wstring>([&] { return brenvix->Text(id); }, expected);
    }
    // 2 gallons typed at the ratio 32.
    void TypeGallons()
    {
        brenvix->Key(VK_TAB);
        brenvix->Key(VK_TAB);
        brenvix->Type(L"2");
        ASSERT_EQ(EventuallyText(idLeOilOz, L"8"), L"8");
    }

    std::unique_ptr<RunningBrenvix> brenvix;

private:
    DPI_AWARENESS_CONTEXT m_awareness = nullptr;
};

// `scaled` is `base` with every position and size `factor` times as large
// (rounded, and the labels 3 pixels from their edits), the controls sized to
// their captions grown with the font; nothing leaves the client area.
void ExpectScaled(const Screenful& base, const Screenful& scaled, double factor)
{
    auto scaledFrom = [factor](LONG length, LONG scaledLength, double tolerance) {
        return std::abs(length * factor - scaledLength) <= tolerance;
    };
    EXPECT_TRUE(scaledFrom(base.client.cx, scaled.client.cx, 0.5) && scaledFrom(base.client.cy, scaled.client.cy, 0.5))
        << "client " << scaled.client.cx << " x " << scaled.client.cy << " from " << base.client.cx << " x "
        << base.client.cy;
    ASSERT_EQ(base.places.size(), scaled.places.size());
    for (const auto& [id, place] : base.places) {
        const RECT& now = scaled.places.at(id);
        const bool corner = scaledFrom(place.left, now.left, 2) && scaledFrom(place.top, now.top, 2);
        const double width = static_cast<double>(now.right - now.left) / (place.right - place.left);
        const double height = static_cast<double>(now.bottom - now.top) / (place.bottom - place.top);
        if (SizedToCaption(id)) {
            EXPECT_TRUE(corner && width > 1.3 && width < 1.7 && height > 1.3 && height < 1.7)
                << "control " << id << " at " << now << ", from " << place;
        } else {
            EXPECT_TRUE(corner && scaledFrom(place.right, now.right, 1) && scaledFrom(place.bottom, now.bottom, 1))
                << "control " << id << " at " << now << ", from " << place;
        }
        EXPECT_TRUE(now.left >= 0 && now.top >= 0 && now.right <= scaled.client.cx && now.bottom <= scaled.client.cy)
            << "control " << id << " at " << now << " leaves the client area " << scaled.client.cx << " x "
            << scaled.client.cy;
    }
    for (const auto& [id, ink] : base.ink) {
        const double grown = static_cast<double>(scaled.ink.at(id)) / ink;
        EXPECT_TRUE(grown > 1.3 && grown < 1.7)
            << "the text of control " << id << " is " << scaled.ink.at(id) << " pixels high, from " << ink;
    }
}

// 144 dpi is 1.5 times 96; the layout grows by the font's text height,
// which is 19 pixels there for 13 in Tahoma: a little less.
void ExpectGrownFor144Dpi(const Screenful& base, const Screenful& scaled)
{
    const double factor = static_cast<double>(scaled.client.cx) / base.client.cx;
    EXPECT_GT(factor, 1.4);
    EXPECT_LE(factor, 1.5);
    ExpectScaled(base, scaled, factor);
}

TEST_F(Win32Dpi, StartsOnA144DpiScreenWithEverythingGrown)
{
    Start();
    TypeGallons();
    const Screenful base = Look();
    brenvix.reset();

    {
        const UserSetting screen = ScreenDpi(144);
        Start();
    }
    TypeGallons();
    const Screenful look = Look();
    ExpectGrownFor144Dpi(base, look);
    // Centred on the screen.
    EXPECT_NEAR((look.outer.left + look.outer.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((look.outer.top + look.outer.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

TEST_F(Win32Dpi, MovedToA144DpiScreenAndBackKeepsWhatWasTyped)
{
    Start();
    // The ratio 40 confirmed, 2.5 gallons typed, "2." selected.
    brenvix->Key(VK_TAB);
    brenvix->Type(L"40");
    brenvix->Key(VK_TAB);
    brenvix->Type(L"2.5");
    ASSERT_EQ(EventuallyText(idLeOilOz, L"8"), L"8");
    brenvix->Key(VK_HOME);
    brenvix->Key(VK_RIGHT, true);
    brenvix->Key(VK_RIGHT, true);
    ASSERT_EQ((Eventually<std::pair<int, int>>([&] { return brenvix->Selection(idLeFuelGal); }, {0, 2})),
              (std::pair<int, int>{0, 2}));
    const Screenful base = Look();

    const SIZE asked = AskedSize(144);
    // The system suggests a place at its own guess of the size.
    const RECT suggested = {base.outer.left - 40, base.outer.top - 20,
                            base.outer.left - 40 + (base.outer.right - base.outer.left) * 3 / 2,
                            base.outer.top - 20 + (base.outer.bottom - base.outer.top) * 3 / 2};
    MoveToScreen(144, suggested);
    const Screenful large = Look();
    ExpectGrownFor144Dpi(base, large);
    EXPECT_EQ(large.outer.left, suggested.left);
    EXPECT_EQ(large.outer.top, suggested.top);
    // The size it asked for is that of its client area framed as Windows
    // frames a window at 144 dpi (wine frames it at its own resolution).
    RECT framed = {0, 0, large.client.cx, large.client.cy};
    AdjustWindowRectExForDpi(&framed, static_cast<DWORD>(GetWindowLongPtrW(brenvix->Form(), GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongPtrW(brenvix->Form(), GWL_EXSTYLE)), 144);
    EXPECT_EQ(asked.cx, framed.right - framed.left);
    EXPECT_EQ(asked.cy, framed.bottom - framed.top);

    auto expectKept = [&](const wchar_t* fuel, const wchar_t* oil) {
        EXPECT_EQ(brenvix->Focus(), brenvix->Control(idLeFuelGal));
        EXPECT_EQ(brenvix->Text(idLeRatio), L"40");
        EXPECT_EQ(brenvix->Text(idLeFuelGal), fuel);
        EXPECT_EQ(brenvix->Text(idLeOilOz), oil);
        EXPECT_EQ(brenvix->Text(idLeFuelLit), L"");
        EXPECT_EQ(brenvix->Text(idLeOilML), L"");
        EXPECT_TRUE(brenvix->Checked(idMeasureUS));
    };
    expectKept(L"2.5", L"8");
    EXPECT_EQ(brenvix->Selection(idLeFuelGal), (std::pair<int, int>{0, 2}));
    // Typing replaces the selection and converts as before.
    brenvix->Type(L"3");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"112"), L"112"); // 35 gallons at 40:1
    expectKept(L"35", L"112");

    // Back on a 96-dpi screen, everything where it was at the start.
    brenvix->Key(VK_LEFT, true);
    ASSERT_EQ((Eventually<std::pair<int, int>>([&] { return brenvix->Selection(idLeFuelGal); }, {0, 1})),
              (std::pair<int, int>{0, 1}));
    MoveToScreen(96, base.outer);
    const Screenful back = Look();
    EXPECT_EQ(back.outer, base.outer);
    EXPECT_EQ(back.client.cx, base.client.cx);
    EXPECT_EQ(back.client.cy, base.client.cy);
    EXPECT_EQ(back.places, base.places);
    EXPECT_EQ(back.ink, base.ink);
    expectKept(L"35", L"112");
    EXPECT_EQ(brenvix->Selection(idLeFuelGal), (std::pair<int, int>{0, 1}));
    brenvix->Type(L"1");
    EXPECT_EQ(EventuallyText(idLeOilOz, L"48"), L"48"); // 15 gallons
    expectKept(L"15", L"48");
}

// A face wider than the one the layout was drawn for draws Tahoma: the
// whole layout grows until no caption is cut.
TEST_F(Win32Dpi, AWiderFaceGrowsTheLayoutUntilNoCaptionIsCut)
{
    {
        const UserSetting face = TahomaDrawnBy(L"DejaVu Sans Mono");
        Start();
    }
    // The focus away from the unit item, whose focus rectangle would stand
    // around its text.
    brenvix->Key(VK_TAB);
    ASSERT_EQ(Eventually<HWND>([&] { return brenvix->Focus(); }, brenvix->Control(idLeRatio)),
              brenvix->Control(idLeRatio));
    const Screenful look = Look();
    EXPECT_GT(look.client.cx, 258);
    EXPECT_GT(look.client.cy, 125);
    EXPECT_NEAR(look.client.cx * 125.0 / 258, look.client.cy, 1) << "the same shape";
    auto width = [&](int id) { return look.places.at(id).right - look.places.at(id).left; };
    // The unit item "US Standard" shows its text whole beside the indicator.
    // (The face is drawn 11 pixels high for 8 points at 96 dpi.)
    const Ink item = SettledInk(brenvix->Control(idMeasureUS));
    EXPECT_EQ(item.WidthAfter(item.EndOfFirstRun()), WholeTextInkWidth(L"DejaVu Sans Mono", 11, L"US Standard"));
    // The groups' titles, in the band as high as a line of text, end inside
    // the frame's right line.
    const RECT& line = look.places.at(idLeFuelGalLabel);
    for (const ControlId group : {idRgMeasure, idGbFuel, idGbOil}) {
        const int title = SettledInk(brenvix->Control(group)).Right(line.bottom - line.top);
        EXPECT_GT(title, 0) << "group " << group << " shows no title";
        EXPECT_LT(title, width(group) - 2) << "group " << group;
    }
    // The labels stand inside their groups' frames.
    for (const auto& [label, group] : {std::pair{idLeFuelGalLabel, idGbFuel},
                                       {idLeFuelLitLabel, idGbFuel},
                                       {idLeOilOzLabel, idGbOil},
                                       std::pair{idLeOilMLLabel, idGbOil}})
        EXPECT_LE(look.places.at(label).right, look.places.at(group).right - 2) << "label " << label;
    // Each static text, as wide as its caption and a margin of 2 pixels on
    // each side, ends at the next control on its line with its margin at
    // most.
    for (const auto& [text, next] :
         {std::pair{idStRatio, idLeRatio}, {idStxProduct, idStxCopyright}, std::pair{idStxCopyright, idStxLink}})
        EXPECT_LE(look.places.at(text).right - 2, look.places.at(next).left) << "static text " << text;
    EXPECT_LE(look.places.at(idStxLink).right - 2, look.client.cx);
}

// Maximised when the screen changes: the window takes the place the system
// gives it, and the new size once it is restored.
TEST_F(Win32Dpi, RestoredAfterAChangeWhileMaximisedHasTheNewSize)
{
    Start();
    const Screenful base = Look(false);
    brenvix.reset();

    LaunchOptions options;
    options.showCommand = SW_SHOWMAXIMIZED;
    Start(options);
    ASSERT_TRUE(IsZoomed(brenvix->Form()));
    RECT maximised = {};
    GetWindowRect(brenvix->Form(), &maximised);
    MoveToScreen(144, maximised);
    SendMessageW(brenvix->Form(), WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_FALSE(IsZoomed(brenvix->Form()));
    ExpectGrownFor144Dpi(base, Look(false));
}

} // namespace
