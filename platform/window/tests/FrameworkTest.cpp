// Frames, documents and views: command routing, the menu's command-update
// pass, and the common file dialog answered by the headless driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

// Exercises the path a command takes from the main frame to whichever object has a handler for it,
// and the update pass that greys menu items by asking the same objects. The small document, view
// and application classes each handle one command and write to a log shared by the test, so the
// log's content and order show who was reached. Further tests log view activation as MDI children
// change places, and answer file dialogs and popup menus from the driver. Those answers must be
// queued before the call that opens the dialog or menu.
constexpr UINT kIdSave = 5001;
constexpr UINT kIdExport = 5002;
constexpr UINT kIdAbout = 5003;
constexpr UINT kIdNothing = 5004;

class TestDocument : public CDocument {
public:
  // Borrowed from the test, which sets it before sending any command.
  std::vector<std::string>* log = nullptr;

protected:
  void OnSave() { log->push_back("document save"); }
  // Ties the Save item to the modified flag; the item itself changes only when an update pass
  // calls this.
  void OnUpdateSave(CCmdUI* cmdUI) { cmdUI->Enable(IsModified()); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDocument, CDocument)
  ON_COMMAND(kIdSave, &TestDocument::OnSave)
  ON_UPDATE_COMMAND_UI(kIdSave, &TestDocument::OnUpdateSave)
END_MESSAGE_MAP()

class TestView : public CView {
public:
  std::vector<std::string>* log = nullptr;
  int updates = 0;
  void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }

protected:
  void OnExport() { log->push_back("view export"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestView, CView)
  ON_COMMAND(kIdExport, &TestView::OnExport)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
  std::vector<std::string>* log = nullptr;

protected:
  void OnAbout() { log->push_back("app about"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
  ON_COMMAND(kIdAbout, &TestApp::OnAbout)
END_MESSAGE_MAP()

TEST(FrameworkTest, CommandsRouteThroughViewDocumentFrameAndApplication) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  TestApp app;
  app.log = &log;
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Main"));
  app.m_pMainWnd = &main;
  CMDIChildWnd child;
  ASSERT_TRUE(child.Create(nullptr, "Child", WS_VISIBLE, CRect(0, 0, 300, 200), &main));
  TestDocument document;
  document.log = &log;
  TestView view;
  view.log = &log;
  ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &child, 0));
  document.AddView(&view);
  // Commands are sent to the main frame, so the view and its document are reached through the
  // active child and the active view set here.
  child.SetActiveView(&view);
  EXPECT_EQ(main.MDIGetActive(), &child);

  // Four commands go out and three lines come back: nobody handles kIdNothing, and it must pass
  // without an entry.
  for (UINT id : {kIdSave, kIdExport, kIdAbout, kIdNothing}) main.SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"document save", "view export", "app about"}));

  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kIdSave, "Save");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kIdAbout, "About");
  menu.AppendMenu(MF_STRING, kIdNothing, "Nothing");
  main.UpdateMenuCmdUI(&menu);
  // The document's handler says Save is unavailable; About has a handler;
  // Nothing has none and is disabled by automatic menu enabling.
  EXPECT_EQ(menu.GetMenuState(kIdSave, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(menu.GetMenuState(kIdAbout, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(menu.GetMenuState(kIdNothing, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // Setting the flag does not touch the menu; the grey state goes away with the second update
  // pass.
  document.SetModifiedFlag(TRUE);
  main.UpdateMenuCmdUI(&menu);
  EXPECT_EQ(menu.GetMenuState(kIdSave, MF_BYCOMMAND) & MF_GRAYED, 0u);

  // A null sender leaves no view out, so the one attached view is updated exactly once.
  document.UpdateAllViews(nullptr);
  EXPECT_EQ(view.updates, 1);
  document.SetPathName("/data/run 7.oz");
  EXPECT_EQ(document.GetTitle(), CString("run 7.oz"));
}

// Records what the MDI frame tells it about activation.
class ActivationView : public CView {
public:
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override {
    // The cast holds only while every view in these frames is an ActivationView; a null view is
    // written as "-".
    auto nameOf = [](CView* v) { return v ? static_cast<ActivationView*>(v)->name : std::string("-"); };
    // Gives the hearer, the direction, then the activated and deactivated views: "b off a/b" means
    // b was told it loses the activation to a.
    log->push_back(name + (activate ? " on " : " off ") + nameOf(activated) + "/" + nameOf(deactivated));
  }
};

TEST(FrameworkTest, BringingAChildToTheFrontTellsTheViewsOnce) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Main"));
  CMDIChildWnd first, second;
  ActivationView a, b;
  a.log = b.log = &log;
  a.name = "a";
  b.name = "b";
  // A child is activated as it is created, before its view exists; the
  // view hears it when the child is activated again.
  ASSERT_TRUE(first.Create(nullptr, "First", WS_VISIBLE, CRect(0, 0, 300, 200), &main));
  ASSERT_TRUE(a.Create(nullptr, "a", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &first, AFX_IDW_PANE_FIRST));
  EXPECT_TRUE(log.empty());
  first.MDIActivate();
  EXPECT_EQ(log, (std::vector<std::string>{"a on a/-"}));
  first.MDIActivate();
  EXPECT_EQ(log.size(), 1u) << "activating the front child again says nothing";

  // A new child in front, still without its view, takes the activation
  // from the old one.
  ASSERT_TRUE(second.Create(nullptr, "Second", WS_VISIBLE, CRect(0, 0, 300, 200), &main));
  EXPECT_EQ(log, (std::vector<std::string>{"a on a/-", "a off -/a"}));
  ASSERT_TRUE(b.Create(nullptr, "b", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &second, AFX_IDW_PANE_FIRST));
  second.SetActiveView(&b);
  // Drops the earlier lines and whatever SetActiveView may have added, so that only the two
  // activations below are compared.
  log.clear();
  second.MDIActivate();
  main.MDIActivate(&first);
  // The view that loses the front is told before the one that gains it, and both are given the
  // same pair, a and b.
  EXPECT_EQ(log, (std::vector<std::string>{"b on b/-", "b off a/b", "a on a/b"}));
  // The front child closed: the one left comes to the front, and the
  // closed view is not spoken to.
  log.clear();
  first.MDIDestroy();
  EXPECT_EQ(log, (std::vector<std::string>{"b on b/-"}));
}

TEST(FrameworkTest, FileDialogAnswersFromTheScriptAndAppliesItsFlags) {
  ui::test::Driver driver;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("oz-filedlg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string existing = (dir / "kept.csv").string();
  // The temporary stream closes at the end of this statement, so the file is on disk before a
  // dialog looks for it.
  std::ofstream(existing) << "x";

  CFileDialog open(TRUE, "csv", nullptr, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, "Tables (*.csv)|*.csv|All files (*.*)|*.*||");
  driver.ScriptFileDialog({CString(existing.c_str()), CString((dir / "b").string().c_str())});
  // The second file does not exist: a warning, and the dialog stays open
  // until the script gives up.
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  // The same dialog object is run again; its second answer replaces the cancelled one.
  driver.ScriptFileDialog({CString(existing.c_str())});
  EXPECT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetFileName(), CString("kept.csv"));
  EXPECT_EQ(open.GetFileExt(), CString("csv"));
  EXPECT_EQ(open.GetFileTitle(), CString("kept"));
  const auto filters = open.GetFilterEntries();
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[1].second, CString("*.*"));

  CFileDialog save(FALSE, "csv");
  // The name has no extension, so the default "csv" makes it the existing kept.csv, and that
  // raises the overwrite question answered by the next line.
  driver.ScriptFileDialog({CString((dir / "kept").string().c_str())});
  driver.AnswerMessageBox(IDYES);
  EXPECT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), CString(existing.c_str()));
  // The driver keeps messages from the whole test: entry 0 is the missing-file warning, entry 1
  // the overwrite question.
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_NE(driver.MessageBoxes()[1].text.find("already exists"), std::string::npos);

  driver.ScriptFileDialog({});
  EXPECT_EQ(save.DoModal(), IDCANCEL);

  // A name typed without an extension takes the chosen filter's; a filter
  // of every file leaves the default extension.
  const struct {
    DWORD filterIndex;
    // Filter numbers start at 1. Number 3 lists "*.jpg;*.jpeg" and gives its first extension;
    // number 4 is "*.*", so the default "emf" stays.
    const char* expected;
  } chosen[] = {{1, "picture.emf"}, {2, "picture.png"}, {3, "picture.jpg"}, {4, "picture.emf"}};
  for (const auto& c : chosen) {
    CFileDialog picture(FALSE, "emf", nullptr, OFN_HIDEREADONLY,
                        "Enhanced Metafile (*.emf)|*.emf|PNG (*.png)|*.png|Jpeg (*.jpg)|*.jpg;*.jpeg|All files (*.*)|*.*||");
    // Has to be set before DoModal, as it stands for the filter the user would have chosen.
    picture.m_ofn.nFilterIndex = c.filterIndex;
    driver.ScriptFileDialog({CString((dir / "picture").string().c_str())});
    EXPECT_EQ(picture.DoModal(), IDOK);
    EXPECT_EQ(picture.GetFileName(), CString(c.expected)) << "filter " << c.filterIndex;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(FrameworkTest, PopupMenusUpdateTheirItemsAndSendTheChosenCommand) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  TestApp app;
  app.log = &log;
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Frame"));
  // Makes the frame the application's main window; the About handler belongs to the application,
  // not to the frame that owns the menu.
  app.m_pMainWnd = &frame;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kIdAbout, "About");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kIdNothing, "Nothing");

  driver.ChoosePopupCommand(kIdNothing);  // grey: nothing happens
  EXPECT_FALSE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &frame));
  driver.ChoosePopupCommand(kIdAbout);
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &frame));
  // Lets the chosen command be delivered before the log is read.
  driver.Idle();
  EXPECT_EQ(log, (std::vector<std::string>{"app about"}));
  driver.ChoosePopupCommand(kIdAbout);
  // With TPM_RETURNCMD the choice comes back as the return value, 5003, and no command is sent, so
  // the log keeps its single line.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &frame), static_cast<BOOL>(kIdAbout));
  driver.Idle();
  EXPECT_EQ(log.size(), 1u);
  // Every menu shown is recorded, including the first one, whose grey choice was refused.
  ASSERT_EQ(driver.PopupMenus().size(), 3u);
  // Items are recorded as caption#id, a separator as "-", and a disabled item with " grey" after
  // it, which shows that the update pass ran before the menu appeared.
  EXPECT_EQ(driver.PopupMenus()[0], (std::vector<std::string>{"About#5003", "-", "Nothing#5004 grey"}));
}

}  // namespace
