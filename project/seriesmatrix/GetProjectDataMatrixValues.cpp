// The data themselves: X and Y values of a model's workset and of the
// prediction set in the three data spaces, by variable or by observation,
// the values of a dataset (reconstructed from wavelets when the project
// asks), the coded X of the prediction set, the cross-validation group and
// the date/time value of each observation.
#include <map>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "spectral/SpectralModel.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using HeldPredSet = OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>>;

// Row of each observation number, from 1.
std::map<unsigned long, int> RowsOfObservations(const NCIntegralVector<unsigned long, 0>& ids) {
  // Emplace leaves an existing key alone, so a repeated number keeps its first row: numbers 7, 9,
  // 7 give row 1 for 7 and row 2 for 9.
  std::map<unsigned long, int> rows;
  for (int i = 1; i <= ids.Size(); ++i) rows.emplace(ids[i], i);
  return rows;
}

// Column k (from 1) of the default date/time variable among the numbers,
// or 0.
int ColumnOfVariable(const NCIntegralVector<unsigned long, 0>& ids, unsigned long variable) {
  // Columns count from 1, which leaves 0 free to mean not found. Callers have to test for it
  // before they index with the result. If a number occurs twice, the leftmost column wins.
  for (int k = 1; k <= ids.Size(); ++k)
    if (ids[k] == variable) return k;
  return 0;
}

