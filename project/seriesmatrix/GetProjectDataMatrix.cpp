#include "project/seriesmatrix/GetProjectDataMatrix.h"

#include "dataset/dataset/NCDataSet.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr float kMissingCell = -99.0f;

[[noreturn]] void ThrowForModel(const char* format, int n) {
  CString text;
  text.Format(format, n);
  throw NCError(text);
}

[[noreturn]] void ThrowForModelTwice(const char* format, int n) {
  CString text;
  text.Format(format, n, n);
  throw NCError(text);
}

constexpr const char* kModelMissing = "Model %i does not exist.";

// The standard errors of one component as a matrix of one row.
NCDataMatrix<float> SingleRowMatrix(const NCDataVector<float>& values) {
  NCDataMatrix<float> row(0, values.Size(), kMissingCell);
  row.InsertRow(1, values);
  return row;
}

// The columns of right appended to left, row by row.
NCDataMatrix<float> SideBySide(const NCDataMatrix<float>& left, const NCDataMatrix<float>& right) {
  NCDataMatrix<float> joint(left);
  joint.ConcatColumns(right);
  return joint;
}

NCDataVector<float> JoinedVectors(const NCDataVector<float>& left, const NCDataVector<float>& right) {
  NCDataVector<float> joint(left);
  for (int i = 1; i <= right.Size(); ++i) joint.push_back(right[i]);
  return joint;
}

std::unique_ptr<NCDataMatrix<float>> Owned(NCDataMatrix<float> values) {
  return std::make_unique<NCDataMatrix<float>>(values);
}

}  // namespace

GetProjectDataMatrix::GetProjectDataMatrix(const NCProject* project, const NCPredictions* predictions,
                                           bool yFromPredictions)
    : yFromPredictions(yFromPredictions), project(project), externalPredictions(predictions) {}

GetProjectDataMatrix::~GetProjectDataMatrix() {
  if (externalPredictions != nullptr) externalPredictions->DecrementUseCount();
}

// ------------------------------------------------------------------ models

GetProjectDataMatrix::Held<ProjectionModel> GetProjectDataMatrix::GetProjectionModel(int n) const {
  const ProjectionModel* model = project->GetModel(n);
  if (model == nullptr) ThrowForModel(kModelMissing, n);
  return Held<ProjectionModel>(model);
}

GetProjectDataMatrix::Held<ProjectionModel> GetProjectDataMatrix::GetProjectionModelOrDefault(
    int n, const ProjectionModel* model) const {
  if (model == nullptr) return GetProjectionModel(n);
  model->IncrementUseCount();
  return Held<ProjectionModel>(model);
}

template <class T>
GetProjectDataMatrix::Held<T> GetProjectDataMatrix::ModelOfKind(int n, const char* format) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const T* typed = dynamic_cast<const T*>(model.Get());
  // The held model releases its use on the way out.
  if (typed == nullptr) ThrowForModel(format, n);
  typed->IncrementUseCount();
  return Held<T>(typed);
}

GetProjectDataMatrix::Held<NCBatchModel> GetProjectDataMatrix::GetBatchModel(int n) const {
  return ModelOfKind<NCBatchModel>(n, "Model %i is not a batch model.");
}

GetProjectDataMatrix::Held<NCPCModel> GetProjectDataMatrix::GetPCModel(int n) const {
  return ModelOfKind<NCPCModel>(n, "Model %i is not a PC model.");
}

GetProjectDataMatrix::Held<NCPCModel> GetProjectDataMatrix::GetPCModelOrDefault(int n, const NCPCModel* model) const {
  if (model == nullptr) return GetPCModel(n);
  model->IncrementUseCount();
  return Held<NCPCModel>(model);
}

GetProjectDataMatrix::Held<NCPLSModel> GetProjectDataMatrix::GetPLSModel(int n) const {
  return ModelOfKind<NCPLSModel>(n, "Model %i is not a PLS or OPLS model");
}

