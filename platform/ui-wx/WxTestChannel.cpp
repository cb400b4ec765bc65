#include "platform/ui-wx/WxTestChannel.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/toolkit/docking/TabControl.h"
#include "platform/window/BarControls.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/LabelFit.h"

namespace ui::wx {

namespace {

int g_modalDepth = 0;

std::string OneLine(const CString& text) {
  std::string s(text.GetString());
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

std::uintptr_t HandleNumber(HWND handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// The tree's items in the order they are listed, depth first.
std::vector<HTREEITEM> TreeItems(const CTreeCtrl& tree) {
  std::vector<HTREEITEM> items;
  std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      items.push_back(item);
      walk(tree.GetChildItem(item));
    }
  };
  walk(tree.GetRootItem());
  return items;
}

int ItemCount(CWnd& window) {
  if (auto* tree = dynamic_cast<CTreeCtrl*>(&window)) return static_cast<int>(TreeItems(*tree).size());
  if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) return sheet->GetPageCount();
  if (auto* tabs = dynamic_cast<CTabCtrl*>(&window)) return tabs->GetItemCount();
  if (auto* tabs = dynamic_cast<CXTPTabControl*>(&window)) return tabs->GetItemCount();
  return 0;
}

// The toolkit's shown top-level windows (not its pop-ups: menus, tips).
std::vector<GtkWindow*> ShownGtkWindows() {
  std::vector<GtkWindow*> shown;
  GList* all = gtk_window_list_toplevels();
  for (GList* item = all; item != nullptr; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL)
      shown.push_back(window);
  }
  g_list_free(all);
  return shown;
}

bool IsDialogWindow(GtkWindow* window) {
  return GTK_IS_DIALOG(window) || gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_DIALOG;
}

// Whether the window manager and the toolkit hold the window modal.
bool IsModalOnScreen(wxWindow* widget) {
  auto* top = dynamic_cast<wxTopLevelWindow*>(widget);
  if (top == nullptr || top->GetHandle() == nullptr) return false;
  return gtk_window_get_modal(GTK_WINDOW(top->GetHandle())) != FALSE;
}

// The widget when it shows its text as a label (a button, a check or
// radio box, a static text or group box), else null.
wxControl* LabelWidget(wxWindow* widget) {
  if (dynamic_cast<wxAnyButton*>(widget) != nullptr || dynamic_cast<wxCheckBox*>(widget) != nullptr ||
      dynamic_cast<wxRadioButton*>(widget) != nullptr || dynamic_cast<wxStaticText*>(widget) != nullptr ||
      dynamic_cast<wxStaticBox*>(widget) != nullptr)
    return static_cast<wxControl*>(widget);
  return nullptr;
}

