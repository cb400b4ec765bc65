#include "app/projectdata/DerivedVectors.h"

#include <cmath>
#include <map>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/VectorSupport.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCDataMatrix.h"

using namespace ozvectors;

namespace derivedvectors_local {

const std::uint32_t kIs2 = OzProjectData::UsesIndexes2;
const bool registered = RegisterPrototype<ProjectNumVector>(0, VECT_NOT_SET, 5, 0) &&
                        RegisterPrototype<ProjectYVarResVector>(1, VECT_X_OBS, 1, kI1, true) &&
                        RegisterPrototype<ProjectRMSEEVector>(1, VECT_X_OBS, 5, kC1 | kPS, true) &&
                        RegisterPrototype<ProjectRMSEPVector>(1, VECT_X_OBS, 5, kC1 | kPS, true) &&
                        RegisterPrototype<ProjectXObsAvgVector>(2, VECT_X_VAR, 5, kPS | kIs1) &&
                        RegisterPrototype<ProjectWaveCorrVector>(1, VECT_X_OBS, 5, kPS | kIs1 | kIs2) &&
                        RegisterPrototype<ProjectWaveCorrPSVector>(1, VECT_X_OBS, 5, kPS | kIs1 | kIs2);

constexpr float kNoValue = -99.0f;
bool HasValue(float v) { return v != kNoValue && std::isfinite(v); }
bool AllObservations(const std::vector<int>& list) { return list.empty() || (list.size() == 1 && list[0] == -1); }

std::unique_ptr<OzProjectData> Request(const char* name, const OzProjectData& from) {
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create(name));
  if (!request) throw Exception("Could not get the project");
  request->mbConnectedProject = from.mbConnectedProject;
  return request;
}

void CheckRows(const std::vector<int>& rows, int count) {
  for (int r : rows)
    if (r < 1 || r > count) throw Exception("Observation index out of range.");
}

}  // namespace derivedvectors_local
using namespace derivedvectors_local;

OZ_VECTOR_NAME(ProjectNumVector, "Num")
OZ_VECTOR_NAME(ProjectYVarResVector, "YVarRes")
OZ_VECTOR_NAME(ProjectRMSEEVector, "RMSEE")
OZ_VECTOR_NAME(ProjectRMSEPVector, "RMSEP")
OZ_VECTOR_NAME(ProjectXObsAvgVector, "XObsAvg")
OZ_VECTOR_NAME(ProjectWaveCorrVector, "WaveCorr")
OZ_VECTOR_NAME(ProjectWaveCorrPSVector, "WaveCorrPS")
OZ_SINGLE_INDEX_NONE(ProjectNumVector)
OZ_SINGLE_INDEX_INDEX1(ProjectYVarResVector)
OZ_SINGLE_INDEX_NONE(ProjectRMSEEVector)
OZ_SINGLE_INDEX_NONE(ProjectRMSEPVector)
OZ_SINGLE_INDEX_NONE(ProjectXObsAvgVector)
OZ_SINGLE_INDEX_NONE(ProjectWaveCorrVector)
OZ_SINGLE_INDEX_NONE(ProjectWaveCorrPSVector)

// The point numbers are made where the series are drawn.
std::unique_ptr<ProjectData> ProjectNumVector::GetData() { return nullptr; }

std::unique_ptr<ProjectData> ProjectYVarResVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  Validate(1);
  const int yTerms = predictive->SizeYTerms();
  if (miIndex1 > yTerms) miIndex1 = yTerms;
  const int components = predictive->GetComponents();
  GetProjectData data(context.project, nullptr);
  if (miIndex1 < 1) return data.GetYVarRes(context.activeModel, components, true, true, nullptr, TriState::State(2));
  std::unique_ptr<ColumnTerms> one = OneTerm(predictive->GetYTerms(), miIndex1);
  return data.GetYVarRes(context.activeModel, components, true, true, one.get(), TriState::State(2));
}

std::unique_ptr<ProjectData> ProjectRMSEEVector::GetData() {
  Context context(*this, kLookup);
  if (dynamic_cast<const NCPLSModel*>(context.TakeModel()) == nullptr) throw Exception("The model is not a PLS model");
  Validate(1);
  const std::list<int> components = One(ResolveComponent(miComponent1));
  return GetProjectData(context.project, nullptr).GetRMSEE(context.activeModel, &components);
}

std::unique_ptr<ProjectData> ProjectRMSEPVector::GetData() {
  Context context(*this, kLookupStop);
  context.Predictive();
  Validate(1);
  const std::list<int> components = One(ResolveComponent(miComponent1));
  NCPredictions* predictions = GetPredictions(miPredictionSet);
  struct Release {
    NCPredictions* p;
    ~Release() {
      if (p != nullptr) p->DecrementUseCount();
    }
  } release{predictions};
  return GetProjectData(context.project, predictions).GetRMSEP(context.activeModel, &components);
}

