/*
 * Imports secondary data files as prediction sets of the open project, and lists, classifies,
 * renames and deletes those sets. Data sets are numbered from 1, where 1 is the training set, so
 * the handlers that delete or rename start at 2. Adding runs from the file dialog through
 * ImportPredictionSetFiles, which returns the new set's number, and then either opens its list or
 * offers to put it on the report. Menu ranges carry the data set number in the command id. The
 * update handlers use the same project, model and list conditions as the commands, so a menu item
 * is offered when its command has something to work on.
 */
#include "app/shell/mainframe/commands/PredictionSetCommands.h"

#include "app/core/DialogCommands.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/core/HeadlessMode.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/ClassificationListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/plotviews/CommandOutlets.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "app/projectcreation/OzImportSpec.h"
#include "app/projectcreation/SpecifyBatchAndPhaseID.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/ResultWindows.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/components/DatasetComponents.h"
#include "fileimport/ImportHelper.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/OvFileDialog.h"
#include "winframework/dialogs/OvInputDialog.h"

namespace {

constexpr const char* kPredCmdNoCommonVariables =
    "There were no common variables in the dataset you tried to import. The dataset could not be imported.";

// Returns the id of the pressed button, which OnAddPredictionSet compares with IDYES; the other
// callers ignore it.
int PredCmdMessage(const char* text, UINT type) {
  return OvMessageBox(AfxGetMainWnd(), text, OvSystemInfo::GetApplicationName(), type);
}

// Visibility is set on the toolkit control, separately from CCmdUI::Enable. A ui without such a
// control is left as it is, so callers enable or disable it as well.
void PredCmdSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// The number of data sets: the project's prediction-set slots, or its
// datasets when the slots are not made yet.
int PredCmdDataSetCount(OzmiraProject& project) {
  // The larger count wins. With 0 slots and 2 datasets the result is 2, and a project without an
  // NCProject counts its slots alone.
  NCProject* nc = project.GetProject();
  const int slots = project.GetNumPredictionSets();
  const int datasets = nc != nullptr ? nc->GetNumDataSets() : 0;
  return slots > datasets ? slots : datasets;
}

// The prediction-set list of the active child window, or null.
PredictionsetListInterface* PredCmdActivePredictionList(CFrameWnd** frame = nullptr) {
  CFrameWnd* child = GetActiveChildFrame(nullptr);
  // The frame is handed out before the list is looked for, so it can be set while the result is
  // null; callers must test the list, not the frame.
  if (frame != nullptr) *frame = child;
  auto* view = child != nullptr ? dynamic_cast<OzmiraListView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST)) : nullptr;
  return view != nullptr ? dynamic_cast<PredictionsetListInterface*>(view->GetListInterface()) : nullptr;
}

// Before a new prediction set goes onto the report: the 2D plots and the
// prediction-set lists of the old choice are closed (a list with edits asks
// first, as on any close).
void PredCmdCloseOldResultWindows() {
  if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) CloseResultWindowsOf(*main, false);
}

// The import's failure as the user sees it.
void PredCmdShowImportFailure(const Exception& e) {
  const CString& text = e.Why();
  // An empty text is the sign for a cancelled import, thrown as Exception(CString()) in
  // ImportPredictionSetFiles, and shows nothing.
  if (text.IsEmpty()) return;
  // The match is on the exact wording of the exception. If that wording changes where it is
  // thrown, the user gets the plain text through the task dialog below instead of this message.
  if (text == "No X-variables have been included.") {
    PredCmdMessage(kPredCmdNoCommonVariables, MB_OK | MB_ICONERROR);
    return;
  }
  TaskDialogRequest request;
  request.caption = OvSystemInfo::GetApplicationName();
  request.mainInstruction = text;
  // The outer exception says what failed and becomes the headline; the inner one, when there is
  // one, adds the reason below it.
  if (const Exception* inner = e.GetInnerException()) request.content = inner->Why();
  request.buttons = {IDOK};
  request.defaultButton = IDOK;
  ShowTaskDialog(request);
}

}  // namespace

// The two ranges share one handler each, which works out the data set from the id. kCreateNew,
// kListMenu and kClassificationMenu have only an update rule in this map and no handler.
BEGIN_MESSAGE_MAP(PredictionSetCommands, CCmdTarget)
ON_COMMAND(PredictionSetCommands::kAddPredictionSet, &PredictionSetCommands::OnAddPredictionSet)
ON_COMMAND(PredictionSetCommands::kDeletePredictionSet, &PredictionSetCommands::OnDeletePredictionSet)
ON_COMMAND_RANGE(PredictionSetCommands::kListFirst, PredictionSetCommands::kListLast,
                 &PredictionSetCommands::OnDataSetList)
