#include "window/tlabelededit.h"

#include "form/boundary.h"
#include "form/layout.h"
#include "window/accessibility.h"
#include "window/userfocus.h"
#include "window/userlengthlimit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScopedValueRollback>

#include <limits>

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), m_label(new QLabel(parent))
{
    // The amount edits have no limit of their own; QLineEdit's default of
    // 32767 would also cut program texts.
    QLineEdit::setMaxLength(std::numeric_limits<int>::max());
    m_label->installEventFilter(this);
    connect(this, &QLineEdit::textChanged, this, &TLabeledEdit::HandleTextChanged);
}

TLabeledEdit::~TLabeledEdit()
{
    // The label is the parent's child, so that it lays out beside the edit,
    // but it belongs with the edit.
    if (m_label) {
        m_label->removeEventFilter(this);
        delete m_label;
    }
}

void TLabeledEdit::SetLabelCaption(const QString& caption)
{
    if (!m_label)
        return;
    m_label->setText(caption);
    FitLabelToCaption();
}

int TLabeledEdit::MaxLength() const { return m_limit ? m_limit->MaxLength() : 0; }

void TLabeledEdit::SetMaxLength(int maxLength)
{
    setValidator(nullptr);
    delete m_limit;
    m_limit = nullptr;
    if (maxLength > 0) {
        m_limit = new brenvix::UserLengthLimit(maxLength, this);
        m_limit->SetStandingText(text());
        setValidator(m_limit);
    }
}

void TLabeledEdit::ShowText(const std::string& text)
{
    ReplaceTextQuietly(QString::fromStdString(text));
    // Qt leaves the cursor at the end, so an edit without the focus would
    // show only the tail of a text wider than the box ("333333333333" for
    // 333.333333333333). The program's texts are shown from their start.
    setCursorPosition(0);
}

void TLabeledEdit::ReplaceTextQuietly(const QString& text)
{
    QScopedValueRollback<bool> marker(m_programWrite, true);
    if (m_limit)
        m_limit->SetBypass(true);
    QLineEdit::setText(text);
    if (m_limit) {
        m_limit->SetBypass(false);
        m_limit->SetStandingText(text);
    }
}

void TLabeledEdit::setVisible(bool visible)
{
    QLineEdit::setVisible(visible);
    if (m_label)
        m_label->setVisible(visible);
}

void TLabeledEdit::HandleTextChanged(const QString& text)
{
    // The echo of a program write; SetText notifies for it.
    if (m_programWrite)
        return;
    if (m_limit) {
        m_limit->SetStandingText(text);
        if (text == m_limit->LastRejected()) {
            // Undo or redo brought back a text that the limit had refused;
            // Qt then stops reverting refused changes until its next accepted
            // one. Setting the text afresh (as the program, without a
            // notification) puts that right.
            ReplaceTextQuietly(QString());
            ReplaceTextQuietly(text);
        }
    }
    // Qt also reports a selection replaced by the same text, which the field
    // does not count as a change.
    brenvix::RunInBoundary([this, &text] { UserChangedText(text.toStdString()); });
}

void TLabeledEdit::focusInEvent(QFocusEvent* event)
{
    const bool moved = IsUserFocusChange(event->reason());
    // The enter handler may empty the edit: a screen reader hears of the
    // focus first, so that it says where the user now is.
    if (moved)
        brenvix::TellFocusFirst(*this);
    // The base selects the whole text on Tab and Shift+Tab, before the form
    // hears of it.
    QLineEdit::focusInEvent(event);
    if (moved && OnFocusArrived)
        OnFocusArrived();
}

void TLabeledEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_label)
        m_label->setEnabled(isEnabledTo(parentWidget()));
}

bool TLabeledEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label) {
        if (event->type() == QEvent::Resize)
            PlaceLabel();
        else if (event->type() == QEvent::FontChange)
            FitLabelToCaption();
    }
    return QLineEdit::eventFilter(watched, event);
}

void TLabeledEdit::FitLabelToCaption()
{
    // The label is exactly as large as its text.
    if (!m_label)
        return;
    const QFontMetrics metrics(m_label->font());
    m_label->resize(metrics.horizontalAdvance(m_label->text()), metrics.height());
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    if (!m_label)
        return;
    const QRect edit = geometry();
    const brenvix::Place place =
        brenvix::LabelPlace({edit.x(), edit.y(), edit.width(), edit.height()}, {m_label->width(), m_label->height()});
    m_label->move(place.left, place.top);
}
