#include "app/templates/TemplateLockDialogs.h"

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

void RegisterTemplateLockDialogs() {
  using ui::WidgetKind;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD password = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL;
  if (ui::DialogTemplates::Find(OzmiraLockDlg::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = OzmiraLockDlg::kTemplateId;
    t.caption = "Lock Template";
    t.rect = CRect(0, 0, 230, 150);
    t.controls = {
        {WidgetKind::Static, IDC_STATIC, "A locked template will prevent\nunauthorized users to change its settings.",
         CRect(40, 7, 223, 27)},
        {WidgetKind::Static, IDC_STATIC, "Enter the password to lock the template", CRect(40, 32, 223, 42)},
        {WidgetKind::Static, IDC_STATIC, "Password:", CRect(40, 48, 110, 58)},
        {WidgetKind::Edit, OzmiraLockDlg::kPasswordId, "", CRect(112, 46, 223, 58), password},
        {WidgetKind::Static, IDC_STATIC, "Confirm password:", CRect(40, 64, 110, 74)},
        {WidgetKind::Edit, OzmiraLockDlg::kConfirmationId, "", CRect(112, 62, 223, 74), password},
        {WidgetKind::Static, IDC_STATIC,
         "Caution: if you lose or forget the password it cannot be recovered. Passwords are case-sensitive.",
         CRect(40, 82, 223, 108)},
        {WidgetKind::Button, IDOK, "Lock", CRect(116, 128, 166, 142), button | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", CRect(173, 128, 223, 142), button},
    };
    ui::DialogTemplates::Register(t);
  }
  if (ui::DialogTemplates::Find(OzmiraUnLockDlg::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = OzmiraUnLockDlg::kTemplateId;
    t.caption = "Unlock Template";
    t.rect = CRect(0, 0, 230, 90);
    t.controls = {
        {WidgetKind::Static, OzmiraUnLockDlg::kMessageId, "", CRect(40, 7, 223, 35)},
        {WidgetKind::Static, IDC_STATIC, "Password:", CRect(40, 44, 90, 54)},
        {WidgetKind::Edit, OzmiraUnLockDlg::kPasswordId, "", CRect(92, 42, 223, 54), password},
        {WidgetKind::Button, IDOK, "Unlock", CRect(116, 68, 166, 82), button | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", CRect(173, 68, 223, 82), button},
    };
    ui::DialogTemplates::Register(t);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(OzmiraLockDlg, CDialog)
  ON_EN_CHANGE(OzmiraLockDlg::kPasswordId, &OzmiraLockDlg::OnPasswordChanged)
  ON_EN_CHANGE(OzmiraLockDlg::kConfirmationId, &OzmiraLockDlg::OnPasswordChanged)
END_MESSAGE_MAP()

OzmiraLockDlg::OzmiraLockDlg(CWnd* parent) : CDialog((RegisterTemplateLockDialogs(), kTemplateId), parent) {}

BOOL OzmiraLockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  OnPasswordChanged();
  if (CWnd* edit = GetDlgItem(static_cast<int>(kPasswordId))) GotoDlgCtrl(edit);
  return FALSE;  // the focus is set
}

void OzmiraLockDlg::OnPasswordChanged() {
  CString password, confirmation;
  GetDlgItemText(static_cast<int>(kPasswordId), password);
  GetDlgItemText(static_cast<int>(kConfirmationId), confirmation);
  if (CWnd* lock = GetDlgItem(IDOK))
    lock->EnableWindow(!password.IsEmpty() && password.GetLength() == confirmation.GetLength());
}

void OzmiraLockDlg::OnOK() {
  CString password, confirmation;
  GetDlgItemText(static_cast<int>(kPasswordId), password);
  GetDlgItemText(static_cast<int>(kConfirmationId), confirmation);
  // The button is enabled only for equal lengths, but Enter reaches here too.
  if (password.IsEmpty() || password.GetLength() != confirmation.GetLength()) return;
  if (password != confirmation) {
    OvMessageBox(this, "The two passwords are not identical.", OvSystemInfo::GetApplicationName(), MB_OK);
    SetDlgItemText(static_cast<int>(kPasswordId), "");
    SetDlgItemText(static_cast<int>(kConfirmationId), "");
    OnPasswordChanged();
    if (CWnd* edit = GetDlgItem(static_cast<int>(kPasswordId))) GotoDlgCtrl(edit);
    return;
  }
  m_password = password;
  EndDialog(IDOK);
}

OzmiraUnLockDlg::OzmiraUnLockDlg(CWnd* parent)
    : CDialog((RegisterTemplateLockDialogs(), kTemplateId), parent),
      m_message("The template is locked. You need to provide the password to unlock it."),
      m_title("Unlock Template") {}

BOOL OzmiraUnLockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(static_cast<int>(kMessageId), m_message);
  SetWindowText(m_title);
  if (CWnd* edit = GetDlgItem(static_cast<int>(kPasswordId))) GotoDlgCtrl(edit);
  return FALSE;
}

void OzmiraUnLockDlg::OnOK() {
  GetDlgItemText(static_cast<int>(kPasswordId), m_password);
  EndDialog(IDOK);
}

bool AskPasswordWithUnlockDialog(const char* text, const char* caption, CString& password) {
  OzmiraUnLockDlg dialog;
  dialog.m_message = text ? text : "";
  dialog.m_title = caption ? caption : "";
  if (dialog.DoModal() != IDOK) return false;
  password = dialog.GetPassword();
  return true;
}
