/*
 * Keeps the settings dialog pointed at the active view as MDI child frames change, and lets a
 * frame show a fixed title of its own. OnMDIActivate runs the default handling and passes its
 * arguments to the static MDIActivate, which uses no state of this class.
 */
#include "glplotviews/view/GLPlotMDIChildWnd.h"

#include "glplot/camera/Camera.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/view/GLView.h"
#include "glplotviews/dialog/OvSettingsDialog.h"

namespace OvPlot {

IMPLEMENT_DYNCREATE(GLPlotMDIChildWnd, CMDIChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(GLPlotMDIChildWnd, CMDIChildWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()
// clang-format on

void GLPlotMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (CMDIFrameWnd* main = GetMDIFrame()) main->OnUpdateFrameTitle(addToTitle);
  if (m_title.IsEmpty()) {
    CMDIChildWnd::OnUpdateFrameTitle(addToTitle);
    return;
  }
  // With a title set and addToTitle false, the caption stays as it is.
  if (addToTitle) SetWindowText(m_title);
}

void GLPlotMDIChildWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
  Default();
  MDIActivate(this, activate, activated, deactivated);
}

void GLPlotMDIChildWnd::MDIActivate(CMDIChildWnd* frame, BOOL activate, CWnd* activated, CWnd* deactivated) {
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  const bool shown = dialog->GetSafeHwnd() && dialog->IsWindowVisible();
  if (activate) {
    // A view that is no OvPropertyHandlerAdder is passed on as null.
    if (shown && frame) dialog->UpdatePropertyHandlers(dynamic_cast<OvPropertyHandlerAdder*>(frame->GetActiveView()));
    return;
  }
  if (shown) {
    // The handlers are cleared only when the next frame brings none; otherwise its own activation
    // replaces them. No next frame at all also clears them.
    auto* next = dynamic_cast<CFrameWnd*>(activated);
    if (next == nullptr || dynamic_cast<OvPropertyHandlerAdder*>(next->GetActiveView()) == nullptr)
      dialog->ClearPropertiesHandler();
  }
  // A camera left spinning in a frame that goes to the back stops.
  if (auto* left = dynamic_cast<CFrameWnd*>(deactivated)) {
    auto* view = dynamic_cast<GLView*>(left->GetActiveView());
    if (view && view->GetCamera() && view->GetCamera()->GetFrame() && view->GetCamera()->GetFrame()->IsSpinning())
      view->GetCamera()->GetFrame()->StopSpinning();
  }
}

}  // namespace OvPlot
