/*
 * Shows a TemplateConfiguration as rows of a property grid and carries the user's edits back into
 * it. BuildGridContents fills the grid from m_configuration and the column kinds, OnGridNotify
 * writes some changes back as they happen, and CommitGrid collects the language texts and column
 * lists at the end. The create-project view works on its own copy: SetViewOptions or
 * TakeViewOptions brings it in, StartEditing builds the rows, and OnDone passes it to the
 * create-project page. The grid window must exist before rows are built, and CommitGrid must run
 * before the configuration is handed on.
 */
#include "app/templates/settings/TemplateSettingsView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/document/ChildFrames.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateGridItems.h"
#include "app/templates/TemplateLockDialogs.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/settings/PropertyGridItemSpectra.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/win/MessageBox.h"
#include "platform/window/Accelerators.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Set by InstallCreateProjectPageHooks. Either function pointer may be null, so each is tested
// before it is called.
CreateProjectPageHooks gCreateProjectPage;

// Runs both at load and from the base view's constructor, before the base class receives the
// template id. Each form is looked up first, so repeated calls register nothing twice.
void RegisterTemplateSettingsForms() {
  using ui::WidgetKind;
  // Shared by the buttons that are visible from the start. Lock and the hidden default button
  // spell out their own styles without WS_VISIBLE, so the form creates them hidden.
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (ui::DialogTemplates::Find(TemplateSettingsView::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = TemplateSettingsView::kTemplateId;
    t.caption = "Template Settings";
    t.rect = CRect(0, 0, 320, 300);
    t.controls = {
        {WidgetKind::Static, TemplateSettingsViewBase::kPlaceholderId, "Placeholder for CXTPPropertyGrid",
         CRect(7, 7, 313, 270)},
        {WidgetKind::Button, TemplateSettingsViewBase::kDoneId, "Done", CRect(206, 278, 256, 292), button},
        {WidgetKind::Button, TemplateSettingsViewBase::kCancelId, "Cancel", CRect(263, 278, 313, 292), button},
        {WidgetKind::Button, TemplateSettingsViewBase::kLockId, "Lock", CRect(7, 278, 57, 292), WS_CHILD | WS_TABSTOP},
        {WidgetKind::Button, TemplateSettingsViewBase::kHiddenDefaultId, "Hidden default button",
         CRect(100, 278, 150, 292), WS_CHILD | BS_DEFPUSHBUTTON},
    };
    ui::DialogTemplates::Register(t);
  }
  if (ui::DialogTemplates::Find(TemplateSettingsView2::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = TemplateSettingsView2::kTemplateId;
    t.caption = "Template Settings";
    t.rect = CRect(0, 0, 320, 300);
    t.controls = {
        {WidgetKind::Static, TemplateSettingsViewBase::kPlaceholderId, "Placeholder for CXTPPropertyGrid",
         CRect(7, 7, 313, 270)},
        {WidgetKind::Button, TemplateSettingsViewBase::kLockId, "Lock", CRect(7, 278, 57, 292), WS_CHILD | WS_TABSTOP},
        {WidgetKind::Button, TemplateSettingsViewBase::kApplyId, "Apply", CRect(64, 278, 114, 292), button},
    };
    ui::DialogTemplates::Register(t);
  }
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterTemplateSettingsForms);

bool SettingsViewContains(const std::vector<CString>& list, const CString& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Orders by byte value, not by language rules: "Zinc" comes before "alpha", because capitals have
// lower codes than small letters.
void SettingsViewSort(std::vector<CString>& names) {
  std::sort(names.begin(), names.end(),
            [](const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; });
}

// Keeps the order of the input. A name in removed that is not in list has no effect.
std::vector<CString> SettingsViewWithout(const std::vector<CString>& list, const std::vector<CString>& removed) {
  std::vector<CString> kept;
  for (const CString& name : list)
    if (!SettingsViewContains(removed, name)) kept.push_back(name);
  return kept;
}

struct SettingsViewTerm {
  const char* term;
  const char* caption;
  const char* description;
};

// The term is the key into the configuration's lingo map; the caption and description are only
// shown. The rows appear in the grid in this order.
const SettingsViewTerm kSettingsViewTerms[] = {
    {"$(Observation)", "Alias for 'Observations'", "Alias for observations in the report text."},
    {"$(XVariable)", "Alias for 'X variables'", "Alias for x variables in the report text."},
    {"$(YVariable)", "Alias for 'Y variables'", "Alias for y variables in the report text."},
    {"$(Batch)", "Alias for 'Batch'", "Alias for batch in the report text."},
    {"$(Phase)", "Alias for 'Phase'", "Alias for 'phase' in the report text."},
};

// Holds two texts in one string: the short caption up to the newline, then the longer explanation.
// The transformation and component rows use the same form.
const char kSettingsViewOplsCaption[] =
    "Create OPLS/OPLS-DA model if possible\nCreate an OPLS/OPLS-DA model instead of PLS/PLS-DA model when there is "
    "only one Y variable or when the PLS-DA variable only contains two settings. The advantage with OPLS is that it "
    "captures Y related information in the first component, whereas this information might be found in other "
    "components in regular PLS. The predictability properties of the model remain the same.";

}  // namespace

// Turns a recipe of numbered placeholders into readable text. With v1 mapped to Height and v12 to
// Weight, "v1/v12" becomes "Height / Weight". A placeholder without a map entry is left as it
// stands.
CString FormatGeneratedVariableExpression(const CString& recipe, const std::map<CString, CString>& variableMap) {
  const std::string text = recipe.GetString();
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A "v" inside a word is no placeholder: in "conv2" the letter before it blocks the match. The
    // casts to unsigned char are needed because the character functions are undefined for negative
    // values, which bytes above 127 may have.
    const bool afterLetter = i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]));
    if (text[i] == 'v' && !afterLetter && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      // Takes the whole run of digits, so "v12" is looked up as v12 and not as v1 followed by a 2.
      std::size_t end = i + 1;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      const CString key(text.substr(i, end - i).c_str());
      auto it = variableMap.find(key);
      out += it != variableMap.end() ? std::string(it->second.GetString()) : text.substr(i, end - i);
      // Continues behind the placeholder in the recipe. The inserted name is not scanned again, so
      // a hyphen or a "v1" within a column name stays untouched.
      i = end;
      continue;
    }
    const char c = text[i];
    if (c == '+' || c == '-' || c == '/' || c == '*' || c == '&') {
      out += ' ';
      out += c;
      out += ' ';
    } else {
      out += c;
    }
    ++i;
  }
  return CString(out.c_str());
}

