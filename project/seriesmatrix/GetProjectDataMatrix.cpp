/*
 * Loads models, predictions and datasets from a project and turns their results into label texts,
 * counts and freshly allocated float matrices. A matrix getter first obtains a counted holder,
 * either by loading the object for a number or by adding a use to the one the caller passed. It
 * then reads a full matrix from that object, and where it takes a component or round list,
 * FillMatrix picks the listed rows before the result is wrapped for the caller. The holder is a
 * local, so its use is given back on return as well as when an NCError is thrown. Positions count
 * from 1 throughout, and cells with no source value hold -99.
 */
#include "project/seriesmatrix/GetProjectDataMatrix.h"

#include <iterator>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "project/utilities/ProjectQueries.h"
#include "spectral/SpectralModel.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

using seriesmatrix::ColumnsSideBySide;
using seriesmatrix::NewMatrix;
using seriesmatrix::NewRowMatrix;
using seriesmatrix::ThrowNamingModel;
using seriesmatrix::VectorsJoined;

namespace {

// Matrices are created filled with this value and then overwritten where a source value exists, so
// a skipped row or column needs no further work.
constexpr float kMissingCell = -99.0f;

// Fills a format that names the model twice: for n = 3, "model %i. Model %i" becomes "model 3.
// Model 3". The format must hold exactly two integer placeholders; texts with a single one go
// through ThrowNamingModel instead.
[[noreturn]] void ThrowForModelTwice(const char* format, int n) {
  CString text;
  text.Format(format, n, n);
  throw NCError(text);
}

constexpr const char* kModelMissing = "Model %i does not exist.";

}  // namespace

// The predictions pointer is stored without raising its count, because the caller's use passes to
// this object. A caller that goes on using the set needs a use of its own.
GetProjectDataMatrix::GetProjectDataMatrix(const NCProject* project, const NCPredictions* predictions,
                                           bool yFromPredictions)
    : yFromPredictions(yFromPredictions), project(project), externalPredictions(predictions) {}

// Gives back the use taken over by the constructor. Holders handed out by GetPredictions carry
// uses of their own, so they are not affected by this release.
GetProjectDataMatrix::~GetProjectDataMatrix() {
  if (externalPredictions != nullptr) externalPredictions->DecrementUseCount();
}

// ------------------------------------------------------------------ models

GetProjectDataMatrix::Held<ProjectionModel> GetProjectDataMatrix::GetProjectionModel(int n) const {
  // A number of no model is the caller's to report, once: the project would
  // tell the user as well (the predictions below likewise).
  if (project->GetModelIndex(n) < 0) throw NCError(project->GetModelUnavailableText(n));
  // The pointer is wrapped without an increment, so the use that comes with the loaded model
  // becomes the holder's to release. Adding an increment here would leave the count raised for
  // good.
  const ProjectionModel* model = project->GetModel(n);
  // A number the project knows can still yield no model, so this second test is needed before
  // anything dereferences the holder.
  if (model == nullptr) throw NCError(project->GetModelUnavailableText(n));
  return Held<ProjectionModel>(model);
}

// The pattern shared by the OrDefault methods: null means load by number, anything else is used as
// given and n is not compared with it. The increment balances the release the returned holder will
// make, so the caller's own use is left intact.
GetProjectDataMatrix::Held<ProjectionModel> GetProjectDataMatrix::GetProjectionModelOrDefault(
    int n, const ProjectionModel* model) const {
  if (model == nullptr) return GetProjectionModel(n);
  model->IncrementUseCount();
  return Held<ProjectionModel>(model);
}

// Loads the model as a ProjectionModel and narrows it by dynamic_cast, so a wrong kind ends in an
// error naming n and not in a null holder. The format needs one integer placeholder.
template <class T>
GetProjectDataMatrix::Held<T> GetProjectDataMatrix::ModelOfKind(int n, const char* format) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const T* typed = dynamic_cast<const T*>(model.Get());
  // The held model releases its use on the way out.
  if (typed == nullptr) ThrowNamingModel(format, n);
  // Two holders point at the same object for a moment, so it needs two uses. Raising the count
  // before the first holder goes out of scope keeps the model alive: one use on loading, two here,
  // one again after return.
  typed->IncrementUseCount();
  return Held<T>(typed);
}

