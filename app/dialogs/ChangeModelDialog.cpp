/*
 * Lets the user give a model's variables new roles or a grouping column, then refits it through a
 * ModelChange. The roles live in the text of the list's second column: OnInitDialog writes "X",
 * "Y" or "--" there, OnSetRole rewrites it, and UpdateObjective and OnOK read it back. The
 * grouping lives in m_groupBy, which must agree with the combo box. A change to either ends in
 * UpdateObjective, which settles the OPLS box first and then derives the objective's text and the
 * default for a new model. The FindInColumn functions fill the find box's popup and answer its
 * commands.
 */
#include "app/dialogs/ChangeModelDialog.h"

#include <set>

#include <algorithm>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WaitCursor.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

const char kNoGroupingColumnText[] =
    "This objective is only available when there is a column in the dataset specifying groups in the data. This "
    "column must either contain observation names or categorical data.";

void RegisterChangeModelTemplate() {
  // The load-time call and each constructor come here, so a template already registered is left
  // alone.
  if (ui::DialogTemplates::Find(ChangeModelDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  typedef ChangeModelDialog CM;
  ui::DialogTemplate t;
  t.id = CM::kTemplateId;
  t.caption = "Change Model";
  t.rect = CRect(0, 0, 307, 225);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const DWORD check = child | BS_AUTOCHECKBOX;
  // The ids written as plain numbers (1080, 1206, 1073 and 1201) are used again by the AddAnchor
  // calls in OnInitDialog, so both places must change together.
  t.controls = {
      {WidgetKind::Button, 1080, "Assign roles of variables", CRect(7, 7, 300, 120),
       WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::ListCtrl, CM::kListId, "", CRect(14, 19, 248, 113), child | LVS_REPORT | LVS_SHOWSELALWAYS},
      {WidgetKind::Button, CM::kXId, "X", CRect(254, 19, 293, 33), child},
      {WidgetKind::Button, CM::kYId, "Y", CRect(254, 37, 293, 51), child},
      {WidgetKind::Button, CM::kExcludeId, "Exclude", CRect(254, 55, 293, 69), child},
      {WidgetKind::Static, 1206, "Find:", CRect(7, 126, 30, 136)},
      {WidgetKind::Edit, CM::kFindId, "", CRect(32, 124, 150, 136), child | ES_AUTOHSCROLL},
      {WidgetKind::Button, CM::kAnalyzeGroupsId, "Analyze group differences by", CRect(7, 142, 120, 152), check},
      {WidgetKind::ComboBox, CM::kGroupColumnId, "", CRect(122, 140, 220, 200), child | CBS_DROPDOWNLIST},
      {WidgetKind::Button, CM::kSpecifyGroupsId, "...", CRect(224, 140, 240, 152), child},
      {WidgetKind::Static, CM::kSubstringNoteId, "", CRect(244, 142, 300, 152)},
      {WidgetKind::Button, 1073, "Options", CRect(7, 156, 300, 200), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Button, CM::kOplsId, "OPLS/OPLS-DA", CRect(14, 167, 110, 177), check},
      {WidgetKind::Button, CM::kCreateNewId, "Create new model", CRect(120, 167, 220, 177), check},
      {WidgetKind::Static, 1201, "Model title:", CRect(14, 183, 60, 193)},
      {WidgetKind::Edit, CM::kTitleId, "", CRect(62, 181, 293, 193), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, CM::kObjectiveId, "Current objective", CRect(7, 208, 190, 218)},
      {WidgetKind::Button, IDOK, "OK", CRect(196, 205, 246, 219), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(250, 205, 300, 219), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterChangeModelTemplate);

// Menu 1201: the find box's popup, to which the find options are added
// each time it opens. Registered when the library loads, as the program's
// other menus are, so that the list of menus the program has names it.
const OvMenuTemplateItem kFindMenu[] = {
    {MF_POPUP | MF_END, 0, "_FIND_"},
    {MF_STRING, FindInColumn::kSelectAll, "Select &all"},
    {MF_STRING | MF_END, FindInColumn::kComplementSelection, "Complement selection\tCtrl+I"},
};
const OvResource kFindMenuResources[] = {{RT_MENU, ChangeModelDialog::kFindMenuId, nullptr, kFindMenu, sizeof kFindMenu}};
const OvResourceRegistrar kFindMenuRegistrar(nullptr, kFindMenuResources, std::size(kFindMenuResources));

// The range is 0x50 to 0x5F, so the low four bits stay free to tell the kind of fit: 82 is 0x52
// and 88 is 0x58, with the same low bits as the plain types 2 and 8.
bool IsDA(int type) { return type >= 80 && type <= 95; }

void ShowError(CWnd* parent, const char* text, UINT icon) {
  OvMessageBox(parent, text, OvSystemInfo::GetApplicationName(), MB_OK | icon);
}

}  // namespace

// ---- FindInColumn

void FindInColumn::AppendFindOptions(OvFindAndSelectEdit& edit, CListCtrl& list, CMenu& menu) {
  menu.AppendMenu(MF_SEPARATOR);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  int n = header ? header->GetItemCount() : 0;
  // At most 30 columns are offered. Column i gets the id kFindInColumnFirst + i, which
  // OnFindInColumn turns back into i.
  n = std::min(n, 30);
  // With one column or none there is nothing to choose, so neither the entries nor their separator
  // are added.
  if (n > 1) {
    for (int i = 0; i < n; ++i) {
      // The buffer is one byte longer than the length given to the header, so a title that fills
      // it still ends in a zero.
      char buffer[257] = {0};
      HDITEM item{};
      item.mask = HDI_TEXT;
      item.pszText = buffer;
      item.cchTextMax = 256;
      header->GetItem(i, &item);
      CString text;
      text.Format("Find in '%s' Column", buffer);
      menu.AppendMenu(MF_STRING, kFindInColumnFirst + static_cast<UINT>(i), text);
    }
    const UINT current = kFindInColumnFirst + static_cast<UINT>(edit.GetFindInColumn());
    if (current <= kFindInColumnLast) menu.CheckMenuItem(current, MF_CHECKED);
    menu.AppendMenu(MF_SEPARATOR);
  }
  CString typed;
  edit.GetWindowText(typed);
  // An empty box shows as dots in the last two entries. The first entry uses the typed text itself
  // because its format already ends in dots: "ab" gives 'ab...', 'ab' and 'ab', and an empty box
  // gives '...' in all three.
  const CString shown = typed.IsEmpty() ? CString("...") : typed;
  CString text;
  text.Format("Find Beginning With '%s...'", typed.GetString());
  menu.AppendMenu(MF_STRING, kFindBeginning, text);
  text.Format("Find Containing '%s'", shown.GetString());
  menu.AppendMenu(MF_STRING, kFindContaining, text);
  text.Format("Find Exact '%s'", shown.GetString());
  menu.AppendMenu(MF_STRING, kFindExact, text);
  const int mode = edit.GetHowToFind();
  // Exactly one of the three modes is marked, with exact as the fallback for any mode other than 0
  // and 2.
  menu.CheckMenuItem(mode == 0 ? kFindBeginning : (mode == 2 ? kFindContaining : kFindExact), MF_CHECKED);
}

// Reverses the numbering of AppendFindOptions: kFindInColumnFirst + 2 searches column 2. Ids
// outside the range are ignored.
void FindInColumn::OnFindInColumn(OvFindAndSelectEdit& edit, UINT id) {
  if (id < kFindInColumnFirst || id > kFindInColumnLast) return;
  edit.SetFindInColumn(static_cast<int>(id - kFindInColumnFirst), true);
}

void FindInColumn::OnFindOption(OvFindAndSelectEdit& edit, UINT id) {
  // OnFindCommand sees the id first, and the three modes are tried only when it returns false.
  if (OnFindCommand(&edit, id)) return;
  if (id == kFindBeginning) edit.SetHowToFind(OvFindAndSelectEdit::BeginsWith, true);
  if (id == kFindContaining) edit.SetHowToFind(OvFindAndSelectEdit::Automatic, true);
  if (id == kFindExact) edit.SetHowToFind(OvFindAndSelectEdit::Exact, true);
}

// ---- ChangeModelDialog

BEGIN_MESSAGE_MAP(ChangeModelDialog, OvDialog)
  ON_BN_CLICKED(ChangeModelDialog::kXId, &ChangeModelDialog::OnSetX)
  ON_BN_CLICKED(ChangeModelDialog::kYId, &ChangeModelDialog::OnSetY)
  ON_BN_CLICKED(ChangeModelDialog::kExcludeId, &ChangeModelDialog::OnExclude)
  ON_BN_CLICKED(ChangeModelDialog::kAnalyzeGroupsId, &ChangeModelDialog::OnAnalyzeGroups)
  ON_CBN_SELCHANGE(ChangeModelDialog::kGroupColumnId, &ChangeModelDialog::OnGroupColumnChanged)
  ON_BN_CLICKED(ChangeModelDialog::kOplsId, &ChangeModelDialog::OnOplsClicked)
  ON_BN_CLICKED(ChangeModelDialog::kSpecifyGroupsId, &ChangeModelDialog::OnSpecifyGroups)
  ON_BN_CLICKED(ChangeModelDialog::kCreateNewId, &ChangeModelDialog::OnCreateNewClicked)
  ON_UPDATE_COMMAND_UI(ChangeModelDialog::kXId, &ChangeModelDialog::OnUpdateRoleButton)
  ON_UPDATE_COMMAND_UI(ChangeModelDialog::kExcludeId, &ChangeModelDialog::OnUpdateRoleButton)
  ON_UPDATE_COMMAND_UI(ChangeModelDialog::kYId, &ChangeModelDialog::OnUpdateYButton)
  ON_UPDATE_COMMAND_UI(ChangeModelDialog::kAnalyzeGroupsId, &ChangeModelDialog::OnUpdateAnalyzeGroups)
  ON_UPDATE_COMMAND_UI(ChangeModelDialog::kTitleId, &ChangeModelDialog::OnUpdateTitle)
  ON_COMMAND_RANGE(FindInColumn::kFindInColumnFirst, FindInColumn::kFindInColumnLast,
                   &ChangeModelDialog::OnFindInColumnCommand)
  ON_COMMAND_RANGE(FindInColumn::kFindBeginning, FindInColumn::kFindOptionLast,
                   &ChangeModelDialog::OnFindOptionCommand)
  ON_COMMAND(FindInColumn::kSelectAll, &ChangeModelDialog::OnSelectAll)
  ON_COMMAND(FindInColumn::kComplementSelection, &ChangeModelDialog::OnComplementSelection)
  ON_MESSAGE(WM_INITMENUPOPUP, &ChangeModelDialog::OnInitMenuPopup)
END_MESSAGE_MAP()

ChangeModelDialog::ChangeModelDialog(OzmiraModel* model, TemplateConfiguration* configuration, CWnd* parent)
    : OvDialog((RegisterChangeModelTemplate(), kTemplateId), parent, 0),
      m_findEdit(500, nullptr, OvFindAndSelectEdit::Automatic),
      m_model(model),
      m_configuration(configuration) {
  // Without a model, m_groupBy and m_isDAModel keep their initial values.
  if (m_model) {
    m_groupBy = m_model->groupBy;
    m_isDAModel = IsDA(m_model->GetModelType(false));
  }
  // Column 2 is the variable name in the list that OnInitDialog builds, so typing searches names
  // until another column is picked from the popup.
  m_findEdit.SetFindInColumn(2, false);
  m_findEdit.SetBrowseType(BROWSE_MENU);
  // The popup is submenu 0 of the menu registered above under this same id.
  m_findEdit.SetResourceID(static_cast<int>(kFindMenuId));
  m_findEdit.SetSubMenu(0);
}

void ChangeModelDialog::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kAnalyzeGroupsId), m_analyzeGroups);
  DDX_Control(dx, static_cast<int>(kOplsId), m_opls);
  DDX_Control(dx, static_cast<int>(kCreateNewId), m_createNew);
  DDX_Control(dx, static_cast<int>(kListId), m_list);
  DDX_Control(dx, static_cast<int>(kGroupColumnId), m_groupColumns);
}

