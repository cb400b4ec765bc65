// Batch variable importance: the weight a batch-level model gives to the
// score variables of one phase, carried back through the loadings of that
// phase's model to the measured variables of the observation-level project.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

const char* const kPhaseNotFound = "The selected phase was not found in the model";
const char* const kNoScoreVariables = "The selected phase did not contain any observation level score variables.";

// The component of a score variable named "t[<component>...", else 0.
int ScoreComponentOf(const char* name) {
  int component = 0;
  // A name without the prefix, or with no integer after it, gives 0, which the caller skips as not
  // being a score. Reading stops after the integer, so "t[3]" gives 3 whatever follows the digit.
  if (name == nullptr || std::sscanf(name, "t[%i", &component) != 1) return 0;
  return component;
}

}  // namespace

NCDataMatrix<float> GetProjectDataMatrix::GetBatchVariableImportanceMat(
    int n, int comp, const ColumnTerm* yTerm, int phase, const NCProject* observationLevelProject) const {
  if (observationLevelProject == nullptr) throw NCError(CString("The observation level project is not open."));
  Held<ProjectionModel> model = GetProjectionModel(n);
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  const NCStringVector* phases = settings != nullptr ? settings->GetBLPhaseNames() : nullptr;
  // Phases are numbered from 1. A project without batch settings or without a phase list ends in
  // the same error as a number out of range.
  if (phases == nullptr || phase < 1 || phase > phases->Size()) throw NCError(CString(kPhaseNotFound));
  const CString phaseName = (*phases)[phase];
  const ColumnTerms* terms = model->GetXTerms();
  const int K = terms != nullptr ? terms->Size() : 0;
  if (comp < 1 || comp > model->GetComponents()) {
    CString text;
    text.Format("Model %i has no component %i.", n, comp);
    throw NCError(text);
  }

  // Weight of each batch-level X term (index from 1).
  std::vector<double> weight(static_cast<std::size_t>(K) + 1, 0.0);
  const PredictiveModel* predictive = model->GetPredictiveModel();
  // With a response, a term weighs as much as its regression coefficient for that response after
  // comp components. Without one, its weight is read from the first row of the cumulative matrix
  // that GetR2VXCumMatrix gives for comp.
  if (predictive != nullptr && yTerm != nullptr) {
    const ColumnTerms* yTerms = predictive->GetYTerms();
    const int y = yTerms != nullptr ? (*yTerms)[*yTerm] : 0;
    if (y < 1) throw NCError(CString("The selected response is not in the model."));
    // The constant leads the coefficient rows.
    const Matrix coefficients =
        predictive->GetRegressionCoefficients(comp, PredictiveModel::CenteredScaled, TriState::No, TriState::No);
    // Term j is read from row j + 1 because row 1 holds the constant. With K = 3 rows 2 to 4 are
    // used, and a term with no row keeps weight 0.
    for (int j = 1; j <= K && j + 1 <= coefficients.SizeRows(); ++j) weight[j] = coefficients[j + 1][y];
  } else {
    const List components{comp};
    const MatrixPtr explained = GetR2VXCumMatrix(n, &components, model.Get());
    for (int j = 1; j <= K && j <= explained->SizeColumns(); ++j) weight[j] = (*explained)[1][j];
  }

  // The phase's terms: one block, from its first term to the next term of
  // another phase.
  const NCVariables* variables = project->GetVariables();
  // Zero means that no term of the phase has been met. For terms of phases A, A, B, B, A and phase
  // B the loop sets 3 and 4 and stops at term 5.
  int blockFirst = 0, blockLast = 0;
  for (int i = 1; i <= K; ++i) {
    const char* name = (*terms)[i].GetName(variables, 2);
    const bool inPhase = name != nullptr && phaseName == name;
    if (blockFirst == 0) {
      if (inPhase) blockFirst = blockLast = i;
    } else if (inPhase) {
      blockLast = i;
    } else {
      break;
    }
  }

  const ModelUtilities::ModelList sources = ModelUtilities::GetBatchLevelSourceModels(
      observationLevelProject, project->GetProjectID(), project->GetNumObservationLevelModels());
  int phaseModel = 0;
  for (int k = 1; k <= sources.Size() && phaseModel == 0; ++k)
    if (ModelUtilities::GetPhaseName(observationLevelProject, sources[k]) == phaseName) phaseModel = sources[k];
  // The phase must have terms in the batch-level model and also a source model in the
  // observation-level project.
  if (blockFirst == 0 || phaseModel == 0) throw NCError(CString(kPhaseNotFound));

  // Loadings and R2X have to come from the phase's own model, so a second accessor is bound to the
  // observation-level project.
  const GetProjectDataMatrix phaseAccessor(observationLevelProject, nullptr, false);
  const MatrixPtr P = phaseAccessor.GetPMatrix(phaseModel, nullptr, TriState::No);
  const MatrixPtr R2X = phaseAccessor.GetR2XMatrix(phaseModel);
  const int A = P->SizeRows();

  // Mean squared weight of each component's score variables.
  std::vector<double> s(static_cast<std::size_t>(A) + 1, 0.0);
  std::vector<int> count(static_cast<std::size_t>(A) + 1, 0);
  bool anyScore = false;
  for (int j = blockFirst; j <= blockLast; ++j) {
    const int m = ScoreComponentOf((*terms)[j].GetName(variables, 1));
    if (m < 1) continue;
    // Set before the test against A, so a phase whose scores all lie beyond A does not raise the
    // error below.
    anyScore = true;
    // A score of a component the phase model does not have adds nothing.
    if (m > A) continue;
    // Squaring drops the sign. Weights 0.3 and -0.4 on two t[1] terms give (0.09 + 0.16) / 2 =
    // 0.125 after the division below.
    s[m] += weight[j] * weight[j];
    ++count[m];
  }
  if (!anyScore) throw NCError(CString(kNoScoreVariables));
  for (int m = 1; m <= A; ++m)
    if (count[m] > 0) s[m] /= count[m];

  // Cells start at -99 and keep it if the phase model has no components or the importance is not
  // finite.
  Matrix result(1, P->SizeColumns(), -99.0f);
  if (A < 1) return result;
  for (int l = 1; l <= P->SizeColumns(); ++l) {
    double v = 0;
    // With A = 2, R2X 0.5 and 0.2, s 0.04 and 0.09, loadings 0.6 and 0.5, the sum is 0.0072 +
    // 0.0045 = 0.0117, and the importance 100 * sqrt(0.00585), about 7.65.
    for (int m = 1; m <= A && m <= R2X->SizeColumns(); ++m) v += (*R2X)[1][m] * s[m] * (*P)[m][l] * (*P)[m][l];
    const double importance = 100.0 * std::sqrt(v / A);
    if (std::isfinite(importance)) result(1, l, static_cast<float>(importance));
  }
  return result;
}
