#include "app/lifecycle.h"

#include "calculator/errors.h"
#include "settings/settingspath.h"

std::unique_ptr<brenvix::TIniFile> IniFile;

namespace brenvix {
namespace {

constexpr const char* kSection = "Defaults";
constexpr const char* kRatioKey = "Ratio";
constexpr const char* kMeasureKey = "Measure";

// Hands an error that escaped a handler to the window's report; anything
// that is not an Exception still reaches the user, under a plain message.
bool Report(MainWindow& window, std::exception_ptr error, const std::string& alternative) noexcept
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return window.ReportError(e, alternative);
    } catch (...) {
        try {
            return window.ReportError(Exception("Unknown error"), alternative);
        } catch (...) {
            return false; // not even the message could be made; the program goes on
        }
    }
}

} // namespace

void FormCreate(MainWindow& window) { FormCreateFrom(window, SettingsFilePath(RunningExecutablePath())); }

void FormCreateFrom(MainWindow& window, std::string settingsPath)
{
    IniFile = std::make_unique<TIniFile>(std::move(settingsPath));
    const std::int32_t ratio = IniFile->ReadInt(kSection, kRatioKey, kStoredRatioDefault);
    const std::int32_t measure = IniFile->ReadInt(kSection, kMeasureKey, kStoredMeasureDefault);

    const std::string product = window.ProductCaption();
    window.SetCaption(product);
    window.SetApplicationTitle(product);

    window.Calculator().StartUp(ratio, measure);
}

void FormClose(MainWindow& window, TCloseAction& /*action*/)
{
    if (!IniFile)
        return; // the settings were saved by an earlier close
    IniFile->WriteInt(kSection, kMeasureKey, window.MeasureIndex());
    IniFile->WriteInt(kSection, kRatioKey, window.Calculator().CurrentRatio);
    IniFile->Release();
    IniFile.reset();
}

void RunFormCreate(MainWindow& window, const std::function<void()>& formCreate) noexcept
{
    try {
        formCreate();
    } catch (...) {
        Report(window, std::current_exception(), {});
    }
}

bool RunFormClose(MainWindow& window, const std::function<void(TCloseAction&)>& formClose) noexcept
{
    TCloseAction action = TCloseAction::caHide;
    try {
        formClose(action);
        return true;
    } catch (const EIniFileException&) {
        return Report(window, std::current_exception(), kCloseWithoutSaving);
    } catch (...) {
        Report(window, std::current_exception(), {});
        return false;
    }
}

} // namespace brenvix
