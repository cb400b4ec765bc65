// A creation on the create-project page cancelled from its progress window:
// the window comes up over the work after its delay with the step in
// course as its title, a bar and a Cancel button; Cancel, confirmed while
// the first model's cross-validation runs, ends the work at once with no
// project file (nor its work file) left in the folder, no message but the
// question, and the page as it was: its data, its fields, no project made.
// The Cancel is pressed by a progress observer at the work's own step, so
// nothing waits for a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/projectcreation/CreateProjectView.h"
#include "app/tests/shell/MainFrameChildrenFixture.h"
#include "platform/ncutil/NCProgress.h"
#include "winframework/progress/BreakDialog.h"
#include "winframework/progress/OvGauge.h"
#include "winframework/progress/Progress.h"

namespace {

namespace fs = std::filesystem;

// Presses the progress window's Cancel, with Yes to its question, at the
// second cross-validation round's text: the window's delay is passed at
// the first, so that it shows by the second.
class CancelAtCrossValidation : public NCProgressObserver {
public:
  explicit CancelAtCrossValidation(ui::test::Driver& driver) : m_driver(driver) {
    m_previous = NCProgress::SetObserver(this);
  }
  ~CancelAtCrossValidation() override { NCProgress::SetObserver(m_previous); }
  void TextChanged(const NCProgress& progress, const char* text) override {
    if (m_previous != nullptr) m_previous->TextChanged(progress, text);
    const std::string shown(text != nullptr ? text : "");
    if (shown.rfind("CV round ", 0) != 0 || pressed) return;
    ++rounds;
    if (rounds == 1) {
      m_driver.AdvanceClock(1000);
      return;
    }
    BreakDialog* window = Progress::GetActiveProgress() != nullptr ? Progress::GetActiveProgress()->GetBreakDialog() : nullptr;
    if (window == nullptr) return;
    shownWhenPressed = window->IsWindowVisible() != FALSE;
    window->GetWindowText(title);
    if (CWnd* button = m_driver.Find(*window, IDOK)) button->GetWindowText(buttonText);
    gaugeShown = window->Gauge().IsWindowVisible() != FALSE;
    gaugeFill = window->Gauge().GetFillFraction();
    m_driver.AnswerMessageBox(IDYES);
    m_driver.Click(*window, IDOK);
    pressed = true;
  }
  int rounds = 0;
  bool pressed = false, shownWhenPressed = false, gaugeShown = false;
  double gaugeFill = 0;
  CString title, buttonText;

private:
  ui::test::Driver& m_driver;
  NCProgressObserver* m_previous = nullptr;
};

class CancelledCreationTest : public MainFrameChildrenFixture {
protected:
  CancelledCreationTest() : MainFrameChildrenFixture("OzmiraCancelledCreationTest") {}
  void SetUp() override {
    MainFrameChildrenFixture::SetUp();
    folder = folders.Temp() + "/creation";
    fs::create_directories(folder);
    // Sixty rows of two factors seen through six columns.
    std::string text = "Name,a,b,c,d,e,f\n";
    for (int r = 1; r <= 60; ++r) {
      const double s = (r % 11) - 5.0, t = ((r * 7) % 13) - 6.0;
      text += "o" + std::to_string(r);
      for (int k = 0; k < 6; ++k)
        text += "," + std::to_string(s * (k + 1) + t * (k % 3 - 1) + ((r * (k + 3)) % 5) * 0.1);
      text += "\n";
    }
    data = folder + "/table.csv";
    std::ofstream(data) << text;
  }
  std::vector<std::string> FolderFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  std::string folder, data;
};

TEST_F(CancelledCreationTest, CancelInTheProgressWindowLeavesNoProjectAndThePageAsItWas) {
  CreateProjectView page(nullptr);
  ASSERT_TRUE(page.LoadPage());
  ASSERT_TRUE(page.LoadInputFiles({CString(data.c_str())}, -1, 0));
  page.SetElementValue("DestinationFolderEdit", folder.c_str());
  page.SetElementValue("ProjectNameEdit", "made");
  const OzmiraSpreadSheet* sheet = page.GetFirstLoadedSheetPtr();
  ASSERT_NE(sheet, nullptr);
  {
    CancelAtCrossValidation cancel(driver);
    EXPECT_FALSE(page.OnCreateProject());
    ASSERT_TRUE(cancel.pressed) << "the work reached " << cancel.rounds << " cross-validation rounds";
    EXPECT_TRUE(cancel.shownWhenPressed) << "the progress window did not show";
    EXPECT_EQ(cancel.title.Left(9), CString("CV round ")) << cancel.title.GetString();
    EXPECT_EQ(cancel.buttonText, CString("Cancel"));
    EXPECT_TRUE(cancel.gaugeShown);
    // The bar stands where the first round left it.
    EXPECT_GT(cancel.gaugeFill, 0.0);
    EXPECT_LT(cancel.gaugeFill, 1.0);
    // The work stopped at the next round.
    EXPECT_EQ(cancel.rounds, 2);
  }
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Do you really want to stop?");
  EXPECT_EQ(FolderFiles(), std::vector<std::string>{"table.csv"});
  EXPECT_EQ(Progress::GetActiveProgress(), nullptr) << "the progress window stays";
  EXPECT_FALSE(NCProgress::IsBreakRequested()) << "the next work would start broken";
  EXPECT_TRUE(page.GetCreatedProjectPath().IsEmpty());
  EXPECT_EQ(page.GetFirstLoadedSheetPtr(), sheet);
  EXPECT_EQ(page.GetElementValue("ProjectNameEdit"), CString("made"));
  EXPECT_EQ(page.GetElementValue("DestinationFolderEdit"), CString(folder.c_str()));

  // The same page then makes its project.
  ASSERT_TRUE(page.OnCreateProject());
  EXPECT_TRUE(fs::exists(folder + "/made.otp"));
}

}  // namespace
