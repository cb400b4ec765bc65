/*
 * Runs a modal dialog over an MDI frame's visible document windows, and holds the frame class that
 * opens it. Fill writes one row per visible window with the handle as item data, and ChosenWindows
 * turns the selected rows back into windows for the commands to act on. UpdateButtons follows the
 * selection. Minimising and closing change the windows themselves, so both end by rebuilding the
 * list in the order Fill, SelectActive, UpdateButtons: refilling drops the selection, and the
 * buttons depend on it.
 */
#include "guicomponents/workspace/WindowDlg.h"

#include <algorithm>
#include <mutex>

#include "guicomponents/workspace/TabbedWorkspace.h"
#include "platform/win/Resources.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"

namespace {

// Called at load and again by the constructor, before CDialog is given kTemplate. The once flag
// makes repeated calls harmless, and the Find test leaves a template already registered under this
// id in place.
void RegisterWindowDialog() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (ui::DialogTemplates::Find(CWindowDlg::kTemplate) != nullptr) return;
    ui::DialogTemplate t;
    t.id = CWindowDlg::kTemplate;
    t.caption = "Windows";
    t.rect = CRect(0, 0, 308, 167);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Only the top edge varies: y 6 gives a button from 6 to 20, and the next one at 24 leaves a
    // gap of 4.
    auto button = [&](UINT id, const char* text, int y) {
      return ui::ControlTemplate{ui::WidgetKind::Button, id, text, CRect(234, y, 304, y + 14), tab};
    };
    t.controls = {
        {ui::WidgetKind::ListCtrl, CWindowDlg::kList, "", CRect(6, 6, 228, 144), tab | WS_BORDER | 0x0001},
        button(CWindowDlg::kActivate, "&Activate", 6),
        button(CWindowDlg::kCascade, "Casca&de", 24),
        button(CWindowDlg::kTileHorizontally, "Tile &Horizontally", 42),
        button(CWindowDlg::kTileVertically, "Tile &Vertically", 60),
        button(CWindowDlg::kMinimize, "&Minimize", 78),
        button(CWindowDlg::kCloseWindows, "&Close Window(s)", 96),
        button(IDOK, "Close", 150),
    };
    ui::DialogTemplates::Register(t);
  });
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterWindowDialog);

// OnInitDialog picks its fallback texts from this array by index, so the order matters, and the
// registrar's count has to match the number of entries.
const OvStringResource kWindowStrings[] = {
    {16165, "Select window(s):"},
    {16148, "There are no open windows. "},
};

const OvStringResourceRegistrar kWindowStringsRegistrar(kWindowStrings, 2);

// A null and an empty text both count as missing and give the fallback.
CString Text(unsigned id, const char* fallback) {
  const char* text = LanguageString::Get(id);
  return CString(text != nullptr && *text != '\0' ? text : fallback);
}

}  // namespace

// The numbers repeat the constants of the class (16019 is kCloseWindows, 16076 is kList), so a
// constant changed there has to be changed here too.
BEGIN_MESSAGE_MAP(CWindowDlg, CDialog)
ON_COMMAND(16019, &CWindowDlg::OnCloseWindows)
ON_COMMAND(16007, &CWindowDlg::OnActivate)
ON_COMMAND(16071, &CWindowDlg::OnTileHorizontally)
ON_COMMAND(16056, &CWindowDlg::OnMinimize)
ON_COMMAND(16072, &CWindowDlg::OnTileVertically)
ON_COMMAND(16016, &CWindowDlg::OnCascade)
ON_NOTIFY(NM_DBLCLK, 16076, &CWindowDlg::OnDblClk)
ON_NOTIFY(LVN_ITEMCHANGED, 16076, &CWindowDlg::OnItemChanged)
END_MESSAGE_MAP()

CWindowDlg::CWindowDlg(CMDIFrameWnd* frame) : CDialog((RegisterWindowDialog(), kTemplate), frame), m_frame(frame) {}

void CWindowDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kList, m_list);
}

BOOL CWindowDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which ties m_list to its control; the list cannot be used
  // before that.
  CDialog::OnInitDialog();
  m_list.SubclassHeader(false);
  CRect client;
  m_list.GetClientRect(&client);
  // Leaves room for a vertical scroll bar: a client width of 300 and a bar of 17 give a column of
  // 279.
  m_list.AddColumn(Text(16165, kWindowStrings[0].text), client.Width() - GetSystemMetrics(SM_CXVSCROLL) - 4,
                   LVCFMT_LEFT);
  m_list.SetEmptyCtrlText(Text(16148, kWindowStrings[1].text));
  Fill();
  SelectActive();
  UpdateButtons();
  return TRUE;
}

void CWindowDlg::Fill() {
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  if (m_frame != nullptr) {
    for (CMDIChildWnd* child : m_frame->GetMDIChildren()) {
      // Windows that the tabbed workspace has hidden lack WS_VISIBLE, so they get no row.
      if ((child->GetStyle() & WS_VISIBLE) == 0) continue;
      CString text;
      child->GetWindowText(text);
      if (text.GetLength() > 255) text = text.Left(255);
      m_list.AddItem(text, static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(child->GetSafeHwnd())));
    }
  }
  m_list.SetRedraw(TRUE);
}

// If the active window has no row, nothing stays selected.
void CWindowDlg::SelectActive() {
  if (m_list.GetItemCount() == 0 || m_frame == nullptr) return;
  m_list.SetRedraw(FALSE);
  m_list.SelectAllItems(false);
  if (CMDIChildWnd* active = m_frame->MDIGetActive()) {
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
      if (reinterpret_cast<HWND>(static_cast<std::uintptr_t>(m_list.GetItemData(i))) == active->GetSafeHwnd()) {
        m_list.SetSelIndex(i);
        break;
      }
    }
  }
  m_list.SetRedraw(TRUE);
}