// ------------------------------------------------------------------- base

TemplateSettingsViewBase::TemplateSettingsViewBase(UINT templateId)
    : CXTPResizeFormView((RegisterTemplateSettingsForms(), templateId)) {}

TemplateSettingsViewBase::~TemplateSettingsViewBase() {
  if (m_accelerators) DestroyAcceleratorTable(m_accelerators);
}

// Offers each message to the main window's shortcuts before the form's own handling; TRUE tells
// the caller that the message is used up. If the table could not be loaded, the next message tries
// again.
BOOL TemplateSettingsViewBase::PreTranslateMessage(void* message) {
  // The main accelerator table (resource 128), loaded on first use.
  if (!m_accelerators) m_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(128));
  CWnd* main = AfxGetMainWnd();
  if (m_accelerators && message && main && main->GetSafeHwnd() &&
      TranslateAccelerator(main->GetSafeHwnd(), m_accelerators, static_cast<LPMSG>(message)))
    return TRUE;
  return CXTPResizeFormView::PreTranslateMessage(message);
}

// Gives null while there is no grid as well as for an id that has no row, so callers test the
// result once for both.
CXTPPropertyGridItem* TemplateSettingsViewBase::FindItem(UINT id) const {
  return m_grid ? m_grid->FindItem(id) : nullptr;
}

// Gives an empty string when the form has no Lock button.
CString TemplateSettingsViewBase::GetLockButtonText() const {
  CWnd* lock = const_cast<TemplateSettingsViewBase*>(this)->GetDlgItem(kLockId);
  CString text;
  if (lock) lock->GetWindowText(text);
  return text;
}

// The grid reports to its parent through this message, with the notification code in wParam and
// the affected item's pointer in lParam.
LRESULT TemplateSettingsViewBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == XTPWM_PROPERTYGRID_NOTIFY) {
    OnGridNotify(wParam, reinterpret_cast<CXTPPropertyGridItem*>(lParam));
    return 0;
  }
  return CXTPResizeFormView::WindowProc(message, wParam, lParam);
}

// Creates only the empty grid window. The rows follow from the derived view, once it has a
// configuration to show.
void TemplateSettingsViewBase::OnInitialUpdate() {
  CXTPResizeFormView::OnInitialUpdate();
  m_modified = false;
  m_locked = false;
  CreateGrid();
}

