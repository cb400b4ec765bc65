// Smaller parts of the plot windows: the settings-region dispatcher, the
// number-field checks, the colour shown by a picker, the zoom scroll bars
// over a zoomed plot, a plot view opened through a document template, a
// frame whose view is replaced, and a plot control in a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/CToolTipCtrl.h"
#include "plot/chart/ChartModel.h"
#include "plot/factory/PlotControl.h"
#include "plot/factory/PlotTool.h"
#include "plot/factory/PlotFactory.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "plot/views/NamedColors.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"
#include "plot/window/PlotWindowHelpers.h"
#include "winframework/controls/ZoomScrollBar.h"

namespace {

// Each override turns its call into one line of text in `opened`, so a test compares the dialogs,
// their order and their arguments in a single vector. Two suffixes mark null pointers: " nochart"
// for an axis dialog without a chart, " layout" for a label dialog without a PlotInfo. An expected
// "axis 6" therefore also says that a chart was passed.
class RecordingDialogs : public OvPlot::PlotSettingsDialogs {
public:
  std::vector<std::string> opened;
  void ShowAxisDialog(PlotInfo*, int axis, Chart* chart, GridLayout*, CWnd*) override {
    opened.push_back("axis " + std::to_string(axis) + (chart ? "" : " nochart"));
  }
  void ShowLabelDialog(PlotInfo* info, Chart*, int part, GridLayout*) override {
    opened.push_back("label " + std::to_string(part) + (info ? "" : " layout"));
  }
  // Page comes first, then series, so "area 1 -1" means page 1 with -1 as the series.
  void ShowPlotAreaDialog(PlotInfo*, Chart*, int page, GridLayout*, int series) override {
    opened.push_back("area " + std::to_string(page) + " " + std::to_string(series));
  }
  // The different wording shows which of the two plot-area calls the dispatcher chose.
  void ShowPlotAreaDialogOnLabel(PlotInfo*, Chart*, const char* label, GridLayout*) override {
    opened.push_back(std::string("area on ") + label);
  }
};

// Twelve region numbers go in through the PlotInfo and eight entries come out, so four of them
// must open nothing. A silent region that began to open a dialog would lengthen the list and fail
// the comparison.
TEST(PlotSettingsDispatchTest, EachRegionOpensItsDialog) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  plottest::ScoresInfo info;
  ASSERT_NE(info.CreatePlot(&parent, CRect(0, 0, 600, 400), 1), nullptr);
  RecordingDialogs dialogs;
  // The dispatcher is given the address of a local object. The ASSERT checks stand above this line
  // because a failing one returns at once, which would skip the reset below and leave the pointer
  // set.
  OvPlot::SetPlotSettingsDialogs(&dialogs);
  for (int region : {0, 1, 2, 5, 6, 3, 9, 10, 4, 11, 13, 99}) info.ShowPlotSettings(region, CPoint(0, 0));
  // Without a PlotInfo but with a layout, 13 is recorded as "label 0 layout" and 14 as "label 1
  // layout".
  OvPlot::ShowPlotSettingsDialog(nullptr, 13, CPoint(), reinterpret_cast<GridLayout*>(&parent));
  OvPlot::ShowPlotSettingsDialog(nullptr, 14, CPoint(), reinterpret_cast<GridLayout*>(&parent));
  // With neither a PlotInfo nor a layout nothing may open, although region 2 is among those tried
  // with a PlotInfo above.
  OvPlot::ShowPlotSettingsDialog(nullptr, 2, CPoint(), nullptr);
  OvPlot::SetPlotSettingsDialogs(nullptr);
  // With no dialogs set, the call must simply return; the list compared next has no entry for it.
  info.ShowPlotSettings(2, CPoint(0, 0));
  EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"axis 6", "axis 6", "axis 7", "label 0", "label 0", "label 1",
                                                      "area 1 -1", "area 2 -1", "label 0 layout", "label 1 layout"}));
}

