/*
 * Pipes observations through the model's pipe pair row by row and lets each row shift the centring
 * used for the next. Load builds the lagged and fixed values for a row and hands it to
 * CalcOneObsAndSaveResults, where CalcOneObs computes the residual, strips the model space from it
 * and moves m_offsets; the new offsets are then recorded and written to the pipe. Row order
 * therefore affects the result. Init derives the weights, lag terms, model space and its inverse
 * from the terms and loadings, so it must run after these are set. Matrices and vectors are
 * indexed from 1.
 */
#include "workset/pipes/AdaptivePipe.h"

#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/NCSVD.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/PipeFrontFixedData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

AdaptivePipeInternalException::AdaptivePipeInternalException() : Exception(CString("Internal error in AdaptivePipe")) {}

namespace {

const float kAdaptiveMissing = -99.0f;

// Installs a silent UserComm for the calling thread and switches the numeric
// core's threads off; both come back when the guard ends, on every path.
class AdaptiveLoadGuard {
public:
  AdaptiveLoadGuard() : m_threading(NCMultiThreading::ThreadingControl::IsThreadingOn()) {
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(false);
  }
  ~AdaptiveLoadGuard() {
    RestoreUserComm();
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(m_threading);
  }
  AdaptiveLoadGuard(const AdaptiveLoadGuard&) = delete;
  AdaptiveLoadGuard& operator=(const AdaptiveLoadGuard&) = delete;

  void Mute() {
    if (!m_mute) m_mute.emplace();
  }
  // The thread's own UserComm, once the silent one is gone.
  UserComm* RestoreUserComm() {
    m_mute.reset();
    return UserComm::GetUserComm();
  }

private:
  bool m_threading;
  std::optional<MuteUserCommScope> m_mute;
};

// The rows of M at the positions where e is present, and those values.
void SelectPresentRows(const NCDataMatrix<float>& M, const NCDataVector<float>& e, NCDataMatrix<float>& rows,
                       std::vector<int>& positions) {
  for (int k = 1; k <= e.Size(); ++k)
    if (e[k] != kAdaptiveMissing) positions.push_back(k);
  // Keeps rows and positions in step: with e = (4, missing, 7) the positions are 1 and 3, and rows
  // holds rows 1 and 3 of M.
  rows = NCDataMatrix<float>(static_cast<int>(positions.size()), M.SizeColumns(), 0.0f);
  for (std::size_t r = 0; r < positions.size(); ++r)
    for (int a = 1; a <= M.SizeColumns(); ++a) rows(static_cast<int>(r) + 1, a, M[positions[r]][a]);
}

// e := e - M (O (M'e)) over the given positions of e (all when empty).
void RemoveModelSpace(NCDataVector<float>& e, const std::vector<int>& positions, const NCDataMatrix<float>& M,
                      const NCDataMatrix<float>& O) {
  // Works through the A coefficients, not a K by K projection matrix. With M = (1, 1)', O = 0.5
  // and e = (3, 1), v is 4, u is 2 and e becomes (1, -1), which is orthogonal to M.
  const int A = M.SizeColumns();
  const int K = M.SizeRows();
  auto at = [&](int k) { return positions.empty() ? k : positions[static_cast<std::size_t>(k - 1)]; };
  // v and u are complete before e is written, since each changed element would otherwise feed into
  // later sums. They have one unused element at index 0 to match the containers' numbering from 1.
  std::vector<double> v(static_cast<std::size_t>(A) + 1, 0.0), u(static_cast<std::size_t>(A) + 1, 0.0);
  for (int a = 1; a <= A; ++a)
    for (int k = 1; k <= K; ++k)
      if (M[k][a] != kAdaptiveMissing) v[static_cast<std::size_t>(a)] += static_cast<double>(M[k][a]) * e[at(k)];
  for (int a = 1; a <= A; ++a)
    for (int b = 1; b <= A; ++b)
      u[static_cast<std::size_t>(a)] += static_cast<double>(O[a][b]) * v[static_cast<std::size_t>(b)];
  for (int k = 1; k <= K; ++k) {
    double projected = 0.0;
    for (int a = 1; a <= A; ++a)
      if (M[k][a] != kAdaptiveMissing) projected += static_cast<double>(M[k][a]) * u[static_cast<std::size_t>(a)];
    e(at(k), static_cast<float>(e[at(k)] - projected));
  }
}

}  // namespace

// ---- construction ------------------------------------------------------

