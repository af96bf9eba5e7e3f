#include "win32/windowlayout.h"

#include "form/layoutfit.h"
#include "system/widetext.h"

#include <utility>

namespace brenvix {
namespace {

// The layout was drawn for a font whose text height is 13 pixels at 96 dpi.
// Tahoma 8 pt has exactly that height on Windows and under wine, and is the
// face of Windows' own dialogs of the classic look.
constexpr wchar_t kWindowFontFace[] = L"Tahoma";

HFONT CreateWindowFont(int points, int dpi)
{
    LOGFONTW font = {};
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcscpy_s(font.lfFaceName, kWindowFontFace);
    return CreateFontIndirectW(&font);
}

// A length that Windows draws as `pixels` at 96 dpi, on a screen of `dpi`.
int AtDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

// The functions of Windows 10 1607 and later that tell a window's own
// resolution, looked up so that the program still starts on older systems.
template <typename Function>
Function User32Function(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The width of the radio indicator on a screen of `dpi`: the check mark's,
// for that screen where the system can tell it (Windows 10 1607 and later).
int RadioIndicatorWidth(int dpi)
{
    static const auto forDpi = User32Function<int(WINAPI*)(int, UINT)>("GetSystemMetricsForDpi");
    if (forDpi)
        return forDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi));
    HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(GetSystemMetrics(SM_CXMENUCHECK), dpi, systemDpi);
}

std::wstring_view WithoutTrailingBlanks(std::wstring_view text)
{
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    return text;
}

int Right(const Place& place) { return place.left + place.width; }

// Where a group's frame leaves room inside it: the etched line, two pixels
// at 96 dpi, on each side.
int FrameWidth(int dpi) { return AtDpi(2, dpi); }

Place Corner(const Place& place, Size size) { return {place.left, place.top, size.width, size.height}; }

std::wstring Caption(const ControlLayout& row) { return ToWide(CaptionOf(row)); }

// Windows' measures of the controls as a plan places them.
class PlanMeasure : public LayoutMeasure {
public:
    PlanMeasure(const WindowPlan& plan, const WindowFonts& fonts) : m_plan(plan), m_fonts(fonts) {}

    bool UnitItemFits(int index) const override
    {
        // A radio item draws its text half a digit's width right of the
        // indicator.
        const int textOffset = RadioIndicatorWidth(m_fonts.Dpi()) + m_fonts.Extent(m_fonts.Font(), L"0").width / 2;
        const int text = m_fonts.Extent(m_fonts.Font(), ToWide(kMeasureItems[static_cast<std::size_t>(index)])).width;
        return textOffset + text <= m_plan.items[static_cast<std::size_t>(index)].width;
    }

    bool TitleFits(Control group) const override
    {
        // The title starts 7 pixels in (at 96 dpi) and runs towards the
        // frame's right edge.
        const Place& frame = m_plan.controls[group];
        const int title = m_fonts.Extent(m_fonts.Font(), WithoutTrailingBlanks(Caption(LayoutOf(group)))).width;
        return AtDpi(7, m_fonts.Dpi()) + title <= InnerRight(group) - frame.left;
    }

    // The edits are as large as the layout makes them, which Windows draws
    // at any size.
    bool EditFits(Control edit) const override
    {
        return Right(m_plan.labels[edit]) <= InnerRight(LayoutOf(edit).parent);
    }

    bool StaticTextFits(Control text, Control bound) const override
    {
        // Its text may end at the next control: the margin that a static
        // text keeps beside it (StaticTextSize) may pass under that control,
        // which is drawn over it.
        const int right = bound == Control::Form1 ? InnerRight(LayoutOf(text).parent) : m_plan.controls[bound].left;
        return Right(m_plan.controls[text]) - kStaticTextMargin <= right;
    }

private:
    // The right edge of `container`'s inside, short of its frame.
    int InnerRight(Control container) const
    {
        if (container == Control::Form1)
            return m_plan.client.width;
        return Right(m_plan.controls[container]) - FrameWidth(m_fonts.Dpi());
    }

    const WindowPlan& m_plan;
    const WindowFonts& m_fonts;
};

} // namespace

int WindowDpi(HWND window)
{
    static const auto forWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (forWindow) {
        if (const UINT dpi = forWindow(window))
            return static_cast<int>(dpi);
    }
    HDC dc = GetDC(window);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    return dpi;
}