bool ChangeModelDialog::IsChecked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
void ChangeModelDialog::Check(UINT id, bool on) { CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
// An id for which the dialog has no control is passed over silently.
void ChangeModelDialog::Enable(UINT id, bool on) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on);
}

// The order matters: the base call binds the controls, the list is filled to count the Y
// variables, the group columns are filled next, and only then can the OPLS box be set, since it
// depends on both.
BOOL ChangeModelDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  m_list.InsertColumn(0, "Num", LVCFMT_RIGHT, 40);
  m_list.InsertColumn(1, "Type", LVCFMT_LEFT, 50);
  CRect client;
  m_list.GetClientRect(&client);
  // The name column takes what the other two leave: a client 400 pixels wide gives 290. The max
  // keeps a very narrow list from asking for a negative width.
  m_list.InsertColumn(2, "Variable name", LVCFMT_LEFT, std::max(0, client.Width() - 16 - 94));
  m_findEdit.SubclassDlgItem(kFindId, this);
  m_findEdit.SetListCtrl(&m_list);

  OzmiraProject* project = m_model ? m_model->GetProject() : nullptr;
  int nY = 0;
  if (project) {
    const std::vector<CString>& names = project->GetVariableNameList();
    // Only the first row of Y names is used, and an empty table means that there are no Y
    // variables.
    const OzmiraModel::NameRows& yRows = m_model->GetYVariables();
    const std::vector<CString> y = yRows.empty() ? std::vector<CString>() : yRows.front();
    const std::vector<CString>& x = m_model->GetXVariableNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
      CString number;
      number.Format("%d", static_cast<int>(i) + 1);
      const int row = m_list.InsertItem(static_cast<int>(i), number);
      // A variable found in neither list keeps this mark. Y is tested before X, so a name that is
      // in both shows as Y.
      const char* role = "--";
      // A DA model's Y names are its classes, never variables.
      if (!IsDA(m_model->GetModelType(false)) && std::find(y.begin(), y.end(), names[i]) != y.end()) {
        role = "Y";
        ++nY;
      } else if (std::find(x.begin(), x.end(), names[i]) != x.end()) {
        role = "X";
      }
      m_list.SetItemText(row, 1, role);
      m_list.SetItemText(row, 2, names[i]);
    }
  }

  // The list and its frame absorb a change of size in both directions. The role buttons follow the
  // right edge, and the controls below the list follow the bottom edge.
  AddAnchor(kListId, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(1080, TOP_LEFT, BOTTOM_RIGHT);
  for (UINT id : {kXId, kYId, kExcludeId}) AddAnchor(id, TOP_RIGHT);
  for (UINT id : {1206u, kFindId, kAnalyzeGroupsId, kGroupColumnId, kSpecifyGroupsId, kSubstringNoteId, kOplsId,
                  kCreateNewId, 1201u, kObjectiveId})
    AddAnchor(id, BOTTOM_LEFT);
  AddAnchor(1073, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(kTitleId, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);

  if (m_isDAModel) {
    FillGroupColumns();
    // FillGroupColumns clears this flag when it finds no column to offer, so the test must come
    // after that call.
    if (m_groupAnalysisPossible) {
      Check(kAnalyzeGroupsId, true);
    } else {
      Enable(kGroupColumnId, false);
      Enable(kSpecifyGroupsId, false);
    }
    // A DA model without a stored column takes the one the combo box shows, so that the two agree
    // from the start.
    if (m_groupBy.column.IsEmpty() && m_groupColumns.GetCurSel() >= 0) m_groupBy.column = SelectedGroupColumn();
  } else {
    Enable(kGroupColumnId, false);
    Enable(kSpecifyGroupsId, false);
  }
  SetSubstringNote();
  SetDlgItemText(static_cast<int>(kTitleId), m_model ? m_model->GetModelDescription() : CString());

  const int t = m_model ? m_model->GetModelType(false) : 255;
  // The low four bits give the kind of fit whether or not the type is DA: 17 gives 1, 2 and 82
  // give 2, and 8 and 88 give 8.
  const int base = t & 0xF;
  CString objective;
  if (base == 1) {
    objective = "Current Objective: PCA";
    Check(kOplsId, false);
    Enable(kOplsId, false);
  } else if (!IsDA(t) && (base == 2 || base == 4 || base == 8)) {
    objective = base == 2 ? "Current Objective: PLS" : "Current Objective: OPLS";
    Check(kOplsId, base != 2);
    // OPLS can be switched on or off only with exactly one Y variable. An OPLS model with more
    // keeps its check mark, but the box is locked.
    Enable(kOplsId, nY == 1);
  } else if (!IsDA(t)) {
    objective = "Current Objective: " + m_model->GetModelTypeName();
    Check(kOplsId, false);
    Enable(kOplsId, false);
  } else if (base == 4 || base == 8) {
    objective = "Current Objective: OPLS-DA";
    Check(kOplsId, true);
  } else {
    objective = "Current Objective: PLS-DA";
    Check(kOplsId, false);
    // A PLS-DA model can turn into OPLS-DA only when its column holds two groups. Blank values are
    // not a group: "", "A" and "B" count as two. A column that the project does not list leaves
    // the box disabled.
    bool two = false;
    if (IsChecked(kAnalyzeGroupsId) && project) {
      const auto& columns = project->GetGroupingColumns();
      const auto found = columns.find(SelectedGroupColumn());
      if (found != columns.end()) {
        int nonEmpty = 0;
        for (const auto& value : found->second.values)
          if (!value.first.IsEmpty()) ++nonEmpty;
        two = nonEmpty == 2;
      }
    }
    Enable(kOplsId, two);
  }
  SetDlgItemText(static_cast<int>(kObjectiveId), objective);
  return TRUE;
}

// An empty result means that nothing is selected, which the callers treat as having no grouping
// column.
CString ChangeModelDialog::SelectedGroupColumn() const {
  const int selected = m_groupColumns.GetCurSel();
  CString text;
  if (selected >= 0) m_groupColumns.GetLBText(selected, text);
  return text;
}

// Names are compared without regard to case, and the first entry is the fallback. SetCurSel sends
// no selection message, so OnGroupColumnChanged does not run and the substring or groups held in
// m_groupBy survive.
void ChangeModelDialog::SelectGroupColumn() {
  int chosen = 0;
  for (int i = 0; i < m_groupColumns.GetCount(); ++i) {
    CString text;
    m_groupColumns.GetLBText(i, text);
    if (text.CompareNoCase(m_groupBy.column) == 0) {
      chosen = i;
      break;
    }
  }
  if (m_groupColumns.GetCount() > 0) m_groupColumns.SetCurSel(chosen);
}

void ChangeModelDialog::SetSubstringNote() {
  // A start below 1 with length -1 means the whole text. A start of 0 with length 3 takes only a
  // part and brings up the note.
  const bool whole = m_groupBy.start < 1 && m_groupBy.length == -1;
  SetDlgItemText(static_cast<int>(kSubstringNoteId), whole ? "" : "(using substring)");
}

void ChangeModelDialog::FillGroupColumns() {
  m_groupColumns.ResetContent();
  OzmiraProject* project = m_model ? m_model->GetProject() : nullptr;
  if (project) {
    const std::vector<CString>& labels = project->GetObservationIDLabels();
    const OzmiraProject::NameRows& identifiers = project->GetObservationNames();
    // The first label is left out. The others store their one-based position negated, so k = 1
    // gives -2, while the qualitative variables below store their position as it is. The sign thus
    // tells the two kinds apart.
    for (std::size_t k = 1; k < labels.size(); ++k) {
      // An identifier column that names every observation apart (the
      // table's own names, such as a flower's number) would make each
      // observation a class of its own: it is no grouping column.
      if (k < identifiers.size() && identifiers[k].size() > 1 &&
          std::set<CString>(identifiers[k].begin(), identifiers[k].end()).size() == identifiers[k].size())
        continue;
      m_groupColumns.AddStringEx(labels[k], static_cast<unsigned long>(-static_cast<long>(k + 1)));
    }
    std::vector<int> positions;
    const std::vector<CString>& qualitative = project->GetQualitativeVariableNames(&positions);
    for (std::size_t i = 0; i < qualitative.size(); ++i)
      m_groupColumns.AddStringEx(qualitative[i],
                                 static_cast<unsigned long>(i < positions.size() ? positions[i] : 0));
  }
  if (m_groupColumns.GetCount() > 0)
    SelectGroupColumn();
  else
    m_groupAnalysisPossible = false;
}

// Counting ends at stopAt, so the result is exact only below it. With a limit of 2, five Y rows
// give 2, which is enough to tell none, one and several apart.
int ChangeModelDialog::CountRole(const char* role, int stopAt) const {
  int count = 0;
  for (int i = 0; i < m_list.GetItemCount() && count < stopAt; ++i)
    if (m_list.GetItemText(i, 1) == role) ++count;
  return count;
}

void ChangeModelDialog::OnSetRole(const char* role) {
  for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
    m_list.SetItemText(i, 1, role);
  // One update after the loop is enough, since it looks at the whole list.
  UpdateObjective();
}

void ChangeModelDialog::OnUpdateRoleButton(CCmdUI* cmdUI) { cmdUI->Enable(m_list.GetSelectedCount() > 0); }

// Y is closed while groups are analyzed, because the classes then take the place of the responses.
// A single qualitative variable in the selection is enough to disable the button for all of it.
void ChangeModelDialog::OnUpdateYButton(CCmdUI* cmdUI) {
  bool enable = m_list.GetSelectedCount() > 0 && !IsChecked(kAnalyzeGroupsId);
  OzmiraProject* project = m_model ? m_model->GetProject() : nullptr;
  if (enable && project) {
    // A qualitative variable cannot be a response.
    const std::vector<CString>& qualitative = project->GetQualitativeVariableNames();
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0 && enable; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
      const CString name = m_list.GetItemText(i, 2);
      for (const CString& q : qualitative)
        if (q.CompareNoCase(name) == 0) enable = false;
    }
  }
  cmdUI->Enable(enable);
}

