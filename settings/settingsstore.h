#pragma once

// What the program's start-up and close need of a settings store: two
// integers read at start-up and written at close. The INI file beside the
// executable (settings/tinifile.h) is the store of the desktop windows; the
// web page keeps the same two values in the browser's storage.

#include "calculator/errors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace brenvix {

// A settings write that did not reach the store. The message is the one the
// user sees, "Unable to write to <path>"; Reason() says why, for diagnostics
// (EACCES also for a file whose mode has no write bit).
class EIniFileException : public Exception {
public:
    EIniFileException(const std::string& fileName, std::error_code reason)
        : Exception("Unable to write to " + fileName), m_reason(reason)
    {
    }

    const std::error_code& Reason() const noexcept { return m_reason; }

private:
    std::error_code m_reason;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The integer stored under `key` in `section`, or `defaultValue` when
    // none is stored or the stored text is not an integer by the ratio text
    // rules. Never fails and never changes the store.
    virtual std::int32_t ReadInt(std::string_view section, std::string_view key,
                                 std::int32_t defaultValue) const noexcept = 0;

    // Stores `value` under `key` in `section`; it is stored when the call
    // returns. Raises EIniFileException when it cannot be stored; the store
    // is then unchanged and stays usable.
    virtual void WriteInt(std::string_view section, std::string_view key, std::int32_t value) = 0;

    // Ends the use of the store; raises nothing.
    virtual void Release() noexcept = 0;
};

} // namespace brenvix
