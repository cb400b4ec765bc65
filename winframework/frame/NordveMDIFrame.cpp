/*
 * Implements the main MDI frame: it restores and saves the window's placement, closes or disables
 * the dialogs it owns, and watches the system's memory. Messages run through the exception net,
 * and two timers started at WM_CREATE lead to OnTimer. Objects derived from CanGarbageCollect
 * register with the frame, and FreeMemoryNow asks them for memory, either from the memory timer or
 * from the new-handler after a failed allocation. The constructor installs the new-handler and the
 * crash hook for the whole process. The warning and timer flags are shared globals, not members of
 * a frame.
 */
#include "winframework/frame/NordveMDIFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/window/CDialog.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ControlBars.h"
#include "platform/window/Monitor.h"
#include "platform/window/UiContext.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/errors/ExceptionNet.h"
#include "winframework/errors/InternalErrorDialog.h"
#include "winframework/frame/CanGarbageCollect.h"
#include "winframework/frame/OvStartWindow.h"
#include "winframework/frame/OvStatusBar.h"

namespace {

const OvStringResource kFrameStrings[] = {
    {13291, "Windows is running low on memory. Please close other applications. "},
    {13292, " will try to free memory."},
};
const OvStringResourceRegistrar kFrameStringsRegistrar(kFrameStrings, sizeof kFrameStrings / sizeof kFrameStrings[0]);

// The frame constructed last. The new-handler takes no arguments and finds its frame here.
NordveMDIFrame* g_currentFrame = nullptr;
// Makes the warning appear once for each spell of low memory, not at every check.
bool g_warningArmed = true;
bool g_timerBusy = false;
bool g_freedOnce = false;
NordveMDIFrame::MemoryStatusFunction g_memoryStatus = nullptr;

const char* Text(unsigned id, const char* fallback) {
  const char* text = OvFindStringResource(id);
  return text != nullptr ? text : fallback;
}

void CrashHook() {
  // If the main window is of another class, the cast gives null and nothing is saved.
  auto* frame = dynamic_cast<NordveMDIFrame*>(AfxGetMainWnd());
  if (frame == nullptr) return;
  try {
    frame->OnCrash();
  } catch (...) {
    // The process ends now whatever the frame's last words were.
  }
}

}  // namespace

// --- CanGarbageCollect ---------------------------------------------------

static NordveMDIFrame* FirstFrame() {
  return dynamic_cast<NordveMDIFrame*>(FindFirstObject(NordveMDIFrame::GetClassID()));
}

CanGarbageCollect::CanGarbageCollect() {
  // Without a frame the object stays unregistered, and a frame made later does not pick it up.
  // Create the frame before the objects that should give memory back.
  if (NordveMDIFrame* frame = FirstFrame()) frame->RegisterCanGarbageCollect(this);
}

// The copy has its own address and must register itself, so it goes through the default
// constructor and not through a memberwise copy.
CanGarbageCollect::CanGarbageCollect(const CanGarbageCollect&) : CanGarbageCollect() {}

CanGarbageCollect::~CanGarbageCollect() {
  if (NordveMDIFrame* frame = FirstFrame()) frame->UnregisterCanGarbageCollect(this);
}

// --- NordveMDIFrame ------------------------------------------------------

ClassID* NordveMDIFrame::GetClassID() {
  static ClassID id("NordveMDIFrame");
  return &id;
}

ClassID* NordveMDIFrame::IsClass(int level) const {
  // Level 0 is this class, and each level above it is passed to the base with one less.
  return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
}

NordveMDIFrame::NordveMDIFrame() {
  g_currentFrame = this;
  std::set_new_handler(&NordveNewHandler);
  SetInternalErrorCrashHook(&CrashHook);
  IAmCreated();
}

NordveMDIFrame::~NordveMDIFrame() {
  IAmAnonymous();
  if (IsWindow()) {
    KillTimer(kMemoryTimer);
    KillTimer(kStartWindowTimer);
  }
  // Only the frame that the new-handler uses may remove it. When an older frame goes while a newer
  // one lives, the newer one keeps its handler.
  if (g_currentFrame == this) {
    g_currentFrame = nullptr;
    std::set_new_handler(nullptr);
  }
  // The bar's window is a child of this frame: it goes with the frame's
  // window, which the base destructor destroys.
  if (m_messageBar && m_messageBar->IsWindow()) m_messageBar->DestroyWindow();
}

