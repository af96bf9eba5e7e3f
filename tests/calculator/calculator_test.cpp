#include "calculator/mixcalculator.h"

#include "calculator/errors.h"
#include "calculator/ratiotext.h"
#include "tests/calculator/memoryfields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brenvix {
namespace {

// Item indexes of the unit selector, also passed to StartUp as the stored measure. 0 shows the
// leFuelGal and leOilOz pair, 1 the leFuelLit and leOilML pair.
constexpr int kUs = 0;
constexpr int kMetric = 1;

using Log = std::vector<std::string>;

// An in-memory field that logs each showing and hiding ("show leFuelGal").
class LoggedField : public MemoryTextField {
public:
    // Keeps a reference to the log, not a copy, so the log must outlive the field.
    LoggedField(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

private:
    // Logs a showing even when the field is already visible, which is why the start-up test
    // expects the same four lines twice.
    void ShowVisible(bool visible) override { m_log.push_back((visible ? "show " : "hide ") + m_name); }

    Log& m_log;
    std::string m_name;
};

// An in-memory selector that logs each index it is given to show
// ("ItemIndex=1"): every write that changes the index.
class LoggedSelector : public MemoryUnitSelector {
public:
    explicit LoggedSelector(Log& log) : m_log(log) {}

private:
    void ShowItemIndex(std::int32_t index) override { m_log.push_back("ItemIndex=" + std::to_string(index)); }

    Log& m_log;
};

// The calculator on in-memory fields, bound the way the window binds it, with
// a log of every handler run in the order it starts ("}" marks where a click
// handler returns, to show nesting), every write of the selector's index and
// every showing and hiding of a field.
class Mix : public ::testing::Test {
protected:
    // The handlers bound here use `calc`, which exists by now because all members are built before
    // the constructor body runs.
    Mix()
    {
        // Limits what the user may type; a ratio written by StartUp may be longer, as the test
        // with 1000 shows.
        leRatio.MaxLength = 3;
        Bind(leRatio, [this] { calc.leRatioChange(); });
        Bind(leFuelGal, [this] { calc.leFuelGalChange(); });
        Bind(leOilOz, [this] { calc.leOilOzChange(); });
        Bind(leFuelLit, [this] { calc.leFuelLitChange(); });
        Bind(leOilML, [this] { calc.leOilMLChange(); });
        rgMeasure.OnClick = [this] {
            log.push_back("rgMeasureClick");
            calc.rgMeasureClick();
            log.push_back("}");
        };
    }

    // The calculator's own start-up, as the window's start-up runs it.
    void Start(std::int32_t ratio, std::int32_t measure)
    {
        // Start-up itself writes the ratio and the index and so fills the log; clearing afterwards
        // leaves a test with the entries of its own actions.
        calc.StartUp(ratio, measure);
        log.clear();
    }

    // The user types into a field: each keystroke replaces the text.
    static void Type(MemoryTextField& field, const std::string& text) { field.UserReplace(text); }

    // True when no conversion is marked as running. A flag left raised after an error would make a
    // later change be taken for the calculator's own write and be ignored, so tests check this
    // after failures too.
    bool GuardsLowered() const
    {
        return !calc.UpdatingFuelGal && !calc.UpdatingFuelLit && !calc.UpdatingOilOz && !calc.UpdatingOilML;
    }

