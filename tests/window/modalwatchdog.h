#pragma once

// Watches for modal dialogs and popup menus while a test runs. A test that
// expects one says what to do with it (Expect); anything else that appears is
// closed at once and counted as a failure, so a stray message box can never
// hang the suite.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>

class ModalWatchdog {
public:
    ModalWatchdog()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
        m_timer.start();
    }

    // The next modal or popup widget goes to `handler`, which must close it.
    void Expect(std::function<void(QWidget*)> handler) { m_expected = std::move(handler); }

    // Widgets that appeared without being expected (each was closed).
    int Unexpected() const { return m_unexpected; }
    int Handled() const { return m_handled; }

private:
    void Check()
    {
        QWidget* widget = QApplication::activePopupWidget();
        if (!widget)
            widget = QApplication::activeModalWidget();
        if (!widget || !widget->isVisible())
            return;
        if (m_expected) {
            auto handler = std::move(m_expected);
            m_expected = nullptr;
            ++m_handled;
            handler(widget);
            return;
        }
        ++m_unexpected;
        widget->close();
    }

    QTimer m_timer;
    std::function<void(QWidget*)> m_expected;
    int m_unexpected = 0;
    int m_handled = 0;
};
