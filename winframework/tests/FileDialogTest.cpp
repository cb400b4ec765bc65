// The file dialog's remembered folders per kind, the folder picker's
// checks of a confirmed folder, shell links and help requests.
#include <cstring>
#include <string>

#include "platform/window/DialogTemplate.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/headless/Driver.h"
#include "winframework/app/OvHtmlHelp.h"
#include "winframework/dialogs/OvFileDialog.h"
#include "winframework/tests/FrameworkTestSupport.h"
#include "utilities/files/OvPath.h"

namespace {

// Gives each test its own documents folder by pointing XDG_CONFIG_HOME at a configuration below
// the test's root, so the real user's folders play no part in the results.
class FileDialogTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    App();
    m_documents = m_root + "/home-docs";
    wftest::fs::create_directories(m_documents);
    // A variable that is not set is kept as an empty string, and TearDown then removes it again
    // instead of setting it to nothing.
    m_oldConfigHome = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", (m_root + "/config").c_str(), 1);
    wftest::WriteAll(m_root + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + m_documents + "\"\n");
  }
  void TearDown() override {
    if (m_oldConfigHome.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
    FrameworkWorld::TearDown();
  }
  ui::test::Driver driver;
  std::string m_documents;
  std::string m_oldConfigHome;
};

TEST_F(FileDialogTest, TheConfirmedFolderBecomesTheKindsDefault) {
  const std::string exports = m_root + "/exports";
  wftest::fs::create_directories(exports);
  wftest::WriteAll(exports + "/table.csv", "1,2\n");
  OvFileDialog dialog(OvFileDialog::Export, TRUE, "csv");
  // Nothing has been stored for this kind yet, so the dialog starts in the documents folder. The
  // folders come back with a separator at the end.
  EXPECT_EQ(std::string(dialog.GetInitialFolder()), m_documents + "/");
  EXPECT_NE(dialog.m_ofn.Flags & OFN_ENABLESIZING, 0u);
  driver.ScriptFileDialog({CString((exports + "/table.csv").c_str())});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::string(OvFileDialog::GetDefaultFolder(OvFileDialog::Export)), exports + "/");
  // Other kinds keep theirs.
  EXPECT_EQ(std::string(OvFileDialog::GetDefaultFolder(OvFileDialog::Import)), m_documents + "/");
  // The stored setting has no separator at the end; it is added when the folder is asked for.
  EXPECT_EQ(std::string(App().GetProfileString("Settings", "OvDefaultExportDir", "")), exports);
}

TEST_F(FileDialogTest, AFolderThatIsGoneFallsBackToTheApplicationsFolderThenToDocuments) {
  // This folder does not exist, so the lookup passes over it but leaves the setting in place.
  // Without an application folder the documents folder is next; once one is set, it comes first.
  OvFileDialog::SetDefaultFolder(OvFileDialog::Workspace, (m_root + "/gone").c_str());
  EXPECT_EQ(std::string(OvFileDialog::GetDefaultFolder(OvFileDialog::Workspace)), m_documents + "/");
  OvFileDialog::SetAppDefaultFolder((m_root + "/shared").c_str());
  EXPECT_EQ(std::string(OvFileDialog::GetDefaultFolder(OvFileDialog::Workspace)), m_root + "/shared/");
  // An empty folder is not stored: the setting still holds the earlier path afterwards.
  OvFileDialog::SetDefaultFolder(OvFileDialog::Workspace, "");
  EXPECT_EQ(std::string(App().GetProfileString("Settings", "OvDefaultWorkspaceDir", "")), m_root + "/gone");
}

TEST_F(FileDialogTest, ACancelledDialogRemembersNothing) {
  OvFileDialog dialog(OvFileDialog::Project, TRUE);
  // An empty list of files makes the driver cancel the dialog.
  driver.ScriptFileDialog({});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(std::string(App().GetProfileString("Settings", "OvDefaultProjectDir", "")), "");
}

