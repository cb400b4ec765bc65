/*
 * Runs the dialogs that ask for a picture's size and format, and writes the answers into the
 * caller's CopyFormat on OK. The size list, the two pixel edits and the keep-ratio box drive one
 * another: choosing a size fills the edits, while typing in an edit selects the custom entry and
 * may recompute the other side. The m_writing flag keeps the dialog's own writes from being taken
 * for typing. The multi-plot dialog adds two flags of the caller around the same logic.
 */
#include "plot/window/CopyClipboardDialog.h"

#include <cstdlib>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "utilities/strings/LanguageString.h"

namespace {

constexpr UINT kFormatBox = 12090;
constexpr UINT kSizeBox = 12094;
constexpr UINT kWidthEdit = 12118;
constexpr UINT kHeightEdit = 12119;
constexpr UINT kKeepRatio = 12037;
constexpr UINT kDontShow = 12074;

const char* const kPresets[] = {"640x480", "800x600", "1024x768"};
// Row i belongs to kPresets[i] and to size choice i + 1; the two arrays must be changed together.
const int kPresetSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};

// Null when the template has no such control, as with the format box in the size-only layout;
// callers test for it.
CComboBox* Combo(CWnd& dialog, UINT id) { return dynamic_cast<CComboBox*>(dialog.GetDlgItem(id)); }

}  // namespace

BEGIN_MESSAGE_MAP(CopyClipboardDialog, OvDialog)
ON_CBN_SELCHANGE(kSizeBox, &CopyClipboardDialog::OnSelchangeClbSelectsize)
ON_EN_CHANGE(kWidthEdit, &CopyClipboardDialog::OnChangeEdXpixels)
ON_EN_CHANGE(kHeightEdit, &CopyClipboardDialog::OnChangeEdYpixels)
ON_BN_CLICKED(kKeepRatio, &CopyClipboardDialog::UpdateAspectRatio)
END_MESSAGE_MAP()

CopyClipboardDialog::CopyClipboardDialog(CopyFormat& format, CWnd* parent) : CopyClipboardDialog(IDD, format, parent) {}

CopyClipboardDialog::CopyClipboardDialog(UINT templateId, CopyFormat& format, CWnd* parent)
    : OvDialog(templateId, parent, 0), m_format(format) {}

void CopyClipboardDialog::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  if (GetDlgItem(kDontShow)) DDX_Check(dx, kDontShow, m_dontShowAgain);
}

// The result is also the position in the size list: "800x600" matches at i = 1 and gives 2, so its
// pixels are in kPresetSizes[2 - 1].
int CopyClipboardDialog::SizeChoiceOf(const CString& text) {
  if (text == LanguageString::Get(12256)) return 0;
  for (int i = 0; i < 3; ++i)
    if (text == kPresets[i]) return i + 1;
  return 4;
}

BOOL CopyClipboardDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  if (!m_title.IsEmpty()) SetWindowText(m_title);
  if (CComboBox* formats = Combo(*this, kFormatBox)) {
    // The order of these entries differs from the numbering in CopyFormat, so the selection below
    // has to translate: format 1 is at position 2 and format 2 at position 1.
    formats->AddString(LanguageString::Get(12420));
    formats->AddString(LanguageString::Get(12421));
    formats->AddString(LanguageString::Get(12422));
    // Entries: Bitmap, Enhanced Metafile, Windows Metafile.
    formats->SetCurSel(m_format.format == 0 ? 0 : m_format.format == 1 ? 2 : 1);
  }
  // A stored choice outside 0 to 4 is treated as original size, which also keeps the preset index
  // below in range.
  const int choice = m_format.sizeChoice >= 0 && m_format.sizeChoice <= 4 ? m_format.sizeChoice : 4;
  if (CComboBox* sizes = Combo(*this, kSizeBox)) {
    sizes->AddString(LanguageString::Get(12260));
    for (const char* preset : kPresets) sizes->AddString(preset);
    sizes->AddString(LanguageString::Get(12261));
    sizes->SetCurSel(choice);
  }
  if (choice == 0)
    WriteSize(m_format.width, m_format.height);
  else if (choice == 4)
    WriteSize(m_format.originalWidth, m_format.originalHeight);
  else
    WriteSize(kPresetSizes[choice - 1][0], kPresetSizes[choice - 1][1]);
  // Reads the ratio back from the edits, so it must follow WriteSize.
  UpdateAspectRatio();
  AddAnchor(kDontShow, BOTTOM_LEFT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  return TRUE;
}

// Setting the text of an edit sends a change notification at once. Without the flag, the handlers
// would switch the list to custom and recompute the other side in the middle of the write.
void CopyClipboardDialog::WriteSize(int width, int height) {
  m_writing = true;
  SetDlgItemInt(kWidthEdit, static_cast<UINT>(width));
  SetDlgItemInt(kHeightEdit, static_cast<UINT>(height));
  m_writing = false;
}

