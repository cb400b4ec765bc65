// Y prediction series: fitted and predicted responses, their
// cross-validated forms, standard-error bands and confidence limits, one row
// per response over the observations of the workset or the prediction set.
#include <memory>
#include <string>
#include <vector>

#include "model/options/NCModelOptions.h"
#include "model/options/NCPredictionOptions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The space the values of a row are in, as its label tells it.
enum class YPredictionUnits { Response, Transformed, AsWorkset };

// AsWorkset falls through to the default, so a further enum value would also be labelled "(as WS)"
// until it gets its own case.
const char* YPredictionSuffix(YPredictionUnits units) {
  switch (units) {
    case YPredictionUnits::Response:
      return "";
    case YPredictionUnits::Transformed:
      return "(trans)";
    default:
      return "(as WS)";
  }
}

// The caller's choices, 2 taking the prediction options.
YPredictionUnits ChosenYPredictionUnits(TriState::State unscale, TriState::State untransform,
                                        const NCPredictionOptions& options) {
  // Untransform is tested first and wins over unscale: untransform Yes with unscale No still gives
  // Response and an empty suffix. Swapping the two tests would label such values "(trans)".
  if (TriState::Resolve(untransform, options.IsUntransformed())) return YPredictionUnits::Response;
  // The option is stored as scaled while the choice asks for unscaling, hence the negation. With
  // choice 2 and scaled options this resolves to false and the units stay AsWorkset.
  if (TriState::Resolve(unscale, !options.IsScaled())) return YPredictionUnits::Transformed;
  return YPredictionUnits::AsWorkset;
}

// Series computed with the options as they stand.
YPredictionUnits OptionYPredictionUnits(const NCPredictionOptions& options) {
  // Keeps the precedence of ChosenYPredictionUnits, untransformed before unscaled, for the getters
  // that take no choices from their caller: GetYPredPScvSE, GetSerrU and GetSerrL.
  if (options.IsUntransformed()) return YPredictionUnits::Response;
  return options.IsScaled() ? YPredictionUnits::AsWorkset : YPredictionUnits::Transformed;
}

// Turns a choice that may still be 2 into a plain Yes or No. SettlePSUnits uses it so that the
// label, the matrix call and the decode test work from one answer.
TriState::State ResolvedChoice(TriState::State choice, bool option) {
  return TriState::Resolve(choice, option) ? TriState::Yes : TriState::No;
}

// "M<n>.<name>[<a>](%s)" and the units' suffix: a row template whose "%s"
// the term's name fills. name is one of this file's constants.
std::string YPredictionRowTemplate(const char* name, int n, int a, YPredictionUnits units) {
  // Plain concatenation leaves the "%s" intact for RowIDs to fill later. Name "SerrU", n 2, a 3
  // and Transformed give "M2.SerrU[3](%s)(trans)".
  return "M" + std::to_string(n) + "." + name + "[" + std::to_string(a) + "](%s)" + YPredictionSuffix(units);
}

// The options of the model the predictions were made with; the defaults
// when the predictions no longer know it.
NCPredictionOptions PredictingModelOptions(const PredictivePredictions& predictions) {
  // Both the predictive model and its projection model must be present before the model's options
  // are used. The result is returned by value, so callers hold their own copy.
  const PredictiveModel* model = predictions.GetModel();
  if (model != nullptr && model->GetProjectionModel() != nullptr)
    return *model->GetProjectionModel()->GetModelOptions();
  return predictions.GetOptions();
}

