// Score, loading and weight series: component rows, cross-validation rounds
// and their standard errors, X and Y sides and their joint forms.
#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/seriestables/ProjectData.h"

namespace {

// Gives the number of rows to expect: the length of the caller's list, where an empty list counts
// as 0, or all when the list is null.
int ListedOr(const std::list<int>* list, int all) { return list != nullptr ? static_cast<int>(list->size()) : all; }

// Default row count for the orthogonal series on the X side, such as po, wo and s. Taking the
// Y-side count instead would give the wrong number of labels whenever the two counts differ.
int XOrthogonal(const NCO2PLSModel& model) { return model.GetXSideOrthogonalComponents(); }
// The matching count for r, co, qo and uo, which have one row per Y-side orthogonal component.
int YOrthogonal(const NCO2PLSModel& model) { return model.GetYSideOrthogonalComponents(); }
// The cast makes the lookup of GetComponents start in ProjectionModel. It binds a reference, so
// the model is not copied. The q and pq series use this count, which is separate from the two
// orthogonal counts above.
int O2PLSComponents(const NCO2PLSModel& model) { return static_cast<const ProjectionModel&>(model).GetComponents(); }

}  // namespace

// ------------------------------------------------------------------ component rows

GetProjectData::Table GetProjectData::GetP(int n, const List* list, TriState::State tri) {
  // This method shows the pattern for the component series below: look up the model, make the
  // columns, get the values, then label the rows. The list may be null and is passed on
  // unresolved, with the component count beside it for that case.
  const auto model = matrices->GetProjectionModel(n);
  // The same tri goes to the columns and to the values, since a different choice in either could
  // leave them with different columns.
  const ColumnIDs columns = GetPColumnIDs(n, tri);
  const auto values = matrices->GetPMatrix(n, list, tri, model.Get());
  // For n = 1 the row of component 2 is labelled "M1.p[2]". PredictiveCount is handed over as
  // well, whereas series without such a count pass -1 in its place.
  return ComponentTable(list, model->GetComponents(), "M%i.p[%i]", n, PredictiveCount(model.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetPo(int n, const List* list, TriState::State tri) {
  // Orthogonal series ask for the O2PLS model directly, because the X-side and Y-side orthogonal
  // counts are read from that type.
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPoColumnIDs(n, tri);
  const auto values = matrices->GetPoMatrix(n, list, tri, model.Get());
  // OrthogonalTable takes the number of orthogonal components as its default, not the model's
  // component count, and has no argument for a predictive count.
  return OrthogonalTable(list, XOrthogonal(*model), "M%i.po[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetPCorr(int n, const List* list) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetPCorrColumnIDs(n);
  // The correlation form has no tri argument, so neither the columns nor the values depend on one.
  const auto values = matrices->GetPCorrMatrix(n, list, model.Get());
  return ComponentTable(list, model->GetComponents(), "M%i.p(corr)[%i]", n, PredictiveCount(model.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetPoCorr(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPoCorrColumnIDs(n);
  const auto values = matrices->GetPoCorrMatrix(n, list, model.Get());
  return OrthogonalTable(list, XOrthogonal(*model), "M%i.po(corr)[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetW(int n, const List* list, TriState::State tri) {
  // The handle offers two views: the predictive part through the arrow and model.model, and the
  // projection model through model.owner. The component count is read from the first and
  // PredictiveCount is worked out from the second.
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWColumnIDs(n, tri);
  const auto values = matrices->GetWMatrix(n, list, tri, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.w[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetWo(int n, const List* list, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPoColumnIDs(n, tri);
  const auto values = matrices->GetWoMatrix(n, list, tri, model.Get());
  return OrthogonalTable(list, XOrthogonal(*model), "M%i.wo[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetWCorr(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWCorrColumnIDs(n);
  const auto values = matrices->GetWCorrMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.w(corr)[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetWStar(int n, const List* list, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarColumnIDs(n, tri);
  // The weights w* have their own matrix and column getters, separate from those of w, and the
  // label differs only by the star.
  const auto values = matrices->GetWStarMatrix(n, list, tri, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.w*[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetWStarCorr(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarCorrColumnIDs(n);
  const auto values = matrices->GetWStarCorrMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.w*(corr)[%i]", n, PredictiveCount(model.owner.Get()),
                        columns, *values);
}

GetProjectData::Table GetProjectData::GetR(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetRColumnIDs(n);
  const auto values = matrices->GetRMatrix(n, list, model.Get());
  // The rows are counted on the Y side here, unlike those of po and s.
  return OrthogonalTable(list, YOrthogonal(*model), "M%i.r[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetC(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCColumnIDs(n);
  // No tri is taken for c, so a joint form such as GetPC passes its own tri to a getter that
  // covers both sides.
  const auto values = matrices->GetCMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.c[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetCCorr(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCCorrColumnIDs(n);
  const auto values = matrices->GetCCorrMatrix(n, list, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.c(corr)[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetCo(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetCoColumnIDs(n);
  const auto values = matrices->GetCoMatrix(n, list, model.Get());
  return OrthogonalTable(list, YOrthogonal(*model), "M%i.co[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetQ(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetQColumnIDs(n);
  const auto values = matrices->GetQMatrix(n, list, model.Get());
  // Passes -1 for the predictive count, although q is a component series and goes through
  // ComponentTable.
  return ComponentTable(list, O2PLSComponents(*model), "M%i.q[%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetQo(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetQoColumnIDs(n);
  const auto values = matrices->GetQoMatrix(n, list, model.Get());
  return OrthogonalTable(list, YOrthogonal(*model), "M%i.qo[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetS(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetSColumnIDs(n);
  const auto values = matrices->GetSMatrix(n, list, model.Get());
  // Counted on the X side, like po; GetPoS shows the two together under the same count.
  return OrthogonalTable(list, XOrthogonal(*model), "M%i.s[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetPC(int n, const List* list, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetPCColumnIDs(n, tri);
  // The matrix getter returns the joined P and C values in one piece, so nothing needs to be
  // appended here, in contrast to GetPCCorr.
  const auto values = matrices->GetPCMatrix(n, list, tri, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.pc[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetWStarC(int n, const List* list, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarCColumnIDs(n, tri);
  const auto values = matrices->GetWStarCMatrix(n, list, tri, model.model);
  return ComponentTable(list, model->GetComponents(), "M%i.w*c[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetPQ(int n, const List* list, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPQColumnIDs(n, tri);
  // As with pc, the joined matrix comes ready made, and the columns are requested with the same
  // tri.
  const auto values = matrices->GetPQMatrix(n, list, tri, model.Get());
  return ComponentTable(list, O2PLSComponents(*model), "M%i.pq[%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetPoS(int n, const List* list, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPoSColumnIDs(n, tri);
  const auto values = matrices->GetPoSMatrix(n, list, tri, model.Get());
  // The joint rows still stand for X-side orthogonal components, so the default count is the one
  // used for po and s alone.
  return OrthogonalTable(list, XOrthogonal(*model), "M%i.pos[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetPCCorr(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetPCCorrColumnIDs(n);
  // Makes a copy of the matrix, because the pointer returned by the getter is a temporary that is
  // gone after this statement, and because the copy is extended on the next line. The P values
  // come from the projection model, reached through the predictive part.
  NCDataMatrix<float> values = *matrices->GetPCorrMatrix(n, list, model->GetProjectionModel());
  // Appends the C columns to the right of the P columns, row by row, so the column identifiers
  // must list P first and then C. With 5 P columns and 2 C columns the result has 7. Both getters
  // receive the same list, which keeps the rows of the two halves on the same components.
  values.ConcatColumns(*matrices->GetCCorrMatrix(n, list, model.model));
  return ComponentTable(list, model->GetComponents(), "M%i.pc(corr)[%i]", n, PredictiveCount(model.owner.Get()),
                        columns, values);
}

GetProjectData::Table GetProjectData::GetPQCorr(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPQCorrColumnIDs(n);
  // Same construction as in GetPCCorr, but one O2PLS model supplies both halves, so the same
  // pointer goes to both getters.
  NCDataMatrix<float> values = *matrices->GetPCorrMatrix(n, list, model.Get());
  // Q is appended after P, and the order has to agree with that of the column identifiers. The
  // shared list keeps the row counts equal.
  values.ConcatColumns(*matrices->GetQCorrMatrix(n, list, model.Get()));
  return ComponentTable(list, O2PLSComponents(*model), "M%i.pq(corr)[%i]", n, -1, columns, values);
}

GetProjectData::Table GetProjectData::GetWStarCCorr(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarCColumnIDs(n, TriState::No);
  NCDataMatrix<float> values = *matrices->GetWCorrMatrix(n, list, model.model);
  values.ConcatColumns(*matrices->GetCCorrMatrix(n, list, model.model));
  return ComponentTable(list, model->GetComponents(), "M%i.w*c(corr)[%i]", n, PredictiveCount(model.owner.Get()),
                        columns, values);
}

GetProjectData::Table GetProjectData::GetU(int n, const List* list) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetUColumnIDs(n);
  const auto values = matrices->GetUMatrix(n, list, model.model);
  // Labels and predictive count follow the pattern of the loading series, although the values come
  // from the score getter.
  return ComponentTable(list, model->GetComponents(), "M%i.u[%i]", n, PredictiveCount(model.owner.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetUo(int n, const List* list) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetUoColumnIDs(n);
  const auto values = matrices->GetUoMatrix(n, list, model.Get());
  return OrthogonalTable(list, YOrthogonal(*model), "M%i.uo[%i]", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetTPS(int n, const List* list, int batch) {
  const auto predictions = matrices->GetPredictions(n, true);
  // Without a list, the row count is taken from the stored score matrix of the predictions instead
  // of a component count. With a list of three entries it is 3.
  const int count = ListedOr(list, predictions->GetTprim().SizeRows());
  ColumnIDs columns = GetTPSColumnIDs(n, -1);
  // The member's own copy of its format: the batch name joins it.
  CString format("M%i.tPS[%i]");
  auto values = matrices->GetTPSMatrix(n, list, predictions.Get());
  // Has to run before the table is made: it cuts columns and values together and works on the
  // format that labels the rows.
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &format);
  // The model is looked up as well because PredictiveCount is taken from a projection model, not
  // from the predictions.
  const auto model = matrices->GetProjectionModel(n);
  return ComponentTable(list, count, format, n, PredictiveCount(model.Get()), columns, *values);
}

// ------------------------------------------------------------------ cross-validation rounds

GetProjectData::Table GetProjectData::GetPcv(int n, int a, const List* rounds, TriState::State tri) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetPcvColumnIDs(n, tri);
  const auto values = matrices->GetPcvMatrix(n, a, rounds, tri, model.Get());
  // The label is formatted in two passes. The first fills in the component: with a = 2 the text
  // becomes "M%i.p[2]cv[%i]". The second supplies the model and the round, so model 1 and round 3
  // give "M1.p[2]cv[3]". The doubled percent signs keep those two places open during the first
  // pass.
  return RoundTable(rounds, a, "M%%i.p[%i]cv[%%i]", n, PredictiveCount(model.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetPocv(int n, int a, const List* rounds, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPocvColumnIDs(n, tri);
  const auto values = matrices->GetPocvMatrix(n, a, rounds, tri, model.Get());
  // For an orthogonal component the predictive count is given as -1, as in the other orthogonal
  // round series.
  return RoundTable(rounds, a, "M%%i.po[%i]cv[%%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetWcv(int n, int a, const List* rounds, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWcvColumnIDs(n, tri);
  // The argument a selects one component and rounds selects the rows, so each table covers a
  // single component over several rounds.
  const auto values = matrices->GetWcvMatrix(n, a, rounds, tri, model.model);
  return RoundTable(rounds, a, "M%%i.w[%i]cv[%%i]", n, PredictiveCount(model.owner.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetWocv(int n, int a, const List* rounds, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetWocvColumnIDs(n, tri);
  const auto values = matrices->GetWocvMatrix(n, a, rounds, tri, model.Get());
  return RoundTable(rounds, a, "M%%i.wo[%i]cv[%%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetWStarcv(int n, int a, const List* rounds, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarcvColumnIDs(n, tri);
  const auto values = matrices->GetWStarcvMatrix(n, a, rounds, tri, model.model);
  // Formed at once from n, a and the round: never a letter.
  std::vector<CString> labels;
  // Resolves the rounds here, from 1 to the number of cross-validation vectors when the caller
  // gives no list. The matrix getter above received the unresolved list, so its own default must
  // cover the same rounds in the same order for labels and rows to agree.
  const auto all = GetProjectDataMatrix::ListOrRange(1, matrices->GetCVNumVectors(n), rounds);
  // All three numbers go in with one pass, so single percent signs are enough here. Model 1,
  // component 2 and round 3 give "M1.w*[2]cv[3]".
  for (int round : *all) labels.push_back(FormatLabel("M%i.w*[%i]cv[%i]", {n, a, round}));
  return NamedTable(NCStringVector(labels), columns, *values);
}

GetProjectData::Table GetProjectData::GetCcv(int n, int a, const List* rounds) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCcvColumnIDs(n);
  const auto values = matrices->GetCcvMatrix(n, a, rounds, model.model);
  // The format again needs its doubled percent signs, because it passes through RoundTable and not
  // through FormatLabel directly.
  return RoundTable(rounds, a, "M%%i.c[%i]cv[%%i]", n, PredictiveCount(model.owner.Get()), columns, *values);
}

GetProjectData::Table GetProjectData::GetCocv(int n, int a, const List* rounds) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetCocvColumnIDs(n);
  const auto values = matrices->GetCocvMatrix(n, a, rounds, model.Get());
  return RoundTable(rounds, a, "M%%i.co[%i]cv[%%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetQcv(int n, int a, const List* rounds) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetQcvColumnIDs(n);
  const auto values = matrices->GetQcvMatrix(n, a, rounds, model.Get());
  // Although q has ordinary components, its rounds are labelled with -1 for the predictive count,
  // in line with GetQ.
  return RoundTable(rounds, a, "M%%i.q[%i]cv[%%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetQocv(int n, int a, const List* rounds) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetQocvColumnIDs(n);
  const auto values = matrices->GetQocvMatrix(n, a, rounds, model.Get());
  return RoundTable(rounds, a, "M%%i.qo[%i]cv[%%i]", n, -1, columns, *values);
}

// ------------------------------------------------------------------ standard errors

GetProjectData::Table GetProjectData::GetPcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetPcvSEColumnIDs(n, tri);
  const auto values = matrices->GetPcvSEMatrix(n, a, tri, model.Get());
  // A standard error series has one row for component a, so its label is complete before the table
  // is made: n = 1 and a = 2 give "M1.p[2]cvSE". The message keeps its own placeholder and travels
  // with n, which allows the model to be named in it.
  return StandardErrorTable(FormatLabel("M%i.p[%i]cvSE", {n, a}),
                            "No set of crossvalidated P's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetPocvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPocvSEColumnIDs(n, tri);
  const auto values = matrices->GetPocvSEMatrix(n, a, tri, model.Get());
  // The message differs for each kind of loading, so a new series needs its own text beside its
  // own label.
  return StandardErrorTable(FormatLabel("M%i.po[%i]cvSE", {n, a}),
                            "No set of crossvalidated Po's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetWcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWcvColumnIDs(n, tri);
  const auto values = matrices->GetWcvSEMatrix(n, a, tri, model.model);
  return StandardErrorTable(FormatLabel("M%i.w[%i]cvSE", {n, a}),
                            "No set of crossvalidated W's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetWocvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetWocvSEColumnIDs(n, tri);
  const auto values = matrices->GetWocvSEMatrix(n, a, tri, model.Get());
  return StandardErrorTable(FormatLabel("M%i.wo[%i]cvSE", {n, a}),
                            "No set of crossvalidated Wo's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetWStarcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarcvColumnIDs(n, tri);
  const auto values = matrices->GetWStarcvSEMatrix(n, a, tri, model.model);
  return StandardErrorTable(FormatLabel("M%i.w*[%i]cvSE", {n, a}),
                            "No set of crossvalidated W*'s are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetCcvSE(int n, int a) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCcvSEColumnIDs(n);
  const auto values = matrices->GetCcvSEMatrix(n, a, model.model);
  // The C side takes no tri, so the columns and the values depend on the model and the component
  // alone.
  return StandardErrorTable(FormatLabel("M%i.c[%i]cvSE", {n, a}),
                            "No set of crossvalidated C's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetCocvSE(int n, int a) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetCocvSEColumnIDs(n);
  const auto values = matrices->GetCocvSEMatrix(n, a, model.Get());
  return StandardErrorTable(FormatLabel("M%i.co[%i]cvSE", {n, a}),
                            "No set of crossvalidated Co's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetQcvSE(int n, int a) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetQcvSEColumnIDs(n);
  const auto values = matrices->GetQcvSEMatrix(n, a, model.Get());
  return StandardErrorTable(FormatLabel("M%i.q[%i]cvSE", {n, a}),
                            "No set of crossvalidated Q's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetQocvSE(int n, int a) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetQcvSEColumnIDs(n);
  const auto values = matrices->GetQocvSEMatrix(n, a, model.Get());
  return StandardErrorTable(FormatLabel("M%i.qo[%i]cvSE", {n, a}),
                            "No set of crossvalidated Qo's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetPCcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetPCcvSEColumnIDs(n, tri);
  // The standard errors of P and C arrive as one joined matrix, and the column identifiers above
  // must cover both parts in the same order.
  const auto values = matrices->GetPCcvSEMatrix(n, a, tri, model.model);
  return StandardErrorTable(FormatLabel("M%i.pc[%i]cvSE", {n, a}),
                            "No set of crossvalidated P's and C's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetPQcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetPQcvSEColumnIDs(n, tri);
  const auto values = matrices->GetPQcvSEMatrix(n, a, tri, model.Get());
  // One message covers both halves, since the two sides share a single row and a single label.
  return StandardErrorTable(FormatLabel("M%i.pq[%i]cvSE", {n, a}),
                            "No set of crossvalidated P's and Q's are available for model %i", n, columns, *values);
}

GetProjectData::Table GetProjectData::GetWStarCcvSE(int n, int a, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetWStarCcvSEColumnIDs(n, tri);
  // Like the other joint forms, this one takes both sides from one getter call and passes it the
  // tri that was used for the columns.
  const auto values = matrices->GetWStarCcvSEMatrix(n, a, tri, model.model);
  return StandardErrorTable(FormatLabel("M%i.w*c[%i]cvSE", {n, a}),
                            "No set of crossvalidated W*'s and C's are available for model %i", n, columns, *values);
}

// ------------------------------------------------------------------ centring and scaling

GetProjectData::Table GetProjectData::GetXWeights(int n, TriState::State tri) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetXWeightsColumnIDs(n, tri);
  // The model comes before tri in this call, the reverse of the loading getters. The result is one
  // row for the whole model, so there is no component in the label: n = 1 gives "M1.Xws".
  const auto values = matrices->GetXWeightsMatrix(n, model.Get(), tri);
  return SingleRowTable(FormatLabel("M%i.Xws", {n}), columns, *values);
}

GetProjectData::Table GetProjectData::GetXOffsets(int n, TriState::State tri) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetXOffsetsColumnIDs(n, tri);
  // The offsets are requested with the same tri as their columns, as the weights are, so the two
  // series can be set side by side when called with equal arguments.
  const auto values = matrices->GetXOffsetsMatrix(n, model.Get(), tri);
  return SingleRowTable(FormatLabel("M%i.Xavg", {n}), columns, *values);
}

GetProjectData::Table GetProjectData::GetYWeights(int n) {
  // The Y side needs the predictive part of the model, while the X weights and offsets are read
  // from the projection model. There is no tri choice here.
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetYWeightsColumnIDs(n);
  const auto values = matrices->GetYWeightsMatrix(n, model.model);
  return SingleRowTable(FormatLabel("M%i.Yws", {n}), columns, *values);
}

GetProjectData::Table GetProjectData::GetYOffsets(int n) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetYOffsetsColumnIDs(n);
  // Reads from the same predictive part as the Y weights and gives one row per model, labelled
  // "M1.Yavg" for n = 1.
  const auto values = matrices->GetYOffsetsMatrix(n, model.model);
  return SingleRowTable(FormatLabel("M%i.Yavg", {n}), columns, *values);
}
