// The toolkit's lists, editor, popup, task dialog and markup pages on
// screen, in this process under a real (virtual) X server: each widget
// holds what its model holds, a change made in the widget as the user
// makes it (the widget's own event) reaches the model and its
// notifications, and a change of the model reaches the widget. The task
// dialog and a markup page are the model's own drawing: a screenshot shows
// their texts inside the rectangles their layouts report, and a real click
// on a command link or a hyperlink reaches the model. Skips without a
// display.
#include <cairo.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <wx/collpane.h>
#include <wx/dataview.h>
#include <wx/hyperlink.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stc/stc.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Markup.h"
#include "platform/toolkit/PopupControl.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/toolkit/ReportControl.h"
#include "platform/toolkit/SyntaxEdit.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/toolkit/TaskPanel.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/DialogTemplate.h"

namespace {

#define TOOLKIT_SCREEN_OR_SKIP()                        \
  do {                                                  \
    std::string why;                                    \
    if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why; \
  } while (0)

// Waits (a cap only a hang meets) until the widget of window shows what
// is expected.
bool ToolkitWidgetShows(const CWnd& window, const std::function<bool(const std::string&)>& wanted) {
  return ui::wx::RunLoopUntil([&] { return wanted(ui::wx::DescribeWidget(window)); }, 30000);
}
// r moved by the screen place of a window's client area.
CRect ToolkitOnScreen(CRect r, const ui::wx::ScreenRect& at) {
  r.OffsetRect(at.x, at.y);
  return r;
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A frame that keeps the notifications its toolkit children send it.
class ToolkitHostFrame : public CFrameWnd {
public:
  struct Note {
    UINT message;
    WPARAM what;
    LPARAM item;
  };
  std::vector<Note> notes;
  std::vector<UINT> keys;  // the virtual keys of NM_KEYDOWN
  bool Build(const char* title, const CRect& rect) {
    if (!Create(nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) return false;
    ShowWindow(SW_SHOW);
    return true;
  }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_PROPERTYGRID_NOTIFY || message == XTPWM_TASKPANEL_NOTIFY) {
      notes.push_back({message, wParam, lParam});
      return 0;
    }
    if (message == WM_NOTIFY) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      notes.push_back({message, hdr->code, lParam});
      if (hdr->code == NM_KEYDOWN) keys.push_back(reinterpret_cast<const NMKEY*>(lParam)->nVKey);
      return 0;
    }
    if (message == WM_CONTEXTMENU) {
      notes.push_back({message, wParam, lParam});
      return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

int CountNotes(const ToolkitHostFrame& frame, UINT message, WPARAM what) {
  int n = 0;
  for (const auto& note : frame.notes) n += note.message == message && note.what == what ? 1 : 0;
  return n;
}

// ---- property grid ----

// The toolkit's complaints (critical and warning lines) while a grid is
// made, laid out and used.
struct ToolkitComplaints {
  std::vector<std::string> lines;
  guint handler = 0;
  ToolkitComplaints() {
    handler = g_log_set_handler(
        "Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar* message, gpointer into) {
          static_cast<std::vector<std::string>*>(into)->push_back(message != nullptr ? message : "");
        },
        &lines);
  }
  ~ToolkitComplaints() { g_log_remove_handler("Gtk", handler); }
};

TEST(WxScreenToolkit, PropertyGridEditsInTheWidgetReachTheItemsAndTheModelsChangesTheWidget) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitComplaints complaints;
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Properties", CRect(0, 0, 360, 300)));
  CXTPPropertyGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 340, 280), &frame, 100));
  grid.HighlightChangedItems(TRUE);
  grid.SetPropertySort(xtpGridSortNoSort);
  CXTPPropertyGridItem* general = grid.AddCategory("General");
  auto* visible = static_cast<CXTPPropertyGridItemBool*>(general->AddChildItem(new CXTPPropertyGridItemBool("Visible\nShown on the plot", TRUE)));
  auto* shape = static_cast<CXTPPropertyGridItemEnum*>(general->AddChildItem(new CXTPPropertyGridItemEnum("Shape", 2)));
  shape->GetConstraints()->AddConstraint("Circle", 1);
  shape->GetConstraints()->AddConstraint("Square", 2);
  shape->GetConstraints()->AddConstraint("Triangle", 3);
  shape->OnConstraintsChanged();
  auto* size = static_cast<CXTPPropertyGridItemNumber*>(general->AddChildItem(new CXTPPropertyGridItemNumber("Size", 8)));
  CXTPPropertyGridItem* file = general->AddChildItem(new CXTPPropertyGridItem("File", "a.txt"));
  file->SetFlags(xtpGridItemHasExpandButton);
  general->Expand();
  grid.Invalidate();

  const std::string first = "wxPropertyGridManager help | General [+] | Visible=True | Shape=Square | Size=8 | File=a.txt";
  ASSERT_TRUE(ToolkitWidgetShows(grid, [&](const std::string& s) { return s == first; })) << ui::wx::DescribeWidget(grid);

  // The user changes each value in the widget: the item takes it, the
  // owner hears of each change and the changed items are drawn bold.
  wxPropertyGrid* pg = ui::wx::ToolkitGridPropertyOf(grid, size)->GetGrid();
  ASSERT_NE(pg, nullptr);
  ASSERT_TRUE(pg->ChangePropertyValue(ui::wx::ToolkitGridPropertyOf(grid, visible), wxVariant(0L)));
  ASSERT_TRUE(pg->ChangePropertyValue(ui::wx::ToolkitGridPropertyOf(grid, shape), wxVariant(3L)));
  ASSERT_TRUE(pg->ChangePropertyValue(ui::wx::ToolkitGridPropertyOf(grid, size), wxVariant(12L)));
  EXPECT_EQ(visible->GetBool(), FALSE);
  EXPECT_EQ(shape->GetEnum(), 3);
  EXPECT_EQ(size->GetNumber(), 12);
  EXPECT_EQ(CountNotes(frame, XTPWM_PROPERTYGRID_NOTIFY, XTP_PGN_ITEMVALUE_CHANGED), 3);
  const std::string edited =
      "wxPropertyGridManager help | General [+] | Visible=False bold | Shape=Triangle bold | Size=12 bold | File=a.txt";
  EXPECT_TRUE(ToolkitWidgetShows(grid, [&](const std::string& s) { return s == edited; })) << ui::wx::DescribeWidget(grid);

  // A read-only item refuses the widget's edit: the widget shows the old
  // value again and nobody is told.
  size->SetReadOnly(TRUE);
  grid.Invalidate();
  EXPECT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "Size=12 bold readonly"); }));
  pg->SetPropertyReadOnly(ui::wx::ToolkitGridPropertyOf(grid, size), false);
  pg->ChangePropertyValue(ui::wx::ToolkitGridPropertyOf(grid, size), wxVariant(99L));
  EXPECT_EQ(size->GetNumber(), 12);
  EXPECT_EQ(CountNotes(frame, XTPWM_PROPERTYGRID_NOTIFY, XTP_PGN_ITEMVALUE_CHANGED), 3);
  EXPECT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "Size=12 bold readonly"); }))
      << ui::wx::DescribeWidget(grid);

  // The model's own changes: a value, an enumeration value without an
  // entry (kept as it was), the selection, the tool bar and hiding.
  shape->SetEnum(7);
  visible->SetBool(TRUE);
  grid.SetSelectedItem(shape);
  grid.ShowToolBar(TRUE);
  file->SetHidden(TRUE);
  EXPECT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) {
    return Contains(s, "toolbar") && Contains(s, "Visible=True |") && Contains(s, "Shape=Triangle bold selected") &&
           Contains(s, "File=a.txt hidden");
  })) << ui::wx::DescribeWidget(grid);

  // The user's selection and folding in the widget reach the grid.
  auto* manager = dynamic_cast<wxPropertyGridManager*>(ui::wx::WxPeer::Of(&grid)->Widget());
  ASSERT_NE(manager, nullptr);
  auto userDoes = [&](wxEventType type, const CXTPPropertyGridItem* item) {
    wxPropertyGridEvent e(type, manager->GetId());
    e.SetEventObject(manager);
    e.SetPropertyGrid(pg);
    e.SetProperty(ui::wx::ToolkitGridPropertyOf(grid, item));
    manager->ProcessWindowEvent(e);
  };
  userDoes(wxEVT_PG_SELECTED, size);
  EXPECT_EQ(grid.GetSelectedItem(), size);
  EXPECT_EQ(CountNotes(frame, XTPWM_PROPERTYGRID_NOTIFY, XTP_PGN_SELECTION_CHANGED), 2);
  userDoes(wxEVT_PG_ITEM_COLLAPSED, general);
  EXPECT_EQ(general->IsExpanded(), FALSE);
  EXPECT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "General [-]"); }))
      << ui::wx::DescribeWidget(grid);
  general->Expand();
  EXPECT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "General [+]"); }))
      << ui::wx::DescribeWidget(grid);

  // The "..." button of the widget is the item's in-place button 100.
  file->SetHidden(FALSE);
  grid.Invalidate();
  ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return !Contains(s, "File=a.txt hidden"); }));
  pg->SelectProperty(ui::wx::ToolkitGridPropertyOf(grid, file), false);
  wxWindow* button = pg->GetEditorControlSecondary();
  ASSERT_NE(button, nullptr);
  wxCommandEvent press(wxEVT_BUTTON, button->GetId());
  press.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(press);
  EXPECT_EQ(CountNotes(frame, XTPWM_PROPERTYGRID_NOTIFY, XTP_PGN_INPLACEBUTTONDOWN), 1);

  // A read-only item shows no "..." button (its press would do nothing),
  // and gets it back when it can be edited again.
  file->SetReadOnly(TRUE);
  grid.Invalidate();
  ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "File=a.txt readonly"); }))
      << ui::wx::DescribeWidget(grid);
  pg->SelectProperty(ui::wx::ToolkitGridPropertyOf(grid, size), false);
  pg->SelectProperty(ui::wx::ToolkitGridPropertyOf(grid, file), false);
  EXPECT_EQ(pg->GetEditorControlSecondary(), nullptr) << "a button on a read-only item";
  file->SetReadOnly(FALSE);
  grid.Invalidate();
  ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return !Contains(s, "File=a.txt readonly"); }));
  pg->SelectProperty(ui::wx::ToolkitGridPropertyOf(grid, size), false);
  pg->SelectProperty(ui::wx::ToolkitGridPropertyOf(grid, file), false);
  EXPECT_NE(pg->GetEditorControlSecondary(), nullptr) << "the button of an item that can be edited";
  grid.DestroyWindow();
  frame.DestroyWindow();
  EXPECT_TRUE(complaints.lines.empty()) << complaints.lines.size() << " toolkit complaints, the first: "
                                        << (complaints.lines.empty() ? "" : complaints.lines.front());
}


