/*
 * Plays the user for window code that runs without a screen. Construction installs a test clock,
 * recording or silent peers, a modal runner and handlers for message boxes and popup menus;
 * destruction takes them out again. Input helpers set the key and cursor state, send the messages
 * a real click or key would cause, and usually end in Idle, which delivers whatever those messages
 * posted. Dialogs, sheets, boxes and menus take their answers from queues, so a test must queue a
 * script or answer before the action that needs it.
 */
#include "platform/window/headless/Driver.h"

#include <algorithm>
#include <stdexcept>

#include "platform/classlib/CMenu.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/DropFiles.h"
#include "platform/window/PreTranslate.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ItemHost.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UserActions.h"

namespace ui::test {

namespace {
// The box and popup handlers are static and get no driver passed in, so they find it here; the
// driver made last is the one they use.
Driver* g_activeDriver = nullptr;
}  // namespace

// Logs one line for each change. Only a text change appends the current text, in quotes, so a test
// sees the value as well as the event.
void RecordingPeer::OnChange(CWnd& window, Change change) {
  std::string line = std::string(WidgetKindName(m_kind)) + " " + std::to_string(window.GetDlgCtrlID()) + " " +
                     ChangeName(change);
  if (change == Change::Text) {
    CString text;
    window.GetWindowText(text);
    line += " \"" + text.str() + "\"";
  }
  m_log->push_back(line);
}

Driver::Driver(bool recordPeers)
    : m_clock(std::make_shared<TestClock>()), m_peerLog(std::make_shared<std::vector<std::string>>()) {
  Context& ctx = Context::Get();
  // The context may have been created on another thread, so this thread takes it over before any
  // window work.
  ctx.AdoptCallingThread();
  ctx.SetClock(m_clock);
  // The factory holds its own share of the log and does not reach it through this.
  auto log = m_peerLog;
  if (recordPeers)
    ctx.SetPeerFactory([log](CWnd&, WidgetKind kind) { return std::make_unique<RecordingPeer>(log, kind); });
  else
    ctx.SetPeerFactory([](CWnd&, WidgetKind) { return std::make_unique<NullPeer>(); });
  ctx.SetModalRunner([this](CWnd& modal) { RunModal(modal); });
  ctx.SetClipboard(nullptr);
  // Kept so that the destructor can put back the handlers that were in place before.
  m_previousBoxHandler = reinterpret_cast<void*>(OvSetMessageBoxHandler(&Driver::OnMessageBox));
  m_previousPopupHandler = reinterpret_cast<void*>(OvSetPopupMenuHandler(&Driver::OnPopupMenu));
  g_activeDriver = this;
}

Driver::~Driver() {
  Context& ctx = Context::Get();
  // The runner holds a bare this, so it must be gone before the driver is, or a later modal loop
  // would call into a dead object.
  ctx.SetModalRunner(nullptr);
  ctx.SetPeerFactory(nullptr);
  ctx.SetClock(nullptr);
  OvSetMessageBoxHandler(reinterpret_cast<OvMessageBoxHandler>(m_previousBoxHandler));
  OvSetPopupMenuHandler(reinterpret_cast<OvPopupMenuHandler>(m_previousPopupHandler));
  // A driver made later has already replaced the pointer, and its entry must stay.
  if (g_activeDriver == this) g_activeDriver = nullptr;
}

void Driver::ThrowMissing(int id) {
  throw std::out_of_range("no control of the expected kind with id " + std::to_string(id));
}

// Asks root itself first and then goes depth first through the children, so where an id occurs
// twice the match nearer to root on that path wins. Null when there is none.
CWnd* Driver::Find(CWnd& root, int id) {
  if (CWnd* direct = root.GetDlgItem(id)) return direct;
  for (CWnd* child : root.GetChildren())
    if (CWnd* found = Find(*child, id)) return found;
  return nullptr;
}

// Posted messages go first, so that the idle pass and the painting see what they changed.
void Driver::Idle() {
  Context::Get().PumpPosted();
  Context::Get().RunIdle();
  // As a screen would have painted them by now.
  ui::PaintWantedPictures();
}

namespace {
// Casts sideways from CWnd to the ItemHost that the window's class may also derive from, and
// throws when it does not.
ItemHost& HostOf(CWnd& window) {
  auto* host = dynamic_cast<ItemHost*>(&window);
  if (host == nullptr) throw std::invalid_argument("the window holds no items");
  return *host;
}
}  // namespace

std::vector<std::string> Driver::ListItems(CWnd& window) { return HostOf(window).DescribeItems(); }

// The result is taken before Idle, because posted work may close the window; it is not touched
// afterwards.
bool Driver::PressItem(CWnd& window, UINT id) {
  const bool done = HostOf(window).PressItem(id);
  Idle();
  return done;
}

bool Driver::OpenItem(CWnd& window, UINT id) {
  const bool done = HostOf(window).OpenItem(id);
  Idle();
  return done;
}

bool Driver::ChooseItem(CWnd& window, UINT id, int index) {
  const bool done = HostOf(window).ChooseItem(id, index);
  Idle();
  return done;
}

bool Driver::SelectItem(CWnd& window, UINT id) {
  const bool done = HostOf(window).SelectItem(id);
  Idle();
  return done;
}

// A missing control is a mistake in the test and throws. A disabled or hidden one is passed over
// quietly, as a user could not click it either.
void Driver::Click(CWnd& root, int id) {
  CWnd* control = Find(root, id);
  if (control == nullptr) ThrowMissing(id);
  if (control->IsWindowEnabled() && control->IsWindowVisible()) {
    control->SetFocus();
    control->SendMessage(BM_CLICK);
  }
  Idle();
}

void Driver::Type(CWnd& root, int id, const std::string& text) {
  CWnd* control = Find(root, id);
  if (control == nullptr) ThrowMissing(id);
  if (control->IsWindowEnabled() && control->IsWindowVisible()) {
    control->SetFocus();
    // One message per byte. Without the cast a byte such as 0xE9 could be a negative char and
    // reach wParam as a huge number instead of 233.
    for (char ch : text) control->SendMessage(WM_CHAR, static_cast<unsigned char>(ch), 1);
  }
  Idle();
}

void Driver::ReplaceText(CWnd& root, int id, const std::string& text) {
  auto& edit = Get<CEdit>(root, id);
  edit.SetFocus();
  // From 0 to -1 selects the whole text, so ReplaceSel overwrites it all.
  edit.SetSel(0, -1);
  edit.ReplaceSel(text.c_str());
  Idle();
}

void Driver::ChooseComboEntry(CWnd& root, int id, int index) {
  auto& combo = Get<CComboBox>(root, id);
  combo.SetFocus();
  combo.ChooseEntry(index);
  Idle();
}

namespace {
LPARAM DriverPointParam(CPoint p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Aims 2 pixels inside the left edge at half height: a cell at left 100, top 20 and 16 high gives
// (102, 28).
CPoint ListCellPoint(CListCtrl& list, int row, int column, bool checkBox) {
  CRect cell;
  if (checkBox) {
    list.GetItemRect(row, &cell, LVIR_ICON);
  } else if (!list.GetSubItemRect(row, column, LVIR_BOUNDS, cell)) {
    throw std::out_of_range("no list cell " + std::to_string(row) + "," + std::to_string(column));
  }
  // The first column is clicked on its label, so that the press does not land on what stands to
  // the left of it.
  if (column == 0 && !checkBox) {
    CRect label;
    list.GetItemRect(row, &label, LVIR_LABEL);
    cell.left = label.left;
  }
  return CPoint(cell.left + 2, cell.top + cell.Height() / 2);
}
}  // namespace

void Driver::ClickListItem(CListCtrl& list, int row, int column, UINT keyFlags) {
  // Scrolls before measuring, since scrolling moves the row's rectangle.
  list.EnsureVisible(row, FALSE);
  const CPoint p = ListCellPoint(list, row, column, false);
  // Handlers that ask the keyboard and the mouse see the click's state.
  ui::SetKeyDown(VK_CONTROL, (keyFlags & MK_CONTROL) != 0);
  ui::SetKeyDown(VK_SHIFT, (keyFlags & MK_SHIFT) != 0);
  ui::SetKeyDown(VK_LBUTTON, true);
  CPoint screen = p;
  list.ClientToScreen(&screen);
  ui::SetCursorPosition(screen);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keyFlags, DriverPointParam(p));
  ui::SetKeyDown(VK_LBUTTON, false);
  list.SendMessage(WM_LBUTTONUP, keyFlags, DriverPointParam(p));
  // The key state outlives this call; left set, it would turn the next plain click into a Ctrl
  // click.
  ui::SetKeyDown(VK_CONTROL, false);
  ui::SetKeyDown(VK_SHIFT, false);
  Idle();
}

void Driver::DoubleClickListItem(CListCtrl& list, int row, int column) {
  list.EnsureVisible(row, FALSE);
  const CPoint p = ListCellPoint(list, row, column, false);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, DriverPointParam(p));
  list.SendMessage(WM_LBUTTONUP, 0, DriverPointParam(p));
  // The second press arrives as a double-click message in place of another button-down, so the
  // whole gesture is down, up, double-click, up.
  list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, DriverPointParam(p));
  list.SendMessage(WM_LBUTTONUP, 0, DriverPointParam(p));
  Idle();
}