GetProjectDataMatrix::Held<NCPLSModel> GetProjectDataMatrix::GetPLSModelOrDefault(int n,
                                                                                  const NCPLSModel* model) const {
  if (model == nullptr) return GetPLSModel(n);
  model->IncrementUseCount();
  return Held<NCPLSModel>(model);
}

GetProjectDataMatrix::Held<NCO2PLSModel> GetProjectDataMatrix::GetO2PLSModel(int n) const {
  return ModelOfKind<NCO2PLSModel>(n, "Model %i is not an OPLS/O2PLS model");
}

GetProjectDataMatrix::HeldPredictive GetProjectDataMatrix::GetPredictiveModel(int n) const {
  HeldPredictive held;
  held.owner = GetProjectionModel(n);
  held.model = held.owner->GetPredictiveModel();
  if (held.model == nullptr) ThrowForModel("Model %i is not a PLS model.", n);
  return held;
}

GetProjectDataMatrix::HeldPredictive GetProjectDataMatrix::GetPredictiveModelOrDefault(
    int n, const PredictiveModel* model) const {
  if (model == nullptr) return GetPredictiveModel(n);
  // Every predictive model is part of a projection model, which counts the
  // uses.
  const auto* owner = dynamic_cast<const ProjectionModel*>(model);
  if (owner == nullptr) ThrowForModel("Model %i is not a PLS model.", n);
  owner->IncrementUseCount();
  HeldPredictive held;
  held.owner = Held<ProjectionModel>(owner);
  held.model = model;
  return held;
}

GetProjectDataMatrix::Held<NCDataSet> GetProjectDataMatrix::GetDataSet(int n) const {
  const NCDataSet* dataSet = project->GetDataSet(n);
  if (dataSet == nullptr) {
    if (n == 1) throw NCError(CString("The primary dataset could not be loaded."));
    CString text;
    text.Format("Dataset %d could not be loaded.", n);
    throw NCError(text);
  }
  return Held<NCDataSet>(dataSet);
}

GetProjectDataMatrix::Held<NCDataSet> GetProjectDataMatrix::GetDataSetOrDefault(int n, const NCDataSet* dataSet) const {
  if (dataSet == nullptr) return GetDataSet(n);
  dataSet->IncrementUseCount();
  return Held<NCDataSet>(dataSet);
}

// ------------------------------------------------------------ predictions

GetProjectDataMatrix::Held<NCPredictions> GetProjectDataMatrix::GetPredictions(int n, bool trimToPhase) const {
  if (externalPredictions != nullptr && externalPredictions->GetModelNumber() == n) {
    externalPredictions->IncrementUseCount();
    return Held<NCPredictions>(externalPredictions);
  }
  const NCPredictions* predictions = project->GetPredictions(n, trimToPhase);
  if (predictions == nullptr) ThrowForModel("The predictionset was not/could not be calculated for model %i.", n);
  return Held<NCPredictions>(predictions);
}

GetProjectDataMatrix::Held<NCPredictions> GetProjectDataMatrix::GetPredictionsOrDefault(
    int n, const NCPredictions* predictions) const {
  if (predictions == nullptr) return GetPredictions(n, true);
  predictions->IncrementUseCount();
  return Held<NCPredictions>(predictions);
}

template <class T>
GetProjectDataMatrix::Held<T> GetProjectDataMatrix::PredictionsOfKind(int n, const char* format,
                                                                      bool numberTwice) const {
  Held<NCPredictions> predictions = GetPredictions(n, true);
  const T* typed = dynamic_cast<const T*>(predictions.Get());
  if (typed == nullptr) {
    if (numberTwice) ThrowForModelTwice(format, n);
    ThrowForModel(format, n);
  }
  typed->IncrementUseCount();
  return Held<T>(typed);
}

GetProjectDataMatrix::Held<PredictivePredictions> GetProjectDataMatrix::GetPredictivePredictions(int n) const {
  return PredictionsOfKind<PredictivePredictions>(n, "Model %i is not a PLS or OPLS/O2PLS model.", false);
}