// A text value with a line break (a plot header's format) shows whole in its
// cell, the break as a return mark; the widget's editor, the user's edit and
// the item keep the break itself.
TEST(WxScreenToolkit, PropertyGridTextWithALineBreakShowsWholeAndKeepsTheBreak) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Properties", CRect(0, 0, 360, 200)));
  CXTPPropertyGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 340, 180), &frame, 100));
  CXTPPropertyGridItem* general = grid.AddCategory("General");
  CXTPPropertyGridItem* header = general->AddChildItem(new CXTPPropertyGridItem("Header", "first\nsecond"));
  general->Expand();
  grid.Invalidate();
  ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "Header=first\nsecond"); }))
      << ui::wx::DescribeWidget(grid);
  wxPGProperty* p = ui::wx::ToolkitGridPropertyOf(grid, header);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDisplayedString().utf8_string(), "first \u21B5 second");
  EXPECT_EQ(p->GetValueAsString(wxPG_EDITABLE_VALUE).utf8_string(), "first\nsecond");
  wxPropertyGrid* pg = p->GetGrid();
  ASSERT_NE(pg, nullptr);
  ASSERT_TRUE(pg->ChangePropertyValue(p, wxVariant(wxString("one\ntwo"))));
  EXPECT_STREQ(header->GetValue(), "one\ntwo");
  EXPECT_EQ(p->GetDisplayedString().utf8_string(), "one \u21B5 two");
  grid.DestroyWindow();
  frame.DestroyWindow();
}

// Rows under an item that is not a category (a terminology item's
// singular and plural) show what the model later sets, and the user's edit
// of such a row reaches its item.
TEST(WxScreenToolkit, PropertyGridRowsUnderAnItemFollowTheModelAndReachTheirItems) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitComplaints complaints;
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Terms", CRect(0, 0, 360, 300)));
  CXTPPropertyGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 340, 280), &frame, 100));
  grid.SetPropertySort(xtpGridSortNoSort);
  CXTPPropertyGridItem* language = grid.AddCategory("Language");
  CXTPPropertyGridItem* alias = language->AddChildItem(new CXTPPropertyGridItem("Alias", "observation;observations"));
  CXTPPropertyGridItem* singular = alias->AddChildItem(new CXTPPropertyGridItem("Singular", "observation"));
  CXTPPropertyGridItem* plural = alias->AddChildItem(new CXTPPropertyGridItem("Plural", "observations"));
  language->Expand();
  alias->Expand();
  grid.Invalidate();
  ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) {
    return Contains(s, "Singular=observation |") && Contains(s, "Plural=observations");
  })) << ui::wx::DescribeWidget(grid);

  alias->SetValue("obs;samples");
  singular->SetValue("obs");
  plural->SetValue("samples");
  EXPECT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) {
    return Contains(s, "Alias=obs;samples") && Contains(s, "Singular=obs") && Contains(s, "Plural=samples");
  })) << ui::wx::DescribeWidget(grid);

  wxPGProperty* row = ui::wx::ToolkitGridPropertyOf(grid, plural);
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->GetGrid()->ChangePropertyValue(row, wxVariant(wxString("runs"))));
  EXPECT_EQ(plural->GetValue(), CString("runs"));
  EXPECT_EQ(CountNotes(frame, XTPWM_PROPERTYGRID_NOTIFY, XTP_PGN_ITEMVALUE_CHANGED), 1);
  grid.DestroyWindow();
  frame.DestroyWindow();
  EXPECT_TRUE(complaints.lines.empty()) << complaints.lines.size() << " toolkit complaints, the first: "
                                        << (complaints.lines.empty() ? "" : complaints.lines.front());
}

// A grid in a frame with a status bar, with its help box shown or not and
// as wide as its longest name needs or narrower: the names' column shows
// the whole longest name where the grid leaves the values a third, else
// takes two thirds; a drop-down with a long choice and the longest name
// share a grid too narrow for both in proportion to what each needs, where
// the choice took its room and cut the names; choosing an item with help
// leaves the frame's status bar its own text; and nothing makes the
// toolkit complain.
TEST(WxScreenToolkit, PropertyGridNamesShowWholeAndTheirHelpStaysOffTheFramesStatusBar) {
  TOOLKIT_SCREEN_OR_SKIP();
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  struct Case {
    bool help;
    int width;
    bool filter;  // with a drop-down of a long choice
  };
  const std::string longest = "Enable automatic updating of connected plots";
  const std::string choice = "Standard Normal Variate Transform (SNV)";
  for (const Case& c : {Case{true, 700, false}, Case{false, 700, false}, Case{true, 300, false}, Case{false, 300, false},
                        Case{false, 700, true}, Case{true, 420, true}, Case{false, 520, true}}) {
    SCOPED_TRACE(std::string(c.help ? "help box, " : "no help box, ") + std::to_string(c.width) + " wide" +
                 (c.filter ? ", a long choice" : ""));
    ToolkitComplaints complaints;
    ToolkitHostFrame frame;
    ASSERT_TRUE(frame.Build("Options", CRect(0, 0, c.width + 40, 420)));
    CXTPStatusBar status;
    static const UINT indicators[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.Create(&frame, WS_CHILD | WS_VISIBLE, 59393));
    status.SetIndicators(indicators, 1);
    status.SetPaneText(0, "Ready");
    CXTPPropertyGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 40, 40), &frame, 100));
    grid.ShowHelp(c.help ? TRUE : FALSE);
    grid.SetPropertySort(xtpGridSortNoSort);
    CXTPPropertyGridItem* category = grid.AddCategory("Interface");
    CXTPPropertyGridItem* automatic = category->AddChildItem(
        new CXTPPropertyGridItemBool((longest + "\nThe drill-down plot follows the parent plot's selection.").c_str(), TRUE));
    category->AddChildItem(new CXTPPropertyGridItemBool("Enable HTML source", FALSE));
    if (c.filter) {
      auto* filter = new CXTPPropertyGridItemEnum("Spectral filter", 1);
      filter->GetConstraints()->AddConstraint("None", 0);
      filter->GetConstraints()->AddConstraint(choice.c_str(), 1);
      category->AddChildItem(filter);
    }
    category->Expand();
    grid.Invalidate();
    // Placed after it was made, as a dialog's layout places it.
    grid.MoveWindow(10, 10, c.width, 340, TRUE);
    ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "Enable HTML source=False"); }))
        << ui::wx::DescribeWidget(grid);
    wxPGProperty* property = ui::wx::ToolkitGridPropertyOf(grid, automatic);
    ASSERT_NE(property, nullptr);
    wxPropertyGrid* pg = property->GetGrid();
    // The fit follows the grid's last size.
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return pg->GetClientSize().x > c.width - 40; }, 30000));
    ui::wx::RunLoopUntil([] { return false; }, 200);
    const int client = pg->GetClientSize().x;
    const int needed = pg->GetTextExtent(wxString::FromUTF8(longest)).x + pg->GetMarginWidth();
    const int values = c.filter ? pg->GetTextExtent(wxString::FromUTF8(choice)).x : 0;
    if (needed + values <= client) {
      EXPECT_GE(pg->GetSplitterPosition(), needed) << "client " << client;
      EXPECT_GE(client - pg->GetSplitterPosition(), values) << "client " << client;
    } else if (!c.filter) {
      EXPECT_EQ(pg->GetSplitterPosition(), client * 2 / 3) << "needed " << needed;
    } else if (needed <= client * 2 / 3) {
      // The names stay whole; the long value gives up the room (it shows
      // whole in its tool tip), keeping at least a third.
      EXPECT_GE(pg->GetSplitterPosition(), needed) << "client " << client;
      EXPECT_GE(client - pg->GetSplitterPosition(), client / 3 - 1) << "client " << client;
    } else {
      // Neither keeps less than its share of the room (the cells' margins
      // and the drop-down's button aside), nor less than a third.
      const int names = pg->GetSplitterPosition();
      constexpr int kMargins = 40;
      EXPECT_GE(names, std::min(client * needed / (needed + values), client * 2 / 3) - kMargins) << "client " << client;
      EXPECT_GE(client - names, std::min(client * values / (needed + values), client * 2 / 3) - kMargins)
          << "client " << client;
      EXPECT_GE(names, client / 3 - 1) << "client " << client;
      EXPECT_GE(client - names, client / 3 - 1) << "client " << client;
    }
    EXPECT_LT(pg->GetSplitterPosition(), client);

    // A real click on the item's name, aimed once the toolkit has given
    // the grid and the windows about it the places and sizes the layout
    // asked for (the place the X server knows is where the click lands);
    // the pointer comes to the name from outside the grid, as a user's
    // does, not left where the last case's click left it.
    ASSERT_TRUE(ui::wx::RunLoopUntil(
        [&] {
          for (wxWindow* w = pg; w != nullptr && !w->IsTopLevel(); w = w->GetParent()) {
            GtkAllocation given;
            gtk_widget_get_allocation(w->GetHandle(), &given);
            if (given.width != w->GetSize().x || given.height != w->GetSize().y) return false;
          }
          return true;
        },
        60000));
    const wxRect row = pg->GetPropertyRect(property, property);
    const wxPoint at = pg->ClientToScreen(wxPoint(row.x + 40, row.y + row.height / 2));
    const wxPoint outside = pg->ClientToScreen(wxPoint(-5, -5));
    ui::wx::FlushDisplay();
    ASSERT_EQ(0, std::system(("xdotool mousemove " + std::to_string(outside.x) + " " + std::to_string(outside.y) +
                              " mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1")
                                 .c_str()));
    EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return grid.GetSelectedItem() == automatic; }, 60000))
        << "clicked at " << at.x << "," << at.y << " (the grid's origin " << pg->ClientToScreen(wxPoint(0, 0)).x << ","
        << pg->ClientToScreen(wxPoint(0, 0)).y << "), selected "
        << (grid.GetSelectedItem() != nullptr ? grid.GetSelectedItem()->GetCaption().str() : std::string("nothing"));
    ui::wx::RunLoopUntil([] { return false; }, 200);
    EXPECT_EQ(ui::wx::DescribeWidget(status), "wxStatusBar Ready");
    EXPECT_TRUE(complaints.lines.empty()) << complaints.lines.front();
    grid.DestroyWindow();
    status.DestroyWindow();
    frame.DestroyWindow();
  }
}