namespace {
CPoint ListBoxRowPoint(CListBox& list, int index) {
  CRect row;
  if (list.GetItemRect(index, &row) == LB_ERR) throw std::out_of_range("no list box entry " + std::to_string(index));
  CRect client;
  list.GetClientRect(&client);
  // Scrolls only when the row is not wholly in view, then measures it again because it has moved.
  if (row.top < client.top || row.bottom > client.bottom) {
    list.SetTopIndex(index);
    list.GetItemRect(index, &row);
  }
  return CPoint(row.left + 4, (row.top + row.bottom) / 2);
}
}  // namespace

void Driver::ClickListBoxEntry(CListBox& list, int index, UINT keyFlags) {
  const CPoint p = ListBoxRowPoint(list, index);
  ui::SetKeyDown(VK_CONTROL, (keyFlags & MK_CONTROL) != 0);
  ui::SetKeyDown(VK_SHIFT, (keyFlags & MK_SHIFT) != 0);
  // The press may destroy the list. The handle is read beforehand, and the release is sent only
  // while it still leads to this same object.
  const HWND handle = list.GetSafeHwnd();
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keyFlags, DriverPointParam(p));
  if (CWnd::FromHandle(handle) == &list) list.SendMessage(WM_LBUTTONUP, keyFlags, DriverPointParam(p));
  ui::SetKeyDown(VK_CONTROL, false);
  ui::SetKeyDown(VK_SHIFT, false);
  Idle();
}

