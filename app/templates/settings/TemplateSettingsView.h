#pragma once
// The template settings views: one property grid over a private copy of a
// template configuration, in categories for the template itself, its
// generated variables, the variable roles, the spectral filter, the project
// (model) settings, the plot settings and the terminology.
// TemplateSettingsView edits the create-project page's configuration and
// hands it back on "Done"; TemplateSettingsView2 is the report window's
// "Template Settings" tab over the open document's configuration, with
// "Apply".
#include <map>
#include <memory>
#include <vector>

#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/CString.h"
#include "platform/toolkit/ResizeDialog.h"
#include "reportgen/editor/GenerateReportView.h"

class CButton;
class CFrameWnd;
class CView;
class OzmiraDoc;
class CXTPPropertyGrid;
class CXTPPropertyGridItem;
class CreateProjectView;
class PropertyGridItemColumns;

// Argument records handed to a view when its frame opens.
// The create-project page, which app/projectcreation installs when the
// program loads: which view is the page, and how the page takes a
// template's configuration. Without it there is no page.
struct CreateProjectPageHooks {
  CreateProjectView* (*pageOf)(CView* view) = nullptr;
  void (*takeConfiguration)(CreateProjectView& page, const TemplateConfiguration& configuration) = nullptr;
};
void InstallCreateProjectPageHooks(const CreateProjectPageHooks& hooks);

class OzViewOptionsArgs {
public:
  virtual ~OzViewOptionsArgs() = default;
};

// Views that take such a record.
class OzViewOptions {
public:
  virtual ~OzViewOptions() = default;
  virtual void SetViewOptions(const OzViewOptionsArgs* args) = 0;
};

// Column name -> the kind the create-project page's data table gives it
// (1, 16 numeric, 2 response, 4 qualitative, 512 text, 256/1024 identifiers).
typedef std::map<CString, int> TemplateColumnKinds;

class TemplateSettingsViewBase : public CXTPResizeFormView {
public:
  // Form controls.
  static constexpr UINT kDoneId = 1, kApplyId = 1, kPlaceholderId = 1075, kCancelId = 1011, kLockId = 1013,
                        kHiddenDefaultId = 1008;
  // Grid identifiers.
  static constexpr UINT kLanguage = 1025, kVariableRoles = 1026, kGeneratedVariables = 1027, kProjectSettings = 1028,
                        kPlotSettings = 1029, kSpectralFilter = 1030, kTemplate = 1031, kComponents = 1124,
                        kGroupBy = 1125, kIdColumns = 1126, kYColumns = 1127, kQualitativeColumns = 1128,
                        kExcludedColumns = 1129, kColorBy = 32909, kScaling = 32910, kFilter = 32911,
                        kTransformations = 32913, kConstantC2 = 32914, kUseOpls = 32915;
  // Edit permission bits.
  static constexpr int kEditModel = 2, kEditY = 4, kEditGroupBy = 8, kEditExcluded = 16;
  enum class Role { Identifier, Y, Qualitative, Excluded, ColorBy };

  explicit TemplateSettingsViewBase(UINT templateId);
  ~TemplateSettingsViewBase() override;

  CXTPPropertyGrid* GetGrid() const { return m_grid.get(); }
  CXTPPropertyGridItem* FindItem(UINT id) const;
  TemplateConfiguration& GetConfiguration() { return m_configuration; }
  const TemplateColumnKinds& GetColumnKinds() const { return m_columnKinds; }
  int GetEditPermissions() const { return m_editPermissions; }
  bool IsModified() const { return m_modified; }
  bool IsLocked() const { return m_locked; }
  CString GetLockButtonText() const;

  std::vector<CString> GetRoleCandidates(Role role) const;
  std::vector<CString> GetRoleSelection(Role role) const;
  void UpdateReadOnlyState();
  // What the grid tells its owner (XTP_PGN_* codes).
  void OnGridNotify(WPARAM code, CXTPPropertyGridItem* item);
  void UpdateRoleLists(Role changed);
  // The terminology, the role lists and the OPLS choice back into the
  // configuration; the other items changed it as the user edited them.
  void CommitGrid();
  void OnLock();