CWnd* NordveMDIFrame::GetMessageBar() {
  // The bar is made on the first request, so GetStatusBar creates it too. The frame owns it.
  if (!m_messageBar) m_messageBar = std::make_unique<OvStatusBar>();
  return m_messageBar.get();
}

OvStatusBar* NordveMDIFrame::GetStatusBar() { return dynamic_cast<OvStatusBar*>(GetMessageBar()); }

void NordveMDIFrame::RegisterCanGarbageCollect(CanGarbageCollect* object) {
  if (object != nullptr) m_releasers.insert(object);
}

void NordveMDIFrame::UnregisterCanGarbageCollect(CanGarbageCollect* object) { m_releasers.erase(object); }

void NordveMDIFrame::FreeMemoryNow() {
  // A releaser may unregister others (or itself) while it frees: walk a copy.
  std::vector<CanGarbageCollect*> objects(m_releasers.begin(), m_releasers.end());
  // An object that is no longer registered may already be destroyed, so its pointer in the copy
  // must not be used.
  for (CanGarbageCollect* object : objects)
    if (m_releasers.count(object) != 0) object->FreeMemoryNow();
}

std::vector<HWND> NordveMDIFrame::OwnedDialogs() const {
  // The newest first: a window made later stands above the older ones, an
  // owned dialog above its owner.
  std::vector<HWND> out;
  const std::vector<HWND> handles = ui::Context::Get().Handles();
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
    CWnd* window = CWnd::FromHandle(*it);
    if (window == nullptr || window == this || (window->GetStyle() & WS_CHILD) != 0) continue;
    if (dynamic_cast<CDialog*>(window) == nullptr && dynamic_cast<CPropertySheet*>(window) == nullptr) continue;
    // Its top-level owner: up through owners and parents.
    const CWnd* up = window->GetOwner();
    // The step limit ends the climb if the owners form a circle, as no proper chain is longer than
    // the number of windows.
    for (std::size_t steps = 0; up != nullptr && up != this && steps < handles.size(); ++steps) up = up->GetOwner();
    if (up == this) out.push_back(*it);
  }
  return out;
}

// False means that something threw. A dialog that answers WM_CLOSE with a nonzero value ends the
// round and leaves the remaining ones open, but the result is still true.
bool NordveMDIFrame::CancelAllMyDialogs() {
  try {
    // By handle: a closed dialog may take the ones it owns with it.
    for (HWND handle : OwnedDialogs()) {
      CWnd* dialog = CWnd::FromHandle(handle);
      if (dialog != nullptr && dialog->SendMessage(WM_CLOSE) != 0) break;
    }
  } catch (...) {
    return false;
  }
  return true;
}

void NordveMDIFrame::EnableAllDialogs(bool enable) {
  for (HWND handle : OwnedDialogs()) {
    // The try stands inside the loop so that one failing dialog does not keep the others from
    // being switched.
    try {
      if (CWnd* dialog = CWnd::FromHandle(handle)) dialog->EnableWindow(enable ? TRUE : FALSE);
    } catch (...) {
    }
  }
}

void NordveMDIFrame::CloseAllChildWindows() {
  // The active child is asked for again in each round because closing one changes it. The loop
  // ends when no child is left or when one stays open; without that second exit it would ask the
  // same child for ever.
  for (;;) {
    CMDIChildWnd* child = MDIGetActive();
    if (child == nullptr) {
      // A child closed by its own WM_CLOSE leaves no active one behind.
      std::vector<CMDIChildWnd*> children = GetMDIChildren();
      if (children.empty()) return;
      child = children.back();
    }
    child->SendMessage(WM_CLOSE);
    if (child->IsWindow()) return;  // it stayed open
  }
}

bool NordveMDIFrame::ReadPlacement(int& status, CRect& rect) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return false;
  const char* section = "WindowPos";
  int values[5];
  const char* names[5] = {"Status", "Top", "Left", "Bottom", "Right"};
  for (int i = 0; i < 5; ++i) {
    values[i] = static_cast<int>(app->GetProfileInt(section, names[i], -1));
    // -1 is the answer for a missing entry, and a single missing one discards the whole placement.
    if (values[i] == -1) return false;
  }
  status = values[0];
  // The values are stored as top, left, bottom, right, but CRect takes left, top, right, bottom.
  // Top 10, Left 20, Bottom 610 and Right 820 become CRect(20, 10, 820, 610).
  rect = CRect(values[2], values[1], values[4], values[3]);
  return true;
}