void Driver::DoubleClickListBoxEntry(CListBox& list, int index) {
  const CPoint p = ListBoxRowPoint(list, index);
  const HWND handle = list.GetSafeHwnd();
  // Asked again before each message, since any of the handlers may close the window that owns the
  // list.
  const auto alive = [&] { return CWnd::FromHandle(handle) == &list; };
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, DriverPointParam(p));
  if (alive()) list.SendMessage(WM_LBUTTONUP, 0, DriverPointParam(p));
  if (alive()) list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, DriverPointParam(p));
  if (alive()) list.SendMessage(WM_LBUTTONUP, 0, DriverPointParam(p));
  Idle();
}

void Driver::ClickListCheckBox(CListCtrl& list, int row) {
  list.EnsureVisible(row, FALSE);
  const CPoint p = ListCellPoint(list, row, 0, true);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, DriverPointParam(p));
  list.SendMessage(WM_LBUTTONUP, 0, DriverPointParam(p));
  Idle();
}

void Driver::ClickHeader(CListCtrl& list, int column) {
  CHeaderCtrl* header = list.GetHeaderCtrl();
  if (header == nullptr || column < 0 || column >= header->GetItemCount())
    throw std::out_of_range("no header item " + std::to_string(column));
  header->ClickItem(column);
  Idle();
}