void ChangeModelDialog::OnUpdateAnalyzeGroups(CCmdUI* cmdUI) {
  // OnInitDialog leaves the combo box empty for a model that is not DA, so the first update fills
  // it here and learns whether any grouping is possible.
  if (m_groupColumns.GetCount() == 0) FillGroupColumns();
  cmdUI->Enable(m_groupAnalysisPossible);
}

// The title is used only for a new model; OnOK passes an empty one otherwise.
void ChangeModelDialog::OnUpdateTitle(CCmdUI* cmdUI) { cmdUI->Enable(IsChecked(kCreateNewId)); }

void ChangeModelDialog::OnAnalyzeGroups() {
  const bool on = IsChecked(kAnalyzeGroupsId);
  Enable(kGroupColumnId, on);
  Enable(kSpecifyGroupsId, on);
  if (on) {
    // The combo box has to be filled before its selection is read on the next line.
    if (m_groupColumns.GetCount() == 0) FillGroupColumns();
    m_groupBy.column = SelectedGroupColumn();
  } else {
    // Only the column is cleared. An empty column is what marks grouping as off, here and in OnOK.
    m_groupBy.column.Empty();
  }
  UpdateObjective();
}

void ChangeModelDialog::OnGroupColumnChanged() {
  // A substring or named groups chosen for the previous column do not apply to the new one, so
  // m_groupBy starts afresh and the note goes.
  m_groupBy.Reset();
  m_groupBy.column = SelectedGroupColumn();
  SetDlgItemText(static_cast<int>(kSubstringNoteId), "");
  UpdateObjective();
}

