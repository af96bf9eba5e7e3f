#pragma once

// One line of text in a control of its own. It sizes itself to its caption
// (brenvix::StaticTextSize, keeping its left and top edges), takes
// no focus, and reports a left click (press and release over it) through
// OnClick, run inside the error boundary.

#include <QLabel>

#include <functional>

class TStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TStaticText(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);

    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitToCaption();

    bool m_pressed = false;
};