void TemplateSettingsViewBase::CreateGrid() {
  // Further calls keep the grid that is there, along with its rows.
  if (m_grid) return;
  // A tab host makes the window without the form's controls.
  if (!GetDlgItem(kPlaceholderId)) CreateFormControls();
  // Used when the form has no placeholder control to measure.
  CRect rect(0, 0, 300, 400);
  if (CWnd* placeholder = GetDlgItem(kPlaceholderId)) {
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The grid is created with the placeholder's id, so the placeholder has to go first. Otherwise
    // two children would share that id, and a lookup or SetResize could find the wrong one.
    placeholder->DestroyWindow();
  }
  m_grid = std::make_unique<CXTPPropertyGrid>();
  // Owner-drawn rows of variable height (the list style's bit).
  m_grid->Create(rect, this, kPlaceholderId, 0x0020);
  m_grid->ShowHelp(TRUE);
  m_grid->SetShowInplaceButtonsAlways(TRUE);
  m_grid->SetTheme(8);
  SetResize(kPlaceholderId, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
}

// Tells whether a column of this kind may be offered for the role. Kinds are compared as whole
// values, not as bit flags: kind 2 fits Y and Excluded, while 3 fits only the roles that accept
// everything.
bool TemplateSettingsViewBase::MatchesRoleKind(Role role, int kind) const {
  switch (role) {
    case Role::Identifier:
    case Role::ColorBy: return true;
    case Role::Y: return kind == 1 || kind == 2 || kind == 16;
    case Role::Qualitative: return kind == 512 || kind == 4;
    case Role::Excluded: return kind == 1 || kind == 2 || kind == 4 || kind == 16;
  }
  return false;
}

// Gives the names a role's dialog can offer, which is wider than the selection. A column of kind
// 1, for example, is a candidate for Y but is selected only if the configuration names it.
std::vector<CString> TemplateSettingsViewBase::GetRoleCandidates(Role role) const {
  std::vector<CString> names;
  for (const auto& [name, kind] : m_columnKinds)
    if (MatchesRoleKind(role, kind)) names.push_back(name);
  SettingsViewSort(names);
  return names;
}

// Merges two sources: names the configuration lists for the role, and columns whose kind already
// assigns it. With columns A of kind 1 and B of kind 2, and configured Y names A and Gone, the
// result is A and B; Gone is dropped because the table has no such column. The result is sorted
// and a name found in both sources appears once.
std::vector<CString> TemplateSettingsViewBase::GetRoleSelection(Role role) const {
  std::vector<CString> names;
  const std::vector<CString>* configured = nullptr;
  std::vector<int> kinds;
  switch (role) {
    case Role::Identifier:
      configured = &m_configuration.GetIdVariables();
      kinds = {256, 1024};
      break;
    case Role::Y:
      // Without the right to edit Y, the configured names are ignored and only the columns of kind
      // 2 count.
      if (m_editPermissions & kEditY) configured = &m_configuration.GetYVariables();
      kinds = {2};
      break;
    case Role::Qualitative:
      configured = &m_configuration.GetQualitativeVariables();
      kinds = {4};
      break;
    case Role::Excluded:
      configured = &m_configuration.GetExcludedVariables();
      kinds = {16};
      break;
    // Colouring has no column list of its own here, so the selection is empty.
    case Role::ColorBy: return names;
  }
  if (configured)
    for (const CString& name : *configured)
      if (m_columnKinds.count(name) && !SettingsViewContains(names, name)) names.push_back(name);
  for (const auto& [name, kind] : m_columnKinds)
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end() && !SettingsViewContains(names, name))
      names.push_back(name);
  SettingsViewSort(names);
  return names;
}

// Gives null for ColorBy, when the grid has no such row, or when the row is of another class.
PropertyGridItemColumns* TemplateSettingsViewBase::RoleItem(Role role) const {
  UINT id = 0;
  switch (role) {
    case Role::Identifier: id = kIdColumns; break;
    case Role::Y: id = kYColumns; break;
    case Role::Qualitative: id = kQualitativeColumns; break;
    case Role::Excluded: id = kExcludedColumns; break;
    case Role::ColorBy: return nullptr;
  }
  return dynamic_cast<PropertyGridItemColumns*>(FindItem(id));
}