TEST_F(FileDialogTest, SeveralChosenFilesComeBackInTheMultiSelectionLayout) {
  const std::string folder = m_root + "/many";
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) wftest::WriteAll(folder + "/" + name, "x");
  OvFileDialog dialog(OvFileDialog::Import, TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  driver.ScriptFileDialog({CString((folder + "/a.txt").c_str()), CString((folder + "/b.txt").c_str()),
                           CString((folder + "/c.txt").c_str())});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  std::vector<CString> names;
  // This form gives full paths, one string per file, unlike the single block below.
  dialog.GetFileNames(names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(std::string(names[2]), folder + "/c.txt");
  // The block is an array the caller has to free. It holds the folder, then the bare file names,
  // each ended by a zero byte, with one more zero byte after the last.
  std::unique_ptr<char[]> block(dialog.GetFileNames());
  const std::string expected = folder + std::string(1, '\0') + "a.txt" + std::string(1, '\0') + "b.txt" +
                               std::string(1, '\0') + "c.txt" + std::string(2, '\0');
  // Built with an explicit length, because the zero bytes inside the block would otherwise end the
  // string after the folder.
  EXPECT_EQ(std::string(block.get(), expected.size()), expected);
  EXPECT_EQ(std::string(OvFileDialog::GetDefaultFolder(OvFileDialog::Import)), folder + "/");
}

TEST_F(FileDialogTest, TheFolderPickerRefusesDoubleSeparatorsUntilAllowedAndCreatesMissingFolders) {
  CSelectFolderDialog picker;
  EXPECT_EQ(picker.GetTitle(), CString("Select folder"));
  // The escaped text is a path with two separators in front, which is refused with a message box
  // as long as double separators are not allowed.
  EXPECT_FALSE(picker.ConfirmFolder("\\\\server\\share"));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Invalid Folder");
  // The setter returns the previous value: false here, and true when the test puts it back. The
  // setting belongs to the class, not to this picker, so leaving it on would reach other tests.
  EXPECT_FALSE(CSelectFolderDialog::SetAllowDoubleSlash(true));
  // Answering No still confirms the folder; it only skips creating it.
  driver.AnswerMessageBox(IDNO);  // not created, taken as it is
  EXPECT_TRUE(picker.ConfirmFolder("\\\\server\\share"));
  EXPECT_TRUE(CSelectFolderDialog::SetAllowDoubleSlash(false));

  const std::string fresh = m_root + "/fresh/sub";
  driver.AnswerMessageBox(IDYES);
  // Yes creates both missing levels, fresh and sub. The question shows the path without the
  // separator at its end, while the selected path keeps it.
  EXPECT_TRUE(picker.ConfirmFolder(CString((fresh + "/").c_str())));
  EXPECT_TRUE(wftest::fs::is_directory(fresh));
  EXPECT_EQ(std::string(picker.GetSelectedPath()), fresh + "/");
  EXPECT_EQ(driver.MessageBoxes().back().text, fresh + "\n\nThis path does not exist. Do you want to create it?");

  // The folder exists by now, so no answer is queued for a question.
  EXPECT_TRUE(picker.ConfirmFolder(CString((fresh + "/").c_str())));
  EXPECT_EQ(std::string(picker.GetSelectedPath()), fresh + "/");
}

// The folder picker's accept button reads "Select"; a file dialog's renamed
// buttons reach the screen in the order they were queued, the last text for
// a button winning.
TEST_F(FileDialogTest, TheDialogsGiveTheirButtonsTheirOwnTexts) {
  CSelectFolderDialog picker(FALSE, m_documents.c_str());
  driver.ScriptFileDialog({CString(m_documents.c_str())});
  EXPECT_EQ(picker.DoModal(), IDOK);
  EXPECT_EQ(picker.GetControlText(IDOK), CString("Select"));
  // Only a button that was given a text reports one; the picker renames its accept button alone.
  EXPECT_EQ(picker.GetControlText(IDCANCEL), CString());

  OvFileDialog dialog(OvFileDialog::Import, TRUE);
  dialog.SetButtonText(IDOK, "&Import");
  dialog.SetButtonText(IDCANCEL, "Close");
  // The second text for the same button; it replaces the first once the dialog runs. Until DoModal
  // the texts are only queued, so the check below still finds none.
  dialog.SetButtonText(IDOK, "&Read");
  EXPECT_EQ(dialog.GetControlText(IDOK), CString()) << "applied when the dialog starts";
  const std::string file = m_documents + "/data.txt";
  wftest::WriteAll(file, "1\n");
  driver.ScriptFileDialog({CString(file.c_str())});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetControlText(IDOK), CString("&Read"));
  EXPECT_EQ(dialog.GetControlText(IDCANCEL), CString("Close"));
}

