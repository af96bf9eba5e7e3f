// Start-up and close, once for every face: the settings read into a form
// before it is first shown, written back at a close in one write (Measure,
// then Ratio), over a store that could not be read only what the user set,
// a close that cannot write them, which keeps the store and offers to close
// without saving, and a running form that takes what another instance stored.

#include "tests/form/memoryform.h"
#include "tests/form/memorystore.h"
#include "tests/form/reportlog.h"

#include "form/boundary.h"
#include "form/lifecycle.h"
#include "settings/inifile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace brenvix {
namespace {

namespace fs = std::filesystem;

// The settings file that holds `measure` and `ratio`, as a close writes a
// new one: the system's own line ends.
std::string Three(int measure, int ratio)
{
    // Three(1, 40) gives the section line, "Measure=1" and "Ratio=40", each with a line end.
    // Measure comes first because a close writes it first, so a new file compared with this text
    // also proves the order of the writes.
    const std::string nl(kNewTextLineEnding);
    return "[Defaults]" + nl + "Measure=" + std::to_string(measure) + nl + "Ratio=" + std::to_string(ratio) + nl;
}

class StartClose : public ::testing::Test {
protected:
    StartClose()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("brenvix-startclose-" + std::string(test->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~StartClose() override
    {
        IniFile.reset();
        fs::remove_all(m_dir);
    }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static std::string Read(const std::string& path)
    {
        // Binary mode here and in Write keeps CR and LF as they are, so comparisons cover the line
        // ends too.
        std::ifstream in(path, std::ios::binary);
        // A missing file reads as "(none)", which tells it apart from an empty one.
        if (!in)
            return "(none)";
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void Write(const std::string& path, const std::string& content)
    {
        // The stream is a temporary and closes at the end of the statement, so the content is in
        // the file before a form opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }

    ReportLog reports;

private:
    fs::path m_dir;
};

TEST_F(StartClose, FirstStartShowsTheDefaultsAndTheCloseSavesMeasureThenRatio)
{
    const std::string path = Path("brenvix.INI");
    MemoryForm form(path);
    form.RunCreate();
    EXPECT_EQ("Brenvix", form.caption);
    EXPECT_EQ("Brenvix", form.title);
    EXPECT_EQ("Brenvix", ApplicationTitle());
    EXPECT_EQ("32", form.leRatio.Text());
    EXPECT_EQ(0, form.rgMeasure.ItemIndex());
    EXPECT_TRUE(form.leFuelGal.Visible() && form.leOilOz.Visible());
    EXPECT_TRUE(!form.leFuelLit.Visible() && !form.leOilML.Visible());
    for (const MemoryTextField* field : {&form.leFuelGal, &form.leOilOz, &form.leFuelLit, &form.leOilML})
        EXPECT_EQ("", field->Text());
    EXPECT_EQ("(none)", Read(path)) << "start-up creates no file";

    form.rgMeasure.UserSelected(1);
    form.FocusArrived(Control::leRatio);
    form.leRatio.UserReplace("40");
    form.FocusArrived(Control::leFuelLit); // leaving the field commits the ratio
    EXPECT_TRUE(form.RunClose());
    EXPECT_EQ(Three(1, 40), Read(path));
    EXPECT_EQ(nullptr, IniFile);
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(StartClose, StoredValuesAreShownAndSavedBack)
{
    struct Case {
        const char* name;
        std::string file;
        const char* ratioText;
        int index;
        std::string saved;
    };
    const Case cases[] = {
        {"metric", Three(1, 40), "40", 1, Three(1, 40)},
        {"measure -1", Three(-1, 40), "40", 1, Three(1, 40)},
        {"measure 7", Three(7, 40), "40", 1, Three(1, 40)},
        {"ratio of four digits", Three(0, 1000), "1000", 0, Three(0, 1000)},
        {"ratio 0", Three(0, 0), "0", 0, Three(0, 0)},
        {"negative ratio", Three(0, -7), "-7", 0, Three(0, -7)},
        {"hexadecimal ratio", "[Defaults]\nRatio=$28\n", "40", 0, "[Defaults]\nRatio=40\nMeasure=0\n"},
        {"not numbers", "[Defaults]\nRatio=forty\nMeasure=x\n", "32", 0, "[Defaults]\nRatio=32\nMeasure=0\n"},
        {"other lines kept", "; mixer\r\n[Window]\r\nLeft=10\r\n[Defaults]\r\nRatio = 40\r\nOther=1\r\n", "40", 0,
         "; mixer\r\n[Window]\r\nLeft=10\r\n[Defaults]\r\nRatio = 40\r\nOther=1\r\nMeasure=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("brenvix.INI");
        Write(path, c.file);
        MemoryForm form(path);
        form.RunCreate();
        EXPECT_EQ(c.ratioText, form.leRatio.Text());
        EXPECT_EQ(c.index, form.rgMeasure.ItemIndex());
        EXPECT_EQ(c.index == 1, form.leFuelLit.Visible());
        EXPECT_EQ(c.index == 0, form.leFuelGal.Visible());
        EXPECT_TRUE(form.RunClose());
        EXPECT_EQ(c.saved, Read(path));
    }
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(StartClose, ARatioTypedButNotConfirmedIsNotSaved)
{
    const std::string path = Path("brenvix.INI");
    MemoryForm form(path);
    form.RunCreate();
    form.FocusArrived(Control::leRatio);
    form.leRatio.UserReplace("40");
    EXPECT_TRUE(form.RunClose()) << "closing runs no exit of the focused field";
    EXPECT_EQ(Three(0, 32), Read(path));
}

TEST_F(StartClose, AFailedSaveOffersToCloseWithoutSavingAndKeepsTheStore)
{
    // A folder that does not exist: every write fails.
    const std::string path = Path("missing/brenvix.INI");
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "Close without saving" : "OK");
        reports.messages.clear();
        reports.chooseAlternative = choose;
        MemoryForm form(path);
        form.RunCreate();
        EXPECT_EQ(choose, form.RunClose()) << "the window closes only by the user's choice";
        EXPECT_EQ((std::vector<std::string>{"Unable to write to " + path + " [Close without saving]"}),
                  reports.messages);
        EXPECT_NE(nullptr, IniFile) << "the store stays for the next close";
    }
}

TEST_F(StartClose, TheCloseAfterAFailedOneWritesBothValues)
{
    const std::string path = Path("later/brenvix.INI");
    MemoryForm form(path);
    form.RunCreate();
    form.rgMeasure.UserSelected(1);
    EXPECT_FALSE(form.RunClose());
    EXPECT_FALSE(form.Closing()) << "the window stays usable";
    // Only the folder changes between the two closes; the selection made before the first must
    // still be there for the second to save.
    fs::create_directories(Path("later"));
    EXPECT_TRUE(form.RunClose());
    EXPECT_EQ(Three(1, 32), Read(path));
}

TEST_F(StartClose, AfterASuccessfulCloseNothingMoreIsWrittenUntilTheFormResumes)
{
    const std::string path = Path("brenvix.INI");
    MemoryForm form(path);
    form.RunCreate();
    EXPECT_TRUE(form.RunClose());
    fs::remove(path);
    form.leOilOz.UserReplace("1");
    form.shown.clear();
    form.FocusArrived(Control::leOilOz);
    EXPECT_TRUE(form.shown.empty()) << "no enter or exit once the form is closing";
    EXPECT_TRUE(form.RunClose());
    FormClose(form);
    EXPECT_EQ("(none)", Read(path));

    // A page that was hidden comes back: its next close saves again.
    form.Resume();
    form.rgMeasure.UserSelected(1);
    EXPECT_TRUE(form.RunClose());
    EXPECT_EQ(Three(1, 32), Read(path));
}

// What the user does between start-up and close.
using Steps = std::function<void(MemoryForm&)>;

void ChooseMetric(MemoryForm& form) { form.rgMeasure.UserSelected(1); }
void ChooseUs(MemoryForm& form) { form.rgMeasure.UserSelected(0); }
// Into the ratio field, a new text, and out of it again (which commits it).
Steps CommitRatio(const std::string& text)
{
    return [text](MemoryForm& form) {
        form.FocusArrived(Control::leRatio);
        form.leRatio.UserReplace(text);
        form.FocusArrived(Control::leOilOz);
    };
}
Steps TypeRatio(const std::string& text)
{
    return [text](MemoryForm& form) {
        form.FocusArrived(Control::leRatio);
        form.leRatio.UserReplace(text);
    };
}
Steps Both(Steps first, Steps second)
{
    return [=](MemoryForm& form) {
        first(form);
        second(form);
    };
}

TEST_F(StartClose, OverAStoreThatCouldNotBeReadTheCloseWritesOnlyWhatTheUserSet)
{
    struct Case {
        const char* what;
        StoreState state;
        Steps steps;
        std::vector<std::string> writes; // each write of the close
    };
    const Steps nothing = [](MemoryForm&) {};
    const Case cases[] = {
        {"read, nothing set", StoreState::Read, nothing, {"Measure=1 Ratio=45"}},
        {"missing, nothing set", StoreState::Missing, nothing, {"Measure=0 Ratio=32"}},
        {"unreadable, nothing set", StoreState::Unreadable, nothing, {}},
        {"unreadable, a unit chosen", StoreState::Unreadable, ChooseMetric, {"Measure=1"}},
        {"unreadable, a unit chosen and chosen back",
         StoreState::Unreadable,
         Both(ChooseMetric, ChooseUs),
         {"Measure=0"}},
        {"unreadable, a ratio committed", StoreState::Unreadable, CommitRatio("40"), {"Ratio=40"}},
        {"unreadable, a ratio committed and back",
         StoreState::Unreadable,
         Both(CommitRatio("40"), CommitRatio("32")),
         {"Ratio=32"}},
        {"unreadable, both set", StoreState::Unreadable, Both(CommitRatio("40"), ChooseMetric), {"Measure=1 Ratio=40"}},
        {"unreadable, the ratio committed unchanged", StoreState::Unreadable, CommitRatio("032"), {}},
        {"unreadable, a ratio typed, not committed", StoreState::Unreadable, TypeRatio("40"), {}},
        {"unreadable, a rejected ratio restored", StoreState::Unreadable, CommitRatio("x"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stored stored({{"Ratio", 45}, {"Measure", 1}}, c.state);
        MemoryForm form;
        form.SetSettingsOpener(OpenerOf(stored));
        form.RunCreate();
        c.steps(form);
        EXPECT_TRUE(form.RunClose()) << "no box: nothing failed";
        EXPECT_EQ(c.writes, stored.writes);
        EXPECT_EQ(nullptr, IniFile);
    }
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(StartClose, AFileThatCouldNotBeReadAtStartGetsWhatTheUserSetMergedIntoItAtTheClose)
{
    // A directory stands where the file belongs at start-up (as root, the
    // surest way to a file that cannot be read); by the close the file is
    // back, as when a holder lets go.
    const std::string path = Path("brenvix.INI");
    const std::string file = "; kept\n[Defaults]\nRatio=45\nMeasure=0\n";
    for (const bool chooseMetric : {false, true}) {
        SCOPED_TRACE(chooseMetric ? "Metric chosen" : "nothing set");
        fs::remove_all(path);
        fs::create_directory(path);
        MemoryForm form(path);
        form.RunCreate();
        EXPECT_EQ("32", form.leRatio.Text());
        if (chooseMetric)
            ChooseMetric(form);
        fs::remove(path);
        Write(path, file);
        EXPECT_TRUE(form.RunClose());
        EXPECT_EQ(chooseMetric ? "; kept\n[Defaults]\nRatio=45\nMeasure=1\n" : file, Read(path));
    }
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(StartClose, ACloseRequestWhileTheFailedClosesBoxIsOpenDoesNothing)
{
    // The box runs a message loop, through which another close request can
    // arrive (a close message, the task bar): it is answered "not now".
    Stored stored;
    stored.failWrites = true;
    MemoryForm form;
    form.SetSettingsOpener(OpenerOf(stored));
    std::vector<bool> nested;
    SetErrorReporter([&](const std::exception& error, const std::string&) {
        reports.messages.push_back(error.what());
        if (reports.messages.size() == 1) // once: a second box would ask again for ever
            nested.push_back(form.RunClose());
        return false;
    });
    form.RunCreate();
    EXPECT_FALSE(form.RunClose());
    EXPECT_EQ(std::vector<bool>{false}, nested);
    EXPECT_EQ(1u, reports.messages.size()) << "one box";
    EXPECT_EQ(1u, stored.writes.size()) << "one write";
    stored.failWrites = false;
    EXPECT_TRUE(form.RunClose()) << "the next close is a close again";
    EXPECT_EQ(2u, stored.writes.size());
}

TEST_F(StartClose, ARunningFormTakesWhatAnotherInstanceStoredUnlessItsUserSetIt)
{
    struct Case {
        const char* what;
        Steps steps;        // this form's user, before the other instance stores 40 and Metric
        const char* ratio;  // the ratio field afterwards
        int index;          // the unit selector afterwards
        const char* amount; // the gallon field, filled with 2 before it all
        std::string closeWrites;
    };
    // Started over the store, 2 typed as the fuel.
    const auto StartTypingInto = [](MemoryForm& form, Stored& stored) {
        form.SetSettingsOpener(OpenerOf(stored));
        form.RunCreate();
        form.FocusArrived(Control::leFuelGal);
        form.leFuelGal.UserReplace("2");
    };
    const Steps nothing = [](MemoryForm&) {};
    const Case cases[] = {
        {"untouched", nothing, "40", 1, "", "Measure=1 Ratio=40"},
        {"a ratio committed", CommitRatio("50"), "50", 1, "", "Measure=1 Ratio=50"},
        {"a unit chosen back", Both(ChooseMetric, ChooseUs), "40", 0, "", "Measure=0 Ratio=40"},
        // What the user is typing stays; the ratio in effect is the stored
        // one until the field is left.
        {"a ratio being typed", TypeRatio("5"), "5", 1, "", "Measure=1 Ratio=40"},
        {"only an amount", [](MemoryForm& form) { form.leOilOz.UserReplace("1"); }, "40", 1, "", "Measure=1 Ratio=40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stored stored({{"Ratio", 32}, {"Measure", 0}});
        MemoryForm form;
        StartTypingInto(form, stored);
        c.steps(form);
        stored.values = {{"Ratio", 40}, {"Measure", 1}};
        TakeStoredSettings(form);
        EXPECT_EQ(c.ratio, form.leRatio.Text());
        EXPECT_EQ(c.index, form.rgMeasure.ItemIndex());
        EXPECT_EQ(c.amount, form.leFuelGal.Text());
        EXPECT_TRUE(form.RunClose());
        EXPECT_EQ(std::vector<std::string>{c.closeWrites}, stored.writes);
    }

    // Nothing stored differs: what the user typed stays; a store that
    // cannot be read changes nothing.
    for (const StoreState state : {StoreState::Read, StoreState::Unreadable}) {
        Stored stored({{"Ratio", 32}, {"Measure", 0}});
        MemoryForm form;
        StartTypingInto(form, stored);
        if (state == StoreState::Unreadable)
            stored = Stored({{"Ratio", 40}, {"Measure", 1}}, state);
        TakeStoredSettings(form);
        EXPECT_EQ("32", form.leRatio.Text());
        EXPECT_EQ("8", form.leOilOz.Text());
    }
}

TEST_F(StartClose, AFormShownAgainStartsFromTheStoredSettings)
{
    Stored stored({{"Ratio", 32}, {"Measure", 0}});
    MemoryForm form;
    form.SetSettingsOpener(OpenerOf(stored));
    form.RunCreate();
    CommitRatio("45")(form);
    EXPECT_TRUE(form.RunClose());                    // hidden: saved
    stored.values = {{"Ratio", 40}, {"Measure", 1}}; // another tab, meanwhile
    TakeStoredSettings(form);
    EXPECT_EQ("45", form.leRatio.Text()) << "a closed form reads nothing";
    form.Resume();
    EXPECT_EQ("40", form.leRatio.Text());
    EXPECT_EQ(1, form.rgMeasure.ItemIndex());
    EXPECT_TRUE(form.RunClose());
    EXPECT_EQ((std::vector<std::string>{"Measure=0 Ratio=45", "Measure=1 Ratio=40"}), stored.writes);
}

TEST_F(StartClose, AnErrorInTheCreationIsReportedAndStartUpGoesOn)
{
    MemoryForm form;
    form.SetSettingsOpener([]() -> std::unique_ptr<SettingsStore> { throw std::runtime_error("creation failed"); });
    form.RunCreate();
    EXPECT_EQ((std::vector<std::string>{"creation failed"}), reports.messages);
    EXPECT_EQ("Form1", form.caption) << "the rest of the creation was skipped";
}

} // namespace
} // namespace brenvix