GetProjectDataMatrix::Held<NCPLSPredictions> GetProjectDataMatrix::GetPLSPredictions(int n) const {
  return PredictionsOfKind<NCPLSPredictions>(n,
                                             "Could not get predicted values for model %i. Model %i is not a PLS "
                                             "model.",
                                             true);
}

GetProjectDataMatrix::Held<PredictivePredictions> GetProjectDataMatrix::GetPredictivePredictionsOrDefault(
    int n, const PredictivePredictions* predictions) const {
  if (predictions == nullptr) return GetPredictivePredictions(n);
  predictions->IncrementUseCount();
  return Held<PredictivePredictions>(predictions);
}

// ----------------------------------------------------------------- counts

int GetProjectDataMatrix::GetNumComp(int n) const {
  const int count = project->GetNumComponents(n);
  if (count < 0) ThrowForModel(kModelMissing, n);
  return count;
}

float GetProjectDataMatrix::GetcvSEDF(int n, int a) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  return static_cast<float>(model->GetCVStdDevDF(a));
}

int GetProjectDataMatrix::GetModelNumObs(int n) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const NCIntegralVector<unsigned long, 0>* ids = model->GetObsIDs();
  return ids == nullptr ? 0 : ids->Size();
}

int GetProjectDataMatrix::GetCVNumVectors(int n) const {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  return info == nullptr ? 0 : static_cast<int>(info->cvRounds);
}

CString GetProjectDataMatrix::GetModelName(int n) const {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (info == nullptr) ThrowForModel(kModelMissing, n);
  return info->name;
}

CString GetProjectDataMatrix::GetModelTitle(int n) const {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (info == nullptr) ThrowForModel(kModelMissing, n);
  return info->GetDescription();
}

int GetProjectDataMatrix::GetModelNumXVar(int n, bool skipQualitative) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return 0;
  const OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>> held(pipe);
  const auto variables = pipe->GetXVariables(skipQualitative);
  return variables == nullptr ? 0 : static_cast<int>(variables->size());
}

int GetProjectDataMatrix::GetModelNumYVar(int n) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return 0;
  const OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>> held(pipe);
  const auto variables = pipe->GetYVariables();
  return variables == nullptr ? 0 : static_cast<int>(variables->size());
}

// -------------------------------------------------------------- selection

