// The folder browser wrapper: a chosen folder comes back exactly, a
// cancel or a missing root answers 0.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/window/CWnd.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/headless/Driver.h"
#include "winframework/services/FolderDialog.h"

namespace folderdialogtest {

TEST(FolderDialog, ChosenFolderCancelAndMissingRoots) {
  char pattern[] = "/tmp/ozfolderXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = std::string(pattern) + "/100% done";
  std::filesystem::create_directories(folder);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1));
  ui::test::Driver driver;
  std::string title;
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& d) {
    title = static_cast<const char*>(d.GetTitle());
    EXPECT_TRUE(d.ChooseFolder(folder.c_str()));
  });
  CFolderDialog dialog(&owner, "Pick 50% of it", CFolderDialog::Folders);
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(title, "Pick 50% of it");
  EXPECT_EQ(std::string(dialog.GetFolderName()), folder);
  // No script now: the browser is cancelled and the result stays.
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_EQ(std::string(dialog.GetFolderName()), folder);
  CFolderDialog printers(&owner, "Printers", CFolderDialog::Printers);
  EXPECT_EQ(printers.DoModal(), 0);
  CFolderDialog computers(&owner, "Computers", CFolderDialog::Computers);
  EXPECT_EQ(computers.DoModal(), 0);
  owner.DestroyWindow();
  std::filesystem::remove_all(pattern);
}

}  // namespace folderdialogtest
