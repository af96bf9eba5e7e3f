#pragma once

// A single-line edit with an attached label (EditLabel) that stands to its
// right, and one of the calculator's text fields (calculator/fields.h): the
// program writes it with SetText, which shows the text and delivers OnChange
// from our own code once Qt has taken the text.
//
// Notifications (plain functions, bound by the window):
// - OnChange: once for every program write (SetText) that changes the text;
//   once for every user change (typing, deleting, cutting, pasting, undo,
//   context-menu commands) that leaves a different text; never on showing,
//   never for a change that leaves the text as it was.
// - OnFocusArrived: when the edit gains the keyboard focus by the user's
//   doing (Tab, Shift+Tab, a press, a focused widget hidden); not when the
//   window is activated again (a message box closed, another application
//   left) nor after a context menu. The form then runs the exit notification
//   of the control that had the focus and the enter notification of this one
//   (form/form.h). Qt selects the whole text on Tab and Shift+Tab first.
// A user change of the text runs inside the error boundary; the changes of
// program writes propagate to the writer, which runs inside one.

#include "calculator/fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

namespace brenvix {
class UserLengthLimit;
}

class TLabeledEdit : public QLineEdit, public brenvix::TextField {
    Q_OBJECT
public:
    // Builds the edit and its label as children of `parent`, both shown.
    // Deleting the edit deletes its label.
    explicit TLabeledEdit(QWidget* parent);
    ~TLabeledEdit() override;

    // The attached label: same parent, placed right of the edit by
    // brenvix::LabelPlace (form/layout.h), sized to its caption; hidden,
    // shown, disabled and enabled with the edit.
    QLabel* EditLabel() const { return m_label; }
    void SetLabelCaption(const QString& caption);

    // 0: no limit. Otherwise typing and pasting are cut to fit; a longer text
    // written by the program stands whole, and deletions from it are allowed.
    int MaxLength() const;
    void SetMaxLength(int maxLength);

    std::function<void()> OnFocusArrived;

    // Program writes go through SetText (the text shown from its start, as a
    // native edit shows it); QLineEdit's setText would bypass the length
    // limit's bookkeeping and OnChange.
    void setText(const QString& text) = delete;

    // Shows and hides the label with the edit.
    void setVisible(bool visible) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandleTextChanged(const QString& text);
    void PlaceLabel();
    void FitLabelToCaption();
    void ReplaceTextQuietly(const QString& text);
    void ShowText(const std::string& text) override;
    void ShowVisible(bool visible) override { setVisible(visible); }

    QPointer<QLabel> m_label;
    brenvix::UserLengthLimit* m_limit = nullptr;
    bool m_programWrite = false;
};
