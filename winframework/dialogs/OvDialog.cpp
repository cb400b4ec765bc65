/*
 * Gives dialogs idle-time updating of their controls, a Help command tied to a topic number, and
 * an exception net around message handling. The constructors register the framework's templates
 * and take over the default exception mask, which WindowProc reads again for each message, so a
 * later SetExceptionsHandled takes effect at once.
 */
#include "winframework/dialogs/OvDialog.h"

#include "platform/classlib/CCmdUI.h"
#include "winframework/app/OvHtmlHelp.h"
#include "winframework/resources/FrameworkResources.h"

BEGIN_MESSAGE_MAP(OvDialog, CResizableDialog)
  ON_COMMAND(IDHELP, &OvDialog::OnHelpCommand)
  ON_UPDATE_COMMAND_UI(IDHELP, &OvDialog::OnUpdateHelp)
  ON_MESSAGE(WM_KICKIDLE, &OvDialog::OnKickIdle)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &OvDialog::OnKickIdle)
END_MESSAGE_MAP()

OvDialog::OvDialog() : m_exceptionsHandled(GetDefaultExceptionsHandled()) { OvRegisterFrameworkTemplates(); }

OvDialog::OvDialog(LPCTSTR templateName, CWnd* parent, unsigned int helpTopic)
    : CResizableDialog(templateName, parent), m_exceptionsHandled(GetDefaultExceptionsHandled()),
      m_helpTopic(helpTopic) {
  OvRegisterFrameworkTemplates();
}

OvDialog::OvDialog(UINT templateId, CWnd* parent, unsigned int helpTopic)
    : CResizableDialog(templateId, parent), m_exceptionsHandled(GetDefaultExceptionsHandled()),
      m_helpTopic(helpTopic) {
  OvRegisterFrameworkTemplates();
}

void OvDialog::OnHelp() { OvHtmlHelp::Instance()->DisplayTopic(static_cast<int>(m_helpTopic), nullptr); }

void OvDialog::OnUpdateHelp(CCmdUI* cmdUI) { cmdUI->Enable(HasHelpTopic(m_helpTopic)); }

// The modal loop's idle message updates this dialog's own controls, then goes on to all
// descendants as WM_IDLEUPDATECMDUI. That message is mapped to this handler too, so a nested
// OvDialog updates itself.
LRESULT OvDialog::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return 0;
}

void OvDialog::ShowMaximiseButton() {
  if (m_hWnd != nullptr) ModifyStyle(0, WS_MAXIMIZEBOX);
}

// Mapping 1000 units and scaling down keeps the fraction of a pixel until the end: if 1000 units
// span 1750 pixels, 6 units give 10. Needs a created window.
int OvDialog::FromDlgX(int units) const {
  CRect r(0, 0, 1000, 1000);
  MapDialogRect(&r);
  return units * r.Width() / 1000;
}

int OvDialog::FromDlgY(int units) const {
  CRect r(0, 0, 1000, 1000);
  MapDialogRect(&r);
  return units * r.Height() / 1000;
}

LRESULT OvDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return OvRunWithExceptionNet(m_exceptionsHandled,
                               [&] { return CResizableDialog::WindowProc(message, wParam, lParam); });
}