GetProjectDataMatrix::Held<NCBatchModel> GetProjectDataMatrix::GetBatchModel(int n) const {
  return ModelOfKind<NCBatchModel>(n, "Model %i is not a batch model.");
}

GetProjectDataMatrix::Held<NCBatchModel> GetProjectDataMatrix::GetBatchModelOrDefault(int n,
                                                                                      const NCBatchModel* model) const {
  if (model == nullptr) return GetBatchModel(n);
  model->IncrementUseCount();
  return Held<NCBatchModel>(model);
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

GetProjectDataMatrix::Held<NCO2PLSModel> GetProjectDataMatrix::GetO2PLSModelOrDefault(int n,
                                                                                      const NCO2PLSModel* model) const {
  if (model == nullptr) return GetO2PLSModel(n);
  model->IncrementUseCount();
  return Held<NCO2PLSModel>(model);
}

// A null result is wrapped as it is and not reported, unlike in the other model loaders. Code that
// needs the filter has to test the holder before dereferencing it.
GetProjectDataMatrix::Held<SpectralModel> GetProjectDataMatrix::GetSpectralModel() const {
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  return Held<SpectralModel>(project->GetSpectralModel(kind));
}

GetProjectDataMatrix::Held<SpectralModel> GetProjectDataMatrix::GetSpectralModelOrDefault(
    const SpectralModel* model) const {
  if (model == nullptr) return GetSpectralModel();
  model->IncrementUseCount();
  return Held<SpectralModel>(model);
}

// Takes the filter by reference, so a null holder must be ruled out before the call. The returned
// reference points to the OSC model inside the filter, so the filter's holder must stay in scope
// for as long as the reference is used.
const OSCModel& GetProjectDataMatrix::GetOSCModel(const SpectralModel& filter) const {
  const OSCModel* osc = filter.GetOSCModel();
  if (osc == nullptr)
    throw NCError(
        CString("Could not read the OSC model.\nThe project does not have an OSC model or the file is "
                "corrupt."));
  return *osc;
}

// Keeps two views of one model: owner carries the use count, model is the predictive interface
// obtained from it. If the projection model has no predictive side, the throw destroys held and so
// releases the owner.
GetProjectDataMatrix::HeldPredictive GetProjectDataMatrix::GetPredictiveModel(int n) const {
  HeldPredictive held;
  held.owner = GetProjectionModel(n);
  held.model = held.owner->GetPredictiveModel();
  if (held.model == nullptr) ThrowNamingModel("Model %i is not a PLS model.", n);
  return held;
}

GetProjectDataMatrix::HeldPredictive GetProjectDataMatrix::GetPredictiveModelOrDefault(
    int n, const PredictiveModel* model) const {
  // Here n selects the model to load; in the rest of the method it serves the error text alone.
  if (model == nullptr) return GetPredictiveModel(n);
  // Every predictive model is part of a projection model, which counts the
  // uses.
  const auto* owner = dynamic_cast<const ProjectionModel*>(model);
  // The cast goes sideways, from the predictive interface to the projection model that the same
  // object also is. It fails for an object that is not a ProjectionModel, and then there would be
  // nothing to count the use on.
  if (owner == nullptr) ThrowNamingModel("Model %i is not a PLS model.", n);
  owner->IncrementUseCount();
  HeldPredictive held;
  held.owner = Held<ProjectionModel>(owner);
  held.model = model;
  return held;
}

// Dataset 1 gets a text of its own that calls it the primary dataset; other numbers are named in
// the message. On success the loaded dataset's use passes to the holder.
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
  // The external set stands in for the project's own only when it was made with model n; for
  // another model number the project is asked. When it is used, trimToPhase has no effect and the
  // set is returned as it stands.
  if (externalPredictions != nullptr && externalPredictions->GetModelNumber() == n) {
    externalPredictions->IncrementUseCount();
    return Held<NCPredictions>(externalPredictions);
  }
  // An unknown model number is turned into null without asking for predictions, which would make
  // the project report the problem to the user too. Both cases then end in the one error below.
  const NCPredictions* predictions =
      project->GetModelIndex(n) < 0 ? nullptr : project->GetPredictions(n, trimToPhase);
  if (predictions == nullptr) ThrowNamingModel("The predictionset was not/could not be calculated for model %i.", n);
  return Held<NCPredictions>(predictions);
}