void ChangeModelDialog::OnSpecifyGroups() {
  OzmiraProject* project = m_model ? m_model->GetProject() : nullptr;
  if (!project) return;
  const std::map<CString, GroupingColumn>& columns = project->GetGroupingColumns();
  if (!HasGroupingColumn(columns)) {
    ShowError(this, kNoGroupingColumnText, 0);
    return;
  }
  // The selection dialog works on m_groupBy itself. After OK the combo box and the note are
  // brought in line with it; after Cancel nothing here is refreshed.
  OzmiraVariableSelection selection(&m_groupBy, columns, this);
  if (selection.DoModal() != IDOK) return;
  SelectGroupColumn();
  SetSubstringNote();
  UpdateObjective();
}

// Decides between three cases. Grouping by a column without two groups turns OPLS off. Grouping
// with two groups, or exactly one Y variable without grouping, opens the box and leaves its check
// mark alone. No Y or several of them without grouping turns it off. For example, a column with
// the values "A", "B" and "C" closes the box unless m_groupBy merges them into two groups.
void ChangeModelDialog::UpdateOplsAvailability() {
  const int nY = CountRole("Y", 2);
  const CString column = IsChecked(kAnalyzeGroupsId) ? SelectedGroupColumn() : CString();
  // Two groups defined in m_groupBy are enough, however many values the column itself has.
  bool twoGroups = m_groupBy.GetNumberOfGroups() == 2;
  OzmiraProject* project = m_model ? m_model->GetProject() : nullptr;
  if (project && !column.IsEmpty()) {
    const auto& columns = project->GetGroupingColumns();
    const auto found = columns.find(column);
    if (found != columns.end()) {
      int nonEmpty = 0;
      for (const auto& value : found->second.values)
        if (!value.first.IsEmpty()) ++nonEmpty;
      twoGroups = twoGroups || nonEmpty == 2;
    }
  }
  if (!column.IsEmpty() && !twoGroups) {
    Enable(kOplsId, false);
    Check(kOplsId, false);
  } else if (nY == 1 || !column.IsEmpty()) {
    Enable(kOplsId, true);
  } else {
    Enable(kOplsId, false);
    Check(kOplsId, false);
  }
}