void DumpWindow(CWnd& window, int depth, std::ostream& out, std::set<const wxWindow*>& seen) {
  WxPeer* peer = WxPeer::Of(&window);
  wxWindow* widget = peer != nullptr ? peer->Widget() : nullptr;
  if (widget != nullptr) seen.insert(widget);
  ScreenRect rect;
  const bool placed = GetScreenRect(window, rect);
  out << "win\t" << depth << '\t' << HandleNumber(window.m_hWnd) << '\t' << window.GetDlgCtrlID() << '\t'
      << WidgetKindName(window.GetWidgetKind()) << '\t' << (window.IsWindowVisible() ? 1 : 0) << '\t'
      << (widget != nullptr && widget->IsShownOnScreen() ? 1 : 0) << '\t' << (placed ? rect.x : 0) << '\t'
      << (placed ? rect.y : 0) << '\t' << (placed ? rect.width : 0) << '\t' << (placed ? rect.height : 0) << '\t'
      << ItemCount(window) << '\t';
  CString text;
  window.GetWindowText(text);
  out << OneLine(text) << '\t' << (depth == 0 && IsModalOnScreen(widget) ? 1 : 0) << '\t';
  // What a label-like widget shows (its mnemonic's "&" taken away, as the
  // screen shows it), for the test to compare with the model's text.
  wxControl* label = LabelWidget(widget);
  out << (label != nullptr ? 1 : 0) << '\t' << (label != nullptr ? OneLine(label->GetLabelText().utf8_str().data()) : "");
  // Where the model itself places the window's client area on the screen
  // (a top-level window's below its title bar), which what it places by
  // its screen points (a menu, a drop-down, a tip) goes by.
  CPoint modelOrigin(0, 0);
  window.ClientToScreen(&modelOrigin);
  out << '\t' << modelOrigin.x << '\t' << modelOrigin.y;
  // What a label's text needs, broken to the label's width, in the font
  // it is drawn in (-1 for other windows): a box smaller than that cuts it.
  CSize need(-1, -1);
  if (auto* label = dynamic_cast<CStatic*>(&window); label != nullptr && LabelShowsText(*label) && !text.IsEmpty()) {
    CRect client;
    label->GetClientRect(&client);
    need = LabelTextExtent(*label, client.Width());
  }
  // A group box's caption: where it ends, right and down, from the box's
  // corner; what the box holds lies below it.
  if (auto* group = dynamic_cast<CButton*>(&window); group != nullptr && group->GetButtonStyle() == BS_GROUPBOX) {
    const CRect caption = group->GetGroupCaptionRect();
    if (!caption.IsRectEmpty()) need = CSize(caption.right, caption.bottom);
  }
  // Whether the widget takes input on the screen (a greyed one does not),
  // as the model's enabled state must carry it there.
  const bool sensitive = widget != nullptr ? widget->IsEnabled() : window.IsWindowEnabled() != FALSE;
  out << '\t' << need.cx << '\t' << need.cy << '\t' << (sensitive ? 1 : 0) << '\n';
  // A check box or radio button: its check as the model keeps it.
  if (auto* box = dynamic_cast<CButton*>(&window)) {
    const UINT type = box->GetButtonStyle();
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
        type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
      out << "checked\t" << box->GetCheck() << '\n';
  }
  // A status bar's panes: what the program tells the user there.
  if (auto* bar = dynamic_cast<CStatusBar*>(&window))
    for (int i = 0; i < bar->GetCount(); ++i) out << "pane\t" << i << '\t' << OneLine(bar->GetPaneText(i)) << '\n';
  if (auto* tree = dynamic_cast<CTreeCtrl*>(&window)) {
    const std::vector<HTREEITEM> items = TreeItems(*tree);
    for (std::size_t i = 0; i < items.size(); ++i) out << "item\t" << i << '\t' << OneLine(tree->GetItemText(items[i])) << '\n';
    // Where each shown item's label is in the tree (from the tree's own
    // top-left corner, which the "win" line places on the screen).
    for (std::size_t i = 0; i < items.size(); ++i) {
      CRect label;
      if (!tree->GetItemRect(items[i], &label, TRUE)) continue;
      out << "itembox\t" << i << '\t' << label.left << '\t' << label.top << '\t' << label.Width() << '\t'
          << label.Height() << '\n';
    }
  } else if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) {
    for (int i = 0; i < sheet->GetPageCount(); ++i) out << "tab\t" << i << '\t' << OneLine(sheet->GetPageCaption(i)) << '\n';
    // Where the sheet lays each tab (from its client area's top-left
    // corner, which the "win" line places on the screen), and which is up.
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      const CRect tab = sheet->GetTabRect(i);
      if (tab.IsRectEmpty()) continue;
      out << "tabbox\t" << i << '\t' << tab.left << '\t' << tab.top << '\t' << tab.Width() << '\t' << tab.Height() << '\t'
          << (i == sheet->GetActiveIndex() ? 1 : 0) << '\n';
    }
  } else if (auto* combo = dynamic_cast<CComboBox*>(&window)) {
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString entry;
      combo->GetLBText(i, entry);
      out << "entry\t" << i << '\t' << OneLine(entry) << '\n';
    }
  } else if (auto* tabs = dynamic_cast<CXTPTabControl*>(&window)) {
    for (int i = 0; i < tabs->GetItemCount(); ++i) out << "tab\t" << i << '\t' << OneLine(tabs->GetItem(i)->GetCaption()) << '\n';
  } else if (auto* list = dynamic_cast<CListBox*>(&window)) {
    // Where each entry's row is (from the list's own top-left corner), for
    // a list that draws its rows itself and so knows them.
    for (int i = 0; i < list->GetCount(); ++i) {
      CRect row;
      if (list->GetItemRect(i, &row) == LB_ERR) continue;
      out << "itembox\t" << i << '\t' << row.left << '\t' << row.top << '\t' << row.Width() << '\t' << row.Height() << '\n';
    }
  } else if (auto* rows = dynamic_cast<CListCtrl*>(&window);
             rows != nullptr && (rows->GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0) {
    // A check list's rows: checked, the focused row, the first column.
    const int focused = rows->GetNextItem(-1, LVNI_FOCUSED);
    for (int i = 0; i < rows->GetItemCount(); ++i)
      out << "check\t" << i << '\t' << (rows->GetCheck(i) ? 1 : 0) << '\t' << (i == focused ? 1 : 0) << '\t'
          << OneLine(rows->GetItemText(i, 0)) << '\n';
  } else if (auto* rows = dynamic_cast<CListCtrl*>(&window);
             rows != nullptr && (rows->GetStyle() & LVS_SINGLESEL) == 0) {
    // A list that selects several rows: selected, the focused row, the
    // first column.
    const int focused = rows->GetNextItem(-1, LVNI_FOCUSED);
    for (int i = 0; i < rows->GetItemCount(); ++i)
      out << "row\t" << i << '\t' << ((rows->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? 1 : 0) << '\t'
          << (i == focused ? 1 : 0) << '\t' << OneLine(rows->GetItemText(i, 0)) << '\n';
  }
  if (auto* report = dynamic_cast<CListCtrl*>(&window);
      report != nullptr && (report->GetExtendedStyle() & LVS_EX_CHECKBOXES) == 0 && report->GetItemCount() <= 200) {
    // A list's rows: selected, where the row is (from the list's own
    // top-left corner) and the text of each column.
    CHeaderCtrl* header = report->GetHeaderCtrl();
    const int columns = std::max(1, header != nullptr ? header->GetItemCount() : 1);
    for (int i = 0; i < report->GetItemCount(); ++i) {
      CRect row;
      if (!report->GetItemRect(i, &row, LVIR_BOUNDS)) row.SetRectEmpty();
      out << "listrow\t" << i << '\t' << ((report->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? 1 : 0)
          << '\t' << row.left << '\t' << row.top << '\t' << row.Width() << '\t' << row.Height();
      for (int c = 0; c < columns; ++c) out << '\t' << OneLine(report->GetItemText(i, c));
      out << '\n';
    }
  }
  for (CWnd* child : window.GetChildren())
    if (child != nullptr) DumpWindow(*child, depth + 1, out, seen);
}

std::string DumpDialogs() {
  std::ostringstream out;
  std::set<const wxWindow*> seen;
  for (HWND handle : PeeredWindows()) {
    CWnd* window = CWnd::FromHandle(handle);
    if (window == nullptr || window->GetParent() != nullptr) continue;
    if (window->GetWidgetKind() != WidgetKind::Dialog || !window->IsWindowVisible()) continue;
    DumpWindow(*window, 0, out, seen);
  }
  // The desktop's own dialogs (file, print, message boxes) are the
  // toolkit's windows without a wx window of their own in most cases: they
  // are found among the toolkit's shown top-level windows.
  std::set<const void*> modelWidgets;
  for (const wxWindow* widget : seen) modelWidgets.insert(widget->GetHandle());
  for (GtkWindow* window : ShownGtkWindows()) {
    if (modelWidgets.count(window) != 0 || !IsDialogWindow(window)) continue;
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(window, &x, &y);
    gtk_window_get_size(window, &width, &height);
    const char* title = gtk_window_get_title(window);
    out << "native\t" << x << '\t' << y << '\t' << width << '\t' << height << '\t'
        << (gtk_window_get_modal(window) ? 1 : 0) << '\t' << (title != nullptr ? title : "") << '\n';
  }
  return out.str();
}

// Every shown top-level window of the program with its whole tree (the
// main frame's panes and views among them).
std::string DumpWindows() {
  std::ostringstream out;
  std::set<const wxWindow*> seen;
  for (HWND handle : PeeredWindows()) {
    CWnd* window = CWnd::FromHandle(handle);
    if (window == nullptr || window->GetParent() != nullptr || !window->IsWindowVisible()) continue;
    DumpWindow(*window, 0, out, seen);
  }
  return out.str();
}

// The shown top-level windows of the toolkit, one a line: the window's
// title (a window left behind by a dialog shows in this list).
std::string DumpTopLevels() {
  std::ostringstream out;
  for (GtkWindow* window : ShownGtkWindows()) {
    const char* title = gtk_window_get_title(window);
    out << "top\t" << (title != nullptr ? title : "") << '\n';
  }
  return out.str();
}

// The shown file choosers of the toolkit, one "chooser" line each: the
// dialog's title, then for its location entry (the path typed after Ctrl+L)
// and its search entry whether each is on the screen (0/1) and its text,
// the type name of the widget that has the keyboard focus and the folder
// the chooser shows. Told by the
// widgets' types, never by their labels, which follow the user's language.
void FindChooserEntries(GtkWidget* widget, GtkWidget*& location, GtkWidget*& search) {
  if (GTK_IS_SEARCH_ENTRY(widget)) {
    if (search == nullptr || gtk_widget_get_mapped(widget)) search = widget;
    return;
  }
  if (GTK_IS_ENTRY(widget) && std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkFileChooserEntry") {
    if (location == nullptr || gtk_widget_get_mapped(widget)) location = widget;
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* item = children; item != nullptr; item = item->next)
    FindChooserEntries(GTK_WIDGET(item->data), location, search);
  g_list_free(children);
}

std::string DumpFileChoosers() {
  std::ostringstream out;
  for (GtkWindow* window : ShownGtkWindows()) {
    if (!GTK_IS_FILE_CHOOSER(window)) continue;
    GtkWidget* location = nullptr;
    GtkWidget* search = nullptr;
    FindChooserEntries(GTK_WIDGET(window), location, search);
    auto entry = [&out](GtkWidget* widget) {
      const bool shown = widget != nullptr && gtk_widget_get_mapped(widget);
      out << '\t' << (shown ? 1 : 0) << '\t' << (widget != nullptr ? gtk_entry_get_text(GTK_ENTRY(widget)) : "");
    };
    const char* title = gtk_window_get_title(window);
    out << "chooser\t" << (title != nullptr ? title : "");
    entry(location);
    entry(search);
    GtkWidget* focus = gtk_window_get_focus(window);
    out << '\t' << (focus != nullptr ? G_OBJECT_TYPE_NAME(focus) : "none");
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(window));
    out << '\t' << (folder != nullptr ? folder : "") << '\n';
    g_free(folder);
  }
  return out.str();
}

// The pages of the shown ribbons as the widgets label them, their groups
// and buttons with their places, and the
// button under the pointer with the tip its bar shows.
std::string DumpRibbons() {
  std::ostringstream out;
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    if (!window->IsShownOnScreen()) return;
    if (auto* bar = dynamic_cast<wxRibbonBar*>(window)) {
      for (size_t i = 0; i < bar->GetPageCount(); ++i)
        out << "page\t" << i << '\t' << (static_cast<int>(i) == bar->GetActivePage() ? 1 : 0) << '\t'
            << OneLine(CString(bar->GetPage(i)->GetLabel().utf8_str().data())) << '\n';
    }
    // The picture buttons of the tab row (the Quick Access controls), with
    // their place on the screen and their tips.
    if (auto* row = dynamic_cast<wxBitmapButton*>(window); row != nullptr && dynamic_cast<wxRibbonBar*>(row->GetParent())) {
      const wxRect r = row->GetScreenRect();
      out << "rowbutton\t" << r.x << '\t' << r.y << '\t' << r.width << '\t' << r.height << '\t'
          << OneLine(CString(row->GetToolTipText().utf8_str().data())) << '\n';
    }
    // The groups with their place, and whether each is folded into one
    // button; a folded group's pop-up is a window of its own, so its
    // group shows twice while it is open.
    if (auto* panel = dynamic_cast<wxRibbonPanel*>(window)) {
      const wxRect r = panel->GetScreenRect();
      out << "panel\t" << (panel->IsMinimised() ? 1 : 0) << '\t' << r.x << '\t' << r.y << '\t' << r.width << '\t'
          << r.height << '\t' << OneLine(CString(panel->GetLabel().utf8_str().data())) << '\n';
      // The dialog launcher of a group that has one, where the art draws it.
      if (panel->HasExtButton() && !panel->IsMinimised() && panel->GetArtProvider() != nullptr) {
        wxClientDC dc(panel);
        const wxRect ext = panel->GetArtProvider()->GetPanelExtButtonArea(dc, panel, wxRect(panel->GetSize()));
        const wxPoint at = panel->ClientToScreen(ext.GetPosition());
        out << "launcher\t" << at.x << '\t' << at.y << '\t' << ext.width << '\t' << ext.height << '\t'
            << OneLine(CString(panel->GetLabel().utf8_str().data())) << '\n';
      }
    }
    if (auto* buttons = dynamic_cast<wxRibbonButtonBar*>(window)) {
      // Each button with its command and its place on the screen.
      for (size_t i = 0; i < buttons->GetButtonCount(); ++i) {
        const int id = buttons->GetItemId(buttons->GetItem(i));
        const wxRect r = buttons->GetItemRect(id);
        if (r.IsEmpty()) continue;
        const wxPoint at = buttons->ClientToScreen(r.GetPosition());
        out << "button\t" << id << '\t' << at.x << '\t' << at.y << '\t' << r.width << '\t' << r.height << '\n';
      }
      if (wxRibbonButtonBarButtonBase* hovered = buttons->GetHoveredItem()) {
        const wxToolTip* tip = buttons->GetToolTip();
        out << "hovered\t" << buttons->GetItemId(hovered) << '\t'
            << OneLine(CString(tip != nullptr ? tip->GetTip().utf8_str().data() : "")) << '\n';
      }
    }
    for (wxWindow* child : window->GetChildren()) walk(child);
  };
  for (wxWindow* top : wxTopLevelWindows) walk(top);
  return out.str();
}