GetProjectDataMatrix::Held<NCPredictions> GetProjectDataMatrix::GetPredictionsOrDefault(
    int n, const NCPredictions* predictions) const {
  // Sets loaded by default are requested trimmed to the phase; a set passed in is taken untrimmed
  // or trimmed, just as the caller has it.
  if (predictions == nullptr) return GetPredictions(n, true);
  predictions->IncrementUseCount();
  return Held<NCPredictions>(predictions);
}

// The counterpart of ModelOfKind for prediction sets, with the same overlap of two uses during the
// cast. Since it starts from GetPredictions, an external set made with model n is the one that
// gets cast, and a set of the wrong kind raises an error even if the project could supply another.
template <class T>
GetProjectDataMatrix::Held<T> GetProjectDataMatrix::PredictionsOfKind(int n, const char* format,
                                                                      bool numberTwice) const {
  Held<NCPredictions> predictions = GetPredictions(n, true);
  const T* typed = dynamic_cast<const T*>(predictions.Get());
  if (typed == nullptr) {
    // numberTwice has to agree with the format: true for the texts with two placeholders, false
    // for those with one. A mismatch would leave a placeholder without an argument or pass one too
    // many.
    if (numberTwice) ThrowForModelTwice(format, n);
    ThrowNamingModel(format, n);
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

GetProjectDataMatrix::Held<NCPLSPredictions> GetProjectDataMatrix::GetPLSPredictionsOrDefault(
    int n, const NCPLSPredictions* predictions) const {
  if (predictions == nullptr) return GetPLSPredictions(n);
  predictions->IncrementUseCount();
  return Held<NCPLSPredictions>(predictions);
}

GetProjectDataMatrix::Held<NCO2PLSPredictions> GetProjectDataMatrix::GetO2PLSPredictions(int n) const {
  return PredictionsOfKind<NCO2PLSPredictions>(n,
                                               "Could not get predicted values for model %i. Model %i is not an "
                                               "O2PLS model.",
                                               true);
}

GetProjectDataMatrix::Held<NCO2PLSPredictions> GetProjectDataMatrix::GetO2PLSPredictionsOrDefault(
    int n, const NCO2PLSPredictions* predictions) const {
  if (predictions == nullptr) return GetO2PLSPredictions(n);
  predictions->IncrementUseCount();
  return Held<NCO2PLSPredictions>(predictions);
}

GetProjectDataMatrix::Held<PredictivePredictions> GetProjectDataMatrix::GetPredictivePredictionsOrDefault(
    int n, const PredictivePredictions* predictions) const {
  if (predictions == nullptr) return GetPredictivePredictions(n);
  predictions->IncrementUseCount();
  return Held<PredictivePredictions>(predictions);
}

// ----------------------------------------------------------------- counts

int GetProjectDataMatrix::GetNumComp(int n) const {
  // A negative count is how the project signals an unknown model, while 0 is a valid answer for a
  // model that has no components yet.
  const int count = project->GetNumComponents(n);
  if (count < 0) ThrowNamingModel(kModelMissing, n);
  return count;
}

float GetProjectDataMatrix::GetcvSEDF(int n, int a) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  return static_cast<float>(model->GetCVStdDevDF(a));
}

// A model without a list of observation numbers counts as having 0 observations; an unknown model
// number raises an error in GetProjectionModel.
int GetProjectDataMatrix::GetModelNumObs(int n) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const NCIntegralVector<unsigned long, 0>* ids = model->GetObsIDs();
  return ids == nullptr ? 0 : ids->Size();
}

