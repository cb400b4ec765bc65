#include "app/project/BatchLevelProjects.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/core/feedback/RunStage.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/batch/BatchLevelComponent.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "project/core/RemoveProjectOnRelease.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/files/TemporaryFolder.h"

namespace {

bool IsBatchModelOf(NCProject& project, int number) {
  ProjectionModel* model = project.GetModel(number);
  const bool batch = dynamic_cast<NCBatchModel*>(model) != nullptr;
  if (model != nullptr) model->DecrementUseCount();
  return batch;
}

// The batch level links of the phase models as they were before the
// build recorded the new file in them, given back unless the file is in
// place: a failure after the build must not leave the observation level
// naming a batch level project that does not exist.
class PhaseModelLinks {
public:
  PhaseModelLinks(NCProject& project, const std::vector<int>& models) : m_project(project) {
    for (int number : models)
      if (std::unique_ptr<ModelInfo> info{project.GetModelInfo(number)}) m_before.push_back(std::move(info));
  }
  ~PhaseModelLinks() {
    if (m_kept) return;
    try {
      for (const std::unique_ptr<ModelInfo>& before : m_before) {
        const std::unique_ptr<ModelInfo> now(m_project.GetModelInfo(before->modelNumber));
        if (!now || (now->batchLevelProjectIDs == before->batchLevelProjectIDs &&
                     now->batchLevelProjectPaths == before->batchLevelProjectPaths))
          continue;
        now->batchLevelProjectIDs = before->batchLevelProjectIDs;
        now->batchLevelProjectPaths = before->batchLevelProjectPaths;
        now->batchLevelCreationInfos = before->batchLevelCreationInfos;
        m_project.SaveModelInfo(now.get(), ModelChangeInfo::SilentUpdate);
      }
    } catch (...) {
      // Already on the way out of a failure, whose message is the one shown.
    }
  }
  PhaseModelLinks(const PhaseModelLinks&) = delete;
  PhaseModelLinks& operator=(const PhaseModelLinks&) = delete;
  void Keep() { m_kept = true; }

private:
  NCProject& m_project;
  std::vector<std::unique_ptr<ModelInfo>> m_before;
  bool m_kept = false;
};

// The batch-level dataset of request built into a new project file at path.
void BuildBatchLevelFile(NCProject& observations, const BatchLevelRequest& request, const CString& path) {
  std::unique_ptr<CompoundFileStreamSource> source(OpenCurrentProject(path, true));
  if (!source) throw Exception(CString("The batch level project could not be created at ") + path + ".");
  CreateBatchLevelComponents recipe;
  for (int number : request.models) {
    // The record takes the use over.
    ProjectionModel* model = observations.GetModel(number);
    if (model == nullptr) {
      CString text;
      text.Format("Model %d of the observation level could not be read.", number);
      throw Exception(text);
    }
    recipe.models.push_back(model);
  }
  recipe.targetSource = source.get();
  recipe.datasetName = OvGetFileTitle(path);
  recipe.InitAvailableExcludedVariables();
  recipe.InitDefaultUpperLevelProject(static_cast<BatchLevelComponent::EType>(request.content),
                                      request.excludedVariables, 0);
  try {
    CreateBatchLevel builder(&observations, &recipe);
    std::unique_ptr<NCProject, RemoveProjectOnRelease> level(builder.Execute(nullptr));
    if (!level) throw Exception("The batch level project could not be created.");
  } catch (...) {
    source->Close(CompoundFileStreamSource::DiscardChanges, false);
    source->DeleteDirectory();
    throw;
  }
  if (source->Close(CompoundFileStreamSource::KeepChanges, false) != CompoundFileStreamSource::NoError)
    throw Exception("The batch level project could not be saved.");
  source->DeleteDirectory();
}

}  // namespace

