#pragma once

#include <windows.h>

namespace brenvix {

// The whole program: start-up, the message loop and shutdown. The command
// line is not read; `showCommand` is the launch request (minimised,
// maximised or normal). Returns the exit code, always 0.
int RunApplication(HINSTANCE instance, int showCommand);

} // namespace brenvix