ON_COMMAND_RANGE(PredictionSetCommands::kClassificationFirst, PredictionSetCommands::kClassificationLast,
                 &PredictionSetCommands::OnClassificationList)
ON_COMMAND(PredictionSetCommands::kRename, &PredictionSetCommands::OnRename)
ON_UPDATE_COMMAND_UI(PredictionSetCommands::kAddPredictionSet, &PredictionSetCommands::OnUpdateProjectOpen)
ON_UPDATE_COMMAND_UI(PredictionSetCommands::kCreateNew, &PredictionSetCommands::OnUpdateProjectOpen)
ON_UPDATE_COMMAND_UI(PredictionSetCommands::kDeletePredictionSet, &PredictionSetCommands::OnUpdateDelete)
ON_UPDATE_COMMAND_UI(PredictionSetCommands::kListMenu, &PredictionSetCommands::OnUpdateListMenu)
ON_UPDATE_COMMAND_UI(PredictionSetCommands::kClassificationMenu, &PredictionSetCommands::OnUpdateClassification)
ON_UPDATE_COMMAND_UI(PredictionSetCommands::kRename, &PredictionSetCommands::OnUpdateRename)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kPredictionDialogCommands{
    {32921, dialogcommands::Needs::Project},  // Add a prediction set
};

// Returns the 1-based number of the new data set, or 0 when nothing was imported. Failures thrown
// as Exception are caught and shown here, so a caller only tests for 0 and adds no message of its
// own.
int PredictionSetCommands::ImportPredictionSetFiles(OzmiraProject& project, const std::vector<CString>& paths,
                                                    int fileType) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document == nullptr || paths.empty() || project.GetProject() == nullptr) return 0;
  try {
    std::vector<std::string> names;
    for (const CString& path : paths) names.emplace_back(path.GetString());
    // The check takes the file names as one joined buffer, which is split again after it, because
    // the order may then differ.
    std::unique_ptr<char[]> joined(OvFile::GetFileNames(names));
    ImportHelper helper;
    ImportHelper::ReadErrors error = ImportHelper::NoError;
    if (!helper.CheckFilesBeforeRead(joined.get(), fileType, AfxGetMainWnd(), error, false)) {
      if (error == ImportHelper::OneFileAtATime) throw Exception("This file type can only be imported one at a time.");
      if (error == ImportHelper::FormatNotDetermined)
        throw Exception("Unsupported file type. See the documentation for supported file types.");
      // A cancelled check throws an empty text, which ends the import without a message; the other
      // errors carry a text to show.
      if (error == ImportHelper::CancelledOrUnknown) throw Exception(CString());
      throw Exception(CString("The file could not be read."));
    }
    // The check may have put the files in the user's order.
    std::vector<std::string> ordered;
    OvFile::GetFileNames(joined.get(), ordered);
    std::vector<CString> chosen;
    for (const std::string& path : ordered) chosen.emplace_back(path.c_str());
    // If splitting gives another number of files than the caller passed, the list is not used and
    // the caller's paths stand.
    if (chosen.size() != paths.size()) chosen = paths;
    std::map<CString, int> used = project.GetUsedNames();
    std::vector<CString> idLabels = project.GetVariableIDLabels();
    OzmiraProject* raw = nullptr;
    try {
      // Looks for a second, connected project that receives the same set. An exception here means
      // there is none and must not stop the import into the main project.
      raw = GetCurrentProject(true);
    } catch (const Exception&) {
      raw = nullptr;
    }
    // When both lookups give the same project, it is dropped here; otherwise a filtered project
    // would get the set twice.
    if (raw == &project) raw = nullptr;
    int number = 0;
    {
      // The popup lives for this block only. When something inside throws, it is destroyed before
      // the catch below runs, so it is gone by the time the failure dialog opens.
      OzmiraWaitPopup popup("Please wait while the prediction set is being imported. ");
      const bool filtered = project.HasSpectralFilter();
      if (filtered && raw != nullptr) {
        // Both projects read from one sheet, so the reader must know the names of both. emplace
        // keeps the role already stored when a name occurs in the two projects.
        for (const auto& [name, role] : raw->GetUsedNames()) used.emplace(name, role);
        for (const CString& label : raw->GetVariableIDLabels()) idLabels.push_back(label);
      }
      if (filtered && raw == nullptr) {
        // The file holds raw spectra: the transformed names lose their prefix.
        std::map<CString, int> stripped;
        for (const auto& [name, role] : used) {
          CString plain = name;
          project.StripFilterPrefix(plain);
          // Names that become equal once stripped share one entry, and the first in map order
          // keeps its role.
          stripped.emplace(plain, role);
        }
        used.swap(stripped);
      }
      // The names and labels must be complete before this call, since the reader gets them to tell
      // the project's columns from others.
      std::unique_ptr<OzmiraSpreadSheet> sheet =
          ReadSpreadsheetFile(chosen, document->GetTemplateConfiguration(), &used, &idLabels, true, fileType);
      // A question of the import the user cancelled ends it silently.
      if (!sheet) {
        if (WasLastReadCancelled()) throw Exception(CString());
        // Without a window the import showed nothing: its reason goes here.
        const CString why = IsHeadlessRun() ? GetLastReadFailure() : CString();
        throw Exception(why.IsEmpty() ? CString("Could not import secondary dataset.")
                                      : CString("Could not import secondary dataset: ") + why);
      }
      // The columns that are none of the project's are left out, and told.
      TellLeftOutWithoutWindow(*sheet);
      // Runs on the sheet before any components are built from it. A headless run passes a
      // default-made asker, because the dialog's one would need a user to answer.
      LocatePredictionSetBatchColumns(document, &project, *sheet,
                                      IsHeadlessRun() ? BatchPhaseAsker()
                                                      : SpecifyBatchAndPhaseID::MakeAsker(&project));
      const CString title = OvGetFileTitle(chosen.front());
      // Taken before the import, because the number of the new set is worked out from it
      // afterwards.
      const int before = project.GetNumPredictionSets();
      {
        // This scope frees the spec and the components before the second import starts.
        // ImportPredictionSet gets a plain pointer, while the unique_ptr keeps ownership.
        OzImportSpec import(sheet.get(), project.GetProject());
        std::unique_ptr<DatasetComponents> components =
            import.BuildDatasetComponents(document->GetNotAvailableText(), project.IsBatchProject(), true);
        if (!components || !project.ImportPredictionSet(components.get(), title))
          throw Exception("Could not import secondary dataset.");
      }
      // The connected project gets its own components from the same sheet, built against its own
      // NCProject, and the set has the same title in both.
      if (filtered && raw != nullptr && raw->GetProject() != nullptr) {
        OzImportSpec rawImport(sheet.get(), raw->GetProject());
        std::unique_ptr<DatasetComponents> components =
            rawImport.BuildDatasetComponents(document->GetNotAvailableText(), raw->IsBatchProject(), true);
        if (!components || !raw->ImportPredictionSet(components.get(), title))
          throw Exception("Could not import secondary dataset to connected project.");
      }
      // The new set is the project's last dataset, whether or not the
      // prediction-set state has counted every set before it.
      number = std::max(before + 1, PredCmdDataSetCount(project));
      project.CreatePredictions(number, 0, true);
      // The connected project may hold another number of sets, so its last set is counted on
      // itself rather than taken from number.
      if (raw != nullptr && raw->GetProject() != nullptr) raw->CreatePredictions(PredCmdDataSetCount(*raw), 0, true);
    }
    return number;
  } catch (const Exception& e) {
    PredCmdShowImportFailure(e);
    return 0;
  }
}

