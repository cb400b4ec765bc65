// The "Import from Database" dialog on a real (virtual) X server, in this
// process, through the wx backend: its native widgets lie where the
// template puts them, and a query clicked and typed into them with xdotool
// fills the table as Python's sqlite3 module reads it. Without a display or
// xdotool the test skips; CTest runs it under xvfb-run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/database/DatabaseQueryDialog.h"
#include "fileimport/database/ImportDatabase.h"
#include "fileimport/screen/ImportScreenUserInterface.h"
#include "fileimport/tests/DatabaseTestSupport.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/UiContext.h"

namespace {

using importtest::TempFolder;
using Dialog = DatabaseQueryDialog;

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The centre of a control's widget on the screen.
bool Centre(CWnd& dialog, UINT id, int& x, int& y) {
  CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
  ui::wx::ScreenRect rect;
  if (control == nullptr || !ui::wx::GetScreenRect(*control, rect)) return false;
  x = rect.x + rect.width / 2;
  y = rect.y + rect.height / 2;
  return true;
}

TEST(DatabaseScreen, TheDialogShowsItsControlsAndRunsAQueryTypedIntoThem) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display (CI runs this under xvfb-run)";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  std::string why;
  if (!ui::wx::InstallBackend(why)) GTEST_SKIP() << why;
  ImportScreenUserInterface::InstallOnScreen();

  TempFolder folder;
  std::string connection;
  ASSERT_NO_THROW(connection = databasetest::MakeReferenceDatabase((folder.Path() / "screen.db").string()));
  const std::string query = databasetest::ReferenceQuery();

  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, true);
  bool shown = false, ended = false;
  std::string caption;
  // Runs inside the dialog's modal loop, once the dialog is the active modal.
  std::function<void()> act = [&] {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(ui::Context::Get().ActiveModal()));
    if (dialog == nullptr) {
      ui::wx::CallOnUiThread(act);
      return;
    }
    shown = true;
    CString text;
    dialog->GetWindowText(text);
    caption = text.GetString();
    ui::wx::FlushDisplay();
    // Each control's widget has its template size (dialog units in pixels).
    for (const ui::ControlTemplate& control : ui::DialogTemplates::Find(Dialog::kTemplateId)->controls) {
      if (control.id == static_cast<UINT>(IDC_STATIC) || control.kind == ui::WidgetKind::ComboBox) continue;
      const CRect expected = ui::DialogUnitsToPixels(control.rect);
      ui::wx::ScreenRect rect;
      CWnd* window = dialog->GetDlgItem(static_cast<int>(control.id));
      EXPECT_TRUE(window != nullptr && ui::wx::GetScreenRect(*window, rect)) << control.id;
      EXPECT_EQ(rect.width, expected.Width()) << control.id;
      EXPECT_EQ(rect.height, expected.Height()) << control.id;
    }
    // A click into each field and the typing; once the fields hold what
    // was typed, a click on "Run Query".
    const auto fieldText = [&](UINT id) {
      CString value;
      dialog->GetDlgItem(static_cast<int>(id))->GetWindowText(value);
      return std::string(value.GetString());
    };
    int x = 0, y = 0;
    bool placed = true;
    for (const auto& [id, typed] :
         {std::pair<UINT, std::string>{Dialog::kSourceId, connection}, {Dialog::kQueryId, query}}) {
      placed = placed && Centre(*dialog, id, x, y);
      const std::string script = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                 " click 1 && xdotool type --delay 2 -- " + Quoted(typed);
      EXPECT_EQ(placed ? std::system(script.c_str()) : -1, 0) << script;
      const UINT field = id;
      const std::string wanted = typed;
      placed = placed && ui::wx::RunLoopUntil([&] { return fieldText(field) == wanted; }, 30000);
      EXPECT_EQ(fieldText(field), wanted);
    }
    placed = placed && Centre(*dialog, IDOK, x, y);
    const std::string click = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1";
    EXPECT_EQ(placed ? std::system(click.c_str()) : -1, 0) << click;
    // The dialog ends when the query has run; one that never does is
    // cancelled after the cap, so the test fails instead of waiting forever.
    ended = placed && ui::wx::RunLoopUntil([&] { return dialog->IsEnded(); }, 120000);
    if (!dialog->IsEnded()) dialog->EndDialog(IDCANCEL);
  };
  ui::wx::CallOnUiThread(act);
  const bool fetched = import.Init();
  ImportScreenUserInterface::Uninstall();
  ui::wx::UninstallBackend();
  ASSERT_TRUE(shown) << "the dialog was not the active modal";
  EXPECT_EQ(caption, "Import from Database");
  ASSERT_TRUE(ended) << "Run Query did not end the dialog";
  ASSERT_TRUE(fetched);
  EXPECT_EQ(import.GetSQLString(), query);
  databasetest::ExpectReferenceTable(table);
}

}  // namespace
