#pragma once

// A container drawn as a frame with its caption set into the top edge. It
// takes no focus and raises no events; a click on it moves no focus.

#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TGroupBox(const QString& caption, QWidget* parent);
};