// Opens the list of data set n in a window of its own; n equal to 1 makes the training set's list.
void PredictionSetCommands::OpenDataSetList(int n) {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  try {
    auto list = std::make_unique<PredictionsetListInterface>(n == 1);
    list->Fill(n);
    const CString title = project->GetDataSetName(n, true);
    // The title is read before release, so an exception from filling or naming still frees the
    // list through the unique_ptr.
    OpenListView(list.release(), title);
  } catch (const Exception& e) {
    PredCmdMessage(e.Why(), MB_OK | MB_ICONERROR);
  }
}

// Returns false when the dialog is cancelled, leaving paths and filterIndex untouched, or when no
// file came back. A null folder leaves the start folder to the dialog.
bool PredictionSetCommands::ChoosePredictionSetFiles(const char* folder, std::vector<CString>& paths,
                                                    int& filterIndex) {
  ImportDialogData data;
  ImportHelper::GetFileData(data, true);
  OvFileDialog dialog(OvFileDialog::Import, TRUE, nullptr, nullptr,
                      OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING | OFN_FILEMUSTEXIST,
                      data.PipeFilter().c_str(), AfxGetMainWnd());
  dialog.GetOFN().nFilterIndex = static_cast<DWORD>(data.filterIndex);
  // lpstrInitialDir only points into this string, so it must stay alive until DoModal returns.
  const CString start = folder != nullptr ? OvGetCanonicalPath(folder) : CString();
  if (!start.IsEmpty()) dialog.GetOFN().lpstrInitialDir = start;
  if (dialog.DoModal() != IDOK) return false;
  paths.clear();
  dialog.GetFileNames(paths);
  // The chosen format; the last entry ("Supported Files") detects it.
  filterIndex = static_cast<int>(dialog.GetOFN().nFilterIndex);
  return !paths.empty();
}

