// The file commands of the main frame as a user reaches them: the keys
// (Ctrl+O, Alt+F, Alt+F4) through the frame's pre-translation, the open
// dialog with the program's filter and default folder, the recent projects
// in the application menu, the title naming the open project, and closing
// with unsaved changes asking first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/CommandLineProjects.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/OzmiraCommandLineInfo.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/welcome/OzmiraCustomization.h"
#include "app/shell/welcome/WelcomeView.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/headless/Driver.h"
#include "project/core/NCProject.h"
#include "winframework/dialogs/OvFileDialog.h"

namespace {

using namespace projectobjecttest;
using ui::test::Driver;

// The questions of the program, each answered with Cancel.
std::vector<std::string> g_questions;
int CancelEveryQuestion(CWnd*, const char* text, const char*, UINT) {
  g_questions.push_back(text != nullptr ? text : "");
  return IDCANCEL;
}

class FileCommandsTest : public ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    std::filesystem::create_directories(folder + "/config");
    OvRegistryStore::SetFolder(folder + "/config");
    OvSetAppName("Ozmira");
    app = std::make_unique<OzmiraApp>();
    app->SetRegistryKey("OzmiraFileCommandsTest");
    app->AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    app->LoadStdProfileSettings(0);
    app->m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16, 30);
    path = folder + "/iris.otp";
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(path));
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(kOzmiraDocResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    app->m_pMainWnd = frame;
    frame->ShowStartControls(true);
    driver.Idle();
  }
  void TearDown() override {
    if (OzmiraDoc* document = GetCurrentDocument(false)) document->DeleteContents();
    if (CWnd::FromHandle(frameHandle()) != nullptr) frame->DestroyWindow();
    app->m_pMainWnd = nullptr;
    app.reset();
    OvRegistryStore::SetFolder("");
    OvSetAppName(nullptr);
    ProjectFolderTest::TearDown();
  }
  HWND frameHandle() const { return m_handle != nullptr ? m_handle : (m_handle = frame->GetSafeHwnd()); }
  CString Title() {
    CString title;
    frame->GetWindowText(title);
    return title;
  }
  OzmiraProject* OpenProject() {
    OzmiraDoc* document = GetCurrentDocument(false);
    return document != nullptr ? document->GetProject() : nullptr;
  }
  void MarkModified() {
    ASSERT_NE(nullptr, OpenProject());
    OpenProject()->GetProject()->SetIsDirty(true);
  }

  Driver driver;
  std::unique_ptr<OzmiraApp> app;
  std::string path;
  CMainFrame* frame = nullptr;

private:
  mutable HWND m_handle = nullptr;
};

TEST_F(FileCommandsTest, CtrlOAsksForAProjectWithTheProgramsFilterAndTheTitleThenNamesIt) {
  EXPECT_EQ(CString("Ozmira"), Title());
  std::vector<std::pair<CString, CString>> filter;
  CString startFolder;
  const CString defaultFolder = OvFileDialog::GetDefaultFolder(OvFileDialog::Project);
  driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& dialog) {
    filter = dialog.GetFilterEntries();
    startFolder = dialog.m_ofn.lpstrInitialDir != nullptr ? CString(dialog.m_ofn.lpstrInitialDir) : CString();
    EXPECT_TRUE(dialog.IsOpenDialog());
    EXPECT_FALSE(dialog.PicksFolder());
    EXPECT_TRUE(dialog.ChooseFiles({CString(path.c_str())}));
  });
  EXPECT_TRUE(driver.PressKey(*frame, 'O', Driver::kCtrl));
  ASSERT_EQ(4u, filter.size());
  EXPECT_EQ(CString("Ozmira project files (*.otp)"), filter[0].first);
  EXPECT_EQ(CString("*.otp"), filter[0].second);
  EXPECT_EQ(CString("Ozmira template files (*.oztemplate)"), filter[1].first);
  EXPECT_EQ(CString("*.*"), filter[3].second);
  EXPECT_EQ(defaultFolder, startFolder);
  ASSERT_NE(nullptr, OpenProject());
  EXPECT_EQ(CString(path.c_str()), OpenProject()->GetFilePath());
  driver.Idle();
  EXPECT_EQ(CString("Ozmira - iris"), Title());
  // The next open dialog starts where the project was chosen.
  EXPECT_EQ(CString((folder + "/").c_str()), OvFileDialog::GetDefaultFolder(OvFileDialog::Project));
}

