/*
 * Asks how a report should be coloured and keeps the answer in a ColorBySettings. The dialog's
 * layout is registered in code before the base class looks it up by id. OnInitDialog turns the
 * stored settings into a checked button and field contents, the click handlers only switch the two
 * input fields on and off, and OnOK reads the controls back into the settings. Cancelling
 * therefore leaves the settings as they were.
 */
#include "app/templates/ColorByTemplateDialog.h"

#include <string>
#include <utility>

#include "app/templates/DisplaySettings.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"

namespace {

constexpr DWORD kColorByControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// Runs both at load and from the constructor's initializer list, so a layout that is already
// registered is left alone.
void RegisterColorByTemplate() {
  using ui::WidgetKind;
  if (ui::DialogTemplates::Find(ColorByTemplateDialog::kTemplateId) != nullptr) return;
  ui::DialogTemplate t;
  t.id = ColorByTemplateDialog::kTemplateId;
  t.caption = "Color By";
  t.rect = CRect(0, 0, 260, 170);
  t.style |= WS_THICKFRAME;
  // A click on an automatic radio button clears the others of its group. Only Default starts a
  // group, so all four choices exclude each other.
  const DWORD radio = kColorByControl | BS_AUTORADIOBUTTON;
  // The combo box's rectangle reaches down to 140, over the controls below it, because its height
  // includes the dropped list. Its CBS_DROPDOWN style lets the user type a name that is not
  // listed.
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Select how the report should be colored:", CRect(7, 7, 253, 17)},
      {WidgetKind::Button, ColorByTemplateDialog::kDefaultId, "Default", CRect(7, 22, 253, 32), radio | WS_GROUP},
      {WidgetKind::Static, IDC_STATIC, "By first X variable if PCA, first Y variable if PLS, by groups if PLS-DA.",
       CRect(19, 34, 253, 44)},
      {WidgetKind::Button, ColorByTemplateDialog::kByColumnId, "By a column in the dataset:", CRect(7, 50, 253, 60),
       radio},
      {WidgetKind::ComboBox, ColorByTemplateDialog::kColumnListId, "", CRect(19, 62, 253, 140),
       kColorByControl | WS_VSCROLL | CBS_DROPDOWN},
      {WidgetKind::Button, ColorByTemplateDialog::kCustomId, "Custom:", CRect(7, 80, 253, 90), radio},
      {WidgetKind::Edit, ColorByTemplateDialog::kCustomTextId, "", CRect(19, 92, 253, 104),
       kColorByControl | WS_BORDER | ES_AUTOHSCROLL},
      {WidgetKind::Static, IDC_STATIC,
       "A comma separated list of dataset column names. First one that matches will be used. ",
       CRect(19, 106, 253, 124)},
      {WidgetKind::Button, ColorByTemplateDialog::kNoColorId, "No color", CRect(7, 128, 253, 138), radio},
      {WidgetKind::Button, IDOK, "OK", CRect(149, 149, 199, 163), kColorByControl | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(203, 149, 253, 163), kColorByControl},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterColorByTemplate);

// Text of nothing but spaces becomes empty, which OnOK treats as no entry.
CString ColorByTrimmed(CString text) {
  text.Trim();
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(ColorByTemplateDialog, CXTPResizeDialog)
  ON_BN_CLICKED(ColorByTemplateDialog::kDefaultId, &ColorByTemplateDialog::OnDefault)
  ON_BN_CLICKED(ColorByTemplateDialog::kByColumnId, &ColorByTemplateDialog::OnByColumn)
  ON_BN_CLICKED(ColorByTemplateDialog::kCustomId, &ColorByTemplateDialog::OnCustom)
  ON_BN_CLICKED(ColorByTemplateDialog::kNoColorId, &ColorByTemplateDialog::OnNoColor)
END_MESSAGE_MAP()

ColorByTemplateDialog::ColorByTemplateDialog(std::vector<CString> columns, ColorBySettings& settings, CWnd* parent)
    : CXTPResizeDialog((RegisterColorByTemplate(), kTemplateId), parent),
      m_columns(std::move(columns)),
      m_settings(settings) {}

BOOL ColorByTemplateDialog::OnInitDialog() {
  CXTPResizeDialog::OnInitDialog();
  // The two input fields grow with the dialog's width, while the buttons keep their size and
  // follow the bottom right corner.
  SetResize(kColumnListId, SZ_TOP_LEFT, SZ_TOP_RIGHT);
  SetResize(kCustomTextId, SZ_TOP_LEFT, SZ_TOP_RIGHT);
  SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);

  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kColumnListId)));
  // Counts the names really added: for "Primary ID" and "Batch" it ends at 1, and for "Primary ID"
  // alone at 0.
  int offered = 0;
  if (list != nullptr)
    for (const CString& name : m_columns)
      // The primary identifier names no column to colour by.
      if (name.CompareNoCase("Primary ID") != 0) {
        list->AddString(name);
        ++offered;
      }
  // A local copy, so that the fallback below changes only what is shown and m_settings keeps its
  // type until OK.
  int type = m_settings.type;
  // With no column to offer, the choice is disabled and a stored ByColumn is shown as Default.
  if (offered == 0) {
    if (CWnd* byColumn = GetDlgItem(static_cast<int>(kByColumnId))) byColumn->EnableWindow(FALSE);
    if (type == ColorBySettings::ByColumn) type = ColorBySettings::Default;
  }
  switch (type) {
    case ColorBySettings::NoColor:
      CheckType(kNoColorId);
      EnableFields(false, false);
      break;
    case ColorBySettings::Default:
      CheckType(kDefaultId);
      EnableFields(false, false);
      break;
    case ColorBySettings::ByColumn:
      CheckType(kByColumnId);
      EnableFields(true, false);
      break;
    case ColorBySettings::Custom:
      CheckType(kCustomId);
      EnableFields(false, true);
      SetDlgItemText(static_cast<int>(kCustomTextId), m_settings.value);
      break;
    default: break;
  }
  // The combo box is filled whatever the type is, so a column is already in place if the user
  // switches to it. An empty value selects the first name; a value missing from the list, such as
  // a column of another dataset, is shown as typed text.
  if (list != nullptr) {
    if (m_settings.value.IsEmpty()) {
      list->SetCurSel(0);
    } else {
      const int at = list->FindStringExact(-1, m_settings.value);
      if (at >= 0) list->SetCurSel(at);
      else list->SetWindowText(m_settings.value);
    }
  }
  return TRUE;
}