void PredictionSetCommands::OnAddPredictionSet() {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  // The document's own project comes first; the current project is used when the document is
  // missing or holds none.
  if (project == nullptr) project = GetCurrentProject(false);
  if (project == nullptr) return;
  std::vector<CString> paths;
  int filterIndex = 0;
  // New data of a project are most often kept beside it: the dialog starts
  // in the project's folder (GTK's own start would be the home folder).
  const CString projectFolder = project->GetFilePath().IsEmpty() ? CString() : OvGetDirectory(project->GetFilePath());
  if (!ChoosePredictionSetFiles(projectFolder.IsEmpty() ? nullptr : projectFolder.GetString(), paths, filterIndex))
    return;
  const int n = ImportPredictionSetFiles(*project, paths, filterIndex);
  // 0 covers failure and cancelling alike; any message has already been shown.
  if (n <= 0) return;
  auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  // In this workspace mode the new list opens at once and the question about the report is
  // skipped.
  if (main != nullptr && main->GetWorkspaceMode() == 3) {
    OpenDataSetList(n);
    ApplicationSignals::Instance().PredictionSetsChanged();
    return;
  }
  CString question;
  question.Format("The prediction set \"%s\" was successfully imported. Do you want to apply it on the current report?",
                  static_cast<const char*>(project->GetDataSetName(n, false)));
  if (PredCmdMessage(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    // The old windows are closed while the old choice is still active; only then are the active
    // sets replaced and the report updated. If the user declines, the active sets stay and only
    // the change signal is sent.
    PredCmdCloseOldResultWindows();
    project->SetActivePredictionSets({0, n});
    UpdateCommandReport(nullptr);
  } else {
    ApplicationSignals::Instance().PredictionSetsChanged();
  }
}

void PredictionSetCommands::OnDeletePredictionSet() {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraProject* project = GetCurrentProject(false);
  if (document == nullptr || project == nullptr) return;
  // The training set (data set 1) is never offered.
  std::vector<std::string> names;
  // Position p in the names stands for data set p + 2. The choice is passed on by name, so numbers
  // that shift during deletion do not matter.
  for (int n = 2; n <= PredCmdDataSetCount(*project); ++n)
    names.emplace_back(project->GetDataSetName(n, false).GetString());
  if (names.empty()) return;
  std::vector<int> chosen;
  if (OvMultiSelectItemDialog("Delete predictionset", "Select the predictionsets to be deleted", "Predictionset", names,
                              &chosen, false, AfxGetMainWnd()) != IDOK)
    return;
  std::vector<CString> chosenNames;
  for (int position : chosen)
    if (position >= 0 && position < static_cast<int>(names.size()))
      chosenNames.emplace_back(names[static_cast<size_t>(position)].c_str());
  if (chosenNames.empty()) return;
  if (document->GetProject() != nullptr) {
    RemovePredictionSetsFromDocument(chosenNames, document);
    return;
  }
  // A project the document does not hold (no connected project to reach):
  // the same steps on it alone.
  const std::vector<int> before = project->GetActivePredictionSets();
  project->RemovePredictionSets(chosenNames);
  if (project->GetActivePredictionSets() != before) UpdateCommandReport(nullptr);
}

// The first id of the range gives 1, the training set, and kListFirst + 2 gives 3.
void PredictionSetCommands::OnDataSetList(UINT id) { OpenDataSetList(static_cast<int>(id) - (kListFirst - 1)); }

void PredictionSetCommands::OnClassificationList(UINT id) {
  const int n = static_cast<int>(id) - (kClassificationFirst - 1);
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return;
  const int type = model->GetModelType(true);
  // The classification list is for model types 80 to 95; OnUpdateClassification shows the menu for
  // the same range.
  if (type < 80 || type > 95) return;
  if (model->GetDAVariableName().IsEmpty()) {
    PredCmdMessage("This PLS-DA model seems to have been created with another Nordveil software. \nYou will need to "
                   "recreate the model to be able to view the classification list.",
                   MB_OK | MB_ICONINFORMATION);
    return;
  }
  try {
    // The training set's classes are the model's; a prediction set's count
    // as known when its predictions can be made and the model has classes.
    // Whether the set's own observations name those classes (through the
    // class column, a variable or, most often, an observation identifier)
    // the list reads from the set itself.
    bool known = n == 1;
    if (!known && project->GetPredictionState() != nullptr) {
      // Missing predictions are made on demand for this set and model. The second lookup tells
      // whether that worked, since known must not be set on the attempt alone.
      if (project->GetPredictionState()->Find(n, model->GetModelNumber()) == nullptr)
        project->CreatePredictions(n, model->GetModelNumber(), true);
      known = project->GetPredictionState()->Find(n, model->GetModelNumber()) != nullptr &&
              !model->GetObservationClasses().empty();
    }
    auto list = std::make_unique<ClassificationListInterface>(n, known);
    list->Fill();
    const CString caption = list->GetCaption();
    OpenListView(list.release(), caption);
  } catch (const Exception& e) {
    PredCmdMessage(e.Why(), MB_OK | MB_ICONERROR);
  }
}

void PredictionSetCommands::OnRename() {
  CFrameWnd* frame = nullptr;
  PredictionsetListInterface* list = PredCmdActivePredictionList(&frame);
  OzmiraProject* project = GetCurrentProject(false);
  // The command works on the list in the active child window, and the training set, number 1,
  // cannot be renamed.
  if (list == nullptr || project == nullptr || list->GetPredictionSet() <= 1) return;
  const CString oldName = project->GetDataSetName(list->GetPredictionSet(), false);
  CString newName = oldName;
  OvInputDialog dialog(AfxGetMainWnd(), "Rename", "Enter the new name of the prediction set.", "Name", newName, 255);
  if (dialog.DoModal() != IDOK) return;
  newName.Trim();
  // Trimming comes first, so a name of blanks counts as empty and one that differs only in outer
  // blanks counts as unchanged; both end without a change.
  if (newName.IsEmpty() || newName == oldName) return;
  // An existing name is refused with its message; nothing changes then.
  if (!RenamePredictionSet(oldName, newName)) return;
  // The open window keeps its old caption until it is set here, and the tabs are refreshed after
  // it to follow the new text.
  if (frame != nullptr) frame->SetWindowText(newName);
  if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) main->GetTabClient().Refresh();
}