int GetProjectDataMatrix::GetCVNumVectors(int n) const {
  // The record belongs to this method once returned, hence the unique_ptr. No record gives 0 here,
  // while GetModelName and GetModelTitle treat the same case as an error.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  return info == nullptr ? 0 : static_cast<int>(info->cvRounds);
}

CString GetProjectDataMatrix::GetModelName(int n) const {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (info == nullptr) ThrowNamingModel(kModelMissing, n);
  return info->name;
}

CString GetProjectDataMatrix::GetModelTitle(int n) const {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (info == nullptr) ThrowNamingModel(kModelMissing, n);
  return info->GetDescription();
}

// Counts through the pipe and does not load the model, so a number without a pipe gives 0 and no
// error. Passing true for skipQualitative can give fewer variables than GetModelXVarNames returns
// names, because that method asks for the full list.
int GetProjectDataMatrix::GetModelNumXVar(int n, bool skipQualitative) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return 0;
  // Takes over the pipe's use. Being declared before variables, it is destroyed after it, so the
  // pipe stays held while the list is read.
  const OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>> held(pipe);
  const auto variables = pipe->GetXVariables(skipQualitative);
  return variables == nullptr ? 0 : static_cast<int>(variables->size());
}

// Makes no check that the model is predictive: without a Y list the answer is simply 0.
int GetProjectDataMatrix::GetModelNumYVar(int n) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return 0;
  const OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>> held(pipe);
  const auto variables = pipe->GetYVariables();
  return variables == nullptr ? 0 : static_cast<int>(variables->size());
}

// ------------------------------------------------------------------ names

namespace {

// Identifier alias of the index-th (from 1) of the numbers in a table of
// variables or observations; null for an index outside or an unknown number.
template <class Table, class Numbers>
const char* AliasAt(const Table* table, const Numbers& numbers, int index, int alias) {
  if (table == nullptr || index < 1 || index > static_cast<int>(numbers.size())) return nullptr;
  auto it = numbers.begin();
  // Walking with std::advance lets the same code serve containers without random access. With the
  // numbers 12, 5, 9 and index 2 it moves one step and lands on 5.
  std::advance(it, index - 1);
  // The table is looked up by the variable's or observation's number, not by its position in the
  // model. In the example above the entry fetched is number 5, not the second entry of the table.
  const auto* info = (*table)[*it];
  if (info == nullptr) return nullptr;
  // GetUserID gives the empty text for an alias outside the identifiers.
  return info->GetUserID(alias);
}

// Returns exactly one text per number. An unknown number becomes an empty text and is not left
// out, so name i still belongs to observation or variable i of the model.
template <class Table, class Numbers>
std::unique_ptr<NCStringVector> AliasesOf(const Table* table, const Numbers& numbers, int alias) {
  auto names = std::make_unique<NCStringVector>();
  names->reserve(static_cast<int>(numbers.size()));
  for (int i = 1; i <= static_cast<int>(numbers.size()); ++i) {
    const char* name = AliasAt(table, numbers, i, alias);
    names->push_back(CString(name != nullptr ? name : ""));
  }
  return names;
}

// The observation numbers of a model as a walkable list.
std::vector<unsigned long> ObservationNumbers(const NCIntegralVector<unsigned long, 0>& ids) {
  std::vector<unsigned long> numbers;
  numbers.reserve(static_cast<std::size_t>(ids.Size()));
  for (int i = 1; i <= ids.Size(); ++i) numbers.push_back(ids[i]);
  return numbers;
}

using HeldPipe = OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>>;

}  // namespace