// The scores plot of the fixture in a window of its own.
struct PartsScoresPlot {
  // ASSERT macros return from the function and cannot be used in a constructor, so a failed
  // creation shows up as a null `plot`. Tests that use this struct check it before anything else.
  PartsScoresPlot() {
    parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    plot = dynamic_cast<Plot2D*>(info.CreatePlot(&parent, CRect(0, 0, 600, 400), 1));
  }
  // Members are destroyed in reverse order: `info` goes before the window its plot was created in,
  // and the driver outlives both. Keep the driver first when adding members.
  ui::test::Driver driver;
  CWnd parent;
  plottest::ScoresInfo info;
  Plot2D* plot = nullptr;
};

// Region 4 has two outcomes, and the point decides between them: a label under it opens the dialog
// on that label, otherwise page 1 opens with series -1.
TEST(PlotSettingsDispatchTest, ThePlotAreaOpensOnTheLabelUnderThePoint) {
  PartsScoresPlot scores;
  plottest::ScoresInfo& info = scores.info;
  Plot2D* plot = scores.plot;
  ASSERT_NE(plot, nullptr);
  CRect area;
  plot->GetPlotAreaRect(area);
  plot->GetImp2D()->AddLabel(area.CenterPoint(), "a note", "Note", 0);
  Chart2DLabel label;
  // The label is looked up by the name "User Defined 1", not by the text or the "Note" passed to
  // AddLabel, and that same name is what the dialog later receives. A result above 0 means it was
  // found.
  ASSERT_GT(plot->GetChart()->GetChartLabels().FindLabel("User Defined 1", &label), 0);
  RECT box{};
  label.GetRect(&box);
  // The point is the middle of the label's own rectangle, so the test does not depend on how
  // AddLabel places the box around the position it was given.
  const CPoint onLabel((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  RecordingDialogs dialogs;
  OvPlot::SetPlotSettingsDialogs(&dialogs);
  OvPlot::ShowPlotSettingsDialog(&info, 4, onLabel, nullptr);
  // Two pixels inside the corner of the plot area is still in the area but away from the label at
  // its centre.
  OvPlot::ShowPlotSettingsDialog(&info, 4, CPoint(area.left + 2, area.top + 2), nullptr);
  OvPlot::ShowPlotSettingsDialog(&info, 4, CPoint(0, 0), nullptr);
  OvPlot::SetPlotSettingsDialogs(nullptr);
  EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"area on User Defined 1", "area 1 -1", "area 1 -1"}))
      << "on the label, beside it, and from a command (no point)";
}

// A refused field must do three things: return false, show exactly one message box under the given
// caption, and take the focus so the user can correct it. An accepted field shows no box.
TEST(FieldCheckTest, NumberFieldsNameWhatIsWrongWithThem) {
  plottest::RegisterPlotWindowResources();
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 100));
  struct Case {
    const char* text;
    bool isFloat;
    bool positiveOnly;
    const char* message;  // null: passes
  };
  // Empty text is refused as a float but accepted as an integer. 1e999 lies beyond the range of a
  // double, which ends near 1.8e308, and is reported as a range error, not as bad text. 2147483647
  // is refused although it fits a 32-bit int, so the upper limit is exclusive. -3 fails only when
  // positive numbers are demanded.
  const Case cases[] = {{"1.5e3", true, false, nullptr},
                        {"", true, false, "Value is not a number. Please enter a number."},
                        {"12abc", true, false, "Value is not a number. Please enter a number."},
                        {"1e999", true, false, "Value is too large or too small. Please enter a number."},
                        {"-1e999", true, false, "Value is too large or too small. Please enter a number."},
                        {"", false, false, nullptr},
                        {"42", false, true, nullptr},
                        {"12ab", false, false, "Value is not a number. Please enter a number."},
                        {"2147483647", false, false, "Value is too large or too small. Please enter a number."},
                        {"-3", false, false, nullptr},
                        {"-3", false, true, "Value is too large or too small. Please enter a number."}};
  for (const Case& c : cases) {
    edit.SetWindowText(c.text);
    // The driver collects the boxes of all cases, so each case is judged by how much the count
    // grew.
    const size_t before = driver.MessageBoxes().size();
    // `positiveOnly` reaches the integer check alone; the float check has no such parameter.
    const bool passed = c.isFloat ? OvPlot::CheckValidFloatField(nullptr, &edit, "Axis")
                                  : OvPlot::CheckValidIntField(nullptr, &edit, "Axis", c.positiveOnly);
    EXPECT_EQ(passed, c.message == nullptr) << c.text;
    if (c.message) {
      // This one is an ASSERT because back() on an empty list would be undefined.
      ASSERT_EQ(driver.MessageBoxes().size(), before + 1) << c.text;
      EXPECT_EQ(driver.MessageBoxes().back().text, c.message) << c.text;
      EXPECT_EQ(driver.MessageBoxes().back().caption, "Axis");
      EXPECT_EQ(CWnd::GetFocus(), &edit);
    } else {
      EXPECT_EQ(driver.MessageBoxes().size(), before) << c.text;
    }
  }
}

