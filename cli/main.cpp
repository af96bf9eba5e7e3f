// brenvix-mix: the calculator's arithmetic for scripts and the workshop wall.
#include "calculator/extended.h"
#include "cli/mixcommand.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    brenvix::extended::ResetFloatingPointMode();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return brenvix::cli::RunMixCommand(args, {stdin, stdout, stderr});
}