// Text without leading digits, such as an emptied edit, reads as 0.
int CopyClipboardDialog::ReadInt(UINT id) const {
  CString text;
  GetDlgItemText(id, text);
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

void CopyClipboardDialog::SelectCustom() {
  if (CComboBox* sizes = Combo(*this, kSizeBox)) sizes->SetCurSel(0);
}

void CopyClipboardDialog::OnSelchangeClbSelectsize() {
  CComboBox* sizes = Combo(*this, kSizeBox);
  if (!sizes) return;
  CString text;
  sizes->GetLBText(sizes->GetCurSel(), text);
  const int choice = SizeChoiceOf(text);
  // A custom size has no pixels of its own, so the edits keep what they show.
  if (choice == 0) return;
  if (choice == 4)
    WriteSize(m_format.originalWidth, m_format.originalHeight);
  else
    WriteSize(kPresetSizes[choice - 1][0], kPresetSizes[choice - 1][1]);
  UpdateAspectRatio();
}

void CopyClipboardDialog::OnChangeEdXpixels() {
  if (m_writing) return;
  SelectCustom();
  // A remembered side of 0 would divide by zero: the other side stays.
  if (IsDlgButtonChecked(kKeepRatio) && m_ratioWidth != 0) {
    m_writing = true;
    // With a remembered 800x600, typing 400 gives 400 * 600 / 800 = 300; fractions are cut off.
    // The remembered pair is not updated here, so rounding does not build up from one keystroke to
    // the next.
    SetDlgItemInt(kHeightEdit, static_cast<UINT>(ReadInt(kWidthEdit) * m_ratioHeight / m_ratioWidth));
    m_writing = false;
  }
}

void CopyClipboardDialog::OnChangeEdYpixels() {
  if (m_writing) return;
  SelectCustom();
  if (IsDlgButtonChecked(kKeepRatio) && m_ratioHeight != 0) {
    m_writing = true;
    SetDlgItemInt(kWidthEdit, static_cast<UINT>(ReadInt(kHeightEdit) * m_ratioWidth / m_ratioHeight));
    m_writing = false;
  }
}

// Takes the ratio when the box is ticked or a listed size is filled in. While the box is off, the
// old pair stays but is not used.
void CopyClipboardDialog::UpdateAspectRatio() {
  if (!IsDlgButtonChecked(kKeepRatio)) return;
  m_ratioWidth = ReadInt(kWidthEdit);
  m_ratioHeight = ReadInt(kHeightEdit);
}

CopyMultiPlotDialog::CopyMultiPlotDialog(int* copyAll, unsigned char* dontShowAgain, CopyFormat& format, CWnd* parent)
    : CopyClipboardDialog(IDD_MULTI, format, parent), m_copyAll(copyAll), m_dontShow(dontShowAgain) {}

BOOL CopyMultiPlotDialog::OnInitDialog() {
  CopyClipboardDialog::OnInitDialog();
  // Follows the base call, whose data exchange fills this box from the dialog's own member and
  // would overwrite the caller's flag.
  if (m_dontShow) CheckDlgButton(kDontShow, *m_dontShow ? 1 : 0);
  // Without a caller's flag, all subplots are preselected.
  const bool all = !m_copyAll || *m_copyAll != 0;
  CheckDlgButton(12143, all ? 1 : 0);
  CheckDlgButton(12144, all ? 0 : 1);
  return TRUE;
}

// The caller's flags are written only here, before the base ends the dialog, so cancelling leaves
// them as they were.
void CopyMultiPlotDialog::OnOK() {
  if (m_dontShow) *m_dontShow = IsDlgButtonChecked(kDontShow) ? 1 : 0;
  if (m_copyAll) *m_copyAll = IsDlgButtonChecked(12144) ? 0 : 1;
  CopyClipboardDialog::OnOK();
}

void CopyClipboardDialog::OnOK() {
  if (CComboBox* formats = Combo(*this, kFormatBox)) {
    CString text;
    if (formats->GetCurSel() >= 0) formats->GetLBText(formats->GetCurSel(), text);
    // Compares texts, not positions, to get back to the numbering of CopyFormat. A dialog without
    // the format box leaves the stored format alone.
    m_format.format = text == LanguageString::Get(12420) ? 0 : text == LanguageString::Get(12422) ? 1 : 2;
  }
  if (CComboBox* sizes = Combo(*this, kSizeBox)) {
    CString text;
    if (sizes->GetCurSel() >= 0) sizes->GetLBText(sizes->GetCurSel(), text);
    m_format.sizeChoice = SizeChoiceOf(text);
  }
  // Taken from the edits for each size choice, so width and height hold the final pixels for
  // presets and the original size too.
  m_format.width = ReadInt(kWidthEdit);
  m_format.height = ReadInt(kHeightEdit);
  OvDialog::OnOK();
}
