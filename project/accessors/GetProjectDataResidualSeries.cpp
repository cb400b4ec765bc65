// Residual and reconstructed X series: per-variable rows over the
// observations, per-observation rows over the variables, with marks that
// say in which space the values are.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/o2pls/NCO2PLSModel.h"
#include "model/options/NCModelOptions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Untransformed residuals are always unscaled too, and carry no mark.
std::string ResidualSpaceMark(bool& unscale, bool untransform) {
  if (untransform) {
    unscale = true;
    return "";
  }
  return unscale ? "(trans)" : "(as WS)";
}

bool ResidualsStandardised(TriState::State standardize, const ProjectionModel* concerned) {
  if (standardize == TriState::Yes) return true;
  if (standardize != TriState::FollowOptions || concerned == nullptr) return false;
  return !concerned->GetModelOptions()->IsRawResiduals();
}

// The choices of reconstructed X with 2 replaced from the options.
struct ReconstructedUnits {
  TriState::State unscale;
  TriState::State untransform;
  std::string mark;
  bool decode;
};

ReconstructedUnits ResolveReconstructedUnits(TriState::State unscale, TriState::State untransform,
                                             const NCPredictionOptions& options) {
  ReconstructedUnits units{unscale, untransform, "", false};
  if (units.unscale == TriState::FollowOptions) units.unscale = options.IsScaled() ? TriState::No : TriState::Yes;
  if (units.untransform == TriState::FollowOptions)
    units.untransform = options.IsUntransformed() ? TriState::Yes : TriState::No;
  if (units.untransform != TriState::Yes) units.mark = units.unscale == TriState::Yes ? "(trans)" : "(as WS)";
  units.decode = units.unscale == TriState::Yes && units.untransform == TriState::Yes;
  return units;
}

const ColumnTerms& TermsOrEmpty(const ColumnTerms* terms) {
  return terms != nullptr ? *terms : ColumnTerms::GetEmptyTerms();
}

// The listed observations (all of source's without a list) as row numbers;
// NCError with missing as its text for one the source lacks.
NCIntegralVector<unsigned long, 0> ListedObservationNumbers(const NCIntegralVector<unsigned long, 0>& source,
                                                            const std::list<unsigned long>& listed,
                                                            const char* missing) {
  std::set<unsigned long> known;
  for (int i = 1; i <= source.Size(); ++i) known.insert(source[i]);
  NCIntegralVector<unsigned long, 0> numbers;
  for (unsigned long observation : listed) {
    if (known.count(observation) == 0) throw NCError(missing);
    numbers.push_back(observation);
  }
  return numbers;
}

std::list<unsigned long> AllObservationNumbers(const NCIntegralVector<unsigned long, 0>& source) {
  std::list<unsigned long> all;
  for (int i = 1; i <= source.Size(); ++i) all.push_back(source[i]);
  return all;
}

}  // namespace

// ------------------------------------------------------------------ per variable