// The tips on the screen, one a line with its place: the toolkit's tip
// windows and the program's own tip.
std::string DumpTips() {
  std::ostringstream out;
  GList* all = gtk_window_list_toplevels();
  for (GList* item = all; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    if (!gtk_widget_get_mapped(window) || std::string(G_OBJECT_TYPE_NAME(window)) != "GtkTooltipWindow") continue;
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    out << "tip\ttoolkit\t" << x << '\t' << y << '\t' << gtk_widget_get_allocated_width(window) << '\t'
        << gtk_widget_get_allocated_height(window) << '\n';
  }
  g_list_free(all);
  if (CToolTipCtrl* tip = OvGetThreadToolTip(); tip != nullptr && tip->IsTipShown()) {
    CRect r;
    tip->GetWindowRect(&r);
    out << "tip\tprogram\t" << r.left << '\t' << r.top << '\t' << r.Width() << '\t' << r.Height() << '\t'
        << OneLine(tip->GetShownText()) << '\n';
  }
  return out.str();
}

// The pages the program's HTML views show, two lines each: "page", the
// view's handle, whether it is shown and its address; then "html" and the
// page as the program's document holds it (its line breaks made spaces),
// attributes such as a picture's alternative text included.
std::string DumpPages() {
  std::ostringstream out;
  for (HWND handle : PeeredWindows()) {
    auto* view = dynamic_cast<HtmlView*>(CWnd::FromHandle(handle));
    if (view == nullptr) continue;
    HtmlDocument* document = view->GetHtmlDocument();
    out << "page\t" << HandleNumber(handle) << '\t' << (view->IsWindowVisible() ? 1 : 0) << '\t'
        << OneLine(view->GetLocationURL()) << '\n'
        << "html\t" << (document != nullptr ? OneLine(CString(document->DocumentHTMLUtf8().c_str())) : "") << '\n';
  }
  return out.str();
}

