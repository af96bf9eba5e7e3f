#pragma once

// What the program's start-up and close need of a settings store: two
// integers read at start-up and written at close, each pair in one go. The
// INI file beside the executable (settings/tinifile.h) is the store of the
// desktop windows; the web page keeps the same two values in the browser's
// storage.

#include "calculator/errors.h"

#include <cstdint>
#include <span>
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

// One integer of a section: its key and its value.
struct IntSetting {
    std::string_view key;
    std::int32_t value;
};

// What a read of the store found.
enum class StoreState {
    // The store was read: each value is the stored one, or its default where
    // none is stored.
    Read,
    // There is no store yet (no settings file): every value is its default.
    Missing,
    // A store is there but could not be read (held by another program, not
    // readable by this user, a read error, something other than a file):
    // every value is its default, and what the store holds is unknown.
    Unreadable,
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // Reads every key of `settings` in `section` in one go, each by the ratio
    // text rules; a key that is not stored, or whose text is no integer,
    // keeps the value it came with (its default). Never fails and never
    // changes the store.
    virtual StoreState ReadInts(std::string_view section, std::span<IntSetting> settings) const noexcept = 0;

    // Stores every value of `settings` in `section`, in their order (a key
    // that is new is added in that order); all are stored when the call
    // returns. Raises EIniFileException when they cannot be stored; an INI
    // file is changed in one step, so it then holds none of them, and the
    // store stays usable.
    virtual void WriteInts(std::string_view section, std::span<const IntSetting> settings) = 0;

    // Ends the use of the store; raises nothing.
    virtual void Release() noexcept = 0;
};

} // namespace brenvix
