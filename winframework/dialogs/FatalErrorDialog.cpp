/*
 * Shows a long text in a resizable box: the base's OnInitDialog fills the text field through
 * DoDataExchange, then this class sets caption, icon and anchors.
 */
#include "winframework/dialogs/FatalErrorDialog.h"

#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/OvApp.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/resources/FrameworkResources.h"

// HasHelpTopic treats topic 0xFFFFFFFF as none, so the Help command stays disabled here.
FatalErrorDialog::FatalErrorDialog(const char* message, const char* caption, CWnd* parent, bool hideIcon)
    : OvDialog(OvFrameworkIds::kFatalErrorDialog, parent ? parent : OvGetMainWnd(), 0xFFFFFFFFu),
      m_message(OvWithCrLf(message)),
      m_caption(caption ? caption : ""),
      m_hideIcon(hideIcon) {}

void FatalErrorDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kTextId, m_message); }

BOOL FatalErrorDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  SetWindowText(m_caption.IsEmpty() ? OvSystemInfo::GetApplicationName() : m_caption);
  if (m_icon.SubclassDlgItem(kIconId, this)) m_icon.SetKind(0x10);
  // The control is only hidden, so its anchor below still finds a window.
  if (m_hideIcon)
    if (CWnd* icon = GetDlgItem(kIconId)) icon->ShowWindow(SW_HIDE);
  AddAnchor(kTextId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kIconId, BOTTOM_LEFT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  return TRUE;
}
