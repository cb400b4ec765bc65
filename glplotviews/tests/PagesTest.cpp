// The cube and grid-line tabs inside the settings dialog, driven through
// their controls: number fields refuse what breaks their rules with an
// information tip and take valid numbers into the working copy; Apply
// writes the cube into the plot, Cancel leaves it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "glplot/axes/GLAxis2D.h"
#include "glplot/plots/GLCube3D.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/pages/CubeSettings.h"
#include "glplotviews/pages/GridLinesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace {

// Drives the cube and grid-line tabs through a small view that registers both handlers with a real
// dialog. The two tabs store edits differently: the cube tab changes its handler's working copy,
// which Apply writes to the cube, whereas the grid tab is given the axes themselves and the tests
// see its edits there without Apply. Rejected input is observed through the message tip, which is
// shared by all tests and so has to be cleared between uses. Colours cross the page boundary in
// Windows order and are compared in the engine's order.
class GridHandler : public OvPlot::OvSettingsHandler {
public:
  GridHandler(OvPlot::GLAxis2D* axes, BasePropertyPageHelper* helper) : OvSettingsHandler(helper), axes_(axes) {}
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList&) override {
    // Passing both axis indices makes the page edit the two axes together, which is what gives
    // rise to undecided values. The page is obtained from a global accessor, so it is pointed at
    // this handler's axes before it joins the sheet.
    GetGridLinesPage()->SetAxes(axes_, {0, 1}, this);
    sheet->AddRefCountedPage(GetGridLinesPage());
  }
  void UpdatePages() override {}
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage*) override { return GetGridLinesPage(); }
  OvPlot::GLAxis2D* axes_;
};

struct PageView : OvPropertyHandlerAdder {
  std::vector<std::pair<std::string, std::shared_ptr<OvPlot::OvSettingsHandler>>> handlers;
  void AddProperties(OvSettingsDialog* dialog) override {
    for (auto& [t, h] : handlers) dialog->AddSettingsHandler(t.c_str(), h);
  }
  // Names the first registered handler, so the list must be filled before the dialog asks; front()
  // on an empty vector is undefined.
  std::string GetPreferredActiveHandler() override { return handlers.front().first; }
};

// Returns an empty string when no tip is showing, so comparing with "" tests that input raised no
// message.
std::string LastTip() {
  InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
  return tip ? std::string(tip->GetBodyText()) : std::string();
}

struct PagesFixture : ::testing::Test {
  ui::test::Driver driver;
  // The handlers below get raw pointers to the helper, the cube and the axes. Members are
  // destroyed in reverse order, so declaring these first keeps them alive longer than the
  // handlers.
  BasePropertyPageHelper helper;
  OvPlot::GLCube3D cube{nullptr};
  OvPlot::GLAxis2D axes;
  std::shared_ptr<OvPlot::Cube3DHandler> cubeHandler = std::make_shared<OvPlot::Cube3DHandler>(&cube, &helper);
  std::shared_ptr<GridHandler> gridHandler = std::make_shared<GridHandler>(&axes, &helper);
  PageView view;
  std::unique_ptr<OvSettingsDialog> dialog = std::make_unique<OvSettingsDialog>();

  void SetUp() override {
    view.handlers = {{"Cube", cubeHandler}, {"Gridlines", gridHandler}};
    // A tip left by an earlier test would otherwise be read by LastTip as this test's own.
    InfoTipWnd::DestroyMessageTip();
  }
  void TearDown() override {
    dialog->ClearPropertiesHandler();
    dialog.reset();
    InfoTipWnd::DestroyMessageTip();
  }
};