// With no row chosen all six buttons are off; with one, Activate, Minimize and Close Window(s) are
// on; with two or more, all but Activate.
void CWindowDlg::UpdateButtons() {
  const int n = static_cast<int>(m_list.GetSelectedCount());
  auto enable = [&](UINT id, bool on) {
    if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kCloseWindows, n > 0);
  enable(kMinimize, n > 0);
  enable(kCascade, n > 1);
  enable(kTileHorizontally, n > 1);
  enable(kTileVertically, n > 1);
  enable(kActivate, n == 1);
}

// Sorting makes the result independent of the order in which the list reports its selection. Rows
// whose handle gives no window are skipped, so the result can be shorter than the selection.
std::vector<CWnd*> CWindowDlg::ChosenWindows() const {
  std::vector<int> rows;
  m_list.GetSelIndexes(rows);
  std::sort(rows.begin(), rows.end());
  std::vector<CWnd*> windows;
  for (int row : rows)
    if (CWnd* w = CWnd::FromHandle(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(m_list.GetItemData(row)))))
      windows.push_back(w);
  return windows;
}

void CWindowDlg::OnItemChanged(NMHDR*, LRESULT* result) {
  UpdateButtons();
  if (result) *result = 0;
}

// Goes through the test in OnActivate, so a double-click with no row or several rows chosen does
// nothing.
void CWindowDlg::OnDblClk(NMHDR*, LRESULT* result) {
  OnActivate();
  if (result) *result = 0;
}

void CWindowDlg::OnActivate() {
  const std::vector<CWnd*> chosen = ChosenWindows();
  if (chosen.size() != 1 || m_frame == nullptr) return;
  CWnd* window = chosen.front();
  if (OvMdiState::IsMinimized(window)) OvMdiState::Restore(window);
  m_frame->MDIActivate(window);
  EndDialog(IDOK);
}

void CWindowDlg::OnCascade() {
  std::vector<CWnd*> chosen = ChosenWindows();
  if (chosen.size() < 2 || m_frame == nullptr) return;
  CRect area;
  m_frame->GetClientRect(&area);
  // Cascaded in reverse list order, then brought up in list order, so the
  // last chosen window ends on top.
  int step = 0;
  // A client area of 900 by 600 gives windows of 600 by 400. With three chosen, the last row's
  // window goes to offset 0, the middle one to 24 and the first to 48.
  const CSize size(area.Width() * 2 / 3, area.Height() * 2 / 3);
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    CWnd* w = *it;
    if (OvMdiState::IsMinimized(w)) OvMdiState::Restore(w);
    // A disabled window is not moved and uses up no step, so the cascade has no gap.
    if (!w->IsWindowEnabled()) continue;
    w->MoveWindow(area.left + 24 * step, area.top + 24 * step, size.cx, size.cy);
    ++step;
  }
}

// Horizontal tiling stacks full-width strips; vertical tiling puts full-height columns side by
// side. The division drops the remainder: a height of 500 for three windows gives 166 each and
// leaves 2 uncovered at the bottom.
void CWindowDlg::Tile(bool horizontal) {
  std::vector<CWnd*> chosen = ChosenWindows();
  if (chosen.size() < 2 || m_frame == nullptr) return;
  CRect area;
  m_frame->GetClientRect(&area);
  const int n = static_cast<int>(chosen.size());
  for (int i = 0; i < n; ++i) {
    CWnd* w = chosen[static_cast<std::size_t>(i)];
    if (OvMdiState::IsMinimized(w)) OvMdiState::Restore(w);
    if (horizontal) {
      const int h = area.Height() / n;
      w->MoveWindow(area.left, area.top + i * h, area.Width(), h);
    } else {
      const int wd = area.Width() / n;
      w->MoveWindow(area.left + i * wd, area.top, wd, area.Height());
    }
  }
}

void CWindowDlg::OnTileHorizontally() { Tile(true); }
void CWindowDlg::OnTileVertically() { Tile(false); }

void CWindowDlg::OnMinimize() {
  std::vector<CWnd*> chosen = ChosenWindows();
  SetRedraw(FALSE);
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) OvMdiState::Minimize(*it);
  SetRedraw(TRUE);
  Fill();
  SelectActive();
  UpdateButtons();
}

void CWindowDlg::OnCloseWindows() {
  if (m_list.GetItemCount() > 0 && m_frame != nullptr) {
    SetRedraw(FALSE);
    for (CWnd* window : ChosenWindows()) {
      // Taken before WM_CLOSE is sent, because the window object may not outlive the message.
      // SendMessage returns only once the window has dealt with it, so the check below sees the
      // outcome.
      const HWND handle = window->GetSafeHwnd();
      window->SendMessage(WM_CLOSE);
      // A window that is still there refused (its user kept unsaved work):
      // the rest stay open too.
      CWnd* still = CWnd::FromHandle(handle);
      if (still != nullptr && still->GetParent() == m_frame) break;
    }
    SetRedraw(TRUE);
  }
  Fill();
  SelectActive();
  UpdateButtons();
}

// The kit's frame.

BEGIN_MESSAGE_MAP(CCJMDIFrameWnd, NordveMDIFrame)
ON_COMMAND(0xE130, &CCJMDIFrameWnd::OnWindowList)
END_MESSAGE_MAP()

CCJMDIFrameWnd::CCJMDIFrameWnd() = default;
CCJMDIFrameWnd::~CCJMDIFrameWnd() = default;

// DoModal returns only after the dialog has ended, so a local object lives long enough.
void CCJMDIFrameWnd::OnWindowList() {
  CWindowDlg dialog(this);
  dialog.DoModal();
}
