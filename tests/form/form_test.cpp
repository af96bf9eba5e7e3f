// The form that every face shares, over in-memory fields: the error
// boundary, the binding of each control's events to its handler, and the
// enter and exit notifications as the focus moves.

#include "tests/form/memoryform.h"
#include "tests/form/reportlog.h"

#include "calculator/errors.h"
#include "form/boundary.h"
#include "form/site.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brenvix {
namespace {

using Log = std::vector<std::string>;

TEST(Boundary, ReportsWhateverEscapesAndGoesOn)
{
    ReportLog reports;
    EXPECT_FALSE(RunInBoundary([] { throw EConvertError("'x' is not a valid floating point value"); }));
    EXPECT_FALSE(RunInBoundary([] { throw EZeroDivide(); }));
    EXPECT_FALSE(RunInBoundary([] { throw 42; }));
    EXPECT_TRUE(RunInBoundary([] {}));
    EXPECT_TRUE(RunInBoundary(nullptr));
    // A control's event held as a function, set or not.
    EXPECT_TRUE(RunInBoundary(std::function<void()>()));
    EXPECT_FALSE(RunInBoundary(std::function<void()>([] { throw EInvalidOp(); })));
    EXPECT_EQ((Log{"'x' is not a valid floating point value", "Floating point division by zero", "Unknown error",
                   "Invalid floating point operation"}),
              reports.messages);

    // A report that fails itself is ignored: the program goes on.
    SetErrorReporter([](const std::exception&, const std::string&) -> bool { throw std::runtime_error("no box"); });
    EXPECT_FALSE(RunInBoundary([] { throw EOverflow(); }));
}

TEST(Boundary, OffersTheAlternativeAndSaysWhetherItWasChosen)
{
    ReportLog reports;
    EXPECT_EQ(Outcome::Returned, RunInBoundary([] {}, "Go on"));
    EXPECT_EQ(Outcome::Reported, RunInBoundary([] { throw EOverflow(); }, "Go on"));
    reports.chooseAlternative = true;
    EXPECT_EQ(Outcome::AlternativeChosen, RunInBoundary([] { throw EOverflow(); }, "Go on"));
    EXPECT_EQ(Outcome::Reported, RunInBoundary([] { throw EZeroDivide(); }, "")) << "no alternative offered";
    EXPECT_EQ(
        (Log{"Floating point overflow [Go on]", "Floating point overflow [Go on]", "Floating point division by zero"}),
        reports.messages);
}

class FormEvents : public ::testing::Test {
protected:
    FormEvents()
    {
        form.Calculator().StartUp(50, 0);
        form.shown.clear();
    }

