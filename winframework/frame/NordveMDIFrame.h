#pragma once
// The base of the application's main window, an MDI frame with the
// process-wide services that belong with it: the memory watch on a timer
// with its one-time warning, the objects that can free memory, the window
// placement kept in the profile ("WindowPos") and fitted to the monitors,
// the start window taken down two seconds after creation, and the
// exception net around its message handling. It is a registered object,
// so every library finds the main frame by class.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/window/CFrameWnd.h"
#include "utilities/registry/ConstructDestructMessage.h"

class CanGarbageCollect;
class OvStatusBar;

class NordveMDIFrame : public CMDIFrameWnd, public ConstructDestructMessage {
public:
  NordveMDIFrame();
  ~NordveMDIFrame() override;

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;

  // Called just before the internal-error screen ends the process.
  virtual void OnCrash() {}
  // The status bar object, made (not its window) on the first call; the
  // derived frame creates its window.
  virtual CWnd* GetMessageBar();
  OvStatusBar* GetStatusBar();

  void RegisterCanGarbageCollect(CanGarbageCollect* object);
  void UnregisterCanGarbageCollect(CanGarbageCollect* object);
  void FreeMemoryNow();
  std::size_t GarbageCollectorCount() const { return m_releasers.size(); }

  // Sends WM_CLOSE to the active child as long as there is one; stops when
  // a child stays open.
  void CloseAllChildWindows();
  // The dialogs and property sheets the frame owns (also through windows
  // it owns), the newest first: each gets WM_CLOSE until one answers
  // nonzero; false when an exception broke the walk.
  bool CancelAllMyDialogs();
  // The same windows enabled or disabled; exceptions are swallowed.
  void EnableAllDialogs(bool enable);

  // Restores the saved placement (fitted onto the monitors) around the
  // framework's creation, and starts the frame's timers.
  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;
  void ActivateFrame(int showCommand = -1) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The placement read from "WindowPos"; false when any value is missing.
  static bool ReadPlacement(int& status, CRect& rect);
  // rect kept at its size and moved onto the work area of the monitor
  // nearest to it (a larger rectangle keeps its top-left corner there).
  static CRect FitToMonitors(const CRect& rect);

  // The free share of the page file: (MemAvailable + SwapFree) /
  // (MemTotal + SwapTotal) from /proc/meminfo; a test sets its own.
  using MemoryStatusFunction = bool (*)(double& freeShare);
  static void SetMemoryStatusFunction(MemoryStatusFunction function);
  static bool ReadMemoryStatus(double& freeShare);
  static bool ParseMeminfo(const char* text, double& freeShare);
  // One check of the memory timer.
  void CheckMemory();

  static constexpr UINT_PTR kMemoryTimer = 1;
  static constexpr UINT_PTR kStartWindowTimer = 2;

protected:
  std::vector<HWND> OwnedDialogs() const;
  // Stops the memory timer and destroys the window.
  virtual void CleanupWindow();
  void OnClose();
  void OnTimer(UINT_PTR id);
  void SavePlacement();
  // Whether every bar the dock state saved in profileSection names still
  // exists in the frame (row breaks skipped; placeholders by their low 16
  // bits); a layout naming a missing bar must not be loaded.
  BOOL VerifyBarState(const char* profileSection);

private:
  std::set<CanGarbageCollect*> m_releasers;
  std::unique_ptr<OvStatusBar> m_messageBar;
  int m_exceptionsHandled = 15;
  int m_showCommand = 1;
};

// The window of the first registered NordveMDIFrame, else the application
// thread's main window, else null.
CWnd* GetMainWindow();

// The out-of-memory handler: frees memory once through the frame, then
// lets the allocation fail (std::bad_alloc) instead of retrying forever.
void NordveNewHandler();
