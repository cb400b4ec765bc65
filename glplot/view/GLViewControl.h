#pragma once
// The OpenGL view as a dialog control: created in place of a static
// placeholder of a dialog template, with its position, size and id.

#include "glplot/view/GLView.h"

namespace OvPlot {

class GLViewControl : public GLView {
  DECLARE_DYNAMIC(GLViewControl)

public:
  GLViewControl() = default;
  ~GLViewControl() override = default;

  // Replaces the parent's child id (a static placeholder) by the control and
  // draws the first frame; false when there is no placeholder or the window
  // cannot be made.
  bool CreateFromStatic(unsigned id, CWnd* parent);

protected:
  virtual void OnDestroy();
  LRESULT OnMouseActivate(WPARAM, LPARAM) { return Default(); }
  LRESULT OnGetDlgCode(WPARAM, LPARAM);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next) { CWnd::OnKillFocus(next); }
  DECLARE_MESSAGE_MAP()
};

}  // namespace OvPlot
