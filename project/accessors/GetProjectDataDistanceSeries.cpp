// Distance, leverage and risk series: DModX, DModY, PModX, PModY, Hotelling's
// T2 and its ranges, leverages, outlier risks and the modelling power, of a
// model or of its prediction set.
#include <memory>
#include <string>
#include <utility>

#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/options/NCModelOptions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ModelTypeE.h"

namespace {

// The caller's list, or first..last made here so that labels and rows
// come from one and the same list.
std::shared_ptr<const std::list<int>> DistanceComponents(const std::list<int>* comps, int first, int last) {
  // Callers keep the returned pointer in a local, because list.get() goes first to the matrix
  // getter and then to the labels. The range includes both ends: first 0 and last 2 give the
  // entries 0, 1 and 2, so a series that starts at 0 has one row more than the model has
  // components.
  return GetProjectDataMatrix::ListOrRange(first, last, comps);
}

// Missing options count as normalised. The overload below that takes a requested state falls back
// on the same default, so both give the same label for a series that follows the options.
const char* DistanceScale(const NCModelOptions* options) {
  return options == nullptr || options->IsNormalizedDModX() ? "(Norm)" : "(Abs)";
}

// Missing options mean unweighted residuals, the opposite of the normalisation default. A model
// without options is therefore labelled "(Norm)" with no note on weighting.
bool WeightsResiduals(const NCModelOptions* options) {
  return options != nullptr && options->IsDModXWeightedByModelingPower();
}

// The label names what the values hold: the distances asked for, which
// follow the model's options only where the caller leaves it to them.
const char* DistanceScale(TriState::State normalised, const NCModelOptions* options) {
  // An explicit request wins over the options: with options that normalise and a state of No, the
  // label reads "(Abs)". The state passed here must be the one given to the matrix getter, or
  // label and values would disagree.
  return TriState::Resolve(normalised, options == nullptr || options->IsNormalizedDModX()) ? "(Norm)" : "(Abs)";
}

// The answer from the options is worked out first by the overload above and serves as the
// fallback, so missing options lead to unweighted unless the caller asks for weighting.
bool WeightsResiduals(TriState::State weighted, const NCModelOptions* options) {
  return TriState::Resolve(weighted, WeightsResiduals(options));
}

// Passes a null model on as null options, which the scale and weighting helpers above accept.
// Callers can hand over the result of GetModel() without a check of their own.
const NCModelOptions* OptionsOf(const ProjectionModel* model) {
  return model != nullptr ? model->GetModelOptions() : nullptr;
}

// An empty request: the values keep no columns either, so a table over
// observations refuses it; only the PModX family answers with no rows.
void DropColumnsWithoutRows(std::unique_ptr<NCDataMatrix<float>>& values) {
  // The old matrix is destroyed here, so a raw pointer taken earlier from values.get() must not be
  // used afterwards. Callers that restrict to a batch do so before this call, while the matrix
  // still has its columns. The separate column identifiers are left as they are.
  if (values->SizeRows() == 0) values = std::make_unique<NCDataMatrix<float>>(0, 0, -99.0f);
}

NCStringVector DistanceNames(const std::vector<CString>& labels) { return NCStringVector(labels); }

}  // namespace

// ------------------------------------------------------------------ series of the model

