// The correlation-scaled forms, the excluded cross-validation scores and the
// orthogonal (O2PLS) scores, loadings and weights with their
// cross-validation rounds and jack-knife standard errors.
#include "model/o2pls/NCO2PLSModel.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"

using seriesmatrix::ColumnsSideBySide;
using seriesmatrix::NewMatrix;
using seriesmatrix::NewRowMatrix;
using seriesmatrix::RowMatrix;
using seriesmatrix::ThrowNamingModel;
using seriesmatrix::VectorsJoined;

namespace {

// The rounds of a set the model keeps, or the error that names the model.
NCDataMatrix<float> HeldRounds(const NCDataMatrix<float>* set, const char* absent, int n) {
  // The dereference below relies on ThrowNamingModel not returning. The number n is there for the
  // message alone.
  if (set == nullptr) ThrowNamingModel(absent, n);
  // The set is copied out, so the result does not point into storage owned by the model or the
  // predictions.
  return *set;
}

// Counterpart of HeldRounds for getters that return the matrix by value. Such a getter cannot
// signal a missing set with a null pointer, so a matrix without rows is taken as missing.
NCDataMatrix<float> FilledRounds(NCDataMatrix<float> set, const char* absent, int n) {
  if (set.SizeRows() == 0) ThrowNamingModel(absent, n);
  return set;
}

// Shared by GetPocvMatrix and GetWocvMatrix, so a change of wording shows up in both. The %i is
// filled with the model number.
constexpr const char* kNoPcvSet = "No set of crossvalidated P's are available for model %i";

// The first row of a correlation-scaled score matrix, after the list and
// its flags are checked.
NCDataMatrix<float> FirstScaledRow(const NCDataMatrix<float>& scaled) {
  // Row 1 does not exist in an empty matrix, so it must not be indexed. The result keeps the
  // column count, so a 0 by 40 input stays 0 by 40.
  if (scaled.SizeRows() == 0) return NCDataMatrix<float>(0, scaled.SizeColumns(), -99.0f);
  // Rows count from 1, and any rows after the first are dropped: a 3 by 40 input gives 1 by 40.
  return RowMatrix(scaled[1]);
}

// Flags belong to components by position, so the two lengths must agree: components 1 and 2 with a
// single flag throw. An empty list throws even when the flags are empty too.
void CheckScaledList(const std::list<int>& comps, const std::vector<bool>& predictive) {
  if (comps.empty() || predictive.size() != comps.size())
    throw NCError(CString("Correlation-scaled scores need one or more components with one flag each."));
}

}  // namespace