// The base library's BrowseForFolder shows the shell's folder browser: its
// title, the start folder, and a status line and OK button that follow the
// selection; a selection that is no folder cannot be confirmed.
TEST_F(FileDialogTest, BrowseForFolderShowsTheShellBrowserWithItsStatusLine) {
  const std::string start = m_root + "/start";
  const std::string other = m_root + "/other";
  wftest::fs::create_directories(start);
  wftest::fs::create_directories(other);
  std::string title, selection, status, noFolderStatus;
  // Each flag starts opposite to what is expected, so the checks fail if the script never runs.
  bool okAtStart = false, okForNoFolder = true, confirmedNoFolder = true;
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& d) {
    title = d.GetTitle().str();
    selection = d.GetSelection().str();
    status = d.GetStatusText().str();
    okAtStart = d.IsOkEnabled();
    d.Select(CString((m_root + "/nothing").c_str()));
    noFolderStatus = d.GetStatusText().str();
    okForNoFolder = d.IsOkEnabled();
    // A refused choice leaves the browser open, which lets the script go on and choose a real
    // folder next.
    confirmedNoFolder = d.ChooseFolder(CString((m_root + "/nothing").c_str()));
    // Ends the browser by hand if the valid folder is refused too, so that the modal call can
    // return and the checks can report it.
    if (!d.ChooseFolder(CString(other.c_str()))) d.EndDialog(IDCANCEL);
  });
  char path[MAX_PATH];
  // The buffer is both input and output: it carries the start folder in and the chosen one out.
  // The separator at the end is dropped before the folder is shown as the selection.
  std::snprintf(path, sizeof path, "%s/", start.c_str());
  ASSERT_TRUE(BrowseForFolder(path, nullptr, "", ""));
  EXPECT_EQ(std::string(path), other);
  EXPECT_EQ(title, "Browse for a folder.");
  EXPECT_EQ(selection, start);
  EXPECT_EQ(status, "     " + start);
  EXPECT_TRUE(okAtStart);
  EXPECT_EQ(noFolderStatus, "     [" + m_root + "/nothing]  (Not a valid folder)");
  EXPECT_FALSE(okForNoFolder);
  EXPECT_FALSE(confirmedNoFolder);

  // An empty folder stands for a cancelled browser; the call then returns false and must not touch
  // the buffer.
  driver.ScriptFolderDialog("");
  std::snprintf(path, sizeof path, "%s", start.c_str());
  EXPECT_FALSE(BrowseForFolder(path, nullptr, "", "Plug-in folder"));
  EXPECT_EQ(std::string(path), start) << "cancelled: the path stays";
}

TEST_F(FileDialogTest, ALinkKeepsItsTargetDescriptionFolderAndArguments) {
  const std::string target = m_root + "/target.otp";
  wftest::WriteAll(target, "x");
  char description[] = "My project", folder[] = "/tmp", arguments[] = "";
  // The structure takes pointers to writable characters, hence the cast. The sizes are 0 here
  // because these texts are only read.
  ShellLink::LinkInfo in{const_cast<char*>(target.c_str()), 0, description, 0, folder, 0, arguments, 0};
  const std::string link = m_root + "/project.lnk";
  ASSERT_EQ(ShellLink::CreateLink(link.c_str(), &in), 0);
  char gotPath[260] = {}, gotDescription[260] = {}, gotFolder[260] = {};
  // For reading a link, each buffer comes with its size; a null pointer with size 0 leaves the
  // arguments out.
  ShellLink::LinkInfo out{gotPath, 260, gotDescription, 260, gotFolder, 260, nullptr, 0};
  ASSERT_EQ(ShellLink::ResolveLink(link.c_str(), &out), 0);
  EXPECT_EQ(std::string(gotPath), target);
  EXPECT_EQ(std::string(gotDescription), "My project");
  EXPECT_EQ(std::string(gotFolder), "/tmp");
  // Success is 0 and a failure is negative, as here for a link that does not exist.
  EXPECT_LT(ShellLink::ResolveLink((m_root + "/none.lnk").c_str(), &out), 0);
}

