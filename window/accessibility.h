#pragma once

// What Qt's own accessibility does not tell a screen reader of this window as
// it expects:
// - the main window is a plain widget, which Qt presents as a filler without
//   a title; it is a frame named by its caption, whose title a screen reader
//   can read out;
// - the link is a static text, which Qt presents as a label; it is a link,
//   which a screen reader can activate (it stays out of the Tab order);
// - the announcer (window/announcer.h) is a notification;
// - an edit's enter handler may empty the edit as it takes the focus, and Qt
//   tells of the focus only after that: a screen reader then follows the
//   caret into the edit as if the user had stayed there and never says where
//   the user now is. The focus is told before the edit changes.

class QWidget;

namespace brenvix {

// Gives the window, the link and the announcer their accessible roles. Once
// per program; later calls do nothing.
void InstallAccessibleRoles();

// Tells a screen reader that `widget` has the focus, now, ahead of what its
// focus-in handling changes; Qt's own telling, which follows, is held back.
// Called at the start of the widget's focusInEvent. Nothing is done while no
// screen reader listens.
void TellFocusFirst(QWidget& widget);

} // namespace brenvix
