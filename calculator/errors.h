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
#include <string>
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

} // namespace brenvix
