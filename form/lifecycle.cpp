#include "form/lifecycle.h"

#include "calculator/errors.h"

#include <array>
#include <cstddef>

std::unique_ptr<brenvix::SettingsStore> IniFile;

namespace brenvix {
namespace {

constexpr const char* kSection = "Defaults";
constexpr const char* kRatioKey = "Ratio";
constexpr const char* kMeasureKey = "Measure";

// The two values as a read gives them: their defaults where none is stored.
struct Stored {
    std::int32_t ratio = kStoredRatioDefault;
    std::int32_t measure = kStoredMeasureDefault;
    StoreState state = StoreState::Missing;
};

Stored ReadStored(const SettingsStore& store)
{
    std::array<IntSetting, 2> values = {{{kRatioKey, kStoredRatioDefault}, {kMeasureKey, kStoredMeasureDefault}}};
    Stored stored;
    stored.state = store.ReadInts(kSection, values);
    stored.ratio = values[0].value;
    stored.measure = values[1].value;
    return stored;
}

} // namespace

void FormCreate(Form& form)
{
    IniFile = form.OpenSettings();

    const std::string product = form.ProductCaption();
    form.SetCaption(product);
    form.SetApplicationTitle(product);

    const Stored stored = ReadStored(*IniFile);
    form.StoredSettings() = SettingsState{stored.state};
    form.Calculator().StartUp(stored.ratio, stored.measure);
    form.StoredSettings().measureSet = false; // start-up's selection, not the user's
}

void FormClose(Form& form)
{
    if (!IniFile)
        return; // the settings were saved by an earlier close
    SettingsState& settings = form.StoredSettings();
    // A store that could not be read at start may hold values that the
    // window never showed: only what the user set goes over them. Otherwise
    // both values go, Measure first, so that a new file lists them so.
    const bool all = settings.store != StoreState::Unreadable;
    std::array<IntSetting, 2> values{};
    std::size_t count = 0;
    if (all || settings.measureSet)
        values[count++] = {kMeasureKey, form.MeasureIndex()};
    if (all || settings.ratioSet)
        values[count++] = {kRatioKey, form.Calculator().CurrentRatio};
    if (count > 0) {
        // One write for both: a failure leaves the store as it was (without
        // exceptions, it returns with the error raised).
        IniFile->WriteInts(kSection, std::span(values.data(), count));
        if (ErrorRaised())
            return;
    }
    if (all || settings.measureSet)
        settings.measureSet = false;
    if (all || settings.ratioSet)
        settings.ratioSet = false;
    IniFile->Release();
    IniFile.reset();
}

void ReopenSettingsStore(Form& form)
{
    if (!IniFile)
        IniFile = form.OpenSettings();
}

void TakeStoredSettings(Form& form)
{
    if (!IniFile)
        return; // closed: what the store holds is read again when the window comes back
    const Stored stored = ReadStored(*IniFile);
    SettingsState& settings = form.StoredSettings();
    if (stored.state == StoreState::Unreadable)
        return; // nothing is known: the window keeps what it shows
    settings.store = stored.state;
    MixCalculator& calculator = form.Calculator();
    if (!settings.ratioSet)
        calculator.TakeStoredRatio(stored.ratio, form.Focused() == Control::leRatio);
    if (!settings.measureSet) {
        calculator.TakeStoredMeasure(stored.measure);
        settings.measureSet = false; // the selection was ours, not the user's
    }
}

} // namespace brenvix
