#pragma once
// Dropped files. A window that accepts files (DragAcceptFiles, the
// WS_EX_ACCEPTFILES style) gets WM_DROPFILES with an HDROP: a global block
// in the platform's DROPFILES layout (the header, then the paths, each
// ended by a zero, the list by a second zero), read with DragQueryFile and
// freed with DragFinish. A window with a registered COleDropTarget gets the
// drag's enter, over, leave and drop calls instead, the paths as CF_HDROP
// data of the dragged object. A backend (the headless driver's DropFiles,
// the toolkit's file drop target) hands a drop to OvDropFiles.
#include <string>
#include <vector>

#include "platform/window/CCmdTarget.h"
#include "platform/window/Clipboard.h"
#include "platform/window/CWnd.h"

constexpr UINT WM_DROPFILES = 0x0233;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

struct HDROP__;
typedef HDROP__* HDROP;

// The block's header; pFiles is the offset of the first path.
struct DROPFILES {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};

#define ON_WM_DROPFILES() \
  {WM_DROPFILES, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnDropFiles(reinterpret_cast<HDROP>(a.wParam)); return TRUE;)},

void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of paths. Otherwise the path's length
// (without the zero), copied into buffer when it is given and size holds
// it with its zero; 0 for an index past the end or a handle that is no
// list. A path too long for buffer is not cut: nothing is copied and the
// length needed is returned.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);
// A new list of paths dropped at point (client coordinates).
HDROP OvMakeDropList(const std::vector<std::string>& paths, POINT point = POINT{0, 0});

typedef DWORD DROPEFFECT;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

// The dragged object: here a list of paths.
class COleDataObject {
public:
  explicit COleDataObject(std::vector<std::string> paths = {}) : m_paths(std::move(paths)) {}
  BOOL IsDataAvailable(UINT format) const { return format == CF_HDROP && !m_paths.empty(); }
  // A new CF_HDROP block (the caller frees it, DragFinish or GlobalFree);
  // null for another format.
  HGLOBAL GetGlobalData(UINT format) const;
  const std::vector<std::string>& Paths() const { return m_paths; }

private:
  std::vector<std::string> m_paths;
};

class COleDropTarget : public CCmdTarget {
public:
  COleDropTarget();
  ~COleDropTarget() override;
  // window's drops come here until Revoke (or the target goes).
  BOOL Register(CWnd* window);
  void Revoke();
  CWnd* GetWindow() const { return m_window; }
  // The target registered for window; null when none is.
  static COleDropTarget* Of(const CWnd* window);

  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* window);
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);

private:
  CWnd* m_window = nullptr;
  HWND m_handle = nullptr;
};

namespace ui {
// The backend's hook, told when a window starts or stops taking drops
// (DragAcceptFiles, a drop target registered or revoked), so that its
// widget can accept files from the desktop.
typedef void (*DropTargetHook)(CWnd& window, bool accepts);
DropTargetHook SetDropTargetHook(DropTargetHook hook);
}  // namespace ui

// Drops paths on window at point (client coordinates), as the desktop
// does: to window's drop target, else to the nearest of window and its
// parents that accepts files (WM_DROPFILES). False when nobody took them.
bool OvDropFiles(CWnd& window, const std::vector<std::string>& paths, CPoint point);