// Automatic has two forms: callers pass and receive -1, while the picker itself holds 0xFF000000.
// Either form may go in, and -1 comes out for both. An ordinary colour such as RGB(255, 0, 0) is
// returned unchanged, and the picker's window text becomes its name.
TEST(PickerColorTest, AutomaticShowsTheDefaultTextAndOtherColoursTheirNames) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  CColourPickerXP picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 12703));
  EXPECT_EQ(OvPlot::SetPickerColor(&picker, static_cast<unsigned long>(-1), "Automatic"),
            static_cast<unsigned long>(-1));
  EXPECT_EQ(picker.GetDefaultText(), CString("Automatic"));
  EXPECT_EQ(picker.GetColor(), 0xFF000000u);
  // Feeding the picker's own value back must give -1 again, so a colour read from a picker can be
  // passed on without conversion.
  EXPECT_EQ(OvPlot::SetPickerColor(&picker, 0xFF000000ul, nullptr), static_cast<unsigned long>(-1));
  EXPECT_EQ(OvPlot::SetPickerColor(&picker, RGB(255, 0, 0), nullptr), static_cast<unsigned long>(RGB(255, 0, 0)));
  EXPECT_EQ(picker.GetColor(), static_cast<COLORREF>(RGB(255, 0, 0)));
  CString text;
  picker.GetWindowText(text);
  EXPECT_EQ(text, CString(OvPlot::GetColorName(static_cast<unsigned long>(RGB(255, 0, 0)))));
}

// Gives each test a main MDI window and an application object that points to it. CreatePlotFrame
// takes no parent window, and the tests then look for the new frame in `m_main`, so the main
// window has to exist before a plot is opened.
class PlotViewFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    plottest::RegisterPlotWindowResources();
    ASSERT_TRUE(m_main.Create(nullptr, "Main", WS_VISIBLE, CRect(0, 0, 1024, 768)));
    m_app.m_pMainWnd = &m_main;
  }
  void TearDown() override {
    // Plot frames still open go first, then their parent, and the application's pointer is cleared
    // last. A test may destroy its own frame earlier.
    for (CMDIChildWnd* child : m_main.GetMDIChildren()) child->DestroyWindow();
    m_main.DestroyWindow();
    m_app.m_pMainWnd = nullptr;
  }
  ui::test::Driver m_driver;
  CWinApp m_app;
  CMDIFrameWnd m_main;
};

