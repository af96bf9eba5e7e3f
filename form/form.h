#pragma once

// The form that every face of the program shares: the main window's
// handlers, the binding of its controls' events to them, the bookkeeping of
// which control the user is in (its enter and exit notifications), and the
// creation hook and close operation that run the program's lifecycle
// (form/lifecycle.h). Plain C++.
//
// A face (the Qt window, the Win32 window, the web page) derives its TForm1
// from Form, builds the controls of form/layout.h over the calculator's field
// interfaces (calculator/fields.h), hands them over with BindEdits, and
// then only translates its toolkit's events into the entry points below and
// shows what the form sets. Every entry point runs inside the error boundary
// (form/boundary.h) and never throws.

#include "calculator/mixcalculator.h"
#include "form/layout.h"
#include "settings/settingsstore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brenvix {

// The close action that a close request carries through FormClose: hide,
// which on the main window ends the program. FormClose leaves it so.
enum class TCloseAction { caHide };

// The events that a control delivers.
enum class Event { OnChange, OnEnter, OnExit, OnClick };

// What the lifecycle (form/lifecycle.h) keeps of the settings between a read
// of the store and a close: what the read found, and which values the user
// has set since the form last read or saved them.
struct SettingsState {
    StoreState store = StoreState::Missing;
    bool ratioSet = false;   // a ratio committed with a new value
    bool measureSet = false; // a unit item chosen
};

class Form {
public:
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Handlers. Each takes the control that raised the event and looks no
    // further at it; their errors propagate to the boundary of the entry
    // point that the event came in by. FormCreate and FormClose run the
    // program's lifecycle (form/lifecycle.h).
    void FormCreate(Control sender);
    void FormClose(Control sender, TCloseAction& action);
    void leRatioEnter(Control sender);
    void leRatioChange(Control sender);
    void leRatioExit(Control sender);
    void leFuelGalEnter(Control sender);
    void leFuelGalChange(Control sender);
    void leFuelGalExit(Control sender);
    void leFuelLitEnter(Control sender);
    void leFuelLitChange(Control sender);
    void leFuelLitExit(Control sender);
    void leOilOzEnter(Control sender);
    void leOilOzChange(Control sender);
    void leOilOzExit(Control sender);
    void leOilMLEnter(Control sender);
    void leOilMLChange(Control sender);
    void leOilMLExit(Control sender);
    void rgMeasureClick(Control sender);
    void stxLinkClick(Control sender);

    // The calculator that the five edits and the unit selector drive.
    // Precondition: BindControls has run.
    MixCalculator& Calculator() { return *m_calculator; }
    const MixCalculator& Calculator() const { return *m_calculator; }

    // --- Entry points: what the face reports. Each runs in the boundary. ---

    // The creation hook: runs FormCreate once the window is built and before
    // it is first shown. An error that escapes it is reported; the rest of
    // FormCreate is skipped and start-up goes on, so the window is shown as
    // far as it was filled.
    void RunCreate() noexcept;

    // The close operation that every way of closing the main window reaches:
    // runs FormClose with the close action caHide. Returns true when the
    // window is to close and the program to end: FormClose returned, or it
    // could not save the settings and the user chose kCloseWithoutSaving in
    // the error box (a "Measure" written before a failed "Ratio" stays
    // written). Otherwise the error has been reported and the window stays
    // open, shown and usable, with the settings store kept for the next close.
    // Once a close has succeeded the form is closing: enter and exit
    // notifications stop, and a further close request writes nothing. A
    // close request that arrives while a close runs (from the loop of its
    // error box: a close message, the task bar) does nothing and gives
    // false: the close that runs decides.
    bool RunClose() noexcept;

    // The user has moved the keyboard focus to `control`: an edit, or
    // Control::rgMeasure for either unit item. When it differs from the
    // control that had it, the exit notification of the one that had it
    // runs, then the enter notification of `control` (only edits have
    // handlers for them). The focus coming back to the control that had it
    // (the window activated again, a box of the program closed, a context
    // menu closed) runs nothing. The face reports arrivals only; nothing
    // runs while the form is closing.
    void FocusArrived(Control control) noexcept;

    // The user clicked the link.
    void LinkClicked() noexcept;

    bool Closing() const { return m_closing; }

    // The control that the user is in: the last one the focus arrived at.
    Control Focused() const { return m_focused; }

