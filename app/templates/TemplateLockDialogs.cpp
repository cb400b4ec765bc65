#include "app/templates/TemplateLockDialogs.h"

#include <algorithm>

#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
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
        {WidgetKind::Static, OzmiraLockDlg::kIconId, "", CRect(7, 7, 31, 31), WS_CHILD | WS_VISIBLE | SS_OWNERDRAW},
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
        {WidgetKind::Static, OzmiraUnLockDlg::kIconId, "", CRect(7, 7, 31, 31), WS_CHILD | WS_VISIBLE | SS_OWNERDRAW},
        {WidgetKind::Static, OzmiraUnLockDlg::kMessageId, "", CRect(40, 7, 223, 35)},
        {WidgetKind::Static, IDC_STATIC, "Password:", CRect(40, 44, 90, 54)},
        {WidgetKind::Edit, OzmiraUnLockDlg::kPasswordId, "", CRect(92, 42, 223, 54), password},
        {WidgetKind::Button, IDOK, "Unlock", CRect(116, 68, 166, 82), button | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", CRect(173, 68, 223, 82), button},
    };
    ui::DialogTemplates::Register(t);
  }
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterTemplateLockDialogs);

}  // namespace

CRect TemplateLockIcon::BodyRect(const CRect& control) {
  const int side = std::min(control.Width(), control.Height());
  const int left = control.left + (control.Width() - side) / 2, top = control.top + (control.Height() - side) / 2;
  return CRect(left + side / 8, top + side * 7 / 16, left + side - side / 8, top + side - side / 16);
}

void TemplateLockIcon::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  const CRect control(dis->rcItem);
  dc->FillSolidRect(&control, GetSysColor(COLOR_BTNFACE));
  const CRect body = BodyRect(control);
  // The shackle: a thick ring whose lower half the body covers.
  const int ring = std::max(2, body.Width() / 7);
  const int inner = body.Width() / 2 - ring - body.Width() / 10;
  const int centre = body.left + body.Width() / 2;
  CPen shackle(PS_SOLID, ring, kShackleColour);
  CBrush none;
  none.CreateNullBrush();
  CPen* oldPen = dc->SelectObject(&shackle);
  CBrush* oldBrush = dc->SelectObject(&none);
  const int top = control.top + (control.Height() - std::min(control.Width(), control.Height())) / 2 + ring / 2 + 1;
  dc->Ellipse(centre - inner - ring / 2, top, centre + inner + ring / 2, body.top + (body.top - top));
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  dc->FillSolidRect(&body, kBodyColour);
  dc->Draw3dRect(&body, RGB(240, 200, 90), RGB(150, 110, 10));
  // The keyhole.
  const int hole = std::max(2, body.Width() / 6);
  const int middle = body.top + body.Height() / 2;
  dc->FillSolidRect(centre - hole / 2, middle - hole, hole, hole * 2, RGB(60, 45, 10));
}

BEGIN_MESSAGE_MAP(OzmiraLockDlg, CDialog)
  ON_EN_CHANGE(OzmiraLockDlg::kPasswordId, &OzmiraLockDlg::OnPasswordChanged)
  ON_EN_CHANGE(OzmiraLockDlg::kConfirmationId, &OzmiraLockDlg::OnPasswordChanged)
END_MESSAGE_MAP()

OzmiraLockDlg::OzmiraLockDlg(CWnd* parent) : CDialog((RegisterTemplateLockDialogs(), kTemplateId), parent) {}

BOOL OzmiraLockDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_icon.SubclassDlgItem(kIconId, this);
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
  m_icon.SubclassDlgItem(kIconId, this);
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
