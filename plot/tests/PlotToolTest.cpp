// The tool framework: the dispatcher and its neutral tool, the activation
// switch, the plot factory's tool table, and the select-tool switcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/factory/SelectToolSwitcher.h"
#include "plot/window/BasePlotView.h"

namespace {

// A tool that records its activation and events.
class RecordingTool : public PlotTool {
public:
  // The log is borrowed and must outlive the tool. Tools that share one log show the order of
  // events between them.
  explicit RecordingTool(std::vector<std::string>* log, const char* name) : m_log(log), m_name(name) {}
  void ActivateTool() override { m_log->push_back(m_name + " on"); }
  void DeactivateTool() override { m_log->push_back(m_name + " off"); }
  // Writes the button and the modifiers, as in "a down 3/2", and does not touch the plot or the
  // grid, so the tests can pass null for both. The true result lets a test see that the dispatcher
  // hands the tool's answer back.
  bool MouseDown(PlotInfo*, short button, short modifiers, const CPoint&, GridLayout*) override {
    m_log->push_back(m_name + " down " + std::to_string(button) + "/" + std::to_string(modifiers));
    return true;
  }

private:
  std::vector<std::string>* m_log;
  std::string m_name;
};

TEST(PlotToolControlTest, TheNeutralToolTakesEventsUntilAToolIsActivated) {
  // Before any tool is switched in, nothing captures the mouse.
  PlotTool* neutral = PlotTool::Instance();
  // The neutral tool answers false to each of these events and gets by without a plot.
  EXPECT_FALSE(neutral->MouseDown(nullptr, 1, 0, CPoint(1, 1), nullptr));
  EXPECT_FALSE(neutral->MouseWheel(nullptr, 1, CPoint(), nullptr));
  CString text;
  EXPECT_FALSE(neutral->TooltipNotify(nullptr, CPoint(), text));

  std::vector<std::string> log;
  RecordingTool a(&log, "a"), b(&log, "b");
  PlotToolControl* control = PlotToolControl::Instance();
  // The recording tools are locals while the dispatcher is shared by the whole process, so the
  // earlier tool must be back in place before they go out of scope.
  PlotTool* before = control->GetActiveTool();
  control->ChangeState(&a);
  EXPECT_TRUE(control->MouseDown(nullptr, 3, 2, CPoint(4, 5), nullptr));
  // The old tool is switched off before the new one is switched on, so two tools are not active at
  // once.
  control->ChangeState(&b);
  EXPECT_EQ(log, (std::vector<std::string>{"a on", "a down 3/2", "a off", "b on"}));
  control->ChangeState(before);
  EXPECT_EQ(control->GetActiveTool(), before);
}

TEST(ActivationSwitchTest, PressingTheActiveToolAgainReturnsToTheDefault) {
  std::vector<std::string> log;
  RecordingTool select(&log, "select"), zoom(&log, "zoom");
  ActivatePlotTool selectActivator(12653, &select), zoomActivator(12666, &zoom);
  // The switch and the dispatcher are process-wide: put them back afterwards.
  ActivateTool* oldDefault = GetDefaultActivator();
  ActivateTool* oldCurrent = GetCurrentActivator();
  PlotTool* oldTool = PlotToolControl::Instance()->GetActiveTool();
  SetDefaultActivator(&selectActivator);
  SwitchActivator(&selectActivator);
  // Drops whatever the switch to the default recorded, so that the log below starts with the
  // default tool active.
  log.clear();
  SwitchActivator(&selectActivator);
  EXPECT_TRUE(log.empty()) << "the active default stays as it is";
  // The first call turns select off and zoom on. The second finds zoom already active and goes
  // back to the default, which gives the four entries checked below.
  SwitchActivator(&zoomActivator);
  SwitchActivator(&zoomActivator);
  EXPECT_FALSE(zoomActivator.IsActive());
  EXPECT_TRUE(selectActivator.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"select off", "zoom on", "zoom off", "select on"}));
  SetDefaultActivator(oldDefault);
  SwitchActivator(oldCurrent);
  // Without an earlier activator there is none to bring the old tool back, so the dispatcher is
  // set directly. Otherwise it would keep pointing to a local tool.
  if (!oldCurrent) PlotToolControl::Instance()->ChangeState(oldTool);
}

class FactoryToolsTest : public ::testing::Test {
protected:
  // Without a toolbar and a frame the call still builds the tool table. It runs before each test,
  // so each one begins with SelectTool active.
  void SetUp() override { ASSERT_TRUE(GetPlotFactory()->InitializeTools(nullptr, nullptr)); }
  ui::test::Driver m_driver;
};

TEST_F(FactoryToolsTest, TheTableStartsOnTheSelectTool) {
  PlotFactory* factory = GetPlotFactory();
  EXPECT_EQ(factory->GetActiveToolName(), CString("SelectTool"));
  EXPECT_EQ(factory->GetDefaultToolName(), CString("SelectTool"));
  EXPECT_TRUE(factory->IsActiveCommand(12653));
  EXPECT_EQ(factory->GetActiveTool(), OvPlot::GetToolInstance("SelectTool"));
  // The factory's record and the dispatcher must name the same tool, because events go through the
  // dispatcher.
  EXPECT_EQ(PlotToolControl::Instance()->GetActiveTool(), OvPlot::GetToolInstance("SelectTool"));
}

