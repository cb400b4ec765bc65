// The data themselves: X and Y values of a model's workset in the three
// data spaces, by variable or by observation, the values of a dataset, and
// the cross-validation group of each workset observation.
#include <map>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "workset/spec/ColumnTerms.h"

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarMatrix(int n, bool unscale, bool untransform,
                                                                    const ColumnTerms* terms,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const Matrix values = held->GetXVariables(unscale || untransform, untransform, TriState::No, TriState::No);
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYVarMatrix(int n, bool unscale, bool untransform,
                                                                    const ColumnTerms* terms,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const Matrix values = held->GetYVariables(unscale || untransform, untransform);
  const ColumnTerms& all = *held->GetYTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

NCDataMatrix<float> GetProjectDataMatrix::ObservationRows(int n, const Matrix& values,
                                                          const NCIntegralVector<unsigned long, 0>& modelObservations,
                                                          const std::list<unsigned long>& observations) const {
  std::map<unsigned long, int> rowOf;
  for (int i = 1; i <= modelObservations.Size(); ++i) rowOf.emplace(modelObservations[i], i);
  Matrix result(0, values.SizeColumns(), -99.0f);
  for (unsigned long observation : observations) {
    const auto found = rowOf.find(observation);
    if (found != rowOf.end() && found->second <= values.SizeRows()) {
      result.InsertRow(result.SizeRows() + 1, values[found->second]);
      continue;
    }
    const NCObservations* known = project->GetObservations();
    const ObservationInfo* info = known != nullptr ? (*known)[observation] : nullptr;
    if (info == nullptr)
      throw NCError(
          CString("Internal error.\nTrying to get residuals for a "
                  "non existing observation."));
    const char* name = info->GetUserID(1);
    CString text;
    text.Format(
        "Error when trying to get the residuals for observation %s, model %d.\n"
        "The observation is not present in the model.",
        name != nullptr ? name : "", n);
    throw NCError(text);
  }
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXObsMatrix(int n, bool unscale, bool untransform,
                                                                    const std::list<unsigned long>* observations,
                                                                    const ProjectionModel* model,
                                                                    TriState::State reconstruct) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  Matrix values = held->GetXVariables(unscale || untransform, untransform, TriState::No, reconstruct);
  if (observations == nullptr) return std::make_unique<Matrix>(values);
  return std::make_unique<Matrix>(ObservationRows(n, values, *held->GetObsIDs(), *observations));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYObsMatrix(int n, bool unscale, bool untransform,
                                                                    const std::list<unsigned long>* observations,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  Matrix values = held->GetYVariables(unscale || untransform, untransform);
  if (observations == nullptr) return std::make_unique<Matrix>(values);
  return std::make_unique<Matrix>(ObservationRows(n, values, *held.owner->GetObsIDs(), *observations));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVarDSMatrix(int dataset, const List* variables,
                                                                     const NCDataSet* dataSet) const {
  const int count = project->GetNumDataSets();
  if (dataSet == nullptr && (dataset < 1 || count < 1 || dataset > project->GetDataSetNumber(count)))
    throw NCError(CString("Illegal index for dataset"));
  Held<NCDataSet> held = GetDataSetOrDefault(dataset, dataSet);
  return std::make_unique<Matrix>(FillVariableDataSetMatrix(held->GetDataMatrix(-1), variables));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetObsDSMatrix(int dataset, const List* observations,
                                                                     const NCDataSet* dataSet) const {
  if (dataSet == nullptr && dataset < 1) throw NCError(CString("Illegal index for dataset"));
  Held<NCDataSet> held = GetDataSetOrDefault(dataset, dataSet);
  return std::make_unique<Matrix>(FillObservationDataSetMatrix(held->GetDataMatrix(-1), observations));
}

NCDataVector<float> GetProjectDataMatrix::GetCVGroupsVector(int n) const {
  int groups = 0;
  const NCIntegralVector<int, -99> fromZero = project->GetCVGroupsVector(n, groups);
  NCDataVector<float> fromOne(fromZero.Size(), -99.0f);
  for (int i = 1; i <= fromZero.Size(); ++i) fromOne(i, static_cast<float>(fromZero[i] + 1));
  return fromOne;
}
