// The web page's form: the five fields and the unit selector over the page's
// elements, the shared form (form/form.h) over them, the settings in the
// browser's storage, and the entry points that the page's script calls for
// each event. The script only reports what the user did; the form decides.

#include "calculator/errors.h"
#include "calculator/ratiotext.h"
#include "form/boundary.h"
#include "form/form.h"
#include "form/lifecycle.h"
#include "form/screenreader.h"
#include "settings/settingsstore.h"
#include "web/domfields.h"
#include "web/pageimports.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

using brenvix::Control;
using brenvix::web::DomTextField;
using brenvix::web::DomUnitSelector;

void SetElementText(std::string_view id, const std::string& text)
{
    brenvix_page_set_text(id.data(), static_cast<int>(id.size()), text.data(), static_cast<int>(text.size()));
}

std::string TakeText(char* pointer)
{
    if (pointer == nullptr)
        return {};
    std::string text(pointer);
    std::free(pointer);
    return text;
}

// The two settings in the browser's storage, under their keys alone ("Ratio",
// "Measure"): a page has no other section.
class BrowserStorage : public brenvix::SettingsStore {
public:
    // Missing when neither key is stored: a first visit, or storage that the
    // browser refuses (whose page then says so).
    brenvix::StoreState ReadInts(std::string_view /*section*/,
                                 std::span<brenvix::IntSetting> settings) const noexcept override
    {
        bool found = false;
        for (brenvix::IntSetting& setting : settings) {
            char* stored = brenvix_storage_read(setting.key.data(), static_cast<int>(setting.key.size()));
            if (stored == nullptr)
                continue;
            found = true;
            setting.value = brenvix::ParseRatio(TakeText(stored)).value_or(setting.value);
        }
        return found ? brenvix::StoreState::Read : brenvix::StoreState::Missing;
    }

    // Key by key: the browser's storage has no change of several keys in
    // one. A browser that refuses its storage refuses the first.
    void WriteInts(std::string_view /*section*/, std::span<const brenvix::IntSetting> settings) override
    {
        for (const brenvix::IntSetting& setting : settings) {
            const std::string text = brenvix::FormatRatio(setting.value);
            if (brenvix_storage_write(setting.key.data(), static_cast<int>(setting.key.size()), text.data(),
                                      static_cast<int>(text.size())) == 0) {
                brenvix::Raise(brenvix::Exception("Unable to write to the browser's storage"));
                return;
            }
        }
    }

    void Release() noexcept override {}
};

class PageForm : public brenvix::Form {
public:
    PageForm()
    {
        BindEdits([this](Control control) -> brenvix::TextField& { return m_fields[control].emplace(control); },
                  rgMeasure);
        // The frames are named by their captions without the padding that
        // sets them into the frame's edge.
        for (const brenvix::ControlLayout& row : brenvix::kLayout) {
            if (row.kind != brenvix::ControlKind::RadioGroup && row.kind != brenvix::ControlKind::GroupBox)
                continue;
            const std::string_view id = brenvix::ControlName(row.control);
            const std::string_view name = brenvix::AccessibleCaption(row.caption);
            brenvix_page_set_label(id.data(), static_cast<int>(id.size()), name.data(), static_cast<int>(name.size()));
        }
    }
    ~PageForm() override { UnbindControls(); }

    // The field whose control has the number `number` in the page's script,
    // or null when no field has it.
    DomTextField* Field(int number)
    {
        if (number < 0 || number >= static_cast<int>(brenvix::kControlCount))
            return nullptr;
        std::optional<DomTextField>& field = m_fields[static_cast<Control>(number)];
        return field ? &*field : nullptr;
    }

    std::string ProductCaption() const override
    {
        constexpr std::string_view id = "stxProduct";
        return TakeText(brenvix_page_text_of(id.data(), static_cast<int>(id.size())));
    }