const char* GetProjectDataMatrix::GetModelObsName(int n, int index, int alias) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const NCIntegralVector<unsigned long, 0>* ids = model->GetObsIDs();
  if (ids == nullptr) return nullptr;
  // The temporary list holds plain numbers and the returned text belongs to the project's
  // observation table, so the pointer does not depend on the model released at the end of this
  // method.
  return AliasAt(project->GetObservations(), ObservationNumbers(*ids), index, alias);
}

std::unique_ptr<NCStringVector> GetProjectDataMatrix::GetModelObsNames(int n, int alias) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const NCIntegralVector<unsigned long, 0>* ids = model->GetObsIDs();
  if (ids == nullptr) return nullptr;
  return AliasesOf(project->GetObservations(), ObservationNumbers(*ids), alias);
}

const char* GetProjectDataMatrix::GetModelXVarName(int n, int index, int alias) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return nullptr;
  const HeldPipe held(pipe);
  // The qualitative variables are kept in, so index counts over the full X list. An index taken
  // from a count that skipped them could name a different variable.
  const auto variables = pipe->GetXVariables(false);
  if (variables == nullptr) return nullptr;
  return AliasAt(project->GetVariables(), *variables, index, alias);
}

std::unique_ptr<NCStringVector> GetProjectDataMatrix::GetModelXVarNames(int n, int alias) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return nullptr;
  const HeldPipe held(pipe);
  const auto variables = pipe->GetXVariables(false);
  if (variables == nullptr) return nullptr;
  return AliasesOf(project->GetVariables(), *variables, alias);
}

const char* GetProjectDataMatrix::GetModelYVarName(int n, int index, int alias) const {
  // Held for its check alone: a model that is not predictive, or does not exist, raises an error
  // here. GetModelYVarNames has no such check and returns null when there is no pipe or no Y list.
  const HeldPredictive model = GetPredictiveModel(n);
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return nullptr;
  const HeldPipe held(pipe);
  const auto variables = pipe->GetYVariables();
  if (variables == nullptr) return nullptr;
  return AliasAt(project->GetVariables(), *variables, index, alias);
}

std::unique_ptr<NCStringVector> GetProjectDataMatrix::GetModelYVarNames(int n, int alias) const {
  const PSPipe* pipe = project->GetPSPipe(n);
  if (pipe == nullptr) return nullptr;
  const HeldPipe held(pipe);
  const auto variables = pipe->GetYVariables();
  if (variables == nullptr) return nullptr;
  return AliasesOf(project->GetVariables(), *variables, alias);
}

// Null is reported as a missing model, whereas an existing result with no entries gives a plain 0.
// The returned terms are owned here and freed after counting.
int GetProjectDataMatrix::GetNumXVarLag(int n) const {
  const std::unique_ptr<ColumnTerms> mothers = ProjectUtilities::GetLaggedXColumnTermMothers(*project, n);
  if (mothers == nullptr) ThrowNamingModel(kModelMissing, n);
  return mothers->Size();
}

int GetProjectDataMatrix::GetNumYVarLag(int n) const {
  const std::unique_ptr<ColumnTerms> mothers = ProjectUtilities::GetLaggedYColumnTermMothers(*project, n);
  if (mothers == nullptr) ThrowNamingModel(kModelMissing, n);
  return mothers->Size();
}

// -------------------------------------------------------------- selection

NCDataMatrix<float> GetProjectDataMatrix::SelectColumns(const Matrix& values, const ColumnTerms& all,
                                                        const ColumnTerms& wanted) {
  // Every cell starts at -99, so the loop can pass over a term without values and still leave its
  // column in place.
  Matrix result(values.SizeRows(), wanted.Size(), kMissingCell);
  for (int i = 1; i <= wanted.Size(); ++i) {
    // The two index forms differ: wanted[i] gives the term at position i, and all[term] gives that
    // term's position. With all = (x1, x2, x3) and wanted = (x3, x1), p is 3 and then 1, so the
    // result holds columns 3 and 1 in that order.
    const int p = all[wanted[i]];
    // The lower bound catches a term that has no position among all; the upper one catches a term
    // whose position lies beyond the columns actually held in values.
    if (p < 1 || p > values.SizeColumns()) continue;
    for (int r = 1; r <= values.SizeRows(); ++r) result(r, i, values[r][p]);
  }
  return result;
}