GetProjectData::Table GetProjectData::GetDModX(int n, const List* comps, TriState::State normalised,
                                               TriState::State weighted, int batch) {
  // The default list runs from 0 to the component count. One resolved list then drives both the
  // value rows and the label loop at the end, which keeps row and label in step even if the
  // caller's list is unsorted or repeats a component.
  const auto model = matrices->GetProjectionModel(n);
  const auto list = DistanceComponents(comps, 0, model->GetComponents());
  ColumnIDs columns = GetDModXColumnIDs(n, -1);
  auto values = matrices->GetDModXMatrix(n, list.get(), normalised, weighted, model.Get());
  CString batchSuffix;
  // Identifiers and values are cut in the same call so that they still match column for column.
  // The suffix starts empty and is filled here, which is why the label tail can be put together
  // only after this step; with batch -1 it stays empty.
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &batchSuffix);
  DropColumnsWithoutRows(values);

  const NCModelOptions* options = OptionsOf(model.Get());
  const std::string scale = DistanceScale(normalised, options);
  // The batch text comes before the weighting note. The tail is built once because the three label
  // formats below all end with it.
  const std::string tail = std::string(batchSuffix.GetString()) +
                           (WeightsResiduals(weighted, options) ? ", Weighted residuals" : "");
  // The full O2PLS model also names its orthogonal components.
  const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(model.Get());
  // Stays false for a model that is not O2PLS, where the flag is not read.
  bool yOrthogonalShown = false;
  if (o2pls != nullptr) {
    // The unique_ptr takes over the ModelInfo from GetModelInfo and frees it at the end of this
    // block, so only the resulting flag is carried further. A null result is allowed for and
    // counts as not being a two-class model.
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
    const bool twoClassDA = info != nullptr &&
                            ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType)) &&
                            info->usedClassNumbers.Size() == 2;
    // The Y-side count is left out of the label when there is a single Y term, or when a
    // discriminant model uses exactly two classes.
    yOrthogonalShown = !(o2pls->SizeYTerms() == 1 || twoClassDA);
  }
  std::vector<CString> labels;
  for (int k : *list) {
    // Only the entry equal to the full component count gets the extended label. With n 1, two
    // components, one X-side and one Y-side orthogonal component, k = 2 gives "M1.DModX[2+1+1]
    // (Norm)", or "M1.DModX[2+1] (Norm)" when the Y-side part is hidden. Smaller k take the plain
    // form.
    if (o2pls != nullptr && k == o2pls->GetComponents()) {
      if (yOrthogonalShown)
        labels.push_back(FormatLabel(("M%i.DModX[%i+%i+%i] " + scale + tail).c_str(),
                                     {n, k, o2pls->GetXSideOrthogonalComponents(),
                                      o2pls->GetYSideOrthogonalComponents()}));
      else
        labels.push_back(FormatLabel(("M%i.DModX[%i+%i] " + scale + tail).c_str(),
                                     {n, k, o2pls->GetXSideOrthogonalComponents()}));
    } else {
      labels.push_back(FormatLabel(("M%i.DModX[%i]" + scale + tail).c_str(), {n, k}));
    }
  }
  // Uses NamedTable with finished labels, since ComponentTable takes a single format for all rows
  // and the labels here can differ in their number of placeholders.
  return NamedTable(DistanceNames(labels), columns, *values);
}

GetProjectData::Table GetProjectData::GetPModX(int n, const List* comps) {
  const auto model = matrices->GetProjectionModel(n);
  const auto list = DistanceComponents(comps, 0, model->GetComponents());
  const ColumnIDs columns = GetPModXColumnIDs(n);
  // The matrix is passed on without DropColumnsWithoutRows, so an empty list keeps its columns and
  // leads to a table without rows instead of a refusal.
  const auto values = matrices->GetPModXMatrix(n, list.get(), model.Get());
  Table table = ComponentTable(list.get(), 0, "M%i.PModX[%i]", n, -1, columns, *values);
  // Four decimals apply to the whole table, so 0.05 is shown as 0.0500. The three other PModX
  // series set the same format where they exist for the prediction set.
  table->SetFloatFormat("%.4f");
  return table;
}