CRect NordveMDIFrame::FitToMonitors(const CRect& rect) {
  HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !GetMonitorInfo(monitor, &info)) return rect;
  CRect work(info.rcWork);
  int width = rect.Width(), height = rect.Height();
  // Moves the window without changing its size. With a work area from 0 to 1920, a window 800 wide
  // at 1800 goes to 1120. One 2000 wide gives -80 in the inner step, and the outer max puts it at
  // 0, so the upper left corner stays reachable.
  int left = std::max<int>(work.left, std::min<int>(rect.left, work.right - width));
  int top = std::max<int>(work.top, std::min<int>(rect.top, work.bottom - height));
  return CRect(left, top, left + width, top + height);
}

BOOL NordveMDIFrame::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  int status = 0;
  CRect saved;
  bool restore = ReadPlacement(status, saved);
  if (restore) {
    if (CWinApp* app = AfxGetApp()) app->m_nCmdShow = status;
    // Keeps the window hidden while it is created, so it does not flash up at its default place
    // before MoveWindow below.
    style &= ~static_cast<DWORD>(WS_VISIBLE);
  }
  if (!CMDIFrameWnd::LoadFrame(idResource, style, parent, context)) return FALSE;
  if (restore) {
    CRect fitted = FitToMonitors(saved);
    MoveWindow(&fitted, FALSE);
    // Remembered so that SavePlacement writes the same status back if no other show command
    // follows.
    m_showCommand = status;
  }
  return TRUE;
}

void NordveMDIFrame::ActivateFrame(int showCommand) {
  // -1 stands for no particular command and must not overwrite the state that will be saved.
  if (showCommand != -1) m_showCommand = showCommand;
  CMDIFrameWnd::ActivateFrame(showCommand);
}

LRESULT NordveMDIFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return OvRunWithExceptionNet(m_exceptionsHandled, [&]() -> LRESULT {
    switch (message) {
      case WM_CREATE: {
        // The base goes first, and its -1 is passed on because it cancels the creation; no timer
        // is started then.
        LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        if (result == -1) return -1;
        // Times are in milliseconds: the start window goes after 2 seconds, and memory is checked
        // every 30 seconds.
        SetTimer(kStartWindowTimer, 2000);
        SetTimer(kMemoryTimer, 30000);
        SetWindowText(OvSystemInfo::GetApplicationName());
        return 0;
      }
      case WM_TIMER:
        // Only the frame's own two timers are used up here; other ids go on to the base class.
        if (wParam == kMemoryTimer || wParam == kStartWindowTimer) {
          OnTimer(static_cast<UINT_PTR>(wParam));
          return 0;
        }
        break;
      case WM_CLOSE:
        // The placement is saved while the window still exists, before the base class handles the
        // close.
        OnClose();
        break;
      default:
        break;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  });
}

void NordveMDIFrame::OnClose() { SavePlacement(); }

void NordveMDIFrame::SavePlacement() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || !IsWindow()) return;
  CRect r;
  GetWindowRect(&r);
  // Section and names have to match those in ReadPlacement, or the next start finds no placement.
  app->WriteProfileInt("WindowPos", "Status", m_showCommand);
  app->WriteProfileInt("WindowPos", "Top", r.top);
  app->WriteProfileInt("WindowPos", "Left", r.left);
  app->WriteProfileInt("WindowPos", "Bottom", r.bottom);
  app->WriteProfileInt("WindowPos", "Right", r.right);
}

// Tells whether the bars named in a saved layout exist in this frame. A floating bar is not looked
// up by its own id, only through the ids it lists.
BOOL NordveMDIFrame::VerifyBarState(const char* profileSection) {
  CDockState state;
  state.LoadState(profileSection);
  for (const CControlBarInfo* info : state.m_arrBarInfo) {
    for (UINT id : info->m_arrBarID) {
      if (id == 0) continue;
      // Only the low 16 bits are the bar's id: 0x1E801 is looked up as 0xE801.
      if (id > 0xFFFF) id &= 0xFFFF;
      if (GetControlBar(id) == nullptr) return FALSE;
    }
    if (!info->m_bFloating && GetControlBar(info->m_nBarID) == nullptr) return FALSE;
  }
  return TRUE;
}

void NordveMDIFrame::CleanupWindow() {
  KillTimer(kMemoryTimer);
  DestroyWindow();
}

