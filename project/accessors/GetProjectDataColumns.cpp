// The column builders: sixteen bases and the builders that delegate to them.
#include <memory>

#include "dataset/batch/BatchUtilities.h"
#include "dataset/lists/NCVariables.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralModel.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// One block number for every column, X (0) or Y (1) from position first.
void SetBlocks(ColumnIDs& columns, int firstY) {
  // All columns start as X and those from firstY on become Y. Positions count from 1: with five
  // columns and firstY = 4 the blocks are 0, 0, 0, 1, 1. A firstY of Size() + 1 leaves them all in
  // X.
  NCIntegralVector<int, -99> blocks(columns.Size(), 0);
  for (int i = firstY; i <= columns.Size(); ++i) blocks(i) = 1;
  columns.SetBlockMembership(&blocks);
}

ColumnIDs ComponentColumns(int first, int last, const NCProject* project, int n) {
  // Both ends are included, and a last below first gives no columns, as for a model with no
  // components when counting starts at 1.
  ColumnIDs::Numbers components;
  for (int a = first; a <= last; ++a) components.push_back(static_cast<unsigned long>(a));
  return ColumnIDs(ColumnIDs::ComponentSource, components, project, n);
}

}  // namespace

// ------------------------------------------------------------------ helpers

namespace {

// The number -1 stands for the active model. Builders replace it before they look up the model, so
// that the names and the number kept with the columns belong to the same model.
int ActiveIfDefault(const NCProject* project, int n) { return n == -1 ? project->GetActiveModel() : n; }

// The terms as columns name them: the uncompressed variables when the
// model reconstructs wavelets for tri and the project has the compression.
ColumnIDs XTermColumns(const GetProjectData::Matrices& matrices, const ProjectionModel& model, const ColumnTerms& terms,
                       TriState::State tri, const NCProject* project, int n) {
  // The long names are used only if the model reconstructs for tri, a filter model with a WCS part
  // exists and the reconstructor returns names. If one of these fails, the terms are named as they
  // stand.
  if (model.ReconstructWavelets(tri)) {
    // The handle has to stay in scope while wcs is used, because wcs points into the model it
    // holds.
    const auto filter = matrices.GetSpectralModel();
    const WCSModel* wcs = filter.Get() != nullptr ? filter->GetWCSModel() : nullptr;
    if (wcs != nullptr) {
      const std::unique_ptr<ColumnTerms> names(
          WaveletReconstructor::ReconstructVariableNames(wcs, &terms, nullptr, true));
      if (names) return ColumnIDs(*names, project, n);
    }
  }
  return ColumnIDs(terms, project, n);
}

// The OSC model of the project's filter model, with the matrix accessor's
// text when there is none.
const OSCModel& ProjectOSCModel(const GetProjectData::Matrices& matrices, const SpectralModel* filter) {
  // The result is a reference into the filter model, so the caller must keep its handle until the
  // columns are built.
  if (filter == nullptr)
    throw NCError(
        CString("Could not read the OSC model.\nThe project does not have an OSC model or the file is "
                "corrupt."));
  return matrices.GetOSCModel(*filter);
}

// A filter model read from a file may lack its lists: no columns then.
ColumnIDs::Numbers NumbersOrNone(const ColumnIDs::Numbers* numbers) {
  return numbers != nullptr ? *numbers : ColumnIDs::Numbers();
}

}  // namespace

// The base for the score series: one column per observation of the model. A batch of -1 keeps them
// all; another value cuts the finished columns down to that batch.
ColumnIDs GetProjectData::GetTColumnIDs(int n, int batch) {
  n = ActiveIfDefault(project, n);
  const auto model = matrices->GetProjectionModel(n);
  ColumnIDs columns(ColumnIDs::ObsDSSource, *model->GetObsIDs(), project, n);
  // Set before the batch restriction, so that the classes are already in place when columns are
  // removed.
  if (model->GetClasses() != nullptr) columns.SetClasses(model->GetClasses());
  if (batch != -1) RestrictColumnsToBatch(columns, nullptr, batch, nullptr);
  return columns;
}

// The observations are those of the prediction set and not the model's own, and no classes are
// attached to them.
ColumnIDs GetProjectData::GetTPSColumnIDs(int n, int batch) {
  const auto predictions = matrices->GetPredictions(n, true);
  ColumnIDs columns(ColumnIDs::ObsDSSource, *predictions->GetObsIDs(), project, n);
  if (batch != -1) RestrictColumnsToBatch(columns, nullptr, batch, nullptr);
  return columns;
}

// The Y scores belong to the same observations as the X scores, so the columns are shared, without
// a batch restriction.
ColumnIDs GetProjectData::GetUColumnIDs(int n) { return GetTColumnIDs(n, -1); }