std::string Pick(std::uintptr_t number, int index) {
  CWnd* window = CWnd::FromHandle(reinterpret_cast<HWND>(number));
  if (window == nullptr) return "no such window";
  if (auto* tree = dynamic_cast<CTreeCtrl*>(window)) {
    const std::vector<HTREEITEM> items = TreeItems(*tree);
    if (index < 0 || index >= static_cast<int>(items.size())) return "no such item";
    // At the item's label, as the mouse presses it: trees of the program
    // act on the press, not on the selection alone.
    tree->EnsureVisible(items[index]);
    CRect label;
    if (!tree->GetItemRect(items[index], &label, TRUE)) return "item not shown";
    const LPARAM at = MAKELPARAM(label.CenterPoint().x, label.CenterPoint().y);
    tree->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (CWnd::FromHandle(reinterpret_cast<HWND>(number)) == tree) tree->SendMessage(WM_LBUTTONUP, 0, at);
    return "picked";
  }
  if (auto* sheet = dynamic_cast<CPropertySheet*>(window)) {
    const CRect tab = sheet->GetTabRect(index);
    if (tab.IsRectEmpty()) return "no such tab";
    const LPARAM at = MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y);
    sheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (CWnd::FromHandle(reinterpret_cast<HWND>(number)) == sheet) sheet->SendMessage(WM_LBUTTONUP, 0, at);
    return "picked";
  }
  if (auto* tabs = dynamic_cast<CTabCtrl*>(window)) {
    if (index < 0 || index >= tabs->GetItemCount()) return "no such tab";
    tabs->ClickTab(index);
    return "picked";
  }
  if (auto* tabs = dynamic_cast<CXTPTabControl*>(window)) {
    if (index < 0 || index >= tabs->GetItemCount()) return "no such tab";
    tabs->OvClickTab(index);
    return "picked";
  }
  // An entry of a combo box, chosen as its list chooses it: selected, and
  // the owner told.
  if (auto* combo = dynamic_cast<CComboBox*>(window)) {
    if (index < 0 || index >= combo->GetCount()) return "no such entry";
    combo->SetCurSel(index);
    if (CWnd* parent = combo->GetParent())
      parent->SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    return "picked";
  }
  return "not a tree, tabs or a combo box";
}

