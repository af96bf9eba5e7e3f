/*
 * RunMix gives RunMixCommand three temporary streams and keeps its status; ReadBack then turns the
 * two output streams into strings before all three are closed.
 */
#pragma once

// Runs brenvix-mix in-process on temporary files in place of the standard
// streams, and returns what it wrote.

#include "cli/mixcommand.h"

#include <cstdio>
#include <string>
#include <vector>

namespace brenvix::cli {

struct MixRunResult {
    int status;
    std::string out;
    std::string err;
};

inline std::string ReadBack(std::FILE* file)
{
    // The stream stands at the end of what was written, so without the rewind nothing would be
    // read.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}

inline MixRunResult RunMix(const std::vector<std::string>& args, const std::string& input = "")
{
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    // The command must find the input from its first byte.
    std::rewind(in);
    MixRunResult result;
    result.status = RunMixCommand(args, {in, out, err});
    result.out = ReadBack(out);
    result.err = ReadBack(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return result;
}

} // namespace brenvix::cli
