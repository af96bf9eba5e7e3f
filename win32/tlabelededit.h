#pragma once

// A single-line edit with its label, as the calculator's TextField. The label
// is a static text created just before the edit, so that it follows the edit
// in tab order and a screen reader (MSAA) names the edit after it.

#include "calculator/fields.h"

#include <windows.h>

#include <functional>
#include <string>

class TLabeledEdit : public brenvix::TextField {
public:
    // Takes over `edit` and `label`, which the window has created and owns.
    TLabeledEdit(HWND edit, HWND label);

    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    HWND Handle() const { return m_edit; }
    HWND EditLabel() const { return m_label; }

    std::string Text() const override { return m_text; }
    // The same text does nothing; a different one is shown from its start
    // and then notified once, from this call, so that an error raised by the
    // notification unwinds through the program's frames only.
    void SetText(const std::string& text) override;

    bool Visible() const override { return m_visible; }
    // The label is shown and hidden with the edit.
    void SetVisible(bool visible) override;

    // Typing is limited to `length` characters; program texts are not
    // (the edit control's own limit binds the user only).
    void SetMaxLength(int length);

    // The edit reported a change of its text (EN_CHANGE). A change that the
    // user made is notified once; one caused by SetText is not notified
    // again, and neither is a text equal to the last one.
    void ControlTextChanged();

private:
    void ShowText(const std::string& text);

    HWND m_edit;
    HWND m_label;
    std::string m_text;
    bool m_visible = true;
    bool m_showing = false;
};