// Rebuilds all rows from m_configuration, so item pointers from an earlier build must not be kept.
// The grid must exist, and m_displayName must be set beforehand unless reportTab is true. Some
// rows get the address of a configuration member and work on it directly, which is why they have
// no case in OnGridNotify.
void TemplateSettingsViewBase::BuildGridContents(bool reportTab) {
  m_grid->ResetContent();
  // The lock state is not stored separately: a configuration with a password is a locked one.
  m_locked = !m_configuration.password.IsEmpty();

  CXTPPropertyGridItem* category = m_grid->AddCategory("Template");
  category->SetID(kTemplate);
  if (!reportTab) {
    category->SetDescription("The template name.");
    category->AddChildItem(new CXTPPropertyGridItem("Name", m_displayName))->SetReadOnly(TRUE);
  } else if (!m_configuration.application.IsEmpty()) {
    category->AddChildItem(new CXTPPropertyGridItem("Application", m_configuration.application))->SetReadOnly(TRUE);
  }
  category->AddChildItem(
      new CXTPPropertyGridItem("Description", m_configuration.description, &m_configuration.description));
  category->Expand();

  const GeneratedVariablesSettings& generated = m_configuration.generatedVariables;
  if (!generated.names.empty()) {
    category = m_grid->AddCategory("Generated Variables");
    category->SetID(kGeneratedVariables);
    category->SetDescription("This section shows generated variables in the data.");
    for (std::size_t i = 0; i < generated.names.size(); ++i) {
      // The recipe list may be shorter than the name list; a name without a recipe gets an empty
      // expression.
      const CString recipe = i < generated.recipe.size() ? generated.recipe[i] : CString();
      category
          ->AddChildItem(new CXTPPropertyGridItem(
              generated.names[i], FormatGeneratedVariableExpression(recipe, generated.variableMap)))
          ->SetReadOnly(TRUE);
    }
    category->Expand();
  }

  category = m_grid->AddCategory("Variable Roles");
  category->SetID(kVariableRoles);
  category->SetDescription(
      "Specify the role of the columns in your data. By default all columns are considered as X-variables.");
  CXTPPropertyGridItem* item = category->AddChildItem(new PropertyGridItemGroupID(&m_columnKinds, &m_configuration.groupBy));
  item->SetDescription(
      "Select the observation name that contains the names of the groups in your spreadsheet by entering the name "
      "of the column or selecting it from a list using the (...) button.");
  struct RoleRow {
    Role role;
    UINT id;
    const char* caption;
    const char* description;
  };
  const RoleRow roles[] = {
      {Role::Identifier, kIdColumns, "ID",
       "Select the columns that contain the observation names by selecting the columns using the (...) button."},
      {Role::Y, kYColumns, "Y variables",
       "Select the Y-variables by clicking the (...) button. The dialog displays all continuous variables available "
       "in the spreadsheet."},
      {Role::Qualitative, kQualitativeColumns, "Qualitative",
       "Select the columns that contain categorical/qualitative data in your spreadsheet by selecting the columns "
       "using the (...) button."},
      {Role::Excluded, kExcludedColumns, "Exclude",
       "Excluded variables will be imported but not included in the default model. Select the variables to exclude "
       "by using the (...) button."},
  };
  for (const RoleRow& row : roles) {
    item = category->AddChildItem(
        new PropertyGridItemColumns(row.caption, GetRoleCandidates(row.role), GetRoleSelection(row.role)));
    // These ids are how RoleItem, OnGridNotify and UpdateReadOnlyState find the rows again.
    item->SetID(row.id);
    item->SetDescription(row.description);
  }
  category->Expand();

  category = m_grid->AddCategory("Spectral Filter");
  category->SetID(kSpectralFilter);
  category->SetDescription("This section is optional. Here you can specify what kind of spectral filter to use.");
  category->AddChildItem(new PropertyGridItemSpectra(&m_configuration.filterSettings));
  category->Expand();

  category = m_grid->AddCategory("Project Settings");
  category->SetID(kProjectSettings);
  category->SetDescription(
      "This section is optional. You can specify how to scale the X variables (Y variables are always UV scaled). "
      "You can also select to transform the variables that need transformation, or to transform all the variables "
      "if any variable needs transformation.");
  category->AddChildItem(new PropertyGridItemScalingEnum(&m_configuration.scaling));
  auto* transforms = static_cast<CXTPPropertyGridItemEnum*>(category->AddChildItem(new CXTPPropertyGridItemEnum(
      "Transformations\nNone: no variables will be transformed. Automatic: log-transform appropriate variables. "
      "Automatic (Conditional): if at least one variable is a candidate for a log-transform, then log-transform all "
      "variables.")));
  transforms->SetID(kTransformations);
  const int transformKind = m_configuration.transform.kind;
  for (int k = 0; k <= 2; ++k) transforms->GetConstraints()->AddConstraint(TransformSettings::GetKindName(k, true), k);
  // Kind 3 is offered only if the configuration already uses it. The user can keep it but cannot
  // choose it anew in another template.
  if (transformKind == 3) transforms->GetConstraints()->AddConstraint(TransformSettings::GetKindName(3, true), 3);
  transforms->SetEnum(transformKind);
  // Takes the loaded choice as the default, not a fixed one.
  transforms->SetDefaultValue(transforms->GetValue());
  auto* c2 = static_cast<PropertyGridItemAutoManual*>(category->AddChildItem(new PropertyGridItemAutoManual));
  // The value -99 marks a constant that was not entered by hand. A manual one is shown with two
  // significant digits, so 1.234 appears as 1.2.
  if (m_configuration.transform.c2 != -99.0f) {
    CString manual;
    manual.Format("%.2g", static_cast<double>(m_configuration.transform.c2));
    c2->SetManualValue(manual);
    c2->OnValueChanged("Manual");
  } else {
    c2->SetManualValue("1");
    c2->SetEnum(1);
    c2->Collapse();
    if (c2->GetManualItem()) c2->GetManualItem()->SetReadOnly(TRUE);
  }
  c2->AcceptValues();
  // The constant matters only for kinds 1 and 2. OnGridNotify applies the same rule when the kind
  // changes, so the two must stay in step.
  c2->SetHidden(transformKind == 1 || transformKind == 2 ? FALSE : TRUE);

  bool addOpls = true;
  bool oplsDefault = m_configuration.useOPLS;
  if (reportTab) {
    OzmiraDoc* document = GetCurrentDocument(false);
    OzmiraProject* project = document ? document->GetProject() : nullptr;
    std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
    const int type = model ? model->GetModelType() : 0;
    const int base = type & 0x0F;
    // On the report tab the row depends on the active model's type. The low four bits are tested,
    // so type 18 (16 + 2) passes through base 2. Type 80 has base 0 and passes only through the
    // range test. With no document, project or model, the row is left out.
    addOpls = model && (base == 2 || base == 4 || base == 8 || (type >= 80 && type <= 95));
    oplsDefault = m_configuration.useOPLS || base == 4 || base == 8;
  }
  if (addOpls) {
    // When this row is not added, CommitGrid finds no item for kUseOpls and leaves useOPLS as it
    // was.
    auto* opls = static_cast<CXTPPropertyGridItemBool*>(
        category->AddChildItem(new CXTPPropertyGridItemBool(kSettingsViewOplsCaption, m_configuration.useOPLS)));
    opls->SetID(kUseOpls);
    opls->SetTrueFalseText("Yes", "No");
    opls->SetBool(m_configuration.useOPLS ? TRUE : FALSE);
    opls->SetDefaultValue(oplsDefault ? "Yes" : "No");
    if (!reportTab && m_configuration.groupBy.column.IsEmpty() && GetRoleSelection(Role::Y).empty())
      opls->SetHidden(TRUE);
  }
  item = category->AddChildItem(new CXTPPropertyGridItemNumber(
      "Force number of components\nForce calculating a specific number of components. Use -1 to use "
      "cross-validation (the default autofit rules).",
      m_configuration.autoFitMaxNumComponents));
  item->SetID(kComponents);
  item->SetDefaultValue(item->GetValue());
  category->Expand();

  category = m_grid->AddCategory("Plot Settings");
  category->SetID(kPlotSettings);
  category->SetDescription("This section is optional. Here you can specify default labels and default coloring in plots.");
  category->AddChildItem(new PropertyGridItemColorBy(GetRoleCandidates(Role::ColorBy), &m_configuration.colorBy));
  category->Expand();

  category = m_grid->AddCategory("Language");
  category->SetID(kLanguage);
  category->SetDescription(
      "This section is optional. Customize how various nouns are referred to in the report text.");
  for (const SettingsViewTerm& row : kSettingsViewTerms) {
    // Indexing creates an empty entry for a term the configuration lacks, which is then filled
    // only at commit. The fallback text goes into the copy, so merely showing the grid does not
    // write it into the configuration.
    LingoTerm& entry = m_configuration.lingo[row.term];
    LingoTerm shown = entry;
    if (shown.text.IsEmpty()) GetLingoTerm(row.term, shown);
    item = category->AddChildItem(new PropertyGridItemLingo(row.caption, row.term, shown.text, shown.keepCase));
    item->SetDescription(row.description);
  }
  category->Expand();
  // Has to come last, because it looks the rows up by id and can only set those that exist.
  UpdateReadOnlyState();
}