// NCError naming the first listed term that is not among yTerms; the name is
// copied into the text, never read as a format.
void CheckPredictedYTerms(const ColumnTerms* listed, const ColumnTerms* yTerms, const NCProject* project, int n) {
  // A null list means the caller wants the default Y rows, which YRowTerms takes from the model or
  // predictions, so there is nothing to check.
  if (listed == nullptr) return;
  for (int i = 1; i <= listed->Size(); ++i) {
    const ColumnTerm& term = (*listed)[i];
    // Looking up a term gives its position, counted from 1, and a lower value means it is absent.
    // With a null yTerms the first listed term already fails.
    if (yTerms != nullptr && (*yTerms)[term] >= 1) continue;
    // The name may be null, and appending a null pointer to a std::string is undefined, so the
    // text falls back on an empty name below.
    const char* name = term.GetName(project->GetVariables(), 1);
    std::string text = "Cannot get predicted values for variable ";
    text += name != nullptr ? name : "";
    text += ", model " + std::to_string(n) + ". The variable is not a Y-variable in the model.";
    throw NCError(CString(text.c_str()));
  }
}

// A prediction-set Y series' units: the caller's choices settled from the
// predicting model's options, and the row label they give.
struct SettledPSUnits {
  // After SettlePSUnits both choices are Yes or No, with no 2 left. Pass these on to the matrix
  // getter instead of the caller's raw arguments, or values and label could differ.
  TriState::State unscale;
  TriState::State untransform;
  std::string label;
};

// Settles the two choices first and derives the label from the settled values, so the options can
// no longer change the outcome at that point. With both choices 2 and options that are scaled and
// not untransformed, the result is No, No and a label ending in "(as WS)".
SettledPSUnits SettlePSUnits(const PredictivePredictions& source, const char* name, int n, int a,
                             TriState::State unscale, TriState::State untransform) {
  const NCPredictionOptions options = PredictingModelOptions(source);
  SettledPSUnits settled;
  settled.unscale = ResolvedChoice(unscale, !options.IsScaled());
  settled.untransform = ResolvedChoice(untransform, options.IsUntransformed());
  settled.label =
      YPredictionRowTemplate(name, n, a, ChosenYPredictionUnits(settled.unscale, settled.untransform, options));
  return settled;
}

// Returns a reference and copies nothing: it points to the caller's list, to the terms passed as
// yTerms or to the shared empty list. A getter must therefore keep its model or source variable in
// scope for as long as it uses the rows.
const ColumnTerms& YRowTerms(const ColumnTerms* listed, const ColumnTerms* yTerms) {
  if (listed != nullptr) return *listed;
  return yTerms != nullptr ? *yTerms : ColumnTerms::GetEmptyTerms();
}

// Joins the row template, the columns and the values into one table. The terms must be in the row
// order of the values, because names and values are matched by position alone. A non-null decode
// holds one flag per term; the series that need no decoding pass null.
std::unique_ptr<ProjectData> YTermTable(const ColumnTerms& terms, const NCProject* project, const std::string& label,
                                        const std::vector<bool>* decode, const ColumnIDs& columns,
                                        const NCDataMatrix<float>& values) {
  const RowIDs rows(terms, project, label.c_str(), decode);
  return std::make_unique<ProjectData>(rows, columns, values);
}

}  // namespace

// ------------------------------------------------------------------ fitted and predicted

GetProjectData::Table GetProjectData::GetYPred(int n, int a, TriState::State unscale, TriState::State untransform,
                                               const ColumnTerms* yTerms, int batch) {
  // The holder gives both the model and its owner, and it stays in scope to the end because the
  // rows may refer to the model's own Y terms.
  const auto model = matrices->GetPredictiveModel(n);
  ColumnIDs columns = GetYPredColumnIDs(n, -1);
  const NCModelOptions options = *model.owner->GetModelOptions();
  const YPredictionUnits units = ChosenYPredictionUnits(unscale, untransform, options);
  // Values in response units get a plain title without model or component number; other units get
  // the full template, such as "M1.YPred[2](%s)(as WS)". The temporary strings live until the end
  // of this declaration, long enough for the label to be built from them.
  CString label(units == YPredictionUnits::Response ? std::string("Predicted %s").c_str()
                                                     : YPredictionRowTemplate("YPred", n, a, units).c_str());
  // Runs before the matrix is requested, so a variable outside the model ends in an error that
  // names it and no values are computed.
  CheckPredictedYTerms(yTerms, model->GetYTerms(), project, n);
  const ColumnTerms& rows = YRowTerms(yTerms, model->GetYTerms());
  const auto values = matrices->GetYPredMatrix(n, a, unscale, untransform, yTerms, model.model);
  // A batch of -1 keeps all columns. Otherwise columns, values and label are handed over together
  // so that they stay in step, which is why the label is complete by now and columns is not const.
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  // Only an explicit Yes for both choices turns decoding on; a choice of 2 leaves it off whatever
  // the options say.
  const bool decode = unscale == TriState::Yes && untransform == TriState::Yes && IsUntreated(n);
  // The one decision is repeated for each row. Sizing by rows rather than yTerms keeps the flags
  // matched to the table when yTerms is null.
  const std::vector<bool> flags(static_cast<size_t>(rows.Size()), decode);
  return YTermTable(rows, project, label.GetString(), &flags, columns, *values);
}