  void OnInitialUpdate() override;
  // The main window's shortcuts first, so they work while the grid has the
  // focus.
  BOOL PreTranslateMessage(void* message) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The grid over the placeholder, with its style.
  void CreateGrid();
  // Builds the categories. The report tab leaves out the name, names the
  // application and decides the OPLS item by the active model.
  void BuildGridContents(bool reportTab);
  // Whether an item of the model settings may be edited.
  virtual bool CanEditModelItem(UINT id) const;
  virtual bool MatchesRoleKind(Role role, int kind) const;
  PropertyGridItemColumns* RoleItem(Role role) const;

  std::unique_ptr<CXTPPropertyGrid> m_grid;
  TemplateColumnKinds m_columnKinds;
  int m_editPermissions = 0;
  bool m_modified = false;
  bool m_locked = false;
  CString m_displayName;
  TemplateConfiguration m_configuration;
  struct OvAcceleratorTable* m_accelerators = nullptr;
};

class TemplateSettingsView : public TemplateSettingsViewBase, public OzViewOptions {
  DECLARE_DYNCREATE(TemplateSettingsView)

public:
  static constexpr UINT kTemplateId = 106;

  struct ViewArgs : public OzViewOptionsArgs {
    const TemplateColumnKinds* columnKinds = nullptr;
    int editPermissions = 0;
    CString name;
    bool flag = false;
    const TemplateConfiguration* configuration = nullptr;
  };

  TemplateSettingsView();
  ~TemplateSettingsView() override;

  void SetViewOptions(const OzViewOptionsArgs* args) override;
  void OnInitialUpdate() override;
  // Arguments that arrive after the initial update: the grid is built
  // again over them.
  void TakeViewOptions(const OzViewOptionsArgs* args);
  void BuildGrid();
  const CString& GetDisplayName() const { return m_displayName; }

  void OnDone();
  void OnCancel();

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Brings the create-project page to the front; null when the shell has
  // none.
  virtual CreateProjectView* ShowCreateProjectPage();
  // Done on a modified view: the page takes the configuration. False when
  // there is no page (the edits are dropped).
  virtual bool HandToCreateProjectPage(const TemplateConfiguration& configuration);
  // Closes the frame.
  virtual void CloseFrame();

private:
  void StartEditing();
  CString m_argsName;
  bool m_argsFlag = false;
};

class TemplateSettingsView2 : public TemplateSettingsViewBase, public ReportTabActivation {
  DECLARE_DYNCREATE(TemplateSettingsView2)

public:
  static constexpr UINT kTemplateId = 1125;

  TemplateSettingsView2();
  ~TemplateSettingsView2() override;

  // The document's configuration again; the grid is rebuilt when the view
  // is visible (the model-changed signal calls this).
  void Reload();
  void BuildGrid();
  void OnApply();
  bool IsModelTypeChanged() const { return m_modelTypeChanged; }

  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool CanEditModelItem(UINT id) const override;
  bool MatchesRoleKind(Role role, int kind) const override;

private:
  void FillColumnKinds();

  bool m_modelTypeChanged = false;
  // Roles as the grid started, so Apply keeps the document's own unless the
  // user changed them.
  std::vector<CString> m_startY, m_startExcluded, m_startQualitative, m_startIds;
  struct Connection;
  std::unique_ptr<Connection> m_connection;
};

// The create-project page's "TemplateSettings": the view in a child frame
// of its own, titled "Template Settings"; null without an MDI main window.
CFrameWnd* OpenTemplateSettingsView(OzmiraDoc* document, const TemplateSettingsView::ViewArgs& args);

// "v1 + v2" from a recipe "v1+v2" with the variable map's columns.
CString FormatGeneratedVariableExpression(const CString& recipe, const std::map<CString, CString>& variableMap);