// The language rows follow their own rule: they need a generic template, while the other ids need
// the right to edit the model. A lock blocks both.
bool TemplateSettingsViewBase::CanEditModelItem(UINT id) const {
  if (id == kLanguage) return !m_locked && m_configuration.IsGenericTemplate();
  return !m_locked && (m_editPermissions & kEditModel) != 0;
}

// Applies the lock and the edit permissions to the existing rows and sets the Lock button's text.
// It must run again whenever m_locked changes, as OnLock does.
void TemplateSettingsViewBase::UpdateReadOnlyState() {
  if (!m_grid) return;
  auto setReadOnly = [this](UINT id, bool readOnly) {
    // Some rows, such as the OPLS one, are not present in every grid.
    if (CXTPPropertyGridItem* item = FindItem(id)) item->SetReadOnly(readOnly ? TRUE : FALSE);
  };
  setReadOnly(kGroupBy, m_locked || !(m_editPermissions & kEditGroupBy));
  // The ID and Qualitative rows are read-only here whatever the lock and permissions say.
  setReadOnly(kIdColumns, true);
  setReadOnly(kQualitativeColumns, true);
  setReadOnly(kYColumns, m_locked || !(m_editPermissions & kEditY));
  setReadOnly(kExcludedColumns, m_locked || !(m_editPermissions & kEditExcluded));
  for (UINT id : {kScaling, kTransformations, kConstantC2, kUseOpls, kComponents, kFilter, kColorBy})
    setReadOnly(id, !CanEditModelItem(id));
  if (CXTPPropertyGridItem* language = FindItem(kLanguage)) {
    const bool readOnly = !CanEditModelItem(kLanguage);
    // Each term has child rows of its own, so two levels have to be set.
    for (CXTPPropertyGridItem* term : language->GetChilds()) {
      term->SetReadOnly(readOnly ? TRUE : FALSE);
      for (CXTPPropertyGridItem* child : term->GetChilds()) child->SetReadOnly(readOnly ? TRUE : FALSE);
    }
  }
  if (CWnd* lock = GetDlgItem(kLockId)) lock->SetWindowText(m_locked ? "Unlock" : "Lock");
}

