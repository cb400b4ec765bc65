// How well the components fit and predict each variable: explained and
// residual variation per X or Y variable, and the root mean square errors
// of each response, one row per component.
#include <algorithm>
#include <vector>

#include "model/pca/NCPCModel.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "workset/spec/ColumnTerms.h"

using seriesmatrix::ComponentCells;
using seriesmatrix::ComponentRows;
using seriesmatrix::ThrowNamingModel;

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetS2VXMatrix(int n, const List* comps,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The component range starts at 0 here, not at 1 as for the explained variation below, because
  // residual variation also exists before the first component has been extracted. The callback
  // delivers the whole row of one component, with one value per X term.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeXTerms(), [&](int c) { return held->GetS2VarX(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetS2VYMatrix(int n, const List* comps,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The row for component 0 is allowed here as well, and the width is the number of Y terms.
  return ComponentRows(comps, 0, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetS2VarY(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXMatrix(int n, const List* comps,
                                                                    const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The model answers this figure one cell at a time, so the callback takes the component c and
  // the variable position k, and ComponentCells is used in place of ComponentRows. Component 0 is
  // outside the range, since it explains nothing by itself.
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeXTerms(),
                        [&](int c, int k) { return held->GetR2VX(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXCumMatrix(int n, const List* comps,
                                                                       const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // Row c covers components 1 to c together, where GetR2VXMatrix gives the share of component c
  // alone. If the two first components explain 0.5 and 0.2 of a variable, the rows read 0.5 and
  // 0.2 there and 0.5 and 0.7 here.
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeXTerms(),
                        [&](int c, int k) { return held->GetR2VXCum(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYMatrix(int n, const List* comps,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The width counts Y terms, so k is a position among the responses and must not be mixed up with
  // an X position.
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeYTerms(),
                        [&](int c, int k) { return held->GetR2VY(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYCumMatrix(int n, const List* comps,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentCells(comps, 1, held->GetComponents(), held->SizeYTerms(),
                        [&](int c, int k) { return held->GetR2VYCum(c, k); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXAdjMatrix(int n, const List* comps,
                                                                       const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The adjusted figures come from the model as one vector per component, hence the row form
  // again. Each vector is expected to have one element per X term, the width given here.
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeXTerms(), [&](int c) { return held->GetR2VXAdj(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXAdjCumMatrix(int n, const List* comps,
                                                                          const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeXTerms(),
                       [&](int c) { return held->GetR2VXAdjCum(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYAdjMatrix(int n, const List* comps,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetR2VYAdj(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYAdjCumMatrix(int n, const List* comps,
                                                                          const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The model accumulates the adjusted values itself. They cannot be obtained by summing the rows
  // of GetR2VYAdjMatrix, because the adjustment for degrees of freedom depends on the number of
  // components.
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(),
                       [&](int c) { return held->GetR2VYAdjCum(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEEMatrix(int n, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // This error is that of the fit to the workset, in contrast to the cross-validated error of
  // GetRMSEcvMatrix and the prediction set error of GetRMSEPMatrix. The three share one layout,
  // with components as rows and responses as columns.
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetRMSEE(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEcvMatrix(int n, const List* comps,
                                                                      const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return ComponentRows(comps, 1, held->GetComponents(), held->SizeYTerms(), [&](int c) { return held->GetRMSEcv(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEPMatrix(int n, const List* comps,
                                                                     const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  // The number of components is that of the predictions, and it bounds both the range and the
  // probe for the width below.
  const int last = held->GetComponents();
  // The width of a row is that of the prediction set's own error vectors.
  const int columns = last >= 1 ? held->GetRMSEP(1).Size() : 0;
  // The width was read from the vector of component 1, so the vectors of later components are
  // expected to have the same length. With no components the range 1 to 0 is empty and the width
  // is 0.
  return ComponentRows(comps, 1, last, columns, [&](int c) { return held->GetRMSEP(c); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VXMatrix(int n, const List* comps,
                                                                    const NCPCModel* model) const {
  Held<NCPCModel> held = GetPCModelOrDefault(n, model);
  // The model hands over the complete matrix at once, so there is no callback and FillMatrix picks
  // the wanted components from it. This figure is asked of a principal component model, while the
  // Y counterparts need a predictive one.
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VX(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VXCumMatrix(int n, const List* comps,
                                                                       const NCPCModel* model) const {
  Held<NCPCModel> held = GetPCModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VXCum(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VYMatrix(int n, const List* comps,
                                                                    const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VY(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VYCumMatrix(int n, const List* comps,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Cumulative Q2 is read from the model and not summed from GetQ2VYMatrix: it is built from
  // products of the prediction error ratios, so single values do not add up.
  return std::make_unique<Matrix>(FillMatrix(held->GetQ2VYCum(), comps));
}

// ------------------------------------------------------ per component

namespace {

// One row per wanted term (all terms without a list), one column per
// component 1..A; cell (t, j) is cellOf(j, p) with p the term's position
// among the model's terms, and stays -99 for a term the model lacks.
template <class CellOf>
std::unique_ptr<NCDataMatrix<float>> TermsByComponent(const ColumnTerms& modelTerms, const ColumnTerms* wanted,
                                                      int components, CellOf cellOf) {
  // The list decides which rows appear and in what order, while the model's terms still decide
  // where each value is read.
  const ColumnTerms& terms = wanted != nullptr ? *wanted : modelTerms;
  // A negative component count would be an invalid size, so it is raised to 0 and gives rows
  // without columns; the inner loop then does not run.
  auto result = std::make_unique<NCDataMatrix<float>>(terms.Size(), std::max(components, 0), -99.0f);
  for (int t = 1; t <= terms.Size(); ++t) {
    // Indexing with a number yields a term, and indexing with a term yields its position, below 1
    // when it is absent. With model terms a, b, c, wanted terms c, x and two components, row 1 is
    // cellOf(1, 3), cellOf(2, 3) and row 2 stays -99.
    const int p = modelTerms[terms[t]];
    if (p < 1) continue;
    // The indices swap places on purpose: the result is term by component, while the sources are
    // addressed component first.
    for (int j = 1; j <= components; ++j) (*result)(t, j, cellOf(j, p));
  }
  return result;
}

// Element (j, p) of a full matrix, -99 outside it.
float CellOrMissing(const NCDataMatrix<float>& full, int j, int p) {
  // Just the upper bounds are tested, because TermsByComponent passes j from 1 and skips positions
  // below 1. In a matrix of 2 components by 4 terms, cell (3, 1) gives -99, so a model with fewer
  // Q2 rows than components still fills its other columns.
  return j <= full.SizeRows() && p <= full.SizeColumns() ? full[j][p] : -99.0f;
}

// The counterpart of CellOrMissing for figures that come as one vector per component. It relies on
// the same lower bound, p being at least 1.
float ElementOrMissing(const NCDataVector<float>& values, int p) {
  return p <= values.Size() ? values[p] : -99.0f;
}

}  // namespace

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXPerComponentMatrix(int n, const ColumnTerms* terms,
                                                                                const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The values are those of GetR2VXMatrix turned round, so a row here follows one variable over
  // the components. Selection is by term instead of by component, and all components appear.
  return TermsByComponent(*held->GetXTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return held->GetR2VX(j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXCumPerComponentMatrix(
    int n, const ColumnTerms* terms, const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return TermsByComponent(*held->GetXTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return held->GetR2VXCum(j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VXAdjCumPerComponentMatrix(
    int n, const ColumnTerms* terms, const ProjectionModel* model) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The model returns a vector for the whole component, from which one element is taken. The
  // length test turns a vector that is too short into missing values.
  return TermsByComponent(*held->GetXTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return ElementOrMissing(held->GetR2VXAdjCum(j), p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYPerComponentMatrix(int n, const ColumnTerms* terms,
                                                                                const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return TermsByComponent(*held->GetYTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return held->GetR2VY(j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYCumPerComponentMatrix(
    int n, const ColumnTerms* terms, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Positions are looked up among the Y terms, so an X term in the list is not found there and its
  // row stays missing.
  return TermsByComponent(*held->GetYTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return held->GetR2VYCum(j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetR2VYAdjCumPerComponentMatrix(
    int n, const ColumnTerms* terms, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return TermsByComponent(*held->GetYTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return ElementOrMissing(held->GetR2VYAdjCum(j), p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VXPerComponentMatrix(int n, const ColumnTerms* terms,
                                                                                const NCPCModel* model) const {
  Held<NCPCModel> held = GetPCModelOrDefault(n, model);
  // The matrix is fetched once before the cells are filled. The callback holds it by reference,
  // which is valid because TermsByComponent finishes with the callback before it returns.
  const Matrix full = held->GetQ2VX();
  return TermsByComponent(*held->GetXTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return CellOrMissing(full, j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VXCumPerComponentMatrix(int n, const ColumnTerms* terms,
                                                                                   const NCPCModel* model) const {
  Held<NCPCModel> held = GetPCModelOrDefault(n, model);
  const Matrix full = held->GetQ2VXCum();
  return TermsByComponent(*held->GetXTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return CellOrMissing(full, j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VYPerComponentMatrix(int n, const ColumnTerms* terms,
                                                                                const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // Rows of this matrix are components and columns are Y terms, the order in which the callback
  // addresses it. Its size may differ from the component count and term count used for the result,
  // hence the bounded read.
  const Matrix full = held->GetQ2VY();
  return TermsByComponent(*held->GetYTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return CellOrMissing(full, j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQ2VYCumPerComponentMatrix(
    int n, const ColumnTerms* terms, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const Matrix full = held->GetQ2VYCum();
  return TermsByComponent(*held->GetYTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return CellOrMissing(full, j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEcvPerComponentMatrix(
    int n, const ColumnTerms* terms, const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  const MatrixPtr full = GetRMSEcvMatrix(n, nullptr, nullptr);
  return TermsByComponent(*held->GetYTerms(), terms, held->GetComponents(),
                          [&](int j, int p) { return CellOrMissing(*full, j, p); });
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMSEPPerComponentMatrix(
    int n, const ColumnTerms* terms, const PredictivePredictions* predictions) const {
  Held<PredictivePredictions> held = GetPredictivePredictionsOrDefault(n, predictions);
  // Term positions are taken from the model that made the predictions, so the pointer has to be
  // checked before its Y terms are used. The error names the model by the number the caller gave.
  const PredictiveModel* predictedWith = held->GetModel();
  if (predictedWith == nullptr) ThrowNamingModel("Model %i is not a PLS model.", n);
  const ColumnTerms& yTerms = *predictedWith->GetYTerms();
  const int components = held->GetComponents();
  // The error vectors are collected once per component, so filling many terms reads stored copies
  // and does not ask the predictions again for each cell.
  std::vector<NCDataVector<float>> errors;
  for (int j = 1; j <= components; ++j) errors.push_back(held->GetRMSEP(j));
  return TermsByComponent(yTerms, terms, components, [&](int j, int p) {
    // Components count from 1 and the standard vector from 0, so component 1 is found at index 0.
    // The index stays in range because the vector was filled for the same component count that
    // limits j.
    return ElementOrMissing(errors[static_cast<std::size_t>(j - 1)], p);
  });
}
