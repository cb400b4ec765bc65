// Prints a short summary of the first model of a project file, read back
// from the file: its type, its number of components and the cumulative fit
// (R2X, and R2Y for a model with Y) and predictive ability (Q2) of its last
// component; the scaling its settings name and the scaling its X terms were
// fitted with; for a class model its classes with their numbers of
// observations; then one line per
// prediction set (its name and number of observations), one line per model
// of the file (with the mother workset of its class group) and the
// numbers of the active prediction sets.
//
//   ozprojectsummary PROJECT
//
// Exit status 0, or 1 with the reason on stderr when the project or its
// first model cannot be read.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectConfiguration.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WorksetSpec.h"
#include "utilities/Exception.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ozprojectsummary PROJECT\n");
    return 2;
  }
  try {
    // Only reads: it shares the file with other readers and is refused as
    // being used by another program only while a writer has it.
    SetProjectAccess(ProjectAccess::Reading);
    OzmiraProject project(false);
    if (!project.Open(argv[1])) {
      std::fprintf(stderr, "ozprojectsummary: %s could not be opened\n", argv[1]);
      return 1;
    }
    OzmiraModel* model = project.GetActiveModel().get();
    const ProjectionModel* fitted = model != nullptr ? model->GetModel() : nullptr;
    if (fitted == nullptr) {
      std::fprintf(stderr, "ozprojectsummary: %s holds no fitted model\n", argv[1]);
      return 1;
    }
    const int components = model->GetNumComponents();
    std::printf("project: %s\n", argv[1]);
    std::printf("observations: %d, variables: %d\n", project.GetNumObservations(), project.GetNumVariables());
    std::printf("model: M%d %s\n", model->GetModelNumber(), model->GetModelTypeName().GetString());
    std::printf("components: %d\n", components);
    if (components > 0) {
      std::printf("R2X(cum): %.7g\n", fitted->GetR2XCum(components));
      std::printf("Q2(cum): %.7g\n", fitted->GetQ2Cum(components));
      const int base = model->GetModelType(false) & 0xF;
      const std::unique_ptr<ModelInfo> info(project.GetProject()->GetModelInfo(model->GetModelNumber()));
      if ((base == 2 || base == 4 || base == 8) && info)
        std::printf("R2Y(cum): %.7g\n", info->GetR2YCum(info->SizeComponents()));
    }
    // The scaling the model's settings name, and the one its X terms carry.
    TemplateConfiguration settings;
    LoadProjectConfiguration(*model, &settings);
    std::printf("scaling: %s\n", settings.scaling.GetDescription(false).GetString());
    if (OzmiraModel::WorksetPtr workset = model->GetWorksetSpec(); workset.Get()) {
      std::set<std::string> names;
      for (int i = 1; i <= workset->SizeX(-1); ++i)
        if (const ScaleStruct* scale = workset->GetScale(i))
          names.insert(scale->GetScaleName() != nullptr ? scale->GetScaleName() : "?");
      std::string joined;
      for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
      std::printf("X scaling: %s\n", joined.c_str());
    }
    const int type = model->GetModelType(false);
    if (type >= 80 && type <= 95) {
      const std::vector<CString> classes = model->GetClasses(false);
      const std::vector<int>& members = model->GetObservationClasses();
      std::printf("classes:");
      for (std::size_t k = 0; k < classes.size(); ++k) {
        int count = 0;
        for (int c : members) count += c == static_cast<int>(k) + 1 ? 1 : 0;
        std::printf("%s %s %d", k == 0 ? "" : ",", classes[k].GetString(), count);
      }
      std::printf("\n");
    }
    if (project.IsBatchProject()) {
      NCDataSet* primary = project.GetPrimaryDataSet();
      const BatchInfoVector* batches = primary != nullptr ? primary->GetBatchInfoVector() : nullptr;
      const auto* phases = primary != nullptr ? primary->GetPhaseInfoVector() : nullptr;
      std::printf("batch project: %d batches, %d phases\n", batches != nullptr ? static_cast<int>(batches->size()) : 0,
                  phases != nullptr ? static_cast<int>(phases->size()) : 0);
      std::printf("batch model: %s\n", model->IsBatchModel() ? "yes" : "no");
    }
    // Every model of the file: its class or phase, the observations it was
    // fitted on, its components, and the mother workset of its class group.
    const NCProject* nc = project.GetProject();
    for (int i = 1; nc != nullptr && i <= nc->GetNumModels(); ++i) {
      const int number = nc->GetModelNumber(i);
      const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(number));
      if (!info) continue;
      const CString phase = info->classOrPhase != 0 ? info->GetClassPhaseName(info->classOrPhase) : CString("-");
      // A class model names its group's mother workset, whose record the
      // file holds under its negative number.
      CString group;
      if (info->HasClassMother()) {
        const std::unique_ptr<ModelInfo> mother(nc->GetMotherModelInfo(info.get()));
        group = mother ? CString(", mother ") + mother->FormatMotherName() : CString(", mother missing");
      }
      std::printf("model M%d: %s, class %s, %d observations, %d components, %s%s\n", number,
                  info->GetModelType().GetString(), phase.GetString(), info->numObservations, info->SizeComponents(),
                  info->batchModel ? "batch model" : "model", group.GetString());
    }
    for (int set = 2;; ++set) {
      NCDataSet* data = project.GetDataSet(set);
      if (data == nullptr) break;
      std::printf("prediction set %d: %s, %d observations\n", set - 1, project.GetDataSetName(set, false).GetString(),
                  data->SizeObservations());
    }
    // The sources the report's pictures show: 0 the workset, 1 the whole
    // primary dataset, 2 and up the prediction sets.
    std::printf("active prediction sets:");
    for (int set : project.GetActivePredictionSets()) std::printf(" %d", set);
    std::printf("\n");
    project.Close();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "ozprojectsummary: %s\n", e.Why().GetString());
    return 1;
  }
}
