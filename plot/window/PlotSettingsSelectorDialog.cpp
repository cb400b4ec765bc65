/*
 * Offers configuration names in a list box and hands the choice back through the caller's string,
 * where an empty string stands for "Default". The constructor gathers the names, OnInitDialog
 * shows them, and UpdateSettings writes the result on OK. Where a deletion takes effect depends on
 * the handler: on a custom file it is made in the handler's document at once, on the default file
 * only the list entry goes and OK applies it to a copy. m_changed records that deletions are
 * waiting to be saved or dropped.
 */
#include "plot/window/PlotSettingsSelectorDialog.h"

#include <algorithm>
#include <strings.h>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "plot/views/PlotSettingsHandler.h"

namespace {

constexpr UINT kNote = 12767;
constexpr UINT kNameEdit = 12768;
constexpr UINT kList = 12770;
constexpr UINT kDelete = 12765;
const char* const kDefault = "Default";

bool SameNoCase(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// A handler on the custom file asked for its names: the given one, or a
// copy switched to the custom file when it is on the default file.
std::vector<std::string> CustomNames(PlotSettingsHandler* handler) {
  std::vector<std::string> names;
  if (!handler) return names;
  // The switch to the custom file is made on a copy, so the caller's handler stays on the default
  // file.
  if (handler->IsDefault()) {
    PlotSettingsHandler custom(*handler);
    custom.SetCustomConfig("");
    custom.GetConfigNames(names);
  } else {
    handler->GetConfigNames(names);
  }
  return names;
}

}  // namespace

BEGIN_MESSAGE_MAP(PlotSettingsSelectorDialog, OvDialog)
ON_LBN_SELCHANGE(kList, &PlotSettingsSelectorDialog::OnLbnSelchangeLbPlotsettingsAvailable)
ON_LBN_DBLCLK(kList, &PlotSettingsSelectorDialog::OnDblClickSelector)
ON_BN_CLICKED(kDelete, &PlotSettingsSelectorDialog::OnBnClickedBPlotsettingsDelete)
END_MESSAGE_MAP()

PlotSettingsSelectorDialog::PlotSettingsSelectorDialog(CWnd* parent, std::string& configName,
                                                       std::shared_ptr<PlotSettingsHandler> handler, bool switchOnly)
    : OvDialog(IDD, parent, 0), m_configName(configName), m_handler(std::move(handler)), m_switchOnly(switchOnly) {
  m_names = CustomNames(m_handler.get());
  // Sorted before the two inserts at the front, which must keep their places. With "b" and "A" in
  // the file and "c" as a current name missing there, the list becomes Default, c, A, b.
  std::stable_sort(m_names.begin(), m_names.end(),
                   [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
  if (!m_configName.empty() &&
      std::none_of(m_names.begin(), m_names.end(), [&](const std::string& n) { return SameNoCase(n, m_configName); }))
    m_names.insert(m_names.begin(), m_configName);
  m_names.insert(m_names.begin(), kDefault);
}

bool PlotSettingsSelectorDialog::InList(const CString& text) const {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return false;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString entry;
    list->GetText(i, entry);
    if (entry.CompareNoCase(text) == 0) return true;
  }
  return false;
}

BOOL PlotSettingsSelectorDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (list)
    for (const std::string& name : m_names) list->AddString(name.c_str());
  // m_selected keeps the configuration in force at opening; a click in the list changes the name
  // field, not this member.
  m_selected = m_configName.empty() ? CString(kDefault) : CString(m_configName);
  int found = -1;
  if (list)
    for (int i = 0; i < list->GetCount() && found < 0; ++i) {
      CString entry;
      list->GetText(i, entry);
      if (entry.CompareNoCase(m_selected) == 0) found = i;
    }
  if (list && found >= 0) list->SetCurSel(found);
  SetDlgItemText(kNameEdit, m_selected);
  CWnd* edit = GetDlgItem(kNameEdit);
  CWnd* remove = GetDlgItem(kDelete);
  if (m_switchOnly) {
    if (edit) edit->EnableWindow(FALSE);
    if (remove) remove->EnableWindow(FALSE);
    SetDlgItemText(kNote, "Switch to a new plot settings configuration in the 'Available configurations'");
  } else if (remove) {
    // "Default" is no stored configuration of the custom file, so it can never be deleted.
    remove->EnableWindow(found >= 0 && m_selected != kDefault);
  }
  AddAnchor(kNote, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kNameEdit, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kList, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kDelete, TOP_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  EnableSaveRestore("WindowPos\\PlotSettingsSelector");
  return TRUE;
}

void PlotSettingsSelectorDialog::OnLbnSelchangeLbPlotsettingsAvailable() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (!list || list->GetCurSel() < 0) return;
  CString entry;
  list->GetText(list->GetCurSel(), entry);
  SetDlgItemText(kNameEdit, entry);
  if (CWnd* remove = GetDlgItem(kDelete)) remove->EnableWindow(!m_switchOnly && entry != kDefault);
}

void PlotSettingsSelectorDialog::OnBnClickedBPlotsettingsDelete() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList));
  if (!list || list->GetCurSel() < 0 || !m_handler) return;
  const int index = list->GetCurSel();
  CString entry;
  list->GetText(index, entry);
  if (entry == kDefault) return;
  // A handler on the default file cannot delete from the custom one. Only the list entry goes
  // here, and UpdateSettings later finds the missing name by comparing the file with the list.
  if (m_handler->IsDefault()) {
    list->DeleteString(static_cast<UINT>(index));
    m_changed = true;
  } else if (m_handler->DeleteConfig(entry.str())) {
    list->DeleteString(static_cast<UINT>(index));
    m_changed = true;
  }
  if (m_changed) {
    // The name field returns to the configuration in force at opening, or to "Default" when that
    // is the one just deleted.
    if (!InList(m_selected)) m_selected = kDefault;
    SetDlgItemText(kNameEdit, m_selected);
    // Deleting the selected entry leaves the list without a selection, so the button waits for the
    // next one.
    if (CWnd* remove = GetDlgItem(kDelete)) remove->EnableWindow(FALSE);
  }
}

void PlotSettingsSelectorDialog::OnBnClickedBPlotsettingsSelectdefault() {
  m_selected = kDefault;
  SetDlgItemText(kNameEdit, m_selected);
}

void PlotSettingsSelectorDialog::UpdateSettings() {
  CString text;
  GetDlgItemText(kNameEdit, text);
  m_configName = text == kDefault ? std::string() : text.str();
  if (!m_changed || !m_handler) return;
  if (m_handler->IsDefault()) {
    PlotSettingsHandler custom(*m_handler);
    custom.SetCustomConfig("");
    std::vector<std::string> names;
    custom.GetConfigNames(names);
    // Names still in the file but gone from the list are the ones the user deleted. An entry that
    // is only in the list, such as a current name the file lacks, plays no part.
    for (const std::string& name : names)
      if (!InList(name.c_str())) custom.DeleteConfig(name);
    custom.Save();
  } else {
    m_handler->Save();
  }
  m_changed = false;
}

void PlotSettingsSelectorDialog::OnOK() {
  // Runs first, as it reads the name field and the list while the dialog still has them.
  UpdateSettings();
  OvDialog::OnOK();
}

void PlotSettingsSelectorDialog::OnCancel() {
  // Deletions already made in the shared document must not reach the file
  // with a later save: the document is read again.
  if (m_changed && m_handler && !m_handler->IsDefault()) m_handler->Reload();
  // On the default file there is nothing to read again: the deletions touched only the list box.
  m_changed = false;
  OvDialog::OnCancel();
}