NCDataMatrix<float> GetProjectDataMatrix::SelectColumns(const Matrix& values, const ColumnTerms& all,
                                                        const ColumnTerms& wanted) {
  Matrix result(values.SizeRows(), wanted.Size(), kMissingCell);
  for (int i = 1; i <= wanted.Size(); ++i) {
    const int p = all[wanted[i]];
    if (p < 1 || p > values.SizeColumns()) continue;
    for (int r = 1; r <= values.SizeRows(); ++r) result(r, i, values[r][p]);
  }
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::SelectColumnsAndTranspose(const Matrix& values, const ColumnTerms& all,
                                                                    const ColumnTerms& wanted) {
  const Matrix selected = SelectColumns(values, all, wanted);
  Matrix result(selected.SizeColumns(), selected.SizeRows(), kMissingCell);
  for (int r = 1; r <= selected.SizeRows(); ++r)
    for (int c = 1; c <= selected.SizeColumns(); ++c) result(c, r, selected[r][c]);
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::FillVariableDataSetMatrix(const Matrix& values, const List* variables) {
  std::shared_ptr<const List> walk = ListOrRange(1, values.SizeColumns(), variables);
  Matrix result(static_cast<int>(walk->size()), values.SizeRows(), kMissingCell);
  int i = 0;
  for (int v : *walk) {
    ++i;
    if (v < 1 || v > values.SizeColumns()) continue;
    for (int o = 1; o <= values.SizeRows(); ++o) result(i, o, values[o][v]);
  }
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::FillObservationDataSetMatrix(const Matrix& values, const List* observations) {
  if (observations == nullptr || observations->empty()) return values;
  return FillMatrix(values, observations);
}

std::shared_ptr<const std::list<int>> GetProjectDataMatrix::ListOrRange(int first, int last, const List* list) {
  if (list != nullptr) return std::shared_ptr<const List>(list, [](const List*) {});
  auto range = std::make_shared<List>();
  for (int k = first; k <= last; ++k) range->push_back(k);
  return range;
}

NCDataMatrix<float> GetProjectDataMatrix::FillMatrix(const Matrix& full, const List* rows) {
  if (rows == nullptr) return full;
  Matrix result(static_cast<int>(rows->size()), full.SizeColumns(), kMissingCell);
  int i = 0;
  for (int k : *rows) {
    ++i;
    if (k >= 1 && k <= full.SizeRows()) result.SetRow(i, full[k]);
  }
  return result;
}

// ------------------------------------------------------- component matrices

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTMatrix(int n, const List* comps,
                                                                 const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return Owned(FillMatrix(held->GetT(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTPSMatrix(int n, const List* comps,
                                                                   const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  return Owned(FillMatrix(held->GetTprim(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetUMatrix(int n, const List* comps,
                                                                 const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  return Owned(FillMatrix(o2pls != nullptr ? o2pls->GetURotated() : held->GetU(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPMatrix(int n, const List* comps, TriState::State reconstruct,
                                                                 const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return Owned(FillMatrix(held->GetP(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWMatrix(int n, const List* comps, TriState::State reconstruct,
                                                                 const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return Owned(FillMatrix(held->GetW(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarMatrix(int n, const List* comps,
                                                                     TriState::State reconstruct,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return Owned(FillMatrix(held->GetWStar(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCMatrix(int n, const List* comps,
                                                                 const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  return Owned(FillMatrix(o2pls != nullptr ? o2pls->GetCRotated() : held->GetC(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPCMatrix(int n, const List* comps, TriState::State reconstruct,
                                                                  const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return Owned(FillMatrix(SideBySide(held.owner->GetP(reconstruct), held->GetC()), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarCMatrix(int n, const List* comps,
                                                                      TriState::State reconstruct,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return Owned(FillMatrix(SideBySide(held->GetWStar(reconstruct), held->GetC()), comps));
}

// ----------------------------------------------------------- round matrices

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvMatrix(int n, int a, const List* rounds,
                                                                   const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const Matrix* set = held->GetTCVSet(a);
  if (set == nullptr) ThrowForModel("No set of crossvalidated T's are available for model %i", n);
  return Owned(FillMatrix(*set, rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPcvMatrix(int n, int a, const List* rounds,
                                                                   TriState::State reconstruct,
                                                                   const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const Matrix set = held->GetPCVSet(a, reconstruct);
  if (set.SizeRows() == 0) ThrowForModel("No set of crossvalidated P's are available for model %i", n);
  return Owned(FillMatrix(set, rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWcvMatrix(int n, int a, const List* rounds,
                                                                   TriState::State reconstruct,
                                                                   const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const Matrix set = held->GetWCVSet(a, reconstruct);
  if (set.SizeRows() == 0) ThrowForModel("No set of crossvalidated W's are available for model %i", n);
  return Owned(FillMatrix(set, rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCcvMatrix(int n, int a, const List* rounds,
                                                                   const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  const Matrix* set = o2pls != nullptr ? o2pls->GetCRotatedCVSet(a) : held->GetCCVSet(a);
  if (set == nullptr) ThrowForModel("No set of crossvalidated C's are available for model %i", n);
  return Owned(FillMatrix(*set, rounds));
}

// ---------------------------------------------------- standard-error rows

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvSEMatrix(int n, int a, const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return Owned(SingleRowMatrix(held->GetTCVStdDev(a)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                     const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return Owned(SingleRowMatrix(held->GetPCVStdDev(a, reconstruct)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return Owned(SingleRowMatrix(held->GetWCVStdDev(a, reconstruct)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCcvSEMatrix(int n, int a, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  return Owned(SingleRowMatrix(o2pls != nullptr ? o2pls->GetCRotatedCVStdDev(a) : held->GetCCVStdDev(a)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPCcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return Owned(SingleRowMatrix(JoinedVectors(held.owner->GetPCVStdDev(a, reconstruct), held->GetCCVStdDev(a))));
}