// A dialog holding a grid whose text item is being edited when the user
// ends the edit or the dialog: Return ends the edit in the grid (the value
// kept, the dialog stays), Escape drops it (the item keeps its value, the
// dialog stays), and a dialog closed with an edit still open (Close pressed
// with the editor open) gives the item the edited value before it goes;
// the grid's widget, deleted later than its peer and the dialog, sends its
// last events to no one: the test process lives on.
constexpr UINT kGridDialog = 41070;

class GridEditDialog : public CDialog {
public:
  GridEditDialog() : CDialog(kGridDialog) {}
  int changes = 0;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTPWM_PROPERTYGRID_NOTIFY && wParam == XTP_PGN_ITEMVALUE_CHANGED) ++changes;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

TEST(WxScreenToolkit, AGridDialogEndedWhileATextItemIsEditedKeepsOrDropsTheValueAndOutlivesItsWidget) {
  TOOLKIT_SCREEN_OR_SKIP();
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  ui::DialogTemplate t;
  t.id = kGridDialog;
  t.caption = "Options";
  t.rect = CRect(0, 0, 240, 160);
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {{ui::WidgetKind::Button, IDOK, "Close", CRect(180, 140, 235, 154), tab | BS_DEFPUSHBUTTON,
                 ui::AnchorRight | ui::AnchorBottom}};
  ui::DialogTemplates::Register(t);
  enum class End { Return, Escape, Close };
  struct Case {
    End end;
    const char* kept;
    int changes;
  };
  for (const Case& c : {Case{End::Return, "640; 400", 1}, Case{End::Escape, "800; 500", 0},
                        Case{End::Close, "640; 400", 1}}) {
    SCOPED_TRACE(c.end == End::Return ? "Return" : c.end == End::Escape ? "Escape" : "closed");
    ToolkitComplaints complaints;
    auto dialog = std::make_unique<GridEditDialog>();
    ASSERT_TRUE(dialog->Create(kGridDialog));
    CXTPPropertyGrid grid;
    ASSERT_TRUE(grid.Create(CRect(7, 7, 380, 200), dialog.get(), 1074));
    grid.SetPropertySort(xtpGridSortNoSort);
    CXTPPropertyGridItem* category = grid.AddCategory("Plot settings");
    CXTPPropertyGridItem* size = category->AddChildItem(new CXTPPropertyGridItem("Report plot size", "800; 500"));
    category->Expand();
    grid.Invalidate();
    dialog->ShowWindow(SW_SHOW);
    ASSERT_TRUE(ToolkitWidgetShows(grid, [](const std::string& s) { return Contains(s, "Report plot size=800; 500"); }))
        << ui::wx::DescribeWidget(grid);
    wxPGProperty* property = ui::wx::ToolkitGridPropertyOf(grid, size);
    ASSERT_NE(property, nullptr);
    wxPropertyGrid* pg = property->GetGrid();
    const wxWeakRef<wxWindow> widget(ui::wx::WxPeer::Of(&grid)->Widget());
    // The item's editor, opened as a click on its value opens it, then
    // given the new text as typing gives it (a change of the field).
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return pg->IsShownOnScreen(); }, 30000));
    pg->SelectProperty(property, true);
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return pg->GetEditorControl() != nullptr; }, 30000));
    auto* editor = dynamic_cast<wxTextCtrl*>(pg->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetValue("640; 400");
    ASSERT_TRUE(pg->IsEditorsValueModified());
    if (c.end != End::Close) {
      // The key as the toolkit hands it round: the dialog's windows see it
      // first (where Return would press Close and Escape Cancel), then the
      // editor, whose Return is its field's activation.
      wxKeyEvent key(wxEVT_CHAR_HOOK);
      key.m_keyCode = c.end == End::Return ? WXK_RETURN : WXK_ESCAPE;
      key.SetEventObject(editor);
      editor->GetEventHandler()->ProcessEvent(key);
      // Return goes on to the editor; Escape has dropped the edit on the way.
      EXPECT_EQ(key.GetSkipped(), c.end == End::Return);
      if (key.GetSkipped()) {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
        enter.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(enter);
      }
      ui::wx::RunLoopUntil([] { return false; }, 200);
      EXPECT_FALSE(pg->IsEditorsValueModified());
      ASSERT_NE(dialog->GetSafeHwnd(), nullptr) << "the key ended the dialog";
      EXPECT_TRUE(dialog->IsWindowVisible());
    }
    EXPECT_EQ(size->GetValue(), CString(c.end == End::Close ? "800; 500" : c.kept));
    // The dialog goes with the editor still open in the Close case.
    if (dialog->GetSafeHwnd() != nullptr) dialog->DestroyWindow();
    EXPECT_EQ(size->GetValue(), CString(c.kept));
    EXPECT_EQ(dialog->changes, c.changes);
    dialog.reset();
    // The widgets go once the loop is idle; their last events (the grid's
    // destructor ends its editor) reach no one.
    EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return widget == nullptr; }, 30000));
    EXPECT_TRUE(complaints.lines.empty()) << complaints.lines.front();
  }
  ui::DialogTemplates::Remove(kGridDialog);
}

// ---- rich edit ----

// A frame that counts the change notifications of its rich edit field.
class RichEditHost : public CFrameWnd {
public:
  int changes = 0;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++changes;
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

// A title's rich edit field edited in the widget as typing edits it: the
// whole text selected and replaced (the widget takes the selection away
// before the new text comes, and tells only of the new text), then a line
// added at its end. The field's model holds the widget's text each time,
// keeping the untouched text's format, and its parent hears that the text
// changed, as a page that enables Apply on it needs.
TEST(WxScreenToolkit, TextTypedOverARichEditsSelectionReachesItsModelAndItsParentHears) {
  TOOLKIT_SCREEN_OR_SKIP();
  RichEditHost frame;
  ASSERT_TRUE(frame.Create(nullptr, "Header", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 420, 220)));
  frame.ShowWindow(SW_SHOW);
  CRichEditCtrl edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 400, 160), &frame, 12146));
  edit.SetWindowText("Scores Comp[1] vs. Comp[2]");
  ASSERT_TRUE(ToolkitWidgetShows(edit, [](const std::string& s) { return Contains(s, "text=Scores Comp[1] vs. Comp[2]"); }))
      << ui::wx::DescribeWidget(edit);
  EXPECT_EQ(frame.changes, 0) << "the program's own text is no user's change";
  auto* rich = dynamic_cast<wxRichTextCtrl*>(ui::wx::WxPeer::Of(&edit)->Widget());
  ASSERT_NE(rich, nullptr);
  rich->SelectAll();
  rich->DeleteSelection();
  rich->WriteText("Iris scores");
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return edit.GetText() == CString("Iris scores"); }, 30000))
      << "the field holds \"" << edit.GetText().GetString() << "\"";
  EXPECT_GT(frame.changes, 0) << "the parent heard of no change";
  const int before = frame.changes;
  rich->SetInsertionPointEnd();
  rich->Newline();
  rich->WriteText("PCA");
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return edit.GetText() == CString("Iris scores\r\nPCA"); }, 30000))
      << "the field holds \"" << edit.GetText().GetString() << "\"";
  EXPECT_GT(frame.changes, before);
  edit.DestroyWindow();
  frame.DestroyWindow();
}