// Handles value changes only. Each one marks the view as modified, including those of rows without
// a case below; these either write to the configuration themselves or are read by CommitGrid.
void TemplateSettingsViewBase::OnGridNotify(WPARAM code, CXTPPropertyGridItem* item) {
  if (code != XTP_PGN_ITEMVALUE_CHANGED || item == nullptr) return;
  m_modified = true;
  switch (item->GetID()) {
    case kComponents: {
      auto* number = dynamic_cast<CXTPPropertyGridItemNumber*>(item);
      const long value = number ? number->GetNumber() : std::atol(item->GetValue().GetString());
      // Accepts -1 for autofit, or 2 and up. For 0, 1 or -5 the user gets the message, and both
      // the row and the configuration fall back to -1, so they agree.
      if (value == -1 || value >= 2) {
        m_configuration.autoFitMaxNumComponents = static_cast<int>(value);
      } else {
        OvMessageBox(this, "Please enter a number equal to or larger than 2, or enter -1 to use autofit.",
                     OvSystemInfo::GetApplicationName(), MB_OK);
        item->SetValue("-1");
        m_configuration.autoFitMaxNumComponents = -1;
      }
      break;
    }
    case kYColumns: UpdateRoleLists(Role::Y); break;
    case kQualitativeColumns: UpdateRoleLists(Role::Qualitative); break;
    case kExcludedColumns: UpdateRoleLists(Role::Excluded); break;
    case kTransformations: {
      auto* transforms = dynamic_cast<CXTPPropertyGridItemEnum*>(item);
      const int kind = transforms ? transforms->GetEnum() : 0;
      m_configuration.transform.kind = kind;
      auto* c2 = dynamic_cast<PropertyGridItemAutoManual*>(FindItem(kConstantC2));
      const bool shown = kind == 1 || kind == 2;
      if (c2) c2->SetHidden(shown ? FALSE : TRUE);
      // Stays at -99 if the row is hidden or set to automatic, so a constant from an earlier kind
      // does not linger.
      float constant = -99.0f;
      if (shown && c2 && !c2->IsAutomatic()) {
        const CString text = c2->GetManualValue();
        char* end = nullptr;
        const double parsed = std::strtod(text.GetString(), &end);
        // The whole text must be a number: "0.5" gives 0.5, while "0.5x" and an empty text give 1.
        constant = end != text.GetString() && end && *end == '\0' ? static_cast<float>(parsed) : 1.0f;
      }
      m_configuration.transform.c2 = constant;
      // The constant is kept in two places, which must be changed together.
      m_configuration.transform.defaultTransform.SetConstant(2, constant);
      break;
    }
    case kUseOpls:
      if (auto* opls = dynamic_cast<CXTPPropertyGridItemBool*>(item)) m_configuration.useOPLS = opls->GetBool() != FALSE;
      break;
    default: break;
  }
}

// Keeps a column from being excluded and in use at once; the latest choice wins. If Exclude holds
// A and B and the user sets Y to B and C, Exclude shrinks to A. Excluding C afterwards takes it
// out of Y again. Y and Qualitative are not checked against each other, since no kind is a
// candidate for both.
void TemplateSettingsViewBase::UpdateRoleLists(Role changed) {
  PropertyGridItemColumns* y = RoleItem(Role::Y);
  PropertyGridItemColumns* qualitative = RoleItem(Role::Qualitative);
  PropertyGridItemColumns* excluded = RoleItem(Role::Excluded);
  // All three rows are needed, so nothing is changed if one is missing.
  if (!y || !qualitative || !excluded) return;
  if (changed == Role::Y || changed == Role::Qualitative) {
    const std::vector<CString> list = (changed == Role::Y ? y : qualitative)->GetSelection();
    const std::vector<CString> reduced = SettingsViewWithout(excluded->GetSelection(), list);
    excluded->SetSelection(reduced);
    m_configuration.SetExcludedVariables(reduced);
    if (changed == Role::Y)
      m_configuration.SetYVariables(list);
    else
      m_configuration.SetQualitativeVariables(list);
    return;
  }
  const std::vector<CString> excludedList = excluded->GetSelection();
  const std::vector<CString> yList = SettingsViewWithout(y->GetSelection(), excludedList);
  const std::vector<CString> qualitativeList = SettingsViewWithout(qualitative->GetSelection(), excludedList);
  // A list is set again only if it lost a column.
  if (yList != y->GetSelection()) y->SetSelection(yList);
  if (qualitativeList != qualitative->GetSelection()) qualitative->SetSelection(qualitativeList);
  m_configuration.SetExcludedVariables(excludedList);
  m_configuration.SetYVariables(yList);
  m_configuration.SetQualitativeVariables(qualitativeList);
}