GetProjectData::Table GetProjectData::GetDModY(int n, const List* comps) {
  const auto model = matrices->GetPredictiveModel(n);
  // The lookup yields two parts: owner, the projection model that knows the component count and
  // the options, and model, the predictive part that the matrix getter needs.
  const auto list = DistanceComponents(comps, 0, model.owner->GetComponents());
  const ColumnIDs columns = GetDModYColumnIDs(n);
  // The caller has no say in normalisation here. FollowOptions for the values and the options-only
  // DistanceScale for the label read the same setting, so a change to one needs the same change to
  // the other.
  auto values = matrices->GetDModYMatrix(n, list.get(), TriState::FollowOptions, model.model);
  DropColumnsWithoutRows(values);
  const std::string format = std::string("M%i.DModY[%i]") + DistanceScale(OptionsOf(model.owner.Get()));
  return ComponentTable(list.get(), 0, format.c_str(), n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetPModY(int n, const List* comps) {
  const auto model = matrices->GetPredictiveModel(n);
  const auto list = DistanceComponents(comps, 0, model.owner->GetComponents());
  const ColumnIDs columns = GetPModYColumnIDs(n);
  auto values = matrices->GetPModYMatrix(n, list.get(), model.model);
  DropColumnsWithoutRows(values);
  // The list has already been resolved, so the count argument is 0; the rows come from the list.
  return ComponentTable(list.get(), 0, "M%i.PModY[%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetT2(int n, const List* comps, int batch) {
  const auto model = matrices->GetProjectionModel(n);
  // The pointer type selects the MakeT2Series overload for models. Columns are requested with -1
  // and are cut later in T2Table, together with the values, so that both lose the same
  // observations.
  return MakeT2Series(model.Get(), GetT2ColumnIDs(n, -1), "M%i.T2[%i]", comps, n, batch);
}

GetProjectData::Table GetProjectData::GetT2Range(int n, int first, int last, int batch) {
  // Puts the bounds in rising order before they reach the matrix getter and the label. A call with
  // 3 and 1 gives the same row and the same label "M2.T2Range[1 - 3]" as one with 1 and 3, for n =
  // 2.
  if (first > last) std::swap(first, last);
  const auto model = matrices->GetProjectionModel(n);
  ColumnIDs columns = GetT2RangeColumnIDs(n, -1);
  auto values = matrices->GetT2RangeMatrix(n, first, last, model.Get());
  CString format("M%i.T2Range[%i - %i]");
  // The restriction works on the format itself, so it has to run before FormatLabel fills in the
  // numbers on the next line.
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &format);
  return SingleRowTable(FormatLabel(format, {n, first, last}), columns, *values);
}

GetProjectData::Table GetProjectData::GetOLevX(int n, const List* comps) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetOLevXColumnIDs(n);
  // Unlike its neighbours, this series passes comps on unresolved, so it may be null. The matrix
  // getter and ComponentTable each handle that case, and the table is given the component count
  // for it. Both must settle on the same components for labels to fit rows.
  auto values = matrices->GetOLevXMatrix(n, comps, model.Get());
  DropColumnsWithoutRows(values);
  return ComponentTable(comps, model->GetComponents(), "M%i.OLevX[%i]", n, PredictiveCount(model.Get()), columns,
                        *values);
}

GetProjectData::Table GetProjectData::GetMPowX(int n, const List* comps) {
  // The value -1 stands for the active model. It is replaced first because n is used for the
  // lookup, the columns and the label alike.
  if (n == -1) n = project->GetActiveModel();
  const auto model = matrices->GetProjectionModel(n);
  // Starts at 1, unlike the DMod and PMod series, so component 0 appears only if the caller lists
  // it.
  const auto list = DistanceComponents(comps, 1, model->GetComponents());
  const ColumnIDs columns = GetMPowXColumnIDs(n);
  auto values = matrices->GetMPowXMatrix(n, list.get(), model.Get());
  DropColumnsWithoutRows(values);
  return ComponentTable(list.get(), 0, "M%i.MPow[%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetORiskPooled(int n, const List* comps) {
  const auto model = matrices->GetPredictiveModel(n);
  // The component count comes from the owner, while the values below are taken from the predictive
  // part.
  const auto list = DistanceComponents(comps, 1, model.owner->GetComponents());
  const ColumnIDs columns = GetORiskPooledColumnIDs(n);
  auto values = matrices->GetORiskPooledMatrix(n, list.get(), model.model);
  DropColumnsWithoutRows(values);
  return ComponentTable(list.get(), 0, "M%i.ORisk(pooled)[%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetORisk(int n, const ColumnTerm& yTerm, const List* comps) {
  const auto model = matrices->GetPredictiveModel(n);
  const auto list = DistanceComponents(comps, 1, model.owner->GetComponents());
  const ColumnIDs columns = GetORiskColumnIDs(n);
  auto values = matrices->GetORiskMatrix(n, yTerm, list.get(), model.model);
  DropColumnsWithoutRows(values);
  // Each label keeps one "%s" that the row identifiers fill with the term.
  NCStringVector names;
  // The doubled percent sign survives this first formatting as a single one. For n = 1 and
  // component 2 the name becomes "M1.ORisk[2], Y=%s", ready for the term to be put in. The names
  // must therefore be filled before the row identifiers are built.
  FillRows(list.get(), names, "M%i.ORisk[%i], Y=%%s", n, 0, -1);
  const RowIDs rows(yTerm, names, project, false);
  // The table is built directly because its rows are RowIDs tied to a Y term, not plain component
  // labels.
  return std::make_unique<ProjectData>(rows, columns, *values);
}

// ------------------------------------------------------------------ series of the prediction set

GetProjectData::Table GetProjectData::GetDModXPS(int n, const List* comps, TriState::State normalised,
                                                 TriState::State weighted, int batch) {
  const auto predictions = matrices->GetPredictions(n, true);
  const auto list = DistanceComponents(comps, 0, predictions->GetComponents());
  ColumnIDs columns = GetDModXPSColumnIDs(n, -1);
  auto values = matrices->GetDModXPSMatrix(n, list.get(), normalised, weighted, predictions.Get());
  // The options are those of the model behind the predictions. If there is no such model,
  // OptionsOf gives null and the label falls back to "(Norm)" without a weighting note.
  const NCModelOptions* options = OptionsOf(predictions->GetModel());
  CString format((std::string("M%i.DModXPS[%i]") + DistanceScale(normalised, options)).c_str());
  // Passes the format so that the batch text lands after the scale and before the weighting note,
  // the same order as in GetDModX. The number placeholders stay open until ComponentTable fills
  // them for each row.
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &format);
  DropColumnsWithoutRows(values);
  if (WeightsResiduals(weighted, options)) format += ", Weighted residuals";
  return ComponentTable(list.get(), 0, format, n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetDModXPSCombined(int n, const List* comps, TriState::State normalised,
                                                         TriState::State weighted) {
  const auto predictions = matrices->GetPredictions(n, true);
  const auto list = DistanceComponents(comps, 0, predictions->GetComponents());
  const ColumnIDs columns = GetDModXPSCombinedColumnIDs(n);
  // The same normalised and weighted states go to the values here and to the label helpers below.
  // This form has no batch argument, so its columns are used uncut.
  auto values = matrices->GetDModXPSCombinedMatrix(n, list.get(), normalised, weighted, predictions.Get());
  DropColumnsWithoutRows(values);
  const NCModelOptions* options = OptionsOf(predictions->GetModel());
  CString format((std::string("M%i.DModXPS+[%i]") + DistanceScale(normalised, options)).c_str());
  if (WeightsResiduals(weighted, options)) format += ", Weighted residuals";
  return ComponentTable(list.get(), 0, format, n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetPModXPS(int n, const List* comps) {
  const auto predictions = matrices->GetPredictions(n, true);
  const auto list = DistanceComponents(comps, 0, predictions->GetComponents());
  const ColumnIDs columns = GetPModXPSColumnIDs(n);
  // As in GetPModX, an empty result keeps its columns and is not dropped.
  const auto values = matrices->GetPModXPSMatrix(n, list.get(), predictions.Get());
  Table table = ComponentTable(list.get(), 0, "M%i.PModXPS[%i]", n, -1, columns, *values);
  table->SetFloatFormat("%.4f");
  return table;
}

GetProjectData::Table GetProjectData::GetPModXPSCombined(int n, const List* comps) {
  const auto predictions = matrices->GetPredictions(n, true);
  const auto list = DistanceComponents(comps, 0, predictions->GetComponents());
  const ColumnIDs columns = GetPModXPSCombinedColumnIDs(n);
  const auto values = matrices->GetPModXPSCombinedMatrix(n, list.get(), predictions.Get());
  Table table = ComponentTable(list.get(), 0, "M%i.PModXPS+[%i]", n, -1, columns, *values);
  table->SetFloatFormat("%.4f");
  return table;
}

GetProjectData::Table GetProjectData::GetDModYPS(int n, const List* comps) {
  const auto predictions = matrices->GetPredictivePredictions(n);
  const auto list = DistanceComponents(comps, 0, predictions->GetComponents());
  const ColumnIDs columns = GetDModYPSColumnIDs(n);
  auto values = matrices->GetDModYPSMatrix(n, list.get(), TriState::FollowOptions, predictions.Get());
  DropColumnsWithoutRows(values);
  // GetModel is called through the base class because OptionsOf needs a ProjectionModel. Called on
  // the PredictivePredictions object itself, it would give a PredictiveModel.
  const NCPredictions& base = *predictions;
  const std::string format = std::string("M%i.DModYPS[%i]") + DistanceScale(OptionsOf(base.GetModel()));
  return ComponentTable(list.get(), 0, format.c_str(), n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetPModYPS(int n, const List* comps) {
  const auto predictions = matrices->GetPredictivePredictions(n);
  const auto list = DistanceComponents(comps, 0, predictions->GetComponents());
  const ColumnIDs columns = GetPModYPSColumnIDs(n);
  auto values = matrices->GetPModYPSMatrix(n, list.get(), predictions.Get());
  DropColumnsWithoutRows(values);
  return ComponentTable(list.get(), 0, "M%i.PModYPS[%i]", n, -1, columns, *values);
}

GetProjectData::Table GetProjectData::GetT2PS(int n, const List* comps, int batch) {
  const auto predictions = matrices->GetPredictions(n, true);
  // Selects the MakeT2Series overload for predictions; from there on the steps are the same as for
  // GetT2.
  return MakeT2Series(predictions.Get(), GetT2PSColumnIDs(n, -1), "M%i.T2PS[%i]", comps, n, batch);
}

GetProjectData::Table GetProjectData::GetT2RangePS(int n, int first, int last, int batch) {
  // Same ordering rule as in GetT2Range, needed before both the values and the label are made.
  if (first > last) std::swap(first, last);
  const auto predictions = matrices->GetPredictions(n, true);
  ColumnIDs columns = GetT2RangePSColumnIDs(n, -1);
  auto values = matrices->GetT2RangePSMatrix(n, first, last, predictions.Get());
  CString format("M%i.T2RangePS[%i - %i]");
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &format);
  return SingleRowTable(FormatLabel(format, {n, first, last}), columns, *values);
}

// ------------------------------------------------------------------ T2 rows of either source

namespace {

// One template serves models and prediction sets, because both offer GetComponents,
// SizeObservations and GetT2(k). The lambda supplies the T2 values for a component k, one matrix
// row per list entry.
template <class Source>
std::unique_ptr<NCDataMatrix<float>> T2Rows(const Source& source, const std::list<int>& comps) {
  return seriesmatrix::ComponentRows(&comps, 1, source.GetComponents(), source.SizeObservations(),
                                     [&](int k) { return source.GetT2(k); });
}

}  // namespace

// The source must not be null, since it is dereferenced at once. The list is resolved here, from 1
// to the component count by default, and stays alive in this local while T2Table works with a
// reference to it.
GetProjectData::Table GetProjectData::MakeT2Series(const ProjectionModel* source, ColumnIDs columns,
                                                   const char* format, const List* comps, int n, int batch) {
  const auto list = DistanceComponents(comps, 1, source->GetComponents());
  return T2Table(T2Rows(*source, *list), std::move(columns), format, *list, n, batch);
}

GetProjectData::Table GetProjectData::MakeT2Series(const NCPredictions* source, ColumnIDs columns,
                                                   const char* format, const List* comps, int n, int batch) {
  const auto list = DistanceComponents(comps, 1, source->GetComponents());
  return T2Table(T2Rows(*source, *list), std::move(columns), format, *list, n, batch);
}

// Takes over the matrix and its own copy of the columns, so cutting them to a batch does not touch
// anything the caller holds. The label text is copied from format for the same reason: the batch
// text is added to the copy.
GetProjectData::Table GetProjectData::T2Table(std::unique_ptr<NCDataMatrix<float>> values, ColumnIDs columns,
                                              const char* format, const List& comps, int n, int batch) {
  CString label(format);
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  // Comes after the restriction, which still needs the matrix with its columns.
  DropColumnsWithoutRows(values);
  return ComponentTable(&comps, 0, label, n, -1, columns, *values);
}
