#include "app/lifecycle.h"

#include "calculator/ratiotext.h"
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

void FormCreate(TForm1& form)
{
    MixCalculator& calculator = form.Calculator();
    calculator.UpdatingFuelGal = false;
    calculator.UpdatingFuelLit = false;
    calculator.UpdatingOilOz = false;
    calculator.UpdatingOilML = false;

    IniFile = std::make_unique<TIniFile>(SettingsFilePath(RunningExecutablePath()));

    const QString product = form.stxProduct->Caption();
    Form1->SetCaption(product);
    SetApplicationTitle(product);

    calculator.DefaultRatio = IniFile->ReadInt(kSection, kRatioKey, kDefaultRatio);
    calculator.CurrentRatio = calculator.DefaultRatio;
    form.leRatio->SetText(FormatRatio(calculator.CurrentRatio));

    form.rgMeasure->SetItemIndex(IniFile->ReadInt(kSection, kMeasureKey, kDefaultMeasure));
    calculator.ApplyMeasure();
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