// Writes the state of the language, column and OPLS rows into m_configuration. The rows must have
// been built: a missing column row counts as an empty list and would clear that role. It does not
// touch m_modified.
void TemplateSettingsViewBase::CommitGrid() {
  if (!m_grid) return;
  if (CXTPPropertyGridItem* language = FindItem(kLanguage))
    for (CXTPPropertyGridItem* child : language->GetChilds()) {
      auto* term = dynamic_cast<PropertyGridItemLingo*>(child);
      if (!term) continue;
      LingoTerm defaults;
      GetDefaultLingoTerm(defaults, term->GetTerm());
      const std::string defaultText = defaults.text.GetString();
      // A term's text holds singular and plural separated by a semicolon, as in "batch;batches". A
      // default without a semicolon serves as both.
      const std::size_t split = defaultText.find(';');
      CString singular = term->GetSingular(), plural = term->GetPlural();
      // A field the user emptied returns to its default form; the other field keeps what was
      // typed.
      if (singular.IsEmpty())
        singular = split == std::string::npos ? defaults.text : CString(defaultText.substr(0, split).c_str());
      if (plural.IsEmpty())
        plural = split == std::string::npos ? defaults.text : CString(defaultText.substr(split + 1).c_str());
      LingoTerm& entry = m_configuration.lingo[term->GetTerm()];
      entry.text.Format("%s;%s", singular.GetString(), plural.GetString());
      entry.keepCase = term->GetKeepCase();
    }
  auto listOf = [this](Role role) {
    PropertyGridItemColumns* item = RoleItem(role);
    std::vector<CString> names = item ? item->GetSelection() : std::vector<CString>();
    SettingsViewSort(names);
    return names;
  };
  m_configuration.SetIdVariables(listOf(Role::Identifier));
  m_configuration.SetYVariables(listOf(Role::Y));
  m_configuration.SetQualitativeVariables(listOf(Role::Qualitative));
  m_configuration.SetExcludedVariables(listOf(Role::Excluded));
  if (auto* opls = dynamic_cast<CXTPPropertyGridItemBool*>(FindItem(kUseOpls)))
    m_configuration.useOPLS = opls->GetBool() != FALSE;
}

// Switches between locked and unlocked. Cancelling either dialog returns early, so the password,
// the lock state and m_modified stay as they were.
void TemplateSettingsViewBase::OnLock() {
  if (m_locked) {
    for (;;) {
      OzmiraUnLockDlg dialog(this);
      if (dialog.DoModal() != IDOK) return;
      // Exact comparison: letter case counts.
      if (dialog.GetPassword() == m_configuration.password) break;
      OvMessageBox(this, "The password is incorrect.", OvSystemInfo::GetApplicationName(), MB_OK);
    }
    // Clearing the password is what unlocks the template for good, since the next build derives
    // the lock from it.
    m_configuration.password.Empty();
    m_locked = false;
  } else {
    OzmiraLockDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    m_configuration.password = dialog.GetPassword();
    m_locked = true;
  }
  // The password is part of the configuration, so locking or unlocking alone is enough for OnDone
  // to hand it over.
  m_modified = true;
  UpdateReadOnlyState();
}

// ------------------------------------------------- create-project settings

IMPLEMENT_DYNCREATE(TemplateSettingsView, CView)

TemplateSettingsView::TemplateSettingsView() : TemplateSettingsViewBase(kTemplateId) {}
TemplateSettingsView::~TemplateSettingsView() = default;

// Copies what the arguments point to, so the caller's objects need not outlive the call. Without
// column kinds the view gets an empty table, but without a configuration it keeps the one it has.
// Null or arguments of another class are ignored.
void TemplateSettingsView::SetViewOptions(const OzViewOptionsArgs* args) {
  const auto* viewArgs = dynamic_cast<const ViewArgs*>(args);
  if (!viewArgs) return;
  m_columnKinds = viewArgs->columnKinds ? *viewArgs->columnKinds : TemplateColumnKinds();
  m_editPermissions = viewArgs->editPermissions;
  m_argsName = viewArgs->name;
  m_argsFlag = viewArgs->flag;
  if (viewArgs->configuration) m_configuration = *viewArgs->configuration;
}

