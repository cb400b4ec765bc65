#include "platform/window/ImageDialog.h"

#include "platform/window/BasicControls.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterImageTemplate() {
  static const bool done = [] {
    using K = ui::WidgetKind;
    const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = CImageDialog::kTemplateId;
    t.caption = "Picture";
    t.rect = CRect(0, 0, 260, 88);
    t.controls = {
        {K::Static, IDC_STATIC, "Picture &source:", CRect(6, 8, 60, 18), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
        {K::Edit, CImageDialog::kSourceEdit, "", CRect(64, 6, 200, 18), tab | ES_AUTOHSCROLL,
         ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
        {K::Button, CImageDialog::kBrowse, "&Browse...", CRect(204, 5, 254, 19), tab, ui::AnchorTop | ui::AnchorRight},
        {K::Static, IDC_STATIC, "&Alternate text:", CRect(6, 26, 60, 36), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
        {K::Edit, CImageDialog::kAltEdit, "", CRect(64, 24, 254, 36), tab | ES_AUTOHSCROLL,
         ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
        {K::Static, IDC_STATIC, "A&lignment:", CRect(6, 44, 60, 54), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
        {K::ComboBox, CImageDialog::kAlignBox, "", CRect(64, 42, 160, 120), tab | CBS_DROPDOWNLIST, ui::AnchorTopLeft},
        {K::Button, IDOK, "OK", CRect(144, 68, 196, 82), tab | BS_DEFPUSHBUTTON, ui::AnchorRight | ui::AnchorBottom},
        {K::Button, IDCANCEL, "Cancel", CRect(202, 68, 254, 82), tab, ui::AnchorRight | ui::AnchorBottom},
    };
    ui::DialogTemplates::Register(t);
    return true;
  }();
  (void)done;
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterImageTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CImageDialog, CDialog)
ON_BN_CLICKED(CImageDialog::kBrowse, &CImageDialog::OnBrowse)
END_MESSAGE_MAP()

CImageDialog::CImageDialog(CWnd* parent) : CDialog((RegisterImageTemplate(), kTemplateId), parent) {}

const std::vector<CString>& CImageDialog::Alignments() {
  static const std::vector<CString> names = {"(not set)", "left", "right", "top", "middle", "bottom"};
  return names;
}

CString CImageDialog::GetAlignment() const {
  if (m_align <= 0 || m_align >= static_cast<int>(Alignments().size())) return CString();
  return Alignments()[static_cast<std::size_t>(m_align)];
}

BOOL CImageDialog::OnInitDialog() {
  auto* align = static_cast<CComboBox*>(GetDlgItem(kAlignBox));
  for (const CString& name : Alignments()) align->AddString(name);
  return CDialog::OnInitDialog();
}

void CImageDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kSourceEdit, m_source);
  DDX_Text(dx, kAltEdit, m_alt);
  DDX_CBIndex(dx, kAlignBox, m_align);
}

void CImageDialog::OnBrowse() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "Pictures (*.png, *.jpg, *.gif, *.bmp, *.svg)|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.svg|All Files (*.*)|*.*|",
                     this);
  if (dialog.DoModal() == IDOK) SetDlgItemText(kSourceEdit, dialog.GetPathName());
}

void CImageDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_source.Trim();
  if (m_source.IsEmpty()) return;
  EndDialog(IDOK);
}
