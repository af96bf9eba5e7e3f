#pragma once

// The companion's own failures. Throughout cli/ a function returns its result
// and raises when it cannot give one: one of these, or a conversion error of
// calculator/errors.h (EConvertError and the arithmetic ones). Only
// RunMixCommand turns them into messages and exit statuses, and the batch
// into answer lines.

#include <stdexcept>

namespace brenvix::cli {

// A command line, or a batch line, that cannot be run; the message is the
// one-line reason.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading the input or writing the output failed; the message says which and
// why, as in "cannot write the output: No space left on device".
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace brenvix::cli
