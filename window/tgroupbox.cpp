/*
 * Builds a captioned group box that neither keyboard nor mouse can focus.
 */
#include "window/tgroupbox.h"

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
}
