#include "app/projectdata/DatasetSliceVectors.h"

#include <algorithm>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/VectorSupport.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/predictions/NCPredictions.h"
#include "platform/classlib/CString.h"

using namespace ozvectors;

namespace datasetslicevectors_local {
const bool registered = RegisterPrototype<ProjectVarDSVector>(1, VECT_OBS_DS, 3, kIs1) &&
                        RegisterPrototype<ProjectObsDSVector>(2, VECT_VAR_DS, 4, kIs1 | kPS) &&
                        RegisterPrototype<ProjectXObsVector>(2, VECT_X_VAR, 4, kIs1 | kPS | kCP) &&
                        RegisterPrototype<ProjectXObsPSVector>(2, VECT_VAR_DS, 4, kIs1 | kPS | kCP);
}  // namespace datasetslicevectors_local
using namespace datasetslicevectors_local;

OZ_VECTOR_NAME(ProjectVarDSVector, "VarDS")
OZ_VECTOR_NAME(ProjectObsDSVector, "ObsDS")
OZ_VECTOR_NAME(ProjectXObsVector, "XObs")
OZ_VECTOR_NAME(ProjectXObsPSVector, "XObsPS")
OZ_SINGLE_INDEX_LIST(ProjectVarDSVector)
OZ_SINGLE_INDEX_LIST(ProjectObsDSVector)
OZ_SINGLE_INDEX_LIST(ProjectXObsVector)
OZ_SINGLE_INDEX_LIST(ProjectXObsPSVector)

std::unique_ptr<ProjectData> ProjectVarDSVector::GetData() {
  Context context(*this, kLookup);
  const int dataset = miPredictionSet > 0 ? context.project->GetDataSetNumber(miPredictionSet) : 1;
  // Stored lists are checked at both ends before they reach the accessor.
  if (!mIndexes1.empty()) {
    NCDataSet* held = dataset > 0 ? context.project->GetDataSet(dataset) : nullptr;
    const int count = held != nullptr ? held->SizeVariables() : 0;
    if (held != nullptr) held->DecrementUseCount();
    for (int variable : mIndexes1)
      if (variable < 1 || variable > count) throw Exception("Variable index is out of range.");
  }
  const std::list<int> variables(mIndexes1.begin(), mIndexes1.end());
  return GetProjectData(context.project, nullptr)
      .GetVarDS(dataset, variables.empty() ? nullptr : &variables, 0, 0);
}

std::unique_ptr<ProjectData> ProjectObsDSVector::GetData() {
  Context context(*this, kLookup);
  if (context.TakeModel() == nullptr) return nullptr;
  int dataset = 1;
  if (miPredictionSet > 1) {
    NCPredictions* predictions = GetPredictions(miPredictionSet);
    if (predictions == nullptr) return nullptr;
    predictions->DecrementUseCount();
    dataset = context.project->GetDataSetNumber(miPredictionSet);
  }
  const std::list<int> observations = BuildObservationList(mIndexes1, true);
  return GetProjectData(context.project, nullptr)
      .GetObsDS(dataset, observations.empty() ? nullptr : &observations);
}

std::unique_ptr<ProjectData> ProjectXObsVector::GetData() {
  Context context(*this, kLookup);
  OzmiraProject* object = GetProjectObject();
  if (object == nullptr) throw Exception(kLookup);
  const int position = miPredictionSet == 0 ? 1 : miPredictionSet;
  const int dataset = context.project->GetDataSetNumber(position);
  if (dataset < 1) {
    CString text;
    text.Format("The requested dataset at index %d does not exist.", position);
    throw Exception(text);
  }
  const std::list<int> chosen = BuildObservationList(mIndexes1, false);
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  if (!model || model->GetModel() == nullptr) throw Exception("The model could not be found.");
  std::list<int> observations;
  if (position == 1) {
    const int count = model->GetModel()->GetObsIDs() != nullptr ? model->GetModel()->GetObsIDs()->Size() : 0;
    for (int i = 1; i <= count; ++i)
      if (chosen.empty() || std::find(chosen.begin(), chosen.end(), i) != chosen.end())
        observations.push_back(model->ModelToDatasetObservation(i, 0));
  } else {
    observations = chosen;
  }
  // The model's X variables among the dataset's variables, in term order.
  NCDataSet* primary = context.project->GetDataSet(1);
  if (primary == nullptr) throw Exception("The requested dataset at index 1 does not exist.");
  const NCIntegralVector<unsigned long, 0> variableIDs = primary->GetVariableIDs(-1);
  primary->DecrementUseCount();
  std::vector<int> qualitative;
  const bool spectral = object->HasSpectralFilter();
  if (spectral) object->GetQualitativeVariableNames(&qualitative);
  ColumnIDs::Numbers kept;
  // One row of names per identifier row, one name per X term.
  const int terms = model->GetXVariables().empty() ? 0 : static_cast<int>(model->GetXVariables().front().size());
  for (int term = 1; term <= terms; ++term) {
    const std::vector<int> sources = model->GetXTermNames(term, true);
    if (sources.empty()) continue;
    const int variable = sources.front();
    if (spectral && std::find(qualitative.begin(), qualitative.end(), variable) != qualitative.end()) continue;
    if (variable >= 1 && variable <= variableIDs.Size()) kept.push_back(variableIDs[variable]);
  }
  const ColumnIDs columns(ColumnIDs::VarDSSource, kept, context.project, context.activeModel);
  std::unique_ptr<ProjectData> all = GetProjectData(context.project, nullptr)
                                         .GetObsDS(dataset, observations.empty() ? nullptr : &observations);
  return all ? all->UseOnly(columns) : nullptr;
}

std::unique_ptr<ProjectData> ProjectXObsPSVector::GetData() {
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("XObs"));
  if (!request) return nullptr;
  request->miPredictionSet = miPredictionSet;
  request->mIndexes1 = mIndexes1;
  request->mbConnectedProject = mbConnectedProject;
  return request->GetData();
}