    void SetCaption(const std::string& caption) override
    {
        brenvix_page_set_title(caption.data(), static_cast<int>(caption.size()));
        SetElementText("caption", caption);
    }

    DomUnitSelector rgMeasure;

protected:
    std::unique_ptr<brenvix::SettingsStore> OpenSettingsStore() override { return std::make_unique<BrowserStorage>(); }

    // The error box's caption.
    void ShowApplicationTitle(const std::string& title) override { SetElementText("errorCaption", title); }

    void Beep() override { brenvix_page_beep(); }

    void AnnounceAmount(const std::string& text) override
    {
        brenvix_page_announce(text.data(), static_cast<int>(text.size()));
    }

private:
    brenvix::ByControl<std::optional<DomTextField>> m_fields;
};

// An error that escaped an event goes to the page's error dialog, worded as
// the window's error box words it, once the core has returned. A close that
// could not save cannot keep a page that is going away: the page says so the
// next time it is shown, and goes.
bool ReportOnThePage(const std::exception& error, const std::string& alternative)
{
    if (!alternative.empty()) {
        brenvix_page_storage_failed();
        return true;
    }
    const std::string text = brenvix::WithFinalPeriod(error.what());
    brenvix_page_report_error(text.data(), static_cast<int>(text.size()));
    return false;
}

// The form lives as long as the page: a page is never taken down, only left,
// and the form's close runs on every leaving (brenvix_close), so nothing ever
// destroys it, and none of the destructors travel in the page.
PageForm*& ThePage()
{
    static PageForm* page = nullptr;
    return page;
}

// The control that takes the focus whose number in the page's script is
// `number`: a field, or the unit selector for either of its items.
std::optional<Control> FocusableControl(int number)
{
    if (number == static_cast<int>(Control::rgMeasure))
        return Control::rgMeasure;
    if (ThePage()->Field(number) == nullptr)
        return std::nullopt;
    return static_cast<Control>(number);
}

} // namespace

extern "C" {

// Start-up: builds the form over the page's elements and runs its creation,
// which reads the stored ratio and unit system.
EMSCRIPTEN_KEEPALIVE void brenvix_start()
{
    if (ThePage() != nullptr)
        return; // started already
    brenvix::SetErrorReporter(ReportOnThePage);
    ThePage() = new PageForm();
    ThePage()->RunCreate();
}

// The decimal separator of the browser's language; anything but one
// character is taken as ".".
EMSCRIPTEN_KEEPALIVE void brenvix_set_separator(const char* separator)
{
    ThePage()->Calculator().SetDecimalSeparator(separator != nullptr ? separator : ".");
}

EMSCRIPTEN_KEEPALIVE void brenvix_field_edited(int number, const char* text)
{
    DomTextField* field = ThePage()->Field(number);
    if (field == nullptr)
        return;
    brenvix::RunInBoundary([&] { field->UserEdited(text != nullptr ? text : ""); });
}

EMSCRIPTEN_KEEPALIVE void brenvix_focus_arrived(int number)
{
    if (const auto control = FocusableControl(number))
        ThePage()->FocusArrived(*control);
}

EMSCRIPTEN_KEEPALIVE void brenvix_measure_selected(int index)
{
    brenvix::RunInBoundary([&] { ThePage()->rgMeasure.UserSelected(index); });
}

// The page is going away or hidden: the close saves the settings. Shown
// again, the page starts afresh from the stored settings and goes on, and its
// next close saves again.
EMSCRIPTEN_KEEPALIVE void brenvix_close() { ThePage()->RunClose(); }
EMSCRIPTEN_KEEPALIVE void brenvix_resume() { ThePage()->Resume(); }

// Another tab of the page stored settings: this one takes those its user has
// not changed since, so that its own close never writes older ones back.
EMSCRIPTEN_KEEPALIVE void brenvix_settings_stored()
{
    brenvix::RunInBoundary([] { brenvix::TakeStoredSettings(*ThePage()); });
}

} // extern "C"
