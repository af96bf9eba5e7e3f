// The lifecycle on its own, over a window that shows nothing: what every face
// of the program gets from it at start-up and at a close, the failed close
// included. Plain C++, like the lifecycle: it runs wherever the calculator
// and the settings do.

#include "app/lifecycle.h"

#include "calculator/memoryfields.h"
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

// A main window of in-memory fields, bound as the windows bind them, that
// records its caption, title and error reports, and answers the error box
// with `chooseAlternative`.
class RecordingWindow : public MainWindow {
public:
    RecordingWindow()
    {
        leRatio.OnChange = [this] { m_calculator.leRatioChange(); };
        rgMeasure.OnClick = [this] { m_calculator.rgMeasureClick(); };
    }

    MixCalculator& Calculator() override { return m_calculator; }
    std::string ProductCaption() const override { return "Brenvix"; }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetApplicationTitle(const std::string& text) override { title = text; }
    std::int32_t MeasureIndex() const override { return rgMeasure.ItemIndex(); }
    bool ReportError(const std::exception& error, const std::string& alternative) noexcept override
    {
        reports.push_back(alternative.empty() ? error.what() : error.what() + (" [" + alternative + "]"));
        return chooseAlternative;
    }

    MemoryTextField leRatio, leFuelGal, leOilOz, leFuelLit, leOilML;
    MemoryUnitSelector rgMeasure;
    std::string caption = "Form1";
    std::string title;
    std::vector<std::string> reports;
    bool chooseAlternative = false;

private:
    MixCalculator m_calculator{{leRatio, leFuelGal, leOilOz, leFuelLit, leOilML, rgMeasure}, {}};
};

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

    // The window's close operation with the program's own FormClose.
    static bool Close(RecordingWindow& window)
    {
        return RunFormClose(window, [&window](TCloseAction& action) { FormClose(window, action); });
    }

    RecordingWindow window;

private:
    fs::path m_dir;
};

TEST_F(StartClose, FirstStartShowsTheDefaultsAndTheCloseSavesMeasureThenRatio)
{
    const std::string path = Path("brenvix.INI");
    RunFormCreate(window, [&] { FormCreateFrom(window, path); });
    EXPECT_EQ("Brenvix", window.caption);
    EXPECT_EQ("Brenvix", window.title);
    EXPECT_EQ("32", window.leRatio.Text());
    EXPECT_EQ(0, window.rgMeasure.ItemIndex());
    EXPECT_TRUE(window.leFuelGal.Visible() && !window.leFuelLit.Visible());
    EXPECT_EQ("(none)", Read(path)) << "start-up creates no file";

    window.rgMeasure.SetItemIndex(1);
    window.Calculator().CurrentRatio = 40;
    EXPECT_TRUE(Close(window));
    const std::string nl(kNewTextLineEnding);
    EXPECT_EQ("[Defaults]" + nl + "Measure=1" + nl + "Ratio=40" + nl, Read(path));
    EXPECT_EQ(nullptr, IniFile);
    EXPECT_TRUE(window.reports.empty());
}

TEST_F(StartClose, AFailedSaveOffersToCloseWithoutSavingAndKeepsTheStore)
{
    // A folder that does not exist: every write fails.
    const std::string path = Path("missing/brenvix.INI");
    for (const bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "Close without saving" : "OK");
        window.reports.clear();
        window.chooseAlternative = choose;
        RunFormCreate(window, [&] { FormCreateFrom(window, path); });
        EXPECT_EQ(choose, Close(window)) << "the window closes only by the user's choice";
        EXPECT_EQ((std::vector<std::string>{"Unable to write to " + path + " [Close without saving]"}), window.reports);
        EXPECT_NE(nullptr, IniFile) << "the store stays for the next close";
    }
}

TEST_F(StartClose, OtherErrorsAreReportedAndStartUpGoesOn)
{
    RunFormCreate(window, [] { throw std::runtime_error("creation failed"); });
    EXPECT_FALSE(RunFormClose(window, [](TCloseAction&) { throw std::runtime_error("close failed"); }));
    EXPECT_FALSE(RunFormClose(window, [](TCloseAction&) { throw 42; }));
    TCloseAction seen = TCloseAction::caNone;
    EXPECT_TRUE(RunFormClose(window, [&](TCloseAction& action) { seen = action; }));
    EXPECT_EQ(TCloseAction::caHide, seen);
    EXPECT_EQ((std::vector<std::string>{"creation failed", "close failed", "Unknown error"}), window.reports);
}

} // namespace
} // namespace brenvix