void ChangeModelDialog::UpdateObjective() {
  // This must come first, because it may clear the OPLS check mark that the text below depends on.
  UpdateOplsAvailability();
  const int t = m_model ? m_model->GetModelType(false) : 255;
  const bool isDA = IsDA(t);
  const int base = t & 0xF;
  CString text;
  // True when the chosen objective is of another kind than the model. Grouping a PLS model gives
  // true, while going from PLS to OPLS gives false, since both count as the same kind here. A PCA
  // model left without Y variables gives false too.
  bool preset;
  if (IsChecked(kAnalyzeGroupsId)) {
    text = IsChecked(kOplsId) ? "Current Objective: OPLS-DA" : "Current Objective: PLS-DA";
    preset = !isDA;
  } else {
    const int nY = CountRole("Y", 2);
    if (nY == 0) {
      text = "Current Objective: PCA";
      preset = base != 1;
    } else {
      text = nY == 1 && IsChecked(kOplsId) ? "Current Objective: OPLS" : "Current Objective: PLS";
      preset = (base == 2 || base == 4 || base == 8) ? isDA : true;
    }
  }
  SetDlgItemText(static_cast<int>(kObjectiveId), text);
  // Once m_createNewTouched is set, the box is no longer preset.
  if (!m_createNewTouched) Check(kCreateNewId, preset);
}