TEST_F(PlotViewFrameTest, AZoomedPlotShowsItsScrollBarsAndZoomingOutHidesThem) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
  auto* frame = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<PlotView*>(frame->GetChild());
  ASSERT_NE(view, nullptr);
  auto* plot = dynamic_cast<Plot2D*>(view->GetPlot());
  ASSERT_NE(plot, nullptr);
  EXPECT_FALSE(view->GetScrollBars().IsHorizontalShown());
  // The zoom is made on the plot, not through the view, so the scroll bars can only appear if the
  // plot's change of scales reaches the view.
  plot->ZoomScale(1.0, 2.0, 0.0, 1.0);
  ASSERT_TRUE(plot->IsZoomed());
  EXPECT_TRUE(view->GetScrollBars().IsHorizontalShown()) << "the view hears of the new scales";
  EXPECT_TRUE(view->GetScrollBars().IsVerticalShown());
  view->SendMessage(WM_COMMAND, 12667, 0);  // zoom out
  EXPECT_FALSE(plot->IsZoomed());
  EXPECT_FALSE(view->GetScrollBars().IsHorizontalShown());
}

// An otherwise empty document. DECLARE_DYNCREATE and its IMPLEMENT counterpart supply the runtime
// class that RUNTIME_CLASS hands to the factory's templates and allow objects to be created from
// it.
class PlotDocument : public CDocument {
  DECLARE_DYNCREATE(PlotDocument)
};
IMPLEMENT_DYNCREATE(PlotDocument, CDocument)

TEST_F(PlotViewFrameTest, APlotViewOpensThroughTheDocumentTemplateWithItsOwnTitle) {
  PlotFactory* factory = GetPlotFactory();
  factory->RegisterDocTemplates(RUNTIME_CLASS(PlotDocument));
  PlotDocument document;
  // This title differs from the plot's on purpose: a frame normally shows its document's title,
  // and here the plot's own must win, at opening and after both updates below.
  document.SetTitle("project.otp");
  CFrameWnd* frame = factory->OpenPlotView("Loadings p1/p2", &document, new plottest::ScoresInfo);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<PlotView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->GetPlot(), nullptr);
  CString text;
  frame->GetWindowText(text);
  EXPECT_EQ(text, CString("Loadings p1/p2")) << "not the document's name";
  document.UpdateAllViews(nullptr);
  frame->OnUpdateFrameTitle(TRUE);
  frame->GetWindowText(text);
  EXPECT_EQ(text, CString("Loadings p1/p2"));
  // The document is a local variable, while TearDown runs after the test body has ended. The frame
  // is destroyed here so that it goes while its document still exists.
  frame->DestroyWindow();
}

TEST_F(PlotViewFrameTest, AReplacedViewFillsTheFrameAndBecomesItsActiveView) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
  auto* frame = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(frame, nullptr);
  auto* second = new PlotView(new plottest::ScoresInfo);
  // The test never deletes the view; from here on its lifetime is tied to its window.
  second->DeleteWithWindow();
  ASSERT_TRUE(frame->ReplaceView(second));
  EXPECT_EQ(frame->GetChild(), second);
  EXPECT_EQ(frame->GetActiveView(), second);
  // An MFC frame finds the view it stretches over its client area by this control id. A
  // replacement with another id would not be laid out as the main pane.
  EXPECT_EQ(second->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  CRect client, frameClient;
  second->GetClientRect(&client);
  frame->GetClientRect(&frameClient);
  // Client rectangles start at 0,0, so equal sizes mean that the view fills the frame.
  EXPECT_EQ(client.Size(), frameClient.Size());
  EXPECT_NE(second->GetPlot(), nullptr);
}

