#include "app/lifecycle.h"

#include "settings/settingspath.h"
#include "window/errorreport.h"
#include "window/tlabelededit.h"
#include "window/tradiogroup.h"
#include "window/tstatictext.h"

std::unique_ptr<brenvix::TIniFile> IniFile;

namespace brenvix {
namespace {
constexpr const char* kSection = "Defaults";
constexpr const char* kRatioKey = "Ratio";
constexpr const char* kMeasureKey = "Measure";
constexpr std::int32_t kDefaultRatio = 32;
constexpr std::int32_t kDefaultMeasure = 0;
} // namespace

void FormCreate(TForm1& form) { FormCreateFrom(form, SettingsFilePath(RunningExecutablePath())); }

void FormCreateFrom(TForm1& form, std::string settingsPath)
{
    IniFile = std::make_unique<TIniFile>(std::move(settingsPath));
    const std::int32_t ratio = IniFile->ReadInt(kSection, kRatioKey, kDefaultRatio);
    const std::int32_t measure = IniFile->ReadInt(kSection, kMeasureKey, kDefaultMeasure);

    const QString product = form.stxProduct->Caption();
    form.SetCaption(product);
    SetApplicationTitle(product);

    form.Calculator().StartUp(ratio, measure);
}

void FormClose(TForm1& form, TCloseAction& /*action*/)
{
    if (!IniFile)
        return; // the settings were saved by an earlier close
    IniFile->WriteInt(kSection, kMeasureKey, form.rgMeasure->ItemIndex());
    IniFile->WriteInt(kSection, kRatioKey, form.Calculator().CurrentRatio);
    IniFile->Release();
    IniFile.reset();
}

} // namespace brenvix