AdaptivePipe::AdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCDataMatrix<float>& P,
                           const ColumnTerms* terms, const NCVariables* variables, const NCDataMatrix<float>* W)
    : m_pipe(pipe),
      m_terms(new ColumnTerms(terms != nullptr ? *terms : ColumnTerms())),
      m_P(P),
      m_W(W != nullptr ? new NCDataMatrix<float>(*W) : nullptr),
      m_project(project),
      m_variables(variables) {
  if (m_pipe != nullptr) m_pipe->IncrementUseCount();
  try {
    if (m_pipe != nullptr) m_offsets = m_pipe->GetTermOffsets(m_terms.get(), BlockE::XBlock);
    Init();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the use taken above is given back
    // here.
    if (m_pipe != nullptr) m_pipe->DecrementUseCount();
    throw;
  }
}

AdaptivePipe::AdaptivePipe(PSPipe* pipe, const NCProjectBase* project, const NCVariables* variables, std::istream& in)
    : m_pipe(pipe), m_terms(new ColumnTerms), m_project(project), m_variables(variables) {
  if (m_pipe != nullptr) m_pipe->IncrementUseCount();
  try {
    ReadState(in);
    Init();
  } catch (...) {
    if (m_pipe != nullptr) m_pipe->DecrementUseCount();
    throw;
  }
}

AdaptivePipe::AdaptivePipe(const AdaptivePipe& other)
    : m_pipe(other.m_pipe),
      m_terms(new ColumnTerms(*other.m_terms)),
      m_offsets(other.m_offsets),
      m_offsetHistory(other.m_offsetHistory),
      m_P(other.m_P),
      m_W(other.m_W ? new NCDataMatrix<float>(*other.m_W) : nullptr),
      m_lambda(other.m_lambda),
      m_weights(other.m_weights),
      m_residualSS(other.m_residualSS),
      m_xResults(other.m_xResults ? new BlockData(*other.m_xResults) : nullptr),
      m_yResults(other.m_yResults ? new BlockData(*other.m_yResults) : nullptr),
      m_lambdaHistory(other.m_lambdaHistory),
      m_project(other.m_project),
      m_variables(other.m_variables),
      m_lagTerms(other.m_lagTerms ? new ColumnTerms(*other.m_lagTerms) : nullptr),
      m_orthogonaliser(other.m_orthogonaliser),
      m_modelSpace(other.m_modelSpace) {
  // Taken after the member copies, so that an exception among them leaves the use count untouched.
  if (m_pipe != nullptr) m_pipe->IncrementUseCount();
}

AdaptivePipe& AdaptivePipe::operator=(const AdaptivePipe& other) {
  if (this == &other) return *this;
  // The new use is taken before the old one is dropped, so the count does not dip when both
  // objects share one pipe pair.
  if (other.m_pipe != nullptr) other.m_pipe->IncrementUseCount();
  if (m_pipe != nullptr) m_pipe->DecrementUseCount();
  m_pipe = other.m_pipe;
  m_terms.reset(new ColumnTerms(*other.m_terms));
  m_offsets = other.m_offsets;
  m_offsetHistory = other.m_offsetHistory;
  m_P = other.m_P;
  m_W.reset(other.m_W ? new NCDataMatrix<float>(*other.m_W) : nullptr);
  m_lambda = other.m_lambda;
  m_weights = other.m_weights;
  m_residualSS = other.m_residualSS;
  m_xResults.reset(other.m_xResults ? new BlockData(*other.m_xResults) : nullptr);
  m_yResults.reset(other.m_yResults ? new BlockData(*other.m_yResults) : nullptr);
  m_lambdaHistory = other.m_lambdaHistory;
  m_project = other.m_project;
  m_variables = other.m_variables;
  m_lagTerms.reset(other.m_lagTerms ? new ColumnTerms(*other.m_lagTerms) : nullptr);
  m_orthogonaliser = other.m_orthogonaliser;
  m_modelSpace = other.m_modelSpace;
  return *this;
}

AdaptivePipe::~AdaptivePipe() {
  if (m_pipe != nullptr) m_pipe->DecrementUseCount();
}