void NordveMDIFrame::SetMemoryStatusFunction(MemoryStatusFunction function) { g_memoryStatus = function; }

bool NordveMDIFrame::ParseMeminfo(const char* text, double& freeShare) {
  if (text == nullptr) return false;
  std::istringstream in(text);
  std::string line;
  // Total and available start at -1 so that a missing line is noticed below, while swap starts at
  // 0 because a system without swap is valid.
  double total = -1, available = -1, swapTotal = 0, swapFree = 0;
  while (std::getline(in, line)) {
    char name[64] = {0};
    double kb = 0;
    // The limit of 63 leaves room for the terminator in name. Lines that are not a name, a colon
    // and a number are skipped.
    if (std::sscanf(line.c_str(), "%63[^:]: %lf", name, &kb) != 2) continue;
    if (std::strcmp(name, "MemTotal") == 0) total = kb;
    else if (std::strcmp(name, "MemAvailable") == 0) available = kb;
    else if (std::strcmp(name, "SwapTotal") == 0) swapTotal = kb;
    else if (std::strcmp(name, "SwapFree") == 0) swapFree = kb;
  }
  if (total <= 0 || available < 0) return false;
  // With 300 available of 8000 and 100 swap free of 2000, the share is 400 / 10000 = 0.04, which
  // CheckMemory takes as low.
  freeShare = (available + swapFree) / (total + swapTotal);
  return true;
}

bool NordveMDIFrame::ReadMemoryStatus(double& freeShare) {
  // A function that has been set replaces the system's figures completely, including its answer on
  // failure.
  if (g_memoryStatus != nullptr) return g_memoryStatus(freeShare);
  std::ifstream file("/proc/meminfo");
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  return ParseMeminfo(text.str().c_str(), freeShare);
}

void NordveMDIFrame::CheckMemory() {
  double share = 0;
  // When the memory state cannot be read, the warning flag stays as it is and nothing is freed.
  if (!ReadMemoryStatus(share)) return;
  // The limit is 5 percent, and exactly 0.05 does not count as low.
  if (static_cast<float>(share) < 0.05f) {
    if (g_warningArmed) {
      // Cleared before the box opens, so a failure while showing it does not bring the warning
      // back at the next check.
      g_warningArmed = false;
      CString app = OvSystemInfo::GetApplicationName();
      std::string text = std::string(Text(13291, "")) + static_cast<const char*>(app) + Text(13292, "");
      OvMessageBox(this, text.c_str(), app, MB_OK | MB_ICONWARNING);
    }
    // Runs at every low reading, even when the warning is not repeated.
    FreeMemoryNow();
  } else {
    g_warningArmed = true;
  }
}

void NordveMDIFrame::OnTimer(UINT_PTR id) {
  // The warning box handles messages while it is open, so a timer can fire again inside
  // CheckMemory; such a tick is dropped. A dropped start-window tick comes again 2 seconds later,
  // as its timer is still running.
  if (g_timerBusy) return;
  g_timerBusy = true;
  try {
    if (id == kMemoryTimer) {
      CheckMemory();
    } else if (id == kStartWindowTimer) {
      // Stopping the timer first makes it fire once only, even if the delete below throws.
      KillTimer(kStartWindowTimer);
      // If the start window is already gone, the cast gives null and the delete does nothing.
      delete dynamic_cast<OvStartWindow*>(FindFirstObject(OvStartWindow::GetClassID()));
      SetFocus();
    }
  } catch (...) {
    // Without this reset, one exception would block both timers for the rest of the run.
    g_timerBusy = false;
    throw;
  }
  g_timerBusy = false;
}

CWnd* GetMainWindow() {
  // A registered frame comes before the application's main window. Without either a frame or an
  // application object the result is null.
  if (auto* frame = dynamic_cast<NordveMDIFrame*>(FindFirstObject(NordveMDIFrame::GetClassID()))) return frame;
  return AfxGetApp() != nullptr ? AfxGetMainWnd() : nullptr;
}

void NordveNewHandler() {
  // The first failure frees what the releasers can give and lets the
  // allocation try again; a second one in a row fails it.
  if (!g_freedOnce && g_currentFrame != nullptr) {
    g_freedOnce = true;
    g_currentFrame->FreeMemoryNow();
    // Returning from a new-handler makes operator new try the allocation again; the bad_alloc
    // below ends it and reaches the code that asked for the memory.
    return;
  }
  g_freedOnce = false;
  throw std::bad_alloc();
}
