#pragma once

// The backslash escapes of batch texts, so that any amount text, tabs and
// line ends included, fits on one line of the batch protocol:
//   \\  backslash     \t  tab     \n  line feed     \r  carriage return
//   \xHH  the byte with the two hexadecimal digits HH (either letter case)

#include <string>
#include <string_view>

namespace brenvix::cli {

// Replaces `out` with `text`, its escapes resolved. Raises UsageError with
// the reason when `text` cannot be read (an unknown escape, a backslash at
// the end, \x without two hexadecimal digits); `out` is then unspecified.
//   "1\\t2" -> "1<TAB>2", "\\x41" -> "A", "a\\\\b" -> "a\\b"
//   "\\q", "\\", "\\x4" -> UsageError
void UnescapeBatchText(std::string_view text, std::string& out);

// Appends `text` with backslash, tab, line feed and carriage return written
// as \\, \t, \n, \r and every other byte below 32, and 127, as \xHH (upper
// case). Bytes from 128 up pass unchanged, so UTF-8 text stays readable.
// UnescapeBatchText reads the result back to `text`.
void AppendEscapedBatchText(std::string& out, std::string_view text);

} // namespace brenvix::cli
