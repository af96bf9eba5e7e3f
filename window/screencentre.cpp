#include "window/screencentre.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace brenvix {
namespace {

// The frame the window manager has put around `window`. Asked of the window
// system each time: QWidget's own copy is refreshed only by the next move or
// resize, and may still hold the empty frame of the moment before the window
// manager framed the window.
QMargins FrameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* target = window.screen();
    if (!target)
        return;
    const QRect area = target->geometry();
    const QMargins frame = FrameMargins(window);
    const QSize outer = window.size().grownBy(frame);
    const int left = std::max(0, (area.width() - outer.width()) / 2);
    const int top = std::max(0, (area.height() - outer.height()) / 2);
    // Placed by its client area: how a frame position is read depends on
    // what Qt believes of the frame at the moment, which may lag behind.
    window.setGeometry(QRect(area.topLeft() + QPoint(left + frame.left(), top + frame.top()), window.size()));
}

class FirstShowCentre : public QObject {
public:
    explicit FirstShowCentre(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            CentreOnScreen(m_window);
            // The frame the window manager adds is known only once the
            // window is mapped; centre again then, by the outer size.
            m_framePending = true;
        } else if (m_framePending && (event->type() == QEvent::WindowActivate || event->type() == QEvent::Move) &&
                   !FrameMargins(m_window).isNull()) {
            m_framePending = false;
            CentreOnScreen(m_window);
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_placed = false;
    bool m_framePending = false;
};

} // namespace

void CentreWhenFirstShown(QWidget& window) { new FirstShowCentre(window); }

} // namespace brenvix
