#pragma once

// A single-line edit with an attached label (EditLabel) that stands to its
// right. The calculator reaches it as a text field through EditField
// (window/editfield.h).
//
// Notifications (plain functions, bound by the window):
// - OnChange: once for every program write (WriteText) that changes the text,
//   delivered synchronously after Qt has taken the text, from our own code;
//   once for every user change (typing, deleting, cutting, pasting, undo,
//   context-menu commands) that leaves a different text; never on showing,
//   never for a change that leaves the text as it was.
// - OnEnter / OnExit: when the edit gains or loses the keyboard focus by the
//   user's doing (Tab, Shift+Tab, a press, a hidden focus widget); not when the
//   window is deactivated and reactivated (a message box, another
//   application) nor around a context menu. Qt runs the old widget's OnExit to
//   completion before the new one's OnEnter.
// Every notification caused by the user runs inside the error boundary; those
// of program writes propagate to the writer, which runs inside one.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <functional>

namespace brenvix {
class UserLengthLimit;
}

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
public:
    // The label gap between the edit's right edge and the label.
    static constexpr int LabelSpacing = 3;

    // Builds the edit and its label as children of `parent`, both shown.
    // Deleting the edit deletes its label.
    explicit TLabeledEdit(QWidget* parent);
    ~TLabeledEdit() override;

    // The attached label: same parent, left = edit right + LabelSpacing, top =
    // edit top + (edit height - label height) div 2, sized to its caption;
    // hidden, shown, disabled and enabled with the edit.
    QLabel* EditLabel() const { return m_label; }
    void SetLabelCaption(const QString& caption);

    // 0: no limit. Otherwise typing and pasting are cut to fit; a longer text
    // written by the program stands whole, and deletions from it are allowed.
    int MaxLength() const;
    void SetMaxLength(int maxLength);

    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

    // A program write: a different text replaces the old one with the cursor
    // at its start, so the box shows the text's beginning (as a native edit
    // does), then OnChange runs; the same text does nothing. The user's own
    // edits keep their cursor.
    void WriteText(const QString& text);
    // QLineEdit's setText would bypass the length limit's bookkeeping and
    // OnChange: the program writes with WriteText.
    void setText(const QString& text) = delete;

    // Shows and hides the label with the edit.
    void setVisible(bool visible) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandleTextChanged(const QString& text);
    void PlaceLabel();
    void FitLabelToCaption();
    void ReplaceTextQuietly(const QString& text);
    static bool IsUserFocusChange(Qt::FocusReason reason);

    QPointer<QLabel> m_label;
    brenvix::UserLengthLimit* m_limit = nullptr;
    // The text last seen; a user change that leaves it as it was is no change.
    QString m_lastText;
    bool m_programWrite = false;
};
