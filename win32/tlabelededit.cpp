#include "win32/tlabelededit.h"

#include "system/widetext.h"

#include <utility>

TLabeledEdit::TLabeledEdit(HWND edit, HWND label) : m_edit(edit), m_label(label)
{
    // An edit's default limit would also cut a long pasted text; the amount
    // edits have no limit of their own.
    SendMessageW(m_edit, EM_SETLIMITTEXT, 0, 0);
}

void TLabeledEdit::ShowText(const std::string& text)
{
    // The edit reports the new text as a change; that report is the
    // program's own and SetText notifies it.
    const bool wasShowing = std::exchange(m_showing, true);
    SetWindowTextW(m_edit, brenvix::ToWide(text).c_str());
    SendMessageW(m_edit, EM_SETSEL, 0, 0);
    SendMessageW(m_edit, EM_SCROLLCARET, 0, 0);
    m_showing = wasShowing;
}

void TLabeledEdit::ShowVisible(bool visible)
{
    const int command = visible ? SW_SHOWNA : SW_HIDE;
    ShowWindow(m_edit, command);
    ShowWindow(m_label, command);
}

void TLabeledEdit::SetMaxLength(int length) { SendMessageW(m_edit, EM_SETLIMITTEXT, static_cast<WPARAM>(length), 0); }

void TLabeledEdit::ControlTextChanged()
{
    if (m_showing)
        return;
    const int length = GetWindowTextLengthW(m_edit);
    std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
    wide.resize(static_cast<std::size_t>(GetWindowTextW(m_edit, wide.data(), length + 1)));
    UserChangedText(brenvix::FromWide(wide));
}
