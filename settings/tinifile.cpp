#include "settings/tinifile.h"

#include "calculator/ratiotext.h"
#include "settings/inifile.h"
#include "settings/safefile.h"
#include "settings/settingspath.h"

#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace brenvix {

TIniFile::TIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::int32_t TIniFile::ReadInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const noexcept
{
    IntSetting setting{key, defaultValue};
    ReadInts(section, {&setting, 1});
    return setting.value;
}

StoreState TIniFile::ReadInts(std::string_view section, std::span<IntSetting> settings) const noexcept
{
    try {
        std::error_code why;
        const auto content = ReadRegularFile(m_fileName, why);
        if (!content)
            return why == std::errc::no_such_file_or_directory ? StoreState::Missing : StoreState::Unreadable;
        // The ratio rules read "0x" and "0X" as they read "$", so a value text
        // needs no prefix rewriting before it is parsed.
        for (IntSetting& setting : settings)
            setting.value = ParseRatio(ReadIniFileValue(*content, section, setting.key)).value_or(setting.value);
        return StoreState::Read;
    } catch (const std::bad_alloc&) {
        return StoreState::Unreadable; // whatever was read so far stands; the rest keep their defaults
    }
}

void TIniFile::WriteInt(std::string_view section, std::string_view key, std::int32_t value)
{
    const IntSetting setting{key, value};
    WriteInts(section, {&setting, 1});
}

void TIniFile::WriteInts(std::string_view section, std::span<const IntSetting> settings)
{
    std::error_code error;
    try {
        std::vector<std::pair<std::string_view, std::string>> entries;
        for (const IntSetting& setting : settings) {
            std::string text = FormatRatio(setting.value);
            if (!IsWritableIniEntry(section, setting.key, text))
                throw EIniFileException(m_fileName, std::make_error_code(std::errc::invalid_argument));
            entries.emplace_back(setting.key, std::move(text));
        }
        error = ReplaceFileContent(m_fileName, [&](const std::string& content) -> std::optional<std::string> {
            std::string edited = content;
            for (const auto& [key, text] : entries) {
                auto next = SetIniFileValue(edited, section, key, text);
                if (!next)
                    return std::nullopt;
                edited = std::move(*next);
            }
            return edited;
        });
    } catch (const std::bad_alloc&) {
        error = std::make_error_code(std::errc::not_enough_memory);
    }
    if (error)
        throw EIniFileException(m_fileName, error);
}

std::unique_ptr<SettingsStore> OpenSettingsBesideExecutable()
{
    std::string path = SettingsFilePath(RunningExecutablePath());
    RemoveStaleTemporaryFiles(path);
    return std::make_unique<IniFileStore>(std::move(path));
}

} // namespace brenvix
