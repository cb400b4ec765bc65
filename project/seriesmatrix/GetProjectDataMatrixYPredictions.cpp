// Fitted, cross-validated and predicted responses with their errors,
// jack-knife standard errors, confidence limits and standard-error bands.
// The models hold observations by responses; these accessors hand out
// responses by observations.
#include "dataset/lists/NCVariables.h"
#include "model/options/NCModelOptions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using PredictionMatrix = NCDataMatrix<float>;

// The formats take the term's name as %s and then the model number as %d. ThrowNotAYTerm passes
// its arguments in that order, so a new text must keep it.
constexpr const char* kNotYPredicted =
    "Can not get predicted values for variable %s,\nmodel %d.\nThe variable is not a Y-variable in the model.";
constexpr const char* kNotYErrors =
    "Can not get prediction errors for variable %s,\nmodel %d.\nThe variable is not a Y-variable in the model.";
constexpr const char* kNotYErrorStdDev =
    "Can not get prediction error stdev for variable %s,\nmodel %d.\nThe variable is not a Y-variable in the "
    "model.";

// A term without a name is printed as an empty string, because a null pointer for %s is undefined.
// The function never returns, so callers may use the checked position right after the call.
[[noreturn]] void ThrowNotAYTerm(const char* format, const ColumnTerm& term, const NCProject& project, int n) {
  const char* name = term.GetName(project.GetVariables(), 1);
  CString text;
  text.Format(format, name != nullptr ? name : "", n);
  throw NCError(text);
}

// The position of the term among the Y terms, from 1; 0 when absent.
int YPosition(const ColumnTerms* yTerms, const ColumnTerm& term) { return yTerms != nullptr ? (*yTerms)[term] : 0; }

// Source S has one column per Y term: one row per listed term (all, that is
// S transposed, without a list); a listed term that is not a Y term raises
// the error of the format.
PredictionMatrix CheckedYRows(const PredictionMatrix& S, const ColumnTerms& all, const ColumnTerms* wanted,
                              const char* format, const NCProject& project, int n) {
  // Without a list each column of S is wanted in its own order, so no term needs looking up and no
  // error can be raised here.
  if (wanted == nullptr) {
    // S is a const reference and Transpose works in place, hence the copy.
    PredictionMatrix transposed(S);
    transposed.Transpose();
    return transposed;
  }
  // Rows follow the caller's list, not the model's order, and a term listed twice gets two equal
  // rows. With 5 observations, 3 Y terms and a list of the third and the first, the result is 2 by
  // 5: row 1 is column 3 of S and row 2 is column 1.
  PredictionMatrix rows(wanted->Size(), S.SizeRows(), -99.0f);
  for (int i = 1; i <= wanted->Size(); ++i) {
    const int y = all[(*wanted)[i]];
    // Position 0 marks an absent term. The upper bound keeps S[o][y] inside the matrix when S has
    // fewer columns than there are Y terms. One bad term fails the whole request, so no partly
    // filled matrix is returned.
    if (y < 1 || y > S.SizeColumns()) ThrowNotAYTerm(format, (*wanted)[i], project, n);
    for (int o = 1; o <= S.SizeRows(); ++o) rows(i, o, S[o][y]);
  }
  return rows;
}

// One row per listed term (all Y terms without a list), each from rowOf(y)
// with y the term's position; a term that is not a Y term is never handed
// to the source and gives a row of -99.
template <class RowOf>
PredictionMatrix UncheckedYRows(const ColumnTerms* all, const ColumnTerms* wanted, int columns, RowOf rowOf) {
  // Only the walk changes with the list. Positions are still looked up in all, because the source
  // counts Y terms by their place there. With neither list the result has no rows but keeps its
  // width.
  const ColumnTerms* walk = wanted != nullptr ? wanted : all;
  PredictionMatrix rows(0, columns, -99.0f);
  if (walk == nullptr) return rows;
  rows.ReserveRows(walk->Size());
  for (int i = 1; i <= walk->Size(); ++i) {
    const int y = YPosition(all, (*walk)[i]);
    // Each pass inserts exactly one row, so row i belongs to listed term i even when the term is
    // unknown. That lets callers pair the rows with their list, or with another matrix built from
    // it.
    rows.InsertRow(i, y >= 1 ? rowOf(y) : NCDataVector<float>(columns, -99.0f));
  }
  return rows;
}

