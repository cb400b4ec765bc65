// The application's profile over the registry store, the recent-file list,
// the command-line record and opening files through document templates.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/Registry.h"
#include "platform/win/Resources.h"
#include "platform/window/CCommandLineInfo.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Runs the application's settings through real files in a fresh temporary folder, then checks
// command-line parsing, opening documents through a template, and accelerator translation. The
// fixture points the process-wide registry store at that folder and collects damage reports.
// Rereading sets the folder again, so later reads come from disk and not from memory. Tests that
// need a restart build a second application object over the same folder. The document test follows
// one path from the command line through the shell command and template to document, frame and
// view, with a global log recording opens and deletions. The accelerator test feeds hand-made
// messages to a window that records the commands it gets.
class ProfileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/ozprofileXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    OvRegistryStore::SetFolder(m_folder);
    // The handler captures this fixture, so the one it displaces is kept and put back before the
    // fixture goes.
    m_previousHandler = OvRegistryStore::SetDamageHandler(
        [this](const std::string& file, const std::string&) { m_damaged.push_back(file); });
  }
  void TearDown() override {
    OvRegistryStore::SetDamageHandler(m_previousHandler);
    // The store leaves the folder before the folder is deleted.
    OvRegistryStore::SetFolder("");
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    fs::remove_all(m_folder, ignored);
  }
  // The application as the program sets it up: registry key and the
  // profile name of application and version.
  static void UseRegistry(CWinApp& app) {
    // Together with a section name these two give the path Software\Nordveil\Ozmira\1.0\Settings
    // under the current user; the backslash in the profile name makes the version a key level of
    // its own.
    app.SetRegistryKey("Nordveil");
    app.m_pszProfileName = "Ozmira\\1.0";
  }
  // Forgets what this process has read, so that the next read is the file's.
  void Reread() { OvRegistryStore::SetFolder(m_folder); }

  std::string m_folder;
  // Files the store reported as damaged; tests that expect intact storage check that it stays
  // empty.
  std::vector<std::string> m_damaged;
  OvRegistryStore::DamageHandler m_previousHandler;
};