    ReportLog reports;
    MemoryForm form;
};

// Each event of each control reaches its own handler: a change converts into
// the partner, an enter empties the pair, the ratio's exit commits it, the
// selector's click switches the pairs and the link's click opens the site.
TEST_F(FormEvents, EachControlsEventsRunTheirHandlers)
{
    struct Change {
        int measure;
        MemoryTextField& typedInto;
        const char* typed;
        MemoryTextField& partner;
        const char* result;
    };
    const Change changes[] = {
        {0, form.leFuelGal, "2", form.leOilOz, "5.12"},
        {0, form.leOilOz, "2.56", form.leFuelGal, "1"},
        {1, form.leFuelLit, "5", form.leOilML, "100"},
        {1, form.leOilML, "125", form.leFuelLit, "6.25"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.typed);
        form.rgMeasure.UserSelected(change.measure);
        change.typedInto.UserReplace(change.typed);
        EXPECT_EQ(change.result, change.partner.Text());
    }

    struct Enter {
        Control control;
        MemoryTextField& field;
        MemoryTextField& partner;
    };
    const Enter enters[] = {
        {Control::leFuelLit, form.leFuelLit, form.leOilML},
        {Control::leOilML, form.leOilML, form.leFuelLit},
    };
    for (const Enter& enter : enters) {
        enter.field.UserReplace("7");
        form.FocusArrived(Control::leRatio);
        form.FocusArrived(enter.control);
        EXPECT_EQ("", enter.field.Text());
        EXPECT_EQ("", enter.partner.Text());
    }
    form.rgMeasure.UserSelected(0);
    for (const Enter& enter : {Enter{Control::leFuelGal, form.leFuelGal, form.leOilOz},
                               Enter{Control::leOilOz, form.leOilOz, form.leFuelGal}}) {
        enter.field.UserReplace("7");
        form.FocusArrived(Control::leRatio);
        form.FocusArrived(enter.control);
        EXPECT_EQ("", enter.field.Text());
        EXPECT_EQ("", enter.partner.Text());
    }

    form.FocusArrived(Control::leRatio);
    form.leRatio.UserReplace("40");
    EXPECT_EQ("", form.leOilOz.Text()) << "a change of the ratio's text empties the amounts";
    EXPECT_EQ(50, form.Calculator().CurrentRatio) << "committed only when the field is left";
    form.FocusArrived(Control::rgMeasure);
    EXPECT_EQ(40, form.Calculator().CurrentRatio);

    form.rgMeasure.UserSelected(1);
    EXPECT_TRUE(form.leFuelLit.Visible() && !form.leFuelGal.Visible());

    form.LinkClicked();
    EXPECT_EQ((Log{std::string(kSiteAddress)}), form.opened);
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(FormEvents, ExitRunsBeforeEnterAndOnlyWhenTheFocusReallyMoves)
{
    form.FocusArrived(Control::leRatio);
    form.leRatio.UserReplace("abc");
    form.leFuelGal.UserReplace("2");
    form.shown.clear();

    // The focus coming back to the field (the window activated again, a box
    // closed) runs nothing: no commit, no beep.
    form.FocusArrived(Control::leRatio);
    EXPECT_EQ(0, form.beeps);
    EXPECT_TRUE(form.shown.empty());

    // To the oil field: the rejected ratio is put back (its change empties
    // the amounts) before the oil field's enter, which finds them empty.
    form.FocusArrived(Control::leOilOz);
    EXPECT_EQ(1, form.beeps);
    EXPECT_EQ((Log{"leRatio=50", "leFuelGal=", "leOilOz="}), form.shown);

    // Between the unit items nothing runs; into the selector the oil field's
    // exit runs, which does nothing.
    form.leOilOz.UserReplace("1");
    form.shown.clear();
    form.FocusArrived(Control::rgMeasure);
    form.FocusArrived(Control::rgMeasure);
    EXPECT_TRUE(form.shown.empty());
    EXPECT_EQ("1", form.leOilOz.Text());
    EXPECT_EQ(1, form.beeps);
}

TEST_F(FormEvents, AnErrorInAnEventIsReportedAndTheFieldsKeepTheirTexts)
{
    form.leFuelGal.UserReplace("2");
    // As a face does with every user change: inside the boundary.
    EXPECT_FALSE(RunInBoundary([this] { form.leFuelGal.UserType("x"); }));
    EXPECT_EQ((Log{"'2x' is not a valid floating point value"}), reports.messages);
    EXPECT_EQ("2x", form.leFuelGal.Text());
    EXPECT_EQ("5.12", form.leOilOz.Text());
}

// What a screen reader is told of the other amount, step by step as a user
// goes: each new amount once, with its unit; nothing for an amount that stays
// as it was or for an entry that cannot be computed; and the amount told is
// taken back ("") once its field is emptied, so that the same amount is told
// again when it comes back.
TEST_F(FormEvents, TheOtherAmountIsToldOnceAsItAppears)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        Log told;
    };
    const auto type = [](MemoryTextField& field, const char* text) {
        return [&field, text] { RunInBoundary([&] { field.UserType(text); }); };
    };
    const auto replace = [](MemoryTextField& field, const char* text) {
        return [&field, text] { RunInBoundary([&] { field.UserReplace(text); }); };
    };
    const auto focus = [this](Control control) { return [this, control] { form.FocusArrived(control); }; };
    const Step steps[] = {
        {"into US GAL.", focus(Control::leFuelGal), {}},
        {"2 typed", type(form.leFuelGal, "2"), {"5.12 US OZ."}},
        {"2. gives the same amount", type(form.leFuelGal, "."), {}},
        {"2.0 gives the same amount", type(form.leFuelGal, "0"), {}},
        {"2.05", type(form.leFuelGal, "5"), {"5.248 US OZ."}},
        {"a text that is no number", type(form.leFuelGal, "x"), {}},
        {"a number again", replace(form.leFuelGal, "2"), {"5.12 US OZ."}},
        {"the field emptied", replace(form.leFuelGal, ""), {""}},
        {"the same amount again", replace(form.leFuelGal, "2"), {"5.12 US OZ."}},
        {"into US OZ., which empties both", focus(Control::leOilOz), {""}},
        {"2.56 typed", replace(form.leOilOz, "2.56"), {"1 US GAL."}},
        {"into RATIO", focus(Control::leRatio), {}},
        {"a new ratio empties the amounts", replace(form.leRatio, "40"), {""}},
        {"into the unit item", focus(Control::rgMeasure), {}},
        {"Metric", [this] { form.rgMeasure.UserSelected(1); }, {}},
        {"into LITERS", focus(Control::leFuelLit), {}},
        {"5 typed at 40", replace(form.leFuelLit, "5"), {"125 mL / cc"}},
        {"into the unit item, the amounts stay", focus(Control::rgMeasure), {}},
        {"US Standard empties them", [this] { form.rgMeasure.UserSelected(0); }, {""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        form.announced.clear();
        step.act();
        EXPECT_EQ(step.told, form.announced);
    }
    EXPECT_EQ((Log{"'2.05x' is not a valid floating point value"}), reports.messages);
}

} // namespace
} // namespace brenvix
