// Coefficient and VIP series: regression coefficients in every scaling, their
// intervals, rounds and jack-knife errors, the Y-related profiles of O2PLS
// models, and the intervals and rounds of VIP.
#include <algorithm>

#include "dataset/lists/NCVariables.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The caller's terms, or the model's own when the caller gave none.
const ColumnTerms& TermsOrModels(const ColumnTerms* given, const ColumnTerms* models) {
  // The empty list is static because a reference to it is returned and has to outlive the call.
  // The other two results belong to the caller or to the model, so a model whose own terms are
  // returned must stay held for as long as they are used.
  static const ColumnTerms none;
  if (given != nullptr) return *given;
  return models != nullptr ? *models : none;
}

// One row per term: pattern is the finished label with "%s" where the
// term's name goes, so the name itself is never read as a format.
std::unique_ptr<ProjectData> CoefficientTermTable(const ColumnTerms& terms, const CString& pattern,
                                                  const NCProject* project, const ColumnIDs& columns,
                                                  const NCDataMatrix<float>& values) {
  // The pattern must hold exactly one "%s" and no other format mark; the callers get it there by
  // writing "%%s" in the text they give to FormatLabel.
  const RowIDs rows(terms, project, pattern, nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}

// The interval matrix, or rows of -99 when the model shows no intervals:
// the table then still names its rows and columns.
const NCDataMatrix<float>& IntervalsOrMissing(const std::unique_ptr<NCDataMatrix<float>>& intervals, int rows,
                                              int columns, NCDataMatrix<float>& missing) {
  // The result is a reference into one of the two arguments, so both must live until the table is
  // built. That is why callers declare missing beside intervals and not inside an inner block.
  if (intervals) return *intervals;
  // Filled only when there are no intervals. The size comes from the caller, who has to pass the
  // number of row labels and column names it will use, or the table's parts would not match.
  missing = NCDataMatrix<float>(rows, columns, -99.0f);
  return missing;
}

const char* TermName(const ColumnTerm& term, const NCProject* project) {
  // A term without a name yields an empty string, so callers can append the result to a label
  // without testing for null.
  const char* name = term.GetName(project->GetVariables(), 1);
  return name != nullptr ? name : "";
}

// The row count of a round series: the listed rounds, else the rows the
// model holds, so that labels and values always agree.
int RoundCount(const std::list<int>* rounds, const NCDataMatrix<float>& values) {
  // With the rounds {1, 3, 4} the count is 3, whatever their numbers are. Without a list it comes
  // from values, so the matrix has to be fetched before the labels are made.
  return rounds != nullptr ? static_cast<int>(rounds->size()) : values.SizeRows();
}

}  // namespace

// ------------------------------------------------------------ one row per Y term

GetProjectData::Table GetProjectData::GetCoefficients(int n, int a, const ColumnTerms* yTerms, TriState::State tri) {
  // Columns, row names and values are looked up separately and joined at the end. The same n, tri
  // and Y terms must therefore reach each lookup; a change to one alone would put names beside the
  // wrong numbers.
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoefficientsColumnIDs(n, tri);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  // The matrix accessor gets yTerms as it came, null included, while the row names use the
  // resolved list. For a null list both have to mean the model's own Y terms in the same order.
  const auto values = matrices->GetCoefficientsMatrix(n, a, yTerms, tri, model.model);
  // For model 2 and component 3 the pattern becomes "M2.Coeff[3](%s)", and the row of a term named
  // Yield reads "M2.Coeff[3](Yield)".
  return CoefficientTermTable(terms, FormatLabel("M%i.Coeff[%i](%%s)", {n, a}), project, columns, *values);
}

// Follows GetCoefficients step by step, but with the MLR builder for the columns and the MLR
// matrix for the values; the two have to be changed as a pair.
GetProjectData::Table GetProjectData::GetCoefficientsMLR(int n, int a, const ColumnTerms* yTerms, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoefficientsMLRColumnIDs(n, tri);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  const auto values = matrices->GetCoefficientsMLRMatrix(n, a, yTerms, tri, model.model);
  return CoefficientTermTable(terms, FormatLabel("M%i.CoeffMLR[%i](%%s)", {n, a}), project, columns, *values);
}

