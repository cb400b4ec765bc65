/*
 * Lets the user pick an application package and reports it in m_selectedId, with 0 when no package
 * is chosen. DoModal can answer from the stored default without showing a window; otherwise
 * OnInitDialog lists the packages in registry order and OnOK turns the selected row back into a
 * package. Rows and packages are matched by position alone, so the registry must not change while
 * the window is open. OnOK stores the choice in the profile, where the next dialog finds it.
 */
#include "app/templates/SelectApplicationDialog.h"

#include <string>

#include "app/templates/ApplicationPackage.h"
#include "platform/classlib/MarkupEscape.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "platform/window/SystemServices.h"

namespace {

void RegisterSelectApplicationTemplate() {
  // Called at load and again by the constructor, so a template that is already registered has to
  // be left alone.
  if (ui::DialogTemplates::Find(SelectApplicationDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = SelectApplicationDialog::kTemplateId;
  t.caption = "Select Application";
  t.rect = CRect(0, 0, 383, 178);
  t.style |= WS_THICKFRAME;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "What kind of data do you want to analyze?", CRect(6, 6, 145, 14)},
      {WidgetKind::ListBox, SelectApplicationDialog::kListId, "", CRect(7, 19, 372, 158),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL},
      {WidgetKind::Button, SelectApplicationDialog::kDefaultCheckId,
       "Select this application/template collection by default", CRect(7, 163, 188, 173), button | BS_AUTOCHECKBOX},
      {WidgetKind::Button, IDOK, "OK", CRect(267, 162, 317, 176), button | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(322, 162, 372, 176), button},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterSelectApplicationTemplate);

CString SelectApplicationProfile(const char* key) {
  CWinApp* app = AfxGetApp();
  return app ? app->GetProfileString("Settings", key, "") : CString();
}

void SelectApplicationWrite(const char* key, const CString& value) {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", key, value);
}

std::string SelectApplicationEscape(const char* text) {
  return markup::Escaped(text ? text : "", markup::Quotes::DoubleAndSingle);
}

}  // namespace

BEGIN_MESSAGE_MAP(SelectApplicationDialog, OvDialog)
  ON_LBN_DBLCLK(SelectApplicationDialog::kListId, &SelectApplicationDialog::OnOK)
END_MESSAGE_MAP()

SelectApplicationDialog::SelectApplicationDialog(CWnd* parent)
    : OvDialog((RegisterSelectApplicationTemplate(), kTemplateId), parent, 0) {
  // The reload comes first because UpdateMustAsk looks the stored name up among the loaded
  // packages.
  ApplicationRegistry::Instance().Reload();
  UpdateMustAsk();
}

// The question can be skipped for the stored text "Default" or the name of a package that is still
// registered. An empty value, or the name of a package that has gone, means asking.
void SelectApplicationDialog::UpdateMustAsk() {
  const CString stored = SelectApplicationProfile("DefaultApplication");
  m_mustAsk = !(stored == CString("Default") ||
                (!stored.IsEmpty() && ApplicationRegistry::Instance().FindByName(stored) != nullptr));
}

// The three arguments are plain text and are escaped here. Attributes in the markup stand in
// single quotes, so an apostrophe in the image source would otherwise end its attribute, and a
// title such as "A < B" would open a tag.
CString SelectApplicationDialog::ItemMarkup(const char* imageSource, const char* title, const char* description) {
  std::string markup =
      "<Border Margin='4' BorderBrush='#999999' BorderThickness='1'><WrapPanel Orientation='Horizontal' "
      "Margin='6'><Grid Cursor='Hand'><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition "
      "Width='*'/></Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition/></Grid.RowDefinitions><Image "
      "Grid.Column='0' Source='";
  markup += SelectApplicationEscape(imageSource);
  markup += "'/><StackPanel Grid.Column='1' Orientation='Vertical' Margin='6' VerticalAlignment='Center'><TextBlock "
            "Margin='2' Grid.Column='0'>";
  markup += SelectApplicationEscape(title);
  markup += "</TextBlock><TextBlock Margin='2' TextWrapping='Wrap' Foreground='Gray'>";
  markup += SelectApplicationEscape(description);
  markup += "</TextBlock></StackPanel ></Grid></WrapPanel></Border>";
  return CString(markup.c_str());
}

INT_PTR SelectApplicationDialog::DoModal() {
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  // With nothing to choose from, the answer is the same as an OK without a package.
  if (registry.packages.empty()) {
    m_selectedId = 0;
    return IDOK;
  }
  UpdateMustAsk();  // against the packages as they are now
  // Holding Ctrl shows the list in spite of a stored default, which gives the user a way to change
  // it. The high bit of GetKeyState tells that the key is down.
  if ((GetKeyState(VK_CONTROL) & 0x8000) != 0 || m_mustAsk) return OvDialog::DoModal();
  const CString stored = SelectApplicationProfile("DefaultApplication");
  if (stored == CString("Default")) {
    m_selectedId = 0;
    return IDOK;
  }
  if (!stored.IsEmpty())
    if (ApplicationPackage* package = registry.FindByName(stored)) {
      m_selectedId = package->id;
      return IDOK;
    }
  return OvDialog::DoModal();
}

BOOL SelectApplicationDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  m_list.SubclassDlgItem(kListId, this);
  const CString selected = SelectApplicationProfile("SelectedApplication");
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  // Decides whether the "Generic" row is added below, and OnOK needs the same value to tell that
  // row from a package.
  m_hasDefault = registry.FindDefault() != nullptr;
  int choose = -1;
  for (const ApplicationPackage& package : registry.packages) {
    const int row =
        m_list.AddMarkupItem(ItemMarkup(std::to_string(package.id).c_str(), package.GetName(), package.GetDescription()));
    if (package.GetName() == selected) choose = row;
  }
  if (!m_hasDefault)
    m_list.AddMarkupItem(ItemMarkup("res://APPLICATION_ICON_DEFAULT", "Generic",
                                    "Create a project using default settings and report."));
  // Without an earlier choice in the list, the first row is taken when a default package exists,
  // else the last one, "Generic": with three packages that is row 3 of four.
  if (choose < 0) choose = m_hasDefault ? 0 : m_list.GetCount() - 1;
  m_list.SetCurSel(choose);
  AddAnchor(kListId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kDefaultCheckId, BOTTOM_LEFT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  // Kept with the other windows' placements, so that resetting the window
  // layouts puts this dialog back in its first place too.
  EnableSaveRestore("WindowPos\\SelectApplicationDialog");
  return TRUE;
}

void SelectApplicationDialog::OnOK() {
  const int row = m_list.GetCurSel();
  // With no row selected the dialog stays open.
  if (row < 0) return;
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  const int packages = static_cast<int>(registry.packages.size());
  ApplicationPackage* package = nullptr;
  // When "Generic" was added it is the last row and must not become a package: with three
  // packages, row 3 gives null and so id 0, while row 1 gives the second package.
  if ((m_hasDefault || row != m_list.GetCount() - 1) && row < packages) package = &registry.packages[row];
  m_selectedId = package ? package->id : 0;
  const bool asDefault = IsDlgButtonChecked(kDefaultCheckId) == BST_CHECKED;
  // An unticked box clears the stored default, so the next dialog asks again. "Default" is the
  // exact text that UpdateMustAsk and DoModal compare with.
  SelectApplicationWrite("DefaultApplication",
                         !asDefault ? CString() : package ? package->GetName() : CString("Default"));
  SelectApplicationWrite("SelectedApplication", package ? package->GetName() : CString());
  EndDialog(IDOK);
}
