#include "platform/window/HyperlinkDialog.h"

#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"

namespace {

void RegisterHyperlinkTemplate() {
  static const bool done = [] {
    using K = ui::WidgetKind;
    const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ui::DialogTemplate t;
    t.id = CHyperlinkDialog::kTemplateId;
    t.caption = "Hyperlink";
    t.rect = CRect(0, 0, 260, 70);
    t.controls = {
        {K::Static, IDC_STATIC, "&Type:", CRect(6, 8, 40, 18), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
        {K::ComboBox, CHyperlinkDialog::kTypeBox, "", CRect(44, 6, 140, 80), tab | CBS_DROPDOWNLIST, ui::AnchorTopLeft},
        {K::Static, IDC_STATIC, "&URL:", CRect(6, 26, 40, 36), WS_CHILD | WS_VISIBLE, ui::AnchorTopLeft},
        {K::Edit, CHyperlinkDialog::kUrlEdit, "", CRect(44, 24, 254, 36), tab | ES_AUTOHSCROLL,
         ui::AnchorLeft | ui::AnchorTop | ui::AnchorRight},
        {K::Button, IDOK, "OK", CRect(144, 50, 196, 64), tab | BS_DEFPUSHBUTTON, ui::AnchorRight | ui::AnchorBottom},
        {K::Button, IDCANCEL, "Cancel", CRect(202, 50, 254, 64), tab, ui::AnchorRight | ui::AnchorBottom},
    };
    ui::DialogTemplates::Register(t);
    return true;
  }();
  (void)done;
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterHyperlinkTemplate);

// The kind of address: the index of its prefix, else "(other)".
std::size_t HyperlinkKindOf(const CString& url) {
  const std::vector<CString>& prefixes = CHyperlinkDialog::Prefixes();
  const std::string u = url.GetString();
  for (std::size_t i = 0; i + 1 < prefixes.size(); ++i)
    if (u.rfind(prefixes[i].GetString(), 0) == 0) return i;
  return prefixes.size() - 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHyperlinkDialog, CDialog)
ON_CBN_SELCHANGE(CHyperlinkDialog::kTypeBox, &CHyperlinkDialog::OnTypeChange)
END_MESSAGE_MAP()

CHyperlinkDialog::CHyperlinkDialog(const CString& url, CWnd* parent)
    : CDialog((RegisterHyperlinkTemplate(), kTemplateId), parent), m_url(url) {}

const std::vector<CString>& CHyperlinkDialog::Prefixes() {
  static const std::vector<CString> prefixes = {"file://", "http://", "https://", "mailto:", "(other)"};
  return prefixes;
}

BOOL CHyperlinkDialog::OnInitDialog() {
  auto* type = static_cast<CComboBox*>(GetDlgItem(kTypeBox));
  for (const CString& prefix : Prefixes()) type->AddString(prefix);
  if (m_url.IsEmpty()) m_url = "http://";
  type->SetCurSel(static_cast<int>(HyperlinkKindOf(m_url)));
  return CDialog::OnInitDialog();
}

void CHyperlinkDialog::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kUrlEdit, m_url); }

void CHyperlinkDialog::OnTypeChange() {
  auto* type = static_cast<CComboBox*>(GetDlgItem(kTypeBox));
  const int chosen = type->GetCurSel();
  if (chosen < 0 || chosen + 1 >= static_cast<int>(Prefixes().size())) return;
  CString url;
  GetDlgItemText(kUrlEdit, url);
  std::string rest = url.GetString();
  const std::size_t kind = HyperlinkKindOf(url);
  if (kind + 1 < Prefixes().size()) rest = rest.substr(Prefixes()[kind].GetLength());
  SetDlgItemText(kUrlEdit, (std::string(Prefixes()[static_cast<std::size_t>(chosen)].GetString()) + rest).c_str());
}

void CHyperlinkDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  m_url.Trim();
  // A bare prefix is no address either.
  const std::size_t kind = HyperlinkKindOf(m_url);
  if (m_url.IsEmpty() || (kind + 1 < Prefixes().size() && m_url == Prefixes()[kind])) return;
  EndDialog(IDOK);
}
