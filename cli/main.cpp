// brenvix-mix: the calculator's arithmetic for scripts and the workshop wall.
#include "cli/mixcommand.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include "system/widetext.h"

#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Run(const std::vector<std::string>& args) { return brenvix::cli::RunMixCommand(args, {stdin, stdout, stderr}); }

} // namespace

#ifdef _WIN32
// The wide entry (linked with -municode): the arguments arrive as the UTF-16
// the user typed, whatever the ANSI code page, and become UTF-8 here once. A
// UTF-8 code page in the manifest would do the same only from Windows 10
// 1903 on.
int wmain(int argc, wchar_t** argv)
{
    // The standard streams start in text mode: every LF written would become
    // CR LF, and reading would stop at the first Ctrl-Z, losing the rest of
    // a batch without a word. The batch's bytes are the same on every system.
    for (std::FILE* stream : {stdin, stdout, stderr})
        _setmode(_fileno(stream), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(brenvix::FromWide(argv[i]));
    return Run(args);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)); }
#endif
