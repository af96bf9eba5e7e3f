// Holds wine's desktop open for a whole test run (tools/windows.sh). wine
// starts its desktop process for the first program that asks for the desktop,
// handing it that program's standard streams, and ends it a second after the
// last program using the desktop has gone. Without a holder every window test
// started it afresh (seconds on a loaded machine), and CTest then waited for
// it to end, as it held the test's output. Asked for once here, with this
// program's streams, it stays until this program's standard input ends.
//   hold_desktop.exe   prints "ready" once the desktop is up, then waits

#include <windows.h>

#include <cstdio>

int main()
{
    if (!GetDesktopWindow())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    return 0;
}
