// Start-up and close, once for every face: the settings read into a form
// before it is first shown, written back at a close in the order Measure,
// then Ratio, and a close that cannot write them, which keeps the store and
// offers to close without saving.

#include "tests/form/memoryform.h"
#include "tests/form/reportlog.h"

#include "form/boundary.h"
#include "form/lifecycle.h"
#include "settings/inifile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "(none)";
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void Write(const std::string& path, const std::string& content)
    {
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