// With 5 rows of values and 2 wanted terms, the selection is 5 by 2 and the result 2 by 5. Missing
// terms arrive as columns of -99 and so become rows of -99.
NCDataMatrix<float> GetProjectDataMatrix::SelectColumnsAndTranspose(const Matrix& values, const ColumnTerms& all,
                                                                    const ColumnTerms& wanted) {
  const Matrix selected = SelectColumns(values, all, wanted);
  Matrix result(selected.SizeColumns(), selected.SizeRows(), kMissingCell);
  for (int r = 1; r <= selected.SizeRows(); ++r)
    for (int c = 1; c <= selected.SizeColumns(); ++c) result(c, r, selected[r][c]);
  return result;
}

// Selects and transposes in one pass. For 3 observations by 4 variables and the list (2, 7), the
// result is 2 by 3: row 1 holds variable 2 over the observations, and row 2 stays at -99 because 7
// exceeds 4. An empty list gives no rows, while a null one takes the whole range.
NCDataMatrix<float> GetProjectDataMatrix::FillVariableDataSetMatrix(const Matrix& values, const List* variables) {
  std::shared_ptr<const List> walk = ListOrRange(1, values.SizeColumns(), variables);
  Matrix result(static_cast<int>(walk->size()), values.SizeRows(), kMissingCell);
  int i = 0;
  for (int v : *walk) {
    // Advanced before the range test, so a number outside still uses up its row and the later ones
    // keep their places in the list.
    ++i;
    if (v < 1 || v > values.SizeColumns()) continue;
    for (int o = 1; o <= values.SizeRows(); ++o) result(i, o, values[o][v]);
  }
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::FillObservationDataSetMatrix(const Matrix& values, const List* observations) {
  // An empty list means all observations here. Without this test it would reach FillMatrix, which
  // answers an empty list with a matrix of no rows.
  if (observations == nullptr || observations->empty()) return values;
  return FillMatrix(values, observations);
}

std::shared_ptr<const std::list<int>> GetProjectDataMatrix::ListOrRange(int first, int last, const List* list) {
  // The empty deleter makes the shared pointer a mere borrower: the list remains the caller's and
  // must outlive the result. The generated range, in contrast, is owned by the pointer, so code
  // walking the list need not tell the two apart.
  if (list != nullptr) return std::shared_ptr<const List>(list, [](const List*) {});
  auto range = std::make_shared<List>();
  // If last is below first, the loop does not run and the range is empty; values without columns
  // thus give a result without rows.
  for (int k = first; k <= last; ++k) range->push_back(k);
  return range;
}

// Rows follow the list's order, and duplicates are repeated. For a matrix of 4 rows and the list
// (3, 9, 3), the result is row 3, a row of -99, and row 3 again. Null and empty differ: null
// copies everything, an empty list yields 0 rows.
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
  return NewMatrix(FillMatrix(held->GetT(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTPSMatrix(int n, const List* comps,
                                                                   const NCPredictions* predictions) const {
  // Without a given set this goes through GetPredictions, so an external set made with model n
  // takes precedence over the project's.
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  return NewMatrix(FillMatrix(held->GetTprim(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetUMatrix(int n, const List* comps,
                                                                 const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // For an O2PLS model the rotated scores replace the plain ones. The test is made on the owner,
  // which is the projection model itself, and a null cast simply means another kind of predictive
  // model.
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  return NewMatrix(FillMatrix(o2pls != nullptr ? o2pls->GetURotated() : held->GetU(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPMatrix(int n, const List* comps, TriState::State reconstruct,
                                                                 const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetP(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWMatrix(int n, const List* comps, TriState::State reconstruct,
                                                                 const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetW(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarMatrix(int n, const List* comps,
                                                                     TriState::State reconstruct,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetWStar(reconstruct), comps));
}

// Chooses the rotated c for an O2PLS model, as GetUMatrix does for u. GetPCMatrix and
// GetWStarCMatrix read the plain c instead, so their Y columns can differ from this result for
// such a model.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCMatrix(int n, const List* comps,
                                                                 const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  return NewMatrix(FillMatrix(o2pls != nullptr ? o2pls->GetCRotated() : held->GetC(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPCMatrix(int n, const List* comps, TriState::State reconstruct,
                                                                  const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The p part is read through the owner and the c part through the predictive interface of the
  // same model. Joining comes before the row selection, so one component list applies to both:
  // with 10 X terms and 2 Y terms, a listed component gives one row of 12 values.
  return NewMatrix(FillMatrix(ColumnsSideBySide(held.owner->GetP(reconstruct), held->GetC()), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarCMatrix(int n, const List* comps,
                                                                      TriState::State reconstruct,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Both parts come from the predictive interface here. The reconstruct choice affects the w*
  // columns alone; c is read without it.
  return NewMatrix(FillMatrix(ColumnsSideBySide(held->GetWStar(reconstruct), held->GetC()), comps));
}

// ----------------------------------------------------------- round matrices

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvMatrix(int n, int a, const List* rounds,
                                                                   const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const Matrix* set = held->GetTCVSet(a);
  // The scores come as a pointer and null means there is no set; the matrix must not be
  // dereferenced before this test.
  if (set == nullptr) ThrowNamingModel("No set of crossvalidated T's are available for model %i", n);
  return NewMatrix(FillMatrix(*set, rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPcvMatrix(int n, int a, const List* rounds,
                                                                   TriState::State reconstruct,
                                                                   const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const Matrix set = held->GetPCVSet(a, reconstruct);
  // The loadings are returned by value, so a matrix without rows is the sign that no set exists.
  // Passing it on would give an empty matrix, or rows of -99 for a list, in place of an error.
  if (set.SizeRows() == 0) ThrowNamingModel("No set of crossvalidated P's are available for model %i", n);
  return NewMatrix(FillMatrix(set, rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWcvMatrix(int n, int a, const List* rounds,
                                                                   TriState::State reconstruct,
                                                                   const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const Matrix set = held->GetWCVSet(a, reconstruct);
  if (set.SizeRows() == 0) ThrowNamingModel("No set of crossvalidated W's are available for model %i", n);
  return NewMatrix(FillMatrix(set, rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCcvMatrix(int n, int a, const List* rounds,
                                                                   const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  // The rotated set is used for an O2PLS model, matching the c that GetCMatrix shows. Either
  // branch can give null, and the one test below covers both.
  const Matrix* set = o2pls != nullptr ? o2pls->GetCRotatedCVSet(a) : held->GetCCVSet(a);
  if (set == nullptr) ThrowNamingModel("No set of crossvalidated C's are available for model %i", n);
  return NewMatrix(FillMatrix(*set, rounds));
}

// ---------------------------------------------------- standard-error rows

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvSEMatrix(int n, int a, const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The standard deviations for component a become a matrix of a single row. There is no list to
  // select from, and no test for a missing set is made at this point.
  return NewRowMatrix(held->GetTCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                     const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return NewRowMatrix(held->GetPCVStdDev(a, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewRowMatrix(held->GetWCVStdDev(a, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCcvSEMatrix(int n, int a, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(held.owner.Get());
  // Follows the same choice as GetCcvMatrix, so for an O2PLS model the standard errors belong to
  // the rotated c shown there.
  return NewRowMatrix(o2pls != nullptr ? o2pls->GetCRotatedCVStdDev(a) : held->GetCCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPCcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // One row with the errors of p first and those of c after them, the column order of GetPCMatrix.
  // The c part is the unrotated one for an O2PLS model too, so it goes with GetPCMatrix and not
  // with GetCcvSEMatrix.
  return NewRowMatrix(VectorsJoined(held.owner->GetPCVStdDev(a, reconstruct), held->GetCCVStdDev(a)));
}
