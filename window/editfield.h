#pragma once

// A labeled edit as the calculator sees it: one of its text fields. The
// calculator's writes are the program's writes to the edit (with the change
// notification, and the text shown from its start); QLineEdit's own setText
// is not reachable through this, so the two cannot be confused.

#include "calculator/fields.h"

class TLabeledEdit;

namespace brenvix {

class EditField : public TextField {
public:
    explicit EditField(TLabeledEdit& edit) : m_edit(edit) {}

    std::string Text() const override;
    void SetText(const std::string& text) override;
    // The edit's own visibility, whether or not the window is shown yet.
    bool Visible() const override;
    void SetVisible(bool visible) override;

private:
    TLabeledEdit& m_edit;
};

} // namespace brenvix
