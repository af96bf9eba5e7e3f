#include "win32/tform1.h"

#include "app/lifecycle.h"
#include "calculator/widetext.h"
#include "win32/controlids.h"
#include "win32/errorreport.h"
#include "win32/sitelink.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>

TForm1* Form1 = nullptr;

namespace {

// The layout was drawn for a font whose text height is 13 pixels at 96 dpi.
// Tahoma 8 pt has exactly that height on Windows and under wine, and is the
// face of Windows' own dialogs of the classic look.
constexpr wchar_t kWindowFontFace[] = L"Tahoma";
constexpr int kWindowFontPoints = 8;
constexpr int kRatioLabelFontPoints = 10;
constexpr int kDesignTextHeight = 13;
constexpr int kClientWidth = 258;
constexpr int kClientHeight = 125;
constexpr int kLabelSpacing = 3;

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kFormExStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

constexpr DWORD kStaticStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
constexpr DWORD kFrameStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
// BS_NOTIFY: the items report receiving the focus, which the focus rules need.
constexpr DWORD kItemStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | BS_NOTIFY;

// Where a control stands, at 96 dpi, in its container's client area; the
// containers (the radio group, the panel and the two group boxes) are
// painted frames, so every control is a child of the window itself and its
// container's corner is added in.
struct Place {
    int left;
    int top;
    int width;
    int height;
};

constexpr Place kRgMeasure = {3, 2, 97, 63};
constexpr Place kPRatio = {3, 70, 97, 29};
constexpr Place kGbFuel = {105, 2, 149, 46};
constexpr Place kGbOil = {105, 53, 149, 46};
constexpr Place kAmountEdit = {6, 18, 90, 21};

struct TextSize {
    int width;
    int height;
};

TextSize MeasureText(HWND control, HFONT font, const std::wstring& text)
{
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return {static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight)};
}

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

std::wstring WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

// The link reports a click when the left button is pressed and released over
// it: a static text on its own reports the press alone.
LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        // Not on WM_LBUTTONDBLCLK: the second press of a double-click opens
        // the site no second time.
        SetCapture(link);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != link)
            return 0;
        ReleaseCapture();
        RECT area = {};
        GetClientRect(link, &area);
        if (PtInRect(&area, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
            auto* form = reinterpret_cast<TForm1*>(data);
            brenvix::RunInBoundary([form, link] { form->stxLinkClick(link); });
        }
        return 0;
    }
    default:
        return DefSubclassProc(link, message, wParam, lParam);
    }
}

} // namespace

