#include "platform/ui-wx/WxTestChannel.h"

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

#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/BarControls.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"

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
  return 0;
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
  out << OneLine(text) << '\n';
  if (auto* tree = dynamic_cast<CTreeCtrl*>(&window)) {
    const std::vector<HTREEITEM> items = TreeItems(*tree);
    for (std::size_t i = 0; i < items.size(); ++i) out << "item\t" << i << '\t' << OneLine(tree->GetItemText(items[i])) << '\n';
  } else if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) {
    for (int i = 0; i < sheet->GetPageCount(); ++i) out << "tab\t" << i << '\t' << OneLine(sheet->GetPageCaption(i)) << '\n';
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
  for (wxWindow* top : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(top);
    if (seen.count(top) != 0 || dialog == nullptr || !dialog->IsShown()) continue;
    const wxRect r = dialog->GetScreenRect();
    out << "native\t" << r.x << '\t' << r.y << '\t' << r.width << '\t' << r.height << '\t'
        << dialog->GetTitle().utf8_str() << '\n';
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
  return "not a tree or tabs";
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
};

Channel* g_channel = nullptr;

}  // namespace

void EnterModal() { ++g_modalDepth; }
void LeaveModal() { --g_modalDepth; }

void StartTestChannel() {
  const char* folder = std::getenv("OZMIRA_TEST_CHANNEL");
  if (folder == nullptr || *folder == '\0' || g_channel != nullptr) return;
  g_channel = new Channel(folder);
  g_channel->Start(50);
}

void StopTestChannel() {
  delete g_channel;
  g_channel = nullptr;
}

}  // namespace ui::wx