void AdaptivePipe::Init() {
  // The set merges lags that the X and Y sides have in common, so each of them gets one term and
  // later one slot in the fixed vector.
  std::set<VariableLag> lags;
  if (m_pipe != nullptr) {
    if (std::unique_ptr<std::set<VariableLag>> x = m_pipe->GetLagedXVariables()) lags.insert(x->begin(), x->end());
    if (std::unique_ptr<std::set<VariableLag>> y = m_pipe->GetLagedYVariables()) lags.insert(y->begin(), y->end());
  }
  m_lagTerms.reset(new ColumnTerms);
  for (const VariableLag& lag : lags) {
    NCIntegralVector<unsigned long, 0> mothers(1, lag.variable), settings(1, lag.setting);
    NCIntegralVector<int, -99> lagged(1, lag.lag);
    m_lagTerms->AppendTerm(ColumnTerm(mothers, &lagged, &settings));
  }
  // Read once here and kept; CalcOneObs divides by these weights to turn scaled residuals back
  // into the units of the offsets.
  m_weights = m_pipe != nullptr ? m_pipe->GetTermWeights(m_terms.get(), BlockE::XBlock) : NCDataVector<float>();
  m_xResults.reset();
  m_yResults.reset();
  // For PLS the space is spanned by W*, which maps X directly to scores, and for PCA by P itself.
  // The transpose gives one row per X term, the layout whose row count Orthogonolise compares with
  // the length of e.
  m_modelSpace = m_W ? NCPLS::GetWStarPrim(*m_W, m_P) : m_P;
  m_modelSpace.Transpose();
  m_orthogonaliser = MakeModelOrthogonoliser(m_modelSpace);
}

NCDataMatrix<float> AdaptivePipe::MakeModelOrthogonoliser(const NCDataMatrix<float>& M) {
  const int A = M.SizeColumns();
  // G is M'M, summed over the rows where both columns have a value. A missing loading thus drops
  // out of the products it takes part in, not out of the whole row.
  NCDataMatrix<float> G(A, A, 0.0f);
  for (int a = 1; a <= A; ++a)
    for (int b = 1; b <= A; ++b) {
      double sum = 0.0;
      for (int k = 1; k <= M.SizeRows(); ++k) {
        const float x = M[k][a], y = M[k][b];
        if (x != kAdaptiveMissing && y != kAdaptiveMissing) sum += static_cast<double>(x) * y;
      }
      G(a, b, static_cast<float>(sum));
    }
  // No components means no SVD, so an empty model space ends in the same exception as one that is
  // too ill-conditioned.
  std::unique_ptr<NCSVD<float>> svd(A > 0 ? G.GetSVD() : nullptr);
  std::unique_ptr<NCDataMatrix<float>> inverse(svd ? svd->GetInverse(300.0f) : nullptr);
  if (!inverse) throw AdaptivePipeInternalException();
  return *inverse;
}

void AdaptivePipe::Orthogonolise(NCDataVector<float>& e) const {
  if (e.Size() != m_modelSpace.SizeRows() || e.Size() == 0) return;
  // With all values present the inverse made in Init applies. With gaps, M'M differs for the rows
  // left, so a separate inverse is built for this observation; the missing elements stay missing
  // and are skipped when the offsets move.
  if (e.GetNumMisVal() == 0) {
    RemoveModelSpace(e, {}, m_modelSpace, m_orthogonaliser);
    return;
  }
  if (e.GetNumMisVal() >= e.Size()) return;
  NCDataMatrix<float> rows;
  std::vector<int> positions;
  SelectPresentRows(m_modelSpace, e, rows, positions);
  try {
    const NCDataMatrix<float> reduced = MakeModelOrthogonoliser(rows);
    RemoveModelSpace(e, positions, rows, reduced);
  } catch (const AdaptivePipeInternalException&) {
    // Too few present values to tell the model space apart: no adjustment.
    for (int k : positions) e(k, 0.0f);
  }
}

// ---- one observation ---------------------------------------------------