// Result j: the value of column k at the row of the j-th wanted observation,
// -99 where the data lack it.
NCDataVector<float> ValuesOfObservations(const NCIntegralVector<unsigned long, 0>& wanted,
                                         const NCIntegralVector<unsigned long, 0>& held,
                                         const NCDataMatrix<float>& data, int k) {
  // Each place starts as missing, so the loop writes just the values it finds and needs no branch
  // for an observation without a row.
  NCDataVector<float> values(wanted.Size(), -99.0f);
  // Looking rows up by number makes the order of the two lists irrelevant. Wanted 5, 9, 7 against
  // held 7, 5 with column values 1.5 and 2.5 gives 2.5, -99, 1.5.
  const std::map<unsigned long, int> rows = RowsOfObservations(held);
  for (int j = 1; j <= wanted.Size(); ++j) {
    const auto found = rows.find(wanted[j]);
    // The numbers and the matrix arrive as separate arguments, so a row or column beyond the
    // matrix is treated as missing instead of being read.
    if (found != rows.end() && found->second <= data.SizeRows() && k <= data.SizeColumns())
      values(j, data[found->second][k]);
  }
  return values;
}

}  // namespace

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarMatrix(int n, bool unscale, bool untransform,
                                                                    const ColumnTerms* terms,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // Untransforming implies unscaling, so the two flags select three spaces: both false leaves the
  // values scaled and transformed, unscale alone removes the scaling, and untransform removes both
  // whatever unscale says. The same rule is applied wherever this pair of flags is passed on.
  const Matrix values = held->GetXVariables(unscale || untransform, untransform, TriState::No, TriState::No);
  // A term's position among these terms serves as its column number in the values, so terms and
  // values have to come from the same model. Without a wanted list the model's own terms select
  // every column.
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarPSMatrix(int n, bool unscale, bool untransform,
                                                                      const ColumnTerms* terms,
                                                                      const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // Values and terms both come from the predictions object here, not from the model's workset, so
  // the columns of the result are the observations of the prediction set.
  const Matrix values = held->GetXVariables(unscale || untransform, untransform, TriState::No);
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYVarPSMatrix(int n, bool unscale, bool untransform,
                                                                      const ColumnTerms* terms,
                                                                      const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  bool direct = false;
  // The raw data of the set are neither scaled nor transformed, so they can stand in for the
  // predictions' own Y values just when both flags are set. The member flag yFromPredictions rules
  // the shortcut out, and so does a model without info.
  if (!yFromPredictions) {
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
    direct = unscale && untransform && info != nullptr && info->CanWeOptimizeYVariables(project);
  }
  const Matrix values = direct ? GetYPSVariables(*held) : held->GetYVariables(unscale || untransform, untransform);
  const ColumnTerms* all = held->GetYTerms();
  // The predictions can lack Y terms, so the pointer is tested before it is dereferenced, also
  // when the caller supplied a term list, since the list is matched against these terms.
  if (all == nullptr) throw NCError(CString("The prediction set has no Y variables."));
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, *all, terms != nullptr ? *terms : *all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYVarUntreatedMatrix(int n, const ColumnTerms* terms,
                                                                             const NCBatchModel* model) const {
  Held<NCBatchModel> held = GetBatchModelOrDefault(n, model);
  // Asked first, so that its failures show also when the result stays empty.
  const NCDataVector<float> untreated = held->GetBatchYVarDS();
  // The matrix begins with no rows but already has one column per observation, so an empty answer
  // still tells the caller how wide the data are.
  auto result = std::make_unique<Matrix>(0, untreated.Size(), -99.0f);
  const ColumnTerms* yTerms = held->GetYTerms();
  const ColumnTerms* wanted = terms != nullptr ? terms : yTerms;
  // There is one untreated vector, so a row can be given just for a single wanted term that equals
  // the model's single Y term. Two wanted terms, or a different one, leave zero rows and raise no
  // error. The size tests stand before the comparison because it reads element 1 of both lists.
  if (yTerms != nullptr && wanted != nullptr && wanted->Size() == 1 && yTerms->Size() == 1 &&
      (*wanted)[1] == (*yTerms)[1])
    result->InsertRow(1, untreated);
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYVarUntreatedPSMatrix(
    int n, const ColumnTerms* terms, const NCPLSPredictions* predictions) const {
  Held<NCPLSPredictions> held = GetPLSPredictionsOrDefault(n, predictions);
  // The values go through the same reader as the shortcut in GetYVarPSMatrix, so qualitative
  // responses and responses absent from the set are treated alike in both.
  const Matrix values = GetYPSVariables(*held);
  const ColumnTerms* all = held->GetYTerms();
  if (all == nullptr) throw NCError(CString("The prediction set has no Y variables."));
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, *all, terms != nullptr ? *terms : *all));
}

// Builds a matrix with one row per observation of the predictions and one column per Y term of the
// model, both in their own order. Callers select columns from it by term position, so a response
// without data still has to occupy its column.
NCDataMatrix<float> GetProjectDataMatrix::GetYPSVariables(const PredictivePredictions& predictions) const {
  const PredictiveModel* model = predictions.GetModel();
  const NCIntegralVector<unsigned long, 0>* observations = predictions.GetObsIDs();
  if (model == nullptr || model->GetYTerms() == nullptr || observations == nullptr)
    throw NCError(CString("Internal error in GetProjectDataMatrix::GetYPSVariables"));
  const ColumnTerms& yTerms = *model->GetYTerms();
  // An expanded qualitative response has no single column in the set.
  for (int j = 1; j <= yTerms.Size(); ++j)
    if (yTerms[j].HasQualitative()) return predictions.GetYVariables(true, true);

  // The number lists and the data below are references reached through this pointer, whose deleter
  // releases the set. It therefore has to stay in scope until the copying is finished.
  const HeldPredSet set(project->GetPredSet());
  if (set.Get() == nullptr) throw NCError(CString("Internal error in GetProjectDataMatrix::GetYPSVariables"));
  const NCIntegralVector<unsigned long, 0>& setObservations = *set->GetObsIDs();
  const NCIntegralVector<unsigned long, 0>& setVariables = *set->GetVarIDs();
  const NCDataMatrix<float>& data = *set->GetData();

  Matrix result(observations->Size(), yTerms.Size(), -99.0f);
  for (int i = 1; i <= yTerms.Size(); ++i) {
    // The set is organised by variable, not by term, so the term is traced back to its first
    // mother variable before the column is looked up.
    const int column = ColumnOfVariable(setVariables, yTerms[i].GetMotherVariable(1));
    // A response the set does not hold stays missing.
    if (column < 1 || column > data.SizeColumns()) continue;
    // The predictions' observations occur in the set in the same order.
    int j = 1;
    // One forward walk through the set serves all observations of a column. With set numbers 11,
    // 12, 13, 14 and predictions 12, 14, j stops at 2, moves on to 3 and stops at 4. Predictions
    // 14, 12 would run j past the end while seeking 12 and throw, so the common order is a
    // precondition.
    for (int k = 1; k <= observations->Size(); ++k) {
      while (j <= setObservations.Size() && setObservations[j] != (*observations)[k]) ++j;
      if (j > setObservations.Size() || j > data.SizeRows())
        throw NCError(
            CString("Internal error in GetProjectDataMatrix::GetYPSVariables: an observation of the "
                    "predictions is not in the prediction set."));
      result(k, i, data[j][column]);
      // Stepping past the matched row means that one row of the set cannot serve two observations
      // of the predictions.
      ++j;
    }
  }
  return result;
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
  // A map is used instead of a parallel walk because the caller's list may be in any order and may
  // name an observation twice, in which case its row appears twice.
  std::map<unsigned long, int> rowOf;
  for (int i = 1; i <= modelObservations.Size(); ++i) rowOf.emplace(modelObservations[i], i);
  // Rows are appended as they are found, so the result follows the caller's list: model
  // observations 4, 6, 8 and the list 8, 4 give model rows 3 and 1. An empty list gives zero rows
  // with the full width.
  Matrix result(0, values.SizeColumns(), -99.0f);
  for (unsigned long observation : observations) {
    const auto found = rowOf.find(observation);
    if (found != rowOf.end() && found->second <= values.SizeRows()) {
      result.InsertRow(result.SizeRows() + 1, values[found->second]);
      continue;
    }
    // The list's lookup answers a number it does not hold with a made-up
    // placeholder, so whether the project knows the observation is asked
    // first: a stranger is an internal error, not an observation to name.
    const NCObservations* known = project->GetObservations();
    const ObservationInfo* info = known != nullptr && known->Holds(observation) ? (*known)[observation] : nullptr;
    if (info == nullptr)
      throw NCError(
          CString("Internal error.\nTrying to get residuals for a "
                  "non existing observation."));
    // The primary identifier can be null, and a null pointer must not reach the %s below, so an
    // empty text replaces it there.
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
  // The caller's choice on reconstruction is passed through here, whereas GetXVarMatrix fixes it
  // to No. Reconstruction may change the number of columns, which is harmless to the selection
  // below because that picks rows.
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
  // The model number goes along for the error text; the rows themselves are found through the
  // observation numbers of the held model.
  return std::make_unique<Matrix>(ObservationRows(n, values, *held.owner->GetObsIDs(), *observations));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetVarDSMatrix(int dataset, const List* variables,
                                                                     const NCDataSet* dataSet) const {
  const int count = project->GetNumDataSets();
  // The index matters just when no dataset was handed in. The upper limit is the number of the
  // last dataset, not the count, and the count is tested first so that the last dataset is not
  // asked for in an empty project.
  if (dataSet == nullptr && (dataset < 1 || count < 1 || dataset > project->GetDataSetNumber(count)))
    throw NCError(CString("Illegal index for dataset"));
  Held<NCDataSet> held = GetDataSetOrDefault(dataset, dataSet);
  return std::make_unique<Matrix>(FillVariableDataSetMatrix(held->GetDataMatrix(-1), variables));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetObsDSMatrix(int dataset, const List* observations,
                                                                     const NCDataSet* dataSet) const {
  if (dataSet == nullptr && dataset < 1) throw NCError(CString("Illegal index for dataset"));
  Held<NCDataSet> held = GetDataSetOrDefault(dataset, dataSet);
  // The reconstruction needs to know which variable each column stands for, so these numbers have
  // to match the columns of the data matrix read next.
  const NCIntegralVector<unsigned long, 0> variables = held->GetVariableIDs(-1);
  Matrix rows = FillObservationDataSetMatrix(held->GetDataMatrix(-1), observations);
  const NCProjectOptions* options = project->GetProjectOptions();
  // Reconstruction needs both the project option and a wavelet model. If either is absent, the
  // rows go back as stored.
  if (options == nullptr || !options->IsReconstructWavelets()) return std::make_unique<Matrix>(rows);
  const Held<SpectralModel> filter = GetSpectralModel();
  const WCSModel* wavelets = filter.Get() != nullptr ? filter->GetWCSModel() : nullptr;
  if (wavelets == nullptr) return std::make_unique<Matrix>(rows);
  if (rows.SizeRows() == 0) {
    // Still one column per variable of the reconstructed spectrum.
    const std::unique_ptr<WaveletReconstructor::IDVector> spectrumVariables(
        WaveletReconstructor::ReconstructVariableNames(wavelets, &variables, false));
    return std::make_unique<Matrix>(0, spectrumVariables != nullptr ? spectrumVariables->Size() : 0, -99.0f);
  }
  // The width of a spectrum is unknown until the first one has been reconstructed, so the matrix
  // is created inside the loop. The case of no rows has already returned, so the pointer is set by
  // the time it is handed back.
  std::unique_ptr<Matrix> spectra;
  for (int r = 1; r <= rows.SizeRows(); ++r) {
    const NCDataVector<float> row = rows[r];
    const std::unique_ptr<NCDataVector<float>> spectrum(WaveletReconstructor::ReconstructVector(
        wavelets, WaveletReconstructor::Unscaled, &row, &variables, nullptr, nullptr));
    // All rows share one matrix, so a spectrum of another length than the first is rejected before
    // it is inserted.
    if (spectrum == nullptr || (spectra != nullptr && spectrum->Size() != spectra->SizeColumns()))
      throw NCError(CString("The observation could not be reconstructed from its wavelets."));
    if (spectra == nullptr) spectra = std::make_unique<Matrix>(0, spectrum->Size(), -99.0f);
    spectra->InsertRow(r, *spectrum);
  }
  return spectra;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCodedXVarPSMatrix(int n, const List* rows,
                                                                           const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  const Matrix coded = held->GetCodedXMatrix();
  const int variables = coded.SizeColumns();
  const std::shared_ptr<const List> walk = ListOrRange(1, variables, rows);
  // The coded matrix has observations as rows and is turned here: 5 observations by 3 coded
  // variables with the list 3, 1 give a 2 by 5 result whose first row is coded column 3.
  auto result = std::make_unique<Matrix>(static_cast<int>(walk->size()), coded.SizeRows(), -99.0f);
  int i = 0;
  for (int v : *walk) {
    ++i;
    // The numbers may come from the caller, so each is checked before it is used as a column
    // index. One bad number fails the whole request.
    if (v < 1 || v > variables) {
      CString text;
      text.Format("Coded variable %i of the prediction set does not exist; there are %i.", v, variables);
      throw NCError(text);
    }
    for (int o = 1; o <= coded.SizeRows(); ++o) (*result)(i, o, coded[o][v]);
  }
  return result;
}

NCDataVector<float> GetProjectDataMatrix::GetDateTimeVector(int n, const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // This vector of missing values is itself the answer when the project has no default date/time
  // variable or the model has no observation numbers. Neither case is an error.
  NCDataVector<float> values(held->SizeObservations(), -99.0f);
  const NCVariables* variables = project->GetVariables();
  const DateTimeVariableInfo* dateTime = variables != nullptr ? variables->GetDefaultTimeVariable() : nullptr;
  if (dateTime == nullptr || held->GetObsIDs() == nullptr) return values;
  const Held<NCDataSet> primary = GetDataSet(1);
  const NCIntegralVector<unsigned long, 0> columns = primary->GetVariableIDs(-1);
  const int k = ColumnOfVariable(columns, dateTime->GetUniqueID());
  // Once a default date/time variable exists, dataset 1 is expected to hold it. A missing column
  // is therefore an internal error, while a single observation absent from that dataset just
  // yields -99.
  if (k == 0 || primary->GetObsIDs() == nullptr)
    throw NCError(CString("Internal error in GetProjectDataMatrix::GetDateTimeVector"));
  return ValuesOfObservations(*held->GetObsIDs(), *primary->GetObsIDs(), primary->GetDataMatrix(-1), k);
}

NCDataVector<float> GetProjectDataMatrix::GetDateTimePSVector(int n, const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  NCDataVector<float> values(held->SizeObservations(), -99.0f);
  const NCVariables* variables = project->GetVariables();
  const DateTimeVariableInfo* dateTime = variables != nullptr ? variables->GetDefaultTimeVariable() : nullptr;
  if (dateTime == nullptr || held->GetObsIDs() == nullptr) return values;
  const HeldPredSet set(project->GetPredSet());
  // A missing prediction set is folded into the column result 0, so one test below covers both it
  // and a set without the date/time variable.
  const int k = set.Get() != nullptr ? ColumnOfVariable(*set->GetVarIDs(), dateTime->GetUniqueID()) : 0;
  if (k == 0) throw NCError(CString("Internal error in GetProjectDataMatrix::GetDateTimePSVector"));
  return ValuesOfObservations(*held->GetObsIDs(), *set->GetObsIDs(), *set->GetData(), k);
}

NCDataVector<float> GetProjectDataMatrix::GetCVGroupsVector(int n) const {
  int groups = 0;
  const NCIntegralVector<int, -99> fromZero = project->GetCVGroupsVector(n, groups);
  NCDataVector<float> fromOne(fromZero.Size(), -99.0f);
  // The project numbers the groups from 0 and the result numbers them from 1, so group 0 is shown
  // as 1 and group 6 as 7.
  for (int i = 1; i <= fromZero.Size(); ++i) fromOne(i, static_cast<float>(fromZero[i] + 1));
  return fromOne;
}
