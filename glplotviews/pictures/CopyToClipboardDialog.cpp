/*
 * Lets the user pick the format and pixel size of a plot copy and hands the picks back through the
 * caller's options. OnInitDialog fills the controls from those options, and the change handlers
 * keep the size list, the number fields and the aspect base in step while the dialog is open. Only
 * OnOK writes to the options, so a cancelled run leaves them as they were. The number fields are
 * set by code as well as by typing, and m_writing tells the change handlers which of the two is
 * going on.
 */
#include "glplotviews/pictures/CopyToClipboardDialog.h"

#include <string>

#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/strings/OvString.h"

namespace {

// Runs at load and again from the constructor, before the base class gets the template id; the
// Find check makes the later call do nothing.
void RegisterCopyToClipboardTemplate() {
  if (ui::DialogTemplates::Find(CopyToClipboardDialog::kTemplateId)) return;
  using ui::WidgetKind;
  using D = CopyToClipboardDialog;
  const DWORD field = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = D::kTemplateId;
  t.caption = "Copy to clipboard";
  t.rect = CRect(0, 0, 208, 114);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  // A combo box's rectangle includes its opened list, so the format list may span 6 to 80 although
  // the size row begins at 30.
  t.controls = {
      {WidgetKind::Button, IDOK, "OK", CRect(150, 6, 200, 20), field | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(150, 23, 200, 37), field},
      {WidgetKind::Static, IDC_STATIC, "Copy format:", CRect(6, 8, 56, 16)},
      {WidgetKind::ComboBox, D::kFormatId, "", CRect(60, 6, 138, 80), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Plot size:", CRect(6, 32, 56, 40)},
      {WidgetKind::ComboBox, D::kSizeId, "", CRect(60, 30, 138, 100), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Width:", CRect(60, 50, 92, 58)},
      {WidgetKind::Edit, D::kWidthId, "", CRect(96, 48, 136, 62), field},
      {WidgetKind::Static, IDC_STATIC, "pixels", CRect(140, 50, 170, 58)},
      {WidgetKind::Static, IDC_STATIC, "Height:", CRect(60, 68, 92, 76)},
      {WidgetKind::Edit, D::kHeightId, "", CRect(96, 66, 136, 80), field},
      {WidgetKind::Static, IDC_STATIC, "pixels", CRect(140, 68, 170, 76)},
      {WidgetKind::Button, D::kKeepAspectId, "Keep aspect ratio", CRect(60, 84, 160, 94), field | BS_AUTOCHECKBOX},
      {WidgetKind::Button, D::kDoNotShowId, "Do not show this message again", CRect(6, 102, 160, 112),
       field | BS_AUTOCHECKBOX},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterCopyToClipboardTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CopyToClipboardDialog, OvDialog)
  ON_CBN_SELCHANGE(CopyToClipboardDialog::kSizeId, &CopyToClipboardDialog::OnSizeChoice)
  ON_EN_CHANGE(CopyToClipboardDialog::kWidthId, &CopyToClipboardDialog::OnWidthChange)
  ON_EN_CHANGE(CopyToClipboardDialog::kHeightId, &CopyToClipboardDialog::OnHeightChange)
  ON_BN_CLICKED(CopyToClipboardDialog::kKeepAspectId, &CopyToClipboardDialog::OnKeepAspect)
END_MESSAGE_MAP()

CopyToClipboardDialog::CopyToClipboardDialog(OvPlot::CopyPictureOptions* options, bool* showDialog, int formats,
                                             CWnd* parent)
    : OvDialog((RegisterCopyToClipboardTemplate(), kTemplateId), parent, 0),
      m_options(options),
      m_showDialog(showDialog),
      m_formats(formats) {}

// The dialog keeps pointers to the caller's objects, which outlive it because DoModal returns
// first. Any result but IDOK counts as a cancel.
bool CopyToClipboardDialog::Run(OvPlot::CopyPictureOptions& options, bool& show, int formats, CWnd* parent) {
  CopyToClipboardDialog dialog(&options, &show, formats, parent);
  return dialog.DoModal() == IDOK;
}

BOOL CopyToClipboardDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  // Only formats whose bit is in m_formats get a row: a set of 5 (BMP 1, JPEG 4) gives two. A
  // row's index is therefore no format, and OnOK goes back from the row's text.
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kFormatId))) {
    list->ResetContent();
    for (OvPlot::OvPictureFormatEnum::PictureFormat f : OvPlot::OvPictureFormatEnum::All())
      if (m_formats & f) list->AddString(OvPlot::OvPictureFormatEnum::ToString(f).c_str());
    list->SelectString(-1, OvPlot::OvPictureFormatEnum::ToString(m_options->GetFormat()).c_str());
  }
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSizeId))) {
    list->ResetContent();
    for (int i = 0; i < OvPlot::OvPictureSizeEnum::kCount; ++i)
      list->AddString(OvPlot::OvPictureSizeEnum::ToString(i).c_str());
    list->SelectString(-1, OvPlot::OvPictureSizeEnum::ToString(m_options->GetSizeChoice()).c_str());
  }
  WriteSize(m_options->GetWidth(), m_options->GetHeight());
  if (auto* keep = dynamic_cast<CButton*>(GetDlgItem(kKeepAspectId)))
    keep->SetCheck(m_options->GetKeepAspectRatio() ? BST_CHECKED : BST_UNCHECKED);
  AddAnchor(IDOK, TOP_RIGHT);
  AddAnchor(IDCANCEL, TOP_RIGHT);
  AddAnchor(kFormatId, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kSizeId, TOP_LEFT, TOP_RIGHT);
  // The base is the size whose ratio is kept. It stays 0 x 0 while the box is unchecked, and
  // OnKeepAspect takes it from the fields later.
  if (KeepAspect()) {
    m_baseWidth = m_options->GetWidth();
    m_baseHeight = m_options->GetHeight();
  }
  return TRUE;
}