bool Driver::PressKey(CWnd& window, UINT key, UINT modifiers) {
  ui::NoteUserAction();
  window.SetFocus();
  ui::SetKeyDown(VK_CONTROL, (modifiers & kCtrl) != 0);
  ui::SetKeyDown(VK_SHIFT, (modifiers & kShift) != 0);
  ui::SetKeyDown(VK_MENU, (modifiers & kAlt) != 0);
  // The walk through PreTranslateMessage goes from the key's window up to its topmost parent, so
  // each ancestor can claim the key first.
  CWnd* top = &window;
  while (top->GetParent() != nullptr) top = top->GetParent();
  MSG message;
  message.hwnd = window.GetSafeHwnd();
  message.message = (modifiers & kAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
  message.wParam = key;
  message.lParam = 1;
  const bool taken = WalkPreTranslateTree(top->GetSafeHwnd(), &message) != FALSE;
  // A window can be destroyed during the walk even when nobody took the key, so its handle is
  // checked before the key is sent.
  if (!taken && CWnd::FromHandle(message.hwnd) == &window) {
    window.SendMessage(message.message, key, 1);
    window.SendMessage(WM_KEYUP, key, 1);
  }
  ui::SetKeyDown(VK_CONTROL, false);
  ui::SetKeyDown(VK_SHIFT, false);
  ui::SetKeyDown(VK_MENU, false);
  Idle();
  return taken;
}

// Goes straight to the window, without the pre-translate walk or modifiers of PressKey, so
// accelerators do not see the key.
void Driver::KeyDown(CWnd& window, UINT key) {
  ui::NoteUserAction();
  window.SetFocus();
  window.SendMessage(WM_KEYDOWN, key, 1);
  window.SendMessage(WM_KEYUP, key, 1);
  Idle();
}

void Driver::Close(CWnd& window) {
  window.SendMessage(WM_CLOSE);
  Idle();
}

void Driver::MoveMouse(CWnd& window, CPoint point) {
  CPoint screen = point;
  window.ClientToScreen(&screen);
  ui::SetCursorPosition(screen);
  MSG msg{};
  msg.hwnd = window.GetSafeHwnd();
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  msg.pt = screen;
  OvFilterToolTipMessage(msg);
  ui::ChooseCursor(window, WM_MOUSEMOVE);
  // Choosing the cursor runs window code that may destroy the window, so the handle is looked at
  // again.
  if (window.GetSafeHwnd() == nullptr) return;
  window.SendMessage(WM_MOUSEMOVE, 0, msg.lParam);
  Idle();
}

void Driver::SendMouse(CWnd& window, CPoint point, UINT message, UINT flags) {
  // As the screen's input delivery does.
  if (ui::IsUserPress(message)) ui::NoteUserAction();
  CPoint screen = point;
  window.ClientToScreen(&screen);
  ui::SetCursorPosition(screen);
  // A captured mouse belongs to the capturing window wherever the pointer is, so the point goes
  // through screen coordinates. With client origins at (100, 50) for window and (90, 40) for the
  // capturer, (10, 10) becomes (110, 60) and then (20, 20).
  CWnd* target = CWnd::FromHandle(ui::Context::Get().GetCapture());
  if (target == nullptr) target = &window;
  CPoint local = screen;
  target->ScreenToClient(&local);
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN) ui::ChooseCursor(*target, message);
  target->SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
}

void Driver::PressMouse(CWnd& window, CPoint point, UINT keyFlags) {
  // Remembered for the whole gesture: DragMouse and ReleaseMouse send the same Ctrl and Shift
  // flags until the release clears them.
  m_dragKeys = keyFlags & (MK_CONTROL | MK_SHIFT);
  ui::SetKeyDown(VK_CONTROL, (m_dragKeys & MK_CONTROL) != 0);
  ui::SetKeyDown(VK_SHIFT, (m_dragKeys & MK_SHIFT) != 0);
  ui::SetKeyDown(VK_LBUTTON, true);
  SendMouse(window, point, WM_LBUTTONDOWN, MK_LBUTTON | m_dragKeys);
  Idle();
}