// --------------------------------------------------- correlation-scaled

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPCorrMatrix(int n, const List* comps,
                                                                     const ProjectionModel* model) const {
  // The local holder lives until the method returns, so whatever GetPCorr refers to is read while
  // the model is still held. The other getters here rely on the same order: hold first, then read.
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetPCorr(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWCorrMatrix(int n, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The model supplies the full matrix and FillMatrix applies the component list, so the choice of
  // components does not affect what the model computes. A null list is passed on as it is.
  return NewMatrix(FillMatrix(held->GetWCorr(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarCorrMatrix(int n, const List* comps,
                                                                         const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetWStarCorr(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCCorrMatrix(int n, const List* comps,
                                                                     const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetCCorr(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTCorrMatrixExt(int n, const List& comps,
                                                                        const std::vector<bool>& predictive,
                                                                        const ProjectionModel* model) const {
  // The check comes before the model is fetched, so a malformed request fails with the list error
  // whatever n is.
  CheckScaledList(comps, predictive);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  // The component list goes to the model here and not to FillMatrix, because the scaling takes the
  // components and their flags together. However many components are listed, the caller gets at
  // most one row.
  return NewMatrix(FirstScaledRow(held->GetTCorr(&comps, &predictive)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetToCorrMatrix(int n, const List& comps,
                                                                      const std::vector<bool>& predictive,
                                                                      const NCO2PLSModel* model) const {
  CheckScaledList(comps, predictive);
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // Follows GetTCorrMatrixExt step by step with the orthogonal scores, so the two should be
  // changed together. An O2PLS model is required, where the other accepts any projection model.
  return NewMatrix(FirstScaledRow(held->GetToCorr(&comps, &predictive)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvExcludedmatrix(int n, const List* comps,
                                                                           const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // These are the scores for the excluded observations of the cross-validation, chosen by
  // component. GetTocvExcludedmatrix is the orthogonal counterpart.
  return NewMatrix(FillMatrix(held->GetTcvExcluded(), comps));
}

// ------------------------------------------------------- orthogonal parts

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetToMatrix(int n, const List* comps,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetTo(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetUoMatrix(int n, const List* comps,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetUo(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetToPSMatrix(int n, const List* comps,
                                                                    const NCO2PLSPredictions* predictions) const {
  Held<NCO2PLSPredictions> held = GetO2PLSPredictionsOrDefault(n, predictions);
  // The scores come from the prediction set and not from the model, so the holder is of another
  // type than in GetToMatrix although the getter has the same name.
  return NewMatrix(FillMatrix(held->GetTo(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTocvExcludedmatrix(int n, const List* comps,
                                                                            const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetTocvExcluded(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPoMatrix(int n, const List* comps,
                                                                  TriState::State reconstruct,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The reconstruct choice is settled inside the model. FillMatrix receives whichever form comes
  // back, so the number of columns can differ between the two settings, while comps keeps its
  // meaning.
  return NewMatrix(FillMatrix(held->GetPo(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPoCorrMatrix(int n, const List* comps,
                                                                      const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The correlation-scaled loadings take no reconstruct choice, so they need not have the same
  // columns as a GetPoMatrix result that was rebuilt.
  return NewMatrix(FillMatrix(held->GetPoCorr(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWoMatrix(int n, const List* comps,
                                                                  TriState::State reconstruct,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetWo(reconstruct), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQMatrix(int n, const List* comps,
                                                                 const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The rotated Q is read here, as it is in GetQcvMatrix and GetQcvSEMatrix, so that the values,
  // their rounds and their standard errors describe the same form.
  return NewMatrix(FillMatrix(held->GetQRotated(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQCorrMatrix(int n, const List* comps,
                                                                     const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetQCorr(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCoMatrix(int n, const List* comps,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetCo(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQoMatrix(int n, const List* comps,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetQo(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetRMatrix(int n, const List* comps,
                                                                 const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetR(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetSMatrix(int n, const List* comps,
                                                                 const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(held->GetS(), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPQMatrix(int n, const List* comps,
                                                                  TriState::State reconstruct,
                                                                  const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The two blocks are joined before the selection, so one component list applies to both and
  // their rows stay paired. The X columns come first: 5 of them and 3 for Y give 8, with the Y
  // part starting at column 6.
  return NewMatrix(FillMatrix(ColumnsSideBySide(held->GetP(reconstruct), held->GetQ()), comps));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPoSMatrix(int n, const List* comps,
                                                                   TriState::State reconstruct,
                                                                   const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The reconstruct choice reaches Po alone, since S has no such form. When Po is rebuilt to
  // another width, the column where S begins moves with it, so a reader of the result must not
  // assume a fixed offset.
  return NewMatrix(FillMatrix(ColumnsSideBySide(held->GetPo(reconstruct), held->GetS()), comps));
}

// ----------------------------------------------------------- round matrices

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvPSMatrix(int n, int a, const List* rounds,
                                                                     const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // In the round matrices the list selects cross-validation rounds, not components. The component
  // is the separate argument a, which picks the set before FillMatrix sees it.
  return NewMatrix(FillMatrix(
      HeldRounds(held->GetTCVSet(a), "No set of crossvalidated T's are available for model %i", n), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarcvMatrix(int n, int a, const List* rounds,
                                                                       TriState::State reconstruct,
                                                                       const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // This getter returns its set by value, so a missing one is recognised by its zero rows. The
  // error is raised before the selection, so an absent set is not mistaken for an empty choice of
  // rounds.
  return NewMatrix(FillMatrix(FilledRounds(held->GetWStarCVSet(a, reconstruct),
                                           "No set of crossvalidated W*'s are available for model %i", n),
                              rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCocvMatrix(int n, int a, const List* rounds,
                                                                    const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The set arrives as a pointer that is null when the model keeps none, hence HeldRounds and not
  // FilledRounds. The getter's return type decides which helper fits.
  return NewMatrix(FillMatrix(
      HeldRounds(held->GetCoCVSet(a), "No set of crossvalidated Co's are available for model %i", n), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQcvMatrix(int n, int a, const List* rounds,
                                                                   const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The rounds are those of the rotated Q, and the message calls them plain Q's.
  return NewMatrix(FillMatrix(
      HeldRounds(held->GetQRotatedCVSet(a), "No set of crossvalidated Q's are available for model %i", n), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQocvMatrix(int n, int a, const List* rounds,
                                                                    const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewMatrix(FillMatrix(
      HeldRounds(held->GetQoCVSet(a), "No set of crossvalidated Qo's are available for model %i", n), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPocvMatrix(int n, int a, const List* rounds,
                                                                    TriState::State reconstruct,
                                                                    const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The getter takes the reconstruct choice and builds its result by value, unlike those for Co, Q
  // and Qo, so absence is tested by rows.
  return NewMatrix(FillMatrix(FilledRounds(held->GetPoCVSet(a, reconstruct), kNoPcvSet, n), rounds));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWocvMatrix(int n, int a, const List* rounds,
                                                                    TriState::State reconstruct,
                                                                    const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The orthogonal weights report a missing set with the loadings' text.
  return NewMatrix(FillMatrix(FilledRounds(held->GetWoCVSet(a, reconstruct), kNoPcvSet, n), rounds));
}

// ---------------------------------------------------- standard-error rows

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTcvSEPSMatrix(int n, int a,
                                                                       const NCPredictions* predictions) const {
  Held<NCPredictions> held = GetPredictionsOrDefault(n, predictions);
  // The standard-error methods have no list to apply: the vector for one component becomes a
  // single row. They also make no test for a missing set, so what the getter returns goes straight
  // to NewRowMatrix.
  return NewRowMatrix(held->GetTCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                         const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The reconstruct value should match the one given to GetWStarcvMatrix, or the errors and the
  // rounds may not line up column by column.
  return NewRowMatrix(held->GetWStarCVStdDev(a, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWStarCcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                          const PredictiveModel* model) const {
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  // The W* errors come first and the C errors follow in the same row: 100 X columns and 2 Y
  // columns give 102 values, with C starting at 101. The reconstruct choice affects the W* part
  // alone.
  return NewRowMatrix(VectorsJoined(held->GetWStarCVStdDev(a, reconstruct), held->GetCCVStdDev(a)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTocvSEMatrix(int n, int a, const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewRowMatrix(held->GetToCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetCocvSEMatrix(int n, int a, const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewRowMatrix(held->GetCoCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQcvSEMatrix(int n, int a, const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // Reads the rotated form so that each error belongs to the Q value that GetQMatrix shows.
  return NewRowMatrix(held->GetQRotatedCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetQocvSEMatrix(int n, int a, const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewRowMatrix(held->GetQoCVStdDev(a));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPocvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                      const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // Takes the same component and reconstruct choice as GetPocvMatrix. Passing the same pair to
  // both keeps the errors in step with the rounds they summarise.
  return NewRowMatrix(held->GetPoCVStdDev(a, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetWocvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                      const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  return NewRowMatrix(held->GetWoCVStdDev(a, reconstruct));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetPQcvSEMatrix(int n, int a, TriState::State reconstruct,
                                                                      const NCO2PLSModel* model) const {
  Held<NCO2PLSModel> held = GetO2PLSModelOrDefault(n, model);
  // The P errors precede the errors of the rotated Q, the order of blocks GetPQMatrix also uses.
  // The start of the Q part therefore depends on the length of the P part, which reconstruct can
  // change.
  return NewRowMatrix(VectorsJoined(held->GetPCVStdDev(a, reconstruct), held->GetQRotatedCVStdDev(a)));
}