// ---- report control ----

class ToolkitKindItem : public CXTPReportRecordItemText {
public:
  using CXTPReportRecordItemText::CXTPReportRecordItemText;
  void OnConstraintChanged(CXTPReportRow*, CXTPReportRecordItemConstraint* constraint) override {
    m_value = constraint->m_strConstraint;
  }
};

// A frame at place showing an editable report that fills most of it.
bool BuildEditableReport(ToolkitHostFrame& frame, CXTPReportControl& report, const char* title, const CRect& place,
                         UINT id) {
  if (!frame.Build(title, place) || !report.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 240), &frame, id))
    return false;
  report.AllowEdit(TRUE);
  return true;
}

TEST(WxScreenToolkit, ReportControlTogglesPicksAndEditsReachTheRecordsAndSortingReachesTheWidget) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  CXTPReportControl report;
  ASSERT_TRUE(BuildEditableReport(frame, report, "Report", CRect(380, 0, 780, 260), 101));
  report.AddColumn(new CXTPReportColumn(0, "Name", 120));
  report.AddColumn(new CXTPReportColumn(1, "Size", 60));
  report.AddColumn(new CXTPReportColumn(2, "On", 40));
  CXTPReportColumn* kind = report.AddColumn(new CXTPReportColumn(3, "Kind", 80));
  kind->GetEditOptions()->GetConstraints()->AddConstraint("X");
  kind->GetEditOptions()->GetConstraints()->AddConstraint("Y");
  const char* names[] = {"beta", "alpha", "gamma"};
  for (int i = 0; i < 3; ++i) {
    auto* record = new CXTPReportRecord;
    record->AddItem(new CXTPReportRecordItemText(names[i]));
    record->AddItem(new CXTPReportRecordItemNumber(i + 1));
    CXTPReportRecordItem* check = record->AddItem(new CXTPReportRecordItemText(""));
    check->HasCheckbox(TRUE);
    record->AddItem(new ToolkitKindItem("X"));
    report.AddRecord(record);
  }
  // A footer record, hidden until the control shows footer rows.
  auto* total = new CXTPReportRecord;
  total->AddItem(new CXTPReportRecordItemText("total"));
  total->AddItem(new CXTPReportRecordItemNumber(6));
  report.GetFooterRecords()->Add(total);
  report.Populate();
  const std::string first = "wxDataViewListCtrl [Name | Size | On toggle | Kind choice]\nbeta|1|[ ]|X\nalpha|2|[ ]|X\ngamma|3|[ ]|X";
  ASSERT_TRUE(ToolkitWidgetShows(report, [&](const std::string& s) { return s == first; })) << ui::wx::DescribeWidget(report);

  // The user's toggle, pick and edit, as the renderers end them: the
  // store holds the new value and the control says so.
  auto* list = dynamic_cast<wxDataViewListCtrl*>(ui::wx::WxPeer::Of(&report)->Widget());
  ASSERT_NE(list, nullptr);
  auto userChanges = [&](int row, int column, const wxVariant& value) {
    list->GetStore()->SetValueByRow(value, static_cast<unsigned>(row), static_cast<unsigned>(column));
    wxDataViewEvent e(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, list, list->GetColumn(static_cast<unsigned>(column)), list->RowToItem(row));
    list->ProcessWindowEvent(e);
  };
  userChanges(1, 2, wxVariant(true));
  userChanges(2, 3, wxVariant(wxString("Y")));
  userChanges(0, 0, wxVariant(wxString("delta")));
  EXPECT_EQ(report.GetRow(1)->GetRecord()->GetItem(2)->IsChecked(), TRUE);
  EXPECT_EQ(static_cast<ToolkitKindItem*>(report.GetRow(2)->GetRecord()->GetItem(3))->GetValue(), CString("Y"));
  EXPECT_EQ(static_cast<CXTPReportRecordItemText*>(report.GetRow(0)->GetRecord()->GetItem(0))->GetValue(), CString("delta"));
  EXPECT_EQ(CountNotes(frame, WM_NOTIFY, XTP_NM_REPORT_CHECKED), 1);
  EXPECT_EQ(CountNotes(frame, WM_NOTIFY, XTP_NM_REPORT_VALUECHANGED), 2);
  // A number column refuses a text that is no number: the widget shows
  // the model's value again.
  userChanges(0, 1, wxVariant(wxString("many")));
  const std::string edited = "wxDataViewListCtrl [Name | Size | On toggle | Kind choice]\ndelta|1|[ ]|X\nalpha|2|[x]|X\ngamma|3|[ ]|Y";
  EXPECT_TRUE(ToolkitWidgetShows(report, [&](const std::string& s) { return s == edited; })) << ui::wx::DescribeWidget(report);

  // A header click in the widget sorts the model; the rows follow, and the
  // selection the user made stays with its record.
  list->SelectRow(1);
  wxDataViewEvent selection(wxEVT_DATAVIEW_SELECTION_CHANGED, list, list->RowToItem(1));
  list->ProcessWindowEvent(selection);
  ASSERT_EQ(report.GetSelectedRows().size(), 1u);
  EXPECT_EQ(report.GetSelectedRows()[0]->GetRecord(), report.GetRecords()->GetAt(1));
  wxDataViewEvent header(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, list, list->GetColumn(0), wxDataViewItem());
  list->ProcessWindowEvent(header);
  const std::string sorted =
      "wxDataViewListCtrl [Name \u25B2 | Size | On toggle | Kind choice]\n*alpha|2|[x]|X\ndelta|1|[ ]|X\ngamma|3|[ ]|Y";
  EXPECT_TRUE(ToolkitWidgetShows(report, [&](const std::string& s) { return s == sorted; })) << ui::wx::DescribeWidget(report);
  report.ShowFooterRows(TRUE);
  report.Populate();
  EXPECT_TRUE(ToolkitWidgetShows(report, [&](const std::string& s) { return s == sorted + "\ntotal|6|[ ]|"; }))
      << ui::wx::DescribeWidget(report);
  report.DestroyWindow();
  frame.DestroyWindow();
}