// A row counts only if its role is X and its number can be read. The message is set only on
// failure, and the loop stops early because the exact count does not matter.
bool ChangeModelDialog::ValidateRoles(CString& message) const {
  int count = 0;
  for (int i = 0; i < m_list.GetItemCount() && count < 3; ++i) {
    if (m_list.GetItemText(i, 1) != "X") continue;
    int number = 0;
    if (OvString::ToInt(m_list.GetItemText(i, 0), number)) ++count;
  }
  if (count >= 2) return true;
  message = "At least two X-variables must be defined.";
  return false;
}

LRESULT ChangeModelDialog::OnInitMenuPopup(WPARAM menu, LPARAM lParam) {
  // The system menu gets no find options.
  if (HIWORD(lParam) != 0 || menu == 0) return 0;
  AppendFindOptions(*reinterpret_cast<CMenu*>(menu));
  return 0;
}

void ChangeModelDialog::OnFindOptionCommand(UINT id) { FindInColumn::OnFindOption(m_findEdit, id); }

void ChangeModelDialog::OnSelectAll() {
  for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

// Turns the controls into a ModelChange and applies it. Every early return leaves the dialog open,
// so the user can correct the input or cancel. The roles are checked before the change is
// prepared, so a refused input costs no work.
void ChangeModelDialog::OnOK() {
  OzmiraProject* project = m_model ? m_model->GetProject() : nullptr;
  if (!project) return;
  // The configuration given to the constructor comes first, then that of the current document. It
  // can still be null, which the later uses allow for.
  TemplateConfiguration* configuration = m_configuration;
  if (!configuration)
    if (OzmiraDoc* document = GetCurrentDocument(false)) configuration = &document->GetTemplateConfiguration();
  const CWaitCursor wait;
  // Read before the change is applied, so that the new type can be compared with it afterwards.
  const int oldType = m_model->GetModelType(false);
  const bool opls = IsChecked(kOplsId);
  CString message;
  if (!ValidateRoles(message)) {
    ShowError(this, message, MB_ICONERROR);
    return;
  }
  ModelChange change(*m_model, configuration);
  if (!change.PrepareWorkset(true, true)) return;
  // The empty column is what selects a type without classes below.
  if (!IsChecked(kAnalyzeGroupsId)) m_groupBy.column.Empty();
  std::vector<int> x, y;
  for (int i = 0; i < m_list.GetItemCount(); ++i) {
    const CString role = m_list.GetItemText(i, 1);
    // Variables are found by name, not by row. The numbers are one-based, so anything below 1
    // means that the name was not found, and the row is skipped.
    const int number = project->FindVariable(m_list.GetItemText(i, 2));
    if (number < 1) continue;
    if (role == "X") x.push_back(number);
    if (role == "Y") y.push_back(number);
  }
  change.AddVariables(0, x);
  // Grouping wins over Y rows, which are then not added at all: with a column set the type is 88
  // with OPLS checked and 82 without. With no column and no Y the type is 17, and with Y variables
  // it is 8 or 2. UpdateObjective names the same choices in its text.
  int type;
  if (!m_groupBy.column.IsEmpty()) {
    type = opls ? 88 : 82;
  } else if (y.empty()) {
    type = 17;
  } else {
    change.AddVariables(1, y);
    type = opls ? 8 : 2;
  }
  change.modelType = type;
  change.ApplyGroupBy(m_groupBy);
  if (type == 82 || type == 88) {
    // Observations are coloured by the column that makes the classes.
    change.GetTemplateSettings().colorBy.type = ColorBySettings::ByColumn;
    change.GetTemplateSettings().colorBy.value = m_groupBy.column;
    // True when the classes are not simply the column's own values: groups were named, or only a
    // part of the text is used.
    const bool derived = m_groupBy.GetNumberOfGroups() > 0 || m_groupBy.start != 0 || m_groupBy.length != -1;
    if (derived && !m_groupBy.column.IsEmpty()) {
      // The groups a substring or named groups make are kept as an
      // identifier column, so that plots can colour by them.
      std::vector<CString> texts;
      // An identifier column is preferred, and a variable is looked up only when there is none of
      // that name. The id is one-based, so id 1 reads row 0. If neither is found, texts stays
      // empty and no column is written.
      const int id = project->FindObservationIDLabel(m_groupBy.column);
      const int variable = id > 0 ? -1 : project->FindVariable(m_groupBy.column);
      if (id > 0) {
        const OzmiraProject::NameRows& rows = project->GetObservationNames();
        if (id <= static_cast<int>(rows.size())) texts = rows[static_cast<std::size_t>(id) - 1];
      } else if (variable > 0) {
        texts = project->GetQualitativeValues(variable);
      }
      // texts is a copy, so putting group names in it does not alter the values of the source
      // column.
      for (CString& text : texts) text = m_groupBy.GetGroupName(text);
      if (!texts.empty()) project->SetObservationIDColumn(1, "Group", texts);
    }
  }
  // With no configuration at hand, the change's own settings supply the scaling and transforms.
  change.ApplyScalingAndTransforms(configuration ? *configuration : change.GetTemplateSettings());
  const bool createNew = IsChecked(kCreateNewId);
  CString title;
  if (createNew) {
    GetDlgItemText(static_cast<int>(kTitleId), title);
    title.Trim();
  }
  // The refit happens here, so roles, type, grouping and scaling must all be set by now.
  if (!change.Apply(opls, 0, false, createNew, title, false)) return;
  // A model of another kind gets the report of its objective: the old
  // report's fixed texts (a principal component model, its scaling) would
  // describe a model that is no longer there.
  std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
  // If no model is active, the old type stands in and only the report is refreshed.
  const int newType = active ? active->GetModelType(false) : oldType;
  // Going from type 17 to 2 applies the default template, while a refit that keeps its type only
  // updates the report.
  if (newType != oldType && configuration != nullptr) {
    // Copies: applying the template replaces the document's configuration.
    const CString application = configuration->application, name = configuration->GetName();
    ApplyDefaultTemplateForModel(application, name, type);
  } else {
    UpdateReport();
  }
  // The refit's new number ("M1 was refitted as M2"), once the report's
  // refresh has had the message bar.
  if (!change.GetReplacementNote().IsEmpty()) SetMessageBarText(change.GetReplacementNote());
  EndDialog(IDOK);
}
