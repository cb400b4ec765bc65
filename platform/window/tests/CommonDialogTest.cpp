// The common dialogs as request and answer, scripted through the driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Owns one fresh directory under /tmp for the length of a test; whatever the test puts inside goes
// with it when the object leaves scope.
class TempFolder {
public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/ozdlgXXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempFolder() {
    // With an error code passed in, remove_all reports failure through it instead of throwing,
    // which from a destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

// The folder editor's call-back: when the browser is initialised it selects
// the folder held in the buffer.
int SelectInitialFolder(HWND window, UINT message, LPARAM, LPARAM data) {
  // TRUE tells BFFM_SETSELECTION that data is a path string; FALSE would mean an item ID list.
  if (message == BFFM_INITIALIZED) ::SendMessage(window, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

TEST(FolderBrowseTest, CallBackSelectsTheInitialFolderAndTheAnswerComesBack) {
  ui::test::Driver driver;
  TempFolder temp;
  fs::create_directories(temp.path / "start");
  fs::create_directories(temp.path / "chosen one");
  char buffer[MAX_PATH] = {};
  const std::string start = (temp.path / "start").string();
  CString seenSelection;
  // The script runs while SHBrowseForFolder is under way, so the selection it copies out is what
  // the call-back set, compared with start afterwards.
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& d) {
    seenSelection = d.GetSelection();
    EXPECT_EQ(d.GetTitle(), CString("Select Folder"));
    EXPECT_NE(d.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(d.ChooseFolder((temp.path / "chosen one").string()));
  });
  BROWSEINFO info;
  info.pszDisplayName = buffer;
  info.lpszTitle = "Select Folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = SelectInitialFolder;
  // Only the pointer is stored, so start must stay alive and unchanged until the browser returns.
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST item = SHBrowseForFolder(&info);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(seenSelection.str(), start);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(item, path));
  EXPECT_EQ(std::string(path), (temp.path / "chosen one").string());
  EXPECT_STREQ(buffer, "chosen one");
  CoTaskMemFree(item);
}

TEST(FolderBrowseTest, CancelAndRefusedChoicesGiveNoItem) {
  ui::test::Driver driver;
  TempFolder temp;
  std::ofstream(temp.path / "file.txt") << "x";
  fs::create_directories(temp.path / "root" / "inner");
  // Shared by the rows with underRoot set, hence freed only after the loop.
  LPITEMIDLIST root = OvItemFromPath((temp.path / "root").c_str());
  struct Case {
    std::string answer;
    UINT flags;
    bool underRoot;
    bool chosen;
  };
  const Case cases[] = {
      {"", BIF_RETURNONLYFSDIRS, false, false},
      {(temp.path / "file.txt").string(), BIF_RETURNONLYFSDIRS, false, false},
      {(temp.path / "file.txt").string(), BIF_RETURNONLYFSDIRS | BIF_BROWSEINCLUDEFILES, false, true},
      {(temp.path / "missing").string(), BIF_RETURNONLYFSDIRS, false, false},
      {temp.path.string(), BIF_RETURNONLYFSDIRS, true, false},  // above the root
      {(temp.path / "root" / "inner").string() + "/", BIF_RETURNONLYFSDIRS, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    driver.ScriptFolderDialog(c.answer.c_str());
    BROWSEINFO info;
    info.ulFlags = c.flags;
    info.pidlRoot = c.underRoot ? root : nullptr;
    LPITEMIDLIST item = SHBrowseForFolder(&info);
    EXPECT_EQ(item != nullptr, c.chosen);
    // Reached with null as well, in the four rows that expect no item.
    ILFree(item);
  }
  // A browser without a script is cancelled and listed.
  BROWSEINFO info;
  EXPECT_EQ(SHBrowseForFolder(&info), nullptr);
  // A count of one also shows that the refused choices in the loop were not listed as unscripted.
  EXPECT_EQ(driver.UnscriptedModals().size(), 1u);
  ILFree(root);
}

}  // namespace