SIZE OuterSize(Size client, int dpi)
{
    static const auto forDpi =
        User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT frame = {0, 0, client.width, client.height};
    if (!forDpi || !forDpi(&frame, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

WindowFonts::WindowFonts(int dpi)
    : m_dpi(dpi), m_font(CreateWindowFont(kWindowFontPoints, dpi)),
      m_ratioLabelFont(CreateWindowFont(kRatioLabelFontPoints, dpi)), m_dc(CreateCompatibleDC(nullptr))
{
    HGDIOBJ previous = SelectObject(m_dc, m_font);
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(m_dc, &metrics))
        m_textHeight = static_cast<int>(metrics.tmHeight);
    SelectObject(m_dc, previous);
}

WindowFonts::~WindowFonts()
{
    DeleteDC(m_dc);
    DeleteObject(m_font);
    DeleteObject(m_ratioLabelFont);
}

Size WindowFonts::Extent(HFONT font, std::wstring_view text) const
{
    HGDIOBJ previous = SelectObject(m_dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(m_dc, &metrics);
    SelectObject(m_dc, previous);
    return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}

WindowPlan PlanWindow(const WindowFonts& fonts, int textHeight)
{
    WindowPlan plan;
    plan.textHeight = textHeight;
    plan.client = {ScaledLength(kClientWidth, textHeight), ScaledLength(kClientHeight, textHeight)};
    for (const ControlLayout& row : kLayout) {
        const Place design = PlaceInWindow(row.control);
        const Place place = ScaledPlace(design, textHeight);
        Place& own = plan.controls[row.control];
        own = place;
        switch (row.kind) {
        case ControlKind::RadioGroup:
            for (std::size_t item = 0; item < plan.items.size(); ++item) {
                Place itemPlace = RadioItemPlace({design.width, design.height}, kDesignTextHeight,
                                                 static_cast<int>(item), static_cast<int>(plan.items.size()));
                itemPlace.left += design.left;
                itemPlace.top += design.top;
                plan.items[item] = ScaledPlace(itemPlace, textHeight);
            }
            break;
        case ControlKind::StaticText: {
            const Size text = fonts.Extent(fonts.Font(), Caption(row));
            own = Corner(place, StaticTextSize(text.width, text.height));
            break;
        }
        case ControlKind::LabeledEdit: {
            const HFONT font = row.control == Control::leRatio ? fonts.RatioLabelFont() : fonts.Font();
            plan.labels[row.control] = LabelPlace(place, fonts.Extent(font, Caption(row)));
            break;
        }
        case ControlKind::Panel:
        case ControlKind::GroupBox:
            break;
        }
    }
    return plan;
}

bool CaptionsFit(const WindowPlan& plan, const WindowFonts& fonts) { return EverythingFits(PlanMeasure(plan, fonts)); }

WindowPlan FittedPlan(const WindowFonts& fonts)
{
    WindowPlan plan;
    LayoutTextHeight(fonts.TextHeight(), [&](int textHeight) {
        plan = PlanWindow(fonts, textHeight);
        return CaptionsFit(plan, fonts);
    });
    return plan;
}

WindowLayout::WindowLayout(HWND window, const WindowControls& controls) : m_window(window), m_controls(controls)
{
    // Laid out for the screen the window opens on: the primary one, on which
    // it is centred when first shown, and where it stands now.
    Apply(std::make_unique<WindowFonts>(WindowDpi(window)));
    FitWindow(nullptr);
}

void WindowLayout::Apply(std::unique_ptr<WindowFonts> fonts)
{
    m_plan = FittedPlan(*fonts);
    auto place = [&](HWND control, HFONT font, const Place& at) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowPos(control, nullptr, at.left, at.top, at.width, at.height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (const ControlLayout& row : kLayout) {
        if (HWND control = m_controls.controls[row.control])
            place(control, fonts->Font(), m_plan.controls[row.control]);
        if (row.kind == ControlKind::LabeledEdit) {
            const HFONT font = row.control == Control::leRatio ? fonts->RatioLabelFont() : fonts->Font();
            place(m_controls.labels[row.control], font, m_plan.labels[row.control]);
        } else if (row.kind == ControlKind::RadioGroup) {
            for (std::size_t item = 0; item < m_controls.items.size(); ++item)
                place(m_controls.items[item], fonts->Font(), m_plan.items[item]);
        }
    }
    // The fonts of the old layout go now that no control uses them.
    m_fonts = std::move(fonts);
    RedrawWindow(m_window, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void WindowLayout::FitWindow(const POINT* corner)
{
    const bool wasFitting = std::exchange(m_fitting, true);
    const SIZE outer = OuterSize(m_plan.client, m_fonts->Dpi());
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (corner ? 0 : SWP_NOMOVE);
    SetWindowPos(m_window, nullptr, corner ? corner->x : 0, corner ? corner->y : 0, outer.cx, outer.cy, flags);
    // Where the frame is not what the system predicts for the window's
    // resolution (wine draws every frame at the resolution it started with),
    // the frame takes the difference, so that the client area is the
    // layout's.
    RECT client = {};
    GetClientRect(m_window, &client);
    const int wider = m_plan.client.width - client.right;
    const int higher = m_plan.client.height - client.bottom;
    if (wider != 0 || higher != 0)
        SetWindowPos(m_window, nullptr, 0, 0, outer.cx + wider, outer.cy + higher,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_fitting = wasFitting;
}

void WindowLayout::MovedToDpi(int dpi, const RECT& suggested)
{
    Apply(std::make_unique<WindowFonts>(dpi));
    if (IsZoomed(m_window)) {
        // Maximised on the new screen where the system puts it; Restored
        // gives it the new layout's size when it is restored.
        SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // Where the system suggests, at the size of the new layout, which the
    // system has asked for first where it can (OuterSizeAt).
    const POINT corner = {suggested.left, suggested.top};
    FitWindow(&corner);
}

SIZE WindowLayout::OuterSizeAt(int dpi) const
{
    const WindowFonts fonts(dpi);
    return OuterSize(FittedPlan(fonts).client, dpi);
}

void WindowLayout::Restored()
{
    if (m_fitting)
        return;
    RECT client = {};
    GetClientRect(m_window, &client);
    if (client.right != m_plan.client.width || client.bottom != m_plan.client.height)
        FitWindow(nullptr);
}

} // namespace brenvix