TEST_F(PagesFixture, CubeLineWidthAndApply) {
  dialog->ShowDialog(&view, "Cube");
  CubeGeneralPage& page = *GetCubeGeneralPage();
  ASSERT_TRUE(page.GetSafeHwnd());
  CString shown;
  page.GetDlgItemText(IDC_CUBE_LINE_WIDTH, shown);
  EXPECT_STREQ(shown, "2");
  EXPECT_FALSE(cubeHandler->IsChanged());  // showing values is no change

  // Text that is no number is ignored without a tip on this tab, while 0.5 is a number that breaks
  // the minimum and does raise one. The grid tab differs: there "x" gets a tip too.
  driver.ReplaceText(page, IDC_CUBE_LINE_WIDTH, "abc");
  EXPECT_EQ(LastTip(), "");
  EXPECT_FALSE(cubeHandler->IsChanged());
  driver.ReplaceText(page, IDC_CUBE_LINE_WIDTH, "0.5");
  EXPECT_EQ(LastTip(), "Line width must be 1 or more");
  EXPECT_FALSE(cubeHandler->IsChanged());
  driver.ReplaceText(page, IDC_CUBE_LINE_WIDTH, "2.5");
  EXPECT_FLOAT_EQ(cubeHandler->Working().GetGridLineWidth(), 2.5f);
  EXPECT_FLOAT_EQ(cube.GetGridLineWidth(), 2.0f);  // not before Apply

  // Grid lines off: the minor-tick box is disabled but keeps its value.
  driver.Click(page, IDC_CUBE_MINOR_GRID);
  // The minor box is clicked while grid lines are still on, because switching them off disables
  // it. Its true value must then outlive the disabling.
  EXPECT_TRUE(cubeHandler->Working().IsMinorGridLinesVisible());
  driver.Click(page, IDC_CUBE_GRID);
  EXPECT_FALSE(cubeHandler->Working().IsGridLinesVisible());
  EXPECT_FALSE(page.GetDlgItem(IDC_CUBE_MINOR_GRID)->IsWindowEnabled());
  EXPECT_TRUE(cubeHandler->Working().IsMinorGridLinesVisible());

  // A picked colour arrives as a Windows colour.
  page.SendMessage(CPN_SELENDOK, 0x000000FF, IDC_CUBE_SIDE_COLOR);
  // 0x000000FF is red as a Windows colour, and the engine keeps red in the third byte, giving
  // 0x00FF0000.
  EXPECT_EQ(cubeHandler->Working().GetSideColor(), 0x00FF0000u);

  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_FLOAT_EQ(cube.GetGridLineWidth(), 2.5f);
  EXPECT_FALSE(cube.IsGridLinesVisible());
  EXPECT_EQ(cube.GetSideColor(), 0x00FF0000u);
  // After Apply the working copy and the cube agree again, so nothing is pending.
  EXPECT_FALSE(cubeHandler->IsChanged());
}

TEST_F(PagesFixture, CubeCancelKeepsThePlot) {
  dialog->ShowDialog(&view, "Cube");
  driver.ReplaceText(*GetCubeGeneralPage(), IDC_CUBE_LINE_WIDTH, "7");
  EXPECT_TRUE(cubeHandler->IsChanged());
  driver.Click(*dialog, IDCANCEL);
  EXPECT_FLOAT_EQ(cube.GetGridLineWidth(), 2.0f);
  // Cancel also puts the working copy back to 2, so the abandoned 7 cannot turn up in a later
  // Apply.
  EXPECT_FLOAT_EQ(cubeHandler->Working().GetGridLineWidth(), 2.0f);
  // No page may stay connected to the helper once the dialog is cancelled.
  EXPECT_EQ(helper.Connected(), 0);
}

TEST_F(PagesFixture, GridWidthRulesAndUndecidedValues) {
  axes.GetAxisSettings(0).SetGridLineColor(0x00FF0000u);
  axes.GetAxisSettings(1).SetGridLineColor(0x000000FFu);
  // One axis shows its grid lines and the other does not, which leaves the check box undecided.
  axes.GetAxisSettings(0).SetGridLinesVisible(true);
  axes.GetAxisSettings(1).SetGridLinesVisible(false);
  dialog->ShowDialog(&view, "Gridlines");
  OvGridLinesPage& page = *GetGridLinesPage();
  ASSERT_TRUE(page.GetSafeHwnd());
  EXPECT_EQ(driver.Get<CButton>(page, IDC_GRID_SHOW).GetCheck(), BST_INDETERMINATE);
  EXPECT_FALSE(gridHandler->IsChanged());

  // 0 and 21 lie just outside the range and 20 on its upper limit, which is allowed. The accepted
  // value comes last because the widths checked after the loop must be 20.
  struct Case {
    const char* text;
    const char* tip;  // "" when taken
  } cases[] = {{"0", "Line width should be between 1 and 20"},
               {"21", "Line width should be between 1 and 20"},
               {"x", "Not a legal line width"},
               {"20", ""}};
  for (const Case& c : cases) {
    // Without clearing, the tip raised by "x" could still be there when "20" is checked, and valid
    // input would seem to be refused.
    InfoTipWnd::DestroyMessageTip();
    driver.ReplaceText(page, IDC_GRID_WIDTH, c.text);
    EXPECT_EQ(LastTip(), c.tip) << c.text;
  }
  EXPECT_FLOAT_EQ(axes.GetAxisSettings(0).GetGridLineWidth(), 20.0f);
  EXPECT_FLOAT_EQ(axes.GetAxisSettings(1).GetGridLineWidth(), 20.0f);

  // Undecided "Show gridlines" becomes off for both.
  driver.Click(page, IDC_GRID_SHOW);
  EXPECT_FALSE(axes.GetAxisSettings(0).IsGridLinesVisible());
  EXPECT_FALSE(axes.GetAxisSettings(1).IsGridLinesVisible());
  // Pure green reads the same in either byte order, so this checks that the pick reaches both
  // axes, not the swap.
  page.SendMessage(CPN_SELENDOK, 0x0000FF00, IDC_GRID_COLOR);
  EXPECT_EQ(axes.GetAxisSettings(0).GetGridLineColor(), 0x0000FF00u);
  EXPECT_EQ(axes.GetAxisSettings(1).GetGridLineColor(), 0x0000FF00u);
  EXPECT_TRUE(gridHandler->IsChanged());
}