// The missing value has to be tested before adding: -99 + 5 would give -94, which later code could
// not tell from a real prediction. The exact comparison works because -99 is exactly representable
// as a float.
float PredictionSum(float left, float right) { return left == -99.0f || right == -99.0f ? -99.0f : left + right; }

// The predictions moved by one half of their intervals: the lower half
// (row 2i - 1 of halves for row i of P) or the upper (row 2i).
std::unique_ptr<NCDataMatrix<float>> PredictionsMovedByHalf(const NCDataMatrix<float>& P,
                                                            const NCDataMatrix<float>& halves, bool upper) {
  // The halves matrix must hold two rows for each row of P and at least as many columns. Both
  // callers ensure this by building the two matrices from the same terms and the same predictions.
  auto result = std::make_unique<NCDataMatrix<float>>(P.SizeRows(), P.SizeColumns(), -99.0f);
  for (int i = 1; i <= P.SizeRows(); ++i) {
    // For row 3 of P the lower half is row 5 and the upper half is row 6, the layout
    // GetYPredPSCVConfIntMatrix produces.
    const int half = upper ? 2 * i : 2 * i - 1;
    // Both halves are added, so the lower limit falls below the prediction only where the lower
    // half is itself negative: 10 with halves -2 and 3 gives 8 and 13.
    for (int o = 1; o <= P.SizeColumns(); ++o) (*result)(i, o, PredictionSum(halves[half][o], P[i][o]));
  }
  return result;
}

}  // namespace

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredMatrix(int n, int a, TriState::State unscale,
                                                                     TriState::State untransform,
                                                                     const ColumnTerms* yTerms,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The source yields observations by responses for a components; CheckedYRows turns it round and
  // raises the error for a listed term that is not a Y term.
  const Matrix S = held->GetYPred(a, unscale, untransform);
  return std::make_unique<Matrix>(CheckedYRows(S, *held->GetYTerms(), yTerms, kNotYPredicted, *project, n));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPSMatrix(int n, int a, TriState::State unscale,
                                                                       TriState::State untransform,
                                                                       const ColumnTerms* yTerms,
                                                                       const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  const Matrix S = held->GetYPred(a, unscale, untransform);
  const ColumnTerms* all = held->GetYTerms();
  // CheckedYRows takes the Y terms by reference, so a null list has to be stopped before it is
  // dereferenced. The error is raised even when the caller asked for no particular terms.
  if (all == nullptr) throw NCError(CString("The prediction set has no Y variables."));
  return std::make_unique<Matrix>(CheckedYRows(S, *all, yTerms, kNotYPredicted, *project, n));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredCVErrMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                          const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Both switches follow the model's options, so the caller cannot choose the units.
  // GetYPredCVMatrix relies on the same setting when it fetches matching observed values.
  const Matrix E = held->GetCVPredictionErrors(a, TriState::FollowOptions, TriState::FollowOptions);
  return std::make_unique<Matrix>(CheckedYRows(E, *held->GetYTerms(), yTerms, kNotYErrors, *project, n));
}

// There is no direct source for the cross-validated predictions here; they are recovered as
// observed minus error. An observed 5.0 with an error of 0.5 gives 4.5.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredCVMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const NCModelOptions options = *held.owner->GetModelOptions();
  // The errors are already turned to responses by observations here, the orientation the loop
  // below indexes. A listed term that is not a Y term ends the call at this point, before the
  // observed values are fetched.
  const Matrix E = CheckedYRows(held->GetCVPredictionErrors(a, TriState::FollowOptions, TriState::FollowOptions),
                                *held->GetYTerms(), yTerms, kNotYErrors, *project, n);
  // The observed values in the units the errors have.
  const MatrixPtr O = GetYVarMatrix(n, !options.IsScaled(), options.IsUntransformed(), yTerms, held.model);
  auto result = std::make_unique<Matrix>(E.SizeRows(), E.SizeColumns(), -99.0f);
  // The two matrices come from different accessors, so both sizes limit the loops. Cells beyond
  // the smaller one, and cells where either value is missing, keep the initial -99.
  for (int i = 1; i <= E.SizeRows() && i <= O->SizeRows(); ++i)
    for (int o = 1; o <= E.SizeColumns() && o <= O->SizeColumns(); ++o) {
      const float observed = (*O)[i][o], error = E[i][o];
      if (observed != -99.0f && error != -99.0f) (*result)(i, o, observed - error);
    }
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredCVErrSEMatrix(int n, const ColumnTerms* yTerms,
                                                                            const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // This source already has one row per Y term, unlike the other checked matrices, so it is used
  // without transposing and the position is tested against its rows.
  const Matrix S = held->GetCVPredictionErrorStdDev();
  if (yTerms == nullptr) return std::make_unique<Matrix>(S);
  auto result = std::make_unique<Matrix>(0, S.SizeColumns(), -99.0f);
  for (int i = 1; i <= yTerms->Size(); ++i) {
    const int y = YPosition(held->GetYTerms(), (*yTerms)[i]);
    if (y < 1 || y > S.SizeRows()) ThrowNotAYTerm(kNotYErrorStdDev, (*yTerms)[i], *project, n);
    // Every earlier pass has inserted a row or thrown, so i is always one past the last row.
    result->InsertRow(i, S[y]);
  }
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPScvSEMatrix(
    int n, int a, const ColumnTerms* yTerms, const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  // The lambda captures by reference, which is sound because UncheckedYRows calls it before
  // returning, while held and a still exist. A listed term that is not a Y term gives a missing
  // row here, not an error.
  return std::make_unique<Matrix>(UncheckedYRows(held->GetYTerms(), yTerms, held->SizeObservations(), [&](int y) {
    return held->GetYPredCVStdDev(a, y, TriState::FollowOptions, TriState::FollowOptions);
  }));
}

// One row per cross-validation round for a single response, turned from the source's observations
// by rounds.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPSCVMatrix(
    int n, int a, const ColumnTerm& yTerm, TriState::State unscale, TriState::State untransform, const List* rounds,
    const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  const int y = YPosition(held->GetYTerms(), yTerm);
  const int observations = held->SizeObservations();
  // A term that is not a Y term has no rounds of its own: all rows missing.
  const Matrix CV = y >= 1 ? held->GetYPredCV(a, y, unscale, untransform) : Matrix(observations, 0, -99.0f);
  const int R = CV.SizeColumns();
  // For a term that is not a Y term the model's count of rounds sets the number of rows when no
  // list is given, so the caller still gets a matrix of missing values instead of an empty one.
  const std::shared_ptr<const List> walk = ListOrRange(1, y >= 1 ? R : GetCVNumVectors(n), rounds);
  auto result = std::make_unique<Matrix>(static_cast<int>(walk->size()), CV.SizeRows(), -99.0f);
  int i = 0;
  for (int r : *walk) {
    // The row advances before the range test, so an unknown round keeps its place. With 7 rounds
    // and the list 2, 9, row 1 holds round 2 and row 2 stays missing.
    ++i;
    if (r < 1 || r > R) continue;
    for (int o = 1; o <= CV.SizeRows(); ++o) (*result)(i, o, CV[o][r]);
  }
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPSCVConfIntMatrix(
    int n, int a, TriState::State unscale, TriState::State untransform, const ColumnTerms* yTerms,
    const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  const int columns = held->SizeObservations();
  // UncheckedYRows builds one row per term, so both halves travel in a row of double width and are
  // split afterwards. With 4 observations, observation 3 has its lower half in column 3 and its
  // upper half in column 7.
  const Matrix halves = UncheckedYRows(held->GetYTerms(), yTerms, 2 * columns, [&](int y) {
    const Matrix interval = held->GetYPredCVStdDevConfInt(a, y, unscale, untransform);
    NCDataVector<float> both(2 * columns, -99.0f);
    // An interval narrower than the observation count leaves the remaining cells of both halves
    // missing.
    for (int o = 1; o <= columns && o <= interval.SizeColumns(); ++o) {
      both(o, interval[1][o]);
      both(columns + o, interval[2][o]);
    }
    return both;
  });
  // Lower then upper row of each listed term.
  auto result = std::make_unique<Matrix>(2 * halves.SizeRows(), columns, -99.0f);
  // Term 2 ends up in rows 3 and 4. A term that is not a Y term gives two rows of -99.
  for (int i = 1; i <= halves.SizeRows(); ++i)
    for (int o = 1; o <= columns; ++o) {
      (*result)(2 * i - 1, o, halves[i][o]);
      (*result)(2 * i, o, halves[i][columns + o]);
    }
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPSCVConfIntMatrixMinus(
    int n, int a, TriState::State unscale, TriState::State untransform, const ColumnTerms* yTerms,
    const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  // The terms are settled once, so both matrices list the same terms in the same order and their
  // rows can be paired. Passing held.Get() makes both calls use the predictions already held.
  const ColumnTerms* listed = yTerms != nullptr ? yTerms : held->GetYTerms();
  // The predictions are fetched first, and this checked accessor raises the error for a term that
  // is not a Y term. The interval call alone would return missing rows for it.
  const MatrixPtr P = GetYPredPSMatrix(n, a, unscale, untransform, listed, held.Get());
  const MatrixPtr halves = GetYPredPSCVConfIntMatrix(n, a, unscale, untransform, listed, held.Get());
  return PredictionsMovedByHalf(*P, *halves, false);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPSCVConfIntMatrixPlus(
    int n, int a, TriState::State unscale, TriState::State untransform, const ColumnTerms* yTerms,
    const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  // The list is settled before both calls for the same reason as in the Minus method: row i of P
  // has to match rows 2i - 1 and 2i of the halves.
  const ColumnTerms* listed = yTerms != nullptr ? yTerms : held->GetYTerms();
  const MatrixPtr P = GetYPredPSMatrix(n, a, unscale, untransform, listed, held.Get());
  const MatrixPtr halves = GetYPredPSCVConfIntMatrix(n, a, unscale, untransform, listed, held.Get());
  return PredictionsMovedByHalf(*P, *halves, true);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetSerrUMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The observation count comes from the owning model while the values come from its predictive
  // side. It sets the width of the rows filled with -99 for terms that are not Y terms.
  return std::make_unique<Matrix>(UncheckedYRows(held->GetYTerms(), yTerms, held.owner->SizeObservations(), [&](int y) {
    return held->GetSerrU(a, y, TriState::FollowOptions, TriState::FollowOptions);
  }));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetSerrLMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return std::make_unique<Matrix>(UncheckedYRows(held->GetYTerms(), yTerms, held.owner->SizeObservations(), [&](int y) {
    return held->GetSerrL(a, y, TriState::FollowOptions, TriState::FollowOptions);
  }));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetSerrUPSMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                       const PredictivePredictions* predictions,
                                                                       TriState::State unscale,
                                                                       TriState::State untransform) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  // For a prediction set the width is the set's own observation count, and the caller chooses the
  // units, unlike in GetSerrUMatrix.
  return std::make_unique<Matrix>(UncheckedYRows(held->GetYTerms(), yTerms, held->SizeObservations(),
                                                 [&](int y) { return held->GetSerrU(a, y, unscale, untransform); }));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetSerrLPSMatrix(int n, int a, const ColumnTerms* yTerms,
                                                                       const PredictivePredictions* predictions,
                                                                       TriState::State unscale,
                                                                       TriState::State untransform) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  return std::make_unique<Matrix>(UncheckedYRows(held->GetYTerms(), yTerms, held->SizeObservations(),
                                                 [&](int y) { return held->GetSerrL(a, y, unscale, untransform); }));
}