void Driver::DragMouse(CWnd& window, CPoint point) {
  SendMouse(window, point, WM_MOUSEMOVE, MK_LBUTTON | m_dragKeys);
  Idle();
}

void Driver::ReleaseMouse(CWnd& window, CPoint point) {
  // The button reads as up before its message goes out, while Ctrl and Shift stay down until after
  // it, so a drop handler can still ask for them.
  ui::SetKeyDown(VK_LBUTTON, false);
  SendMouse(window, point, WM_LBUTTONUP, m_dragKeys);
  ui::SetKeyDown(VK_CONTROL, false);
  ui::SetKeyDown(VK_SHIFT, false);
  m_dragKeys = 0;
  Idle();
}

void Driver::Resize(CWnd& window, int cx, int cy) {
  MINMAXINFO info{};
  // Wide limits, 0 to 32768, that the window's handler may narrow.
  info.ptMinTrackSize = POINT{0, 0};
  info.ptMaxTrackSize = POINT{1 << 15, 1 << 15};
  window.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // std::clamp needs its lower bound not above the upper, hence the inner max: a minimum of 300
  // with a maximum of 200 yields 300.
  cx = std::clamp<int>(cx, info.ptMinTrackSize.x, std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
  cy = std::clamp<int>(cy, info.ptMinTrackSize.y, std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
  window.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
  Idle();
}

void Driver::ScriptModal(UINT templateId, std::function<void(CDialog&)> script) {
  m_scripts.push_back({templateId, std::move(script)});
}

void Driver::ScriptFileDialog(std::vector<CString> paths) {
  Script script{0, [paths](CDialog& d) {
                  auto& files = dynamic_cast<CFileDialog&>(d);
                  // No paths, or a choice the dialog refuses, ends it as cancelled.
                  if (paths.empty() || !files.ChooseFiles(paths)) files.EndDialog(IDCANCEL);
                }};
  script.fileDialog = true;
  m_scripts.push_back(std::move(script));
}

void Driver::AddCommonScript(std::function<bool(CDialog&)> accepts, std::function<void(CDialog&)> run) {
  Script script{0, std::move(run)};
  script.accepts = std::move(accepts);
  m_scripts.push_back(std::move(script));
}

void Driver::ScriptFolderDialog(CString path) {
  ScriptCommonDialog<CFolderBrowseDialog>([path](CFolderBrowseDialog& d) {
    if (path.IsEmpty() || !d.ChooseFolder(path)) d.EndDialog(IDCANCEL);
  });
}

bool Driver::DropFiles(CWnd& window, const std::vector<std::string>& paths, CPoint point) {
  const bool taken = OvDropFiles(window, paths, point);
  Idle();
  return taken;
}

void Driver::ScriptSheet(std::function<void(CPropertySheet&)> script) { m_sheetScripts.push_back(std::move(script)); }

void Driver::SelectPage(CPropertySheet& sheet, int index) {
  sheet.SetActivePage(index);
  Idle();
}

void Driver::RunModal(CWnd& modal) {
  if (auto* sheet = dynamic_cast<CPropertySheet*>(&modal)) {
    if (m_sheetScripts.empty()) {
      // Sheets are recorded as 0; returning without a script leaves the sheet unanswered.
      m_unscripted.push_back(0);
      return;
    }
    auto run = std::move(m_sheetScripts.front());
    m_sheetScripts.pop_front();
    run(*sheet);
    return;
  }
  auto* asDialog = dynamic_cast<CDialog*>(&modal);
  if (asDialog == nullptr) return;
  CDialog& dialog = *asDialog;
  const bool isFileDialog = dynamic_cast<CFileDialog*>(&dialog) != nullptr;
  for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
    // The first script that fits is used, not simply the oldest. An accepts test replaces the file
    // dialog check; without one, a file script fits only file dialogs, and a plain script with
    // template 0 fits any dialog.
    if (it->accepts) {
      if (!it->accepts(dialog)) continue;
    } else if (it->fileDialog != isFileDialog && (it->fileDialog || it->templateId != 0)) {
      continue;
    }
    if (it->templateId != 0 && it->templateId != dialog.GetTemplateId()) continue;
    // Taken out of the queue before it runs, because the script may open another dialog, which
    // enters RunModal again and must find the next script.
    auto run = std::move(it->run);
    m_scripts.erase(it);
    run(dialog);
    return;
  }
  m_unscripted.push_back(dialog.GetTemplateId());
}

void Driver::AnswerMessageBox(int answer) { m_answers.push_back(answer); }

int Driver::OnMessageBox(CWnd*, const char* text, const char* caption, UINT type) {
  Driver* d = g_activeDriver;
  // Without a queued answer, a box with only OK gets IDOK and any other gets IDCANCEL.
  int answer = (type & 0xF) == MB_OK ? IDOK : IDCANCEL;
  if (d != nullptr && !d->m_answers.empty()) {
    answer = d->m_answers.front();
    d->m_answers.pop_front();
  }
  if (d != nullptr) d->m_boxes.push_back({text ? text : "", caption ? caption : "", type, answer});
  return answer;
}

void Driver::ChoosePopupCommand(UINT id) { m_popupChoices.push_back(id); }

int Driver::OnPopupMenu(CMenu* menu, UINT flags, int, int, CWnd* owner) {
  Driver* d = g_activeDriver;
  if (menu == nullptr || d == nullptr) return 0;
  // The owner updates the items first, as before any menu opens.
  if (owner != nullptr && !(flags & TPM_NONOTIFY))
    owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  std::vector<std::string> shown;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    const UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      shown.push_back("-");
      continue;
    }
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    // Text and id are joined, so a greyed item "Open" with id 57601 is recorded as "Open#57601
    // grey".
    std::string line = text.str() + "#" + std::to_string(menu->GetMenuItemID(i));
    if (state & (MF_GRAYED | MF_DISABLED)) line += " grey";
    if (state & MF_CHECKED) line += " checked";
    if (state & MF_DEFAULT) line += " default";
    shown.push_back(line);
  }
  d->m_popups.push_back(shown);
  UINT choice = 0;
  if (!d->m_popupChoices.empty()) {
    // The choice is used up even if the item turns out to be grey or missing.
    choice = d->m_popupChoices.front();
    d->m_popupChoices.pop_front();
  }
  const UINT state = choice ? menu->GetMenuState(choice, MF_BYCOMMAND) : static_cast<UINT>(-1);
  // A grey or missing item cannot be chosen.
  if (choice == 0 || state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR)))
    return 0;
  // With TPM_RETURNCMD the caller gets the id itself; otherwise the command is posted and runs at
  // a later pump, after this call has returned.
  if (flags & TPM_RETURNCMD) return static_cast<int>(choice);
  if (owner != nullptr) owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(choice), 0), 0);
  return TRUE;
}