std::unique_ptr<ProjectData> ProjectXObsAvgVector::GetData() {
  std::unique_ptr<OzProjectData> obs = Request("ObsDS", *this);
  if (miPredictionSet > 1) obs->miPredictionSet = miPredictionSet;
  Context context(*this, kLookup);
  std::unique_ptr<ProjectData> o = obs->GetData();
  if (!o) return nullptr;
  if (AllObservations(mIndexes1)) {
    mIndexes1.clear();
    for (int r = 1; r <= o->SizeRows(); ++r) mIndexes1.push_back(r);
  }
  CheckRows(mIndexes1, o->SizeRows());
  NCDataMatrix<float> values(1, o->SizeColumns(), kNoValue);
  for (int i = 1; i <= o->SizeColumns(); ++i) {
    if (mIndexes1.size() == 1) {
      values(1, i, o->GetData(mIndexes1.front(), i));
      continue;
    }
    double sum = 0.0;
    int count = 0;
    for (int r : mIndexes1) {
      const float v = o->GetData(r, i);
      if (!HasValue(v)) continue;
      sum += v;
      ++count;
    }
    if (count > 0) values(1, i, static_cast<float>(sum / count));
  }
  return std::make_unique<ProjectData>(RowIDs("XObsAvg", context.project), o->GetColumnIDs(), values);
}

std::unique_ptr<ProjectData> ProjectWaveCorrVector::GetData() {
  Context context(*this, kLookup);
  OzmiraProject* object = GetProjectObject();
  if (object == nullptr) throw Exception(kLookup);
  std::unique_ptr<OzProjectData> profiles = Request(miPredictionSet < 2 ? "XObs" : "ObsDS", *this);
  if (miPredictionSet >= 2) profiles->miPredictionSet = miPredictionSet;
  std::unique_ptr<OzProjectData> reference = Request("XObsAvg", *this);
  reference->mIndexes1 = mIndexes1;
  std::unique_ptr<ProjectData> p = profiles->GetData();
  std::unique_ptr<ProjectData> a = reference->GetData();
  if (!p || !a || a->SizeRows() < 1) return nullptr;
  std::vector<int> chosen = mIndexes2;
  if (AllObservations(chosen)) {
    chosen.clear();
    for (int r = 1; r <= p->SizeRows(); ++r) chosen.push_back(r);
  }
  CheckRows(chosen, p->SizeRows());
  // The reference runs over every variable of the dataset, the profiles
  // over the model's X variables only: pair them by variable identifier.
  std::map<unsigned long, int> referenceColumn;
  for (int k = 1; k <= a->SizeColumns(); ++k) referenceColumn[a->GetColumnIDs().GetColumnID(k)] = k;
  std::vector<std::pair<int, int>> pairs;  // profile column, reference column
  for (int k = 1; k <= p->SizeColumns(); ++k) {
    const auto found = referenceColumn.find(p->GetColumnIDs().GetColumnID(k));
    if (found != referenceColumn.end() && found->first != 0) pairs.emplace_back(k, found->second);
  }
  double sa = 0.0;
  for (const auto& [pk, ak] : pairs) {
    const float v = a->GetData(1, ak);
    if (HasValue(v)) sa += static_cast<double>(v) * v;
  }
  NCDataMatrix<float> values(1, static_cast<int>(chosen.size()), kNoValue);
  for (std::size_t c = 0; c < chosen.size(); ++c) {
    const int r = chosen[c];
    double q = 0.0, sr = 0.0;
    for (const auto& [pk, ak] : pairs) {
      const float x = p->GetData(r, pk), y = a->GetData(1, ak);
      if (HasValue(x)) sr += static_cast<double>(x) * x;
      if (HasValue(x) && HasValue(y)) q += static_cast<double>(x) * y;
    }
    if (sa > 0.0 && sr > 0.0) values(1, static_cast<int>(c) + 1, static_cast<float>(q / std::sqrt(sa * sr)));
  }
  // Observation identifiers of the dataset the profiles come from.
  const int dataset = miPredictionSet < 2 ? 1 : context.project->GetDataSetNumber(miPredictionSet);
  NCDataSet* dataSet = context.project->GetDataSet(dataset);
  if (dataSet == nullptr) throw Exception(kLookup);
  const NCIntegralVector<unsigned long, 0> ids = *dataSet->GetObsIDs();
  dataSet->DecrementUseCount();
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  ColumnIDs::Numbers numbers;
  for (int r : chosen) {
    const int row = miPredictionSet < 2 && model ? model->ModelToDatasetObservation(r, 0) : r;
    // An observation without a dataset row has no identifier to show.
    numbers.push_back(row >= 1 && row <= ids.Size() ? ids[row] : 0);
  }
  return std::make_unique<ProjectData>(RowIDs("Wavelength Correlation", context.project),
                                       ColumnIDs(ColumnIDs::ObsDSSource, numbers, context.project, context.activeModel),
                                       values);
}

std::unique_ptr<ProjectData> ProjectWaveCorrPSVector::GetData() {
  std::unique_ptr<OzProjectData> request = Request("WaveCorr", *this);
  request->miPredictionSet = miPredictionSet;
  request->mIndexes1 = mIndexes1;
  request->mIndexes2 = mIndexes2;
  return request->GetData();
}
