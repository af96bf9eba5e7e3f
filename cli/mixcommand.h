#pragma once

// brenvix-mix as a whole: the command line read, the mode run, the exit
// status chosen. main() only hands over the process's streams.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix::cli {

inline constexpr int kExitOk = 0;
// A conversion failed (its message on the error stream, as the window's
// error box words it), or reading or writing failed.
inline constexpr int kExitFailure = 1;
// The command line cannot be run: one line with the reason on the error
// stream.
inline constexpr int kExitUsage = 2;

struct MixStreams {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
};

// Runs brenvix-mix with the arguments after the program name and returns
// the exit status. The decimal separator is the locale's (LC_NUMERIC) for
// one conversion and the chart, and "." for the batch, unless --separator
// gives one. Writes no file; the batch answers each line as soon
// as it is read when `out` is a terminal.
int RunMixCommand(const std::vector<std::string>& args, const MixStreams& streams);

} // namespace brenvix::cli
