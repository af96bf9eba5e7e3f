/*
 * Reads and writes single integers by passing the whole text of the INI file through the INI and
 * ratio text helpers. No content is kept between calls: a read loads the file again, and a write
 * edits the text that ReplaceFileContent hands to its callback. A failed load gives the default,
 * while a failed save raises EIniFileException.
 */
#include "settings/tinifile.h"

#include "calculator/ratiotext.h"
#include "settings/inifile.h"
#include "settings/safefile.h"
#include "settings/settingspath.h"

#include <new>
#include <utility>

namespace brenvix {

TIniFile::TIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::int32_t TIniFile::ReadInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const noexcept
{
    try {
        const auto content = ReadRegularFile(m_fileName);
        if (!content)
            return defaultValue;
        // The ratio rules read "0x" and "0X" as they read "$", so a value text
        // needs no prefix rewriting before it is parsed.
        return ParseRatio(ReadIniFileValue(*content, section, key)).value_or(defaultValue);
    } catch (const std::bad_alloc&) {
        // An exception leaving a noexcept method would end the program.
        return defaultValue;
    }
}

void TIniFile::WriteInt(std::string_view section, std::string_view key, std::int32_t value)
{
    const std::string text = FormatRatio(value);
    // Checked before ReplaceFileContent is called, so a refused entry leaves the file as it was.
    if (!IsWritableIniEntry(section, key, text))
        throw EIniFileException(m_fileName, std::make_error_code(std::errc::invalid_argument));
    std::error_code error;
    try {
        error = ReplaceFileContent(
            m_fileName, [&](const std::string& content) { return SetIniFileValue(content, section, key, text); });
    } catch (const std::bad_alloc&) {
        error = std::make_error_code(std::errc::not_enough_memory);
    }
    if (error)
        throw EIniFileException(m_fileName, error);
}

std::unique_ptr<SettingsStore> OpenSettingsBesideExecutable()
{
    return std::make_unique<IniFileStore>(SettingsFilePath(RunningExecutablePath()));
}

} // namespace brenvix
