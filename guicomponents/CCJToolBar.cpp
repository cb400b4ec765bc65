#include "guicomponents/CCJToolBar.h"

#include "platform/window/CFrameWnd.h"

CCJToolBar::CCJToolBar() = default;
CCJToolBar::~CCJToolBar() = default;

BOOL CCJToolBar::CreateFlat(CFrameWnd* frame, UINT id, UINT toolbarResource, DWORD style, DWORD barStyle) {
  SetBorders(1, 1, 1, 1);
  if (!CreateEx(frame, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id)) return FALSE;
  if (!LoadToolBar(toolbarResource != 0 ? toolbarResource : id)) return FALSE;
  SetBarStyle(GetBarStyle() | barStyle);
  return TRUE;
}

void CCJToolBar::Float(CFrameWnd* frame, CPoint screenPoint, DWORD style) {
  if (frame != nullptr) frame->FloatControlBar(this, screenPoint, style);
}
