#include "form/lifecycle.h"

#include "calculator/errors.h"

std::unique_ptr<brenvix::SettingsStore> IniFile;

namespace brenvix {
namespace {

constexpr const char* kSection = "Defaults";
constexpr const char* kRatioKey = "Ratio";
constexpr const char* kMeasureKey = "Measure";

} // namespace

void FormCreate(Form& form)
{
    IniFile = form.OpenSettings();

    const std::string product = form.ProductCaption();
    form.SetCaption(product);
    form.SetApplicationTitle(product);

    const std::int32_t ratio = IniFile->ReadInt(kSection, kRatioKey, kStoredRatioDefault);
    const std::int32_t measure = IniFile->ReadInt(kSection, kMeasureKey, kStoredMeasureDefault);
    form.Calculator().StartUp(ratio, measure);
}

void FormClose(Form& form)
{
    if (!IniFile)
        return; // the settings were saved by an earlier close
    // A failed write ends the close there (without exceptions, it returns
    // with the error raised).
    IniFile->WriteInt(kSection, kMeasureKey, form.MeasureIndex());
    if (ErrorRaised())
        return;
    IniFile->WriteInt(kSection, kRatioKey, form.Calculator().CurrentRatio);
    if (ErrorRaised())
        return;
    IniFile->Release();
    IniFile.reset();
}

void ReopenSettingsStore(Form& form)
{
    if (!IniFile)
        IniFile = form.OpenSettings();
}

} // namespace brenvix
