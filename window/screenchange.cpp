#include "window/screenchange.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace brenvix {
namespace {

// Fixes the window's size again: Qt hands the size hints to the window
// system only when the minimum or maximum size changes, so both are let go
// and set anew, which recomputes them at the screen's scale now in effect.
void Refit(QWidget& window)
{
    const QSize size = window.minimumSize();
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setFixedSize(size);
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
                connect(handle, &QWindow::screenChanged, this, [this] { Refit(m_window); });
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