std::vector<int> BatchLevelSourceModels(const OzmiraProject& project) {
  std::vector<int> models;
  NCProject* nc = project.GetProject();
  if (nc == nullptr || !nc->IsBatchProject() || nc->IsUpperLevel()) return models;
  const int active = nc->GetActiveModel();
  const std::unique_ptr<ModelInfo> info(active > 0 ? nc->GetModelInfo(active) : nullptr);
  if (!info) return models;
  const std::unique_ptr<ModelInfo> mother(info->HasClassMother() ? nc->GetMotherModelInfo(info.get()) : nullptr);
  if (mother) {
    for (int number : ModelUtilities::FindMatchingModels(nc, mother->modelNumber, true,
                                                         ModelUtilities::BatchClassModels))
      if (number > 0 && nc->IsModelFitted(number) && IsBatchModelOf(*nc, number)) models.push_back(number);
  } else if (nc->IsModelFitted(active) && IsBatchModelOf(*nc, active)) {
    models.push_back(active);
  }
  return models;
}

CString ProposedBatchLevelPath(const OzmiraProject& project) {
  const CString own = project.GetFilePath();
  const CString folder = OvGetDirectory(own);
  const CString name = OvGetFileTitle(own) + "_BL.otp";
  return folder.IsEmpty() ? name : OvPathAppend(folder, name);
}

BatchLevelRequest DefaultBatchLevelRequest(const OzmiraProject& project) {
  BatchLevelRequest request;
  request.models = BatchLevelSourceModels(project);
  request.path = ProposedBatchLevelPath(project);
  return request;
}

CString CreateBatchLevelProject(OzmiraProject& observationLevel, const BatchLevelRequest& request) {
  NCProject* nc = observationLevel.GetProject();
  if (nc == nullptr || !nc->IsBatchProject() || nc->IsUpperLevel())
    throw Exception("A batch level project is made from the observation level of a batch project.");
  if (request.models.empty())
    throw Exception("A batch level project needs at least one fitted batch model of the observation level.");
  for (int number : request.models)
    if (!nc->IsModelFitted(number) || !IsBatchModelOf(*nc, number)) {
      CString text;
      text.Format("Model %d is no fitted batch model.", number);
      throw Exception(text);
    }
  const CString target = OvFile::SetFileExtension(request.path, "otp");
  const CString title = OvGetFileTitle(target);
  if (title.IsEmpty() || !OvFile::IsValidFileName(title))
    throw Exception(CString("The name of the batch level project is not a valid file name: ") + target);
  if (OvComparePaths(target, observationLevel.GetFilePath()))
    throw Exception("The batch level project cannot replace its observation level project.");

  // The project is built under its own name in a folder of its own beside
  // the target: the observation level records the file's name, and a
  // failure leaves an existing file at the target as it was.
  const std::string folder = OvGetDirectory(target).GetString();
  // Removed with what it holds when the creation ends, whatever its end.
  TemporaryFolder work(folder, ".ozbatchlevel-");
  if (!work.IsMade())
    throw Exception(CString("The batch level project cannot be created in ") +
                    CString(folder.empty() ? "." : folder.c_str()) + ": " + CString(work.Reason().c_str()) + ".");
  const CString built = OvPathAppend(CString(work.Path().c_str()), OvGetFileName(target));
  PhaseModelLinks links(*nc, request.models);
  {
    RunStage building("Building the batch level");
    BuildBatchLevelFile(*nc, request, built);
  }
  {
    RunStage fitting("Fitting the batch level model");
    // Loaded as it stands: a project without models is no project to
    // open for the user yet.
    OzmiraProject level(true);
    level.LoadProject(built);
    TemplateConfiguration configuration;
    configuration.useOPLS = false;
    const bool made = level.CreateWorksetAndModel(&configuration, true);
    level.Close();
    if (!made) throw Exception("The model of the batch level could not be made.");
  }
  std::error_code error;
  std::filesystem::rename(built.GetString(), target.GetString(), error);
  if (error)
    throw Exception(CString("The batch level project could not be saved as ") + target + ": " +
                    CString(error.message().c_str()));
  links.Keep();
  // The phase models hold the link now; the observation level's file keeps
  // it (its records were saved by the build, into its unpack folder).
  auto* own = dynamic_cast<CompoundFileStreamSource*>(nc->GetDataSource());
  if (own != nullptr && own->IsDirty() && !own->IsReadOnly() &&
      own->CopyToBlockFile(false) != CompoundFileStreamSource::NoError)
    throw Exception("The batch level project was created, but the observation level project could not be saved.");
  return target;
}