TEST_F(FileCommandsTest, AltFOpensTheApplicationMenuWithTheRecentProjectsWhichOpen) {
  app->AddToRecentFileList(path.c_str());
  driver.ChoosePopupCommand(ID_FILE_MRU_FILE1);
  EXPECT_TRUE(driver.PressKey(*frame, 'F', Driver::kAlt));
  ASSERT_FALSE(driver.PopupMenus().empty());
  const std::vector<std::string>& menu = driver.PopupMenus().back();
  auto has = [&menu](const std::string& wanted) {
    for (const std::string& item : menu)
      if (item.find(wanted) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("&New#57600")) << ::testing::PrintToString(menu);
  EXPECT_TRUE(has("&Open#57601"));
  EXPECT_TRUE(has("&Close#57602"));
  EXPECT_TRUE(has("iris.otp#57616")) << "the recent project as the list's first entry";
  EXPECT_FALSE(has("Recent Files")) << "the list's place holder is hidden";
  ASSERT_NE(nullptr, OpenProject());
  EXPECT_EQ(CString(path.c_str()), OpenProject()->GetFilePath());
  // Opened without the file dialog, the project still leads the next Open
  // to its folder.
  EXPECT_EQ(CString((folder + "/").c_str()), OvFileDialog::GetDefaultFolder(OvFileDialog::Project));
  driver.Idle();
  EXPECT_EQ(CString("Ozmira - iris"), Title());
  // Opened again, the menu lists the entries once.
  driver.ChoosePopupCommand(0);
  driver.PressKey(*frame, 'F', Driver::kAlt);
  int entries = 0;
  for (const std::string& item : driver.PopupMenus().back()) entries += item.find("#57616") != std::string::npos;
  EXPECT_EQ(1, entries);
}

TEST_F(FileCommandsTest, WithoutAProjectSaveAndSaveAsAreOffAndCloseFollowsThePage) {
  driver.ChoosePopupCommand(0);
  driver.PressKey(*frame, 'F', Driver::kAlt);
  ASSERT_FALSE(driver.PopupMenus().empty());
  for (const std::string& item : driver.PopupMenus().back()) {
    if (item.find("#32818") != std::string::npos) {
      EXPECT_NE(std::string::npos, item.find(" grey")) << item;
    }
  }
  ASSERT_NE(nullptr, app->OpenDocumentFile(path.c_str()));
  driver.ChoosePopupCommand(0);
  driver.PressKey(*frame, 'F', Driver::kAlt);
  for (const std::string& item : driver.PopupMenus().back()) {
    if (item.find("#32818") != std::string::npos || item.find("#57602") != std::string::npos) {
      EXPECT_EQ(std::string::npos, item.find(" grey")) << item;
    }
  }
}

// File > Close takes the project's report window with it: the welcome page
// that follows is the workspace's only page, not one tab beside the closed
// project's report.
TEST_F(FileCommandsTest, CloseFromTheApplicationMenuLeavesOnlyTheWelcomePage) {
  // The program's own welcome page, as the program reads it at its start.
  struct BuiltInPage {
    BuiltInPage() { OzmiraCustomization::Instance().Read("", ""); }
    ~BuiltInPage() { OzmiraCustomization::Instance().Reset(); }
  } builtInPage;
  // The welcome page of the program's start, before any project was opened.
  auto* welcome = dynamic_cast<WelcomeView*>(ShowWelcomePage());
  ASSERT_NE(nullptr, welcome);
  auto recentList = [welcome] {
    CXTPMarkupUIElement* list = welcome->GetRoot() != nullptr ? welcome->GetRoot()->FindName("MRUList") : nullptr;
    return list != nullptr ? std::string(list->GetAttribute("Visibility").str()) : std::string("missing");
  };
  ASSERT_EQ("Collapsed", recentList()) << "no recent projects yet";
  ASSERT_NE(nullptr, app->OpenDocumentFile(path.c_str()));
  ASSERT_NE(nullptr, ShowReportPage());
  driver.Idle();
  OzmiraDoc* document = GetCurrentDocument(false);
  ASSERT_NE(nullptr, document);
  ASSERT_NE(nullptr, document->GetFirstViewPosition()) << "the report is a page of the document";
  driver.ChoosePopupCommand(ID_FILE_CLOSE);
  ASSERT_TRUE(driver.PressKey(*frame, 'F', Driver::kAlt));
  driver.Idle();
  EXPECT_EQ(nullptr, OpenProject());
  EXPECT_EQ(document, GetCurrentDocument(false)) << "closing keeps the document";
  EXPECT_EQ(nullptr, document->GetFirstViewPosition()) << "no page of the closed project is left";
  std::vector<CString> shown;
  for (CMDIChildWnd* child : frame->GetMDIChildren()) {
    // Its own showing: the frame itself was never put on a screen.
    if ((child->GetStyle() & WS_VISIBLE) == 0) continue;
    CString title;
    child->GetWindowText(title);
    shown.push_back(title);
  }
  EXPECT_EQ(std::vector<CString>{CString("Welcome")}, shown);
  EXPECT_EQ(CString("Ozmira"), Title());
  EXPECT_EQ(static_cast<CWnd*>(frame->MDIGetActive()), welcome->GetParent()) << "the page of the start, shown again";
  EXPECT_EQ("Visible", recentList()) << "the project just closed is among the recent ones";
}

// Closing the frame asks about unsaved changes first.
TEST_F(FileCommandsTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheProgram) {
  ASSERT_NE(nullptr, app->OpenDocumentFile(path.c_str()));
  ASSERT_NO_FATAL_FAILURE(MarkModified());
  ASSERT_TRUE(GetCurrentDocument(false)->IsModified());
  const HWND handle = frameHandle();
  g_questions.clear();
  const OvMessageBoxHandler previous = OvSetMessageBoxHandler(&CancelEveryQuestion);
  driver.Close(*frame);
  OvSetMessageBoxHandler(previous);
  ASSERT_EQ(1u, g_questions.size());
  EXPECT_EQ("Save changes to " + path + "?", g_questions[0]);
  EXPECT_NE(nullptr, CWnd::FromHandle(handle)) << "cancelled: the program stays";
  EXPECT_NE(nullptr, OpenProject()) << "and so does the project";
}

// "/p" with a folder, with a screen: the prediction-set command's open
// dialog asks for the folder's files, started in that folder; the chosen
// file becomes the new prediction set beside the work set ("/po": alone).
// Cancelling it ends the opening with the command line's refusal and adds
// nothing.
TEST_F(FileCommandsTest, APredictionSetFolderOnTheCommandLineAsksForItsFiles) {
  const std::string sets = folder + "/sets";
  std::filesystem::create_directories(sets);
  for (const char* name : {"a_early.csv", "b_late.csv"}) {
    std::ofstream out(sets + "/" + name);
    out << "Name,A,B,C,D\n";
    for (int i = 1; i <= 4; ++i) out << "p" << i << "," << i << "," << i * 2 % 7 << "," << i * 3 % 11 << "," << i % 3 << "\n";
  }
  const struct {
    bool onlyActive;
    bool choose;
  } cases[] = {{false, true}, {true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.onlyActive ? "/po" : "/p") << (c.choose ? " chosen" : " cancelled"));
    CString startFolder;
    bool multiple = false;
    driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& dialog) {
      startFolder = dialog.m_ofn.lpstrInitialDir != nullptr ? CString(dialog.m_ofn.lpstrInitialDir) : CString();
      multiple = (dialog.m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0;
      EXPECT_TRUE(dialog.IsOpenDialog());
      if (c.choose) {
        EXPECT_TRUE(dialog.ChooseFiles({CString((sets + "/a_early.csv").c_str())}));
      }
    });
    OzmiraCommandLineInfo commandLine;
    commandLine.m_project = path.c_str();
    commandLine.m_predictionSet = sets.c_str();
    commandLine.m_onlyActive = c.onlyActive;
    // The command line opens in the program's document, as at start-up.
    ASSERT_NE(nullptr, app->OpenDocumentFile(path.c_str()));
    MessageBoxTexts().clear();
    const int before = OpenProject()->GetNumPredictionSets();
    // A run with a screen.
    SetHeadlessRun(false);
    const bool opened = OpenProjectFromCommandLine(commandLine, app.get(), false);
    SetHeadlessRun(true);
    EXPECT_EQ(c.choose, opened) << testing::PrintToString(MessageBoxTexts());
    EXPECT_EQ(CString(std::filesystem::canonical(sets).c_str()), startFolder);
    EXPECT_TRUE(multiple);
    ASSERT_NE(nullptr, OpenProject());
    // One new set of the chosen file, active beside the work set or alone.
    EXPECT_EQ(before + (c.choose ? 1 : 0), OpenProject()->GetNumPredictionSets());
    if (c.choose) {
      const std::vector<int> active =
          c.onlyActive ? std::vector<int>{before + 1} : std::vector<int>{0, before + 1};
      EXPECT_EQ(active, OpenProject()->GetActivePredictionSets());
    } else {
      EXPECT_EQ(std::vector<std::string>{"The predictionset could not be loaded."}, MessageBoxTexts());
    }
    driver.Idle();
  }
}

}  // namespace
