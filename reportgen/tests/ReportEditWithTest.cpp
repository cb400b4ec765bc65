// "Edit with": the desktop's HTML editors from desktop entries in a private
// data folder, each name once, started with the report's copy as their one
// argument.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/editor/EditWith.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/ReportCommandBars.h"
#include "reportgen/editor/ReportDesktop.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

std::string DesktopEntry(const std::string& name, const std::string& exec) {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
         " %f\nMimeType=text/html;\nTerminal=false\n";
}

// What the fake editor wrote into the pipe: its argument count, then each argument.
std::string ReadPipe(const std::string& fifo) {
  const int fd = ::open(fifo.c_str(), O_RDONLY);
  std::string text;
  char buffer[512];
  for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  if (fd >= 0) ::close(fd);
  return text;
}

TEST(ReportEditWithTest, EditorsAreListedOnceAndStartedWithTheCopyAsOneArgument) {
  TempFolder temp;
  // The desktop sees only this folder's entries (set before the first look-up).
  setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
  setenv("XDG_DATA_DIRS", (temp / "system").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (temp / "sysconfig").c_str(), 1);
  setenv("TMPDIR", temp.path.c_str(), 1);
  ui::test::Driver driver(false);
  ScriptedUserComm comm;
  struct Restore {
    UserComm* previous;
    ~Restore() { UserComm::SetUserComm(previous); }
  } restore{UserComm::SetUserComm(&comm)};

  ReportPaths::CreateFolderPath((temp / "data/applications").c_str());
  const std::string fifo = temp / "args.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string script = temp / "record.sh";
  WriteBytes(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + fifo + "'\n");
  ::chmod(script.c_str(), 0700);
  WriteBytes(temp / "data/applications/oz-edit-one.desktop", DesktopEntry("Oz Page Editor", script));
  WriteBytes(temp / "data/applications/oz-edit-two.desktop", DesktopEntry("Oz Page Editor", script));
  WriteBytes(temp / "data/applications/oz-edit-three.desktop", DesktopEntry("Other Editor", script));

  EditWithPopup popup;
  ASSERT_EQ(popup.GetNames().size(), 2u);
  EXPECT_EQ(popup.GetNames()[0] == CString("Oz Page Editor") || popup.GetNames()[1] == CString("Oz Page Editor"), true);

  GenerateReportHelper helper;
  GenerateReportView view;
  view.SetGenerateReportHelper(&helper);
  const std::string page = temp / "page.htm";
  WriteBytes(page, "<html><head></head><body><p>edit me</p></body></html>");
  view.Open(page.c_str(), false);
  view.MarkSaved();

  // Another kind of view: no items, and an item says the command is not there.
  EXPECT_TRUE(popup.OnCalcDynamicSize(nullptr).empty());
  EditWithControl stray(popup.GetEditorIds()[0], "Edit with x", EditWithPopup::kFirstId);
  stray.OnExecute(nullptr);
  ASSERT_FALSE(comm.GetEntries().empty());
  EXPECT_EQ(comm.GetEntries().back().text, "This command is not available in the active window.");

  popup.OnCalcDynamicSize(&view);
  const std::vector<EditWithControl*> items = popup.OnCalcDynamicSize(&view);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(popup.ItemCount(), 2u);
  EXPECT_EQ(items[0]->GetID(), 1124u);
  EXPECT_EQ(items[1]->GetID(), 1125u);
  EXPECT_EQ(std::string(items[0]->GetCaption().GetString()).rfind("Edit with ", 0), 0u);

  items[0]->OnExecute(&view);
  ASSERT_EQ(items[0]->GetTempFiles().size(), 1u);
  const std::string copy = items[0]->GetTempFiles()[0].GetString();
  EXPECT_EQ(ReadPipe(fifo), "1\n" + copy + "\n");
  EXPECT_NE(ReadBytes(copy).find("edit me"), std::string::npos);
  // A copy for the editor is no save of the report.
  EXPECT_FALSE(view.IsModified());
  // The copies go with their item.
  popup.OnCalcDynamicSize(nullptr);
  EXPECT_FALSE(ReportPaths::FileExists(copy.c_str()));

  // The bars make the popup in menus and toolbars, the lists only on real toolbars.
  using GenerateReportCommandBars::ControlKind;
  EXPECT_EQ(GenerateReportCommandBars::OnCreateControl(29384, false, false).kind, ControlKind::EditWithPopup);
  EXPECT_EQ(GenerateReportCommandBars::OnCreateControl(29383, false, false).kind, ControlKind::ButtonPopup);
  EXPECT_EQ(GenerateReportCommandBars::OnCreateControl(29223, true, false).kind, ControlKind::None);
  EXPECT_EQ(GenerateReportCommandBars::OnCreateControl(29223, false, false).kind, ControlKind::None);
  EXPECT_EQ(GenerateReportCommandBars::OnCreateControl(29223, true, true).width, 100);
  EXPECT_EQ(GenerateReportCommandBars::OnCreateControl(29322, true, true).entries.size(), 7u);
}

}  // namespace
