// The report window's "Template Settings" tab.
#include <memory>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateGridItems.h"
#include "app/templates/settings/TemplateSettingsView.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"

// Keeps a settings grid in step with the open document and writes its edits back on request. The
// model-changed signal, like the initial update, leads to Reload, which copies the document's
// configuration into the view. A visible view gets its column kinds and grid at once, while a
// hidden one is left with an empty kinds map, which activation takes as the sign to build them.
// OnApply goes the other way: grid to the view's configuration, then to the document, the
// terminology, the model and the report.
struct TemplateSettingsView2::Connection {
  boost::signals2::scoped_connection modelChanged;
};

IMPLEMENT_DYNCREATE(TemplateSettingsView2, CView)

TemplateSettingsView2::TemplateSettingsView2()
    : TemplateSettingsViewBase(kTemplateId), m_connection(std::make_unique<Connection>()) {
  // The lambda holds a bare pointer to the view. The scoped connection is a member's content, so
  // it disconnects when the view is destroyed and the signal cannot call a dead view.
  m_connection->modelChanged = ApplicationSignals::Instance().ModelChanged.connect([this] { Reload(); });
}

// Defined here because unique_ptr needs the complete Connection to delete it, and the header only
// declares that type.
TemplateSettingsView2::~TemplateSettingsView2() = default;

bool TemplateSettingsView2::CanEditModelItem(UINT id) const {
  // Nothing of the model's make-up is edited here, only how it is fitted,
  // coloured and named.
  if (id == kUseOpls || id == kComponents || id == kColorBy || id == kLanguage) return !m_locked;
  return false;
}

// Kinds are tested as bits, so one column can be offered for several roles. Kind 4 passes for
// Qualitative and Excluded but not for Y; kind 512 passes for Qualitative but not for Excluded.
bool TemplateSettingsView2::MatchesRoleKind(Role role, int kind) const {
  switch (role) {
    case Role::Identifier:
    case Role::ColorBy: return true;
    case Role::Y: return (kind & (1 | 2 | 16)) != 0;
    case Role::Qualitative: return (kind & (4 | 512)) != 0;
    case Role::Excluded: return (kind & (1 | 2 | 4 | 16)) != 0;
  }
  return false;
}

// Without a document or project the map stays empty, so the next activation tries again.
void TemplateSettingsView2::FillColumnKinds() {
  m_columnKinds.clear();
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  if (!project) return;
  for (const auto& [name, column] : project->GetGroupingColumns()) m_columnKinds[name] = column.kind;
}

void TemplateSettingsView2::Reload() {
  m_columnKinds.clear();
  // The whole configuration is replaced, including edits not yet applied. With no document the
  // previous one stays.
  if (OzmiraDoc* document = GetCurrentDocument(false)) m_configuration = document->GetTemplateConfiguration();
  if (GetSafeHwnd() && IsWindowVisible()) {
    if (m_columnKinds.empty()) FillColumnKinds();
    BuildGrid();
  }
}

void TemplateSettingsView2::BuildGrid() {
  if (!m_grid) return;
  BuildGridContents(true);
  m_startIds = m_configuration.GetIdVariables();
  m_startY = m_configuration.GetYVariables();
  m_startQualitative = m_configuration.GetQualitativeVariables();
  m_startExcluded = m_configuration.GetExcludedVariables();
}

void TemplateSettingsView2::OnInitialUpdate() {
  TemplateSettingsViewBase::OnInitialUpdate();
  SetResize(kLockId, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
  SetResize(kApplyId, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
  Reload();
}

void TemplateSettingsView2::OnActivateView(BOOL activate, CView*, CView*) {
  if (!activate || !m_columnKinds.empty()) return;
  FillColumnKinds();
  BuildGrid();
}

BOOL TemplateSettingsView2::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kApplyId: OnApply(); return TRUE;
    case kLockId: OnLock(); return TRUE;
    default: return TemplateSettingsViewBase::OnCommand(wParam, lParam);
  }
}

// The role lists are copied and compared before CommitGrid, because it writes the grid's lists
// over those in the configuration. An unedited role then gets its copy back.
void TemplateSettingsView2::OnApply() {
  // The role items start from the grouping columns only; what the user did
  // not change there keeps the document's lists, so a rebuilt model keeps
  // its Y variables and exclusions.
  const std::vector<CString> ids = m_configuration.GetIdVariables(), y = m_configuration.GetYVariables(),
                             qualitative = m_configuration.GetQualitativeVariables(),
                             excluded = m_configuration.GetExcludedVariables();
  auto shownOf = [this](UINT id) {
    auto* item = dynamic_cast<PropertyGridItemColumns*>(FindItem(id));
    return item ? item->GetSelection() : std::vector<CString>();
  };
  const std::vector<CString> startIdsShown = GetRoleSelection(Role::Identifier);
  const bool idsEdited = shownOf(kIdColumns) != startIdsShown;
  const bool yEdited = shownOf(kYColumns) != GetRoleSelection(Role::Y);
  const bool qualitativeEdited = shownOf(kQualitativeColumns) != GetRoleSelection(Role::Qualitative);
  const bool excludedEdited = shownOf(kExcludedColumns) != GetRoleSelection(Role::Excluded);
  CommitGrid();
  if (!idsEdited) m_configuration.SetIdVariables(ids);
  if (!yEdited) m_configuration.SetYVariables(y);
  if (!qualitativeEdited) m_configuration.SetQualitativeVariables(qualitative);
  if (!excludedEdited) m_configuration.SetExcludedVariables(excluded);

  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  ResolveColorBy(m_configuration.colorBy, project, false);
  CXTPPropertyGridItem* opls = FindItem(kUseOpls);
  // Any answer but Yes leaves before the document's configuration is set and before the model is
  // rebuilt.
  if (opls && opls->IsValueChanged() &&
      OvMessageBox(this,
                   "The PLS/OPLS project setting has changed which might cause the current model to be replaced. Are "
                   "you sure you want to continue?",
                   OvSystemInfo::GetApplicationName(), MB_YESNO) != IDYES)
    return;
  bool rebuild = false;
  for (UINT id : {kScaling, kTransformations, kUseOpls, kComponents, kFilter})
    if (CXTPPropertyGridItem* item = FindItem(id)) rebuild = rebuild || item->IsValueChanged();
  // The shared pointer keeps this model alive through the rebuild, even if the project takes
  // another as its active one.
  std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
  if (document) {
    TemplateConfiguration committed = m_configuration;
    // Without an active model there is nothing to rebuild, so the document takes the model
    // settings directly. With one, a changed scaling is held back here while edited roles and
    // terminology go in at once.
    if (rebuild && model) {
      // The model settings join the document only with the model rebuilt
      // from them, so a failed rebuild leaves the two in step.
      const TemplateConfiguration& old = document->GetTemplateConfiguration();
      committed.scaling = old.scaling;
      committed.transform = old.transform;
      committed.useOPLS = old.useOPLS;
      committed.autoFitMaxNumComponents = old.autoFitMaxNumComponents;
      committed.filterSettings = old.filterSettings;
    }
    SetDocumentTemplateConfiguration(committed, document);
  }
  ApplyLingo(m_configuration.lingo);
  if (rebuild && model) {
    // A copy: the rebuild's model-changed signal reloads the view's own.
    const TemplateConfiguration applied = m_configuration;
    ApplyTemplateModelSettings(*model, applied, m_modelTypeChanged);
  }
  // Last, so that the report is updated after the document's configuration and the model have been
  // dealt with.
  if (m_modified) {
    UpdateReport(m_modelTypeChanged, nullptr);
    m_modified = false;
  }
}
