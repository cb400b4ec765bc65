// A model's data in the units its callers ask for: residuals and data run
// back through the model's pipe, standardised, or (for wavelet-compressed
// spectra) reconstructed to the original variables; loadings, offsets and
// scaling weights; X rebuilt from scores; averages; the variables used; and
// the model's results published for a hierarchical model.
#include <algorithm>
#include <cmath>
#include <istream>
#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "numeric/containers/MissingValue.h"
#include "platform/ncutil/NCError.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCSModel.h"
#include "utilities/OvPointer.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr float kAccessMissing = NCMisVal<float>;

// Scales column k by f; a missing factor makes the column missing.
void ScaleModelColumn(NCDataMatrix<float>& m, int k, double f) {
  for (int i = 1; i <= m.SizeRows(); ++i) {
    const float v = m[i][k];
    // The test on f also catches an infinite factor, not just a missing one. The product is formed
    // in double, and one that is not finite is stored as missing.
    m(i, k, IsNCMisVal(v) || !std::isfinite(f) ? kAccessMissing : NCFiniteOrMisVal<float>(v * f));
  }
}

}  // namespace

// The project is asked for the data again at each call, and the unique_ptr deletes them on return,
// so E is a copy the caller may change.
NCDataMatrix<float> ProjectionModel::WorksetXLessComponents(int a) const {
  std::unique_ptr<PSData> data(project != nullptr ? project->GetPSData(modelNumber) : nullptr);
  if (!data || data->GetXData() == nullptr) throw NCError(CString("Model residuals could not be loaded."));
  NCDataMatrix<float> E = data->GetXData()->values;
  // Components lie in rows here, so each step takes one outer product of a score row and a loading
  // row off E. With a = 0 the data come back as they are; an a beyond the stored scores or
  // loadings takes off just those there are.
  for (int i = 1; i <= a && i <= xScores.SizeRows() && i <= xLoadings.SizeRows(); ++i)
    E.AddVprimV(xScores[i], xLoadings[i], -1.0f);
  return E;
}

bool ProjectionModel::Standardize(TriState::State state) const {
  // The model option is only the fallback: a caller that leaves the choice open gets standardised
  // residuals unless the options ask for raw ones.
  return TriState::Resolve(state, !options.IsRawResiduals());
}

// The order matters: residuals are first brought to the units asked for, then divided by their
// standard deviation in those units, and reconstructed last, so that standardising works on the
// model's own terms and not on the rebuilt variables.
NCDataMatrix<float> ProjectionModel::GetXResiduals(int a, bool unscale, bool untransform,
                                                   TriState::State standardize, TriState::State reconstruct) const {
  NCDataMatrix<float> E = GetRawXResiduals(a);
  BackPipeResiduals(E, project, BlockE::XBlock, modelNumber, xTerms.get(), unscale, untransform, nullptr);
  if (Standardize(standardize)) {
    const int d = GetDFDueToComp(a), c = xCentered ? 1 : 0;
    for (int k = 1; k <= E.SizeColumns(); ++k) {
      // The degrees of freedom are counted per column, since missing values differ between
      // columns. 20 observations, a centred X, 2 degrees of freedom used by the components and 1
      // missing value give D = 20 - 1 - 2 - 1 = 16.
      const int D = E.SizeRows() - c - d - E.GetColumnMisVal(k);
      const double sd = D > 0 ? E.GetColumnStdDev(k, static_cast<float>(D)) : 0.0;
      // With no degrees of freedom left, or a column without variation, the factor is NaN, which
      // turns the column to missing instead of dividing by zero.
      ScaleModelColumn(E, k, D > 0 && sd > 0 ? 1.0 / sd : std::nan(""));
    }
  }
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(E, 5, false, false) : E;
}

// Follows the same steps as GetXResiduals, but from the data before any component, and through the
// back transformation for variables instead of the one for residuals.
NCDataMatrix<float> ProjectionModel::GetXVariables(bool unscale, bool untransform, TriState::State standardize,
                                                   TriState::State reconstruct) const {
  NCDataMatrix<float> X = GetRawXResiduals(0);
  BackPipeVariables(X, project, BlockE::XBlock, modelNumber, xTerms.get(), unscale, untransform, nullptr);
  if (Standardize(standardize))
    for (int k = 1; k <= X.SizeColumns(); ++k) {
      // No component has been taken off, so no count of degrees of freedom is worked out here as
      // GetXResiduals does; 0 is passed instead.
      const double sd = X.GetColumnStdDev(k, 0.0f);
      ScaleModelColumn(X, k, sd > 0 ? 1.0 / sd : std::nan(""));
    }
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(X, 5, false, false) : X;
}

