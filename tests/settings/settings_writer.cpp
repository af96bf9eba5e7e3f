// The settings write of one close, as a process of its own, so that the fault
// tests can kill it, inject errors into its system calls, limit its file size
// or run it as another user or in a private mount.
//
//   settings_writer <path> <measure> <ratio>
//       writes "Measure" and "Ratio" in "Defaults" in one write, as the close
//       does, and releases the store; prints "ok", or "error: <message>
//       (<reason>)" and exits 1 when the write fails. The write is bracketed
//       by access() calls on paths under /brenvix-fault-window/ ("begin",
//       "end"), so that a trace tells its system calls from those of start
//       and exit.
//   settings_writer --loop <path>
//       closes without end: Measure=1 and Ratio=50, then Measure=0 and
//       Ratio=40, and over again, printing "ready" once and then "w" after
//       every close.
#include "settings/tinifile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

void Mark(const char* where)
{
    // A call of its own kind on a path that exists nowhere: a trace shows the
    // name, and it changes nothing.
    ::access(where, F_OK);
}

void Say(std::string_view line)
{
    std::string text(line);
    text += '\n';
    // Unbuffered, so that a killed writer has said all it had finished.
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

bool ParseInt(std::string_view text, std::int32_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The close's one write of both values.
void WriteBoth(brenvix::TIniFile& store, std::int32_t measure, std::int32_t ratio)
{
    const brenvix::IntSetting values[] = {{"Measure", measure}, {"Ratio", ratio}};
    store.WriteInts("Defaults", values);
}

int Close(const std::string& path, std::int32_t measure, std::int32_t ratio)
{
    brenvix::TIniFile store(path);
    try {
        Mark("/brenvix-fault-window/begin");
        WriteBoth(store, measure, ratio);
        store.Release();
        Mark("/brenvix-fault-window/end");
    } catch (const brenvix::EIniFileException& e) {
        Say("error: " + e.Message() + " (" + e.Reason().message() + ")");
        return 1;
    }
    Say("ok");
    return 0;
}

[[noreturn]] void Loop(const std::string& path)
{
    brenvix::TIniFile store(path);
    Say("ready");
    for (;;) {
        WriteBoth(store, 1, 50);
        Say("w");
        WriteBoth(store, 0, 40);
        Say("w");
    }
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::string_view(argv[1]) == "--loop")
            Loop(argv[2]);
        std::int32_t measure = 0;
        std::int32_t ratio = 0;
        if (argc == 4 && ParseInt(argv[2], measure) && ParseInt(argv[3], ratio))
            return Close(argv[1], measure, ratio);
    } catch (const brenvix::Exception& e) {
        Say("error: " + e.Message());
        return 1;
    }
    std::fputs("usage: settings_writer <path> <measure> <ratio> | --loop <path>\n", stderr);
    return 2;
}
