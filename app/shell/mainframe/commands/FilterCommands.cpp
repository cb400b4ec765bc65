/*
 * Runs the spectral filter commands by making or opening project files, and answers the
 * presentation commands. The handler of a filter first calls PrepareFilteredProject, which settles
 * with the user what happens to an existing file and yields the raw-data path; only when it
 * returns true are settings asked for and CreateFilteredProject called. OnUnfiltered goes the
 * other way and opens the raw-data project, while OnRedo sends the command of the current kind
 * through the message map. The target keeps no state between commands: the current document and
 * project are looked up each time.
 */
#include "app/shell/mainframe/commands/FilterCommands.h"

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/FilterDialogs.h"
#include "app/projectcreation/FilteredProjectCreation.h"
#include "app/report/PresentationExport.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/templates/ProjectSettings.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WinDefs.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

void FcSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

int FcAsk(const CString& instruction, const CString& content, const std::vector<int>& buttons, int defaultButton,
          const CString& expanded = CString()) {
  TaskDialogRequest request;
  request.caption = OvSystemInfo::GetApplicationName();
  request.mainInstruction = instruction;
  request.content = content;
  request.expandedInformation = expanded;
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  return ShowTaskDialog(request);
}

// Null without an application object, or when what was opened is not an OzmiraDoc, so callers that
// use the result have to check it.
OzmiraDoc* FcOpen(const CString& path) {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(path)) : nullptr;
}

// The default settings record of kind: {kind, 0, 2, 7, 1.0, -99}.
SpectralFilter FcDefaultStep(int kind) { return SpectralFilter(kind); }

// A 2D or 3D plot window of the document is open.
bool FcAnyPlotWindow() {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr) return false;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr) {
    CView* view = document->GetNextView(position);
    // Climbs from the view's own class through its bases, so a class derived from either plot view
    // counts too. The match is by class name as text: renaming one of those classes without
    // changing the string here would leave the presentation commands disabled.
    for (const CRuntimeClass* c = view != nullptr ? view->GetRuntimeClass() : nullptr; c != nullptr;
         c = c->m_pBaseClass)
      if (CString(c->m_lpszClassName) == "OzmiraPlotView" || CString(c->m_lpszClassName) == "OzmiraPlot3DView")
        return true;
  }
  return false;
}

}  // namespace

// SendActive and SendActivePlot share their handlers, so the two ids behave alike. Of the filter
// commands only kRedo has its update handler in this map.
BEGIN_MESSAGE_MAP(FilterCommands, CCmdTarget)
ON_COMMAND(FilterCommands::kSNV, &FilterCommands::OnSNV)
ON_COMMAND(FilterCommands::kMSC, &FilterCommands::OnMSC)
ON_COMMAND(FilterCommands::kRowCenter, &FilterCommands::OnRowCenter)
ON_COMMAND(FilterCommands::kDerivatives, &FilterCommands::OnDerivatives)
ON_COMMAND(FilterCommands::kSavitzkyGolay, &FilterCommands::OnSavitzkyGolay)
ON_COMMAND(FilterCommands::kEWMA, &FilterCommands::OnEWMA)
ON_COMMAND(FilterCommands::kChained, &FilterCommands::OnChained)
ON_COMMAND(FilterCommands::kUnfiltered, &FilterCommands::OnUnfiltered)
ON_COMMAND(FilterCommands::kRedo, &FilterCommands::OnRedo)
ON_UPDATE_COMMAND_UI(FilterCommands::kRedo, &FilterCommands::OnUpdateRedo)
ON_COMMAND(PowerPointCommand::SendActive, &FilterCommands::OnSendActivePlot)
ON_COMMAND(PowerPointCommand::SendActivePlot, &FilterCommands::OnSendActivePlot)
ON_COMMAND(PowerPointCommand::SendAll, &FilterCommands::OnSendAllPlots)
ON_COMMAND(PowerPointCommand::HeaderAsTitle, &FilterCommands::OnHeaderAsTitle)
ON_UPDATE_COMMAND_UI(PowerPointCommand::SendActive, &FilterCommands::OnUpdatePresentation)
ON_UPDATE_COMMAND_UI(PowerPointCommand::SendActivePlot, &FilterCommands::OnUpdatePresentation)
ON_UPDATE_COMMAND_UI(PowerPointCommand::SendAll, &FilterCommands::OnUpdatePresentation)
ON_UPDATE_COMMAND_UI(PowerPointCommand::HeaderAsTitle, &FilterCommands::OnUpdateHeaderAsTitle)
END_MESSAGE_MAP()

FilterCommands& FilterCommands::Instance() {
  // Built at the first call and shared by all callers from then on.
  static FilterCommands commands;
  return commands;
}