// No hierarchical resolving takes place in this scaling: only the centred and scaled series takes
// a resolve argument and reports a status.
GetProjectData::Table GetProjectData::GetCoefficientsCenterd(int n, int a, const ColumnTerms* yTerms,
                                                             TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoefficientsCenterdColumnIDs(n, tri);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  const auto values = matrices->GetCoefficientsCenterdMatrix(n, a, yTerms, tri, model.model);
  return CoefficientTermTable(terms, FormatLabel("M%i.CoeffC[%i](%%s)", {n, a}), project, columns, *values);
}

// Resolving replaces the X terms by others, so the label, the columns, the values and the status
// all depend on resolve and must be given the same value of it.
GetProjectData::Table GetProjectData::GetCoefficientsCenterdScaled(int n, int a, const ColumnTerms* yTerms,
                                                                   TriState::State tri, TriState::State resolve) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  CString pattern = FormatLabel("M%i.CoeffCS[%i](%%s)", {n, a});
  const auto values = matrices->GetCoefficientsCenterdScaledMatrix(n, a, yTerms, tri, resolve, model.model);
  ProjectData::CoefficientStatus status = ProjectData::NoCoefficients;
  // Three outcomes are told apart. If the model resolves under the caller's setting, the label
  // gets "(resolved)". If it would do so only when asked with Yes, the status says unresolved. If
  // not even Yes helps, the status stays at NoCoefficients.
  if (model->ResolveHierarchicalCoefficients(resolve)) {
    pattern += "(resolved)";
    status = ProjectData::CoefficientsResolved;
  } else if (model->ResolveHierarchicalCoefficients(TriState::Yes)) {
    // The label is left unmarked here; only the status tells the receiver that a resolved form
    // could be had.
    status = ProjectData::CoefficientsUnresolved;
  }
  const ColumnIDs columns = GetCoefficientsCenterdScaledColumnIDs(n, tri, resolve);
  Table table = CoefficientTermTable(terms, pattern, project, columns, *values);
  // The status is set on the finished table because the shared helper that builds it knows nothing
  // about resolving.
  table->SetCoefficientStatus(status);
  return table;
}

GetProjectData::Table GetProjectData::GetCoefficientsRotated(int n, int a, const ColumnTerms* yTerms,
                                                             TriState::State tri, int type) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoefficientsRotatedColumnIDs(n, tri);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  // A negative count marks a model without a predictive block, and its label then shows the plain
  // component number. Zero still takes the split form.
  const int P = PredictiveCount(model.owner.Get());
  CString pattern;
  int count = a;
  if (P >= 0) {
    // An OPLS model is never shown with part of its predictive block.
    count = std::max(a, P);
    // With P = 2, a = 5 gives count 5 and the label part "[2+3]". With a = 1 the count is raised
    // to 2 and the part reads "[2+0]".
    pattern = FormatLabel("M%i.CoeffRot[%i+%i](%%s)", {n, P, count - P});
  } else {
    pattern = FormatLabel("M%i.CoeffRot[%i](%%s)", {n, a});
  }
  // The matrix is asked for count and not for a: otherwise a raised component number would stand
  // in the label while the values belonged to the smaller one.
  const auto values = matrices->GetCoefficientsRotatedMatrix(n, count, yTerms, tri, model.model, type);
  return CoefficientTermTable(terms, pattern, project, columns, *values);
}

GetProjectData::Table GetProjectData::GetCoefficientsCenterdScaledCI(int n, int a, const ColumnTerms* yTerms,
                                                                     TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  // The intervals are named after the unresolved X terms, whatever the model's own option says;
  // the matrix call below takes no resolve argument either.
  const ColumnIDs columns = GetCoefficientsCenterdScaledColumnIDs(n, tri, TriState::No);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  const auto intervals = matrices->GetCoefficientsCenterdScaledCIMatrix(n, a, yTerms, tri, model.model);
  NCDataMatrix<float> missing;
  // One row per Y term and one column per name, the same shape the real intervals need, so the
  // table can be built in the same way in both cases.
  const NCDataMatrix<float>& values = IntervalsOrMissing(intervals, terms.Size(), columns.Size(), missing);
  return CoefficientTermTable(terms, FormatLabel("M%i.CoeffCSCI[%i](%%s)", {n, a}), project, columns, values);
}

