#pragma once

// A plain container framed by a raised outer bevel and a lowered inner one,
// each one pixel wide. It shows no caption, takes no focus and raises no
// events.

#include <QWidget>

class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
