#include "window/announcer.h"

namespace brenvix {

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
    hide();
}

void Announcer::Announce(const QString& text)
{
    // Hidden first, so that every new amount shows it again: showing is
    // what a screen reader speaks.
    hide();
    setAccessibleName(text);
    if (!text.isEmpty())
        show();
}

} // namespace brenvix