GetProjectData::Table GetProjectData::GetXVarRes(int n, int comp, bool unscale, bool untransform,
                                                 const ColumnTerms* terms, TriState::State standardize) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetXVarResColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(model->GetXTerms());
  std::string label = FormatLabel("M%i.XVarRes[%i](%%s)", {n, comp}).GetString();
  label += ResidualSpaceMark(unscale, untransform);
  if (ResidualsStandardised(standardize, model.Get())) label += "ST";
  const RowIDs rowIDs(rows, project, label.c_str(), nullptr);
  const auto values = matrices->GetXVarResMatrix(n, comp, unscale, untransform, terms, standardize, model.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXVarResPS(int n, int comp, bool unscale, bool untransform,
                                                   const ColumnTerms* terms, TriState::State standardize) {
  const auto source = matrices->GetPredictions(n, true);
  const ColumnIDs columns = GetXVarResPSColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(source->GetXTerms());
  std::string label = FormatLabel("M%i.XVarResPS[%i](%%s)", {n, comp}).GetString();
  label += ResidualSpaceMark(unscale, untransform);
  if (ResidualsStandardised(standardize, source->GetModel())) label += "ST";
  const RowIDs rowIDs(rows, project, label.c_str(), nullptr);
  const auto values = matrices->GetXVarResPSMatrix(n, comp, unscale, untransform, terms, standardize, source.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXVarResO2PLS(int n, int predictive, int xOrthogonal, int yOrthogonal,
                                                      bool unscale, bool untransform, const ColumnTerms* terms,
                                                      TriState::State standardize) {
  const auto model = matrices->GetO2PLSModel(n);
  const auto& projection = static_cast<const ProjectionModel&>(*model);
  const ColumnIDs columns = GetXVarResO2PLSColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(projection.GetXTerms());
  std::string label = FormatLabel("M%i.XVarRes[%i+%i+%i](%%s)", {n, predictive, xOrthogonal, yOrthogonal}).GetString();
  label += ResidualSpaceMark(unscale, untransform);
  if (ResidualsStandardised(standardize, &projection)) label += "ST";
  const RowIDs rowIDs(rows, project, label.c_str(), nullptr);
  const auto values = matrices->GetXVarResO2PLSMatrix(n, predictive, xOrthogonal, yOrthogonal, unscale, untransform,
                                                       terms, standardize, model.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetYVarRes(int n, int comp, bool unscale, bool untransform,
                                                 const ColumnTerms* terms, TriState::State standardize) {
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetYVarResColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(model->GetYTerms());
  std::string label = FormatLabel("M%i.YVarRes[%i](%%s)", {n, comp}).GetString();
  label += ResidualSpaceMark(unscale, untransform);
  if (ResidualsStandardised(standardize, model->GetProjectionModel())) label += "ST";
  const RowIDs rowIDs(rows, project, label.c_str(), nullptr);
  const auto values = matrices->GetYVarResMatrix(n, comp, unscale, untransform, terms, standardize, model.model);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetYVarResPS(int n, int comp, bool unscale, bool untransform,
                                                   const ColumnTerms* terms, TriState::State standardize) {
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnIDs columns = GetYVarResPSColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(source->GetYTerms());
  std::string label = FormatLabel("M%i.YVarResPS[%i](%%s)", {n, comp}).GetString();
  label += ResidualSpaceMark(unscale, untransform);
  const PredictiveModel* predictive = source->GetModel();
  if (ResidualsStandardised(standardize, predictive != nullptr ? predictive->GetProjectionModel() : nullptr))
    label += "ST";
  const RowIDs rowIDs(rows, project, label.c_str(), nullptr);
  const auto values = matrices->GetYVarResPSMatrix(n, comp, unscale, untransform, terms, standardize, source.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXVarPred(int n, int comp, TriState::State unscale,
                                                  TriState::State untransform, const ColumnTerms* terms) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetXVarPredColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(model->GetXTerms());
  const ReconstructedUnits units = ResolveReconstructedUnits(unscale, untransform, *model->GetModelOptions());
  const std::string label = std::string(FormatLabel("M%i.XVarPred[%i](%%s)", {n, comp}).GetString()) + units.mark;
  const std::vector<bool> decode(static_cast<size_t>(rows.Size()), units.decode);
  const RowIDs rowIDs(rows, project, label.c_str(), &decode);
  const auto values = matrices->GetXVarPredMatrix(n, comp, units.unscale, units.untransform, terms, model.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXVarPredPS(int n, int comp, TriState::State unscale,
                                                    TriState::State untransform, const ColumnTerms* terms) {
  const auto source = matrices->GetPredictions(n, true);
  const ColumnIDs columns = GetXVarPredPSColumnIDs(n);
  const ColumnTerms& rows = terms != nullptr ? *terms : TermsOrEmpty(source->GetXTerms());
  const ReconstructedUnits units = ResolveReconstructedUnits(unscale, untransform, source->GetOptions());
  const std::string label = std::string(FormatLabel("M%i.XVarPredPS[%i](%%s)", {n, comp}).GetString()) + units.mark;
  const std::vector<bool> decode(static_cast<size_t>(rows.Size()), units.decode);
  const RowIDs rowIDs(rows, project, label.c_str(), &decode);
  const auto values =
      matrices->GetXVarPredPSMatrix(n, comp, units.unscale, units.untransform, terms, source.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

// ------------------------------------------------------------------ per observation

GetProjectData::Table GetProjectData::GetXObsRes(int n, int comp, bool unscale, bool untransform,
                                                 const ObservationList* observations, TriState::State reconstruct) {
  const std::string label = FormatLabel("M%i.XObsRes[%i](%%s)", {n, comp}).GetString() +
                            ResidualSpaceMark(unscale, untransform);
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetXObsResColumnIDs(n, reconstruct);
  const ObservationList listed = observations != nullptr ? *observations : AllObservationNumbers(*model->GetObsIDs());
  const auto numbers = ListedObservationNumbers(*model->GetObsIDs(), listed,
                                                "Internal error.\nCould not obtain residuals from the model.");
  const RowIDs rowIDs(numbers, RowIDs::ObservationRows, project, label.c_str(), nullptr);
  const auto values =
      matrices->GetXObsResMatrix(n, comp, unscale, untransform, &listed, model.Get(), reconstruct);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXObsResPS(int n, int comp, bool unscale, bool untransform,
                                                   const ObservationList* observations, TriState::State reconstruct) {
  const std::string label = FormatLabel("M%i.XObsResPS[%i](%%s)", {n, comp}).GetString() +
                            ResidualSpaceMark(unscale, untransform);
  const auto source = matrices->GetPredictions(n, true);
  const ColumnIDs columns = GetXObsResPSColumnIDs(n, reconstruct);
  const ObservationList listed = observations != nullptr ? *observations : AllObservationNumbers(*source->GetObsIDs());
  const auto numbers = ListedObservationNumbers(*source->GetObsIDs(), listed,
                                                "Internal error.\nCould not obtain residuals from the predictionset.");
  const RowIDs rowIDs(numbers, RowIDs::ObservationRows, project, label.c_str(), nullptr);
  const auto values =
      matrices->GetXObsResPSMatrix(n, comp, unscale, untransform, &listed, source.Get(), reconstruct);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetYObsRes(int n, int comp, bool unscale, bool untransform,
                                                 const ObservationList* observations) {
  const std::string label = FormatLabel("M%i.YObsRes[%i](%%s)", {n, comp}).GetString() +
                            ResidualSpaceMark(unscale, untransform);
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetYObsResColumnIDs(n);
  const auto& known = *model.owner->GetObsIDs();
  const ObservationList listed = observations != nullptr ? *observations : AllObservationNumbers(known);
  const auto numbers =
      ListedObservationNumbers(known, listed, "Internal error.\nCould not get residuals from the model.");
  const RowIDs rowIDs(numbers, RowIDs::ObservationRows, project, label.c_str(), nullptr);
  const auto values = matrices->GetYObsResMatrix(n, comp, unscale, untransform, &listed, model.model);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetYObsResPS(int n, int comp, bool unscale, bool untransform,
                                                   const ObservationList* observations) {
  const std::string label = FormatLabel("M%i.YObsResPS[%i](%%s)", {n, comp}).GetString() +
                            ResidualSpaceMark(unscale, untransform);
  const auto source = matrices->GetPredictivePredictions(n);
  const ColumnIDs columns = GetYObsResPSColumnIDs(n);
  const auto& known = *source->GetObsIDs();
  const ObservationList listed = observations != nullptr ? *observations : AllObservationNumbers(known);
  const auto numbers =
      ListedObservationNumbers(known, listed, "Internal error.\nCould not get residuals from the predictionset.");
  const RowIDs rowIDs(numbers, RowIDs::ObservationRows, project, label.c_str(), nullptr);
  const auto values = matrices->GetYObsResPSMatrix(n, comp, unscale, untransform, &listed, source.Get());
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXObsPred(int n, int comp, TriState::State unscale,
                                                  TriState::State untransform, const ObservationList* observations,
                                                  TriState::State reconstruct) {
  const auto model = matrices->GetProjectionModel(n);
  const ReconstructedUnits units = ResolveReconstructedUnits(unscale, untransform, *model->GetModelOptions());
  const std::string label = std::string(FormatLabel("M%i.XObsPred[%i](%%s)", {n, comp}).GetString()) + units.mark;
  const ColumnIDs columns = GetXObsPredColumnIDs(n, reconstruct);
  const ObservationList listed = observations != nullptr ? *observations : AllObservationNumbers(*model->GetObsIDs());
  const auto numbers = ListedObservationNumbers(*model->GetObsIDs(), listed,
                                                "Internal error.\nCould not obtain predictions from the model.");
  const std::vector<bool> decode(static_cast<size_t>(numbers.Size()), units.decode);
  const RowIDs rowIDs(numbers, RowIDs::ObservationRows, project, label.c_str(), &decode);
  const auto values = matrices->GetXObsPredMatrix(n, comp, units.unscale, units.untransform, &listed, model.Get(),
                                                  reconstruct);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetXObsPredPS(int n, int comp, TriState::State unscale,
                                                    TriState::State untransform, const ObservationList* observations,
                                                    TriState::State reconstruct) {
  const auto source = matrices->GetPredictions(n, true);
  const ReconstructedUnits units = ResolveReconstructedUnits(unscale, untransform, source->GetOptions());
  const std::string label = std::string(FormatLabel("M%i.XObsPredPS[%i](%%s)", {n, comp}).GetString()) + units.mark;
  const ColumnIDs columns = GetXObsPredPSColumnIDs(n, reconstruct);
  const ObservationList listed = observations != nullptr ? *observations : AllObservationNumbers(*source->GetObsIDs());
  const auto numbers = ListedObservationNumbers(*source->GetObsIDs(), listed,
                                                "Internal error.\nCould not obtain predictions from the model.");
  const std::vector<bool> decode(static_cast<size_t>(numbers.Size()), units.decode);
  const RowIDs rowIDs(numbers, RowIDs::ObservationRows, project, label.c_str(), &decode);
  const auto values = matrices->GetXObsPredPSMatrix(n, comp, units.unscale, units.untransform, &listed, source.Get(),
                                                    reconstruct);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}
