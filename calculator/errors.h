#pragma once

// The errors the program raises. Each carries its finished message text; the
// top-level error report shows it as it stands (adding a final period).
//
//   Exception
//   ├── EConvertError            a text that is not a number
//   └── EExternal
//       └── EMathError
//           ├── EZeroDivide      "Floating point division by zero"
//           ├── EInvalidOp       "Invalid floating point operation"
//           └── EOverflow        "Floating point overflow"

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace brenvix {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}

    const std::string& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The errors a conversion can end with instead of a result, in the order in
// which they are checked: a text that is not a number, then the arithmetic's.
enum class ConversionFault { None, NotANumber, Overflow, InvalidOp, ZeroDivide };

// Raising an error. Every program is built with C++ exceptions, and there
// Raise throws `error`. The web page's core is built without them: it keeps
// its download small, and the browsers are replacing the WebAssembly
// exception handling it would need. There Raise keeps `error` as the pending
// error of the event that is running and returns, and whatever raised it
// returns at once without doing more; the entry point of the event
// (form/boundary.h) reports it. Code that goes on after a call that may
// raise checks ErrorRaised() first, which is always false with exceptions.
#if defined(__cpp_exceptions)
template <typename E>
[[noreturn]] void Raise(E error)
{
    throw std::move(error);
}
inline constexpr bool ErrorRaised() { return false; }
#else
void KeepRaisedError(std::unique_ptr<Exception> error);
template <typename E>
void Raise(E error)
{
    KeepRaisedError(std::make_unique<E>(std::move(error)));
}
bool ErrorRaised();
// The pending error, which it hands over (none: null).
std::unique_ptr<Exception> TakeRaisedError();
#endif

// Raises the error of `fault`, which is not None: EConvertError
// "'<text>' is not a valid floating point value" for NotANumber (`text` the
// field's whole text), EOverflow, EInvalidOp or EZeroDivide.
//   (NotANumber, "1,5") -> EConvertError "'1,5' is not a valid floating point value"
void RaiseConversionFault(ConversionFault fault, std::string_view text);

// A message as every error report shows it (the window's error box, the
// command line, the web page): "." appended when the message is not empty and
// the first byte of its last character, read as unsigned 8-bit, is above 46
// (the code of "."). A message ending in a control character, a blank or one
// of "!" ... "." keeps its end; any other ending, every character outside
// ASCII included, gets the period.
//   "abc" -> "abc.", "abc?" -> "abc?.", "abc7" -> "abc7.", "abc/" -> "abc/.",
//   "abc." -> "abc.", "abc!" -> "abc!", "abc)" -> "abc)", "abc " -> "abc ",
//   "x\u00e9" -> "x\u00e9.", "" -> ""
inline std::string WithFinalPeriod(std::string_view message)
{
    std::string text(message);
    // In UTF-8 every byte of a character of several bytes, its first one as
    // well, is 0x80 or above, so the last byte decides as the first byte of
    // the last character does. A stray continuation byte, which a reader
    // shows as a replacement character, is a character of its own and is
    // decided by itself, not by a character before it.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace brenvix
