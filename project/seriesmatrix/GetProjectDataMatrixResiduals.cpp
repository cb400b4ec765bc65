// Residuals of X and Y after a number of components and the X that the
// components rebuild, per variable and per observation, for the workset and
// for the prediction set. The prediction-set forms per observation rebuild
// the spectrum from wavelet coefficients here, since the predictions hold
// only the compressed X.
#include <map>

#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "spectral/SpectralModel.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using ResidualMatrix = NCDataMatrix<float>;

// The rows of the listed observations in list order, the whole matrix
// without a list; failure names the error of an observation the source
// lacks. An empty list gives a matrix without rows or columns.
ResidualMatrix ResidualRowsOfListed(const ResidualMatrix& values, const NCIntegralVector<unsigned long, 0>& held,
                                    const std::list<unsigned long>* observations, const char* failure) {
  if (observations == nullptr) return values;
  std::map<unsigned long, int> rowOf;
  // Maps each observation number to its row, counted from 1. emplace keeps the first entry, so a
  // number held twice refers to its earlier row.
  for (int i = 1; i <= held.Size(); ++i) rowOf.emplace(held[i], i);
  // The matrix starts with no rows but the full width, so that each inserted row fits.
  ResidualMatrix result(0, values.SizeColumns(), -99.0f);
  result.ReserveRows(static_cast<int>(observations->size()));
  for (unsigned long observation : *observations) {
    const auto found = rowOf.find(observation);
    // A number may be known and still have no row when the matrix is shorter than the index, so
    // both cases are tested. One bad number fails the whole request, and no partial result is
    // returned.
    if (found == rowOf.end() || found->second > values.SizeRows()) throw NCError(CString(failure));
    // Inserting at size plus one appends, which keeps the list's order. With the list 7, 3, 7 the
    // result has three rows, the first and third alike.
    result.InsertRow(result.SizeRows() + 1, values[found->second]);
  }
  if (result.SizeRows() == 0) return ResidualMatrix(0, 0, -99.0f);
  return result;
}

// Each row replaced by the spectrum the wavelet model rebuilds from it; the
// index vector names the dataset variable behind each column.
ResidualMatrix ReconstructedSpectra(const WCSModel* wavelets, const ResidualMatrix& rows,
                                    const NCIntegralVector<unsigned long, 0>& variables) {
  // Without rows there is no spectrum to take a width from, so the input goes back unchanged with
  // its compressed column count.
  if (rows.SizeRows() == 0) return rows;
  ResidualMatrix spectra;
  bool started = false;
  for (int r = 1; r <= rows.SizeRows(); ++r) {
    const NCDataVector<float> row = rows[r];
    // The returned vector is owned here and freed after each row. The row and variable arguments
    // are passed as addresses of locals that outlive the call.
    const std::unique_ptr<NCDataVector<float>> spectrum(WaveletReconstructor::ReconstructVector(
        wavelets, WaveletReconstructor::Unscaled, &row, &variables, nullptr, nullptr));
    // The first spectrum sets the width, and later ones must match it: after a first of 1024
    // points, one of 1000 throws. A null result throws on any row, the first included.
    if (spectrum == nullptr || (started && spectrum->Size() != spectra.SizeColumns()))
      throw NCError(CString("The observation could not be reconstructed from its wavelets."));
    if (!started) {
      // The width of a spectrum is known only once one has been rebuilt, so the result is created
      // inside the loop on the first pass.
      spectra = ResidualMatrix(0, spectrum->Size(), -99.0f);
      spectra.ReserveRows(rows.SizeRows());
      started = true;
    }
    // r is the next free row, because each earlier pass either inserted exactly one row or threw.
    spectra.InsertRow(r, *spectrum);
  }
  return spectra;
}

// Whether the rows of the predictions are to be rebuilt as spectra: the
// option applies to the model the predictions were made with.
bool PredictionWaveletsApply(const NCPredictions& predictions, TriState::State reconstruct) {
  const ProjectionModel* owner = predictions.GetModel();
  // Predictions without a model count as not reconstructed. The null test must come first, as the
  // right side dereferences the pointer.
  return owner != nullptr && owner->ReconstructWavelets(reconstruct);
}