// Follows the steps of GetYPred for the prediction set. The terms come from the predictions, while
// the units come from the options of the model that made them, through PredictingModelOptions.
GetProjectData::Table GetProjectData::GetYPredPS(int n, int a, TriState::State unscale, TriState::State untransform,
                                                 const ColumnTerms* yTerms, int batch) {
  const auto source = matrices->GetPredictivePredictions(n);
  ColumnIDs columns = GetYPredPSColumnIDs(n, -1);
  const NCPredictionOptions options = PredictingModelOptions(*source);
  const YPredictionUnits units = ChosenYPredictionUnits(unscale, untransform, options);
  CString label(units == YPredictionUnits::Response ? std::string("Predicted %s").c_str()
                                                     : YPredictionRowTemplate("YPredPS", n, a, units).c_str());
  CheckPredictedYTerms(yTerms, source->GetYTerms(), project, n);
  const ColumnTerms& rows = YRowTerms(yTerms, source->GetYTerms());
  const auto values = matrices->GetYPredPSMatrix(n, a, unscale, untransform, yTerms, source.Get());
  // As in GetYPred, the label is built before this call because it is passed by address along with
  // the columns and values.
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  const bool decode = unscale == TriState::Yes && untransform == TriState::Yes && IsUntreated(n);
  const std::vector<bool> flags(static_cast<size_t>(rows.Size()), decode);
  return YTermTable(rows, project, label.GetString(), &flags, columns, *values);
}

// ------------------------------------------------------------------ cross validation

GetProjectData::Table GetProjectData::GetYPredCV(int n, int a, const ColumnTerms* yTerms) {
  const auto model = matrices->GetPredictiveModel(n);
  // GetYPredCV and GetYPredCVErr share these column IDs, so a change to them affects both series.
  const ColumnIDs columns = GetYPredCVErrColumnIDs(n);
  const NCModelOptions options = *model.owner->GetModelOptions();
  CString label;
  // This call does two jobs: it fills label and returns the terms that make up the rows. It has to
  // come before either is used.
  const ColumnTerms* rows = FormatYPredCVRowTemplate(*model.model, options, n, a, label, "YPredcv", yTerms);
  // The null second argument means there is no fallback on the model's terms here: when the
  // formatter returns null the table has no row terms.
  const ColumnTerms& terms = YRowTerms(rows, nullptr);
  // No units choice is passed to this series, so decoding depends on IsUntreated alone.
  const std::vector<bool> flags(static_cast<size_t>(terms.Size()), IsUntreated(n));
  const auto values = matrices->GetYPredCVMatrix(n, a, yTerms, model.model);
  return YTermTable(terms, project, label.GetString(), &flags, columns, *values);
}

GetProjectData::Table GetProjectData::GetYPredCVErr(int n, int a, const ColumnTerms* yTerms) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetYPredCVErrColumnIDs(n);
  const NCModelOptions options = *model.owner->GetModelOptions();
  CString label;
  // Same row formatter as GetYPredCV with another series name, so the terms of both series are
  // picked by the same rules.
  const ColumnTerms* rows = FormatYPredCVRowTemplate(*model.model, options, n, a, label, "YPredErrcv", yTerms);
  const auto values = matrices->GetYPredCVErrMatrix(n, a, yTerms, model.model);
  // The null flags leave these rows undecoded, unlike those of GetYPredCV.
  return YTermTable(YRowTerms(rows, nullptr), project, label.GetString(), nullptr, columns, *values);
}

