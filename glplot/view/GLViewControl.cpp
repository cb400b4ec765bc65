/*
 * Puts an OpenGL view window in the place of a dialog placeholder, under the same id and
 * rectangle, and draws it once; when the window is destroyed, DeleteRC runs before the base
 * handler.
 */
#include "glplot/view/GLViewControl.h"

#include "glplot/view/WinCodes.h"

namespace OvPlot {

IMPLEMENT_DYNAMIC(GLViewControl, GLView)

BEGIN_MESSAGE_MAP(GLViewControl, GLView)
  ON_MESSAGE(win::kMouseActivate, &GLViewControl::OnMouseActivate)
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(win::kGetDlgCode, &GLViewControl::OnGetDlgCode)
END_MESSAGE_MAP()

bool GLViewControl::CreateFromStatic(unsigned id, CWnd* parent) {
  if (!parent) return false;
  CWnd* placeholder = parent->GetDlgItem(int(id));
  if (!placeholder) return false;
  // The rectangle has to be read while the placeholder still exists.
  const CRect rect = placeholder->GetRectInParent();
  placeholder->DestroyWindow();
  // Child, visible, clip siblings and children, tab stop.
  const DWORD style = 0x56010000;
  if (!CreateEx(0, "", "OpenGL", style, rect, parent, id)) return false;
  OnDraw(nullptr);
  return true;
}

void GLViewControl::OnDestroy() {
  DeleteRC();
  CWnd::OnDestroy();
}

void GLViewControl::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  if (CWnd::GetFocus() != this) SetFocus();
}

// Asks the dialog to pass character input on to the view.
LRESULT GLViewControl::OnGetDlgCode(WPARAM, LPARAM) { return win::kDlgcWantChars; }

}  // namespace OvPlot