PSData* AdaptivePipe::CalcOneObs(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                                 const ColumnTerms* fixedTerms, const NCIntegralVector<unsigned long, 0>* variableIDs,
                                 const NCIntegralVector<unsigned long, 0>* observationID, float tolerance,
                                 bool useLimits, bool checkMissing, NCDataVector<float>& offsets, PSPipe* pipe,
                                 const NCDataMatrix<float>& P, const NCDataMatrix<float>* W,
                                 const NCDataVector<float>& weights, float lambda, const ColumnTerms* terms,
                                 float* residualSS) const {
  // The null returns here and just below come before offsets is touched, which lets the caller
  // treat a failed observation as if it had not been seen.
  if (pipe == nullptr) return nullptr;
  std::unique_ptr<PSData> piped(pipe->Load(row, m_project, variableIDs, observationID, tolerance, useLimits, fixedData,
                                           fixedTerms, checkMissing, nullptr, nullptr, nullptr, nullptr));
  if (!piped || piped->GetXData() == nullptr || piped->GetXData()->values.SizeRows() < 1) return nullptr;
  const BlockData& x = *piped->GetXData();

  NCDataVector<float> e;
  // Both branches leave in e the first row's residual after the last component: the PLS calculator
  // works on residual in place, while the PCA predictor hands out its own residual matrix.
  if (W != nullptr) {
    NCDataMatrix<float> residual = x.values.GetRowSubMatrix(1, 1);
    NCPLSResiduals calculator(&residual, *W, P, tolerance);
    while (calculator.GetCompComputed() < calculator.GetMaxComp()) calculator.CalcNextComponent();
    e = residual[1];
  } else {
    const NCDataMatrix<float> first = x.values.GetRowSubMatrix(1, 1);
    NCPCAPred predictor(&first, &P, 200, tolerance);
    while (predictor.GetResidualsCompComputed() < predictor.GetMaxComp()) predictor.CalcNextResidual();
    e = predictor.GetXResiduals()[1];
  }
  e.ForceUnlink();

  // Summed before the projection and the term selection below, so the total covers all X columns
  // and measures the model's fit, not the size of the adjustment.
  if (residualSS != nullptr) {
    // A residual without any present value adds nothing to the totals.
    double ss = 0.0;
    for (int k = 1; k <= e.Size(); ++k)
      if (e[k] != kAdaptiveMissing) ss += static_cast<double>(e[k]) * e[k];
    *residualSS = static_cast<float>(ss);
  }

  // The pipe can deliver more X columns than there are adapted terms. With 5 columns and weights
  // for 3, e is first kept at 5 to fit the model space and cut to the selected columns afterwards.
  // A term lookup above 0 means the column is among the adapted ones.
  const bool partial = e.Size() > weights.Size();
  std::vector<bool> selected(static_cast<std::size_t>(e.Size()) + 1, true);
  if (partial && terms != nullptr)
    for (int k = 1; k <= e.Size() && k <= x.terms.Size(); ++k)
      selected[static_cast<std::size_t>(k)] = (*terms)[x.terms[k]] > 0;
  if (m_modelSpace.SizeRows() >= 1) {
    // Columns that are not adapted are set to 0 so that their residuals do not leak into the
    // others through the projection. This also overwrites missing values, so they no longer count
    // as gaps in Orthogonolise.
    if (partial)
      for (int k = 1; k <= e.Size(); ++k)
        if (!selected[static_cast<std::size_t>(k)]) e(k, 0.0f);
    Orthogonolise(e);
  }
  if (partial) {
    // The projection may have put new values into the zeroed columns. They are dropped so that e
    // lines up with weights and offsets, which relies on the pipe delivering the columns in the
    // order of terms.
    NCDataVector<float> kept;
    for (int k = 1; k <= e.Size(); ++k)
      if (selected[static_cast<std::size_t>(k)]) kept.push_back(e[k]);
    e = kept;
  }
  const int n = std::min({e.Size(), weights.Size(), offsets.Size()});
  for (int i = 1; i <= n; ++i) {
    const float w = weights[i];
    if (e[i] == kAdaptiveMissing || w == kAdaptiveMissing || w == 0.0f) continue;
    // Dividing by the weight undoes the scaling. A residual of 0.6 with weight 2 gives 0.3, and
    // with lambda 0.1 an offset of 5 becomes 5.03; lambda 0 freezes the offsets.
    const float adjustment = e[i] / w;
    if (offsets[i] == kAdaptiveMissing || !std::isfinite(adjustment)) continue;
    offsets(i, offsets[i] + lambda * adjustment);
  }
  return piped.release();
}

void AdaptivePipe::AppendResultRows(const PSData& piped) {
  const BlockData* x = piped.GetXData();
  if (m_xResults && x != nullptr) {
    // The first recorded row supplies the column layout, and the block starts with that width and
    // no rows. A row that failed earlier has no influence, since it does not get here.
    if (m_xResults->values.SizeRows() == 0) {
      m_xResults->terms = x->terms;
      m_xResults->centered = x->centered;
      m_xResults->values = NCDataMatrix<float>(0, x->values.SizeColumns(), 0.0f);
    }
    m_xResults->values.push_back(x->values[1]);
  }
  const BlockData* y = piped.GetYData();
  if (m_yResults && y != nullptr && y->values.SizeRows() >= 1) {
    if (m_yResults->values.SizeRows() == 0) {
      m_yResults->terms = y->terms;
      m_yResults->centered = y->centered;
      m_yResults->values = NCDataMatrix<float>(0, y->values.SizeColumns(), 0.0f);
    }
    m_yResults->values.push_back(y->values[1]);
  }
}

