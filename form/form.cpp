#include "form/form.h"

#include "calculator/errors.h"
#include "form/boundary.h"
#include "form/lifecycle.h"
#include "form/screenreader.h"
#include "form/site.h"

#include <iterator>
#include <utility>

namespace brenvix {
namespace {

// Which handler each control's event runs. Controls and events without a
// row (the panel, the frames, the static texts but the link) run nothing.
struct Binding {
    Control control;
    Event event;
    void (Form::*handler)(Control sender);
};

using enum Control;
using enum Event;

// clang-format off
constexpr Binding kBindings[] = {
    {leRatio,   OnChange, &Form::leRatioChange},
    {leRatio,   OnEnter,  &Form::leRatioEnter},
    {leRatio,   OnExit,   &Form::leRatioExit},
    {leFuelGal, OnChange, &Form::leFuelGalChange},
    {leFuelGal, OnEnter,  &Form::leFuelGalEnter},
    {leFuelGal, OnExit,   &Form::leFuelGalExit},
    {leFuelLit, OnChange, &Form::leFuelLitChange},
    {leFuelLit, OnEnter,  &Form::leFuelLitEnter},
    {leFuelLit, OnExit,   &Form::leFuelLitExit},
    {leOilOz,   OnChange, &Form::leOilOzChange},
    {leOilOz,   OnEnter,  &Form::leOilOzEnter},
    {leOilOz,   OnExit,   &Form::leOilOzExit},
    {leOilML,   OnChange, &Form::leOilMLChange},
    {leOilML,   OnEnter,  &Form::leOilMLEnter},
    {leOilML,   OnExit,   &Form::leOilMLExit},
    {rgMeasure, OnClick,  &Form::rgMeasureClick},
    {stxLink,   OnClick,  &Form::stxLinkClick},
};
// clang-format on

} // namespace

Form::Form() = default;

Form::~Form() = default;

void Form::BindControls(const MixFields& fields)
{
    m_calculator = std::make_unique<MixCalculator>(fields, [this] { Beep(); });
    const std::pair<TextField*, Control> edits[] = {
        {&fields.leRatio, leRatio},     {&fields.leFuelGal, leFuelGal}, {&fields.leOilOz, leOilOz},
        {&fields.leFuelLit, leFuelLit}, {&fields.leOilML, leOilML},
    };
    for (const auto& [field, control] : edits)
        field->OnChange = [this, control = control] { Deliver(control, OnChange); };
    // After start-up every click is the user's pick; the lifecycle clears
    // the mark after the selections of its own.
    fields.rgMeasure.OnClick = [this] {
        m_settings.measureSet = true;
        Deliver(rgMeasure, OnClick);
    };
    m_fields = std::make_unique<MixFields>(fields);
}

void Form::UnbindControls()
{
    m_closing = true;
    if (!m_fields)
        return;
    for (TextField* field :
         {&m_fields->leRatio, &m_fields->leFuelGal, &m_fields->leOilOz, &m_fields->leFuelLit, &m_fields->leOilML})
        field->OnChange = nullptr;
    m_fields->rgMeasure.OnClick = nullptr;
}

void Form::Deliver(Control control, Event event)
{
    for (const Binding& binding : kBindings) {
        if (binding.control == control && binding.event == event) {
            if (m_eventObserver)
                m_eventObserver(control, event);
            (this->*binding.handler)(control);
            if (event == OnChange)
                FollowAmount(control);
            return;
        }
    }
}

void Form::FollowAmount(Control control)
{
    // A field's guard is raised only while the calculator writes the field
    // as the answer of a conversion from its partner, which the user is
    // typing into.
    const MixCalculator& calculator = Calculator();
    const TextField* field = nullptr;
    bool answer = false;
    switch (control) {
    case leFuelGal:
        field = &m_fields->leFuelGal;
        answer = calculator.UpdatingFuelGal;
        break;
    case leOilOz:
        field = &m_fields->leOilOz;
        answer = calculator.UpdatingOilOz;
        break;
    case leFuelLit:
        field = &m_fields->leFuelLit;
        answer = calculator.UpdatingFuelLit;
        break;
    case leOilML:
        field = &m_fields->leOilML;
        answer = calculator.UpdatingOilML;
        break;
    default:
        return;
    }
    // An amount that stays as it was is no change of the field's text, so it
    // never comes here twice.
    if (answer && !field->Text().empty()) {
        m_announced = control;
        AnnounceAmount(AmountAnnouncement(control, field->Text()));
    } else if (control == m_announced) {
        m_announced = Form1;
        AnnounceAmount({});
    }
}

void Form::RunCreate() noexcept
{
    RunInBoundary([this] { FormCreate(Form1); });
}

bool Form::RunClose() noexcept
{
    if (m_closing)
        return true; // the settings were saved by the close that began it
    if (m_closeRunning)
        return false; // asked again from inside the close's own error box
    m_closeRunning = true;
    struct CloseEnd {
        bool& running;
        ~CloseEnd() { running = false; }
    } end{m_closeRunning};
    // What can fail at a close is the write of the settings. The user may
    // then end the program without saving: a file that can never be written
    // would otherwise keep the window open for good.
    const Outcome outcome = RunInBoundary(
        [this] {
            TCloseAction action = TCloseAction::caHide;
            FormClose(Form1, action);
        },
        kCloseWithoutSaving);
    if (outcome == Outcome::Reported)
        return false;
    m_closing = true;
    return true;
}

void Form::Resume()
{
    m_closing = false;
    ReopenSettingsStore(*this);
    RunInBoundary([this] { TakeStoredSettings(*this); });
}

void Form::FocusArrived(Control control) noexcept
{
    if (m_closing || control == m_focused)
        return;
    const Control previous = std::exchange(m_focused, control);
    // One event: an error in the exit notification leaves the enter one
    // unrun, as it would stop any handler.
    RunInBoundary([this, previous, control] {
        Deliver(previous, OnExit);
        if (!ErrorRaised())
            Deliver(control, OnEnter);
    });
}

void Form::LinkClicked() noexcept
{
    RunInBoundary([this] { Deliver(stxLink, OnClick); });
}

void Form::SetEventObserver(std::function<void(Control control, Event event)> observer)
{
    m_eventObserver = std::move(observer);
}

std::unique_ptr<SettingsStore> Form::OpenSettings()
{
    return m_settingsOpener ? m_settingsOpener() : OpenSettingsStore();
}

void Form::SetSettingsOpener(std::function<std::unique_ptr<SettingsStore>()> opener)
{
    m_settingsOpener = std::move(opener);
}

void Form::SetApplicationTitle(const std::string& title)
{
    SetApplicationTitleText(title);
    ShowApplicationTitle(title);
}

std::int32_t Form::MeasureIndex() const { return m_fields ? m_fields->rgMeasure.ItemIndex() : -1; }

void Form::FormCreate(Control /*sender*/) { brenvix::FormCreate(*this); }
void Form::FormClose(Control /*sender*/, TCloseAction& /*action*/) { brenvix::FormClose(*this); }
void Form::leRatioEnter(Control /*sender*/) { Calculator().leRatioEnter(); }
void Form::leRatioChange(Control /*sender*/) { Calculator().leRatioChange(); }
void Form::leRatioExit(Control /*sender*/)
{
    // A commit with a new value (or a rejected entry that restored another)
    // is a ratio the user set; marked also when the handler raises after it.
    struct Mark {
        Form& form;
        std::int32_t before;
        ~Mark()
        {
            if (form.Calculator().CurrentRatio != before)
                form.m_settings.ratioSet = true;
        }
    } mark{*this, Calculator().CurrentRatio};
    Calculator().leRatioExit();
}
void Form::leFuelGalEnter(Control /*sender*/) { Calculator().leFuelGalEnter(); }
void Form::leFuelGalChange(Control /*sender*/) { Calculator().leFuelGalChange(); }
void Form::leFuelGalExit(Control /*sender*/) { Calculator().leFuelGalExit(); }
void Form::leFuelLitEnter(Control /*sender*/) { Calculator().leFuelLitEnter(); }
void Form::leFuelLitChange(Control /*sender*/) { Calculator().leFuelLitChange(); }
void Form::leFuelLitExit(Control /*sender*/) { Calculator().leFuelLitExit(); }
void Form::leOilOzEnter(Control /*sender*/) { Calculator().leOilOzEnter(); }
void Form::leOilOzChange(Control /*sender*/) { Calculator().leOilOzChange(); }
void Form::leOilOzExit(Control /*sender*/) { Calculator().leOilOzExit(); }
void Form::leOilMLEnter(Control /*sender*/) { Calculator().leOilMLEnter(); }
void Form::leOilMLChange(Control /*sender*/) { Calculator().leOilMLChange(); }
void Form::leOilMLExit(Control /*sender*/) { Calculator().leOilMLExit(); }
void Form::rgMeasureClick(Control /*sender*/) { Calculator().rgMeasureClick(); }

void Form::stxLinkClick(Control /*sender*/)
{
    // Whatever the system makes of the request is its own affair: the window
    // shows nothing and changes nothing.
    OpenWebAddress(kSiteAddress);
}

} // namespace brenvix
