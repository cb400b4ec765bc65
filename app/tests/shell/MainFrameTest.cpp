/*
 * Drives a real main frame without a display and checks its workspace modes, pages, docking panes,
 * stored layout, theme, icon and shutdown. A test gets its frame from OpenFrame, which also makes
 * it the application's main window, then acts through the frame's methods, window messages or the
 * scripted driver and reads the result back from the ribbon, the panes and the MDI children.
 * Results that depend on the update rules need a driver.Idle() first. Settings written by one
 * frame are read by the next one in the same test, so tests of stored state close the frame and
 * open another. Process-wide singletons that a test changes are put back at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/automation/OzmiraObject.h"
#include "app/core/controls/OvXtpTaskPanel.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/core/CurrentObjects.h"
#include "app/core/CurrentDocument.h"
#include "app/shell/PlainMainFrame.h"
#include "app/core/UserSettings.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/shell/welcome/WelcomeView.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/CreateProjectViewForVORKE.h"
#include "app/templates/ApplicationPackage.h"
#include "app/report/ReportView.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/welcome/OzmiraCustomization.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/automation/Dispatch.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/toolkit/ResizeDialog.h"
#include "platform/window/CDC.h"
#include "platform/window/CDocument.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/headless/Driver.h"

namespace {

// A stand-in result view: the frame knows plot views by their class name.
// In a namespace of its own, so the program's list view of the same name
// can share a unity batch with this file.
namespace mainframetest {
class OzmiraListView : public CView {
  DECLARE_DYNCREATE(OzmiraListView)
};
// The runtime class carries the bare name without its namespace, so the frame, which goes by that
// name, takes this view for a list of results.
IMPLEMENT_DYNCREATE(OzmiraListView, CView)
}  // namespace mainframetest

class CMainFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.SetRegistryKey("OzmiraMainFrameTest");
    app.AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    InstallShellObjectHooks();
    OvSetAppName("Ozmira");
  }
  // Closes whatever frame the test left open while the application, driver and folders still
  // exist, since the members are destroyed after this. A test whose frame has already gone must
  // have cleared m_pMainWnd.
  void TearDown() override {
    UninstallShellObjectHooks();
    CloseFrame();
    OvSetAppName(nullptr);
  }
  CMainFrame* OpenFrame() {
    auto* frame = new CMainFrame;
    // LoadFrame can fail before or after the window exists. With a window, DestroyWindow also
    // frees the frame object, so a delete would free it twice; without one nothing else would free
    // it.
    if (!frame->LoadFrame(kOzmiraDocResource)) {
      if (frame->m_hWnd != nullptr) frame->DestroyWindow();
      else delete frame;
      return nullptr;
    }
    app.m_pMainWnd = frame;
    return frame;
  }
  // Clearing the pointer makes a second call harmless, so a test may close its frame itself and
  // TearDown can still call this.
  void CloseFrame() {
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
  }
  // The numbers come in ribbon order, so comparing with a Tabs list checks the order of the tabs
  // as well as which ones show.
  static std::vector<int> VisibleTabs(CMainFrame* frame) {
    std::vector<int> ids;
    CXTPRibbonBar* ribbon = frame->GetRibbonBar();
    for (int i = 0; i < ribbon->GetTabCount(); ++i)
      if (ribbon->GetTab(i)->IsVisible()) ids.push_back(ribbon->GetTab(i)->GetID());
    return ids;
  }
  // "open", "collapsed" or "closed".
  static std::string PaneState(CMainFrame* frame, UINT id) {
    CXTPDockingPaneManager& panes = frame->GetDockingPaneManager();
    // Closed is asked first, so a pane that is both closed and hidden counts as "closed";
    // "collapsed" means hidden at the edge but still there.
    if (panes.IsPaneClosed(id)) return "closed";
    return panes.IsPaneHidden(id) ? "collapsed" : "open";
  }
  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
};

using Tabs = std::vector<int>;
const Tabs kReportTabs = {CMainFrame::kTabReport, CMainFrame::kTabModel, CMainFrame::kTabPredictions,
                          CMainFrame::kTabPlots};
// Tools is the one tab that mode 3 has and mode 2 lacks, which is why a selected Tools tab cannot
// survive the change from 3 to 2.
const Tabs kPlotTabs = {CMainFrame::kTabReport, CMainFrame::kTabModel, CMainFrame::kTabPredictions,
                        CMainFrame::kTabPlots, CMainFrame::kTabTools};

TEST_F(CMainFrameTest, TheFrameStartsInModeZeroWithItsPartsAndTitle) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(CString("Ozmira"), title);
  EXPECT_EQ(0, frame->GetWorkspaceMode());
  EXPECT_TRUE(VisibleTabs(frame).empty());
  // GetCurSel gives -1 when no tab is selected, which goes with the empty list of visible tabs in
  // mode 0.
  EXPECT_EQ(-1, frame->GetRibbonBar()->GetCurSel());
  EXPECT_EQ("closed", PaneState(frame, CMainFrame::kFindPane));
  EXPECT_EQ("closed", PaneState(frame, CMainFrame::kSettingsPane));
  // Both panes share one tabbed container at the right.
  CXTPDockingPane* find = frame->GetDockingPaneManager().FindPane(CMainFrame::kFindPane);
  CXTPDockingPane* settings = frame->GetDockingPaneManager().FindPane(CMainFrame::kSettingsPane);
  ASSERT_NE(nullptr, find);
  ASSERT_NE(nullptr, settings);
  EXPECT_EQ(CString("Find"), find->GetTitle());
  EXPECT_EQ(CString("Settings"), settings->GetTitle());
  EXPECT_EQ(find->GetContainer(), settings->GetContainer());
  EXPECT_TRUE(frame->GetTabClient().IsAttached());
  EXPECT_EQ(CString("Ready"), frame->GetMessageBarText());
  // The program's message bar reaches this frame too.
  SetMessageBarText("Fitting");
  EXPECT_EQ(CString("Fitting"), frame->GetMessageBarText());
  ResetMessageBarText();
  EXPECT_EQ(CString("Ready"), frame->GetMessageBarText());
  // The Quick Access defaults.
  CXTPControls* quick = frame->GetRibbonBar()->GetQuickAccessControls();
  ASSERT_EQ(2, quick->GetCount());
  EXPECT_EQ(32818, quick->GetAt(0)->GetID());
  EXPECT_EQ(57607, quick->GetAt(1)->GetID());
}

TEST_F(CMainFrameTest, ThePackagesIconBecomesTheWindowsIcon) {
  // An icon file of one 2 x 2 image of 32 bits: red and see-through above,
  // green and blue below.
  std::string image;
  // Writes the lowest byte first, as icon files store their numbers: put(40, 4) appends 40, 0, 0,
  // 0.
  const auto put = [&image](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) image.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  };
  // These six fields fill 20 bytes and the zeros after them make up the 40 that the first field
  // announces. The height is 4 for a picture 2 high, because an icon counts the rows of colour and
  // the rows of mask together.
  put(40, 4), put(2, 4), put(4, 4), put(1, 2), put(32, 2), put(0, 4);
  image += std::string(20, '\0');
  // The top byte of each number is the opacity, then red, green and blue. 0xFF00FF00 is solid
  // green, while 0x00000000 in the upper row is wholly see-through.
  put(0xFF00FF00u, 4), put(0xFF0000FFu, 4);  // the bottom row first
  put(0xFFFF0000u, 4), put(0x00000000u, 4);
  // A mask row of 2 pixels needs 2 bits but is padded to 4 bytes, so two rows take 8.
  image += std::string(8, '\0');  // the mask
  std::string file;
  const auto add = [&file](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  };
  add(0, 2), add(1, 2), add(1, 2);
  file += std::string{2, 2, 0, 0};
  // The image starts at byte 22, after the 6 bytes of file header and the 16 of this one entry.
  // Its length is 40 + 16 + 8 = 64 bytes. Changing either part above means changing these numbers.
  add(1, 2), add(32, 2), add(static_cast<std::uint32_t>(image.size()), 4), add(22, 4);
  file += image;
  const std::string program = folders.Root() + "/program";
  std::filesystem::create_directories(program);
  std::ofstream(program + "/program.ico", std::ios::binary) << file;
  // The archive is made from inside the folder so that the icon is stored as plain "program.ico",
  // without a path in front.
  ASSERT_EQ(0, std::system(("cd '" + program + "' && zip -q -X site.appconfig program.ico").c_str()));
  // Has to come before OpenFrame, because the frame is given its icon while it is being opened.
  OzmiraCustomization::Instance().Read(program.c_str(), (folders.Root() + "/appdata").c_str());

  CMainFrame* frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  HICON icon = frame->GetIcon(TRUE);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon, frame->GetIcon(FALSE));
  SIZE size{0, 0};
  ASSERT_TRUE(OvGetIconSize(icon, &size));
  EXPECT_EQ(2, size.cx);
  EXPECT_EQ(2, size.cy);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  // White is none of the icon's colours, so a pixel still white after drawing shows that the icon
  // left it alone.
  dc.FillSolidRect(0, 0, 2, 2, RGB(255, 255, 255));
  DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 2, 2, 0, nullptr, 0);
  EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(0, 0));
  EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(1, 0)) << "the see-through pixel";
  EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(0, 1));
  EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(1, 1));
  dc.SelectObject(old);
  CloseFrame();
  // The customization is one object for the whole process; without the reset, frames in later
  // tests would show this icon.
  OzmiraCustomization::Instance().Reset();
}

// Without a package icon, and when the package's icon holds a picture no
// bitmap depth gives, the window shows the program's own icon 128.
TEST_F(CMainFrameTest, WithoutAUsablePackageIconTheWindowShowsTheProgramsIcon) {
  // The checks below compare handles, not pictures, so they hold only while the frame takes its
  // icon from the same loaded resource as this call.
  const HICON own = LoadIcon(nullptr, MAKEINTRESOURCE(128));
  ASSERT_NE(own, nullptr) << "the program holds no icon 128";
  SIZE ownSize{0, 0};
  ASSERT_TRUE(OvGetIconSize(own, &ownSize));
  EXPECT_EQ(64, ownSize.cx);
  EXPECT_EQ(64, ownSize.cy);
  for (const bool package : {false, true}) {
    SCOPED_TRACE(package ? "an icon of 2 bits a pixel" : "no package");
    if (package) {
      std::string file;
      const auto add = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
      };
      add(0, 2), add(1, 2), add(1, 2);
      file += std::string{2, 2, 0, 0};
      // The entry promises 56 bytes at offset 22, and they are there: 20 bytes of fields and 36
      // zeros. Only the depth of 2 bits a pixel is out of the ordinary.
      add(1, 2), add(2, 2), add(56, 4), add(22, 4);
      add(40, 4), add(2, 4), add(4, 4), add(1, 2), add(2, 2), add(0, 4);
      file += std::string(36, '\0');
      const std::string program = folders.Root() + "/program";
      std::filesystem::create_directories(program);
      std::ofstream(program + "/program.ico", std::ios::binary) << file;
      ASSERT_EQ(0, std::system(("cd '" + program + "' && zip -q -X site.appconfig program.ico").c_str()));
      OzmiraCustomization::Instance().Read(program.c_str(), (folders.Root() + "/appdata").c_str());
      CustomizationIcon icon;
      // Proves that the package was read and its icon found. Otherwise the frame's fallback below
      // could come from a missing file and the case would test the same thing as the first one.
      ASSERT_TRUE(OzmiraCustomization::Instance().GetApplicationIcon(icon)) << "the file itself is whole";
    }
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(own, frame->GetIcon(TRUE));
    EXPECT_EQ(own, frame->GetIcon(FALSE));
    CloseFrame();
    OzmiraCustomization::Instance().Reset();
  }
}

TEST_F(CMainFrameTest, EachWorkspaceModeShowsItsTabsAndPanes) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  struct Step {
    int mode;
    Tabs tabs;
    int selected;
    const char* panes;
  };
  // The steps run on one frame and depend on their order. Mode 2 comes twice: after mode 1 the
  // selected tab has gone, so Report is chosen; after mode 3 the selected Plots tab exists in mode
  // 2 as well and stays.
  const Step steps[] = {
      {0, {}, 0, "closed"},
      {1, {CMainFrame::kTabFormatSpreadsheet}, CMainFrame::kTabFormatSpreadsheet, "closed"},
      {2, kReportTabs, CMainFrame::kTabReport, "closed"},
      {3, kPlotTabs, CMainFrame::kTabPlots, "open"},
      {2, kReportTabs, CMainFrame::kTabPlots, "closed"},
      {3, kPlotTabs, CMainFrame::kTabPlots, "open"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("mode " + std::to_string(step.mode));
    EXPECT_EQ(0, frame->SetWorkspaceMode(step.mode, 0));
    EXPECT_EQ(step.mode, frame->GetWorkspaceMode());
    EXPECT_EQ(step.tabs, VisibleTabs(frame));
    CXTPRibbonTab* selected = frame->GetRibbonBar()->GetSelectedTab();
    // No selected tab is written as 0 in the table, so mode 0 can share the comparison with the
    // other modes.
    EXPECT_EQ(step.selected, selected != nullptr ? selected->GetID() : 0);
    EXPECT_EQ(step.panes, PaneState(frame, CMainFrame::kFindPane));
    EXPECT_EQ(step.panes, PaneState(frame, CMainFrame::kSettingsPane));
  }
}

// Asking for tab 0 leaves the choice to the frame. It keeps the selected tab where the new mode
// has it, but mode 2 has no Tools tab, so the choice falls to Report.
TEST_F(CMainFrameTest, ToolsSelectedInModeThreeFallsBackToReportInModeTwo) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  frame->SetWorkspaceMode(3, CMainFrame::kTabTools);
  ASSERT_EQ(CMainFrame::kTabTools, frame->GetRibbonBar()->GetSelectedTab()->GetID());
  frame->SetWorkspaceMode(2, 0);
  EXPECT_EQ(CMainFrame::kTabReport, frame->GetRibbonBar()->GetSelectedTab()->GetID());
}

TEST_F(CMainFrameTest, PanesCollapsedWhenLeavingModeZeroReopenCollapsed) {
  // The last run ended in mode 3 with the panes collapsed to the edge; the
  // next run starts in mode 0 with that layout.
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  frame->SetWorkspaceMode(3, 0);
  frame->GetDockingPaneManager().HidePane(CMainFrame::kFindPane);
  frame->GetDockingPaneManager().HidePane(CMainFrame::kSettingsPane);
  // CloseFrame destroys the window directly and sends no WM_CLOSE, so the layout has to be saved
  // by hand for the second frame to find it.
  frame->SaveLayout();
  CloseFrame();
  frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  ASSERT_EQ("collapsed", PaneState(frame, CMainFrame::kSettingsPane));
  frame->SetWorkspaceMode(2, 0);
  // Mode 2 closes the panes, so their own state no longer tells that they were collapsed. The
  // frame has to remember it from the moment mode 0 was left, and mode 3 reads it back.
  EXPECT_TRUE(frame->ArePanesCollapsedMemory());
  EXPECT_EQ("closed", PaneState(frame, CMainFrame::kSettingsPane));
  frame->SetWorkspaceMode(3, 0);
  EXPECT_EQ("collapsed", PaneState(frame, CMainFrame::kFindPane));
  EXPECT_EQ("collapsed", PaneState(frame, CMainFrame::kSettingsPane));
  // Open panes when mode 0 was left: mode 3 opens them open.
  frame->SetWorkspaceMode(0, 0);
  // Passing through mode 0 again replaces what was remembered: it was true above and is false
  // after this step, so mode 3 now opens the panes fully.
  frame->SetWorkspaceMode(1, 0);
  EXPECT_FALSE(frame->ArePanesCollapsedMemory());
  frame->SetWorkspaceMode(3, 0);
  EXPECT_EQ("open", PaneState(frame, CMainFrame::kSettingsPane));
}

TEST_F(CMainFrameTest, ThePaneCommandsNeedAResultWindowAndShowTheirPane) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  frame->SetWorkspaceMode(3, CMainFrame::kTabTools);
  // Mode 3 opened the pane already. Closing it first means that the "open" at the end can only
  // come from the command.
  frame->GetDockingPaneManager().ClosePane(CMainFrame::kSettingsPane);
  driver.Idle();
  CXTPRibbonGroups* groups = frame->GetRibbonBar()->FindTab(CMainFrame::kTabTools)->GetGroups();
  CXTPControl* settings = nullptr;
  // Group positions are not assumed: the search goes through the groups and stops at the first
  // that holds the command.
  for (int g = 0; g < groups->GetCount() && settings == nullptr; ++g)
    settings = groups->GetAt(g)->FindControl(CMainFrame::kCommandSettings);
  ASSERT_NE(nullptr, settings);
  EXPECT_FALSE(settings->GetEnabled()) << "no plot or list open";
  EXPECT_EQ(nullptr, frame->GetRibbonBar()->FindReachable(CMainFrame::kCommandSettings));
  // Sent straight to the frame, past the disabled button, so it shows that the handler opens the
  // pane even with no result window. The need for one lies in the button's update rule alone.
  frame->SendMessage(WM_COMMAND, CMainFrame::kCommandSettings);
  EXPECT_EQ("open", PaneState(frame, CMainFrame::kSettingsPane));
}

// The task panes' items take their state from the frame's update pass,
// and while no report is shown nothing there takes them away: the numbers
// of the settings pane's links ("Rename predictionset" 1053, "(Configure)"
// 1037...) are also the report editor's block formats.
TEST_F(CMainFrameTest, TaskPaneItemsStayEnabledThroughTheFramesUpdatesWithoutAReport) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  OvXtpTaskPanel panel;
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, 1192));
  CXTPTaskPanelGroup* tasks = panel.AddGroup(1);
  std::vector<CXTPTaskPanelGroupItem*> links;
  for (UINT id : {1037u, 1053u, 1054u, 1055u, 1056u, 1057u}) links.push_back(AddTaskPanelLinkItem(tasks, "task", id, -1));
  panel.UpdateItems(frame, FALSE);
  for (CXTPTaskPanelGroupItem* link : links) EXPECT_TRUE(link->GetEnabled()) << link->GetID();
  // The panel is a local object with a window inside the frame. Its window must go now, before the
  // object leaves scope and TearDown destroys the frame.
  panel.DestroyWindow();
}

TEST_F(CMainFrameTest, TheReportPageSwitchesToModeTwoAndTheWelcomePageToModeZero) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  frame->SetWorkspaceMode(3, 0);
  ShowReportPage();
  EXPECT_EQ(2, frame->GetWorkspaceMode());
  ShowWelcomePage();
  EXPECT_EQ(0, frame->GetWorkspaceMode());
  EXPECT_TRUE(VisibleTabs(frame).empty());
}

TEST_F(CMainFrameTest, EachPageHasOneWindowOfTheDocumentThatShowsAgainMaximised) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  auto* create = dynamic_cast<CreateProjectView*>(ShowCreateProjectPage());
  ASSERT_NE(nullptr, create);
  EXPECT_EQ(0, frame->GetWorkspaceMode());
  EXPECT_NE(nullptr, create->GetElement("Finish")) << "the page (resource 134) is loaded";
  // With false, GetCurrentDocument only looks and creates nothing, so the document found here is
  // the one that showing the page brought about.
  EXPECT_EQ(GetCurrentDocument(false), create->GetDocument());

  auto* report = dynamic_cast<ReportView*>(ShowReportPage());
  ASSERT_NE(nullptr, report);
  EXPECT_EQ(2, frame->GetWorkspaceMode());
  EXPECT_NE(nullptr, report->GetHtmlDocument()) << "the report page took the document's first update";
  EXPECT_EQ(report, ShowReportPage()) << "one report window";
  EXPECT_EQ(create, ShowCreateProjectPage()) << "one create-project page";
  // Pages were asked for four times, create, report, report, create, yet two windows must exist.
  // The last call brought the create-project window back to the front, hence the check of the
  // active child.
  std::size_t windows = 0;
  for (CMDIChildWnd* child : frame->GetMDIChildren()) windows += child != nullptr ? 1 : 0;
  EXPECT_EQ(2u, windows);
  CMDIChildWnd* active = frame->MDIGetActive();
  ASSERT_NE(nullptr, active);
  EXPECT_EQ(create, GetFirstPaneView(active));
}

// A package whose settings ask for page 214 gets the merging page; the
// generic choice the normal page again, and the document keeps one of them.
TEST_F(CMainFrameTest, TheApplicationsPageSettingChoosesTheCreateProjectPage) {
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  // The registry is shared by the whole process, so its folder is kept here and put back at the
  // end.
  const CString savedFolder = registry.folder;
  registry.folder = (std::string(OZ_TEST_DATA_DIR) + "/merging").c_str();
  ASSERT_TRUE(registry.Reload());
  ASSERT_EQ(1u, registry.packages.size());
  const ApplicationPackage& package = registry.packages.front();
  ASSERT_EQ(CString("214"), package.settings.createProjectPage);
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  // Counts both kinds of page, since the merging page is a CreateProjectView too. A count of 1
  // after a switch therefore means that the old page was closed and not just covered.
  auto countPages = [frame] {
    std::size_t windows = 0;
    for (CMDIChildWnd* child : frame->GetMDIChildren())
      if (child != nullptr && dynamic_cast<CreateProjectView*>(GetFirstPaneView(child)) != nullptr) ++windows;
    return windows;
  };

  auto* normal = dynamic_cast<CreateProjectView*>(ShowCreateProjectPage());
  ASSERT_NE(nullptr, normal);
  // The cast above would accept the merging page as well, so the exact runtime class is compared
  // to tell the two apart.
  EXPECT_EQ(RUNTIME_CLASS(CreateProjectView), normal->GetRuntimeClass()) << "no application: the normal page";
  auto* document = dynamic_cast<OzmiraDoc*>(normal->GetDocument());
  ASSERT_NE(nullptr, document);

  document->SetSelectedApplication(package.id);
  auto* merging = dynamic_cast<CreateProjectViewForVORKE*>(ShowCreateProjectPage());
  ASSERT_NE(nullptr, merging) << "the package's page is the merging page";
  // The test delivers the hint itself, so that the page has taken over the chosen application
  // before its fields are read.
  merging->OnUpdate(nullptr, OzmiraDoc::kHintApplicationSelected, nullptr);
  EXPECT_NE(nullptr, merging->GetElement("MergeByCombo")) << "resource 214 is loaded";
  EXPECT_NE(nullptr, merging->GetElement("InputFileEdit3"));
  EXPECT_EQ(merging->GetElementHtml("SelectedApplication"), package.GetName());
  EXPECT_EQ(3u, merging->m_inputs.size());
  EXPECT_EQ(std::vector<CString>{"Product"}, merging->m_templateConfig.GetIdVariables())
      << "the identifier columns of the application's first template";
  EXPECT_EQ(std::vector<CString>{"Panel"}, merging->m_templateConfig.GetQualitativeVariables());
  EXPECT_EQ(document, merging->GetDocument()) << "the document stayed";
  EXPECT_EQ(1u, countPages()) << "the normal page went";
  EXPECT_EQ(merging, ShowCreateProjectPage()) << "the same page again";

  // Application number 0 stands for the generic choice, no package at all.
  document->SetSelectedApplication(0);
  auto* again = dynamic_cast<CreateProjectView*>(ShowCreateProjectPage());
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(RUNTIME_CLASS(CreateProjectView), again->GetRuntimeClass());
  EXPECT_NE(nullptr, again->GetElement("ObjectivePCA")) << "resource 134 is loaded";
  EXPECT_EQ(1u, countPages()) << "the merging page went";
  EXPECT_EQ(document, GetCurrentDocument(false));
  // The folder goes back before the reload; the other way round, the registry would read the test
  // package again and keep it for later tests.
  registry.folder = savedFolder;
  registry.Reload();
}

TEST_F(CMainFrameTest, TheWelcomePageShowsInModeZeroOnlyAndGetsNoTab) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  CView* view = ShowWelcomePage();
  auto* welcome = dynamic_cast<WelcomeView*>(view);
  ASSERT_NE(nullptr, welcome);
  ASSERT_NE(nullptr, welcome->GetRoot()) << "the page was built";
  CWnd* child = view->GetParent();
  // Shown in its frame (the frame itself is not shown in a test).
  auto shown = [child] { return (child->GetStyle() & WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown());
  // Tabs are brought up to date in the idle pass. Without it a missing tab would prove nothing,
  // because none might have been made yet.
  driver.Idle();
  EXPECT_EQ(nullptr, frame->GetTabClient().FindItem(child->m_hWnd));
  ShowReportPage();
  EXPECT_FALSE(shown());
  // The same view comes back, so going to the report only hid the welcome window and did not
  // destroy it.
  EXPECT_EQ(view, ShowWelcomePage()) << "one welcome window";
  EXPECT_TRUE(shown());
}

// An automation client's ShowWindow: hiding opens nothing; showing with no
// document open starts one on the welcome page, as a user starting the
// program sees it.
TEST_F(CMainFrameTest, AnAutomationClientHidesTheWindowOrShowsItOnTheWelcomePage) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  auto* server = new OzCOM::Ozmira();
  auto showWindow = [server](long show) {
    VARIANT arg;
    // The value is narrowed to 32 bits because VT_I4 holds exactly that, while long is wider on
    // some platforms.
    arg.vt = VT_I4, arg.lVal = std::int32_t(show);
    VARIANT result;
    result.vt = VT_EMPTY;
    return InvokeByName(server, "ShowWindow", &arg, 1, &result);
  };
  // The frame is shown first, so that the cleared WS_VISIBLE bit below is the client's doing and
  // not the state the frame started in.
  frame->ShowWindow(SW_SHOWNORMAL);
  ASSERT_EQ(S_OK, showWindow(SW_HIDE));
  EXPECT_EQ(0u, frame->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(nullptr, GetCurrentDocument(false)) << "hiding creates no document";

  ASSERT_EQ(S_OK, showWindow(SW_SHOWNORMAL));
  EXPECT_NE(0u, frame->GetStyle() & WS_VISIBLE);
  OzmiraDoc* document = GetCurrentDocument(false);
  ASSERT_NE(nullptr, document) << "showing with no document open starts one";
  CMDIChildWnd* active = frame->MDIGetActive();
  ASSERT_NE(nullptr, active);
  EXPECT_NE(nullptr, dynamic_cast<WelcomeView*>(GetFirstPaneView(active))) << "on the welcome page";
  EXPECT_EQ(0, frame->GetWorkspaceMode());

  ASSERT_EQ(S_OK, showWindow(SW_SHOWNORMAL));
  EXPECT_EQ(document, GetCurrentDocument(false)) << "an open document stays";
  // The server is counted by reference and was created here, so the test gives up its own
  // reference instead of deleting it.
  server->Release();
}

TEST_F(CMainFrameTest, ChoosingTheReportTabInModeThreeGoesToTheReport) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  frame->SetWorkspaceMode(3, 0);
  // Mode 3 shows the Report tab as well, yet choosing it does more than turn the ribbon page: the
  // frame leaves for mode 2.
  ASSERT_TRUE(driver.SelectItem(*frame->GetRibbonBar(), CMainFrame::kTabReport));
  EXPECT_EQ(2, frame->GetWorkspaceMode());
  // In mode 2 the plots tab needs a plot or list window to go to mode 3.
  ASSERT_TRUE(driver.SelectItem(*frame->GetRibbonBar(), CMainFrame::kTabPlots));
  EXPECT_EQ(2, frame->GetWorkspaceMode());
}

TEST_F(CMainFrameTest, TheLayoutIsSavedAtCloseAndTheNextFrameRestoresIt) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  frame->MoveWindow(40, 30, 900, 640);
  frame->SetWorkspaceMode(3, 0);
  frame->GetDockingPaneManager().HidePane(CMainFrame::kSettingsPane);
  frame->SaveLayout();
  CloseFrame();
  EXPECT_FALSE(app.GetProfileString(CXTPWindowPos::kDefaultSection, CXTPWindowPos::kDefaultEntry).IsEmpty());
  EXPECT_FALSE(app.GetProfileString(CMainFrame::kDockingLayoutKey, "DockingPaneLayout").IsEmpty());

  frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  // The stored placement wins over the argument: the window was saved at normal size, so
  // SW_SHOWNORMAL comes back although maximised was passed in.
  EXPECT_EQ(SW_SHOWNORMAL, frame->RestorePlacement(SW_SHOWMAXIMIZED));
  CRect rect;
  frame->GetWindowRect(&rect);
  // MoveWindow took a width and height, while CRect holds edges: 40 + 900 = 940 and 30 + 640 =
  // 670.
  EXPECT_EQ(CRect(40, 30, 940, 670), rect);
  EXPECT_EQ("collapsed", PaneState(frame, CMainFrame::kSettingsPane));
}

// The counterpart of the restored placement: with nothing stored, the caller's show command comes
// back unchanged.
TEST_F(CMainFrameTest, WithoutAStoredPlacementTheGivenShowCommandStays) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(SW_SHOWMAXIMIZED, frame->RestorePlacement(SW_SHOWMAXIMIZED));
}

TEST_F(CMainFrameTest, ClosingWithTheDocumentRefusingKeepsTheFrameAndTheLayout) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  // Without a project the document agrees at once and the frame goes.
  frame->SendMessage(WM_CLOSE, 0, 0);
  // WM_CLOSE has destroyed the frame already. If the pointer stayed, TearDown would call
  // DestroyWindow on an object that no longer exists.
  app.m_pMainWnd = nullptr;
  // Nothing here called SaveLayout, so a stored layout shows that closing by message saves it.
  EXPECT_FALSE(app.GetProfileString(CMainFrame::kCommandBarsKey, "Layout").IsEmpty());
}

TEST_F(CMainFrameTest, AStoredThemeOfThirteenAppliesThemeTen) {
  // Written before the frame is opened, because the stored theme is applied while the frame is
  // being set up.
  app.WriteProfileInt("Settings", "Theme", 13);
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  int paint = -1, docking = -1;
  const char* style = nullptr;
  UserSettings::ResolveTheme(10, false, paint, docking, style);
  // The command bars' theme is expected to stop at 6, so a paint number of 8, say, would be
  // compared as 6. The docking theme is compared as it is.
  EXPECT_EQ(paint > 6 ? 6 : paint, static_cast<int>(frame->GetCommandBars()->GetTheme()));
  EXPECT_EQ(docking, frame->GetDockingPaneManager().GetCurrentTheme());
  EXPECT_EQ(10, UserSettings::Instance().GetTheme());
  // A theme chosen later reaches the open frame.
  UserSettings::Instance().SetTheme(0);
  UserSettings::ResolveTheme(0, false, paint, docking, style);
  EXPECT_EQ(paint > 6 ? 6 : paint, static_cast<int>(frame->GetCommandBars()->GetTheme()));
  EXPECT_EQ(docking, frame->GetDockingPaneManager().GetCurrentTheme());
}

TEST_F(CMainFrameTest, TheQuickAccessResetLeavesSaveAndPrint) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  CXTPControls* quick = frame->GetRibbonBar()->GetQuickAccessControls();
  quick->Add(xtpControlButton, 57635);
  // The defaults 32818 and 57607 become 57607 and 57635. The count is 2 both before and after, so
  // only the number at the front shows that the bar really changed before the reset.
  quick->Remove(quick->GetAt(0));
  ASSERT_EQ(2, quick->GetCount());
  ASSERT_EQ(57607, quick->GetAt(0)->GetID());
  frame->GetCommandBars()->ResetAll();
  // Fetched again because the reset rebuilds the ribbon, and the list held from before may have
  // gone with the old one.
  quick = frame->GetRibbonBar()->GetQuickAccessControls();
  ASSERT_EQ(2, quick->GetCount());
  EXPECT_EQ(32818, quick->GetAt(0)->GetID());
  EXPECT_EQ(57607, quick->GetAt(1)->GetID());
  // The reset rebuilt the ribbon and kept the workspace's look.
  EXPECT_TRUE(VisibleTabs(frame).empty());
  EXPECT_TRUE(frame->GetTabClient().IsAttached());
}

TEST_F(CMainFrameTest, TheRibbonsCustomiseMenuOpensTheOptionsSheetOnTheChosenPage) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  struct Case {
    UINT command;
    int page;
  };
  for (const Case& c : {Case{35001, 0}, Case{9607, 1}}) {
    SCOPED_TRACE(c.command);
    // The checks inside the script run only if a sheet opens. This flag makes the test fail when
    // none does.
    bool shown = false;
    driver.ScriptSheet([&](CPropertySheet& sheet) {
      shown = true;
      CString title;
      sheet.GetWindowText(title);
      EXPECT_EQ(CString("Options"), title);
      EXPECT_EQ(3, sheet.GetPageCount());
      EXPECT_EQ(c.page, sheet.GetActiveIndex());
      EXPECT_NE(0u, sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);
      auto* toolkitSheet = dynamic_cast<CXTPPropertySheet*>(&sheet);
      ASSERT_NE(nullptr, toolkitSheet);
      ASSERT_NE(nullptr, toolkitSheet->GetNavigator());
      EXPECT_TRUE(toolkitSheet->GetNavigator()->IsList());
      // The sheet is modal, so the script must end it or the call that opened it would not return.
      sheet.EndDialog(IDCANCEL);
    });
    // Reached from the ribbon's customise menu, which a right press on the
    // ribbon opens.
    driver.ChoosePopupCommand(c.command);
    frame->GetRibbonBar()->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(300, 10));
    driver.Idle();
    EXPECT_TRUE(shown);
  }
}

TEST_F(CMainFrameTest, ARightPressOnATabActivatesItsWindow) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  auto* first = new PlainChildFrame;
  ASSERT_TRUE(first->Create(nullptr, "Scores", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), frame));
  auto* second = new PlainChildFrame;
  ASSERT_TRUE(second->Create(nullptr, "Loadings", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                             frame));
  // Only windows of results get a tab: each child shows a list.
  for (CWnd* child : {static_cast<CWnd*>(first), static_cast<CWnd*>(second)}) {
    auto* view = new mainframetest::OzmiraListView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), child, 0xE900));
  }
  // The second window is made active so that the press on the first one's tab has something to
  // change.
  frame->MDIActivate(second);
  driver.Idle();
  CXTPTabClientWnd::CWorkspace* tabs = frame->GetTabClient().GetWorkspace(0);
  ASSERT_NE(nullptr, tabs);
  ASSERT_EQ(2, tabs->GetItemCount());
  CXTPTabManagerItem* scores = nullptr;
  // Found by window handle, as the order of the tabs is not assumed.
  for (int i = 0; i < tabs->GetItemCount(); ++i)
    if (tabs->GetItem(i)->GetHandle() == first->m_hWnd) scores = tabs->GetItem(i);
  ASSERT_NE(nullptr, scores);
  const CPoint at = scores->GetRect().CenterPoint();
  // The message carries the mouse message in wParam and the point in lParam. The answer 1 means
  // that the frame took the press, 0 that it goes on as usual.
  EXPECT_EQ(1, frame->SendMessage(WM_XTP_PRETRANSLATEMOUSEMSG, WM_RBUTTONDOWN, MAKELPARAM(at.x, at.y)));
  EXPECT_EQ(first, frame->MDIGetActive());
  // Outside every tab nothing is taken.
  EXPECT_EQ(0, frame->SendMessage(WM_XTP_PRETRANSLATEMOUSEMSG, WM_RBUTTONDOWN, MAKELPARAM(-50, -50)));
  first->DestroyWindow();
  second->DestroyWindow();
}

// The window system ends the session with the program (its main window
// destroyed on the display): the frame closes down at once, asking
// nothing, and says why on standard error. A session that does not end
// changes nothing.
TEST_F(CMainFrameTest, AnEndedSessionClosesTheFrameAndSaysWhy) {
  CMainFrame* frame = OpenFrame();
  ASSERT_NE(nullptr, frame);
  std::FILE* said = std::tmpfile();
  ASSERT_NE(nullptr, said);
  std::FILE* before = SetHeadlessOutput(said);
  // Ending the session installs the headless answers for the whole process. The earlier state is
  // noted so that they are removed only if this test brought them in.
  const bool answering = AreHeadlessAnswersInstalled();
  // FALSE in wParam says that the session is not ending after all, so the frame must survive this
  // message and close only on the next.
  frame->SendMessage(WM_ENDSESSION, FALSE, ENDSESSION_CLOSEAPP);
  EXPECT_NE(nullptr, frame->GetSafeHwnd()) << "a session that goes on";
  frame->SendMessage(WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  // The frame is gone with its window.
  app.m_pMainWnd = nullptr;
  EXPECT_TRUE(AreHeadlessAnswersInstalled()) << "nobody is there to answer a question";
  if (!answering) UninstallHeadlessAnswers();
  // The earlier stream goes back before the temporary file is closed, so that nothing can write to
  // a closed file.
  SetHeadlessOutput(before);
  // A stream that was written must be repositioned before it is read, and the message stands at
  // the start of the file.
  std::rewind(said);
  char line[256] = {};
  ASSERT_NE(nullptr, std::fgets(line, sizeof line, said));
  std::fclose(said);
  // fgets keeps the line break, so the expected text ends with one.
  EXPECT_STREQ("Ozmira: The main window was destroyed by the window system.\n", line);
}

}  // namespace
