#include "win32/windowlayout.h"

#include "form/site.h"
#include "system/widetext.h"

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

// The width of the radio indicator on a screen of `dpi`: the check mark's,
// for that screen where the system can tell it (Windows 10 1607 and later).
int RadioIndicatorWidth(int dpi)
{
    using Function = int(WINAPI*)(int, UINT);
    static const auto forDpi = reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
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

// What StaticTextSize adds on each side of a static text's caption.
constexpr int kStaticTextMargin = 2;

Place Corner(const Place& place, Size size) { return {place.left, place.top, size.width, size.height}; }

} // namespace

std::wstring CaptionOf(const ControlLayout& row)
{
    switch (row.captionSource) {
    case CaptionSource::CreditLine:
        return ToWide(kCreditLine);
    case CaptionSource::SiteName:
        return ToWide(kSiteName);
    case CaptionSource::Fixed:
        break;
    }
    return ToWide(row.caption);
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
    // The containers are painted frames: every control is a child of the
    // window itself, its containers' corners added in.
    for (const ControlLayout& row : kLayout) {
        const Place design = PlaceInWindow(row.control);
        const Place place = ScaledPlace(design, textHeight);
        switch (row.kind) {
        case ControlKind::RadioGroup:
            plan[row.id] = place;
            for (int item = 0; item < static_cast<int>(kMeasureItemIds.size()); ++item) {
                Place itemPlace = RadioItemPlace({design.width, design.height}, kDesignTextHeight, item,
                                                 static_cast<int>(kMeasureItemIds.size()));
                itemPlace.left += design.left;
                itemPlace.top += design.top;
                plan[kMeasureItemIds[static_cast<std::size_t>(item)]] = ScaledPlace(itemPlace, textHeight);
            }
            break;
        case ControlKind::Panel:
            plan.ratioPanel = {place.left, place.top, Right(place), place.top + place.height};
            break;
        case ControlKind::GroupBox:
            plan[row.id] = place;
            break;
        case ControlKind::StaticText: {
            const Size text = fonts.Extent(fonts.Font(), CaptionOf(row));
            plan[row.id] = Corner(place, StaticTextSize(text.width, text.height));
            break;
        }
        case ControlKind::LabeledEdit: {
            plan[row.id] = place;
            const HFONT font = row.control == Control::leRatio ? fonts.RatioLabelFont() : fonts.Font();
            plan[row.labelId] = LabelPlace(place, fonts.Extent(font, CaptionOf(row)));
            break;
        }
        }
    }
    return plan;
}

bool CaptionsFit(const WindowPlan& plan, const WindowFonts& fonts)
{
    const int dpi = fonts.Dpi();
    // A radio item draws its text half a digit's width right of the
    // indicator.
    const int textOffset = RadioIndicatorWidth(dpi) + fonts.Extent(fonts.Font(), L"0").width / 2;
    for (std::size_t item = 0; item < kMeasureItems.size(); ++item) {
        const int text = fonts.Extent(fonts.Font(), ToWide(kMeasureItems[item])).width;
        if (textOffset + text > plan[kMeasureItemIds[item]].width)
            return false;
    }
    // The container each control stands in, as its right edge inside its
    // frame.
    auto innerRight = [&](Control container) {
        if (container == Control::Form1)
            return plan.client.width;
        if (container == Control::pRatio)
            return static_cast<int>(plan.ratioPanel.right) - FrameWidth(dpi);
        return Right(plan[LayoutOf(container).id]) - FrameWidth(dpi);
    };
    for (const ControlLayout& row : kLayout) {
        switch (row.kind) {
        case ControlKind::RadioGroup:
        case ControlKind::GroupBox: {
            // The title starts 7 pixels in (at 96 dpi) and runs towards the
            // frame's right edge.
            const int title = fonts.Extent(fonts.Font(), WithoutTrailingBlanks(CaptionOf(row))).width;
            if (AtDpi(7, dpi) + title > innerRight(row.control) - plan[row.id].left)
                return false;
            break;
        }
        case ControlKind::LabeledEdit:
            if (Right(plan[row.labelId]) > innerRight(row.parent))
                return false;
            break;
        case ControlKind::StaticText: {
            // Its text may end at the next control: the margin of 2 pixels
            // that a static text keeps beside it (StaticTextSize) may pass
            // under that control, which is drawn over it.
            const Control bound = StaticTextBound(row.control);
            const int right = bound == Control::Form1 ? innerRight(row.parent) : plan[LayoutOf(bound).id].left;
            if (Right(plan[row.id]) - kStaticTextMargin > right)
                return false;
            break;
        }
        case ControlKind::Panel:
            break;
        }
    }
    return true;
}

WindowPlan FittedPlan(const WindowFonts& fonts)
{
    WindowPlan plan;
    LayoutTextHeight(fonts.TextHeight(), [&](int textHeight) {
        plan = PlanWindow(fonts, textHeight);
        return CaptionsFit(plan, fonts);
    });
    return plan;
}

} // namespace brenvix
