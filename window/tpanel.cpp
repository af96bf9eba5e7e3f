/*
 * Each paint draws two nested one-pixel frames, the second inset by one pixel so the first stays
 * visible.
 */
#include "window/tpanel.h"

#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect outer = rect();
    qDrawShadePanel(&painter, outer, palette(), false, 1);
    qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), true, 1);
}
