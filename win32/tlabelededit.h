#pragma once

// A single-line edit with its label, as the calculator's TextField. The label
// is a static text created just before the edit, so that it follows the edit
// in tab order and a screen reader (MSAA) names the edit after it.

#include "calculator/fields.h"

#include <windows.h>

#include <string>

class TLabeledEdit : public brenvix::TextField {
public:
    // Takes over `edit` and `label`, which the window has created and owns.
    TLabeledEdit(HWND edit, HWND label);

    HWND Handle() const { return m_edit; }
    HWND EditLabel() const { return m_label; }

    // Typing is limited to `length` characters; program texts are not
    // (the edit control's own limit binds the user only).
    void SetMaxLength(int length);

    // The edit reported a change of its text (EN_CHANGE). A change that the
    // user made is notified once; the edit's report of a text the program
    // shows is not, since SetText notifies from the program's own frames.
    void ControlTextChanged();

private:
    // Shown from its start, also when it is wider than the box.
    void ShowText(const std::string& text) override;
    // The label is shown and hidden with the edit.
    void ShowVisible(bool visible) override;

    HWND m_edit;
    HWND m_label;
    bool m_showing = false;
};