// Checking a button from code neither clears its neighbours nor raises a click. All four are
// therefore set here, and callers must call EnableFields themselves.
void ColorByTemplateDialog::CheckType(UINT button) {
  for (UINT id : {kDefaultId, kByColumnId, kCustomId, kNoColorId})
    CheckDlgButton(static_cast<int>(id), id == button ? BST_CHECKED : BST_UNCHECKED);
}

void ColorByTemplateDialog::EnableFields(bool columnList, bool customText) {
  if (CWnd* list = GetDlgItem(static_cast<int>(kColumnListId))) list->EnableWindow(columnList ? TRUE : FALSE);
  if (CWnd* text = GetDlgItem(static_cast<int>(kCustomTextId))) text->EnableWindow(customText ? TRUE : FALSE);
}

// The handlers store nothing; the choice is read from the buttons in OnOK.
void ColorByTemplateDialog::OnDefault() { EnableFields(false, false); }
void ColorByTemplateDialog::OnByColumn() { EnableFields(true, false); }
void ColorByTemplateDialog::OnCustom() { EnableFields(false, true); }
void ColorByTemplateDialog::OnNoColor() { EnableFields(false, false); }

// The answer is gathered in a local object and assigned in one step, before the base class closes
// the dialog.
void ColorByTemplateDialog::OnOK() {
  ColorBySettings chosen;
  chosen.index = 0;
  auto fieldText = [this](UINT id) {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    return ColorByTrimmed(text);
  };
  if (IsDlgButtonChecked(kByColumnId) == BST_CHECKED) {
    chosen.value = fieldText(kColumnListId);
    // An empty field falls back to Default, so ByColumn and Custom are stored only with a value.
    // Only the ends are trimmed: " Batch, Site " is kept as "Batch, Site".
    chosen.type = chosen.value.IsEmpty() ? ColorBySettings::Default : ColorBySettings::ByColumn;
  } else if (IsDlgButtonChecked(kCustomId) == BST_CHECKED) {
    chosen.value = fieldText(kCustomTextId);
    chosen.type = chosen.value.IsEmpty() ? ColorBySettings::Default : ColorBySettings::Custom;
  } else if (IsDlgButtonChecked(kDefaultId) == BST_CHECKED) {
    chosen.type = ColorBySettings::Default;
  } else {
    // Also reached when no button is checked.
    chosen.type = ColorBySettings::NoColor;
  }
  m_settings = chosen;
  CXTPResizeDialog::OnOK();
}