// Each row of m is one vector to rebuild, or each column when transposed is set. Where rebuilding
// is not possible the result has no rows, so callers must check its size before indexing.
NCDataMatrix<float> ProjectionModel::ReconstructMatrix(NCDataMatrix<float> m, int kind, bool transposed,
                                                       bool leadingVector) const {
  if (!reconstructable) return m;
  const PSPipe* pipe = project != nullptr ? project->GetPSPipe(modelNumber) : nullptr;
  // The holders for the pipe and the filter give them back on each way out, including the early
  // returns below.
  OvPointer<const PSPipe, MemberFuncDeleter<const PSPipe>> pipeHold(pipe);
  SpectralModel* filter = nullptr;
  if (project != nullptr) {
    NCProjectBase::StreamTypes type = NCProjectBase::AnySpectralModelStream;
    filter = project->GetSpectralModel(type);
  }
  OvPointer<SpectralModel, MemberFuncDeleter<SpectralModel>> filterHold(filter);
  // Without the compressing filter there is nothing to take the
  // coefficients back with, and coefficients must not pose as variables.
  if (filter == nullptr) return NCDataMatrix<float>(0, m.SizeColumns(), 0.0f);

  NCDataMatrix<float> W(m);
  NCDataVector<float> leading;
  // The leading vector has one value per vector to rebuild and is no coefficient, so it is set
  // aside and put back unchanged. A 3 x 11 matrix with a leading column sends 10 coefficients per
  // row to the reconstructor; if these become 100 variables, the result is 3 x 101.
  if (leadingVector) {
    if (transposed && W.SizeRows() > 0) {
      leading = W[1];
      W.RemoveRows(1, 1);
    } else if (!transposed && W.SizeColumns() > 0) {
      leading = W.GetColumn(1);
      W.RemoveColumns(1, 1);
    }
  }
  // From here on a vector is a row in both cases, so that one loop serves them; the result is
  // turned back after it.
  if (transposed) W.Transpose();
  const auto type = static_cast<WaveletReconstructor::RecVecType>(kind);
  NCDataMatrix<float> result;
  for (int i = 1; i <= W.SizeRows(); ++i) {
    const NCDataVector<float> row = W[i];
    std::unique_ptr<NCDataVector<float>> rebuilt(
        WaveletReconstructor::ReconstructVector(filter->GetWCSModel(), type, &row, xTerms.get(), this, pipe, nullptr));
    // One vector that cannot be rebuilt discards the whole result, so a caller never gets a matrix
    // with some rows left out.
    if (!rebuilt) return NCDataMatrix<float>(0, m.SizeColumns(), 0.0f);
    // The number of original variables is known only once the first vector is rebuilt, so the
    // result gets its width here.
    if (i == 1) result = NCDataMatrix<float>(0, rebuilt->Size(), 0.0f);
    result.push_back(*rebuilt);
  }
  if (transposed) result.Transpose();
  if (leadingVector && leading.Size() > 0) {
    if (transposed)
      result.InsertRow(1, leading);
    else
      result.InsertColumn(1, leading);
  }
  return result;
}

NCDataMatrix<float> ProjectionModel::GetP(TriState::State reconstruct) const {
  // Loadings beyond the current number of components are left out. Without components, or with
  // fewer loadings than components, the result has no rows but keeps its column count.
  NCDataMatrix<float> P = components > 0 && xLoadings.SizeRows() >= components
                              ? xLoadings.GetRowSubMatrix(1, components)
                              : NCDataMatrix<float>(0, xLoadings.SizeColumns(), 0.0f);
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(P, 0, false, false) : P;
}