TEST(HtmlHelpRequestTest, TopicsContextsAndPopupTables) {
  std::vector<OvHelpRequest> seen;
  OvHtmlHelp* help = OvHtmlHelp::Instance();
  help->SetHelpFile("/usr/share/doc/ozmira/ozmira.chm");
  // The viewer receives the requests in place of a help window. It refers to the local vector and
  // sits in a shared instance, so both it and the help file are reset before the checks.
  help->SetViewer([&](const OvHelpRequest& r) { seen.push_back(r); });
  help->DisplayTopic(0, nullptr);
  // A window name is appended to the help file after a '>', which gives the target checked below.
  help->DisplayTopic(-1, "main");
  // A topic number of 1 turns the request into a context request that carries the number, whereas
  // 0 opens the help as a plain topic.
  help->DisplayTopic(1, nullptr);
  help->Search();
  HELPINFO menu;
  menu.iContextType = HELPINFO_MENUITEM;
  menu.iCtrlId = 5;
  // Menu items are turned down, and so is a window without a control id below. Neither reaches the
  // viewer, which is why only four requests are counted.
  EXPECT_FALSE(help->DisplayContextHelp(nullptr, &menu, "popups.txt"));
  HELPINFO noId;
  noId.iContextType = HELPINFO_WINDOW;
  noId.iCtrlId = 0;
  EXPECT_FALSE(help->DisplayContextHelp(nullptr, &noId, "popups.txt"));
  help->SetViewer(nullptr);
  help->SetHelpFile("");
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].command, OvHelpRequest::Topic);
  EXPECT_EQ(seen[1].target, CString("/usr/share/doc/ozmira/ozmira.chm>main"));
  EXPECT_EQ(seen[2].command, OvHelpRequest::Context);
  EXPECT_EQ(seen[2].topicId, 1u);
  EXPECT_EQ(seen[3].command, OvHelpRequest::Search);
}

TEST(HtmlHelpRequestTest, PopupHelpListsAtMost99ControlsAndLeavesOutTheStandardButtons) {
  ui::test::Driver driver;
  ui::DialogTemplate t;
  t.id = 41500;
  t.rect = CRect(0, 0, 300, 300);
  t.controls.push_back({ui::WidgetKind::Button, IDOK, "OK", CRect(0, 0, 10, 10), WS_CHILD | WS_VISIBLE});
  t.controls.push_back({ui::WidgetKind::Button, IDHELP, "Help", CRect(0, 0, 10, 10), WS_CHILD | WS_VISIBLE});
  // Ids 6000 to 6119 are 120 controls, more than the table takes, so the limit is really reached.
  for (UINT id = 6000; id < 6120; ++id)
    t.controls.push_back({ui::WidgetKind::Static, id, "", CRect(0, 0, 10, 10), WS_CHILD | WS_VISIBLE});
  ui::DialogTemplates::Register(t);
  CDialog dialog;
  // The controls must exist as windows, because the context id is attached to one of them and its
  // handle is passed on. The dialog is modeless, so the test has to destroy it itself.
  ASSERT_TRUE(dialog.Create(41500, nullptr));
  SetWindowContextHelpId(dialog.GetDlgItem(6000), 777);
  std::vector<OvHelpRequest> seen;
  OvHtmlHelp::Instance()->SetViewer([&](const OvHelpRequest& r) { seen.push_back(r); });
  HELPINFO info;
  info.iContextType = HELPINFO_WINDOW;
  info.iCtrlId = 6000;
  info.hItemHandle = dialog.GetDlgItem(6000)->GetSafeHwnd();
  EXPECT_TRUE(OvHtmlHelp::Instance()->DisplayContextHelp(&dialog, &info, "popups.txt"));
  OvHtmlHelp::Instance()->SetViewer(nullptr);
  dialog.DestroyWindow();
  ASSERT_EQ(seen.size(), 1u);
  const auto& table = seen[0].contextIds;
  // 99 controls and a closing pair of zeros. OK and Help come first in the template but are left
  // out, so entry 0 is 6000 and entry 98 is 6000 + 98 = 6098.
  ASSERT_EQ(table.size(), 100u);
  EXPECT_EQ(table[0], (std::pair<unsigned long, unsigned long>(6000, 777)));
  EXPECT_EQ(table[98].first, 6098u);
  EXPECT_EQ(table[99], (std::pair<unsigned long, unsigned long>(0, 0)));
  EXPECT_EQ(seen[0].target, CString("::/popups.txt"));
  // The request is owned by the control that help was asked for, not by the dialog.
  EXPECT_EQ(seen[0].owner, info.hItemHandle);
}

}  // namespace
