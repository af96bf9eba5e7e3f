#pragma once

// A settings store in memory for the lifecycle's tests: what a read finds is
// the test's to say (values, or a store that is missing or cannot be read),
// every write is recorded, and writes can be made to fail. Several stores
// opened one after another share one Stored, as reopening a file would.

#include "calculator/errors.h"
#include "settings/settingsstore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace brenvix {

struct Stored {
    explicit Stored(std::map<std::string, std::int32_t> values = {}, StoreState state = StoreState::Read)
        : values(std::move(values)), state(state)
    {
    }

    std::map<std::string, std::int32_t> values;
    StoreState state;
    bool failWrites = false;
    // Each write as "key=value key=value", failed ones too.
    std::vector<std::string> writes;
};

class MemoryStore : public SettingsStore {
public:
    explicit MemoryStore(Stored& stored) : m_stored(stored) {}

    StoreState ReadInts(std::string_view /*section*/, std::span<IntSetting> settings) const noexcept override
    {
        if (m_stored.state != StoreState::Read)
            return m_stored.state;
        for (IntSetting& setting : settings) {
            if (const auto found = m_stored.values.find(std::string(setting.key)); found != m_stored.values.end())
                setting.value = found->second;
        }
        return StoreState::Read;
    }

    void WriteInts(std::string_view /*section*/, std::span<const IntSetting> settings) override
    {
        std::string write;
        for (const IntSetting& setting : settings) {
            if (!write.empty())
                write += ' ';
            write.append(setting.key).append("=").append(std::to_string(setting.value));
        }
        m_stored.writes.push_back(write);
        if (m_stored.failWrites)
            Raise(EIniFileException("memory", std::make_error_code(std::errc::io_error)));
        for (const IntSetting& setting : settings)
            m_stored.values[std::string(setting.key)] = setting.value;
        m_stored.state = StoreState::Read;
    }

    void Release() noexcept override {}

private:
    Stored& m_stored;
};

// An opener for Form::SetSettingsOpener.
inline auto OpenerOf(Stored& stored)
{
    return [&stored]() -> std::unique_ptr<SettingsStore> { return std::make_unique<MemoryStore>(stored); };
}

} // namespace brenvix