// The cache holds the values per term, before any reconstruction, so one entry serves both choices
// of reconstruct; rebuilding is repeated at each call that asks for it.
NCDataVector<float> ProjectionModel::GetXPipeValues(MatrixID::Type type, PipeTermValues values,
                                                   TriState::State reconstruct) const {
  const MatrixID id(0, type, 0);
  NCDataVector<float> row;
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) {
    row = (*cached)[1];
  } else {
    const PSPipe* pipe = project != nullptr ? project->GetPSPipe(modelNumber) : nullptr;
    // This all-missing answer is not cached, so a later call tries the pipe again.
    if (pipe == nullptr) return NCDataVector<float>(SizeXTerms(), kAccessMissing);
    row = (pipe->*values)(xTerms.get(), BlockE::XBlock);
    // The use is given back only after the values are copied into row, as the pipe may not outlive
    // it.
    pipe->DecrementUseCount();
    NCDataMatrix<float> single(0, row.Size(), 0.0f);
    single.push_back(row);
    CacheMatrix(&single, id);
  }
  if (!ReconstructWavelets(reconstruct)) return row;
  NCProjectBase::StreamTypes streamType = NCProjectBase::AnySpectralModelStream;
  SpectralModel* filter = project != nullptr ? project->GetSpectralModel(streamType) : nullptr;
  if (filter == nullptr) return row;
  OvPointer<SpectralModel, MemberFuncDeleter<SpectralModel>> filterHold(filter);
  std::unique_ptr<NCDataVector<float>> rebuilt(WaveletReconstructor::ReconstructVector(
      filter->GetWCSModel(), WaveletReconstructor::Unscaled, &row, xTerms.get(), nullptr, nullptr, nullptr));
  // A failed reconstruction gives an empty vector, not one of missing values.
  return rebuilt ? *rebuilt : NCDataVector<float>();
}

NCDataVector<float> ProjectionModel::GetXScalingWeights(TriState::State reconstruct) const {
  // The cache type and the pipe's getter must belong together: a cached row is found by its type
  // alone.
  return GetXPipeValues(MatrixID::XScalingWeights, &PSPipe::GetTermWeights, reconstruct);
}

NCDataVector<float> ProjectionModel::GetXOffsets(TriState::State reconstruct) const {
  return GetXPipeValues(MatrixID::XOffsets, &PSPipe::GetTermOffsets, reconstruct);
}

// Here scores has a column per component, unlike the model's own scores, and componentNumbers
// tells which component each column belongs to. With {1, 3}, column 2 is multiplied by the
// loadings of component 3.
NCDataMatrix<float> ProjectionModel::GetXVarFrom_T(const NCDataMatrix<float>& scores,
                                                   const NCIntegralVector<int, -99>& componentNumbers, bool unscale,
                                                   bool untransform) const {
  // The loadings stay unreconstructed, because R has one column per X term and the back
  // transformation works on those terms.
  const NCDataMatrix<float> P = GetP(TriState::No);
  NCDataMatrix<float> R(scores.SizeRows(), SizeXTerms(), 0.0f);
  for (int i = 1; i <= scores.SizeColumns() && i <= componentNumbers.Size(); ++i) {
    const int a = componentNumbers[i];
    // A number outside the model's components adds nothing to R and raises no error.
    if (a < 1 || a > P.SizeRows()) continue;
    R.AddVprimV(scores.GetColumn(i), P[a], 1.0f);
  }
  if (unscale || untransform)
    BackPipeVariables(R, project, BlockE::XBlock, modelNumber, xTerms.get(), unscale, untransform, nullptr);
  return R;
}

NCDataVector<float> ProjectionModel::ColumnMeans(const NCDataMatrix<float>& m, const NCIntegralVector<int, -99>* rows) {
  NCDataVector<float> means(m.SizeColumns(), kAccessMissing);
  for (int k = 1; k <= m.SizeColumns(); ++k) {
    // A list as long as the matrix is taken to mean all rows and its numbers are not read, so it
    // must name each row once.
    if (rows == nullptr || rows->Size() == m.SizeRows()) {
      means(k, NCFiniteOrMisVal<float>(m.GetColumnMean(k)));
    } else if (rows->Size() == 1) {
      const int r = (*rows)[1];
      if (r >= 1 && r <= m.SizeRows()) means(k, m[r][k]);
    } else {
      double sum = 0;
      int n = 0;
      // Missing values and rows out of range count neither in the sum nor in n: 2, missing and 4
      // give 6 / 2 = 3. A column with nothing to count stays missing.
      for (int r : *rows)
        if (r >= 1 && r <= m.SizeRows() && !IsNCMisVal(m[r][k])) {
          sum += m[r][k];
          ++n;
        }
      if (n > 0) means(k, static_cast<float>(sum / n));
    }
  }
  return means;
}

