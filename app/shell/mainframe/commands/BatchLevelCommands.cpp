#include "app/shell/mainframe/commands/BatchLevelCommands.h"

#include <memory>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/HeadlessMode.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/dialogs/BatchLevelDialog.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/BatchLevelProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/plotviews/CommandOutlets.h"
#include "model/info/ModelInfo.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

constexpr const char* kBatchLevelCaption = "Create Batch Level Project";

void BatchLevelMessage(const char* text, UINT type) {
  OvMessageBox(AfxGetMainWnd(), text, kBatchLevelCaption, type);
}

// Each model's name, with its phase's name after it where the name does not
// hold it already ("M1:P1", "M3 (P1)").
std::vector<CString> BatchLevelModelNames(const OzmiraProject& project, const std::vector<int>& models) {
  std::vector<CString> names;
  NCProject* nc = project.GetProject();
  for (int number : models) {
    const std::unique_ptr<ModelInfo> info(nc != nullptr ? nc->GetModelInfo(number) : nullptr);
    CString name;
    if (!info) {
      name.Format("M%d", number);
    } else {
      name = info->name;
      const CString phase = info->classOrPhase != 0 ? info->GetClassPhaseName(info->classOrPhase) : CString();
      if (!phase.IsEmpty() && name.Find(phase) < 0) name += " (" + phase + ")";
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace

BEGIN_MESSAGE_MAP(BatchLevelCommands, CCmdTarget)
ON_COMMAND(BatchLevelCommands::kCreateBatchLevel, &BatchLevelCommands::OnCreateBatchLevel)
ON_UPDATE_COMMAND_UI(BatchLevelCommands::kCreateBatchLevel, &BatchLevelCommands::OnUpdateCreateBatchLevel)
END_MESSAGE_MAP()

void BatchLevelCommands::OnUpdateCreateBatchLevel(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  const bool observationLevel = nc != nullptr && nc->IsBatchProject() && !nc->IsUpperLevel();
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(observationLevel);
  const std::shared_ptr<OzmiraModel> model = observationLevel ? project->GetActiveModel() : nullptr;
  ui->Enable(model != nullptr && model->IsBatchModel());
}

void BatchLevelCommands::OnCreateBatchLevel() {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  if (project == nullptr) return;
  BatchLevelRequest request = DefaultBatchLevelRequest(*project);
  if (request.models.empty()) {
    BatchLevelMessage("A batch level project is made from the fitted batch models of a batch project's observation "
                      "level; the active model is none.",
                      MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Without anyone to ask (a run without a window) the defaults stand.
  if (AreHeadlessAnswersInstalled()) {
    CString chosen;
    chosen.Format("scores of every component, into %s", request.path.GetString());
    WriteHeadlessAnswer(kBatchLevelCaption, "The batch level is made with its defaults.", nullptr, chosen);
  } else {
    BatchLevelDialog dialog(request, BatchLevelModelNames(*project, request.models), AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return;
    request = dialog.GetRequest();
  }
  CreateAndOpen(*document, request);
}

bool BatchLevelCommands::CreateAndOpen(OzmiraDoc& document, const BatchLevelRequest& request) {
  OzmiraProject* project = document.GetProject();
  if (project == nullptr) return false;
  const CString target = OvFile::SetFileExtension(request.path, "otp");
  try {
    // The batch level shown beside the observation level may be the file
    // replaced: it is let go first.
    OzmiraProject* shown = document.GetSecondaryProject();
    if (shown != nullptr && OvComparePaths(shown->GetFilePath(), target)) document.ReleaseSecondaryProject();
    CString made;
    {
      OzmiraWaitPopup popup("Creating the batch level project...");
      made = CreateBatchLevelProject(*project, request);
    }
    // The document opens the batch level its index names: the new one.
    const std::vector<CString> paths = OzmiraDoc::GetBatchLevelProjectPaths(project);
    for (std::size_t i = 0; i < paths.size(); ++i)
      if (OvComparePaths(paths[i], made)) document.SetBatchLevelProjectIndex(static_cast<int>(i) + 1);
    document.ReleaseSecondaryProject();
    OzmiraDoc::GetRawDataProject(&document);
  } catch (const Exception& e) {
    BatchLevelMessage(e.Why(), MB_OK | MB_ICONERROR);
    return false;
  }
  // The report's batch-level table names the new project: the page shown
  // is filled in place with it (loaded anew, a stored page would show the
  // state before), the other views follow.
  UpdateCommandReport("Updating the report after creating the batch level project.");
  return true;
}
