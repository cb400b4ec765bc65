#pragma once
// The kit's MDI frame: it owns the command bars (made by InitCommandBars,
// laid out at the top of the client area before the class library's own
// bars and the MDI client), runs their update pass in the idle pass, and
// hands the kit's requests to overridable members: the create-control and
// create-bar requests and the reset from the customisation sheet. Docking
// panes attach to the frame from their side (as a CFrameWnd).
#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"
#include "platform/window/CFrameWnd.h"

typedef XTP_COMMANDBARS_CREATECONTROL* LPCREATECONTROLSTRUCT;
typedef XTP_COMMANDBARS_CREATEBAR* LPCREATEBARSTRUCT;

class CXTPMDIFrameWnd : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CXTPMDIFrameWnd)

public:
  CXTPMDIFrameWnd();
  ~CXTPMDIFrameWnd() override;

  // Makes the command bars (once); false when the frame has no window yet.
  BOOL InitCommandBars();
  CXTPCommandBars* GetCommandBars() const { return m_commandBars; }
  // Lays out the command bars, then the rest as the class library does,
  // below them.
  void RecalcLayout(BOOL notify = TRUE) override;

  // The kit's requests (nonzero: handled). By default nobody handles them.
  virtual int OnCreateControl(LPCREATECONTROLSTRUCT request);
  virtual int OnCreateCommandBar(LPCREATEBARSTRUCT request);
  // After the customisation sheet's reset (bar: the bar reset, null: all).
  virtual void OnCommandBarsReset(CXTPCommandBar* bar);

  // Keys before the focused window sees them: Alt+F opens the ribbon's
  // application menu (the ribbon's key for its application button), then
  // the shortcut manager's accelerators become their commands.
  BOOL PreTranslateMessage(void* msg) override;

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  CXTPCommandBars* m_commandBars = nullptr;
};