// A cell whose item holds its own list is edited with that list (the
// rows of one column may offer different entries); a row without one
// starts no editor. Keys pressed in the list and a right click on a row
// reach the model, which tells its parent.
TEST(WxScreenToolkit, ReportCellsOfferTheirOwnListsAndKeysAndRightClicksReachTheParent) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  CXTPReportControl report;
  ASSERT_TRUE(BuildEditableReport(frame, report, "Report lists", CRect(380, 280, 780, 540), 102));
  report.AddColumn(new CXTPReportColumn(0, "Series", 120));
  const std::vector<std::vector<const char*>> lists = {{"t", "u"}, {"DModX", "DModXPS+", "PModX"}, {}};
  for (const auto& entries : lists) {
    auto* record = new CXTPReportRecord;
    CXTPReportRecordItem* item = record->AddItem(new ToolkitKindItem(entries.empty() ? "N/A" : entries.front()));
    for (const char* entry : entries) item->GetEditOptions(nullptr)->GetConstraints()->AddConstraint(entry);
    report.AddRecord(record);
  }
  report.Populate();
  const std::string shown = "wxDataViewListCtrl [Series choice]\nt\nDModX\nN/A";
  ASSERT_TRUE(ToolkitWidgetShows(report, [&](const std::string& s) { return s == shown; })) << ui::wx::DescribeWidget(report);

  auto* list = dynamic_cast<wxDataViewListCtrl*>(ui::wx::WxPeer::Of(&report)->Widget());
  ASSERT_NE(list, nullptr);
  // The list GTK opens over a cell while it is edited.
  auto openList = [&]() -> GtkComboBox* {
    GList* children = gtk_container_get_children(GTK_CONTAINER(list->GtkGetTreeView()));
    GtkComboBox* found = nullptr;
    for (GList* c = children; c != nullptr; c = c->next)
      if (GTK_IS_COMBO_BOX(c->data)) found = GTK_COMBO_BOX(c->data);
    g_list_free(children);
    return found;
  };
  auto entriesOf = [](GtkComboBox* combo) {
    std::vector<std::string> entries;
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    GtkTreeIter it;
    for (bool more = gtk_tree_model_get_iter_first(model, &it); more; more = gtk_tree_model_iter_next(model, &it)) {
      gchar* text = nullptr;
      gtk_tree_model_get(model, &it, 0, &text, -1);
      entries.emplace_back(text != nullptr ? text : "");
      g_free(text);
    }
    return entries;
  };
  // The second row's list holds the second row's entries, its own chosen;
  // picking one reaches that row's item.
  list->SetFocus();
  list->EditItem(list->RowToItem(1), list->GetColumn(0));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return openList() != nullptr; }, 30000));
  GtkComboBox* combo = openList();
  EXPECT_EQ(entriesOf(combo), (std::vector<std::string>{"DModX", "DModXPS+", "PModX"}));
  EXPECT_EQ(gtk_combo_box_get_active(combo), 0);
  gtk_combo_box_set_active(combo, 2);
  gtk_cell_editable_editing_done(GTK_CELL_EDITABLE(combo));
  EXPECT_TRUE(ToolkitWidgetShows(report, [](const std::string& s) { return Contains(s, "\nPModX\n"); }))
      << ui::wx::DescribeWidget(report);
  EXPECT_EQ(static_cast<ToolkitKindItem*>(report.GetRow(1)->GetRecord()->GetItem(0))->GetValue(), CString("PModX"));
  EXPECT_EQ(CountNotes(frame, WM_NOTIFY, XTP_NM_REPORT_VALUECHANGED), 1);
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return openList() == nullptr; }, 30000));
  // The first row's list holds its own two entries.
  list->EditItem(list->RowToItem(0), list->GetColumn(0));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return openList() != nullptr; }, 30000));
  EXPECT_EQ(entriesOf(openList()), (std::vector<std::string>{"t", "u"}));
  gtk_cell_editable_editing_done(GTK_CELL_EDITABLE(openList()));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return openList() == nullptr; }, 30000));
  EXPECT_EQ(static_cast<ToolkitKindItem*>(report.GetRow(0)->GetRecord()->GetItem(0))->GetValue(), CString("t"));

  // The Delete key in the list, and a right click on a row.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  key.SetEventObject(list->GetMainWindow());
  list->GetMainWindow()->ProcessWindowEvent(key);
  EXPECT_EQ(frame.keys, std::vector<UINT>{VK_DELETE});
  wxDataViewEvent menu(wxEVT_DATAVIEW_ITEM_CONTEXT_MENU, list, list->GetColumn(0), list->RowToItem(0));
  list->ProcessWindowEvent(menu);
  EXPECT_EQ(CountNotes(frame, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(report.GetSafeHwnd())), 1);
  report.DestroyWindow();
  frame.DestroyWindow();
}

// ---- task panel ----

TEST(WxScreenToolkit, TaskPanelGroupsArePanesWhoseLinksAndFoldingReachTheModel) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Tasks", CRect(0, 320, 260, 600)));
  CXTPTaskPanel panel;
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 260), &frame, 102));
  CXTPTaskPanelGroup* tasks = panel.AddGroup(1);
  tasks->SetCaption("Tasks");
  tasks->AddLinkItem(10)->SetCaption("Open");
  CXTPTaskPanelGroupItem* save = tasks->AddLinkItem(11);
  save->SetCaption("Save");
  save->SetTooltip("Save the project");
  save->SetEnabled(FALSE);
  tasks->AddTextItem("Pick a task");
  CXTPTaskPanelGroup* details = panel.AddGroup(2);
  details->SetCaption("Details");
  details->SetSpecialGroup();
  details->AddTextItem("None");
  details->SetExpanded(FALSE);
  // A control item hosts a window of the panel's: its widget goes into
  // the group's pane.
  CWnd hosted;
  ASSERT_TRUE(hosted.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), &panel, 105));
  CXTPTaskPanelGroup* tools = panel.AddGroup(3);
  tools->SetCaption("Tools");
  tools->AddControlItem(hosted.GetSafeHwnd());
  panel.Reposition();
  const std::string first =
      "wxCollapsiblePanes | Tasks [+] link Open link Save (disabled) text Pick a task | Details [-] text None | Tools [+] control";
  ASSERT_TRUE(ToolkitWidgetShows(panel, [&](const std::string& s) { return s == first; })) << ui::wx::DescribeWidget(panel);

  wxWindow* hostedWidget = ui::wx::WxPeer::Of(&hosted)->Widget();
  ASSERT_NE(hostedWidget, nullptr);
  EXPECT_EQ(hostedWidget->GetParent(), ui::wx::ToolkitTaskPaneOf(panel, tools)->GetPane());

  // A click on the link: the owner is told which item.
  wxHyperlinkCtrl* open = ui::wx::ToolkitTaskLinkOf(panel, tasks->GetAt(0));
  ASSERT_NE(open, nullptr);
  // The tips the pointer shows: the item's description, else the link's
  // text, never the address the link is made with (a GTK link button
  // without a tip shows its address).
  EXPECT_EQ(open->GetToolTipText(), "Open");
  ASSERT_NE(ui::wx::ToolkitTaskLinkOf(panel, save), nullptr);
  EXPECT_EQ(ui::wx::ToolkitTaskLinkOf(panel, save)->GetToolTipText(), "Save the project");
  gchar* nativeTip = gtk_widget_get_tooltip_text(open->GetHandle());
  EXPECT_STREQ(nativeTip, "Open");
  g_free(nativeTip);
  wxHyperlinkEvent click(open, open->GetId(), open->GetURL());
  open->GetEventHandler()->ProcessEvent(click);
  ASSERT_EQ(CountNotes(frame, XTPWM_TASKPANEL_NOTIFY, XTP_TPN_CLICK), 1);
  EXPECT_EQ(reinterpret_cast<CXTPTaskPanelGroupItem*>(frame.notes.back().item)->GetID(), 10u);

  // The user folds a pane: the group folds; the model unfolds the other.
  wxCollapsiblePane* pane = ui::wx::ToolkitTaskPaneOf(panel, tasks);
  ASSERT_NE(pane, nullptr);
  pane->Collapse(true);
  wxCollapsiblePaneEvent folded(pane, pane->GetId(), true);
  pane->GetEventHandler()->ProcessEvent(folded);
  EXPECT_EQ(tasks->IsExpanded(), FALSE);
  EXPECT_EQ(CountNotes(frame, XTPWM_TASKPANEL_NOTIFY, XTP_TPN_GROUPEXPANDED), 1);
  details->SetExpanded(TRUE);
  save->SetEnabled(TRUE);
  EXPECT_TRUE(ToolkitWidgetShows(panel, [](const std::string& s) {
    return Contains(s, "Tasks [-] link Open link Save text") && Contains(s, "Details [+]");
  })) << ui::wx::DescribeWidget(panel);

  // The group's items made anew with the same captions, as a pane that
  // rebuilds its rows makes them: the links are the new items', enabled as
  // they are, and a click on one is told with it. A link of no command
  // that cannot be clicked is the group's caption text.
  tasks->RemoveAllItems();
  CXTPTaskPanelGroupItem* reopened = tasks->AddLinkItem(10);
  reopened->SetCaption("Open");
  tasks->AddLinkItem(11)->SetCaption("Save");
  tasks->AddTextItem("Pick a task");
  panel.Reposition();
  EXPECT_TRUE(ToolkitWidgetShows(panel, [&](const std::string& s) {
    return Contains(s, "Tasks [-] link Open link Save text Pick a task") && ui::wx::ToolkitTaskLinkOf(panel, reopened);
  })) << ui::wx::DescribeWidget(panel);
  wxHyperlinkCtrl* reopenedLink = ui::wx::ToolkitTaskLinkOf(panel, reopened);
  ASSERT_NE(reopenedLink, nullptr);
  EXPECT_TRUE(reopenedLink->IsEnabled());
  wxHyperlinkEvent again(reopenedLink, reopenedLink->GetId(), reopenedLink->GetURL());
  reopenedLink->GetEventHandler()->ProcessEvent(again);
  ASSERT_EQ(CountNotes(frame, XTPWM_TASKPANEL_NOTIFY, XTP_TPN_CLICK), 2);
  EXPECT_EQ(reinterpret_cast<CXTPTaskPanelGroupItem*>(frame.notes.back().item), reopened);
  CXTPTaskPanelGroupItem* heading = details->AddLinkItem(0);
  heading->SetCaption("Show/hide:");
  heading->SetEnabled(FALSE);
  panel.Reposition();
  EXPECT_TRUE(ToolkitWidgetShows(panel, [](const std::string& s) { return Contains(s, "text None text Show/hide:"); }))
      << ui::wx::DescribeWidget(panel);
  hosted.DestroyWindow();
  panel.DestroyWindow();
  frame.DestroyWindow();
}

// A window a group hosts that lays its controls out in whatever width it
// is given, as a form does.
class TaskGroupForm : public CWnd {
public:
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Dialog; }
};
// A theme that keeps no margin round the groups (the panel's own room is
// less than the pane's borders take on the screen).
class NoMarginTaskTheme : public CXTPTaskPanelPaintManager {
public:
  NoMarginTaskTheme() { m_margin = 0; }
  void RefreshMetrics() override {
    CXTPTaskPanelPaintManager::RefreshMetrics();
    m_margin = 0;
  }
};

