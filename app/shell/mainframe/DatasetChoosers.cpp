/*
 * Builds the entries of the dataset and template popups from the current project and the template
 * registries, and turns a chosen template id back into its template. The popup classes supply the
 * steps of a rebuild: RemoveEntries clears old entries, HasContent tells whether a project is
 * open, and AddEntries lists what there is now. AddEntries uses the project without a null test,
 * so it may run only after HasContent has returned true. Ids carry the choice: a position or
 * command index is added to the first id of a block, and ChoiceOf must take it off in the same
 * way.
 */
#include "app/shell/mainframe/DatasetChoosers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplateRegistry.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"

namespace {

constexpr int kAddPredictionSet = 32921;
constexpr int kDeletePredictionSet = 32926;
constexpr int kRevertToDefault = 32930;
constexpr int kSaveTemplate = 32932;
constexpr int kRevertToSaved = 32929;
constexpr int kSaveAsDefault = 32999;
constexpr int kRestoreTemplate = 32998;
constexpr int kTemplateEntryBase = ApplyTemplateButton::kRegisteredFirst;
constexpr int kApplicationEntryBase = ApplyTemplateButton::kApplicationFirst;
// These two are command ids whose pictures serve as marks: the lock for a template with a
// password, the warning for one that does not fit.
constexpr int kLockImage = 32994;
constexpr int kWarningImage = 9427;
// Starts with a line break because it is appended to a description.
const char* const kNotMatching = "\nNote: This template does not match the primary dataset of the current project.";

// Ties one default template to its two menu entries: builtInId applies the program's template
// loaded by resourceId, customId the user's own file for the same resourceId.
struct DefaultTemplate {
  int resourceId;
  int customId;
  int builtInId;
  const char* caption;
};
// The ids must stay within the blocks declared in ApplyTemplateButton, 2124 to 2129 and 2144 to
// 2149. The order of the rows is the order in the menu.
const DefaultTemplate kDefaultTemplates[] = {
    {147, 2144, 2124, "Overview of Data (PCA)"},       {148, 2145, 2125, "Relationships (PLS)"},
    {145, 2146, 2126, "Relationships (OPLS)"},         {150, 2147, 2127, "Group Differences (PLS-DA)"},
    {146, 2148, 2128, "Group Differences (OPLS-DA)"},  {200, 2149, 2129, "Batch Template (Batch)"},
};

// Only the names of the grouping columns are kept; templates are matched against them with
// FitsColumns.
ColumnNameSet ColumnsOf(OzmiraProject& project) {
  ColumnNameSet columns;
  for (const auto& [name, column] : project.GetGroupingColumns()) columns.insert(name);
  return columns;
}

}  // namespace

// ---- dataset lists ----

IMPLEMENT_DYNCREATE(DatasetListButton, PopupFillingButton)

void DatasetListButton::RemoveEntries() {
  CXTPControls* controls = GetControls();
  // Runs backwards because removing a control moves the later ones down; a forward loop would step
  // over the next one.
  for (int i = controls->GetCount() - 1; i >= 0; --i) {
    const int id = controls->GetAt(i)->GetID();
    // The upper bound is exclusive: with first entry 2024 the ids 2024 to 2053 are removed,
    // whether or not that many were added.
    if ((id >= m_firstEntry && id < m_firstEntry + kMaxEntries) || IsTail(id)) controls->Remove(i);
  }
}

bool DatasetListButton::HasContent() const { return GetCurrentProject(false) != nullptr; }

void DatasetListButton::AddEntries() {
  OzmiraProject* project = GetCurrentProject(false);
  // The handlers know 30 datasets; later ones are not offered.
  const int sets = std::min(project->GetNumPredictionSets(), static_cast<int>(kMaxEntries));
  // Set numbers start at 1 and ids at the first entry, so in the Predictionset popup set 3 gets
  // 2024 + 3 - 1 = 2026.
  for (int i = 1; i <= sets; ++i) AddEntry(xtpControlButton, m_firstEntry + i - 1, project->GetDataSetName(i, true));
  AddTail();
}

IMPLEMENT_DYNCREATE(PredictionButton, DatasetListButton)

bool PredictionButton::IsTail(int id) const { return id == kAddPredictionSet || id == kDeletePredictionSet; }

// Whatever is added here must also be named by IsTail, or RemoveEntries would leave it behind and
// it would pile up with each rebuild.
void PredictionButton::AddTail() {
  if (CXTPControl* add = AddEntry(xtpControlButton, kAddPredictionSet, nullptr)) add->SetBeginGroup(TRUE);
  AddEntry(xtpControlButton, kDeletePredictionSet, nullptr);
  // These two keep the toolkit's update (their handlers decide).
  for (int id : {kAddPredictionSet, kDeletePredictionSet})
    if (CXTPControl* c = GetControls()->FindControl(id)) c->SetFlags(c->GetFlags() & ~xtpFlagManualUpdate);
}

