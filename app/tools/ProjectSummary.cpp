// Prints a short summary of the first model of a project file, read back
// from the file: its type, its number of components and the cumulative fit
// (R2X) and predictive ability (Q2) of its last component; then one line per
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

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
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