// A form in a group takes the width its pane leaves it inside the pane's
// borders, which in a theme of narrow margins is less than the model gives
// it: the model lays it out in no more than the width shown, so that a
// control the form keeps at its right edge is not cut there.
TEST(WxScreenToolkit, AFormInATaskGroupIsLaidOutInTheWidthItsPaneShows) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Form", CRect(600, 320, 860, 600)));
  CXTPTaskPanel panel;
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 260), &frame, 107));
  TaskGroupForm form;
  ASSERT_TRUE(form.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 60), &panel, 108));
  panel.SetCustomTheme(new NoMarginTaskTheme);
  CXTPTaskPanelGroup* group = panel.AddGroup(1);
  group->SetCaption("Find");
  group->AddControlItem(form.GetSafeHwnd());
  panel.Reposition();
  int shown = -1, laidOut = -1;
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        ui::wx::WxPeer* peer = ui::wx::WxPeer::Of(&form);
        wxWindow* widget = peer != nullptr ? peer->Widget() : nullptr;
        if (widget == nullptr || !widget->IsShownOnScreen()) return false;
        shown = widget->GetSize().x;
        laidOut = form.GetRectInParent().Width();
        return shown > 100 && laidOut <= shown;
      },
      30000))
      << "the form shows " << shown << " pixels wide and is laid out in " << laidOut;
  EXPECT_GE(laidOut, shown - 8) << "the form is laid out in much less than it shows";
  form.DestroyWindow();
  panel.DestroyWindow();
  frame.DestroyWindow();
}

// A panel whose theme gives its first group a remove sign, and that keeps
// the button releases the carrier sends it.
class RemoveSignTheme : public CXTPTaskPanelPaintManager {
public:
  XTPTaskPanelCaptionSign GetCaptionSign(CXTPTaskPanelGroup* group) override {
    return group != nullptr && group->GetID() == 1 ? xtpTaskCaptionSignRemove : xtpTaskCaptionSignExpand;
  }
  CRect GetCaptionSignRect(CXTPTaskPanelGroup* group, CRect caption) override {
    if (GetCaptionSign(group) != xtpTaskCaptionSignRemove) return CXTPTaskPanelPaintManager::GetCaptionSignRect(group, caption);
    return CRect(caption.right - 23, caption.top + 2, caption.right - 6, caption.bottom - 2);
  }
};
class ReleaseKeepingPanel : public CXTPTaskPanel {
public:
  std::vector<CPoint> releases;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONUP) releases.emplace_back(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return CXTPTaskPanel::WindowProc(message, wParam, lParam);
  }
};

// A group its theme gives a remove sign shows a button over its caption row;
// a click on it reaches the model as a release at the sign's box, and
// groups with the opening sign have no such button.
TEST(WxScreenToolkit, ATaskGroupsRemoveSignIsAButtonWhoseClickReachesTheModelAtTheSign) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Remove", CRect(300, 320, 560, 600)));
  ReleaseKeepingPanel panel;
  ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 260), &frame, 106));
  panel.SetCustomTheme(new RemoveSignTheme);
  TaskGroupForm form;
  ASSERT_TRUE(form.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 60), &panel, 109));
  CXTPTaskPanelGroup* first = panel.AddGroup(1);
  first->SetCaption("Find");
  first->AddControlItem(form.GetSafeHwnd());
  CXTPTaskPanelGroup* last = panel.AddGroup(2);
  last->SetCaption("And...");
  last->SetExpanded(FALSE);
  panel.Reposition();
  ASSERT_TRUE(ToolkitWidgetShows(panel, [](const std::string& s) {
    return s == "wxCollapsiblePanes | Find [+] (remove) control | And... [-]";
  })) << ui::wx::DescribeWidget(panel);
  EXPECT_EQ(ui::wx::ToolkitTaskRemoveButtonOf(panel, last), nullptr);
  wxWindow* button = ui::wx::ToolkitTaskRemoveButtonOf(panel, first);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsShownOnScreen());
  // Over the right end of the caption row, once laid out, so that the
  // pane keeps its whole width (it may rise into the margin above the
  // pane, 4 pixels).
  wxRect paneRect, buttonRect;
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        paneRect = ui::wx::ToolkitTaskPaneOf(panel, first)->GetScreenRect();
        buttonRect = button->GetScreenRect();
        return buttonRect.GetRight() <= paneRect.GetRight() && buttonRect.GetLeft() > paneRect.x + paneRect.width / 2 &&
               buttonRect.GetTop() >= paneRect.GetTop() - 4 && buttonRect.GetBottom() < paneRect.GetTop() + 30;
      },
      30000))
      << "pane at " << paneRect.x << "," << paneRect.y << " " << paneRect.width << "x" << paneRect.height
      << ", button at " << buttonRect.x << "," << buttonRect.y;
  // Within the caption row: the open group's form below it keeps the top
  // of its first control uncovered.
  ui::wx::WxPeer* formPeer = ui::wx::WxPeer::Of(&form);
  ASSERT_NE(formPeer, nullptr);
  ASSERT_NE(formPeer->Widget(), nullptr);
  wxRect formRect;
  EXPECT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        formRect = formPeer->Widget()->GetScreenRect();
        buttonRect = button->GetScreenRect();
        return formPeer->Widget()->IsShownOnScreen() && buttonRect.GetBottom() < formRect.GetTop();
      },
      30000))
      << "the remove button reaches down to " << buttonRect.GetBottom() << ", the form begins at " << formRect.GetTop();

  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !panel.releases.empty(); }, 30000)) << "no release reached the panel";
  const CRect sign = panel.GetPaintManager()->GetCaptionSignRect(first, first->GetCaptionRect());
  EXPECT_EQ(panel.releases.front(), sign.CenterPoint());
  EXPECT_TRUE(first->GetCaptionRect().PtInRect(panel.releases.front()));
  form.DestroyWindow();
  panel.DestroyWindow();
  frame.DestroyWindow();
}

// ---- syntax editor ----

TEST(WxScreenToolkit, SyntaxEditorColoursAsTheModelAndTypingAndUndoAreTheModels) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Source", CRect(280, 320, 680, 560)));
  CXTPSyntaxEditCtrl edit;
  ASSERT_TRUE(edit.Create(&frame, CRect(0, 0, 380, 220), 103));
  edit.SetFileExt(".htm");
  const std::string page = "<html><body class=\"a\" id='b' width=12>x &amp; y<!-- note --></body></html>\n";
  edit.SetText(page.c_str());
  ASSERT_TRUE(ToolkitWidgetShows(edit, [&](const std::string& s) { return s == "wxStyledTextCtrl lexer=html text=" + page; }))
      << ui::wx::DescribeWidget(edit);
  // The lexer's styles are the ones the model's tokenizer gives headless.
  auto digits = [](const std::vector<unsigned char>& styles) {
    std::string out;
    for (unsigned char s : styles) out += static_cast<char>(s < 10 ? '0' + s : 'a' + s - 10);
    return out;
  };
  EXPECT_EQ(digits(ui::wx::ToolkitSyntaxStylesOf(edit)), digits(edit.GetStyles())) << page;

  // Typing in the widget is an edit of the model at the same place.
  auto* stc = dynamic_cast<wxStyledTextCtrl*>(ui::wx::WxPeer::Of(&edit)->Widget());
  ASSERT_NE(stc, nullptr);
  stc->InsertText(6, "<p>");
  EXPECT_EQ(edit.GetText().str(), "<html><p><body" + page.substr(11));
  EXPECT_EQ(edit.IsModified(), TRUE);
  stc->DeleteRange(0, 6);
  EXPECT_EQ(edit.GetText().str(), "<p><body" + page.substr(11));
  // Undo is the model's, and the widget shows its text.
  ASSERT_EQ(edit.Undo(), TRUE);
  EXPECT_TRUE(ToolkitWidgetShows(edit, [&](const std::string& s) { return Contains(s, "text=<html><p><body"); }))
      << ui::wx::DescribeWidget(edit);
  ASSERT_EQ(edit.Undo(), TRUE);
  EXPECT_TRUE(ToolkitWidgetShows(edit, [&](const std::string& s) { return s == "wxStyledTextCtrl lexer=html text=" + page; }))
      << ui::wx::DescribeWidget(edit);
  EXPECT_EQ(edit.IsModified(), FALSE);
  edit.DestroyWindow();
  frame.DestroyWindow();
}

// ---- popup control ----

TEST(WxScreenToolkit, PopupControlPlacedByItsCornerIsCentredWhereTheModelSays) {
  TOOLKIT_SCREEN_OR_SKIP();
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Owner", CRect(700, 320, 900, 420)));
  CXTPPopupControl popup;
  popup.SetPopupSize(CSize(330, 74));
  const int x = 600, y = 500;
  popup.SetPopupPos(CPoint(x + 165, y + 37));
  popup.SetTransparency(200);
  popup.SetPopupAnimation(xtpPopupAnimationNone);
  popup.SetShowDelay(-1);
  popup.AddItem(new CXTPPopupItem(CRect(10, 10, 300, 30), "Model fitted"));
  ASSERT_TRUE(popup.Show(&frame));
  ui::wx::ScreenRect r;
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return ui::wx::GetScreenRect(popup, r) && r.width == 330; }, 30000));
  EXPECT_EQ(r.x + r.width / 2, x);
  EXPECT_EQ(r.y + r.height / 2, y);
  EXPECT_TRUE(Contains(ui::wx::DescribeWidget(popup), "wxPopupWindow shown 435 463 330 74 alpha 200"))
      << ui::wx::DescribeWidget(popup);
  popup.Close();
  EXPECT_EQ(ui::wx::DescribeWidget(popup), "none");
  frame.DestroyWindow();
}