// The base call must come first: it creates the grid and resets the flags that StartEditing relies
// on.
void TemplateSettingsView::OnInitialUpdate() {
  TemplateSettingsViewBase::OnInitialUpdate();
  SetResize(kLockId, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
  SetResize(kDoneId, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  SetResize(kCancelId, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  StartEditing();
}

// Starts afresh on the current configuration. The name must be worked out before BuildGrid, which
// shows it, and m_modified is cleared first because the check at the end may set it again. In that
// case OnDone hands the configuration over even if the user touched nothing.
void TemplateSettingsView::StartEditing() {
  m_modified = false;
  m_displayName = StripTemplateObjectiveSuffix(m_configuration.name);
  if (m_displayName.IsEmpty()) m_displayName = m_configuration.GetDisplayName(false, false);
  BuildGrid();
  // A table with an identifier column and no group column yet: the view
  // will hand back the grouping it proposes.
  if (m_configuration.groupBy.column.IsEmpty() && (m_editPermissions & kEditGroupBy))
    for (const auto& [name, kind] : m_columnKinds)
      if (kind == 1024) m_modified = true;
}

void TemplateSettingsView::TakeViewOptions(const OzViewOptionsArgs* args) {
  // Tested here as well as in SetViewOptions, so that foreign arguments do not restart editing and
  // reset the modified flag.
  if (!dynamic_cast<const ViewArgs*>(args)) return;
  SetViewOptions(args);
  // Without a grid there is nothing to rebuild yet; OnInitialUpdate will start the editing with
  // the options just stored.
  if (m_grid) StartEditing();
}

// The options can be given only after the frame has made its view, so TakeViewOptions is used,
// which also rebuilds a grid that is already showing. Returns null if no frame could be opened.
CFrameWnd* OpenTemplateSettingsView(OzmiraDoc* document, const TemplateSettingsView::ViewArgs& args) {
  CFrameWnd* frame =
      OpenChildFrame(nullptr, RUNTIME_CLASS(TemplateSettingsView), document, "Template Settings", nullptr, nullptr);
  if (!frame) return nullptr;
  if (auto* view = dynamic_cast<TemplateSettingsView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)))
    view->TakeViewOptions(&args);
  return frame;
}

void TemplateSettingsView::BuildGrid() {
  if (m_grid) BuildGridContents(false);
}

BOOL TemplateSettingsView::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kDoneId: OnDone(); return TRUE;
    case kCancelId: OnCancel(); return TRUE;
    case kLockId: OnLock(); return TRUE;
    case kHiddenDefaultId: return TRUE;  // Enter does nothing
    default: return TemplateSettingsViewBase::OnCommand(wParam, lParam);
  }
}

void InstallCreateProjectPageHooks(const CreateProjectPageHooks& hooks) { gCreateProjectPage = hooks; }

// Brings the page up even when no hook is installed; then only the result is null. The leading
// "::" picks the free function, as the plain name would call this method again.
CreateProjectView* TemplateSettingsView::ShowCreateProjectPage() {
  CView* page = ::ShowCreateProjectPage();
  return gCreateProjectPage.pageOf != nullptr ? gCreateProjectPage.pageOf(page) : nullptr;
}

void TemplateSettingsView::CloseFrame() {
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
      // Posted, not sent, so the frame closes after the current command has returned. A direct
      // close could destroy this view while its own code is still running.
      frame->PostMessage(WM_CLOSE, 0, 0);
      return;
    }
}

// Returns false when there is no page or no hook to take the configuration. The page must have the
// configuration before the views are updated, or it would refresh from the old one.
bool TemplateSettingsView::HandToCreateProjectPage(const TemplateConfiguration& configuration) {
  CreateProjectView* page = ShowCreateProjectPage();
  if (!page || gCreateProjectPage.takeConfiguration == nullptr) return false;
  gCreateProjectPage.takeConfiguration(*page, configuration);
  // Sent as this view's update: the page refreshes its summaries only for
  // the views that edit its data or its template.
  if (CDocument* document = GetDocument()) document->UpdateAllViews(this);
  return true;
}

// Commits first, so that the language texts and column lists are part of what is handed over. An
// unmodified view only brings the page up and leaves its configuration alone.
void TemplateSettingsView::OnDone() {
  CommitGrid();
  if (m_modified)
    HandToCreateProjectPage(m_configuration);
  else
    ShowCreateProjectPage();
  CloseFrame();
}

// Needs no undo: the edits were made in this view's own copy, which is simply not handed over.
void TemplateSettingsView::OnCancel() {
  ShowCreateProjectPage();
  CloseFrame();
}