void Driver::AdvanceClock(std::uint64_t ms) {
  Context& ctx = Context::Get();
  // Stops at each due time instead of jumping to the end, so handlers read the time at which they
  // were due. From 100, an advance of 50 with a 20 ms timer set at 100 fires at 120 and 140 and
  // ends at 150.
  const std::uint64_t target = m_clock->NowMs() + ms;
  std::uint64_t due = 0;
  while (ctx.NextDue(due) && due <= target) {
    // An overdue timer fires at the present time; the clock never steps back.
    if (due > m_clock->NowMs()) m_clock->Set(due);
    ctx.FireDueTimers();
    // Pumped between firings, so a timer that a posted message sets or kills counts within the
    // same advance.
    ctx.PumpPosted();
  }
  m_clock->Set(target);
  Idle();
}

bool Driver::RenderPng(CWnd& window, const std::string& path) {
  CRect r;
  window.GetClientRect(&r);
  CBitmap bitmap;
  // An empty client area still gives a bitmap of 1 by 1.
  if (!bitmap.CreateBitmap(std::max(r.Width(), 1), std::max(r.Height(), 1), 1, 32, nullptr)) return false;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(&r, RGB(255, 255, 255));
  window.PaintTree(dc);
  // The drawing context is released before the bitmap it drew on is written out.
  dc.DeleteDC();
  return bitmap.WritePng(path.c_str());
}

}  // namespace ui::test
