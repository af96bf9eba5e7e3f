#include "window/tstatictext.h"

#include "form/boundary.h"
#include "form/layout.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

TStaticText::TStaticText(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitToCaption();
}

void TStaticText::SetCaption(const QString& caption)
{
    setText(caption);
    FitToCaption();
}

void TStaticText::FitToCaption()
{
    const QFontMetrics metrics(font());
    const brenvix::Size size = brenvix::StaticTextSize(metrics.horizontalAdvance(text()), metrics.height());
    resize(size.width, size.height);
}

void TStaticText::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    // Every button is accepted, so no press travels on to the parent widget.
    event->accept();
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool clicked = m_pressed && rect().contains(event->position().toPoint());
    // Cleared before OnClick runs, so a handler that processes further events finds no press
    // pending.
    m_pressed = false;
    if (clicked)
        brenvix::RunInBoundary(OnClick);
}

void TStaticText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitToCaption();
}
