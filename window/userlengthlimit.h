#pragma once

// The length limit of an edit that binds the user only. QLineEdit's own
// maxLength also cuts texts set by the program, so an edit that must show a
// longer program text whole uses this validator instead: it judges each user
// change against the text that stood before it, the way a native edit control
// judges an insertion against its limit.

#include <QString>
#include <QValidator>

#include <optional>

namespace brenvix {

class UserLengthLimit : public QValidator {
    Q_OBJECT
public:
    // Precondition: maxLength >= 1.
    UserLengthLimit(int maxLength, QObject* parent);

    int MaxLength() const { return m_maxLength; }

    // The text that stood before the change being validated; the edit keeps it
    // current after every change it accepts.
    void SetStandingText(const QString& text) { m_standing = text; }

    // While set, every text is accepted whole: program writes are not bound.
    void SetBypass(bool bypass) { m_bypass = bypass; }

    // The edited text that the last validation of a user change rejected
    // (empty when it accepted). Undo and redo override a rejection; the edit
    // uses this to notice that.
    const QString& LastRejected() const { return m_lastRejected; }

    // The edit that results when the user turns `standing` into `edited`:
    // characters removed are always removed; characters inserted are cut to
    // the room the limit leaves once the removed ones are gone; nullopt when
    // an insertion finds no room at all (the change is refused whole).
    // `cursor` receives the caret position after a cut insertion. Examples
    // with limit 3: "12" + "345" typed at the end gives "123"; "123" + "4"
    // is refused; "1000" with the last "0" deleted gives "100"; "1000" with
    // everything selected and "5" typed gives "5".
    static std::optional<QString> Fit(const QString& standing, const QString& edited, int maxLength, int& cursor);

    State validate(QString& input, int& pos) const override;

private:
    int m_maxLength;
    QString m_standing;
    bool m_bypass = false;
    mutable QString m_lastRejected;
};

} // namespace brenvix
