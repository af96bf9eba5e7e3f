// The web page's calculator: the five fields and the unit selector over the
// page's elements, bound to one MixCalculator as the window binds its
// controls, and the entry points that the page's script calls for each event.
//
// Every entry point is one event's dispatch: an error that escapes a handler
// is caught here and handed to the page's error dialog, worded as the
// window's error box words it; then the page goes on running.

#include "calculator/errors.h"
#include "calculator/mixcalculator.h"
#include "calculator/ratiotext.h"
#include "web/domfields.h"

#include <emscripten.h>

#include <array>
#include <exception>
#include <optional>
#include <string>

namespace {

using brenvix::web::DomTextField;
using brenvix::web::DomUnitSelector;
using brenvix::web::FieldId;

// clang-format off
EM_JS(void, brenvix_page_report_error, (const char* message, int length), {
    Module['brenvixReportError'](UTF8ToString(message, length));
});
EM_JS(void, brenvix_page_beep, (), {
    Module['brenvixBeep']();
});
// clang-format on

struct Page {
    std::array<DomTextField, brenvix::web::kFieldCount> fields{
        DomTextField(FieldId::leRatio),   DomTextField(FieldId::leFuelGal), DomTextField(FieldId::leOilOz),
        DomTextField(FieldId::leFuelLit), DomTextField(FieldId::leOilML),
    };
    DomUnitSelector rgMeasure;
    brenvix::MixCalculator calculator{
        brenvix::MixFields{
            .leRatio = Field(FieldId::leRatio),
            .leFuelGal = Field(FieldId::leFuelGal),
            .leOilOz = Field(FieldId::leOilOz),
            .leFuelLit = Field(FieldId::leFuelLit),
            .leOilML = Field(FieldId::leOilML),
            .rgMeasure = rgMeasure,
        },
        [] { brenvix_page_beep(); },
    };

    Page()
    {
        using C = brenvix::MixCalculator;
        Bind(FieldId::leRatio, &C::leRatioChange);
        Bind(FieldId::leFuelGal, &C::leFuelGalChange);
        Bind(FieldId::leOilOz, &C::leOilOzChange);
        Bind(FieldId::leFuelLit, &C::leFuelLitChange);
        Bind(FieldId::leOilML, &C::leOilMLChange);
        rgMeasure.OnClick = [this] { calculator.rgMeasureClick(); };
    }

    DomTextField& Field(FieldId id) { return fields[static_cast<std::size_t>(id)]; }

    void Bind(FieldId id, void (brenvix::MixCalculator::*handler)())
    {
        Field(id).OnChange = [this, handler] { (calculator.*handler)(); };
    }

    void Enter(FieldId id)
    {
        switch (id) {
        case FieldId::leRatio:
            calculator.leRatioEnter();
            break;
        case FieldId::leFuelGal:
            calculator.leFuelGalEnter();
            break;
        case FieldId::leOilOz:
            calculator.leOilOzEnter();
            break;
        case FieldId::leFuelLit:
            calculator.leFuelLitEnter();
            break;
        case FieldId::leOilML:
            calculator.leOilMLEnter();
            break;
        }
    }

    void Exit(FieldId id)
    {
        switch (id) {
        case FieldId::leRatio:
            calculator.leRatioExit();
            break;
        case FieldId::leFuelGal:
            calculator.leFuelGalExit();
            break;
        case FieldId::leOilOz:
            calculator.leOilOzExit();
            break;
        case FieldId::leFuelLit:
            calculator.leFuelLitExit();
            break;
        case FieldId::leOilML:
            calculator.leOilMLExit();
            break;
        }
    }
};

Page& ThePage()
{
    static Page page;
    return page;
}

std::optional<FieldId> ToFieldId(int id)
{
    if (id < 0 || id >= brenvix::web::kFieldCount)
        return std::nullopt;
    return static_cast<FieldId>(id);
}

// Runs one event's handler; an error that escapes it goes to the error
// dialog. Nothing is rolled back: what the handler did before stays done.
template <typename Handler>
void Dispatch(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        const std::string text = brenvix::WithFinalPeriod(error.what());
        brenvix_page_report_error(text.data(), static_cast<int>(text.size()));
    }
}

} // namespace

extern "C" {

// Start-up, as the window's creation handler: the stored ratio and unit
// system (their texts as stored, or null when nothing is stored) are read by
// the settings file's value rules, with the same defaults.
EMSCRIPTEN_KEEPALIVE void brenvix_start(const char* storedRatio, const char* storedMeasure)
{
    Dispatch([&] {
        const auto read = [](const char* text, std::int32_t fallback) {
            return text != nullptr ? brenvix::ParseRatio(text).value_or(fallback) : fallback;
        };
        ThePage().calculator.StartUp(read(storedRatio, brenvix::kStoredRatioDefault),
                                     read(storedMeasure, brenvix::kStoredMeasureDefault));
    });
}

// The decimal separator of the browser's language; anything but one
// character is taken as ".".
EMSCRIPTEN_KEEPALIVE void brenvix_set_separator(const char* separator)
{
    ThePage().calculator.SetDecimalSeparator(separator != nullptr ? separator : ".");
}

EMSCRIPTEN_KEEPALIVE void brenvix_field_edited(int id, const char* text)
{
    if (const auto field = ToFieldId(id))
        Dispatch([&] { ThePage().Field(*field).UserEdited(text != nullptr ? text : ""); });
}

EMSCRIPTEN_KEEPALIVE void brenvix_field_enter(int id)
{
    if (const auto field = ToFieldId(id))
        Dispatch([&] { ThePage().Enter(*field); });
}

EMSCRIPTEN_KEEPALIVE void brenvix_field_exit(int id)
{
    if (const auto field = ToFieldId(id))
        Dispatch([&] { ThePage().Exit(*field); });
}

EMSCRIPTEN_KEEPALIVE void brenvix_measure_selected(int index)
{
    Dispatch([&] { ThePage().rgMeasure.UserSelected(index); });
}

// What the page stores when it is hidden: the confirmed ratio and the unit
// system, not a ratio text still being typed.
EMSCRIPTEN_KEEPALIVE int brenvix_current_ratio() { return ThePage().calculator.CurrentRatio; }
EMSCRIPTEN_KEEPALIVE int brenvix_item_index() { return ThePage().rgMeasure.ItemIndex(); }

} // extern "C"
