#pragma once
// A project (the linnerud project, or another project test's) opened under
// a main window with no screen: plot windows open as MDI children of a
// CMainFrame, as in the program.
#include <gtest/gtest.h>

#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/plotviews/PlotWindowHooks.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "plot/factory/PlotFactory.h"

namespace plotwindowtest {

// Over the project test ProjectTest opens (the linnerud project unless told).
template <class ProjectTest>
class PlotWindowTestOf : public ProjectTest {
protected:
  void SetUp() override {
    app.SetRegistryKey("OzmiraPlotWindowTest");
    app.AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    InstallShellObjectHooks();
    OvSetAppName("Ozmira");
    ProjectTest::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    main = new CMainFrame;
    ASSERT_TRUE(main->LoadFrame(kOzmiraDocResource));
    app.m_pMainWnd = main;
    ASSERT_TRUE(GetPlotFactory()->InitializeTools(nullptr, nullptr));
  }

  void TearDown() override {
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ProjectTest::TearDown();
    UninstallShellObjectHooks();
    OvSetAppName(nullptr);
  }

  // The views of one kind in the open child frames, oldest first.
  template <class View>
  std::vector<View*> ViewsOf() const {
    std::vector<View*> views;
    for (CMDIChildWnd* child : main->GetMDIChildren())
      if (auto* view = dynamic_cast<View*>(child->GetDlgItem(AFX_IDW_PANE_FIRST))) views.push_back(view);
    return views;
  }
  std::vector<OzmiraPlotView*> PlotViews() const { return ViewsOf<OzmiraPlotView>(); }

  static CString FrameTitle(CWnd& view) {
    CString title;
    if (CWnd* frame = view.GetParent()) frame->GetWindowText(title);
    return title;
  }

  void SetProfileInt(const char* key, int value) { app.WriteProfileInt("Settings", key, value); }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* main = nullptr;
};

class PlotWindowTest : public PlotWindowTestOf<linnerudtest::LinnerudProjectTest> {};

}  // namespace plotwindowtest