void AdaptivePipe::WriteOffsetsToPipe(const NCDataVector<float>& offsets) {
  if (m_pipe != nullptr) m_pipe->SetTermOffsets(m_terms.get(), &offsets, BlockE::XBlock);
}

bool AdaptivePipe::CalcOneObsAndSaveResults(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                                            const ColumnTerms* fixedTerms,
                                            const NCIntegralVector<unsigned long, 0>* variableIDs,
                                            const NCIntegralVector<unsigned long, 0>* observationID, float tolerance,
                                            bool useLimits, bool checkMissing) {
  float ss = 0.0f;
  std::unique_ptr<PSData> piped(CalcOneObs(row, fixedData, fixedTerms, variableIDs, observationID, tolerance, useLimits,
                                           checkMissing, m_offsets, m_pipe, m_P, m_W.get(), m_weights, m_lambda,
                                           m_terms.get(), &ss));
  if (!piped) return false;
  m_residualSS += ss;
  m_offsetHistory.push_back(m_offsets);
  AppendResultRows(*piped);
  m_lambdaHistory.push_back(m_lambda);
  // The next row is centred with these offsets; the row just stored was centred with the ones
  // before it.
  WriteOffsetsToPipe(m_offsets);
  return true;
}

void AdaptivePipe::GetOffsetVectorsAndLambda(NCDataMatrix<float>& offsets, NCDataVector<float>& lambdas) const {
  offsets = m_offsetHistory;
  lambdas = m_lambdaHistory;
}

// ---- lags and the loop over the observations -----------------------------

std::unique_ptr<std::list<VariableLag>> AdaptivePipe::GetLagsToUse(const ColumnTerms* fixedTerms) const {
  auto lags = std::make_unique<std::list<VariableLag>>();
  if (!m_lagTerms) return lags;
  for (int k = 1; k <= m_lagTerms->Size(); ++k) {
    const ColumnTerm& term = (*m_lagTerms)[k];
    if (fixedTerms != nullptr && (*fixedTerms)[term] > 0) continue;  // the caller supplies it
    VariableLag lag;
    lag.variable = static_cast<std::uint32_t>(term.GetMotherVariable(1));
    lag.lag = term.GetLag(1);
    lag.setting = static_cast<std::uint32_t>(term.GetQualSetting(1));
    lags->push_back(lag);
  }
  return lags;
}

void AdaptivePipe::AddLags(NCDataVector<float>& values, int firstSlot, const NCDataMatrix<float>& data,
                           const std::list<VariableLag>& lags, int row, const std::map<unsigned long, int>& columns,
                           const NCVariables*) {
  int slot = firstSlot;
  for (const VariableLag& lag : lags) {
    float value = kAdaptiveMissing;
    // At row 5 a lag of 2 reads row 3; at row 2 it would need row 0, so the value stays missing.
    if (lag.lag < row) {
      const auto column = columns.find(lag.variable);
      if (column != columns.end() && row - lag.lag >= 1 && column->second <= data.SizeColumns()) {
        value = data[row - lag.lag][column->second];
        if (lag.setting > 0) value = QualitativeVariableInfo::Expand(value, static_cast<int>(lag.setting));
      }
    }
    if (slot >= 1 && slot <= values.Size()) values(slot, value);
    // Slots advance for missing values too, because each position must match the term appended for
    // the same lag in Load.
    ++slot;
  }
}