TEST_F(PlotViewFrameTest, APlotControlPutsAViewWhereItsStaticWas) {
  CWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, "Dialog", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
  CStatic placeholder;
  // Created without WS_VISIBLE, so the check below can tell that the view does not inherit the
  // hidden state.
  ASSERT_TRUE(placeholder.Create("", WS_CHILD, CRect(20, 30, 320, 230), &dialog, 1200));
  PlotControl control;
  auto* info = new plottest::ScoresInfo;
  auto* view = new PlotView(info);
  view->DeleteWithWindow();
  control.SetPlotInfo(info);
  control.SetPlotView(view);
  // Subclassing is the step that puts the view into the dialog, so the info and the view are set
  // before it.
  ASSERT_TRUE(control.SubclassDlgItem(1200, &dialog));
  EXPECT_TRUE(view->IsWindowVisible()) << "visible although the static was hidden";
  EXPECT_FALSE(control.IsWindowVisible());
  CRect rect;
  view->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  // The view starts one pixel inside the static's top-left corner and keeps its right and bottom
  // edges: 20,30 becomes 21,31, and 320,230 stays, which leaves 299 by 199.
  EXPECT_EQ(rect, CRect(21, 31, 320, 230));
  EXPECT_NE(view->GetPlot(), nullptr);
  // The view is not moved to the front of its siblings: their order is the
  // dialog's Tab order, and the static it replaces is hidden, so nothing
  // lies over it. The dialog's own fields keep coming first.
  ASSERT_NE(dialog.GetWindow(GW_CHILD), nullptr);
  EXPECT_EQ(dialog.GetWindow(GW_CHILD)->GetSafeHwnd(), control.GetSafeHwnd());
  ASSERT_NE(control.GetWindow(GW_HWNDNEXT), nullptr);
  EXPECT_EQ(control.GetWindow(GW_HWNDNEXT)->GetSafeHwnd(), view->GetSafeHwnd());
  // The size in the message becomes the view's size as it stands: 21 + 200 = 221 and 31 + 100 =
  // 131.
  control.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100));
  view->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(21, 31, 221, 131)) << "resized, top-left kept";
  // `control` was declared after `dialog` and would be destructed before it. Destroying the dialog
  // here takes the child windows down while the objects attached to them still exist.
  dialog.DestroyWindow();
}

}  // namespace

namespace {

// Answers with 2000 characters, well over the 1024 the view passes on, and refuses when no
// PlotInfo is given.
class LongTipTool : public PlotTool {
public:
  bool TooltipNotify(PlotInfo* info, const CPoint&, CString& text) override {
    if (!info) return false;
    text = CString(std::string(2000, 'x'));
    return true;
  }
};

TEST_F(PlotViewFrameTest, ALongToolTipIsCutToItsFirst1024Characters) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
  auto* frame = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(frame, nullptr);
  CWnd* view = frame->GetChild();
  LongTipTool tool;
  PlotToolControl* control = PlotToolControl::Instance();
  PlotTool* before = control->GetActiveTool();
  // The tool control is shared through Instance(), so the earlier tool is kept and put back. That
  // happens right after the message and before the first ASSERT, so a failure cannot leave the
  // control pointing at the local tool.
  control->ChangeState(&tool);
  NMTTDISPINFO reply{};
  reply.hdr.hwndFrom = view->GetSafeHwnd();
  reply.hdr.idFrom = 1;
  reply.hdr.code = TTN_NEEDTEXT;
  const LRESULT answer = view->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&reply));
  control->ChangeState(before);
  EXPECT_EQ(answer, 1);
  ASSERT_NE(reply.lpszText, nullptr);
  // Building the string reads up to the terminating zero, so this also checks that the cut text
  // ends right after character 1024.
  EXPECT_EQ(std::string(reply.lpszText), std::string(1024, 'x'));

  NMTTDISPINFO other{};
  other.hdr.idFrom = 2;
  other.hdr.code = TTN_NEEDTEXT;
  view->SendMessage(WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(other.lpszText, nullptr) << "only the chart's tool id";
}

}  // namespace

namespace {

// Results follow the order of the request, with -1 for a pair that has no label. The return value
// is true as soon as one pair is found, and false when none is.
TEST(FindDataLabelIndexesTest, DataLabelsAreFoundAtTheirPlaceInTheLabelList) {
  PartsScoresPlot scores;
  Plot2D* plot = scores.plot;
  ASSERT_NE(plot, nullptr);
  plot->AddLabel(1.0, 1.0, "a note", "User", 0);
  plot->SetYLabel(1, 2, "obs 2", 0);
  plot->SetYLabel(1, 4, "obs 4", 0);
  std::vector<int> out;
  EXPECT_TRUE(FindDataLabelIndexes(plot->GetChart(), {{1, 4}, {1, 3}, {1, 2}}, out));
  // Positions count the other labels too: the note was added first, so "obs 2" is at 2 and "obs 4"
  // at 3. Asking for 4, 3, 2 gives 3, -1, 2.
  EXPECT_EQ(out, (std::vector<int>{3, -1, 2}));
  out.clear();
  EXPECT_FALSE(FindDataLabelIndexes(plot->GetChart(), {{2, 1}}, out));
  EXPECT_EQ(out, (std::vector<int>{-1}));
}

}  // namespace

