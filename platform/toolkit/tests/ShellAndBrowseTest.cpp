/*
 * Checks the toolkit's shell helpers: splitting paths, finding item icons, loading HTML resources
 * and browsing for a folder. The HTML page is registered at static initialisation, before any test
 * runs. The icon and browse tests work on real folders under the temporary directory and remove
 * them at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/toolkit/BrowseDialog.h"
#include "platform/toolkit/ToolkitShell.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/headless/Driver.h"

namespace {

const char kSubPage[] = "<html><body>sub</body></html>";
// The size leaves out the terminating zero, so the loaded text is exactly the markup.
const OvHtmlResource kTable[] = {{29401, kSubPage, sizeof kSubPage - 1}};
const OvHtmlResourceRegistrar kRegistrar(kTable, 1);

TEST(ShellAndBrowseTest, SplitPathParts) {
  // Only the last dot starts an extension, so "archive.tar.gz" gives ".gz", and a leading dot as
  // in ".profile" belongs to the name. The directory keeps its closing separator.
  const struct {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\Program Files\\%Tool%\\run.exe", "C:", "\\Program Files\\%Tool%\\", "run", ".exe"},
      {"/usr/bin/tool", "", "/usr/bin/", "tool", ""},
      {"archive.tar.gz", "", "", "archive.tar", ".gz"},
      {"/home/u/.profile", "", "/home/u/", ".profile", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    CXTPSplitPath split(c.path);
    EXPECT_EQ(split.GetDrive(), CString(c.drive)) << c.path;
    EXPECT_EQ(split.GetDir(), CString(c.dir)) << c.path;
    EXPECT_EQ(split.GetFName(), CString(c.name)) << c.path;
    EXPECT_EQ(split.GetExt(), CString(c.ext)) << c.path;
    EXPECT_EQ(split.GetFullPath(), CString(c.path)) << c.path;
  }
  EXPECT_EQ(CXTPSplitPath("C:\\x\\run.exe").GetFullName(), CString("run.exe"));
}

TEST(ShellAndBrowseTest, ItemIconsAndHtmlResources) {
  const auto dir = std::filesystem::temp_directory_path() / "toolkit_shell_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "page.htm") << "x";
  // A missing path may give a null item, which goes on to GetItemIcon but must not reach ILFree.
  auto icon = [](const std::string& path) {
    LPITEMIDLIST item = CXTPShellPidl::IDLFromPath(path.c_str());
    const int index = CXTPShellPidl::GetItemIcon(item);
    if (item) ILFree(item);
    return index;
  };
  EXPECT_EQ(icon(dir.string()), 1);
  EXPECT_EQ(icon((dir / "page.htm").string()), 3);
  EXPECT_EQ(icon((dir / "missing.txt").string()), -1);
  EXPECT_EQ(CXTPShellPidl::IDLFromPath(""), nullptr);
  std::filesystem::remove_all(dir);

  // The old text shows that a successful load replaces the content; the failed load further down
  // must empty it.
  CString text = "old";
  EXPECT_TRUE(XTPResourceManager()->LoadHTML(&text, 29401));
  EXPECT_EQ(text, CString(kSubPage));
  EXPECT_FALSE(XTPResourceManager()->LoadHTML(&text, 1));
  EXPECT_TRUE(text.IsEmpty());
}

TEST(ShellAndBrowseTest, BrowseOpensOnStartFolderAndAnswersChoice) {
  ui::test::Driver driver;
  const auto dir = std::filesystem::temp_directory_path() / "toolkit_browse_test";
  std::filesystem::create_directories(dir / "sub");
  CXTPBrowseDialog dialog(nullptr, "Destination");
  dialog.SetSelPath(dir.string().c_str());
  CString seen;
  // The script has to be in place before DoModal, since it plays the user: it notes the folder
  // selected on opening, then chooses "sub".
  driver.ScriptCommonDialog<CFolderBrowseDialog>([&](CFolderBrowseDialog& d) {
    seen = d.GetSelection();
    d.ChooseFolder((dir / "sub").string().c_str());
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_NE(seen.str().find("toolkit_browse_test"), std::string::npos);
  EXPECT_NE(dialog.GetSelPath().str().find("sub"), std::string::npos);
  // Cancelled: the start folder is what the caller reads back.
  CXTPBrowseDialog again;
  again.SetSelPath("/tmp");
  // No script is set for this second dialog, and it ends as cancelled.
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(again.GetSelPath(), CString("/tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
