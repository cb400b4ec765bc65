/*
 * Delivers a list of dropped paths to a window and gives readers of the HDROP block their
 * accessors. OvDropFiles is where a drop enters: a registered COleDropTarget gets the paths as a
 * data object, otherwise the list is packed into a global block and sent as WM_DROPFILES up the
 * parent chain. Two tables in function statics are shared by the calls: the targets by window, and
 * the blocks sent but not yet freed. Changes in what a window accepts go to one process-wide hook.
 */
#include "platform/window/DropFiles.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

// Lists sent with WM_DROPFILES that no DragFinish has freed yet.
std::set<HDROP>& PendingDrops() {
  static std::set<HDROP> pending;
  return pending;
}

// Holds plain pointers and owns neither side, so a target must take itself out before it goes; its
// destructor does this through Revoke.
std::map<const CWnd*, COleDropTarget*>& DropTargets() {
  static std::map<const CWnd*, COleDropTarget*> targets;
  return targets;
}

// The paths of a list, or false when the block is no list: its header must
// fit, the paths must start after it and the list must end inside it.
bool ReadDropList(HDROP drop, std::vector<std::string>* paths, POINT* point) {
  const auto block = reinterpret_cast<HGLOBAL>(drop);
  const std::size_t size = GlobalSize(block);
  if (size < sizeof(DROPFILES)) return false;
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return false;
  DROPFILES header;
  std::memcpy(&header, bytes, sizeof header);
  // The offset is checked against both ends before any path is read: it may not point into the
  // header, nor at or past the end of the block. Wide-character lists are refused.
  bool ok = header.pFiles >= sizeof(DROPFILES) && header.pFiles < size && !header.fWide;
  if (ok) {
    if (point) *point = header.pt;
    std::size_t at = header.pFiles;
    ok = false;
    while (at < size) {
      // Each search is bounded by the bytes left, so a last path without its zero ends the loop
      // with ok still false. For "a", zero, "bc", zero, zero the lengths found are 1, 2 and 0, and
      // the 0 marks a complete list.
      const void* end = std::memchr(bytes + at, '\0', size - at);
      if (end == nullptr) break;
      const std::size_t length = static_cast<const char*>(end) - (bytes + at);
      if (length == 0) {
        ok = true;
        break;
      }
      if (paths) paths->emplace_back(bytes + at, length);
      at += length + 1;
    }
  }
  GlobalUnlock(block);
  return ok;
}

ui::DropTargetHook g_dropHook = nullptr;

void TellDropHook(CWnd& window) {
  // A window counts as accepting by either route, so dropping the style while a target is still
  // registered reports true.
  if (g_dropHook) g_dropHook(window, (window.GetExStyle() & WS_EX_ACCEPTFILES) || COleDropTarget::Of(&window));
}

}  // namespace

ui::DropTargetHook ui::SetDropTargetHook(DropTargetHook hook) {
  DropTargetHook previous = g_dropHook;
  g_dropHook = hook;
  return previous;
}

void DragAcceptFiles(HWND window, BOOL accept) {
  if (CWnd* w = CWnd::FromHandle(window)) {
    // The first argument is the style to remove and the second the style to add, so exactly one of
    // them is set.
    w->ModifyStyleEx(accept ? 0 : WS_EX_ACCEPTFILES, accept ? WS_EX_ACCEPTFILES : 0);
    TellDropHook(*w);
  }
}

HDROP OvMakeDropList(const std::vector<std::string>& paths, POINT point) {
  // The extra byte is the zero that ends the list. Paths "ab" and "c" need the header plus 3 + 2 +
  // 1 bytes. A path cut at an inner zero needs less than was counted, so the size is an upper
  // bound.
  std::size_t size = sizeof(DROPFILES) + 1;
  for (const std::string& p : paths) size += p.size() + 1;
  HGLOBAL block = GlobalAlloc(GHND, size);
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  DROPFILES header{static_cast<DWORD>(sizeof(DROPFILES)), point, FALSE, FALSE};
  std::memcpy(bytes, &header, sizeof header);
  std::size_t at = sizeof header;
  for (const std::string& p : paths) {
    // A path cannot hold a zero: it would end the list early.
    const std::string clean = p.substr(0, p.find('\0'));
    std::memcpy(bytes + at, clean.c_str(), clean.size() + 1);
    at += clean.size() + 1;
  }
  bytes[at] = '\0';
  GlobalUnlock(block);
  return reinterpret_cast<HDROP>(block);
}

UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size) {
  std::vector<std::string> paths;
  if (!ReadDropList(drop, &paths, nullptr)) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(paths.size());
  if (index >= paths.size()) return 0;
  const std::string& path = paths[index];
  if (buffer != nullptr && size > path.size()) std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<UINT>(path.size());
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  POINT p{0, 0};
  if (!ReadDropList(drop, nullptr, &p)) return FALSE;
  if (point) *point = p;
  return TRUE;
}

void DragFinish(HDROP drop) {
  if (drop == nullptr) return;
  // Taking the list out of the pending set tells OvDropFiles, which may be waiting in SendMessage,
  // that the block is already freed.
  PendingDrops().erase(drop);
  GlobalFree(reinterpret_cast<HGLOBAL>(drop));
}

HGLOBAL COleDataObject::GetGlobalData(UINT format) const {
  if (!IsDataAvailable(format)) return nullptr;
  return reinterpret_cast<HGLOBAL>(OvMakeDropList(m_paths));
}

COleDropTarget::COleDropTarget() = default;
COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* window) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
  // A window has at most one target: a second one is refused, while the same target may register
  // again and then goes through Revoke first.
  if (COleDropTarget* other = Of(window); other != nullptr && other != this) return FALSE;
  Revoke();
  m_window = window;
  m_handle = window->GetSafeHwnd();
  DropTargets()[window] = this;
  TellDropHook(*window);
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (m_window == nullptr) return;
  auto it = DropTargets().find(m_window);
  // Only an entry that still names this target is erased, so another target's registration
  // survives.
  if (it != DropTargets().end() && it->second == this) DropTargets().erase(it);
  CWnd* window = m_window;
  // Cleared before the hook is told, and after the table entry is gone, so that COleDropTarget::Of
  // already gives the new state when the hook runs.
  m_window = nullptr;
  // The window may be gone already: only a live one is told.
  if (CWnd* live = CWnd::FromHandle(m_handle); live != nullptr && live == window) TellDropHook(*live);
  m_handle = nullptr;
}

COleDropTarget* COleDropTarget::Of(const CWnd* window) {
  auto it = DropTargets().find(window);
  return it == DropTargets().end() ? nullptr : it->second;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

bool OvDropFiles(CWnd& window, const std::vector<std::string>& paths, CPoint point) {
  if (paths.empty()) return false;
  // A registered target decides alone: when it refuses, the drop fails and no parent is tried.
  if (COleDropTarget* target = COleDropTarget::Of(&window)) {
    COleDataObject data(paths);
    DROPEFFECT effect = target->OnDragEnter(&window, &data, 0, point);
    // The effect of OnDragOver replaces that of OnDragEnter, so a target that accepts only on
    // entering still gets OnDragLeave and no drop.
    effect = target->OnDragOver(&window, &data, 0, point);
    if (effect == DROPEFFECT_NONE) {
      target->OnDragLeave(&window);
      return false;
    }
    return target->OnDrop(&window, &data, effect, point) != FALSE;
  }
  CPoint at = point;
  for (CWnd* w = &window; w != nullptr; w = w->GetParent()) {
    if (w->GetExStyle() & WS_EX_ACCEPTFILES) {
      if (w != &window) {
        // The point goes through screen coordinates because the list must carry it in the client
        // coordinates of the window that receives it.
        window.ClientToScreen(&at);
        w->ScreenToClient(&at);
      }
      HDROP drop = OvMakeDropList(paths, POINT{at.x, at.y});
      if (drop == nullptr) return false;
      // The handler frees the list with DragFinish; a window without one
      // leaves it to the sender.
      PendingDrops().insert(drop);
      w->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
      // A successful erase means no DragFinish ran for this block, so it is freed here; otherwise
      // the handler freed it and a second free would be wrong.
      if (PendingDrops().erase(drop) != 0) GlobalFree(reinterpret_cast<HGLOBAL>(drop));
      return true;
    }
    // The climb ends at a popup, so a drop on a dialog does not reach the window that owns it.
    if (w->GetStyle() & WS_POPUP) break;
  }
  return false;
}