    // Declared before the fields and the selector, which hold references to it, and `calc` comes
    // last because it refers to them. Reordering these members would change the order of
    // construction.
    Log log;
    LoggedField leRatio{log, "leRatio"}, leFuelGal{log, "leFuelGal"}, leOilOz{log, "leOilOz"},
        leFuelLit{log, "leFuelLit"}, leOilML{log, "leOilML"};
    LoggedSelector rgMeasure{log};
    int beeps = 0;
    // The second argument is the beep: it is counted, and also logged so that its place among the
    // handlers can be checked.
    MixCalculator calc{{leRatio, leFuelGal, leOilOz, leFuelLit, leOilML, rgMeasure}, [this] {
                           ++beeps;
                           log.push_back("beep");
                       }};

private:
    void Bind(LoggedField& field, std::function<void()> handler)
    {
        // Logs before running the handler, so a change caused inside a handler appears after the
        // one that caused it. The name and the handler are captured by value because both are gone
        // when Bind returns.
        field.OnChange = [this, name = field.Name() + "Change", handler] {
            log.push_back(name);
            handler();
        };
    }
};

// One typed text and the partner's text expected from it. `field` is a key for PairOf.
struct TypedCase {
    int measure;
    std::int32_t ratio;
    const char* field; // "FuelGal", "OilOz", "FuelLit", "OilML"
    const char* typed;
    const char* partner;
};

// Looks fields up by name so that one table can cover both units and both directions.
class Conversions : public Mix {
protected:
    // An amount field by its name, with its partner and, at 50, what each
    // shows once the other gets a number.
    struct Pair {
        // The numbers follow from 128 ounces to the gallon and 1000 millilitres to the litre. At
        // 50, 1 gallon gives 128 / 50 = 2.56 ounces, and 128 ounces give 128 * 50 / 128 = 50
        // gallons.
        std::string_view name;
        MemoryTextField& field;
        MemoryTextField& partner;
        const char* backFrom128; // the field, once the partner gets "128"
        const char* forthFrom1;  // the partner, once the field gets "1"
    };
    Pair PairOf(std::string_view name)
    {
        const Pair pairs[] = {
            {"FuelGal", leFuelGal, leOilOz, "50", "2.56"},
            {"OilOz", leOilOz, leFuelGal, "327.68", "0.390625"},
            {"FuelLit", leFuelLit, leOilML, "6.4", "20"},
            {"OilML", leOilML, leFuelLit, "2560", "0.05"},
        };
        for (const Pair& pair : pairs) {
            if (pair.name == name)
                return pair;
        }
        // ADD_FAILURE records the failure but does not return, so some pair must still be handed
        // back; the test then goes on, already marked as failed.
        ADD_FAILURE() << "no field " << name;
        return pairs[0];
    }
};

// Covers the accepted number forms, both directions and the ends of the range. At ratio 1, 1e4929
// gallons give 1.28E4931, just within range. At ratio 0, ounces to gallons multiplies by zero and
// gives 0, while the other direction would divide by it. 1e-4940 gives a denormal result, which is
// written as "0".
TEST_F(Conversions, TypedAmountsAppearInThePartner)
{
    const TypedCase cases[] = {
        // US at 50, gallons to ounces: the forms of a number.
        {kUs, 50, "FuelGal", "1", "2.56"},
        {kUs, 50, "FuelGal", "2.5", "6.4"},
        {kUs, 50, "FuelGal", "-1", "-2.56"},
        {kUs, 50, "FuelGal", "1e2", "256"},
        {kUs, 50, "FuelGal", "1e+2", "256"},
        {kUs, 50, "FuelGal", ".5", "1.28"},
        {kUs, 50, "FuelGal", " 1", "2.56"},
        {kUs, 50, "FuelGal", "1 ", "2.56"},
        {kUs, 50, "FuelGal", "+1", "2.56"},
        {kUs, 50, "FuelGal", "1.", "2.56"},
        {kUs, 50, "FuelGal", "1e", "2.56"},
        {kUs, 50, "FuelGal", ".", "0"},
        {kUs, 50, "FuelGal", "-.", "0"},
        {kUs, 50, "FuelGal", "0", "0"},
        {kUs, 50, "FuelGal", "-0", "0"},
        {kUs, 50, "FuelGal", "1e500", "2.56E500"},
        {kUs, 50, "FuelGal", "1e1000", "2.56E1000"},
        {kUs, 50, "FuelGal", "1e-4900", "2.56E-4900"},
        {kUs, 50, "FuelGal", "1e-4940", "0"},
        // Ounces to gallons.
        {kUs, 50, "OilOz", "2.56", "1"},
        {kUs, 50, "OilOz", "1", "0.390625"},
        // Other ratios and units.
        {kMetric, 40, "FuelLit", "5", "125"},
        {kMetric, 40, "OilML", "125", "5"},
        {kUs, 32, "FuelGal", "1", "4"},
        {kUs, 40, "FuelGal", "1", "3.2"},
        {kUs, 3, "FuelGal", "1", "42.6666666666667"},
        {kUs, 7, "FuelGal", "1", "18.2857142857143"},
        {kMetric, 3, "FuelLit", "1", "333.333333333333"},
        {kMetric, 6, "FuelLit", "1", "166.666666666667"},
        {kUs, -50, "FuelGal", "1", "-2.56"},
        // Limits of the range.
        {kUs, 1, "FuelGal", "1e4929", "1.28E4931"},
        {kUs, 0, "OilOz", "5", "0"},
        {kUs, 0, "OilOz", "1e4000", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "' at " + std::to_string(c.ratio));
        Start(c.ratio, c.measure);
        const Pair pair = PairOf(c.field);
        Type(pair.field, c.typed);
        EXPECT_EQ(c.partner, pair.partner.Text());
        // Writing the result back into the typed field would turn "1e2" into "100" under the
        // user's hands.
        EXPECT_EQ(c.typed, pair.field.Text()) << "the typed text stays as typed";
        EXPECT_TRUE(GuardsLowered());
    }
}

// The separator holds for reading and for writing, in scientific form too: at 128 the amount comes
// back unchanged, but below 0.0001 it is written as "7,8125E-6".
TEST_F(Conversions, TheSeparatorOfTheLocaleIsUsedBothWays)
{
    calc.SetDecimalSeparator(",");
    const TypedCase cases[] = {
        {kUs, 50, "FuelGal", "2,5", "6,4"},
        {kUs, 50, "OilOz", "1", "0,390625"},
        {kUs, 128, "FuelGal", "0,0000078125", "7,8125E-6"},
        {kMetric, 3, "FuelLit", "1", "333,333333333333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Start(c.ratio, c.measure);
        const Pair pair = PairOf(c.field);
        Type(pair.field, c.typed);
        EXPECT_EQ(c.partner, pair.partner.Text());
    }
    Start(50, kUs);
    // With a comma set, the point is no longer accepted as an alternative.
    EXPECT_THROW(Type(leFuelGal, "2.5"), EConvertError);
}

struct ErrorCase {
    int measure;
    std::int32_t ratio;
    const char* field;
    const char* typed;
    const char* message;
};

// Errors come from two stages. "1e4933" is already too large to be read, whereas "1e4930" is read
// and then overflows when multiplied by 128. 2e4929 litres at 50 overflow although the quotient,
// 4E4930, would fit: the multiplication by 1000 comes before the division.
TEST_F(Conversions, ErrorsLeaveThePartnerAndLowerTheGuards)
{
    const ErrorCase cases[] = {
        {kUs, 50, "FuelGal", "e1", "'e1' is not a valid floating point value"},
        {kUs, 50, "FuelGal", "- 1", "'- 1' is not a valid floating point value"},
        {kUs, 50, "FuelGal", "--1", "'--1' is not a valid floating point value"},
        {kUs, 50, "FuelGal", "0x10", "'0x10' is not a valid floating point value"},
        {kUs, 50, "FuelGal", "1,5", "'1,5' is not a valid floating point value"},
        {kUs, 50, "FuelGal", " ", "' ' is not a valid floating point value"},
        {kUs, 50, "FuelGal", "1e5000", "'1e5000' is not a valid floating point value"},
        {kUs, 50, "FuelGal", "1e4933", "'1e4933' is not a valid floating point value"},
        {kUs, 50, "OilOz", "abc", "'abc' is not a valid floating point value"},
        {kUs, 0, "FuelGal", "1", "Floating point division by zero"},
        {kUs, 0, "FuelGal", "0", "Invalid floating point operation"},
        {kUs, 0, "FuelGal", "-0", "Invalid floating point operation"},
        {kUs, 1, "FuelGal", "1e4930", "Floating point overflow"},
        {kMetric, 50, "FuelLit", "2e4929", "Floating point overflow"},
        {kMetric, 2147483647, "OilML", "1e4929", "Floating point overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        Start(c.ratio, c.measure);
        const Pair pair = PairOf(c.field);
        // The partner holds an earlier text, which must survive the error.
        const auto bound = pair.partner.OnChange;
        // With its handler attached, writing "7" would convert back into the field under test and
        // disturb the starting state.
        pair.partner.OnChange = nullptr;
        pair.partner.SetText("7");
        pair.partner.OnChange = bound;
        try {
            Type(pair.field, c.typed);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // The common base class catches reading errors and arithmetic errors alike; the
            // message tells them apart.
            EXPECT_EQ(c.message, e.Message());
        }
        EXPECT_EQ(c.typed, pair.field.Text());
        EXPECT_EQ("7", pair.partner.Text());
        EXPECT_TRUE(GuardsLowered());
        // Both directions convert again at once, at 50.
        calc.CurrentRatio = 50;
        // The ratio was set to 50 first because the rows with ratio 0 would fail again, and
        // because the pair's expected texts hold at 50. Typing on each side in turn shows that
        // neither guard is stuck.
        Type(pair.partner, "128");
        EXPECT_EQ(pair.backFrom128, pair.field.Text());
        Type(pair.field, "1");
        EXPECT_EQ(pair.forthFrom1, pair.partner.Text());
    }
}

TEST_F(Conversions, ErrorClassesFollowTheHierarchy)
{
    // EXPECT_THROW also accepts derived classes, so these checks pin down which base a caller may
    // catch. At ratio 0, 1 is a division by zero and 0 is the invalid operation 0 / 0.
    Start(0, kUs);
    EXPECT_THROW(Type(leFuelGal, "1"), EZeroDivide);
    EXPECT_THROW(Type(leFuelGal, "0"), EMathError);
    EXPECT_THROW(Type(leFuelGal, "x"), EConvertError);
    Start(1, kUs);
    EXPECT_THROW(Type(leFuelGal, "1e4930"), EExternal);
}

// Empty text is a case of its own: it empties the partner without an error, whereas a single blank
// is rejected as a number.
TEST_F(Mix, EmptyingTheFieldEmptiesThePartner)
{
    Start(50, kUs);
    Type(leFuelGal, "2");
    EXPECT_EQ("5.12", leOilOz.Text());
    log.clear();
    Type(leFuelGal, "");
    EXPECT_EQ("", leOilOz.Text());
    EXPECT_EQ((std::vector<std::string>{"leFuelGalChange", "leOilOzChange"}), log);
}

TEST_F(Mix, ThePartnersOwnChangeIsStoppedByItsGuard)
{
    Start(50, kUs);
    Type(leFuelGal, "2");
    // A third entry here would mean that the partner had converted back into the field being typed
    // in.
    EXPECT_EQ((std::vector<std::string>{"leFuelGalChange", "leOilOzChange"}), log);
    EXPECT_EQ("2", leFuelGal.Text());
}

TEST_F(Mix, EnteringAnAmountFieldEmptiesItsPair)
{
    struct {
        // The enter handlers are called directly, since the fixture binds none of them to a field.
        void (MixCalculator::*enter)();
        MemoryTextField* first;
        MemoryTextField* second;
        int measure;
    } const cases[] = {
        {&MixCalculator::leFuelGalEnter, &leFuelGal, &leOilOz, kUs},
        {&MixCalculator::leOilOzEnter, &leOilOz, &leFuelGal, kUs},
        {&MixCalculator::leFuelLitEnter, &leFuelLit, &leOilML, kMetric},
        {&MixCalculator::leOilMLEnter, &leOilML, &leFuelLit, kMetric},
    };
    for (const auto& c : cases) {
        Start(50, c.measure);
        Type(*c.first, "1");
        // Makes sure there is something to empty; otherwise the checks below would pass without
        // the handler doing anything.
        ASSERT_NE("", c.second->Text());
        (calc.*c.enter)();
        EXPECT_EQ("", c.first->Text());
        EXPECT_EQ("", c.second->Text());
        EXPECT_TRUE(GuardsLowered());
    }
}

TEST_F(Mix, EditingTheRatioEmptiesTheAmountsButConvertsWithTheOldRatio)
{
    Start(50, kUs);
    Type(leFuelGal, "1");
    log.clear();
    Type(leRatio, "40");
    // Emptying leFuelGal runs its change, which empties leOilOz. The metric fields are empty
    // already and deliver no change.
    EXPECT_EQ((std::vector<std::string>{"leRatioChange", "leFuelGalChange", "leOilOzChange"}), log);
    EXPECT_EQ("", leFuelGal.Text());
    EXPECT_EQ("", leOilOz.Text());
    EXPECT_EQ(50, calc.CurrentRatio);
    Type(leFuelGal, "1");
    EXPECT_EQ("2.56", leOilOz.Text()) << "still the old ratio before the commit";
    // Leaving the field commits the ratio. From then on 2 gallons give 2 * 128 / 40 = 6.4 ounces.
    calc.leRatioExit();
    EXPECT_EQ(40, calc.CurrentRatio);
    Type(leFuelGal, "2");
    EXPECT_EQ("6.4", leOilOz.Text());
}

TEST_F(Mix, AcceptedRatiosKeepTheirText)
{
    // A leading blank, leading zeros, a sign and the hexadecimal prefixes "$", "x" and "0x" are
    // read: "$20" is 32 and "x1F" is 31. No row yields the starting ratio of 50, so an ignored
    // entry would show.
    const struct {
        const char* text;
        std::int32_t ratio;
    } cases[] = {{" 5", 5}, {"007", 7}, {"-5", -5}, {"0", 0}, {"$20", 32}, {"x1F", 31}, {"0x1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Start(50, kUs);
        Type(leRatio, c.text);
        calc.leRatioExit();
        EXPECT_EQ(c.ratio, calc.CurrentRatio);
        EXPECT_EQ(c.text, leRatio.Text());
        EXPECT_EQ(0, beeps);
    }
}

TEST_F(Mix, RejectedRatiosBeepAndRestoreTheDefault)
{
    // A blank after the number is rejected, unlike one before it.
    for (const char* text : {"5 ", "-", "+", "4a", "1.5", "$", "0x", ""}) {
        SCOPED_TRACE(text);
        beeps = 0;
        Start(40, kUs);
        // Differs from the default of 40 to show that a rejected text brings back the ratio given
        // at start-up, not the last one accepted.
        calc.CurrentRatio = 60; // an earlier accepted entry
        Type(leRatio, text);
        // Gives the amounts something to lose when the ratio's text is restored.
        Type(leFuelGal, "1");
        log.clear();
        calc.leRatioExit();
        EXPECT_EQ(1, beeps);
        EXPECT_EQ(40, calc.CurrentRatio);
        EXPECT_EQ("40", leRatio.Text());
        EXPECT_EQ("beep", log.at(0)) << "the beep comes first";
        EXPECT_EQ("leRatioChange", log.at(1)) << "restoring the text empties the amounts";
        EXPECT_EQ("", leFuelGal.Text());
    }
}

TEST_F(Mix, RestoringTheSameTextDeliversNoChange)
{
    Start(1000, kUs); // a stored ratio longer than the user may type
    EXPECT_EQ("1000", leRatio.Text());
    // Set apart from the text, so that the 1000 expected below can come only from reading the
    // field again.
    calc.CurrentRatio = 7;
    log.clear();
    calc.leRatioExit(); // "1000" is accepted as it stands
    EXPECT_EQ(1000, calc.CurrentRatio);
    EXPECT_TRUE(log.empty());
}

// Goes to metric and back, because amounts hidden by a switch must not reappear when their unit
// returns.
TEST_F(Mix, SwitchingUnitsEmptiesAllAmountsAndShowsOnePair)
{
    Start(50, kUs);
    EXPECT_TRUE(leFuelGal.Visible() && leOilOz.Visible());
    EXPECT_FALSE(leFuelLit.Visible() || leOilML.Visible());
    Type(leFuelGal, "3");
    rgMeasure.UserSelected(kMetric);
    EXPECT_EQ("", leFuelGal.Text());
    EXPECT_EQ("", leOilOz.Text());
    EXPECT_FALSE(leFuelGal.Visible() || leOilOz.Visible());
    EXPECT_TRUE(leFuelLit.Visible() && leOilML.Visible());
    Type(leFuelLit, "5");
    rgMeasure.UserSelected(kUs);
    EXPECT_EQ("", leFuelLit.Text());
    EXPECT_EQ("", leOilML.Text());
    EXPECT_EQ("", leFuelGal.Text()) << "the amount typed before is gone";
    EXPECT_TRUE(leFuelGal.Visible());
}

// A stored 0 selects the first item and a positive value the second. A negative one leaves nothing
// selected until the switch itself picks metric, so both routes end in the same log.
TEST_F(Mix, StartUpWritesTheRatioAndTheIndexThenRunsTheUnitSwitch)
{
    const Log us = {"show leFuelGal", "show leOilOz", "hide leFuelLit", "hide leOilML"};
    const Log metric = {"hide leFuelGal", "hide leOilOz", "show leFuelLit", "show leOilML"};
    // Joins the pieces into one flat log. Lines between "rgMeasureClick" and "}" come from the
    // switch run inside the click, those after "}" from the run that follows or encloses it.
    const auto join = [](std::initializer_list<Log> parts) {
        Log all;
        for (const Log& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const struct {
        std::int32_t stored;
        std::int32_t index;
        Log log;
    } cases[] = {
        // Selecting an item runs the switch through its click; then the
        // switch runs once more.
        {0, kUs, join({{"leRatioChange", "ItemIndex=0", "rgMeasureClick"}, us, {"}"}, us})},
        {1, kMetric, join({{"leRatioChange", "ItemIndex=1", "rgMeasureClick"}, metric, {"}"}, metric})},
        {7, kMetric, join({{"leRatioChange", "ItemIndex=1", "rgMeasureClick"}, metric, {"}"}, metric})},
        // Nothing selected, so no click: the switch selects "Metric", whose
        // click runs the switch again, nested inside that write.
        {-1, kMetric, join({{"leRatioChange", "ItemIndex=1", "rgMeasureClick"}, metric, {"}"}, metric})},
        {-2147483647 - 1, kMetric, join({{"leRatioChange", "ItemIndex=1", "rgMeasureClick"}, metric, {"}"}, metric})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // As the window is built: no item selected, the ratio field empty.
        rgMeasure.SetItemIndex(-1);
        // If "32" remained from the previous case, writing it again would be no change and
        // "leRatioChange" would be absent from the log.
        leRatio.SetText("");
        calc.UpdatingOilOz = true; // as if a conversion had been cut short
        log.clear();
        calc.StartUp(32, c.stored);
        EXPECT_EQ(c.log, log);
        EXPECT_EQ(c.index, rgMeasure.ItemIndex());
        EXPECT_EQ("32", leRatio.Text());
        EXPECT_EQ(32, calc.CurrentRatio);
        EXPECT_EQ(32, calc.DefaultRatio);
        EXPECT_TRUE(GuardsLowered());
    }
}

TEST_F(Mix, ApplyMeasureWithNothingSelectedSelectsMetric)
{
    // Replaces the fixture's handler to look at the index from inside the click. The selector must
    // store the new index before it delivers the click, or the nested switch would still find
    // nothing selected.
    rgMeasure.OnClick = [this] {
        log.push_back("rgMeasureClick");
        EXPECT_EQ(kMetric, rgMeasure.ItemIndex()) << "the index reads the new value inside the click";
        calc.rgMeasureClick();
        log.push_back("}");
    };
    // Called without Start, so that the selector is still as built, with no item selected.
    calc.ApplyMeasure();
    EXPECT_EQ(kMetric, rgMeasure.ItemIndex());
    // The lines after "}" are the outer switch going on once its index write has returned; it
    // repeats what the nested run did, with the same result.
    EXPECT_EQ((Log{"ItemIndex=1", "rgMeasureClick", "hide leFuelGal", "hide leOilOz", "show leFuelLit", "show leOilML",
                   "}", "hide leFuelGal", "hide leOilOz", "show leFuelLit", "show leOilML"}),
              log);
    EXPECT_TRUE(leFuelLit.Visible() && leOilML.Visible());
    EXPECT_FALSE(leFuelGal.Visible() || leOilOz.Visible());
}

} // namespace
} // namespace brenvix