GetProjectData::Table GetProjectData::GetYPredPScvSE(int n, int a, const ColumnTerms* yTerms) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnTerms& rows = YRowTerms(yTerms, source->GetYTerms());
  // The caller cannot choose units here, so the suffix follows the predicting model's options as
  // they stand.
  const std::string label = YPredictionRowTemplate("YPredPScvSE", n, a,
                                                   OptionYPredictionUnits(PredictingModelOptions(*source)));
  const ColumnIDs columns = GetYPredPScvSEColumnIDs(n);
  const auto values = matrices->GetYPredPScvSEMatrix(n, a, yTerms, source.Get());
  return YTermTable(rows, project, label, nullptr, columns, *values);
}

// Serves a single Y term with one row per cross-validation round, where the other getters have one
// row per term. The rows are therefore named by finished strings through NamedTable and not by a
// "%s" template.
GetProjectData::Table GetProjectData::GetYPredPSCV(int n, int a, const ColumnTerm& yTerm, TriState::State unscale,
                                                   TriState::State untransform, const List* rounds) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnIDs columns = GetYPredPSCVColumnIDs(n);
  const NCPredictionOptions options = PredictingModelOptions(*source);
  const YPredictionUnits units = ChosenYPredictionUnits(unscale, untransform, options);
  // Without a list the values hold one row per round the predictions keep.
  const auto values = matrices->GetYPredPSCVMatrix(n, a, yTerm, unscale, untransform, rounds, source.Get());
  // The name is the same for all rounds, so it is fetched once; a null name leaves the parentheses
  // empty.
  const char* termName = yTerm.GetName(project->GetVariables(), 1);
  std::vector<CString> names;
  // Builds the complete row name for round r: n 1, a 2, round 3, a term called Yield and
  // Transformed give "M1.YPredPS[2]cv[3](Yield)(trans)".
  auto add = [&](int r) {
    std::string name = "M" + std::to_string(n) + ".YPredPS[" + std::to_string(a) + "]cv[" + std::to_string(r) + "](";
    name += termName != nullptr ? termName : "";
    name += ")";
    name += YPredictionSuffix(units);
    names.emplace_back(name.c_str());
  };
  // Given rounds 2 and 5, the rows are named cv[2] and cv[5] in list order. Without a list the
  // count comes from the matrix, so the values have to be fetched before the names are made.
  if (rounds != nullptr)
    for (int r : *rounds) add(r);
  else
    for (int r = 1; r <= values->SizeRows(); ++r) add(r);
  return NamedTable(NCStringVector(names), columns, *values);
}

// ------------------------------------------------------------------ standard errors and limits

GetProjectData::Table GetProjectData::GetSerrU(int n, int a, const ColumnTerms* yTerms) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnTerms& rows = YRowTerms(yTerms, model->GetYTerms());
  const std::string label =
      YPredictionRowTemplate("SerrU", n, a, OptionYPredictionUnits(*model.owner->GetModelOptions()));
  const ColumnIDs columns = GetSerrUColumnIDs(n);
  // Passes the resolved rows and not yTerms, so the matrix and the row names are built from the
  // same list even when the caller gave none.
  const auto values = matrices->GetSerrUMatrix(n, a, &rows, model.model);
  return YTermTable(rows, project, label, nullptr, columns, *values);
}

// Keep this in step with GetSerrU: both resolve rows and units in the same way and differ in the
// name, the column IDs and the matrix getter.
GetProjectData::Table GetProjectData::GetSerrL(int n, int a, const ColumnTerms* yTerms) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnTerms& rows = YRowTerms(yTerms, model->GetYTerms());
  const std::string label =
      YPredictionRowTemplate("SerrL", n, a, OptionYPredictionUnits(*model.owner->GetModelOptions()));
  const ColumnIDs columns = GetSerrLColumnIDs(n);
  const auto values = matrices->GetSerrLMatrix(n, a, &rows, model.model);
  return YTermTable(rows, project, label, nullptr, columns, *values);
}

