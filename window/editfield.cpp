/*
 * Adapts a Qt edit to the calculator's text field, converting between UTF-8 strings and QString.
 */
#include "window/editfield.h"

#include "window/tlabelededit.h"

namespace brenvix {

std::string EditField::Text() const { return m_edit.text().toStdString(); }

void EditField::SetText(const std::string& text) { m_edit.WriteText(QString::fromStdString(text)); }

// isVisible() would be false while the parent is still hidden.
bool EditField::Visible() const { return m_edit.isVisibleTo(m_edit.parentWidget()); }

void EditField::SetVisible(bool visible) { m_edit.setVisible(visible); }

} // namespace brenvix
