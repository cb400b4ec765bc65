/*
 * Opens pages as child frames of the main window and looks them up again as active frame, active
 * view or view of a class. The fixture registers the document template and installs the shell's
 * hooks before a test asks for the document; the main window is left to the test, since one case
 * runs without it. In that case the document still exists but nothing opens. In the other, the
 * document outlives the page's frame.
 */
#include <gtest/gtest.h>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/ChildFrames.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

class PageView : public CView {
  DECLARE_DYNCREATE(PageView)

public:
  // Counts the calls, so the test can tell that opening a page initialises its view exactly once.
  void OnInitialUpdate() override { ++initialUpdates; }
  int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(PageView, CView)

class OtherView : public CView {
  DECLARE_DYNCREATE(OtherView)
};
IMPLEMENT_DYNCREATE(OtherView, CView)

class ChildFramesTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.SetRegistryKey("OzmiraChildFramesTest");
    // The application takes over the template, so nothing here deletes it. The null stands for the
    // view class: views are named when a frame is opened.
    app.AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    InstallShellObjectHooks();
  }
  void TearDown() override {
    UninstallShellObjectHooks();
    // Only a test that made a main window has one to destroy. The pointer is cleared afterwards so
    // that the application does not keep a destroyed window.
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OvSetAppName(nullptr);
  }
  // Members are destroyed in reverse order, so the application goes before the driver and the
  // folders it was created after.
  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
};

TEST_F(ChildFramesTest, WithoutAnMDIMainWindowNothingOpens) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(nullptr, OpenChildFrame(nullptr, RUNTIME_CLASS(PageView), document, "Welcome", nullptr, nullptr));
  EXPECT_EQ(nullptr, GetActiveChildFrame(nullptr));
  EXPECT_EQ(nullptr, GetActiveView());
}

TEST_F(ChildFramesTest, APageOpensInAChildFrameOfTheMainWindow) {
  OvSetAppName("Ozmira");
  auto* main = new PlainMainFrame;
  ASSERT_TRUE(main->LoadFrame(kOzmiraDocResource));
  // The calls below that are given no frame depend on this pointer to find the main window.
  app.m_pMainWnd = main;
  EXPECT_EQ(CString("Ozmira"), [&] {
    CString title;
    main->GetWindowText(title);
    return title;
  }());
  EXPECT_EQ(CString("Ready"), main->GetMessageBarText());
  SetMessageBarText("Fitting");
  EXPECT_EQ(CString("Fitting"), main->GetMessageBarText());
  ResetMessageBarText();
  EXPECT_EQ(CString("Ready"), main->GetMessageBarText());

  OzmiraDoc* document = GetOrCreateCurrentDocument();
  EXPECT_EQ(nullptr, GetActiveView()) << "no child yet";
  CFrameWnd* frame = OpenChildFrame(nullptr, RUNTIME_CLASS(PageView), document, "Welcome", nullptr, nullptr);
  ASSERT_NE(nullptr, frame);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(CString("Welcome"), title);
  auto* view = dynamic_cast<PageView*>(GetActiveView());
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(1, view->initialUpdates);
  EXPECT_EQ(document, view->GetDocument());
  EXPECT_EQ(frame, GetActiveChildFrame(nullptr));
  EXPECT_EQ(main, GetActiveChildFrame(main)) << "a given frame is taken as it is";
  EXPECT_EQ(view, FindViewOfClass(RUNTIME_CLASS(PageView), document));
  // The lookup goes by class: the document has a view, but not one of this class.
  EXPECT_EQ(nullptr, FindViewOfClass(RUNTIME_CLASS(OtherView), document));
  // Lists and data series need their own views, which do not exist yet.
  EXPECT_EQ(nullptr, OpenDataSeriesFrame(RUNTIME_CLASS(PageView), document, nullptr));
  EXPECT_EQ(nullptr, OpenPlotFrame(document, nullptr, "Scores"));
  // The one document stays when its last view goes.
  frame->DestroyWindow();
  EXPECT_EQ(document, GetCurrentDocument(false));
}

}  // namespace