// Setting an edit's text raises the same change message as typing. Without the flag, picking
// 800x600 would run OnWidthChange and turn the size list to Custom at once.
void CopyToClipboardDialog::WriteSize(int width, int height) {
  m_writing = true;
  SetDlgItemText(kWidthId, std::to_string(width).c_str());
  SetDlgItemText(kHeightId, std::to_string(height).c_str());
  m_writing = false;
}

int CopyToClipboardDialog::ReadNumber(UINT id, int fallback) const {
  CString text;
  GetDlgItemText(id, text);
  int value = fallback;
  return OvString::ToInt(text, value) ? value : fallback;
}

bool CopyToClipboardDialog::KeepAspect() const {
  auto* keep = dynamic_cast<CButton*>(GetDlgItem(kKeepAspectId));
  return keep && keep->GetCheck() == BST_CHECKED;
}

void CopyToClipboardDialog::OnSizeChoice() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSizeId));
  if (!list || list->GetCurSel() < 0) return;
  CString text;
  list->GetLBText(list->GetCurSel(), text);
  const int choice = OvPlot::OvPictureSizeEnum::FromString(std::string(text));
  // Custom has no size of its own, so the fields keep their numbers as a starting point.
  if (choice == 0) return;
  static const int sizes[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {0, 0}};
  // Choice 4 takes the view's own size, so the last row of the table is never read; choice 3 reads
  // row 2, 1024 x 768.
  const int width = choice == 4 ? m_options->GetOriginalWidth() : sizes[choice - 1][0];
  const int height = choice == 4 ? m_options->GetOriginalHeight() : sizes[choice - 1][1];
  WriteSize(width, height);
  // A picked size brings its own ratio. With the old base left in place, the next typed width
  // would be scaled by the former size's ratio.
  if (KeepAspect()) {
    m_baseWidth = width;
    m_baseHeight = height;
  }
}

void CopyToClipboardDialog::OnWidthChange() {
  if (m_writing) return;
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSizeId))) list->SelectString(-1, "Custom");
  // A base without a height or width gives no ratio to keep.
  if (!KeepAspect() || m_baseWidth <= 0 || m_baseHeight <= 0) return;
  const int width = ReadNumber(kWidthId, 0);
  m_writing = true;
  // Multiplying before dividing keeps the integer ratio: with a base of 800 x 600, a width of 400
  // gives 400 * 600 / 800 = 300. Fractions are cut off, but the base itself does not change, so
  // rounding does not build up as digits are typed.
  SetDlgItemText(kHeightId, std::to_string(width * m_baseHeight / m_baseWidth).c_str());
  m_writing = false;
}

void CopyToClipboardDialog::OnHeightChange() {
  if (m_writing) return;
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSizeId))) list->SelectString(-1, "Custom");
  if (!KeepAspect() || m_baseWidth <= 0 || m_baseHeight <= 0) return;
  const int height = ReadNumber(kHeightId, 0);
  m_writing = true;
  SetDlgItemText(kWidthId, std::to_string(height * m_baseWidth / m_baseHeight).c_str());
  m_writing = false;
}

void CopyToClipboardDialog::OnKeepAspect() {
  if (!KeepAspect()) return;
  // A field that holds no number is read as 0, which the change handlers take as having no ratio
  // to keep.
  m_baseWidth = ReadNumber(kWidthId, 0);
  m_baseHeight = ReadNumber(kHeightId, 0);
}

void CopyToClipboardDialog::OnOK() {
  CString text;
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kFormatId)); list && list->GetCurSel() >= 0)
    list->GetLBText(list->GetCurSel(), text);
  m_options->SetFormat(OvPlot::OvPictureFormatEnum::FromString(std::string(text)));
  auto* doNotShow = dynamic_cast<CButton*>(GetDlgItem(kDoNotShowId));
  if (m_showDialog) *m_showDialog = !(doNotShow && doNotShow->GetCheck() == BST_CHECKED);
  text.Empty();
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSizeId)); list && list->GetCurSel() >= 0)
    list->GetLBText(list->GetCurSel(), text);
  const int choice = OvPlot::OvPictureSizeEnum::FromString(std::string(text));
  // The choice is stored before the sizes are read: with choice 0 set, GetWidth and GetHeight
  // return the previous custom size, which then stands in for a field that holds no number. For
  // the other choices the fields are ignored.
  m_options->SetSizeChoice(choice);
  if (choice == 0)
    m_options->SetCustomSize(ReadNumber(kWidthId, m_options->GetWidth()), ReadNumber(kHeightId, m_options->GetHeight()));
  m_options->SetKeepAspectRatio(KeepAspect());
  OvDialog::OnOK();
}