// This series has no component number: the label names only the model and the Y term. The model
// handle must stay in scope, since terms may refer to the list inside it.
GetProjectData::Table GetProjectData::GetYRelatedProfiles(int n, const ColumnTerms* yTerms) {
  const auto model = matrices->GetO2PLSModel(n);
  const ColumnIDs columns = GetYRelatedProfilesColumnIDs(n);
  const ColumnTerms& terms = TermsOrModels(yTerms, model->GetYTerms());
  const auto values = matrices->GetYRelatedProfilesMatrix(n, yTerms, model.Get());
  return CoefficientTermTable(terms, FormatLabel("M%i.YRelatedProfile(%%s)", {n}), project, columns, *values);
}

// ------------------------------------------------------------ one response over the rounds

GetProjectData::Table GetProjectData::GetCoefficientsCenterdScaledcv(int n, int a, const ColumnTerm& yTerm,
                                                                     const List* rounds, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoefficientsCenterdScaledcvColumnIDs(n, tri);
  // Fetched before the label is built because RoundCount reads the number of rows from it when no
  // rounds are listed.
  const auto values = matrices->GetCoefficientsCenterdScaledcvMatrix(n, a, yTerm, rounds, tri, model.model);
  // The name goes into a label that is formatted once more: its percent
  // signs are doubled so that each comes out once, whatever its length.
  CString first = FormatLabel("M%%i.CoeffCS[%i](", {a});
  // For a = 2 and a term named "Yield %" the template is now "M%i.CoeffCS[2](Yield %%". Filled in
  // later for model 1 and round 3, the whole label reads "M1.CoeffCS[2](Yield %)cv[3]".
  first += EscapeForLabel(TermName(yTerm, project));
  first += ")cv[%i]";
  const int P = PredictiveCount(model.owner.Get());
  // Only a model with at least one predictive component gets a letter. With P = 1, component 1
  // ends in "P" and component 2 in "O".
  if (P > 0) first += a > P ? "O" : "P";
  return ComponentTable(rounds, RoundCount(rounds, *values), first, n, -1, columns, *values);
}

// The error is one figure per column over the rounds, so there is a single row and no list of
// rounds to label.
GetProjectData::Table GetProjectData::GetCoefficientsCenterdScaledcvSE(int n, int a, const ColumnTerm& yTerm,
                                                                       TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetCoefficientsCenterdScaledcvSEColumnIDs(n, tri);
  const auto values = matrices->GetCoefficientsCenterdScaledcvSEMatrix(n, a, yTerm, tri, model.model);
  // The label is finished here and never formatted again: the name stays
  // as it is.
  CString label = FormatLabel("M%i.CoeffCS[%i](", {n, a});
  label += TermName(yTerm, project);
  label += ")cvSE";
  return SingleRowTable(label, columns, *values);
}

// ------------------------------------------------------------ VIP

GetProjectData::Table GetProjectData::GetVIPCI(int n, int a, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  // Zero or less stands for the model's full number of components. It is replaced before the
  // matrix and the label use it, so a = 0 in a model with four components gives "M1.VIPCI[4]" and
  // the values to match.
  if (a <= 0) a = model->GetComponents();
  const ColumnIDs columns = GetVIPColumnIDs(n, tri);
  const auto intervals = matrices->GetVIPCIMatrix(n, a, tri, model.model);
  NCDataMatrix<float> missing;
  // VIP has one row for the whole model and not one per Y term, hence a single row of missing
  // values.
  const NCDataMatrix<float>& values = IntervalsOrMissing(intervals, 1, columns.Size(), missing);
  return SingleRowTable(FormatLabel("M%i.VIPCI[%i]", {n, a}), columns, values);
}

GetProjectData::Table GetProjectData::GetVIPcv(int n, int a, const List* rounds, TriState::State tri) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetVIPcvColumnIDs(n, tri);
  const auto values = matrices->GetVIPcvMatrix(n, a, rounds, tri, model.model);
  // Two formatting passes again: a is filled in now, while the doubled marks survive as "%i" for
  // the model and the round.
  const CString first = CrossValidationFormat("M%%i.VIP[%i]cv[%%i]", a, PredictiveCount(model.owner.Get()));
  return ComponentTable(rounds, RoundCount(rounds, *values), first, n, -1, columns, *values);
}