IMPLEMENT_DYNCREATE(ClassificationButton, DatasetListButton)
IMPLEMENT_DYNCREATE(WaveCorrButton, DatasetListButton)

// ---- templates ----

IMPLEMENT_DYNCREATE(ApplyTemplateButton, PopupFillingButton)

bool ApplyTemplateButton::HasContent() const { return GetCurrentProject(false) != nullptr; }

// Looks the template up anew instead of remembering what the popup listed. A customId whose file
// is gone matches no later block either, so the result stays None.
ApplyTemplateButton::Choice ApplyTemplateButton::ChoiceOf(int commandId) {
  Choice choice;
  for (const DefaultTemplate& d : kDefaultTemplates) {
    if (commandId == d.builtInId) {
      choice.kind = Choice::BuiltIn;
      choice.resourceId = d.resourceId;
    } else if (commandId == d.customId && GetDefaultTemplatePath(d.resourceId, choice.path)) {
      choice.kind = Choice::File;
    }
  }
  if (commandId >= kRegisteredFirst && commandId <= kRegisteredLast) {
    // Numbered as AddEntries numbers them: by the place in the registry.
    int index = 0;
    // Each template advances index, matching or not, so 2226 means the third one in the registry.
    for (const auto& [path, configuration] : GetTemplateChangeHandler().registry.GetTemplates())
      if (kTemplateEntryBase + index++ == commandId) {
        choice.kind = Choice::File;
        choice.path = path;
        break;
      }
  }
  if (commandId >= kApplicationFirst && commandId <= kApplicationLast) {
    // Set even when no package has this index; callers must go by kind, which then stays None.
    choice.templateId = commandId - kApplicationEntryBase;
    choice.package = ApplicationRegistry::Instance().FindByTemplateId(choice.templateId);
    if (choice.package != nullptr) choice.kind = Choice::Application;
  }
  return choice;
}