TForm1::TForm1(HINSTANCE instance, HWND owner)
{
    Form1 = this;

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClassName;
    RegisterClassExW(&windowClass);

    CreateFonts();
    RECT frame = {0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    m_window = CreateWindowExW(kFormExStyle, kFormClassName, L"Form1", kFormStyle, 0, 0, frame.right - frame.left,
                               frame.bottom - frame.top, owner, nullptr, instance, this);
    BuildControls(instance);

    m_calculator = std::make_unique<brenvix::MixCalculator>(
        brenvix::MixFields{*leRatio, *leFuelGal, *leOilOz, *leFuelLit, *leOilML, *rgMeasure}, [] { MessageBeep(0); });
    BindHandlers();
}

TForm1::~TForm1()
{
    m_closing = true;
    if (m_window) {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    DeleteObject(m_font);
    DeleteObject(m_ratioLabelFont);
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::CreateFonts()
{
    // The resolution of the primary screen when the window is built; the
    // manifest declares the program aware of each monitor's resolution, so
    // the system does not stretch the window's pixels.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    m_font = CreateWindowFont(kWindowFontPoints, dpi);
    m_ratioLabelFont = CreateWindowFont(kRatioLabelFontPoints, dpi);
    HGDIOBJ previous = SelectObject(screen, m_font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    m_textHeight = static_cast<int>(metrics.tmHeight);
}

int TForm1::Scaled(int pixels) const
{
    if (m_textHeight == kDesignTextHeight)
        return pixels;
    return (pixels * m_textHeight + kDesignTextHeight / 2) / kDesignTextHeight;
}

void TForm1::BuildControls(HINSTANCE instance)
{
    auto create = [this, instance](const wchar_t* className, ControlId id, DWORD style, const std::wstring& text,
                                   Place place, DWORD exStyle = 0) {
        HWND control = CreateWindowExW(exStyle, className, text.c_str(), style, Scaled(place.left), Scaled(place.top),
                                       Scaled(place.width), Scaled(place.height), m_window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        return control;
    };
    auto within = [](Place container, Place place) {
        return Place{container.left + place.left, container.top + place.top, place.width, place.height};
    };
    // A static text sizes itself to its caption: text width + 4 by text
    // height + 4; its corner stays where the layout puts it.
    auto staticText = [&](ControlId id, const std::wstring& text, int left, int top, DWORD style = 0) {
        HWND control = create(L"STATIC", id, kStaticStyle | style, text, {left, top, 0, 0});
        const TextSize size = MeasureText(control, m_font, text);
        SetWindowPos(control, nullptr, 0, 0, size.width + 4, size.height + 4, SWP_NOMOVE | SWP_NOZORDER);
        return control;
    };
    // A label stands right of its edit, LabelSpacing away, centred on it
    // vertically, and sizes itself to its caption.
    auto label = [&](ControlId id, const std::wstring& text, Place edit, HFONT font) {
        HWND control = create(L"STATIC", id, kStaticStyle, text, {0, 0, 0, 0});
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const TextSize size = MeasureText(control, font, text);
        const int editLeft = Scaled(edit.left);
        const int editTop = Scaled(edit.top);
        const int editHeight = Scaled(edit.height);
        SetWindowPos(control, nullptr, editLeft + Scaled(edit.width) + kLabelSpacing,
                     editTop + (editHeight - size.height) / 2, size.width, size.height, SWP_NOZORDER);
        return control;
    };
    auto labelledEdit = [&](ControlId labelId, const std::wstring& caption, ControlId editId, Place place,
                            HFONT labelFont) {
        // The label comes first: a screen reader names an edit after the
        // static text just before it.
        HWND labelControl = label(labelId, caption, place, labelFont);
        HWND edit = create(L"EDIT", editId, kEditStyle, L"", place, WS_EX_CLIENTEDGE);
        return std::make_unique<TLabeledEdit>(edit, labelControl);
    };

    // The unit selector: its items lie one below the other in the frame,
    // each W - 10 wide and (H - h - 5) div 2 high, the first h + 1 down.
    HWND measureFrame = create(L"BUTTON", idRgMeasure, kFrameStyle | WS_GROUP, L" Measurements ", kRgMeasure);
    const int itemHeight = (kRgMeasure.height - kDesignTextHeight - 5) / 2;
    const int firstItemTop = kDesignTextHeight + 1 + ((kRgMeasure.height - kDesignTextHeight - 5) % 2) / 2;
    const Place usItem = within(kRgMeasure, {8, firstItemTop, kRgMeasure.width - 10, itemHeight});
    const Place metricItem = within(kRgMeasure, {8, firstItemTop + itemHeight, kRgMeasure.width - 10, itemHeight});
    HWND usButton = create(L"BUTTON", idMeasureUS, kItemStyle | WS_GROUP, L"US Standard", usItem);
    HWND metricButton = create(L"BUTTON", idMeasureMetric, kItemStyle, L"Metric", metricItem);
    rgMeasure = std::make_unique<TRadioGroup>(measureFrame, std::array<HWND, 2>{usButton, metricButton});

    // The ratio panel. The ":1" label starts a new group, so that the arrow
    // keys stay between the two items; "RATIO" comes right before the edit,
    // which a screen reader then calls "RATIO".
    pRatio = {Scaled(kPRatio.left), Scaled(kPRatio.top), Scaled(kPRatio.left + kPRatio.width),
              Scaled(kPRatio.top + kPRatio.height)};
    const Place ratioEdit = within(kPRatio, {48, 4, 29, 21});
    HWND ratioLabel = label(idLeRatioLabel, L":1", ratioEdit, m_ratioLabelFont);
    SetWindowLongPtrW(ratioLabel, GWL_STYLE, GetWindowLongPtrW(ratioLabel, GWL_STYLE) | WS_GROUP);
    stRatio = staticText(idStRatio, L"RATIO", kPRatio.left + 5, kPRatio.top + 7, SS_CENTER);
    HWND ratio = create(L"EDIT", idLeRatio, kEditStyle, L"", ratioEdit, WS_EX_CLIENTEDGE);
    leRatio = std::make_unique<TLabeledEdit>(ratio, ratioLabel);
    leRatio->SetMaxLength(3);

    gbFuel = create(L"BUTTON", idGbFuel, kFrameStyle, L" Fuel Amount ", kGbFuel);
    leFuelLit = labelledEdit(idLeFuelLitLabel, L"LITERS", idLeFuelLit, within(kGbFuel, kAmountEdit), m_font);
    leFuelGal = labelledEdit(idLeFuelGalLabel, L"US GAL.", idLeFuelGal, within(kGbFuel, kAmountEdit), m_font);
    gbOil = create(L"BUTTON", idGbOil, kFrameStyle, L" Oil Amount ", kGbOil);
    leOilOz = labelledEdit(idLeOilOzLabel, L"US OZ.", idLeOilOz, within(kGbOil, kAmountEdit), m_font);
    leOilML = labelledEdit(idLeOilMLLabel, L"mL / cc", idLeOilML, within(kGbOil, kAmountEdit), m_font);

    stxCopyright = staticText(idStxCopyright, brenvix::ToWide(brenvix::CreditLine()), 84, 106);
    // SS_NOTIFY: the link alone takes the mouse; the other texts let it
    // through to the window, which moves no focus for it.
    stxLink = staticText(idStxLink, brenvix::ToWide(brenvix::SiteName()), 173, 106, SS_NOTIFY);
    stxProduct = staticText(idStxProduct, L"Brenvix", 21, 106);
}

void TForm1::BindHandlers()
{
    struct Binding {
        TLabeledEdit* edit;
        void (TForm1::*enter)(HWND);
        void (TForm1::*change)(HWND);
        void (TForm1::*exit)(HWND);
    };
    const Binding bindings[] = {
        {leRatio.get(), &TForm1::leRatioEnter, &TForm1::leRatioChange, &TForm1::leRatioExit},
        {leFuelGal.get(), &TForm1::leFuelGalEnter, &TForm1::leFuelGalChange, &TForm1::leFuelGalExit},
        {leFuelLit.get(), &TForm1::leFuelLitEnter, &TForm1::leFuelLitChange, &TForm1::leFuelLitExit},
        {leOilOz.get(), &TForm1::leOilOzEnter, &TForm1::leOilOzChange, &TForm1::leOilOzExit},
        {leOilML.get(), &TForm1::leOilMLEnter, &TForm1::leOilMLChange, &TForm1::leOilMLExit},
    };
    for (const Binding& binding : bindings) {
        TLabeledEdit* edit = binding.edit;
        edit->OnEnter = [this, edit, handler = binding.enter] { (this->*handler)(edit->Handle()); };
        edit->OnChange = [this, edit, handler = binding.change] { (this->*handler)(edit->Handle()); };
        edit->OnExit = [this, edit, handler = binding.exit] { (this->*handler)(edit->Handle()); };
    }
    rgMeasure->OnClick = [this] { rgMeasureClick(rgMeasure->Handle()); };
    SetWindowSubclass(stxLink, LinkProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TForm1::RunCreate()
{
    brenvix::RunFormCreate(*this, [this] { FormCreate(m_window); });
}

void TForm1::ShowFirstTime(int showCommand)
{
    // poScreenCenter: by the outer size, on the primary screen, never off
    // its top or left edge.
    RECT outer = {};
    GetWindowRect(m_window, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED || showCommand == SW_MINIMIZE) {
        ShowWindow(m_window, SW_SHOWNOACTIVATE);
        return;
    }
    ShowWindow(m_window, showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(m_window);
}

void TForm1::EndProgram()
{
    m_closing = true;
    PostQuitMessage(0);
}

std::string TForm1::Caption() const { return brenvix::FromWide(WindowText(m_window)); }

void TForm1::SetCaption(const std::string& caption) { SetWindowTextW(m_window, brenvix::ToWide(caption).c_str()); }

std::string TForm1::ProductCaption() const { return brenvix::FromWide(WindowText(stxProduct)); }

void TForm1::SetApplicationTitle(const std::string& title)
{
    brenvix::SetApplicationTitle(brenvix::ToWide(title));
    if (HWND application = GetWindow(m_window, GW_OWNER))
        SetWindowTextW(application, brenvix::ToWide(title).c_str());
}

bool TForm1::ReportError(const std::exception& error, const std::string& alternative) noexcept
{
    try {
        if (alternative.empty()) {
            brenvix::ShowErrorBox(m_window, error);
            return false;
        }
        return brenvix::ShowFailedCloseBox(m_window, error, brenvix::ToWide(alternative));
    } catch (...) {
        return false; // nothing is left to tell the user with
    }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TForm1*>(create->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    // The system called in here: nothing may unwind back into it.
    LRESULT result = 0;
    bool failed = true;
    brenvix::RunInBoundary([&] {
        result = form->HandleMessage(message, wParam, lParam);
        failed = false;
    });
    return failed ? 0 : result;
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam)))
            return TRUE;
        break;
    case WM_ENDSESSION:
        // Log-off or shutdown: the program ends without a close step, so
        // nothing is written.
        if (wParam)
            EndProgram();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

TLabeledEdit* TForm1::EditOf(HWND control) const
{
    if (!control)
        return nullptr;
    for (TLabeledEdit* edit : {leRatio.get(), leFuelGal.get(), leOilOz.get(), leFuelLit.get(), leOilML.get()}) {
        if (edit && edit->Handle() == control)
            return edit;
    }
    return nullptr;
}

void TForm1::OnCommand(int /*id*/, int code, HWND control)
{
    if (!control || !rgMeasure)
        return; // Return and Escape, which the dialog manager turns into IDOK and IDCANCEL: no keys of ours
    if (TLabeledEdit* edit = EditOf(control)) {
        if (code == EN_CHANGE)
            edit->ControlTextChanged();
        else if (code == EN_SETFOCUS)
            FocusArrived(control);
        return;
    }
    if (const int item = rgMeasure->IndexOf(control); item >= 0) {
        if (code == BN_SETFOCUS) {
            FocusArrived(control);
        } else if (code == BN_CLICKED) {
            // A click or an arrow key has checked the item; the selector
            // notifies only when it was not the selected one.
            rgMeasure->ItemClicked(control);
        }
        return;
    }
}

void TForm1::FocusArrived(HWND control)
{
    if (m_closing || control == m_activeControl)
        return;
    TLabeledEdit* previous = EditOf(m_activeControl);
    m_activeControl = control;
    if (previous && previous->OnExit)
        previous->OnExit();
    if (TLabeledEdit* next = EditOf(control); next && next->OnEnter)
        next->OnEnter();
}

void TForm1::RestoreFocus()
{
    HWND target = m_activeControl;
    if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(m_window, nullptr, FALSE);
    if (target)
        SetFocus(target);
}

void TForm1::OnActivate(WPARAM wParam)
{
    // Activation comes back to the control that had the focus, without
    // enter or exit: switching to another program and back, or a box of the
    // program closing, changes nothing in the window.
    if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
        RestoreFocus();
}

void TForm1::OnClose()
{
    if (m_closing)
        return;
    // A close step that failed has been reported; unless the user chose to
    // close without saving, the window stays open and usable, as it was.
    if (brenvix::RunFormClose(*this, [this](TCloseAction& action) { FormClose(m_window, action); }))
        EndProgram();
}

void TForm1::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    // The ratio panel: outer bevel raised, inner lowered, one pixel each.
    RECT bevel = pRatio;
    DrawEdge(dc, &bevel, EDGE_BUMP, BF_RECT);
    EndPaint(m_window, &paint);
}

LRESULT TForm1::OnCtlColorStatic(HDC dc, HWND control)
{
    const LRESULT brush =
        DefWindowProcW(m_window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    if (control == stxLink)
        SetTextColor(dc, GetSysColor(COLOR_HOTLIGHT));
    return brush;
}

bool TForm1::OnSetCursor(HWND control)
{
    if (control != stxLink)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

void TForm1::FormCreate(HWND /*sender*/) { brenvix::FormCreate(*this); }

void TForm1::FormClose(HWND /*sender*/, TCloseAction& action) { brenvix::FormClose(*this, action); }

void TForm1::leRatioEnter(HWND /*sender*/) { Calculator().leRatioEnter(); }
void TForm1::leRatioChange(HWND /*sender*/) { Calculator().leRatioChange(); }
void TForm1::leRatioExit(HWND /*sender*/) { Calculator().leRatioExit(); }
void TForm1::leFuelGalEnter(HWND /*sender*/) { Calculator().leFuelGalEnter(); }
void TForm1::leFuelGalChange(HWND /*sender*/) { Calculator().leFuelGalChange(); }
void TForm1::leFuelGalExit(HWND /*sender*/) { Calculator().leFuelGalExit(); }
void TForm1::leFuelLitEnter(HWND /*sender*/) { Calculator().leFuelLitEnter(); }
void TForm1::leFuelLitChange(HWND /*sender*/) { Calculator().leFuelLitChange(); }
void TForm1::leFuelLitExit(HWND /*sender*/) { Calculator().leFuelLitExit(); }
void TForm1::leOilOzEnter(HWND /*sender*/) { Calculator().leOilOzEnter(); }
void TForm1::leOilOzChange(HWND /*sender*/) { Calculator().leOilOzChange(); }
void TForm1::leOilOzExit(HWND /*sender*/) { Calculator().leOilOzExit(); }
void TForm1::leOilMLEnter(HWND /*sender*/) { Calculator().leOilMLEnter(); }
void TForm1::leOilMLChange(HWND /*sender*/) { Calculator().leOilMLChange(); }
void TForm1::leOilMLExit(HWND /*sender*/) { Calculator().leOilMLExit(); }
void TForm1::rgMeasureClick(HWND /*sender*/) { Calculator().rgMeasureClick(); }

void TForm1::stxLinkClick(HWND /*sender*/)
{
    // Whatever the shell makes of the request is its own affair: the window
    // shows nothing and changes nothing.
    brenvix::OpenWebAddress(m_window, brenvix::SiteAddress());
}
