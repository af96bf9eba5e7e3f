#pragma once

// The settings store: integer values in an INI file, read when asked and
// written through at once. It holds nothing but the file's path, so every read
// sees the file as it is at that moment and every write changes only its
// values, keeping the rest of the file (comments, other sections and keys,
// their order and line endings) byte for byte.

#include "settings/settingsstore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace brenvix {

class TIniFile {
public:
    // Touches no file: the file may be missing, unreadable or in a directory
    // that does not exist, and creation still succeeds.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const noexcept { return m_fileName; }

    // The value of `key` in `section` read by the ratio text rules (decimal
    // with an optional sign, or hexadecimal after "$", "x", "X", "0x" or "0X";
    // leading spaces allowed, nothing after the number), or `defaultValue`
    // when the file, the section or the key is missing, the file cannot be
    // read, or the text is no such number. Never fails, never blocks (a FIFO
    // or a directory at the path gives the default at once) and never creates
    // or changes anything. How sections and keys are matched is described in
    // settings/inifile.h.
    std::int32_t ReadInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const noexcept;

    // Stores `value` in decimal as the value of `key` in `section`, adding the
    // key and the section where missing, creating the file where missing
    // (LF line endings in a new file, CRLF on Windows), and keeping quotes
    // around the old value. A UTF-16 file is written back as
    // UTF-16 (settings/fileencoding.h). When it returns, the file holds the
    // new value and has been synced to disk. Raises EIniFileException when the
    // file cannot be written: see ReplaceFileContent in settings/safefile.h
    // for what counts, including a file whose mode has no write bit, for root
    // too; and with the reason EILSEQ for a file in an encoding that an edit
    // would damage (UTF-32, UTF-16 without byte order mark or of an odd
    // length). The file is then unchanged and the store stays usable; the
    // next write is tried afresh.
    void WriteInt(std::string_view section, std::string_view key, std::int32_t value);

    // The values of all `settings` from one read of the file, each as ReadInt
    // gives it with the value it came with as the default, and what the read
    // found: Missing when the file is not there, Unreadable when it is there
    // but cannot be read (see ReadRegularFile in settings/safefile.h).
    StoreState ReadInts(std::string_view section, std::span<IntSetting> settings) const noexcept;

    // WriteInt of every one of `settings`, in their order, as one replace of
    // the file: it reads the file once, sets each value and replaces the file
    // once, so that the file holds either all of them or, when it raises,
    // none. The bytes are those that the WriteInt calls one after another
    // give. On Windows the whole write waits for a holder about three seconds
    // at most.
    void WriteInts(std::string_view section, std::span<const IntSetting> settings);

    // Ends the use of the store. Every write has reached the file when it
    // returned, so there is nothing to flush; raises nothing.
    void Release() noexcept {}

private:
    std::string m_fileName;
};

// The store that start-up and close use (settings/settingsstore.h), over one
// INI file. TIniFile itself stays a plain value, which the settings' fault
// tests drive system call by system call.
class IniFileStore final : public SettingsStore {
public:
    explicit IniFileStore(std::string fileName) : m_file(std::move(fileName)) {}

    const TIniFile& File() const noexcept { return m_file; }

    StoreState ReadInts(std::string_view section, std::span<IntSetting> settings) const noexcept override
    {
        return m_file.ReadInts(section, settings);
    }
    void WriteInts(std::string_view section, std::span<const IntSetting> settings) override
    {
        m_file.WriteInts(section, settings);
    }
    void Release() noexcept override { m_file.Release(); }

private:
    TIniFile m_file;
};

// The program's own settings file: a store on SettingsFilePath of the running
// executable (settings/settingspath.h). Opened at start-up, it first removes
// the temporary files that an earlier run left beside the file
// (RemoveStaleTemporaryFiles in settings/safefile.h).
std::unique_ptr<SettingsStore> OpenSettingsBesideExecutable();

} // namespace brenvix