namespace {

// Records the events the view hands to the active tool.
class EventLogTool : public PlotTool {
public:
  std::vector<std::string> log;
  // Returning true asks the view to capture the mouse. " noinfo" and " layout" are added only in
  // those cases, so a plain "down 1 1 100,120" also proves that a PlotInfo came and no layout did.
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& p, GridLayout* layout) override {
    log.push_back("down " + std::to_string(button) + " " + std::to_string(modifiers) + " " + std::to_string(p.x) +
                  "," + std::to_string(p.y) + (info ? "" : " noinfo") + (layout ? " layout" : ""));
    return true;
  }
  void MouseUp(PlotInfo*, short button, short, const CPoint&, GridLayout*) override {
    log.push_back("up " + std::to_string(button));
  }
  void KeyDown(PlotInfo*, short key, short flags, GridLayout*) override {
    log.push_back("key " + std::to_string(key) + " " + std::to_string(flags));
  }
  void Resize(PlotInfo*, UINT, int cx, int cy) override {
    log.push_back("resize " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  void Destroy(PlotInfo* info, GridLayout*) override { log.push_back(info ? "destroy" : "destroy noinfo"); }
};

TEST_F(PlotViewFrameTest, TheViewHandsItsEventsToTheActiveToolAndCapturesWhileTheButtonIsDown) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
  auto* frame = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<PlotView*>(frame->GetChild());
  EventLogTool tool;
  PlotToolControl* control = PlotToolControl::Instance();
  PlotTool* before = control->GetActiveTool();
  control->ChangeState(&tool);
  // MK_CONTROL is 8 in a mouse message, yet the log shows 1 as the modifiers: the view translates
  // the flags before the tool sees them.
  m_driver.PressMouse(*view, CPoint(100, 120), MK_CONTROL);
  EXPECT_EQ(CWnd::GetCapture(), view) << "the tool asked for the mouse";
  m_driver.ReleaseMouse(*view, CPoint(110, 130));
  EXPECT_NE(CWnd::GetCapture(), view);
  m_driver.KeyDown(*view, 'A');
  // MAKELPARAM puts the width in the low word, so this is 0 by 300 and must leave no entry, while
  // 400 by 300 is logged.
  view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 300));
  view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
  // The frame has to go while the recording tool is still active, or "destroy" would be sent to
  // another tool. The entry has no " noinfo", so the PlotInfo still exists at that moment.
  frame->DestroyWindow();
  control->ChangeState(before);
  EXPECT_EQ(tool.log, (std::vector<std::string>{"down 1 1 100,120", "up 1", "key 65 0", "resize 400x300", "destroy"}))
      << "a size of width 0 is not passed on";
}

// One command toggles both ways. The notice and the plot's maximised state must change together,
// so each is checked after each step.
TEST_F(PlotViewFrameTest, MaximisingThePlotAreaHidesTheNoticeAndRestoringShowsIt) {
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Scores", new plottest::ScoresInfo, 0));
  auto* view = dynamic_cast<PlotView*>(dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive())->GetChild());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->HasCopyrightNotice());
  view->SendMessage(WM_COMMAND, 12708, 0);
  EXPECT_FALSE(view->HasCopyrightNotice());
  EXPECT_TRUE(view->GetPlot()->IsMaximizedPlotArea());
  view->SendMessage(WM_COMMAND, 12708, 0);
  EXPECT_TRUE(view->HasCopyrightNotice());
  EXPECT_FALSE(view->GetPlot()->IsMaximizedPlotArea());
}

}  // namespace
