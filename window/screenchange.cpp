#include "window/screenchange.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace brenvix {
namespace {

// The screen's own pixels for a point or a rectangle in the layout's pixels
// on `screen`: Qt scales each screen about its top-left corner, which is the
// same in both.
QPoint ToScreenPixels(QPoint point, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const double factor = screen.devicePixelRatio();
    return origin + QPoint(static_cast<int>(std::lround((point.x() - origin.x()) * factor)),
                           static_cast<int>(std::lround((point.y() - origin.y()) * factor)));
}

QPoint FromScreenPixels(QPoint point, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const double factor = screen.devicePixelRatio();
    return origin + QPoint(static_cast<int>(std::lround((point.x() - origin.x()) / factor)),
                           static_cast<int>(std::lround((point.y() - origin.y()) / factor)));
}

QSize ToScreenPixels(QSize size, const QScreen& screen)
{
    const double factor = screen.devicePixelRatio();
    return {static_cast<int>(std::lround(size.width() * factor)),
            static_cast<int>(std::lround(size.height() * factor))};
}

QRect ToScreenPixels(const QRect& rect, const QScreen& screen)
{
    return {ToScreenPixels(rect.topLeft(), screen), ToScreenPixels(rect.size(), screen)};
}

// Fixes the window's size again: Qt hands the size hints to the window
// system only when the minimum or maximum size changes, so both are let go
// and set anew, which recomputes them at the screen's scale now in effect.
//
// Qt tells a window's screen by the window's centre. Resized about its
// top-left corner, a window that straddles two screens could have its centre
// put back on the other screen, whose refit would bring it here again, and so
// on without end; so when the new size would move the centre off `screen`,
// the window is moved to keep its centre where it is. A window wholly on one
// screen keeps its top-left corner.
void Refit(QWidget& window, const QWindow& handle, const QScreen& screen)
{
    const QSize size = window.minimumSize();
    // The native window's geometry is already in `screen`'s layout pixels;
    // the widget's own is still in the old screen's.
    const QRect before = ToScreenPixels(handle.geometry(), screen);
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setFixedSize(size);

    const QSize after = ToScreenPixels(size, screen);
    const QRect area = ToScreenPixels(screen.geometry(), screen);
    if (area.contains(QRect(before.topLeft(), after).center()) || !area.contains(before.center()))
        return;
    QPoint topLeft = before.center() - QPoint(after.width() / 2, after.height() / 2);
    // Never above or left of every screen, where the caption could not be
    // reached.
    QRect desktop;
    for (const QScreen* sibling : screen.virtualSiblings())
        desktop |= ToScreenPixels(sibling->geometry(), *sibling);
    topLeft.setX(std::max(topLeft.x(), desktop.left()));
    topLeft.setY(std::max(topLeft.y(), desktop.top()));
    window.setGeometry(QRect(FromScreenPixels(topLeft, screen), size));
}

// The window's screen is known from its native window, which exists once it
// is first shown.
class ScreenChangeWatcher : public QObject {
public:
    explicit ScreenChangeWatcher(QWidget& window) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show && !m_connected) {
            if (QWindow* handle = m_window.windowHandle()) {
                m_connected = true;
                connect(handle, &QWindow::screenChanged, this, [this, handle](QScreen* screen) {
                    if (screen)
                        Refit(m_window, *handle, *screen);
                });
            }
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_connected = false;
};

} // namespace

void RefitOnScreenChange(QWidget& window) { new ScreenChangeWatcher(window); }

} // namespace brenvix