PSData* AdaptivePipe::Load(const NCDataMatrix<float>* data, const NCIntegralVector<unsigned long, 0>* variableIDs,
                           const NCIntegralVector<unsigned long, 0>* observationIDs, float tolerance, bool useLimits,
                           const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms, bool checkMissing) {
  const int n = data != nullptr ? data->SizeRows() : 0;
  const bool hasY = m_pipe != nullptr && m_pipe->HasYPipe();
  NCProgress progress("Adapting", 0.0f, static_cast<float>(n), false, true, true);
  AdaptiveLoadGuard guard;
  const std::unique_ptr<std::list<VariableLag>> lags = GetLagsToUse(fixedTerms);
  m_xResults = std::make_unique<BlockData>();
  m_yResults.reset(hasY ? new BlockData : nullptr);
  m_offsetHistory = NCDataMatrix<float>();
  m_offsetHistory.ReserveRows(n + 1);
  m_lambdaHistory = NCDataVector<float>();
  m_lambdaHistory.Reserve(n + 1);
  // Messages raised while single rows are piped are silenced; failures are counted instead and
  // reported once at the end.
  guard.Mute();

  NCIntegralVector<unsigned long, 0> recorded;
  recorded.reserve(n);
  int failures = 0;
  try {
    const int fixedCount = fixedTerms != nullptr ? fixedTerms->Size() : 0;
    const bool useVector = fixedTerms != nullptr || !lags->empty();
    std::unique_ptr<ColumnTerms> extended;
    std::map<unsigned long, int> columns;
    if (!lags->empty()) {
      // The lag terms follow the caller's fixed terms in the order of lags, the same order in
      // which AddLags fills the slots.
      extended.reset(new ColumnTerms(fixedTerms != nullptr ? *fixedTerms : ColumnTerms()));
      for (const VariableLag& lag : *lags) {
        NCIntegralVector<unsigned long, 0> mothers(1, lag.variable), settings(1, lag.setting);
        NCIntegralVector<int, -99> lagged(1, lag.lag);
        extended->AppendTerm(ColumnTerm(mothers, &lagged, &settings));
      }
      // If an ID occurs twice, emplace keeps its first column. Without variableIDs the map stays
      // empty and all lagged values are missing.
      if (variableIDs != nullptr)
        for (int c = 1; c <= variableIDs->Size(); ++c) columns.emplace((*variableIDs)[c], c);
    }
    const ColumnTerms* passedTerms = extended ? extended.get() : fixedTerms;
    const int slots = fixedCount + static_cast<int>(lags->size());

    for (int i = 1; i <= n; ++i) {
      // A false return stops the whole run through the handlers below, which discard the results
      // so far; the pipe pair keeps the offsets adapted up to then.
      if (!progress.SetValue(static_cast<float>(i))) throw NCError();
      const NCDataMatrix<float> row = data->GetRowSubMatrix(i, i);
      NCIntegralVector<unsigned long, 0> id;
      id.push_back(observationIDs != nullptr && i <= observationIDs->Size() ? (*observationIDs)[i] : 0ul);
      bool ok = false;
      if (useVector) {
        // With 2 fixed terms and 3 lags there are 5 slots: 1 and 2 come from row i of fixedData, 3
        // to 5 from earlier rows of data. Slots without a source stay missing.
        NCDataVector<float> values(slots, kAdaptiveMissing);
        if (fixedData != nullptr)
          for (int j = 1; j <= std::min(fixedCount, fixedData->SizeColumns()); ++j) values(j, fixedData->Get(i, j));
        AddLags(values, fixedCount + 1, *data, *lags, i, columns, m_variables);
        const PipeFrontFixedVectorData vector(values);
        ok = CalcOneObsAndSaveResults(&row, &vector, passedTerms, variableIDs, &id, tolerance, useLimits, checkMissing);
      } else {
        ok = CalcOneObsAndSaveResults(&row, nullptr, nullptr, variableIDs, &id, tolerance, useLimits, checkMissing);
      }
      if (ok)
        recorded.push_back(id[1]);
      else
        ++failures;
    }
  } catch (const Exception& error) {
    UserComm* comm = guard.RestoreUserComm();
    if (!error.Why().IsEmpty() && comm != nullptr) comm->InformUser(error.Why(), "Adapting model", 0);
    m_xResults.reset();
    m_yResults.reset();
    return nullptr;
  } catch (...) {
    UserComm* comm = guard.RestoreUserComm();
    if (comm != nullptr) comm->InformUser("Unknown exception while adapting model.", "Adapting model", 0);
    m_xResults.reset();
    m_yResults.reset();
    return nullptr;
  }
  // The thread's own UserComm has to be back before the summary, or the silent one would swallow
  // it.
  UserComm* comm = guard.RestoreUserComm();
  if (failures > 0 && comm != nullptr) {
    CString text;
    text.Format("Predictions could not be calculated for %i observations", failures);
    comm->InformUser(text, "Adapting model", 0);
  }
  if (m_xResults->values.SizeRows() < 1) {
    m_xResults.reset();
    m_yResults.reset();
    return nullptr;
  }
  // Both blocks are handed over to the result, so the members are null until the next Load.
  // recorded holds the IDs of the successful rows, in step with the rows of the X block.
  return new PSData(m_xResults.release(), m_yResults.release(), &recorded, nullptr, m_variables);
}