// ---- task dialog and markup page: the model's drawing on screen ----

// A screenshot of the screen, kept for the checks.
class ToolkitShot {
public:
  bool Take() {
    Release();
    ui::wx::FlushDisplay();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ozwx-toolkit-" + std::to_string(getpid()) + ".png");
    if (std::system(("import -window root '" + path.string() + "'").c_str()) != 0) return false;
    m_surface = cairo_image_surface_create_from_png(path.string().c_str());
    if (std::getenv("OZ_KEEP_SHOT")) std::filesystem::copy_file(path, std::getenv("OZ_KEEP_SHOT"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
    return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
  }
  ~ToolkitShot() { Release(); }
  // Dark pixels (text) inside r.
  int Ink(const CRect& r) const {
    int n = 0;
    const int w = cairo_image_surface_get_width(m_surface), h = cairo_image_surface_get_height(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = std::max<int>(0, r.top); y < std::min<int>(h, r.bottom); ++y)
      for (int x = std::max<int>(0, r.left); x < std::min<int>(w, r.right); ++x) {
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 400 ? 1 : 0;
      }
    return n;
  }

private:
  void Release() {
    if (m_surface != nullptr) cairo_surface_destroy(m_surface);
    m_surface = nullptr;
  }
  cairo_surface_t* m_surface = nullptr;
};

bool ToolkitHasTools() { return std::system("command -v import >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0; }

class ToolkitScreenTaskDialog : public CXTPTaskDialog {
public:
  using CXTPTaskDialog::CXTPTaskDialog;
  std::function<void(ToolkitScreenTaskDialog&)> onShown;
  std::function<void()> onExpanded;

protected:
  void OnExpandoButtonClicked(BOOL expanded) override {
    CXTPTaskDialog::OnExpandoButtonClicked(expanded);
    // The click's answer: the next step runs once the loop is free again.
    if (onExpanded) ui::wx::CallOnUiThread(onExpanded);
  }
  BOOL OnInitDialog() override {
    // Once the dialog is on screen, inside its modal loop.
    ui::wx::CallOnUiThread([this] { onShown(*this); });
    return CXTPTaskDialog::OnInitDialog();
  }
};

// Runs step from the dialog's modal loop once the screen shows its main
// instruction (asking again after the loop's turn until then, a cap only a
// hang meets), with its layout, its place on the screen and that shot.
void ToolkitWhenTaskDialogDrawn(
    CXTPTaskDialog& d,
    const std::function<void(const CXTPTaskDialog::Layout&, const ui::wx::ScreenRect&, ToolkitShot&)>& step) {
  auto tries = std::make_shared<int>(0);
  ui::wx::CallOnUiThreadWhen(
      [&d, tries] {
        ui::wx::ScreenRect r;
        ToolkitShot shot;
        if (!ui::wx::GetScreenRect(d, r) || !shot.Take()) return false;
        return shot.Ink(ToolkitOnScreen(d.ComputeLayout().mainInstruction, r)) > 0 || ++*tries >= 3000;
      },
      [&d, step] {
        ui::wx::ScreenRect r;
        ToolkitShot shot;
        const CXTPTaskDialog::Layout layout = d.ComputeLayout();
        ui::wx::GetScreenRect(d, r);
        shot.Take();
        step(layout, r, shot);
      });
}

TEST(WxScreenToolkit, TaskDialogShowsItsOwnDrawingAndARealClickOnACommandLinkOrReturnIsTheAnswer) {
  TOOLKIT_SCREEN_OR_SKIP();
  if (!ToolkitHasTools()) GTEST_SKIP() << "import (ImageMagick) or xdotool is missing";
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Owner", CRect(0, 0, 500, 400)));
  ToolkitScreenTaskDialog dialog(&frame);
  dialog.SetWindowTitle("Ozmira");
  dialog.SetMainInstruction("The project has unsaved changes");
  dialog.SetContent("Save them before closing?");
  dialog.EnableCommandLinks();
  dialog.AddButton("Save\nKeep the changes", 201);
  dialog.AddButton("Discard\nLose the changes", 202);
  dialog.AddButton("Review\nShow the changes first", 203);
  dialog.SetCommonButtons(TDCBF_CANCEL_BUTTON);
  dialog.AddRadioButton("This project", 301);
  dialog.AddRadioButton("All projects", 302);
  dialog.SetDefaultRadioButton(302);
  dialog.SetFooter("Changes are kept in the project file.");
  dialog.SetExpandedInformation("Three lists were changed.");
  dialog.ExpandFooterArea();
  dialog.SetWidth(240, TRUE);
  int inkInstruction = -1, inkContent = -1, inkFooter = -1, inkBlank = -1;
  CSize grownTo;
  std::string describe;
  dialog.onShown = [&](ToolkitScreenTaskDialog& d) {
    ToolkitWhenTaskDialogDrawn(d, [&](const CXTPTaskDialog::Layout& layout, const ui::wx::ScreenRect& r, ToolkitShot& shot) {
      describe = ui::wx::DescribeWidget(d);
      inkInstruction = shot.Ink(ToolkitOnScreen(layout.mainInstruction, r));
      inkContent = shot.Ink(ToolkitOnScreen(layout.content, r));
      inkFooter = shot.Ink(ToolkitOnScreen(layout.footer, r));
      // Between the content and the first radio button nothing is drawn.
      inkBlank = shot.Ink(ToolkitOnScreen(
          CRect(layout.content.left, layout.content.bottom + 1, layout.content.right, layout.radios.front().rect.top - 1), r));
      // A real click on the expand control: the dialog grows to the
      // layout's new size; then one on the second command link.
      const CPoint expando = ToolkitOnScreen(layout.expando, r).CenterPoint();
      d.onExpanded = [&] {
        ui::wx::FlushDisplay();
        ui::wx::ScreenRect now;
        if (ui::wx::GetScreenRect(d, now)) grownTo = CSize(now.width, now.height);
        const CRect link = ToolkitOnScreen(d.ComputeLayout().commandLinks[1].rect, now);
        std::system(("xdotool mousemove " + std::to_string(link.CenterPoint().x) + " " + std::to_string(link.CenterPoint().y) +
                     " click 1").c_str());
      };
      std::system(("xdotool mousemove " + std::to_string(expando.x) + " " + std::to_string(expando.y) + " click 1").c_str());
    });
  };
  EXPECT_EQ(dialog.DoModal(), 202);
  EXPECT_EQ(dialog.GetSelectedRadioButtonId(), 302);
  EXPECT_TRUE(dialog.IsExpanded());
  EXPECT_EQ(grownTo, dialog.ComputeLayout().client);
  EXPECT_EQ(describe.rfind("wxDialog painted \"Ozmira\"", 0), 0u) << describe;
  EXPECT_GT(inkInstruction, 20);
  EXPECT_GT(inkContent, 20);
  EXPECT_GT(inkFooter, 20);
  EXPECT_EQ(inkBlank, 0);

  // Return answers with the default button, as in any dialog: the buttons
  // are painted, not windows of their own. The key goes first; the click on
  // Cancel behind it in the server's queue ends the dialog only when the
  // key did not.
  ToolkitScreenTaskDialog warning(&frame);
  warning.SetWindowTitle("Ozmira");
  warning.SetMainInstruction("Illegal value");
  warning.SetContent("Valid percentage values are greater than 0 and less or equal to 100.");
  warning.AddButton("Retry", 204);
  warning.SetCommonButtons(TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON);
  warning.SetDefaultButton(204);
  warning.onShown = [&](ToolkitScreenTaskDialog& d) {
    ToolkitWhenTaskDialogDrawn(d, [](const CXTPTaskDialog::Layout& layout, const ui::wx::ScreenRect& r, ToolkitShot&) {
      CPoint cancel;
      for (const auto& b : layout.buttons)
        if (b.id == IDCANCEL) cancel = ToolkitOnScreen(b.rect, r).CenterPoint();
      // The pointer rests on the dialog, so that the key goes to it.
      const CPoint middle = ToolkitOnScreen(layout.content, r).CenterPoint();
      std::system(("xdotool mousemove --sync " + std::to_string(middle.x) + " " + std::to_string(middle.y) +
                   " key Return mousemove --sync " + std::to_string(cancel.x) + " " + std::to_string(cancel.y) +
                   " click 1")
                      .c_str());
    });
  };
  EXPECT_EQ(warning.DoModal(), 204) << "Return, not the click on Cancel";
  frame.DestroyWindow();
}

// A page of markup drawn by its window, clicks going to the page.
class ToolkitMarkupWindow : public CWnd {
public:
  CXTPMarkupContext context;
  std::unique_ptr<CXTPMarkupUIElement> root;
  std::vector<std::string> clicked;
  ToolkitMarkupWindow() {
    context.SetHyperlinkClickHandler([this](CXTPMarkupUIElement& link) { clicked.push_back(link.GetName().str()); });
  }

protected:
  void DrawDefault(CDC& dc) override {
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (root) context.RenderIn(dc, *root, client);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONUP && root) {
      context.Click(*root, CPoint(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF)));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(WxScreenToolkit, MarkupPageShowsOnScreenAsLaidOutAndARealClickOnItsHyperlinkRaisesTheEvent) {
  TOOLKIT_SCREEN_OR_SKIP();
  if (!ToolkitHasTools()) GTEST_SKIP() << "import (ImageMagick) or xdotool is missing";
  ToolkitHostFrame frame;
  ASSERT_TRUE(frame.Build("Page", CRect(300, 100, 700, 400)));
  ToolkitMarkupWindow page;
  page.root = page.context.Parse(
      "<Page><StackPanel Margin='10'>"
      "<TextBlock Name='title' FontSize='20' FontWeight='Bold'>Model summary</TextBlock>"
      "<TextBlock Margin='0,20,0,0'>See <Hyperlink Name='details'>the details</Hyperlink></TextBlock>"
      "</StackPanel></Page>");
  ASSERT_NE(page.root, nullptr) << page.context.GetLastError().str();
  // The rectangles the window's drawing will use.
  page.context.Measure(*page.root, CSize(380, 260));
  page.context.Arrange(*page.root, CRect(0, 0, 380, 260));
  ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 260), &frame, 104));
  ui::wx::ScreenRect r;
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return ui::wx::GetScreenRect(page, r) && r.width == 380; }, 30000));
  ToolkitShot shot;
  const CRect title = page.root->FindName("title")->GetRect();
  bool painted = false;
  int turns = 0;
  ASSERT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        if (painted) return true;
        if (++turns % 50 != 0) return false;
        ui::wx::GetScreenRect(page, r);
        // The page's white shows once it is painted.
        painted = shot.Take() && shot.Ink(ToolkitOnScreen(CRect(0, 0, 380, 260), r)) < 380 * 260 / 2;
        return painted;
      },
      120000));
  EXPECT_GT(shot.Ink(ToolkitOnScreen(title, r)), 20);
  // Below the page's last line nothing is drawn.
  const CRect details = page.root->FindName("details")->GetTextRects().front();
  EXPECT_EQ(shot.Ink(ToolkitOnScreen(CRect(0, details.bottom + 4, 380, 260), r)), 0);
  const CPoint hit = ToolkitOnScreen(details, r).CenterPoint();
  ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(hit.x) + " " + std::to_string(hit.y) + " click 1").c_str()), 0);
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return !page.clicked.empty(); }, 30000));
  EXPECT_EQ(page.clicked, (std::vector<std::string>{"details"}));
  page.DestroyWindow();
  frame.DestroyWindow();
}