class Channel : public wxTimer {
public:
  explicit Channel(std::filesystem::path folder) : m_folder(std::move(folder)) {}
  void Notify() override {
    if (m_waiting) {
      // The test may look once a modal dialog has come up for the command
      // or its handler has returned.
      if (g_modalDepth > m_depthBefore) Answer("dialog");
      else if (m_returned) Answer("done");
      else return;
      m_waiting = false;
    }
    const std::filesystem::path request = m_folder / "request";
    std::error_code error;
    if (!std::filesystem::exists(request, error)) return;
    // Answered once the program has handled what the X server sent it up
    // to now: a window manager's last move of a dialog is then in both the
    // toolkit's and the model's place, so that one answer does not mix the
    // screen before that move with the program's idea after it.
    if (EventsPending() && ++m_deferred < kMostDeferrals) return;
    m_deferred = 0;
    std::ifstream in(request);
    std::string verb;
    in >> verb;
    if (verb == "command") {
      UINT id = 0;
      in >> id;
      in.close();
      std::filesystem::remove(request, error);
      CWnd* main = AfxGetMainWnd();
      if (main == nullptr || id == 0) {
        Answer("no main window");
        return;
      }
      m_waiting = true;
      m_returned = false;
      m_depthBefore = g_modalDepth;
      const HWND handle = main->m_hWnd;
      // Not run from here: a modal loop inside this timer's own dispatch
      // would hold the timer, and with it the channel, until it ends.
      CallOnUiThread([this, handle, id] {
        if (CWnd* target = CWnd::FromHandle(handle)) target->SendMessage(WM_COMMAND, id, 0);
        m_returned = true;
      });
    } else if (verb == "dialogs") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpDialogs());
    } else if (verb == "ribbon") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpRibbons());
    } else if (verb == "windows") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpWindows());
    } else if (verb == "grids") {
      in.close();
      std::filesystem::remove(request, error);
      std::string out;
      for (HWND handle : PeeredWindows())
        if (CWnd* window = CWnd::FromHandle(handle)) out += ToolkitGridOnScreen(*window);
      Answer(out);
    } else if (verb == "pages") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpPages());
    } else if (verb == "tips") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpTips());
    } else if (verb == "choosers") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpFileChoosers());
    } else if (verb == "toplevels") {
      in.close();
      std::filesystem::remove(request, error);
      Answer(DumpTopLevels());
    } else if (verb == "focus") {
      // The window that has the keyboard focus: its handle, control id and
      // kind, as the "win" lines name them.
      in.close();
      std::filesystem::remove(request, error);
      // Then whether the toolkit's focus lies in that window's widget (the
      // keys go there) and the class of the widget that has it.
      CWnd* focus = CWnd::GetFocus();
      std::ostringstream out;
      if (focus != nullptr) {
        const WxPeer* peer = WxPeer::Of(focus);
        const wxWindow* widget = peer != nullptr ? peer->Widget() : nullptr;
        const wxWindow* keys = wxWindow::FindFocus();
        bool inside = false;
        for (const wxWindow* w = keys; w != nullptr && widget != nullptr && !inside; w = w->GetParent())
          inside = w == widget;
        out << "focus\t" << HandleNumber(focus->m_hWnd) << '\t' << focus->GetDlgCtrlID() << '\t'
            << WidgetKindName(focus->GetWidgetKind()) << '\t' << (inside ? 1 : 0) << '\t'
            << (keys != nullptr ? wxString(keys->GetClassInfo()->GetClassName()) : wxString("none")).utf8_str().data() << '\n';
      }
      Answer(out.str());
    } else if (verb == "post") {
      // A command posted to one window (a page's own command), answered at
      // once: the channel stays free while the command's work runs.
      std::uintptr_t handle = 0;
      UINT id = 0;
      in >> handle >> id;
      in.close();
      std::filesystem::remove(request, error);
      CWnd* window = CWnd::FromHandle(reinterpret_cast<HWND>(handle));
      if (window == nullptr || id == 0) {
        Answer("no such window");
        return;
      }
      window->PostMessage(WM_COMMAND, id, 0);
      Answer("posted");
    } else if (verb == "pick") {
      std::uintptr_t handle = 0;
      int index = -1;
      in >> handle >> index;
      in.close();
      std::filesystem::remove(request, error);
      Answer(Pick(handle, index));
    } else {
      in.close();
      std::filesystem::remove(request, error);
      Answer("unknown request " + verb);
    }
  }