void ApplyTemplateButton::AddEntries() {
  OzmiraProject* project = GetCurrentProject(false);
  // The report's own template commands sit beside its revert and save.
  for (int id : {kRevertToDefault, kSaveTemplate, kRevertToSaved, kSaveAsDefault, kRestoreTemplate})
    if (CXTPControl* c = AddEntry(xtpControlButton, id, nullptr)) c->SetFlags(c->GetFlags() & ~xtpFlagManualUpdate);

  const TemplateRegistry& registry = GetTemplateChangeHandler().registry;
  const ColumnNameSet columns = ColumnsOf(*project);
  struct Listed {
    int id;
    CString caption;
    // Points at the registry's own configuration, so it holds only while the registry is
    // unchanged; the list lives no longer than this call.
    const TemplateConfiguration* configuration;
    bool fits;
  };
  std::vector<Listed> listed;
  int index = 0;
  for (const auto& [path, configuration] : registry.GetTemplates()) {
    // Counted before the default template is skipped, so that it still uses up its number. If it
    // is second of three, the others get 2224 and 2226, as ChoiceOf expects.
    const int id = kTemplateEntryBase + index++;
    if (StripTemplateObjectiveSuffix(path).CompareNoCase("default") == 0) continue;
    listed.push_back({id, configuration.GetDisplayName(true, false), &configuration, configuration.FitsColumns(columns)});
  }
  // Adds one template to the popup itself when into is null, otherwise to the given submenu.
  // Controls added straight to a submenu bypass AddEntry, so the manual update flag and the
  // tooltip are set here.
  auto addTemplate = [this](const Listed& t, CXTPCommandBar* into, bool noteMismatch) {
    CXTPControl* entry = nullptr;
    if (into == nullptr) {
      entry = AddEntry(xtpControlButton, t.id, t.caption);
    } else {
      entry = into->GetControls()->Add(xtpControlButton, t.id, t.caption);
      if (entry != nullptr) {
        entry->SetFlags(entry->GetFlags() | xtpFlagManualUpdate);
        entry->SetTooltip(t.caption);
      }
    }
    if (entry == nullptr) return;
    CString description = t.configuration->GetSummaryText();
    if (!t.configuration->password.IsEmpty()) entry->SetIconId(kLockImage);
    if (noteMismatch && !t.fits) {
      description += kNotMatching;
      // Comes after the lock and replaces it: a template with a password that does not fit shows
      // the warning.
      entry->SetIconId(kWarningImage);
    }
    entry->SetDescription(description);
  };

  bool anyFits = false;
  // Tested beforehand so that the heading is not shown with nothing under it.
  for (const Listed& t : listed) anyFits = anyFits || t.fits;
  if (anyFits) {
    AddLabel("Matching Templates");
    for (const Listed& t : listed)
      if (t.fits) addTemplate(t, nullptr, false);
  }

  // The application packages, each a drop-down of its templates, under a
  // heading of their kind (see ApplicationPackage::GetKind).
  ApplicationRegistry& applications = ApplicationRegistry::Instance();
  // Read again before listing, so that packages added or removed since the last opening are taken
  // into account.
  applications.Reload();
  const std::pair<ApplicationPackage::Kind, const char*> sections[] = {
      {ApplicationPackage::Spectral, "Spectral Applications"},
      {ApplicationPackage::Batch, "Batch Applications"},
      {ApplicationPackage::General, "Applications"}};
  for (const auto& [kind, heading] : sections) {
    bool headed = false;
    for (const ApplicationPackage& package : applications.packages) {
      if (package.templates.empty() || package.GetKind() != kind) continue;
      // The heading waits for the first package of its kind that has templates; a kind without one
      // leaves no heading.
      if (!headed) {
        AddLabel(heading);
        headed = true;
      }
      auto* drop = dynamic_cast<CXTPControlPopup*>(AddEntry(xtpControlPopup, 0, package.GetName()));
      if (drop == nullptr) continue;
      drop->SetDescription(package.GetDescription());
      CXTPPopupBar* packageBar = CXTPPopupBar::CreatePopupBar(GetParent()->GetCommandBars());
      drop->SetCommandBar(packageBar);
      // The control holds its own reference after SetCommandBar, so the one from CreatePopupBar is
      // given up here, and not earlier.
      packageBar->InternalRelease();
      for (const ApplicationTemplate& t : package.templates) {
        const CString objective = t.GetObjective();
        CString caption;
        caption.Format("%s (%s)", StripTemplateObjectiveSuffix(t.file).GetString(),
                       objective.IsEmpty() ? "Unknown" : objective.GetString());
        // The id is 2294 plus the template's command index: index 6 gives 2300, from which
        // ChoiceOf gets 6 again.
        CXTPControl* entry =
            packageBar->GetControls()->Add(xtpControlButton, kApplicationEntryBase + t.commandId, caption);
        if (entry == nullptr) continue;
        entry->SetFlags(entry->GetFlags() | xtpFlagManualUpdate);
        entry->SetTooltip(caption);
        CString description = t.toolTip.IsEmpty() ? t.GetSummaryText() : t.toolTip;
        if (!t.FitsColumns(columns)) {
          description += kNotMatching;
          entry->SetIconId(kWarningImage);
        }
        entry->SetDescription(description);
      }
    }
  }

  if (!listed.empty()) {
    AddLabel("Other Templates");
    if (auto* all = dynamic_cast<CXTPControlPopup*>(AddEntry(xtpControlPopup, 0, "All templates"))) {
      CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetParent()->GetCommandBars());
      all->SetCommandBar(bar);
      bar->InternalRelease();
      // Matching templates appear here a second time with the same id; only the others get the
      // note and the warning mark.
      for (const Listed& t : listed) addTemplate(t, bar, true);
    }
  }

  if (auto* defaults = dynamic_cast<CXTPControlPopup*>(AddEntry(xtpControlPopup, 0, "Default templates"))) {
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetParent()->GetCommandBars());
    defaults->SetCommandBar(bar);
    bar->InternalRelease();
    CXTPControls* items = bar->GetControls();
    auto addDefault = [items](int id, const char* caption, const CString& summary) {
      if (CXTPControl* c = items->Add(xtpControlButton, id, caption)) {
        c->SetFlags(c->GetFlags() | xtpFlagManualUpdate);
        c->SetTooltip(caption);
        c->SetDescription(summary);
      }
    };
    // Collected first because both headings depend on it: without a user's copy the built-in
    // templates are listed with no heading.
    std::vector<std::pair<const DefaultTemplate*, CString>> custom;
    for (const DefaultTemplate& d : kDefaultTemplates) {
      CString path;
      if (GetDefaultTemplatePath(d.resourceId, path)) custom.emplace_back(&d, path);
    }
    if (!custom.empty()) {
      items->Add(new CXTPControlLabel, 0, "Custom Default Templates");
      for (const auto& [d, path] : custom) {
        TemplateConfiguration copy;
        bool found = false;
        CString summary;
        // A file that cannot be loaded still gets its entry, only with an empty description.
        if (copy.LoadFromFile(path, false, found) && found) summary = copy.GetSummaryText();
        addDefault(d->customId, d->caption, summary);
      }
      items->Add(new CXTPControlLabel, 0, "Program Default Templates");
    }
    for (const DefaultTemplate& d : kDefaultTemplates) {
      TemplateConfiguration builtIn;
      // Loaded just to obtain the summary; applying the entry later goes by its id through
      // ChoiceOf.
      builtIn.LoadBuiltIn(d.resourceId, false);
      addDefault(d.builtInId, d.caption, builtIn.GetSummaryText());
    }
  }
}