// A frame that keeps what each drop of records on its reports carried.
class ToolkitDropFrame : public ToolkitHostFrame {
public:
  struct Drop {
    UINT_PTR report;
    std::vector<std::string> records;
    std::string target;
  };
  std::vector<Drop> drops;
  int overs = 0;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == XTP_NM_REPORT_DROP) {
      const auto* drop = reinterpret_cast<const XTP_NM_REPORTDRAGDROP*>(lParam);
      Drop d{drop->hdr.idFrom, {}, {}};
      for (CXTPReportRecord* record : *drop->pRecords) d.records.push_back(record->GetItem(0)->GetCaption(nullptr).str());
      if (drop->pTargetRecord != nullptr) d.target = drop->pTargetRecord->GetItem(0)->GetCaption(nullptr).str();
      drops.push_back(d);
    }
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == XTP_NM_REPORT_DRAGOVER) ++overs;
    return ToolkitHostFrame::WindowProc(message, wParam, lParam);
  }
};

// A row dragged with the real mouse from one report to a row of another
// that takes its format: the parent hears the drag pass and the drop, with
// the dragged row's record and the row under the drop.
TEST(WxScreenToolkit, ARowDraggedWithTheMouseDropsOnTheOtherReportsRow) {
  TOOLKIT_SCREEN_OR_SKIP();
  if (std::system("xdotool version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  ToolkitDropFrame frame;
  ASSERT_TRUE(frame.Build("Drag", CRect(0, 300, 520, 560)));
  CXTPReportControl from, to;
  ASSERT_TRUE(from.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 220), &frame, 201));
  ASSERT_TRUE(to.Create(WS_CHILD | WS_VISIBLE, CRect(260, 0, 500, 220), &frame, 202));
  const std::vector<std::vector<const char*>> names{{"one", "two", "three"}, {"x", "y"}};
  CXTPReportControl* reports[] = {&from, &to};
  for (int i = 0; i < 2; ++i) {
    reports[i]->AddColumn(new CXTPReportColumn(0, "Name", 200));
    for (const char* name : names[static_cast<std::size_t>(i)]) {
      auto* record = new CXTPReportRecord;
      record->AddItem(new CXTPReportRecordItemText(name));
      reports[i]->AddRecord(record);
    }
    reports[i]->Populate();
  }
  from.EnableDragDrop("ToolkitRows", xtpReportAllowDrag | xtpReportAllowDrop);
  to.EnableDragDrop("ToolkitRows", xtpReportAllowDrop);
  ASSERT_TRUE(ToolkitWidgetShows(to, [](const std::string& s) { return Contains(s, "\nx\ny"); }));
  auto* source = dynamic_cast<wxDataViewListCtrl*>(ui::wx::WxPeer::Of(&from)->Widget());
  auto* target = dynamic_cast<wxDataViewListCtrl*>(ui::wx::WxPeer::Of(&to)->Widget());
  ASSERT_TRUE(source != nullptr && target != nullptr);
  // Both lists painted with their rows: light, with their text's ink.
  auto Painted = [](int ink, const ui::wx::ScreenRect& r) { return ink > 30 && ink < r.width * r.height / 4; };
  ToolkitShot shot;
  int tries = 0;
  bool painted = false;
  ASSERT_TRUE(ui::wx::RunLoopUntil(
      [&] {
        if (painted || ++tries % 50 != 0) return painted;
        ui::wx::ScreenRect a, b;
        return painted = ui::wx::GetScreenRect(from, a) && ui::wx::GetScreenRect(to, b) && shot.Take() &&
               Painted(shot.Ink(ToolkitOnScreen(CRect(0, 0, a.width, a.height), a)), a) &&
               Painted(shot.Ink(ToolkitOnScreen(CRect(0, 0, b.width, b.height), b)), b) &&
               target->GetItemRect(target->RowToItem(1)).height > 0;
      },
      120000));
  // The rows' centres on the screen: the lines of the rows' dark text in
  // each list, top first (the header's caption is grey).
  auto rowCentres = [&](const CWnd& report) {
    ui::wx::ScreenRect r;
    ui::wx::GetScreenRect(report, r);
    std::vector<wxPoint> centres;
    int top = -1;
    for (int y = r.y; y <= r.y + r.height; ++y) {
      const bool ink = y < r.y + r.height && shot.Ink(CRect(r.x + 2, y, r.x + 120, y + 1)) > 0;
      if (ink && top < 0) top = y;
      if (!ink && top >= 0) {
        centres.emplace_back(r.x + 20, (top + y) / 2);
        top = -1;
      }
    }
    return centres;
  };
  const std::vector<wxPoint> sourceRows = rowCentres(from), targetRows = rowCentres(to);
  ASSERT_EQ(3u, sourceRows.size());
  ASSERT_EQ(2u, targetRows.size());
  const wxPoint start = sourceRows[1], end = targetRows[1];
  auto xdo = [](const std::string& args) { return std::system(("xdotool " + args).c_str()) == 0; };
  auto at = [](wxPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
  // The press selects the row; the pointer moves on until the drag has
  // begun (the toolkit holds the pointer from then on and sees the rest in
  // order), making a move again while the program has not seen it; then
  // it goes to the target row and lets go.
  ASSERT_TRUE(xdo("mousemove " + at(start) + " mousedown 1"));
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return from.GetSelectedRows().size() == 1; }, 30000));
  int turns = 0;
  const bool began = ui::wx::RunLoopUntil(
      [&] {
        if (!from.GetDragRecords().empty()) return true;
        if (turns++ % 20 == 0) {
          const int step = std::min(turns / 20 + 1, 8);
          xdo("mousemove " + at(wxPoint(start.x + (end.x - start.x) * step / 16, start.y + (turns / 20) % 2)));
        }
        return false;
      },
      60000);
  if (began) xdo("mousemove " + at(wxPoint((start.x + end.x) / 2, end.y)) + " mousemove " + at(end));
  xdo("mouseup 1");
  ASSERT_TRUE(began) << "no drag began";
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return !frame.drops.empty(); }, 30000)) << "no drop reached the parent";
  if (!frame.drops.empty()) {
    EXPECT_EQ(202u, frame.drops.front().report);
    EXPECT_EQ(std::vector<std::string>{"two"}, frame.drops.front().records);
    EXPECT_EQ("y", frame.drops.front().target);
  }
  EXPECT_GT(frame.overs, 0) << "the target never heard the drag pass";
  from.DestroyWindow();
  to.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
