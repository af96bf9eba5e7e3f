#pragma once

class QObject;

namespace brenvix {

// SIGTERM and SIGHUP (a desktop without a session manager, a closed
// terminal, the system shutting down) end the event loop, as a Quit at the
// end of a session does: nothing is written, nothing is asked. The
// notifier that does it is a child of `parent`. Where no pipe can be made,
// the signals keep their default action.
void EndOnTerminationSignals(QObject* parent);

} // namespace brenvix