// The colour buttons of both tabs are colour pickers: they show the
// colours of what is edited (in Windows colour order) and, after a pick,
// the colour picked; grid lines of differing colours show "No Color".
TEST_F(PagesFixture, TheColourButtonsArePickersShowingTheColours) {
  cubeHandler->Working().SetGridColor(0x00102030u);  // the handler's copy is what the tab edits
  cubeHandler->Working().SetSideColor(0x00C0E0A0u);
  axes.GetAxisSettings(0).SetGridLineColor(0x00FF0000u);
  axes.GetAxisSettings(1).SetGridLineColor(0x000000FFu);
  dialog->ShowDialog(&view, "Cube");
  CubeGeneralPage& cubePage = *GetCubeGeneralPage();
  ASSERT_TRUE(cubePage.GetSafeHwnd());
  struct Case {
    const char* what;
    UINT id;
    // In Windows order: the engine's 0x00102030 is expected as 0x00302010, and 0x00C0E0A0 as
    // 0x00A0E0C0.
    COLORREF shown;  // at start
  } cases[] = {{"line colour", IDC_CUBE_LINE_COLOR, 0x00302010u}, {"side colour", IDC_CUBE_SIDE_COLOR, 0x00A0E0C0u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* picker = dynamic_cast<CColourPickerXP*>(cubePage.GetDlgItem(c.id));
    ASSERT_NE(picker, nullptr) << "the button is a colour picker";
    EXPECT_EQ(picker->GetColor(), c.shown);
    // The message goes to the page, as a picker's own notification would, so the page itself has
    // to set the button's colour.
    cubePage.SendMessage(CPN_SELENDOK, 0x00336699, c.id);
    EXPECT_EQ(picker->GetColor(), COLORREF(0x00336699));
  }
  // 0x00336699 with red and blue exchanged is 0x00996633.
  EXPECT_EQ(cubeHandler->Working().GetGridColor(), 0x00996633u);
  EXPECT_EQ(cubeHandler->Working().GetSideColor(), 0x00996633u);

  dialog->ClearPropertiesHandler();
  // The view and its handlers belong to the fixture, so they survive the first dialog and can fill
  // a second one.
  dialog = std::make_unique<OvSettingsDialog>();
  dialog->ShowDialog(&view, "Gridlines");
  OvGridLinesPage& gridPage = *GetGridLinesPage();
  auto* grid = dynamic_cast<CColourPickerXP*>(gridPage.GetDlgItem(IDC_GRID_COLOR));
  ASSERT_NE(grid, nullptr) << "the grid lines' button is a colour picker";
  // With red on one axis and blue on the other there is no common colour, so the picker holds its
  // automatic value, not either axis's colour.
  EXPECT_EQ(grid->GetColor(), COLORREF(glguiutilities::kPickerAutomatic));
  CString caption;
  grid->GetWindowText(caption);
  EXPECT_EQ(caption, CString("No Color"));
  gridPage.SendMessage(CPN_SELENDOK, 0x0000FF00, IDC_GRID_COLOR);
  EXPECT_EQ(grid->GetColor(), COLORREF(0x0000FF00));
}

}  // namespace