ColumnIDs GetProjectData::GetCColumnIDs(int n) {
  n = ActiveIfDefault(project, n);
  const auto model = matrices->GetPredictiveModel(n);
  ColumnIDs columns(*model->GetYTerms(), project, n);
  // Starting at position 1 puts every column in the Y block.
  SetBlocks(columns, 1);
  return columns;
}

ColumnIDs GetProjectData::GetPColumnIDs(int n, TriState::State tri) {
  n = ActiveIfDefault(project, n);
  const auto model = matrices->GetProjectionModel(n);
  ColumnIDs columns = XTermColumns(*matrices, *model, *model->GetXTerms(), tri, project, n);
  // The first Y position lies one past the end, so all columns are marked as X.
  SetBlocks(columns, columns.Size() + 1);
  return columns;
}

ColumnIDs GetProjectData::GetWStarCColumnIDs(int n, TriState::State tri) {
  ColumnIDs columns = GetPColumnIDs(n, tri);
  const ColumnIDs y = GetCColumnIDs(n);
  // Taken before Concat, because afterwards Size() counts the Y columns too. With three X and two
  // Y columns, firstY is 4.
  const int firstY = columns.Size() + 1;
  columns.Concat(y);
  // The blocks are set anew for the joined list, as the two parts were numbered separately before.
  SetBlocks(columns, firstY);
  return columns;
}

ColumnIDs GetProjectData::GetPCcvSEColumnIDs(int n, TriState::State tri) { return GetWStarCColumnIDs(n, tri); }

// Counts from component 1, while the sums of squares in GetSSXColumnIDs start at component 0. A
// model with three components thus has three columns here and four there.
ColumnIDs GetProjectData::GetR2XCumColumnIDs(int n) {
  const auto model = matrices->GetProjectionModel(n);
  return ComponentColumns(1, model->GetComponents(), project, n);
}

ColumnIDs GetProjectData::GetSSXColumnIDs(int n) {
  const auto model = matrices->GetProjectionModel(n);
  return ComponentColumns(0, model->GetComponents(), project, n);
}

ColumnIDs GetProjectData::GetYPredCVErrSEColumnIDs(int n) {
  const auto model = matrices->GetPLSModel(n);
  return ComponentColumns(1, model->GetComponents(), project, n);
}

// The columns are the constant followed by the X terms, in that order; values set beside these
// names must have the constant in their first column.
ColumnIDs GetProjectData::GetCoefficientsCenterdScaledColumnIDs(int n, TriState::State tri, TriState::State resolve) {
  const auto model = matrices->GetPredictiveModel(n);
  const ProjectionModel& owner = *model->GetProjectionModel();
  ColumnTerms terms;
  NCIntegralVector<unsigned long, 0> constant(1, project->GetVariables()->GetConstantInfoID());
  terms.AppendTerm(ColumnTerm(constant, nullptr, nullptr));
  // An explicit Yes or No in resolve decides; otherwise the option stored with the model does.
  const bool resolved = TriState::Resolve(resolve, owner.GetModelOptions()->IsResolveHierarchicalCoefficients());
  // Even when resolving is wanted, a model without resolved terms falls back to its ordinary X
  // terms, so source comes from one of these two lists.
  const ColumnTerms* source = resolved && model->GetResolvedHierarchicalCoeffColumnTerms() != nullptr
                                  ? model->GetResolvedHierarchicalCoeffColumnTerms()
                                  : owner.GetXTerms();
  terms.Append(*source);
  n = ActiveIfDefault(project, n);
  ColumnIDs columns = XTermColumns(*matrices, owner, terms, tri, project, n);
  SetBlocks(columns, columns.Size() + 1);
  return columns;
}

// Columns are named by lag and not by variable: if the term occurs in the X terms with lags 0, 1
// and 2, the columns are 0, 1 and 2.
ColumnIDs GetProjectData::GetCoeffCSLagColumnIDs(int n, const ColumnTerm& term) {
  const auto model = matrices->GetProjectionModel(n);
  const ColumnTerms& xTerms = *model->GetXTerms();
  const std::unique_ptr<std::list<int>> lagged = xTerms.GetLaggedTerms(term);
  ColumnIDs::Positions lags;
  // No list of lagged terms means no columns. Positions count from 1, and those outside the X
  // terms are skipped before they are used as an index.
  if (lagged)
    for (int position : *lagged)
      if (position >= 1 && position <= xTerms.Size()) lags.push_back(xTerms[position].GetLag(1));
  return ColumnIDs(lags, project, n);
}