NCDataVector<float> ProjectionModel::GetXVarAverage() const {
  try {
    // Residuals after zero components are the data themselves, so these are averages in the
    // model's scaled units. If they cannot be loaded, the averages stored in the project's stream
    // are used.
    return ColumnMeans(GetXResiduals(0, false, false, TriState::No, TriState::No), nullptr);
  } catch (const NCError&) {
    OvStreamSource* source = project != nullptr ? project->GetDataSource() : nullptr;
    std::unique_ptr<std::istream> in(
        source != nullptr
            ? source->GetIStream(project->GetStreamName(NCProjectBase::ModelXAveragesStream, modelNumber))
            : nullptr);
    if (!in) throw NCError(CString("Could not load model variable averages."));
    NCDataVector<float> averages;
    *in >> averages;
    if (!in->good()) throw NCError(CString("Could not load model variable averages."));
    return averages;
  }
}

NCIntegralVector<unsigned long, 0> ProjectionModel::GetAllVariables() const {
  NCIntegralVector<unsigned long, 0> result;
  for (const ColumnTerms* terms : {GetXTerms(), GetYTerms()}) {
    if (terms == nullptr) continue;
    auto variables = terms->GetVariables(false);
    // Ids are appended without a check for duplicates, so one found in both blocks appears twice.
    if (variables)
      for (unsigned long id : *variables) result.push_back(id);
  }
  return result;
}

// type is a set of bits: 1 publishes the scores, 2 the X residuals, 3 both, and 0 only withdraws
// what was published. It is checked before anything changes.
void ProjectionModel::SetHierarchicalBaseModel(NCDataSet* dataset, int type) {
  if (type < 0 || type > 3)
    throw NCError(CString("The model can not be set to a hierarchical base model of the specified type"));
  if (project == nullptr || dataset == nullptr) return;
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumber));
  CString format;
  if (info) ModelProject::GetHierarchicalVarNameFormatString(*info, format, false);
  else format.Format("$M%i.%%s", modelNumber);
  hierarchicalBaseType = static_cast<std::int8_t>(type);
  // Earlier results of this model go first, so that a repeated call or a change of type does not
  // leave old columns beside the new ones.
  dataset->RemoveAuxiliaryData(modelNumber, VarTypeE::OtherAuxiliary);
  if (type == 0) return;
  NCVariables* variables = project->GetVariables();
  auto names = variables != nullptr ? variables->GetInfosByUserID(1) : nullptr;
  const NCIntegralVector<unsigned long, 0>* datasetRows = dataset->GetObservationIDs();
  if (datasetRows == nullptr) return;
  const NCIntegralVector<int, -99> lookup = GetIndexLookupVector(obsIDs, *datasetRows);
  const int rows = datasetRows->Size();
  // Moves values from the model's observation order to the dataset's rows. For model observations
  // 10 and 30 in a dataset of 10, 20 and 30, the values land in rows 1 and 3, and row 2 stays
  // missing.
  auto spread = [&](auto valueOf) {
    NCDataVector<float> values(rows, kAccessMissing);
    for (int i = 1; i <= lookup.Size(); ++i) {
      const int r = lookup[i];
      if (r >= 1 && r <= rows) values(r, valueOf(i));
    }
    return values;
  };
  if ((type & 1) != 0 && components > 0) {
    const NCDataMatrix<float> T = GetT();
    for (int a = 1; a <= components && a <= T.SizeRows(); ++a) {
      const NCDataVector<float> values = spread([&](int i) { return T[a][i]; });
      CString resultName, name;
      resultName.Format("t%i", a);
      name.Format(format, resultName.GetString());
      dataset->AddAuxiliaryData(0, name, &values, a, VariableInfo::HierarchicalScore, modelNumber, names.get());
    }
  }
  if ((type & 2) != 0) {
    // Reconstruction is off so that column k still belongs to X term k, whose name goes into the
    // name of the published variable.
    const NCDataMatrix<float> E = GetXResiduals(components, false, false, TriState::No, TriState::No);
    for (int k = 1; k <= E.SizeColumns() && k <= SizeXTerms(); ++k) {
      const NCDataVector<float> values = spread([&](int i) { return i <= E.SizeRows() ? E[i][k] : kAccessMissing; });
      CString resultName, name;
      resultName.Format("XVarRes%i(%s)", components, (*xTerms)[k].GetName(variables, 1));
      name.Format(format, resultName.GetString());
      dataset->AddAuxiliaryData(0, name, &values, components, VariableInfo::HierarchicalXResidual, modelNumber,
                                names.get());
    }
  }
}
