#pragma once

// The batch mode: one conversion per input line, one answer per line.
//
// Input line:   RATIO <TAB> FIELD <TAB> TEXT
//   RATIO by the ratio text rules, FIELD one of fuel-gal, oil-oz, fuel-l,
//   oil-ml, TEXT the rest of the line with the escapes of batchescapes.h.
//   A line ends with a line feed, with CR LF, or at the end of the input; a
//   carriage return meant as text is written \r.
// Output line:  ok <TAB> TEXT          the partner field's text
//               empty                  TEXT was empty, so the partner is
//               error <TAB> CLASS <TAB> MESSAGE
//   CLASS is EConvertError, EOverflow, EInvalidOp or EZeroDivide and MESSAGE
//   the error's message (without the period the window's error box adds);
//   a line that does not follow the form gives CLASS "usage" and the reason.
//   TEXT and MESSAGE carry the same escapes as the input.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix::cli {

class BatchRunner {
public:
    // The longest input line read as such; a longer one is answered with a
    // usage error and skipped to its end, so that a stray binary stream
    // cannot exhaust the memory.
    static constexpr std::size_t kMaxLineLength = 1 << 20;

    // `separator` is the decimal separator of the amounts, one character
    // (IsSingleCharacter).
    explicit BatchRunner(std::string separator) : m_separator(std::move(separator)) {}

    // Converts one input line, given without its line feed, as the window
    // converts what is typed into FIELD, and appends the output line with its
    // line feed.
    void ProcessLine(std::string_view line, std::string& out);

    // Answers every line of `inFd` on `out` until the input ends; a last
    // line without a line feed counts, and one carriage return at the end of
    // a line is taken as part of its ending. The output is handed over (and
    // flushed) in large blocks, and also after each block read from the
    // input (before the next read, which may wait), so that a program that
    // feeds one line and waits for its answer is served; with
    // `flushEachLine` (an interactive terminal) after every line.
    // Raises IoError when the input cannot be read or the output written.
    void Run(int inFd, std::FILE* out, bool flushEachLine);

private:
    std::string m_separator;
    std::string m_text; // the unescaped text of the current line
};

} // namespace brenvix::cli