// The rows as spectra when the filter holds a wavelet model, else as they
// are; the index vector is the dataset variable behind each X term.
ResidualMatrix PredictionSpectra(const SpectralModel* filter, const NCPredictions& predictions, ResidualMatrix rows) {
  // A project without a filter and a filter without a wavelet model are treated alike: the rows
  // stay as they are and no error is raised.
  const WCSModel* wavelets = filter != nullptr ? filter->GetWCSModel() : nullptr;
  if (wavelets == nullptr) return rows;
  NCIntegralVector<unsigned long, 0> variables;
  const ColumnTerms& terms = *predictions.GetXTerms();
  // The terms are walked in order, so entry k of the vector describes column k of the rows.
  // Skipping or sorting terms here would attach coefficients to the wrong variables.
  for (int k = 1; k <= terms.Size(); ++k) variables.push_back(terms[k].GetMotherVariable(1));
  return ReconstructedSpectra(wavelets, rows, variables);
}

// Also used by GetXObsPredPSMatrix, so the text speaks of the model even when the lookup failed in
// a prediction set.
constexpr const char* kModelResidualsFailure = "Internal error.\nCould not obtain residuals from the model.";

}  // namespace

// ---- per variable

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarResMatrix(int n, int comp, bool unscale, bool untransform,
                                                                       const ColumnTerms* terms,
                                                                       TriState::State standardize,
                                                                       const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The final No turns wavelet reconstruction off, which keeps the columns in step with the X
  // terms used for the selection below.
  const Matrix values = held->GetXResiduals(comp, unscale, untransform, standardize, TriState::No);
  const ColumnTerms& all = *held->GetXTerms();
  // all describes the columns of values, and the second set says which of them to return. Without
  // a list the two are the same, so every X term comes back. After the transpose each variable is
  // a row and each observation a column.
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarResPSMatrix(int n, int comp, bool unscale,
                                                                         bool untransform, const ColumnTerms* terms,
                                                                         TriState::State standardize,
                                                                         const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // The predictions' getter has no reconstruct argument, because the predictions hold the
  // compressed X, so its columns already match the X terms.
  const Matrix values = held->GetXResiduals(comp, unscale, untransform, standardize);
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarResO2PLSMatrix(int n, int predictive, int xOrthogonal,
                                                                            int yOrthogonal, bool unscale,
                                                                            bool untransform, const ColumnTerms* terms,
                                                                            TriState::State standardize,
                                                                            const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // An O2PLS model counts its predictive, X orthogonal and Y orthogonal components separately, so
  // three numbers replace the single comp. The final No again keeps one column per X term.
  const Matrix values =
      held->GetXResiduals(predictive, xOrthogonal, yOrthogonal, unscale, untransform, standardize, TriState::No);
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYVarResMatrix(int n, int comp, bool unscale, bool untransform,
                                                                       const ColumnTerms* terms,
                                                                       TriState::State standardize,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const Matrix values = held->GetYResiduals(comp, unscale, untransform, standardize);
  // The Y residuals have to be matched against the Y terms. Passing the X terms would make the
  // selection look up the wrong columns.
  const ColumnTerms& all = *held->GetYTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYVarResPSMatrix(
    int n, int comp, bool unscale, bool untransform, const ColumnTerms* terms, TriState::State standardize,
    const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  const Matrix values = held->GetYResiduals(comp, unscale, untransform, standardize);
  const ColumnTerms* all = held->GetYTerms();
  // A prediction set can lack Y terms, so the pointer is tested before either use below. Even a
  // caller with its own list needs them, since they describe the columns of values.
  if (all == nullptr) throw NCError(CString("The prediction set has no Y variables."));
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, *all, terms != nullptr ? *terms : *all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarPredMatrix(int n, int comp, TriState::State unscale,
                                                                        TriState::State untransform,
                                                                        const ColumnTerms* terms,
                                                                        const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The scaling flags are three-state here, where the residual getters take plain booleans, and
  // they are handed to the model unresolved. Reconstruction is off for the same reason as in
  // GetXVarResMatrix.
  const Matrix values = held->GetXPred(comp, unscale, untransform, TriState::No);
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarPredPSMatrix(int n, int comp, TriState::State unscale,
                                                                          TriState::State untransform,
                                                                          const ColumnTerms* terms,
                                                                          const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  const Matrix values = held->GetXPred(comp, unscale, untransform);
  const ColumnTerms& all = *held->GetXTerms();
  return std::make_unique<Matrix>(SelectColumnsAndTranspose(values, all, terms != nullptr ? *terms : all));
}

// ---- per observation

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXObsResMatrix(int n, int comp, bool unscale, bool untransform,
                                                                       const std::list<unsigned long>* observations,
                                                                       const ProjectionModel* model,
                                                                       TriState::State reconstruct) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // Undoing the transformation also forces unscaling: unscale false with untransform true is sent
  // as true, true. Reconstruction is left to the model, so no spectrum is rebuilt in this method.
  const Matrix values = held->GetXResiduals(comp, unscale || untransform, untransform, TriState::No, reconstruct);
  if (observations == nullptr) return std::make_unique<Matrix>(values);
  Matrix rows = ObservationRows(n, values, *held->GetObsIDs(), *observations);
  // An empty list gives a matrix without columns as well as rows, matching what
  // ResidualRowsOfListed returns for the other X forms.
  if (rows.SizeRows() == 0) rows = Matrix(0, 0, -99.0f);
  return std::make_unique<Matrix>(std::move(rows));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYObsResMatrix(int n, int comp, bool unscale, bool untransform,
                                                                       const std::list<unsigned long>* observations,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Unscaling is implied by untransforming, as for X. There is no reconstruct choice for Y.
  const Matrix values = held->GetYResiduals(comp, unscale || untransform, untransform, TriState::No);
  if (observations == nullptr) return std::make_unique<Matrix>(values);
  // An empty list still gives one column per Y term.
  return std::make_unique<Matrix>(ObservationRows(n, values, *held.owner->GetObsIDs(), *observations));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXObsResPSMatrix(int n, int comp, bool unscale,
                                                                         bool untransform,
                                                                         const std::list<unsigned long>* observations,
                                                                         const NCPredictions* predictions,
                                                                         TriState::State reconstruct) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  const Matrix values = held->GetXResiduals(comp, unscale || untransform, untransform, TriState::No);
  // The listed rows are picked before any reconstruction, so the costly step runs on those alone:
  // 3 listed out of 500 means 3 spectra. The selection must use the compressed matrix, whose rows
  // follow GetObsIDs.
  Matrix rows = ResidualRowsOfListed(values, *held->GetObsIDs(), observations,
                                     "Internal error.\nCould not obtain residuals from the predictionset.");
  // The option is tested before the filter is fetched, so a project is not asked for one when the
  // compressed rows are wanted. Moving rows is fine here because this path returns at once.
  if (!PredictionWaveletsApply(*held, reconstruct)) return std::make_unique<Matrix>(std::move(rows));
  // The wavelet model is reached through a plain pointer into this filter, so the holder must last
  // until the spectra are finished.
  const Held<SpectralModel> filter = GetSpectralModel();
  return std::make_unique<Matrix>(PredictionSpectra(filter.Get(), *held, std::move(rows)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYObsResPSMatrix(
    int n, int comp, bool unscale, bool untransform, const std::list<unsigned long>* observations,
    const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  const Matrix values = held->GetYResiduals(comp, unscale || untransform, untransform, TriState::No);
  // Y has no wavelet form, so the selected rows are the final result. An empty list gives no
  // columns here, unlike GetYObsResMatrix.
  return std::make_unique<Matrix>(ResidualRowsOfListed(
      values, *held->GetObsIDs(), observations, "Internal error.\nCould not get residuals from the predictionset."));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXObsPredMatrix(int n, int comp, TriState::State unscale,
                                                                        TriState::State untransform,
                                                                        const std::list<unsigned long>* observations,
                                                                        const ProjectionModel* model,
                                                                        TriState::State reconstruct) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The flags go through as given: untransform does not switch unscale on, as it does in the
  // residual methods. The model applies reconstruct itself, so its rows may already be full
  // spectra.
  const Matrix values = held->GetXPred(comp, unscale, untransform, reconstruct);
  return std::make_unique<Matrix>(
      ResidualRowsOfListed(values, *held->GetObsIDs(), observations, kModelResidualsFailure));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXObsPredPSMatrix(int n, int comp, TriState::State unscale,
                                                                          TriState::State untransform,
                                                                          const std::list<unsigned long>* observations,
                                                                          const NCPredictions* predictions,
                                                                          TriState::State reconstruct) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  const Matrix values = held->GetXPred(comp, unscale, untransform);
  // Same order as in GetXObsResPSMatrix: select by observation first, rebuild afterwards. The row
  // order set here survives, because ReconstructedSpectra writes one spectrum per row in sequence.
  Matrix rows = ResidualRowsOfListed(values, *held->GetObsIDs(), observations, kModelResidualsFailure);
  if (!PredictionWaveletsApply(*held, reconstruct)) return std::make_unique<Matrix>(std::move(rows));
  const Held<SpectralModel> filter = GetSpectralModel();
  // If the filter is absent or has no wavelet model, the compressed rows are returned even though
  // reconstruction was asked for. The column count is then the number of coefficients and not the
  // length of a spectrum.
  return std::make_unique<Matrix>(PredictionSpectra(filter.Get(), *held, std::move(rows)));
}
