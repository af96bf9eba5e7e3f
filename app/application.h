#pragma once

namespace brenvix {

// The whole program: start-up, the event loop and shutdown. The command line
// is not read (argv[0] alone reaches Qt). Returns the exit code, always 0.
int RunApplication(char* programName);

} // namespace brenvix
