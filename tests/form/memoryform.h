#pragma once

// A form over in-memory fields, as a face would build one: it records what
// the form asks of its face (caption, title, beeps, web addresses, what a
// screen reader is told) and keeps its settings in a file of the test's
// choosing.

#include "form/form.h"
#include "settings/tinifile.h"
#include "tests/calculator/memoryfields.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {

// A text field that appends every text it shows to a shared log, as
// "<name>=<text>", so that the order of writes across fields can be read.
class LoggingTextField : public MemoryTextField {
public:
    LoggingTextField(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

private:
    void ShowText(const std::string& text) override { m_log.push_back(m_name + "=" + text); }

    std::string m_name;
    std::vector<std::string>& m_log;
};

class MemoryForm : public Form {
public:
    explicit MemoryForm(std::string settingsPath = {}) : settingsPath(std::move(settingsPath))
    {
        BindControls({leRatio, leFuelGal, leOilOz, leFuelLit, leOilML, rgMeasure});
    }
    ~MemoryForm() override { UnbindControls(); }

    std::string ProductCaption() const override { return "Brenvix"; }
    void SetCaption(const std::string& text) override { caption = text; }

    std::vector<std::string> shown; // every text a field showed, in order
    LoggingTextField leRatio{"leRatio", shown};
    LoggingTextField leFuelGal{"leFuelGal", shown};
    LoggingTextField leOilOz{"leOilOz", shown};
    LoggingTextField leFuelLit{"leFuelLit", shown};
    LoggingTextField leOilML{"leOilML", shown};
    MemoryUnitSelector rgMeasure;

    std::string settingsPath;
    std::string caption = "Form1";
    std::string title;
    int beeps = 0;
    std::vector<std::string> opened;
    std::vector<std::string> announced; // every text told a screen reader; "" where one was taken back

protected:
    std::unique_ptr<SettingsStore> OpenSettingsStore() override { return std::make_unique<IniFileStore>(settingsPath); }
    void ShowApplicationTitle(const std::string& text) override { title = text; }
    void Beep() override { ++beeps; }
    void OpenWebAddress(std::string_view address) override { opened.emplace_back(address); }
    void AnnounceAmount(const std::string& text) override { announced.push_back(text); }
};

} // namespace brenvix