GetProjectData::Table GetProjectData::GetSerrUPS(int n, int a, const ColumnTerms* yTerms, TriState::State unscale,
                                                 TriState::State untransform) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnTerms& rows = YRowTerms(yTerms, source->GetYTerms());
  // The choices are settled before the matrix call, so the values are requested in exactly the
  // units that the label states.
  const SettledPSUnits units = SettlePSUnits(*source, "SerrUPS", n, a, unscale, untransform);
  const ColumnIDs columns = GetSerrUPSColumnIDs(n);
  const auto values = matrices->GetSerrUPSMatrix(n, a, &rows, source.Get(), units.unscale, units.untransform);
  return YTermTable(rows, project, units.label, nullptr, columns, *values);
}

GetProjectData::Table GetProjectData::GetSerrLPS(int n, int a, const ColumnTerms* yTerms, TriState::State unscale,
                                                 TriState::State untransform) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnTerms& rows = YRowTerms(yTerms, source->GetYTerms());
  // Settled as in GetSerrUPS, so equal arguments give both series the same units and suffix.
  const SettledPSUnits units = SettlePSUnits(*source, "SerrLPS", n, a, unscale, untransform);
  const ColumnIDs columns = GetSerrLPSColumnIDs(n);
  const auto values = matrices->GetSerrLPSMatrix(n, a, &rows, source.Get(), units.unscale, units.untransform);
  return YTermTable(rows, project, units.label, nullptr, columns, *values);
}

GetProjectData::Table GetProjectData::GetYPredPSCVConfIntPlus(int n, int a, TriState::State unscale,
                                                              TriState::State untransform,
                                                              const ColumnTerms* yTerms) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnTerms& rows = YRowTerms(yTerms, source->GetYTerms());
  const SettledPSUnits units = SettlePSUnits(*source, "YPredPSConfInt+", n, a, unscale, untransform);
  // Tests the settled choices, so a 2 that the options resolve to Yes counts as Yes here, unlike
  // in GetYPredPS, which compares the caller's raw choices.
  const bool decode = units.unscale == TriState::Yes && units.untransform == TriState::Yes && IsUntreated(n);
  const std::vector<bool> flags(static_cast<size_t>(rows.Size()), decode);
  // The plus and minus limits use the same column IDs, which lets their tables line up observation
  // by observation.
  const ColumnIDs columns = GetYPredPSCVConfIntColumnIDs(n);
  const auto values = matrices->GetYPredPSCVConfIntMatrixPlus(n, a, units.unscale, units.untransform, &rows, source.Get());
  return YTermTable(rows, project, units.label, &flags, columns, *values);
}

// Counterpart of GetYPredPSCVConfIntPlus. Rows, settled units and decode flags must be derived
// identically in both, or the two limits of one prediction would not be comparable.
GetProjectData::Table GetProjectData::GetYPredPSCVConfIntMinus(int n, int a, TriState::State unscale,
                                                               TriState::State untransform,
                                                               const ColumnTerms* yTerms) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnTerms& rows = YRowTerms(yTerms, source->GetYTerms());
  const SettledPSUnits units = SettlePSUnits(*source, "YPredPSConfInt-", n, a, unscale, untransform);
  const bool decode = units.unscale == TriState::Yes && units.untransform == TriState::Yes && IsUntreated(n);
  const std::vector<bool> flags(static_cast<size_t>(rows.Size()), decode);
  const ColumnIDs columns = GetYPredPSCVConfIntColumnIDs(n);
  const auto values = matrices->GetYPredPSCVConfIntMatrixMinus(n, a, units.unscale, units.untransform, &rows, source.Get());
  return YTermTable(rows, project, units.label, &flags, columns, *values);
}