// The last argument has no name because lags do not depend on wavelet reconstruction; it is
// accepted and ignored.
ColumnIDs GetProjectData::GetCoeffCScvSELagColumnIDs(int n, const ColumnTerm& term, TriState::State) {
  return GetCoeffCSLagColumnIDs(n, term);
}

ColumnIDs GetProjectData::ObservationColumns(ColumnIDs::Numbers observations, int batch, int phase) const {
  // Here 0 means no restriction, unlike the -1 of the score builders. With both at 0 the
  // observations pass through untouched.
  if (batch != 0 || phase != 0) {
    const std::unique_ptr<NCIntegralVector<int, -99>> keep(
        BatchUtilities::FindBatchPhaseIndexes(project, observations, batch, phase, nullptr));
    // The search returns positions, not observation numbers, so the old list must stay intact
    // while the new one is filled. From 11, 12, 13 and the positions 2, 3 the result is 12, 13; no
    // result at all leaves no columns.
    ColumnIDs::Numbers kept;
    if (keep)
      for (int position : *keep)
        if (position >= 1 && position <= observations.Size()) kept.push_back(observations[position]);
    observations = kept;
  }
  return ColumnIDs(ColumnIDs::ObsDSSource, observations, project, 0);
}

ColumnIDs GetProjectData::GetVarPSColumnIDs(int batch, int phase) {
  // The project is held as const here, while the manipulator is asked for through a non-const
  // pointer. It is owned for the length of this call.
  const std::unique_ptr<PredSetManipulator> editor(const_cast<NCProject*>(project)->GetPredSetManipulator(false));
  ColumnIDs::Numbers observations;
  // Without a manipulator or a prediction set the list stays empty, and the result has no columns
  // instead of an error.
  if (editor && editor->GetPredSet() != nullptr) observations = *editor->GetPredSet()->GetObsIDs();
  return ObservationColumns(observations, batch, phase);
}

ColumnIDs GetProjectData::GetOSCScoresColumnIDs(const OSCModel* model) {
  // The filter model is read only when the caller gives no OSC model. Its handle is kept in a
  // local because osc may refer into it until the return.
  const auto filter = model == nullptr ? matrices->GetSpectralModel() : GetProjectData::Matrices::Held<SpectralModel>();
  const OSCModel& osc = model != nullptr ? *model : ProjectOSCModel(*matrices, filter.Get());
  return ColumnIDs(ColumnIDs::ObsDSSource, NumbersOrNone(osc.GetObsIDs()), project, 0);
}

// Names the loadings by the variables the OSC model started from, with the same choice between the
// caller's model and the project's as the scores use.
ColumnIDs GetProjectData::GetOSCPColumnIDs(const OSCModel* model) {
  const auto filter = model == nullptr ? matrices->GetSpectralModel() : GetProjectData::Matrices::Held<SpectralModel>();
  const OSCModel& osc = model != nullptr ? *model : ProjectOSCModel(*matrices, filter.Get());
  return ColumnIDs(ColumnIDs::VarDSSource, NumbersOrNone(osc.GetOriginalVarVec()), project, 0);
}

ColumnIDs GetProjectData::GetOSCOverViewColumnIDs() {
  const NCStringVector texts(std::vector<CString>{"Remaining SS (%)", "Y-Angle", "Eigenvalue"});
  return ColumnIDs(texts, "OSC Overview", project, ColumnIDs::StringSource, 0);
}

// ------------------------------------------------------------------ delegating builders

#define OZ_COLUMNS_N(name, call) \
  ColumnIDs GetProjectData::name(int n) { return call; }
// The second argument is pasted in as the returned expression, so an entry in the included list
// can use the parameter names n and batch directly. Renaming a parameter here breaks those
// entries.
#define OZ_COLUMNS_NB(name, call) \
  ColumnIDs GetProjectData::name(int n, int batch) { return call; }
#define OZ_COLUMNS_NT(name, call) \
  ColumnIDs GetProjectData::name(int n, TriState::State tri) { return call; }
// Takes no expression: each builder made with it returns the lag columns for the term.
#define OZ_COLUMNS_TERM(name) \
  ColumnIDs GetProjectData::name(int n, const ColumnTerm& term) { return GetCoeffCSLagColumnIDs(n, term); }
// Builders made with this one share the OSC loading columns, including the fallback to the
// project's model when the argument is null.
#define OZ_COLUMNS_OSC(name) \
  ColumnIDs GetProjectData::name(const OSCModel* model) { return GetOSCPColumnIDs(model); }
#include "project/accessors/GetProjectDataColumnBuilders.inc"
#undef OZ_COLUMNS_N
#undef OZ_COLUMNS_NB
#undef OZ_COLUMNS_NT
#undef OZ_COLUMNS_TERM
#undef OZ_COLUMNS_OSC