    // Sees every event that reaches a handler, just before the handler runs:
    // tests trace the order of events with it. An empty function sees none.
    void SetEventObserver(std::function<void(Control control, Event event)> observer);

    // The window is shown again after a successful close (a web page that
    // was hidden and comes back): the form is no longer closing, the stored
    // settings are taken again as at start-up (TakeStoredSettings in
    // form/lifecycle.h), and the next close saves afresh through a new
    // settings store.
    void Resume();

    // --- What the lifecycle uses. ---

    // Opens the settings store that FormCreate reads and FormClose writes.
    // By default the face's own (OpenSettingsStore); tests give a store of
    // their own.
    std::unique_ptr<SettingsStore> OpenSettings();
    void SetSettingsOpener(std::function<std::unique_ptr<SettingsStore>()> opener);

    // The caption of the product label stxProduct: the product name.
    virtual std::string ProductCaption() const = 0;
    // The window's caption.
    virtual void SetCaption(const std::string& caption) = 0;
    // The application title: the caption of every error box and the name
    // of the program's entry in the task bar.
    void SetApplicationTitle(const std::string& title);
    // rgMeasure.ItemIndex: the unit system that the close saves.
    std::int32_t MeasureIndex() const;
    // Kept by the lifecycle; the form marks what the user sets.
    SettingsState& StoredSettings() { return m_settings; }

protected:
    Form();

    // Builds the calculator over the face's controls and binds their events
    // to the handlers. Called once, by the face's constructor, when its
    // controls exist. Binding runs no handler.
    void BindControls(const MixFields& fields);
    // The same over the face's controls as it holds them: `edit(control)`
    // gives the text field of each edit of the table.
    template <typename EditOf>
    void BindEdits(EditOf edit, UnitSelector& rgMeasure)
    {
        BindControls(MixFields{
            .leRatio = edit(Control::leRatio),
            .leFuelGal = edit(Control::leFuelGal),
            .leOilOz = edit(Control::leOilOz),
            .leFuelLit = edit(Control::leFuelLit),
            .leOilML = edit(Control::leOilML),
            .rgMeasure = rgMeasure,
        });
    }
    // Undoes the binding, so that nothing the controls report while the face
    // takes them down reaches the form; the form is closing from then on.
    // The face's destructor calls it first.
    void UnbindControls();

    // What the face does for the form.
    virtual std::unique_ptr<SettingsStore> OpenSettingsStore() = 0;
    // Shows the application title where the desktop lists the program.
    virtual void ShowApplicationTitle(const std::string& title) = 0;
    // The system's default beep.
    virtual void Beep() = 0;
    // Asks the system to open `address`, a web address checked when the
    // program was built, in the user's web browser; whatever happens then is
    // ignored. A face whose link is the toolkit's own (the page's, which
    // the browser follows) never reports a click and opens nothing here.
    virtual void OpenWebAddress(std::string_view /*address*/) {}
    // Tells a screen reader `text` politely (after what it is saying, never
    // interrupting it) and without moving the focus: the other amount, which
    // has just appeared in a field the user is not in, with its unit
    // ("5.12 US OZ.", form/screenreader.h). Told once for every new amount,
    // never again for an amount that has not changed. An empty text takes
    // the last one back: that amount is gone (its field was emptied), nothing
    // is to be said, and a face that keeps the text where a screen reader
    // can find it again empties it.
    virtual void AnnounceAmount(const std::string& text) = 0;

private:
    void Deliver(Control control, Event event);
    // After a change of `control`'s text: an amount that a conversion has
    // written is told; the text told last is taken back once its field
    // changes otherwise.
    void FollowAmount(Control control);

    std::unique_ptr<MixCalculator> m_calculator;
    std::function<std::unique_ptr<SettingsStore>()> m_settingsOpener;
    std::function<void(Control, Event)> m_eventObserver;
    std::unique_ptr<MixFields> m_fields;
    Control m_focused = Control::Form1;
    // The amount field whose amount was told last; Control::Form1 while
    // nothing stands told.
    Control m_announced = Control::Form1;
    SettingsState m_settings;
    bool m_closing = false;
    bool m_closeRunning = false;
};

// The label of the failed close's second button, which ends the program
// without saving.
inline constexpr const char* kCloseWithoutSaving = "Close without saving";

} // namespace brenvix