TEST_F(ProfileTest, ProfileValuesLiveTypedUnderTheApplicationsKey) {
  CWinApp app("Ozmira");
  UseRegistry(app);
  EXPECT_EQ(app.m_pszRegistryKey, "Nordveil");
  // A negative number goes through an unsigned 32-bit value: -2 is stored as 0xFFFFFFFE, and the
  // cast on the read side below turns it back into -2.
  ASSERT_TRUE(app.WriteProfileInt("Settings", "SelectedApplication", -2));
  ASSERT_TRUE(app.WriteProfileString("Settings", "PluginDirectory", "/opt/plugins"));
  BYTE bytes[] = {1, 0, 255, 7};
  ASSERT_TRUE(app.WriteProfileBinary("Settings", "Layout", bytes, sizeof bytes));
  Reread();

  EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "SelectedApplication", 5)), -2);
  EXPECT_EQ(app.GetProfileString("Settings", "PluginDirectory", "none"), "/opt/plugins");
  LPBYTE data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(app.GetProfileBinary("Settings", "Layout", &data, &size));
  // The caller owns the array that GetProfileBinary hands out. The owner also keeps the buffer
  // alive when the failed read further down sets data to null.
  std::unique_ptr<BYTE[]> owned(data);
  EXPECT_EQ(std::vector<BYTE>(data, data + size), std::vector<BYTE>(bytes, bytes + 4));

  // A value of another type reads as the default, whichever way round.
  EXPECT_EQ(app.GetProfileString("Settings", "SelectedApplication", "default"), "default");
  EXPECT_EQ(app.GetProfileInt("Settings", "PluginDirectory", 42), 42u);
  EXPECT_FALSE(app.GetProfileBinary("Settings", "PluginDirectory", &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 9), 9u);
  EXPECT_EQ(app.GetProfileString("No such section", "Missing"), "");

  // The values sit where other code looks for them, with their types.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nordveil\\Ozmira\\1.0\\Settings", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0;
  // With null data and size pointers the query returns just the type, which is all that is
  // compared here.
  ASSERT_EQ(RegQueryValueEx(key, "SelectedApplication", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  ASSERT_EQ(RegQueryValueEx(key, "PluginDirectory", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  RegCloseKey(key);
  // GetSectionKey hands back an open key, which the caller has to close.
  HKEY section = app.GetSectionKey("Settings");
  ASSERT_NE(section, nullptr);
  DWORD colour = 0xFFFFFF, colourSize = 4;
  EXPECT_EQ(RegQueryValueEx(section, "CUSTOM_COLOR_0", nullptr, &type, reinterpret_cast<LPBYTE>(&colour), &colourSize),
            ERROR_FILE_NOT_FOUND);
  RegCloseKey(section);

  // Reading touched nothing: a section only read is not created.
  EXPECT_EQ(app.GetProfileInt("Only read", "x", 1), 1u);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nordveil\\Ozmira\\1.0\\Only read", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);

  // Deleting an entry, a section, and a tree below the application's key.
  ASSERT_TRUE(app.WriteProfileString("Settings", "PluginDirectory", nullptr));
  EXPECT_EQ(app.GetProfileString("Settings", "PluginDirectory", "gone"), "gone");
  ASSERT_TRUE(app.WriteProfileInt("WindowPos\\Main", "left", 1));
  ASSERT_TRUE(app.WriteProfileInt("WindowPos\\Other", "left", 2));
  HKEY appKey = app.GetAppRegistryKey();
  ASSERT_NE(appKey, nullptr);
  // Both subkeys, Main and Other, go with their parent; the read below then gets its default.
  EXPECT_EQ(app.DelRegTree(appKey, "WindowPos"), ERROR_SUCCESS);
  RegCloseKey(appKey);
  EXPECT_EQ(app.GetProfileInt("WindowPos\\Main", "left", -1), static_cast<UINT>(-1));
  // A null entry name deletes the whole section, including SelectedApplication, which still held
  // -2 until here.
  ASSERT_TRUE(app.WriteProfileString("Settings", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileInt("Settings", "SelectedApplication", 5), 5u);
  EXPECT_TRUE(m_damaged.empty());
}

TEST_F(ProfileTest, WithoutARegistryKeyTheProfileIsAnIniFile) {
  CWinApp app("Ozmira");
  // No registry key is set in this test, and that is what makes the same profile calls use the
  // file named here.
  app.m_pszProfileName = (m_folder + "/ozmira.ini").c_str();
  EXPECT_EQ(app.GetAppRegistryKey(), nullptr);
  ASSERT_TRUE(app.WriteProfileInt("Settings", "Count", 12));
  ASSERT_TRUE(app.WriteProfileString("Settings", "Name", "value"));
  BYTE bytes[] = {0x12, 0xAB};
  ASSERT_TRUE(app.WriteProfileBinary("Settings", "Data", bytes, 2));
  EXPECT_EQ(app.GetProfileInt("Settings", "Count", 0), 12u);
  EXPECT_EQ(app.GetProfileString("Settings", "Name"), "value");
  LPBYTE data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(app.GetProfileBinary("Settings", "Data", &data, &size));
  std::unique_ptr<BYTE[]> owned(data);
  ASSERT_EQ(size, 2u);
  EXPECT_EQ(data[0], 0x12);
  EXPECT_EQ(data[1], 0xAB);
  EXPECT_TRUE(fs::exists(m_folder + "/ozmira.ini"));
  // The two stores do not mix: the ini writes leave no file for the current user's registry.
  EXPECT_FALSE(fs::exists(OvRegistryStore::FilePath(HKEY_CURRENT_USER)));
}

// Saving must survive a kill at an arbitrary moment. A forked child rewrites twenty keys in a loop
// until the parent kills it, then the parent reads the file and checks that it is whole and that
// the values fit one interruption point. Three rounds give the kill several chances to land at
// different places.
TEST_F(ProfileTest, AWriterKilledAmidManyWritesLeavesOldOrNewValues) {
  const int keys = 20;
  for (int round = 0; round < 3; ++round) {
    {
      CWinApp app("Ozmira");
      UseRegistry(app);
      // Every round starts from zeros, so the values found later can't be left over from the
      // previous round's child.
      for (int i = 0; i < keys; ++i) ASSERT_TRUE(app.WriteProfileInt("Kill", ("Key" + std::to_string(i)).c_str(), 0));
    }
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    // The child leaves through _exit on failure, which skips the exit handlers and the fixture's
    // teardown; a normal exit path would delete the folder the parent still needs.
    if (child == 0) {
      CWinApp app("Ozmira");
      UseRegistry(app);
      // Round after round each key gets the round's number, in key order;
      // the parent hears when the first round is complete and kills the
      // writer wherever it then is.
      for (int value = 1;; ++value) {
        for (int i = 0; i < keys; ++i)
          if (!app.WriteProfileInt("Kill", ("Key" + std::to_string(i)).c_str(), value)) ::_exit(2);
        if (value == 1) {
          const char byte = 'w';
          if (::write(started[1], &byte, 1) != 1) ::_exit(3);
        }
      }
    }
    char byte = 0;
    // Blocks until the child has written value 1 to all keys, which is why the newest value
    // checked below is at least 1.
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(started[0]);
    ::close(started[1]);
    // Tells a child ended by the signal from one that gave up with exit code 2 or 3 because a
    // write failed.
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string file = OvRegistryStore::FilePath(HKEY_CURRENT_USER);
#ifdef OZ_XMLLINT
    // The linter exits with 0 only for well-formed XML, so a half-written file shows up here even
    // if the reader would tolerate it.
    EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --noout '" + file + "'").c_str()), 0);
#endif
    // The parent still remembers the zeros it wrote before the fork; without this it would not see
    // the child's values.
    Reread();
    CWinApp app("Ozmira");
    UseRegistry(app);
    // Keys before the one in flight hold the newer round, the rest the
    // round before: each key its old or its new value.
    std::vector<int> values;
    for (int i = 0; i < keys; ++i)
      values.push_back(static_cast<int>(app.GetProfileInt("Kill", ("Key" + std::to_string(i)).c_str(), -1)));
    // Key0 is written first in each round, so it holds the highest value. Killed in round 7 after
    // Key4, the file has 7 in Key0 to Key4 and 6 in Key5 to Key19: newest is 7 and k stops at 5.
    // After a complete round k reaches 20 and the loop below has nothing to check.
    const int newest = values[0];
    ASSERT_GE(newest, 1);
    std::size_t k = 0;
    while (k < values.size() && values[k] == newest) ++k;
    for (std::size_t i = k; i < values.size(); ++i) EXPECT_EQ(values[i], newest - 1) << "key " << i;
    EXPECT_TRUE(m_damaged.empty());
  }
}

TEST_F(ProfileTest, TheRecentFileListKeepsItsEntriesMostRecentFirstAcrossARestart) {
  {
    CWinApp app("Ozmira");
    UseRegistry(app);
    app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16);
    app.m_pRecentFileList->ReadList();
    // The last path names the first file in another spelling, so it moves that entry to the front
    // and replaces its text instead of adding a fourth: a; b, a; c, b, a; ./a, c, b.
    for (const char* path : {"/data/a.otp", "/data/b.otp", "/data/c.otp", "/data/./a.otp"})
      app.AddToRecentFileList(path);
    // Leaving the instance is what writes the list to the profile.
    app.ExitInstance();
  }
  Reread();
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nordveil\\Ozmira\\1.0\\Recent File List", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char name[32];
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    // RegEnumValue takes the buffer size in and returns the name's length in the same variable, so
    // it is set afresh for each value.
    DWORD size = sizeof name;
    if (RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  RegCloseKey(key);
  // Stored names count from 1 while list indexes count from 0, and the thirteen unused places of
  // the sixteen are not stored.
  EXPECT_EQ(names, (std::vector<std::string>{"File1", "File2", "File3"}));

  CWinApp restarted("Ozmira");
  UseRegistry(restarted);
  restarted.LoadStdProfileSettings(4);
  CRecentFileList& list = *restarted.m_pRecentFileList;
  // The size is the number of places asked for, not of files held; the fourth place reads as an
  // empty string.
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[0], "/data/./a.otp");
  EXPECT_EQ(list[1], "/data/c.otp");
  EXPECT_EQ(list[2], "/data/b.otp");
  EXPECT_EQ(list[3], "");
  EXPECT_THROW(list[4], std::out_of_range);

  // A full list drops its oldest entry; the dropped one is gone from the
  // profile too.
  for (const char* path : {"/data/d.otp", "/data/e.otp"}) list.Add(path);
  // Adding d and e to the four places gives e, d, ./a, c and pushes b out. Removing index 1 takes
  // d away, leaving e, ./a, c and an empty last place, which is saved as no File4 at all.
  list.Remove(1);
  restarted.ExitInstance();
  EXPECT_EQ(restarted.GetProfileString("Recent File List", "File1"), "/data/e.otp");
  EXPECT_EQ(restarted.GetProfileString("Recent File List", "File2"), "/data/./a.otp");
  EXPECT_EQ(restarted.GetProfileString("Recent File List", "File3"), "/data/c.otp");
  EXPECT_EQ(restarted.GetProfileString("Recent File List", "File4", "none"), "none");

  CString shown;
  // The 5 is the length of "/data". A file directly in that folder is shown by its bare name.
  ASSERT_TRUE(list.GetDisplayName(shown, 0, "/data", 5));
  EXPECT_EQ(shown, "e.otp");
  // Outside the current folder the path is shortened to at most 30 characters with dots in place
  // of the part left out, and the file name stays whole.
  list[0] = "/a/very/long/folder/name/that/goes/on/and/on/report.otp";
  ASSERT_TRUE(list.GetDisplayName(shown, 0, "/data", 5));
  EXPECT_LE(shown.GetLength(), 30);
  EXPECT_EQ(shown.Right(10), "report.otp");
  EXPECT_NE(shown.Find("..."), -1);
  // An empty place has no display name, which the return value reports.
  EXPECT_FALSE(list.GetDisplayName(shown, 3, "/data", 5));
}

// A program's record as the start-up Parts make one: switches of its own,
// every other token to the class library.
class ProgramCommandLine : public CCommandLineInfo {
public:
  // Logs each token before anything else, then keeps the hide switch from the base class, matching
  // it in any case. Since the base never sees that switch, ParseLast has to be called here when it
  // comes last: for "relative.otp /HIDE" this is the step that still turns the file name into an
  // open command.
  void ParseParam(const char* param, BOOL isSwitch, BOOL isLast) override {
    tokens.push_back(std::string(isSwitch ? "switch " : "plain ") + param);
    if (isSwitch && CString(param).CompareNoCase("hide") == 0) {
      hide = true;
      if (isLast) ParseLast(isLast);
      return;
    }
    CCommandLineInfo::ParseParam(param, isSwitch, isLast);
  }
  std::vector<std::string> tokens;
  bool hide = false;
};

TEST(CommandLineTest, EveryTokenReachesTheRecordAndLinuxPathsStayWhole) {
  struct Case {
    std::vector<std::string> arguments;
    int shellCommand;
    const char* fileName;
    bool hide;
  };
  const Case cases[] = {
      {{"ozmira"}, CCommandLineInfo::FileNew, "", false},
      {{"ozmira", "/home/user/data.otp"}, CCommandLineInfo::FileOpen, "/home/user/data.otp", false},
      {{"ozmira", "relative.otp", "/HIDE"}, CCommandLineInfo::FileOpen, "relative.otp", true},
      {{"ozmira", "-Embedding", "/Automation"}, CCommandLineInfo::FileNew, "", false},
      {{"ozmira", "/Unregserver"}, CCommandLineInfo::AppUnregister, "", false},
      {{"ozmira", "/unknown", "x.otp"}, CCommandLineInfo::FileOpen, "x.otp", false},
  };
  CWinApp app("Ozmira");
  for (const Case& c : cases) {
    AfxSetCommandLine(c.arguments);
    ProgramCommandLine info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.shellCommand) << c.arguments.back();
    EXPECT_EQ(info.m_strFileName, c.fileName) << c.arguments.back();
    EXPECT_EQ(info.hide, c.hide) << c.arguments.back();
    // The program's own name is the first argument and is not passed to ParseParam.
    EXPECT_EQ(info.tokens.size(), c.arguments.size() - 1);
  }
  AfxSetCommandLine({"ozmira", "-Embedding", "/Automation"});
  CCommandLineInfo server;
  app.ParseCommandLine(server);
  EXPECT_TRUE(server.m_bRunEmbedded);
  EXPECT_TRUE(server.m_bRunAutomated);
  EXPECT_FALSE(server.m_bShowSplash);
  // A single leading slash makes a switch, so "/data.otp" is read as one, while
  // "/home/user/data.otp" in the table above is taken as a file.
  AfxSetCommandLine({"ozmira", "/data.otp", "/p"});
  ProgramCommandLine tokens;
  app.ParseCommandLine(tokens);
  EXPECT_EQ(tokens.tokens, (std::vector<std::string>{"switch data.otp", "switch p"}));
  // The command line is shared by the whole process, so it is emptied for the tests that follow.
  AfxSetCommandLine({});
}

constexpr UINT kIdTestTemplate = 30128;
// Seven fields separated by newlines, which GetDocString picks by position: the second, the
// document name, is empty, and the fifth is the extension ".otp".
const OvStringResource kTemplateStrings[] = {
    {kIdTestTemplate, "Ozmira\n\nOzmira\nTest Project File (*.otp)\n.otp\nOzmira.Document\nOzmira.Document"},
};
// Registers during static initialisation, so the strings are there before a test builds its
// template.
OvStringResourceRegistrar g_templateStrings(kTemplateStrings, std::size(kTemplateStrings));

// Shared by all documents of the test: the path of each open attempt, and "deleted" for each
// destruction, in the order they happen.
std::vector<std::string> g_opened;

class ProjectDocument : public CDocument {
  DECLARE_DYNCREATE(ProjectDocument)

public:
  BOOL OnOpenDocument(LPCTSTR path) override {
    g_opened.push_back(path);
    // Accepts by extension alone before asking the base class; FALSE is how a document refuses a
    // file.
    return CString(path).Right(4) == ".otp" ? CDocument::OnOpenDocument(path) : FALSE;
  }
  ~ProjectDocument() override { g_opened.push_back("deleted"); }
};
// The runtime class made here lets the template create the document without knowing its C++ type.
IMPLEMENT_DYNCREATE(ProjectDocument, CDocument)

class ProjectView : public CView {
  DECLARE_DYNCREATE(ProjectView)

public:
  void OnInitialUpdate() override { ++initialUpdates; }
  // Shows that opening a document initialises its view exactly once.
  int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(ProjectView, CView)

class ProjectApp : public CWinApp {
public:
  ProjectApp() : CWinApp("Ozmira") {}
};

TEST_F(ProfileTest, AFileNamedOnTheCommandLineOpensOnceThroughItsTemplate) {
  ui::test::Driver driver;
  // The log is global, so entries from earlier documents are cleared first.
  g_opened.clear();
  ProjectApp app;
  UseRegistry(app);
  app.LoadStdProfileSettings(16);
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Ozmira"));
  app.m_pMainWnd = &main;
  auto* docTemplate = new CMultiDocTemplate(kIdTestTemplate, RUNTIME_CLASS(ProjectDocument),
                                            RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(ProjectView));
  // The application takes over the template, so the test does not delete it.
  app.AddDocTemplate(docTemplate);
  CString field;
  EXPECT_TRUE(docTemplate->GetDocString(field, CDocTemplate::filterExt));
  EXPECT_EQ(field, ".otp");
  // An empty field counts as missing and returns FALSE.
  EXPECT_FALSE(docTemplate->GetDocString(field, CDocTemplate::docName));

  const std::string path = m_folder + "/project.otp";
  AfxSetCommandLine({"ozmira", path});
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  // The parsed record keeps its own file name, so the process-wide command line can be emptied
  // before the command runs.
  AfxSetCommandLine({});
  ASSERT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
  ASSERT_TRUE(app.ProcessShellCommand(info));
  EXPECT_EQ(g_opened, std::vector<std::string>{path});

  POSITION position = docTemplate->GetFirstDocPosition();
  // GetNextDoc returns the current document and moves the position on; null afterwards means there
  // was just this one.
  CDocument* document = docTemplate->GetNextDoc(position);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(position, nullptr);
  EXPECT_TRUE(document->IsKindOf(RUNTIME_CLASS(ProjectDocument)));
  EXPECT_TRUE(document->IsKindOf(RUNTIME_CLASS(CDocument)));
  EXPECT_FALSE(document->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_EQ(document->GetPathName(), path.c_str());
  EXPECT_EQ(document->GetTitle(), "project.otp");
  // A child frame of the main frame holds the template's view on it.
  CMDIChildWnd* frame = main.MDIGetActive();
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<ProjectView*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_EQ(view->GetDocument(), document);
  EXPECT_EQ(view->initialUpdates, 1);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "project.otp");
  EXPECT_EQ((*app.m_pRecentFileList)[0], path.c_str());

  // The same file again (written another way) gives the open document.
  EXPECT_EQ(app.OpenDocumentFile((m_folder + "/./project.otp").c_str()), document);
  // No second open was logged and no second frame appeared, so the two spellings were matched as
  // one path.
  EXPECT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(main.GetMDIChildren().size(), 1u);

  // A file the document refuses leaves no document and no frame behind.
  EXPECT_EQ(app.OpenDocumentFile((m_folder + "/broken.txt").c_str()), nullptr);
  // The refused document was created and asked first, then destroyed; the "deleted" entry is its
  // destructor.
  EXPECT_EQ(g_opened, (std::vector<std::string>{path, m_folder + "/broken.txt", "deleted"}));
  EXPECT_EQ(main.GetMDIChildren().size(), 1u);

  // File New makes an untitled document; closing the frames deletes both.
  app.OnFileNew();
  EXPECT_EQ(main.GetMDIChildren().size(), 2u);
  position = docTemplate->GetFirstDocPosition();
  // Steps over project.otp, which is still open, to reach the new document behind it.
  docTemplate->GetNextDoc(position);
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(docTemplate->GetNextDoc(position)->GetTitle(), "Untitled1");
  app.CloseAllDocuments(FALSE);
  EXPECT_EQ(docTemplate->GetFirstDocPosition(), nullptr);
  EXPECT_TRUE(main.GetMDIChildren().empty());
  EXPECT_EQ(g_opened.back(), "deleted");
  // The main frame lives on the stack, so its window is destroyed before the object goes out of
  // scope.
  main.DestroyWindow();
}

}  // namespace

#include "platform/window/Accelerators.h"
#include "platform/window/SystemServices.h"

namespace {

// Command ids have to fit in 16 bits, because the table stores them as WORD and the window reads
// them from the low word of wParam.
constexpr UINT kIdSaveCommand = 32818;
constexpr UINT kIdFind = 32900;

class CommandWindow : public CWnd {
public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    // A high word of 1 marks a command as coming from an accelerator; a menu would send 0.
    EXPECT_EQ(HIWORD(wParam), 1u);
    return TRUE;
  }
};

TEST(AcceleratorTest, KeysWithTheirModifiersBecomeCommands) {
  ui::test::Driver driver;
  // Static, because the resource record holds a pointer to this table and not a copy.
  static const ACCEL table[] = {
      {FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(kIdSaveCommand)},
      {FVIRTKEY | FCONTROL | FSHIFT, 'F', static_cast<WORD>(kIdFind)},
      {0, 'x', static_cast<WORD>(kIdFind)},
  };
  static const OvResource resources[] = {{RT_ACCELERATOR, 22050, nullptr, table, sizeof table}};
  HINSTANCE module = OvModuleNamed("Ozmiralist");
  OvRegisterResources(module, resources, 1);
  EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(22050)), nullptr);  // not in the program's module
  HACCEL accelerators = nullptr;
  {
    // While the scope lives, a null module also finds the named module's resources; the same call
    // failed just above. The handle stays usable after the scope ends.
    OvResourceModuleScope scope(module);
    accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(22050));
  }
  ASSERT_NE(accelerators, nullptr);
  // With no buffer the call returns the number of entries instead of copying them.
  EXPECT_EQ(CopyAcceleratorTable(accelerators, nullptr, 0), 3);

  CommandWindow window;
  ASSERT_TRUE(window.Create(nullptr, "sheet", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  // Builds just the message fields that matter here and returns nonzero when the key became a
  // command.
  auto key = [&](UINT message, UINT code) {
    MSG msg;
    msg.hwnd = window.m_hWnd;
    msg.message = message;
    msg.wParam = code;
    return TranslateAccelerator(window.m_hWnd, accelerators, &msg);
  };
  EXPECT_EQ(key(WM_KEYDOWN, 'S'), 0);  // no Ctrl
  // Modifiers are not part of the message; translation takes them from this key state, and they
  // must match the entry exactly, neither missing nor extra.
  ui::SetKeyDown(VK_CONTROL, true);
  EXPECT_EQ(key(WM_KEYDOWN, 'S'), 1);
  EXPECT_EQ(key(WM_KEYUP, 'S'), 0);
  EXPECT_EQ(key(WM_KEYDOWN, 'F'), 0);  // Shift missing
  ui::SetKeyDown(VK_SHIFT, true);
  EXPECT_EQ(key(WM_KEYDOWN, 'F'), 1);
  EXPECT_EQ(key(WM_KEYDOWN, 'S'), 0);  // Shift too many
  ui::SetKeyDown(VK_SHIFT, false);
  ui::SetKeyDown(VK_CONTROL, false);
  // The entry without FVIRTKEY matches a character message, not a key press.
  EXPECT_EQ(key(WM_CHAR, 'x'), 1);
  EXPECT_EQ(window.commands, (std::vector<UINT>{kIdSaveCommand, kIdFind, kIdFind}));

  // The first call frees the table and the second reports that the handle is no longer known.
  EXPECT_TRUE(DestroyAcceleratorTable(accelerators));
  EXPECT_FALSE(DestroyAcceleratorTable(accelerators));
  EXPECT_EQ(key(WM_CHAR, 'x'), 0);  // a destroyed table is not followed
  window.DestroyWindow();
}

}  // namespace