UINT FilterCommands::CommandOfKind(int kind) {
  // The 0 for kFilterNone or an unknown kind is what keeps OnRedo from sending a command.
  switch (kind) {
    case kFilterSNV: return kSNV;
    case kFilterMSC: return kMSC;
    case kFilterDerivatives: return kDerivatives;
    case kFilterSavitzkyGolay: return kSavitzkyGolay;
    case kFilterRowCenter: return kRowCenter;
    case kFilterEWMA: return kEWMA;
    case kFilterChained: return kChained;
    default: return 0;
  }
}

// Three cases are told apart: another kind whose file exists (open it or make it again), the kind
// already in use (confirm the redo), and another kind without a file, which goes straight to the
// search for the raw data. False means that the caller has nothing to make, which includes the
// case where an existing project was opened instead.
bool FilterCommands::PrepareFilteredProject(int kind, CString& rawPath) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  if (project == nullptr) return false;
  const CString name = GetSpectralFilterName(1, kind);
  const int current = GetSpectralFilterKind(project);
  // Taken before anything is opened, because FcOpen can change the current document; the way back
  // after a declined question needs the old path.
  const CString documentPath = document->GetPathName();
  const CString filtered = GetFilteredProjectPath(kind, documentPath);
  if (kind != current && OvFile::FileExists(filtered)) {
    if (project->HasConnectedProject(nullptr)) {
      // From a filtered project the other filter's project is opened.
      OzmiraDoc* opened = FcOpen(filtered);
      if (opened == nullptr) return false;
      OzmiraProject* now = opened->GetProject();
      // The file really holds the wanted filter, so opening it was the whole job and false stops
      // the caller from making it again. A file of that name with another kind inside leads to the
      // question below.
      if (now != nullptr && GetSpectralFilterKind(now) == kind) return false;
      CString instruction, expanded;
      instruction.Format("The existing %s project could not be opened.", name.GetString());
      if (now != nullptr)
        expanded.Format("There already exist a project named '%s' but it is not a %s project.",
                        filtered.GetString(), name.GetString());
      if (FcAsk(instruction, "Do you want to recreate the filter?", {IDYES, IDNO}, IDYES, expanded) == IDNO) {
        // Returns to the document the command was started from, since FcOpen has already been
        // called for the other file.
        FcOpen(documentPath);
        return false;
      }
    } else {
      CString instruction;
      instruction.Format("The %s project already exists.", name.GetString());
      CXTPTaskDialog dialog(AfxGetMainWnd());
      dialog.SetWindowTitle(OvSystemInfo::GetApplicationName());
      dialog.SetMainIcon(TD_INFORMATION_ICON);
      dialog.SetMainInstruction(instruction);
      dialog.SetContent("Do you want to re-create the project or open the existing?");
      dialog.AddButton("Re-create project", IDYES);
      dialog.AddButton("Open project", IDNO);
      dialog.AddButton("Cancel", IDCANCEL);
      dialog.SetDefaultButton(IDCANCEL);
      dialog.EnableCancellation(TRUE);
      const int answer = static_cast<int>(dialog.DoModal());
      if (answer == IDNO) FcOpen(filtered);
      // Opening the existing project and cancelling both end here; only the answer to re-create
      // goes on.
      if (answer != IDYES) return false;
      // The existing file is replaced only when the new one is finished.
      rawPath = GetFilteredProjectPath(kFilterNone, documentPath);
      return true;
    }
  } else if (kind == current && kind != kFilterChained) {
    // A chained filter is not asked about, as OnChained shows its own dialog, which can still be
    // cancelled.
    if (FcAsk("Do you want to redo the filter?", "", {IDYES, IDNO}, IDYES) != IDYES) return false;
  }
  // Looked up again because the branch above may have opened another document; the raw path has to
  // follow the one that is current now.
  OzmiraDoc* now = GetCurrentDocument(false);
  rawPath = GetFilteredProjectPath(kFilterNone, now != nullptr ? now->GetPathName() : documentPath);
  CString instruction;
  instruction.Format("The %s filter cannot be applied.", name.GetString());
  return FindUnfilteredProject(rawPath, instruction);
}

void FilterCommands::RunPlainFilter(int kind) {
  CString raw;
  if (PrepareFilteredProject(kind, raw)) CreateFilteredProject(raw, MakeFilterSettings(kind));
}

// Like RunPlainFilter, but with a settings dialog between the preparation and the making.
// Cancelling that dialog leaves without a project being made.
void FilterCommands::RunFilterWithSettings(int kind) {
  CString raw;
  if (!PrepareFilteredProject(kind, raw)) return;
  SpectralFilter step = FcDefaultStep(kind);
  if (OzmiraProject* project = GetCurrentProject(false)) {
    const auto& filters = project->GetFilterSettings().filters;
    // The dialog starts from the project's own settings only when its single filter is of this
    // kind. Redoing EWMA thus shows the values in use, while a chain of two filters that contains
    // EWMA starts from the defaults.
    if (filters.size() == 1 && filters.front().type == kind) step = filters.front();
  }
  if (!EditFilterStepSettings(step, AfxGetMainWnd())) return;
  CreateFilteredProject(raw, MakeFilterSettings(step));
}