void PredictionSetCommands::OnUpdateProjectOpen(CCmdUI* ui) { ui->Enable(GetCurrentProject(false) != nullptr); }

void PredictionSetCommands::OnUpdateDelete(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  // At least 2 data sets are needed, because the first is the training set and is not offered for
  // deletion.
  ui->Enable(project != nullptr && PredCmdDataSetCount(*project) >= 2);
}

void PredictionSetCommands::OnUpdateListMenu(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  ui->Enable(project != nullptr && PredCmdDataSetCount(*project) >= 1);
}

void PredictionSetCommands::OnUpdateClassification(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  // 255 serves as the type when there is no model; it lies outside 80 to 95, so the menu is then
  // hidden and disabled.
  const int type = model != nullptr ? model->GetModelType(false) : 255;
  const bool discriminant = type >= 80 && type <= 95;
  PredCmdSetVisible(ui, discriminant);
  ui->Enable(discriminant);
}

void PredictionSetCommands::OnUpdateRename(CCmdUI* ui) {
  PredictionsetListInterface* list = PredCmdActivePredictionList();
  // Same condition as in OnRename: a prediction-set list must be active and show a set above 1, so
  // the item disappears for the training set.
  const bool shown = list != nullptr && list->GetPredictionSet() > 1;
  PredCmdSetVisible(ui, shown);
  ui->Enable(shown);
}