private:
  // A window manager that keeps sending (a moved window's repaints) does
  // not hold the answer for ever: at most this many ticks in a row.
  static constexpr int kMostDeferrals = 50;

  static bool EventsPending() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return false;
    gdk_display_sync(display);
    return gdk_events_pending() != FALSE;
  }

  void Answer(const std::string& text) {
    const std::filesystem::path temporary = m_folder / "answer.part";
    {
      std::ofstream out(temporary, std::ios::trunc);
      out << text;
    }
    std::error_code error;
    std::filesystem::rename(temporary, m_folder / "answer", error);
  }

  std::filesystem::path m_folder;
  bool m_waiting = false;
  bool m_returned = false;
  int m_depthBefore = 0;
  int m_deferred = 0;  // ticks the present request has waited for the program to catch up
};

Channel* g_channel = nullptr;

}  // namespace

void EnterModal() { ++g_modalDepth; }
void LeaveModal() { --g_modalDepth; }

void StartTestChannel() {
  const char* folder = std::getenv("OZMIRA_TEST_CHANNEL");
  if (folder == nullptr || *folder == '\0' || g_channel != nullptr) return;
  g_channel = new Channel(folder);
  g_channel->Start(20);
}

void StopTestChannel() {
  delete g_channel;
  g_channel = nullptr;
}

}  // namespace ui::wx