TEST_F(FactoryToolsTest, ToolsSwitchByNameAndTheSameNameTwiceFallsBackToSelect) {
  PlotFactory* factory = GetPlotFactory();
  struct Case {
    const char* name;
    UINT command;
  };
  // The command does not identify a tool: four select tools share 12653 and four zoom tools share
  // 12666. That is why the loop compares the name and the instance as well.
  const Case table[] = {{"ScreenReader", 12663}, {"SelectXYTool", 12653}, {"SelectXTool", 12653},
                        {"SelectYTool", 12653},  {"OldSelectTool", 12653}, {"ZoomXYTool", 12666},
                        {"ZoomXTool", 12666},    {"ZoomYTool", 12666},    {"ZoomSubPlotTool", 12666},
                        {"TextTool", 12665},     {"RotateTool", 12659},   {"AlarmZoneTool", 12649}};
  for (const Case& c : table) {
    factory->ActivateTool(c.name);
    EXPECT_EQ(factory->GetActiveToolName(), CString(c.name));
    EXPECT_TRUE(factory->IsActiveCommand(c.command)) << c.name;
    EXPECT_EQ(PlotToolControl::Instance()->GetActiveTool(), OvPlot::GetToolInstance(c.name)) << c.name;
    // Asking for the active tool again returns to SelectTool, so each row of the table starts from
    // the same state.
    factory->ActivateTool(c.name);
    EXPECT_EQ(factory->GetActiveToolName(), CString("SelectTool")) << c.name << " twice";
  }
  factory->ActivateTool("NoSuchTool");
  EXPECT_EQ(factory->GetActiveToolName(), CString("SelectTool")) << "unknown names change nothing";
}

TEST_F(FactoryToolsTest, ARegisteredNameKeepsItsCommandAndHiddenFramesAreCounted) {
  PlotFactory* factory = GetPlotFactory();
  PlotTool replacement;
  // Registering a known name again replaces the tool but keeps the first command: 12665 stays in
  // force and 99999 is ignored.
  factory->RegisterTool("TextTool", &replacement, 99999);
  factory->ActivateTool("TextTool");
  EXPECT_EQ(factory->GetActiveTool(), &replacement);
  EXPECT_TRUE(factory->IsActiveCommand(12665));
  EXPECT_FALSE(factory->IsActiveCommand(99999));
  // `replacement` is a local, so it must be inactive and out of the shared table before the test
  // returns.
  factory->ActivateTool("SelectTool");
  factory->RegisterTool("TextTool", OvPlot::GetToolInstance("TextTool"), 12665);
  // The hide and the show balance each other, so the shared factory ends as it began.
  EXPECT_FALSE(factory->SetHidden(true));
  EXPECT_TRUE(factory->SetHidden(false));
}

TEST_F(FactoryToolsTest, TheSwitcherCountsNoMarkAsSelectingAndReturnsToItsMarkingTool) {
  PlotFactory* factory = GetPlotFactory();
  SelectToolSwitcher* switcher = SelectToolSwitcher::Instance();
  // Without marking, OldSelectTool is active. It counts as a select tool although none of the
  // freemark, X, Y and block queries is true.
  switcher->ActivateNomark();
  EXPECT_EQ(factory->GetActiveToolName(), CString("OldSelectTool"));
  EXPECT_TRUE(switcher->IsSelectToolActive());
  EXPECT_FALSE(switcher->IsFreemarkToolActive());
  EXPECT_FALSE(switcher->IsXMarkActive());
  EXPECT_FALSE(switcher->IsYMarkActive());
  EXPECT_FALSE(switcher->IsBlockMarkActive());
  // Zooming through the factory does not overwrite the tool the switcher remembers.
  // ActivateDefaultTool therefore returns to OldSelectTool and not to the factory's default,
  // SelectTool.
  factory->ActivateTool("ZoomXYTool");
  EXPECT_FALSE(switcher->IsSelectToolActive());
  switcher->ActivateDefaultTool();
  EXPECT_EQ(factory->GetActiveToolName(), CString("OldSelectTool")) << "back to the remembered marking tool";
  switcher->ActivateBlockMark();
  EXPECT_TRUE(switcher->IsBlockMarkActive());
  switcher->ActivateFreemark();
  EXPECT_TRUE(switcher->IsFreemarkToolActive());
}

TEST_F(FactoryToolsTest, TheZoomDirectionIsRememberedBetweenZoomCommands) {
  BasePlotView::SetActiveZoomTool(BasePlotView::ZoomX);
  EXPECT_EQ(GetPlotFactory()->GetActiveToolName(), CString("ZoomXTool"));
  EXPECT_TRUE(BasePlotView::IsZoomToolActive());
  GetPlotFactory()->ActivateTool("SelectTool");
  EXPECT_FALSE(BasePlotView::IsZoomToolActive());
  // SetActiveZoomTool both stores the direction and activates its tool, so passing the stored
  // value back resumes ZoomX after the select tool was used.
  BasePlotView::SetActiveZoomTool(BasePlotView::GetActiveZoomTool());
  EXPECT_EQ(GetPlotFactory()->GetActiveToolName(), CString("ZoomXTool"));
  GetPlotFactory()->ActivateTool("SelectTool");
  // The direction is static and outlives the test. This leaves ZoomXY stored, and since the call
  // also activates the zoom tool, SelectTool has to be chosen once more.
  BasePlotView::SetActiveZoomTool(BasePlotView::ZoomXY);
  GetPlotFactory()->ActivateTool("SelectTool");
}

}  // namespace