void FilterCommands::OnSNV() { RunPlainFilter(kFilterSNV); }
void FilterCommands::OnMSC() { RunPlainFilter(kFilterMSC); }
void FilterCommands::OnRowCenter() { RunPlainFilter(kFilterRowCenter); }
void FilterCommands::OnDerivatives() { RunFilterWithSettings(kFilterDerivatives); }
void FilterCommands::OnSavitzkyGolay() { RunFilterWithSettings(kFilterSavitzkyGolay); }
void FilterCommands::OnEWMA() { RunFilterWithSettings(kFilterEWMA); }

void FilterCommands::OnChained() {
  CString raw;
  if (!PrepareFilteredProject(kFilterChained, raw)) return;
  // The dialog starts from fresh settings; the chain of the open project is not read here.
  FilterSettings settings;
  ChainedFilterDlg dialog(settings, AfxGetMainWnd());
  if (dialog.DoModal() == IDOK) CreateFilteredProject(raw, settings);
}

void FilterCommands::OnUnfiltered() {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  const auto& filters = project->GetFilterSettings().filters;
  // An empty list and a single kFilterNone step both mean unfiltered, so there is nothing to go
  // back to.
  if (filters.empty() || (filters.size() == 1 && filters.front().type == kFilterNone)) return;
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document == nullptr) return;
  const CString raw = GetFilteredProjectPath(kFilterNone, document->GetPathName());
  if (!FindUnfilteredProject(raw, "")) return;
  if (document->GetSecondaryProject() != nullptr || project->HasConnectedProject(nullptr)) {
    OzmiraProject* rawProject = nullptr;
    try {
      // Can throw; the message is then shown and the filtered project stays as it is, since
      // nothing has been saved or closed yet.
      rawProject = OzmiraDoc::GetRawDataProject(document);
    } catch (const Exception& e) {
      FcAsk("The unfiltered project could not be opened.", e.Why(), {IDOK}, IDOK);
      return;
    }
    // SaveModified returns false when the user cancels, and the command stops there. It comes
    // before the Close below so that cancelling leaves the raw-data project open.
    if (document->GetProject() != nullptr && !document->SaveModified()) return;
    if (rawProject != nullptr) rawProject->Close();
  }
  FcOpen(raw);
}

void FilterCommands::OnRedo() {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  const auto& filters = project->GetFilterSettings().filters;
  if (filters.empty() || (filters.size() == 1 && filters.front().type == kFilterNone)) return;
  // Goes through the message map, so a redo takes the same path as the menu item: for SNV, kSNV
  // reaches OnSNV, and PrepareFilteredProject finds the kind equal to the current one and asks
  // whether to redo it.
  if (const UINT command = CommandOfKind(GetSpectralFilterKind(project)))
    OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
}

void FilterCommands::OnUpdateRedo(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  const int kind = GetSpectralFilterKind(project);
  if (project != nullptr && kind != kFilterNone) {
    // The text is set in both branches, because the control would otherwise keep the filter name
    // of the project shown before.
    ui->SetText("Redo " + GetSpectralFilterName(2, kind));
    ui->Enable(TRUE);
  } else {
    ui->SetText("Redo Filter");
    ui->Enable(FALSE);
  }
}

void FilterCommands::OnSendActivePlot() {
  // No presentation program can be driven here (the commands stay hidden);
  // a call that still arrives is answered as for a view that cannot go.
  OvMessageBox(nullptr, "The active view could not be sent to Microsoft PowerPoint.",
               OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

void FilterCommands::OnSendAllPlots() {
  if (!IsPowerPointInstalled()) OnSendActivePlot();
}

void FilterCommands::OnHeaderAsTitle() { PowerPointOptions::ToggleHeaderAsTitle(); }

void FilterCommands::OnUpdatePresentation(CCmdUI* ui) {
  // Visibility depends on PowerPoint being installed, the enabled state on an open plot window;
  // the two are set independently.
  FcSetVisible(ui, IsPowerPointInstalled());
  ui->Enable(FcAnyPlotWindow() ? TRUE : FALSE);
}

void FilterCommands::OnUpdateHeaderAsTitle(CCmdUI* ui) {
  // Read from the options at each update, so the check mark follows a toggle without being told.
  ui->SetCheck(PowerPointOptions::Read().plotHeaderAsTitle ? 1 : 0);
  ui->Enable(FcAnyPlotWindow() ? TRUE : FALSE);
}
