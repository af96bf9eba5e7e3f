#pragma once

// What the window tells a screen reader of its own accord: the other amount
// as it appears (brenvix::Form::AnnounceAmount). It stands in the window as
// a notification that only a screen reader meets: no size, no paint, no
// focus. A desktop screen reader speaks a notification as it is shown, after
// what it is saying and without moving the focus.

#include <QWidget>

namespace brenvix {

class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    // Shows the notification anew with `text` as its name; an empty text
    // hides it, so that no amount that is gone stays there to be found.
    void Announce(const QString& text);
};

} // namespace brenvix
