#pragma once
// The "Change Model" dialog: the roles of the primary dataset's variables
// (X, Y, excluded), group differences by a grouping column (a PLS-DA or
// OPLS-DA objective), the OPLS variant, and refitting the active model or
// creating a new one under a title. Nothing changes until OK, which turns
// the choices into a ModelChange and applies it; Cancel leaves project,
// dataset and model as they were.
#include "app/templates/ModelSettings.h"
#include "guicomponents/BrowseButtons.h"
#include "guicomponents/BrowseCtrl.h"
#include "guicomponents/CheckComboBox.h"
#include "winframework/controls/OvEdit.h"
#include "winframework/controls/OvListCtrl.h"
#include "winframework/dialogs/OvDialog.h"

class CMenu;
class OzmiraModel;
class TemplateConfiguration;

// The find options a dialog with a find box over a list offers in the
// popup menu of the box's browse button.
class FindInColumn {
public:
  static constexpr UINT kFindInColumnFirst = 1036;  // .. 1066
  static constexpr UINT kFindInColumnLast = 1066;
  static constexpr UINT kFindBeginning = 1067;
  static constexpr UINT kFindContaining = 1068;
  static constexpr UINT kFindExact = 1069;
  static constexpr UINT kFindOptionLast = 1072;
  static constexpr UINT kSelectAll = 57642;
  static constexpr UINT kComplementSelection = 33102;

  virtual ~FindInColumn() = default;
  virtual OvBrowseButton* GetBrowseButton() = 0;
  // A hook for the find menu's commands; true when it handled one.
  virtual bool OnFindCommand(OvFindAndSelectEdit*, UINT) { return false; }
  void AppendFindOptions(OvFindAndSelectEdit& edit, CListCtrl& list, CMenu& menu);
  void OnFindInColumn(OvFindAndSelectEdit& edit, UINT id);
  void OnFindOption(OvFindAndSelectEdit& edit, UINT id);
};

class ChangeModelDialog : public OvDialog, public FindInColumn {
public:
  static constexpr UINT kTemplateId = 107;
  static constexpr UINT kListId = 1083;
  static constexpr UINT kXId = 1006;
  static constexpr UINT kYId = 1007;
  static constexpr UINT kExcludeId = 1005;
  static constexpr UINT kFindId = 1205;
  static constexpr UINT kAnalyzeGroupsId = 1019;
  static constexpr UINT kGroupColumnId = 1023;
  static constexpr UINT kSpecifyGroupsId = 1096;
  static constexpr UINT kSubstringNoteId = 1098;
  static constexpr UINT kOplsId = 1017;
  static constexpr UINT kCreateNewId = 1194;
  static constexpr UINT kTitleId = 1196;
  static constexpr UINT kObjectiveId = 1072;
  static constexpr UINT kFindMenuId = 1201;

  // configuration: the template whose scaling and transforms the refit
  // takes; null takes the open document's (or, with none, the model's own).
  explicit ChangeModelDialog(OzmiraModel* model, TemplateConfiguration* configuration = nullptr,
                             CWnd* parent = nullptr);

  OvBrowseButton* GetBrowseButton() override { return &m_findEdit.GetBrowseButton(); }
  OvListCtrl& GetList() { return m_list; }
  OvBrowseCtrl<OvFindAndSelectEdit>& GetFindEdit() { return m_findEdit; }
  const GroupBySettings& GetGroupBy() const { return m_groupBy; }
  // The find options appended to menu, as the browse button's popup shows them.
  void AppendFindOptions(CMenu& menu) { FindInColumn::AppendFindOptions(m_findEdit, m_list, menu); }

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSetX() { OnSetRole("X"); }
  void OnSetY() { OnSetRole("Y"); }
  void OnExclude() { OnSetRole("--"); }
  void OnAnalyzeGroups();
  void OnGroupColumnChanged();
  void OnSpecifyGroups();
  void OnCreateNewClicked() { m_createNewTouched = true; }
  void OnOplsClicked() { UpdateObjective(); }
  void OnUpdateRoleButton(CCmdUI* cmdUI);
  void OnUpdateYButton(CCmdUI* cmdUI);
  void OnUpdateAnalyzeGroups(CCmdUI* cmdUI);
  void OnUpdateTitle(CCmdUI* cmdUI);
  void OnFindInColumnCommand(UINT id) { FindInColumn::OnFindInColumn(m_findEdit, id); }
  void OnFindOptionCommand(UINT id);
  void OnSelectAll();
  void OnComplementSelection() { m_list.ComplementSelection(); }
  LRESULT OnInitMenuPopup(WPARAM menu, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

private:
  void OnSetRole(const char* role);
  void FillGroupColumns();
  void UpdateOplsAvailability();
  void UpdateObjective();
  bool ValidateRoles(CString& message) const;
  CString SelectedGroupColumn() const;
  void SelectGroupColumn();
  void SetSubstringNote();
  int CountRole(const char* role, int stopAt) const;
  bool IsChecked(UINT id) const;
  void Check(UINT id, bool on);
  void Enable(UINT id, bool on);

  CButton m_analyzeGroups;
  CButton m_opls;
  CButton m_createNew;
  OvListCtrl m_list;
  OvBrowseCtrl<OvFindAndSelectEdit> m_findEdit;
  bool m_isDAModel = false;
  bool m_groupAnalysisPossible = true;
  OvComboBox m_groupColumns;
  GroupBySettings m_groupBy;
  OzmiraModel* m_model;
  TemplateConfiguration* m_configuration;
  bool m_createNewTouched = false;
};
