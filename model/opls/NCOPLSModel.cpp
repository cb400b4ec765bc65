/*
 * Fits and stores an OPLS model whose components are numbered with the predictive block first and
 * the orthogonal ones after it. NextComponent() lets an algorithm object and, if wanted, a
 * cross-validation object do the work and copies their results into the model; SetComponent() then
 * assembles scores, loadings and sums of squares for the count in use. An orthogonal component
 * changes the predictive rows, so these are kept in lists indexed by the number of orthogonal
 * components. Residuals, distances and coefficients are derived from those lists, and the
 * algorithm object can be rebuilt from them after a failed step or a read from stream.
 */
#include "model/opls/NCOPLSModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include "model/cache/MatrixCache.h"
#include "model/opls/NCOPLSPredictions.h"
#include "model/project/ModelProject.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCOPLS.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/OPLSCrossValidation.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCOPLSModel, ModelStreamTags::OPLSModelTag.version, ModelStreamTags::OPLSModelTag.magic)

namespace {

// The limit the stored state is refitted with after a failed step.
constexpr int kOPLSRebuildIterations = 200;

// Copies the first count rows, or as many as there are, so a short source gives a short result
// instead of an index out of range.
void AppendOPLSRows(NCDataMatrix<float>& target, const NCDataMatrix<float>& rows, int count) {
  for (int i = 1; i <= count && i <= rows.SizeRows(); ++i) target.push_back(rows[i]);
}

// The inverse of a small square matrix in place, by Gauss-Jordan with
// partial pivoting; false when it is singular.
bool InvertSmall(std::vector<std::vector<double>>& m) {
  // The row operations that turn m into the identity are applied to an identity matrix alongside,
  // which thereby becomes the inverse.
  const std::size_t n = m.size();
  std::vector<std::vector<double>> inverse(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) inverse[i][i] = 1.0;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    // The negated comparison also rejects a NaN pivot, which a plain test for zero would let
    // through. On this return m is left partly reduced, so the caller must not use it.
    if (!(std::fabs(m[pivot][c]) > 0.0) || !std::isfinite(m[pivot][c])) return false;
    std::swap(m[pivot], m[c]);
    std::swap(inverse[pivot], inverse[c]);
    const double d = m[c][c];
    for (std::size_t k = 0; k < n; ++k) {
      m[c][k] /= d;
      inverse[c][k] /= d;
    }
    // Column c is cleared above and below the pivot, so no back substitution is needed afterwards.
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c || m[r][c] == 0.0) continue;
      const double f = m[r][c];
      for (std::size_t k = 0; k < n; ++k) {
        m[r][k] -= f * m[c][k];
        inverse[r][k] -= f * inverse[c][k];
      }
    }
  }
  m = std::move(inverse);
  return true;
}

// Level 0 errors are shown as information and other levels as fatal errors, for instance the level
// 2 used for an aborted component.
void ShowOPLSStepError(const NCError& error) {
  const char* caption = LanguageString::Get(10050);
  UserComm* comm = UserComm::GetUserComm();
  if (error.GetLevel() == 0)
    comm->InformUser(error.Why(), caption, 0);
  else
    comm->FatalError(error.Why(), caption);
}

void WriteOPLSList(std::ostream& s, const NCOPLSModel::MatrixSeries& list) {
  WorksetStream::WriteInt(static_cast<std::int32_t>(list.size()), s);
  for (const NCDataMatrix<float>& m : list) s << m;
}

// A stored count is taken only within what the entry could hold.
bool ReadOPLSCount(std::istream& s, std::int32_t& count) {
  // The count is checked before it is used as a size: a negative one would turn into a huge number
  // when cast to size_t.
  return WorksetStream::ReadInt(count, s) && count >= 0 && count <= 1000000;
}

// Reads into a local list and swaps at the end, so a failed read leaves the caller's list as it
// was.
bool ReadOPLSList(std::istream& s, NCOPLSModel::MatrixSeries& list) {
  std::int32_t count = 0;
  if (!ReadOPLSCount(s, count)) return false;
  NCOPLSModel::MatrixSeries read;
  for (std::int32_t i = 0; i < count; ++i) {
    NCDataMatrix<float> m;
    s >> m;
    if (!s.good()) return false;
    read.push_back(m);
  }
  list.swap(read);
  return true;
}

// Turns a missing entry or an unreadable list into OvStreamError, which ReadDirectory() catches
// and reports as a failed read.
void ReadOPLSListEntry(InputStreamDirectory& dir, unsigned short id, NCOPLSModel::MatrixSeries& list) {
  std::istream* in = dir.GetInput(id);
  if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
  if (!ReadOPLSList(*in, list)) throw OvStreamError(CString("Error when reading from stream"));
}

// With zero rows expected, the column count is not compared, so an empty matrix passes whatever
// its width.
bool OPLSShapeIs(const NCDataMatrix<float>& m, int rows, int columns) {
  return m.SizeRows() == rows && (rows == 0 || m.SizeColumns() == columns);
}

}  // namespace

NCOPLSModel::NCOPLSModel(int number, ModelProject* owner, const NCModelOptions* givenOptions)
    : NCPLSModel(number, owner, givenOptions, false) {}

NCOPLSModel::~NCOPLSModel() = default;

// Keeps the predictive block whole when a count inside it is requested. With P = 3, asking for 2
// while 3 are in use gives 0, and asking for 1 while none are in use gives 3. Requests from P
// upwards, or for the count already in use, pass unchanged.
int NCOPLSModel::PredictiveBlockRequest(int n, int P, int A) {
  if (n >= P) return n;
  if (A > n) return 0;
  if (A == n) return n;
  return P;
}

// wo has one row per orthogonal component, so the rest of the calculated ones are predictive.
// While the first block is being added this is still below predictiveComponents.
int NCOPLSModel::SizePredictiveComponentsCalculated() const { return componentsCalculated - wo.SizeRows(); }

// Splits a count into its two kinds, predictive ones first. With 2 predictive and 3 orthogonal
// components calculated, n = 4 gives 2 and 2, and n = 1 gives 1 predictive and 0 orthogonal.
void NCOPLSModel::SizeCompTypes(int n, int& orthogonal, int& predictive) const {
  const int calculated = SizePredictiveComponentsCalculated();
  predictive = std::max(0, std::min(n, calculated));
  orthogonal = n > calculated ? n - calculated : 0;
}

int NCOPLSModel::SizePredictiveComponents() const {
  int oc = 0, pc = 0;
  SizeCompTypes(components, oc, pc);
  return pc;
}

int NCOPLSModel::SizeOrthogonalComponents() const {
  int oc = 0, pc = 0;
  SizeCompTypes(components, oc, pc);
  return oc;
}

// Besides the results this drops the algorithm object and the workset copies, so the next fit
// loads its data anew instead of going on from the old ones.
void NCOPLSModel::Clear() {
  opls.reset();
  wMatrices.clear();
  pMatrices.clear();
  cMatrices.clear();
  predictiveScoreSets.clear();
  predictiveYScoreSets.clear();
  cvScoreSets.clear();
  cvOrthogonalScoreSets.clear();
  cvYResiduals.clear();
  wo.Clear();
  po.Clear();
  co.Clear();
  orthogonalScores.Clear();
  orthogonalYScores.Clear();
  worksetX.Clear();
  worksetY.Clear();
  cvData.clear();
  ssYPredictivePart.Clear();
  // A refit appends to these: kept, they would hold the previous fit's
  // values ahead of the new ones.
  ssXPredictiveOnly.Clear();
  ssYPredictiveOnly.Clear();
  predictiveComponents = 0;
  ssYAfterComp.clear();
  NCPLSModel::Clear();
}

// The workset blocks are kept as copies, because residuals, sums of squares, cross validation and
// a rebuilt algorithm object need them after this call.
void NCOPLSModel::ModelObjectZeroComponentInit(const NCDataMatrix<float>& X, const NCDataMatrix<float>& Y) {
  opls = std::make_unique<NCOPLS>(&X, &Y, -1, options.GetIterationLimit());
  worksetX = X;
  worksetY = Y;
}

void NCOPLSModel::LoadWorksetBlocks() const {
  // Rows in worksetX are the sign that both blocks are loaded, so repeated calls cost nothing and
  // Clear() makes the next call load again.
  if (worksetX.SizeRows() > 0) return;
  GetWSData(worksetX, worksetY, project, modelNumber);
}

// Makes sure there is something to step on. A model without components starts through
// LoadWSData(); one with components but no algorithm object gets the object rebuilt from the
// stored weights and loadings, so the earlier components need not be fitted again.
void NCOPLSModel::GetOPLSObject() {
  if (opls) return;
  if (componentsCalculated == 0) {
    LoadWSData();
    return;
  }
  LoadWorksetBlocks();
  opls = std::make_unique<NCOPLS>(&worksetX, &worksetY, &wMatrices, &pMatrices, &cMatrices, &wo, &po, &co, -1,
                                  kOPLSRebuildIterations);
}

// Replaces the algorithm object even if one exists, unlike GetOPLSObject(). With no components and
// no loaded blocks it stays null, and GetOPLSObject() then loads the data at the next step.
void NCOPLSModel::RecreateOPLSObject() {
  opls.reset();
  if (componentsCalculated > 0) {
    LoadWorksetBlocks();
    opls = std::make_unique<NCOPLS>(&worksetX, &worksetY, &wMatrices, &pMatrices, &cMatrices, &wo, &po, &co, -1,
                                    kOPLSRebuildIterations);
  } else if (worksetX.SizeRows() > 0) {
    opls = std::make_unique<NCOPLS>(&worksetX, &worksetY, -1, options.GetIterationLimit());
  }
}

int NCOPLSModel::AlgorithmPredictiveCount() const {
  // Without an algorithm object the count stored with the model is used.
  if (!opls) return predictiveComponents;
  // A single response leaves the automatic count unset in the algorithm
  // object: its first weight matrix tells.
  if (opls->GetPredictiveComponents() > 0) return opls->GetPredictiveComponents();
  const auto* W = opls->GetWMatrices();
  return W->empty() ? 0 : W->front().SizeRows();
}

bool NCOPLSModel::NextComponent(NCProgress* progress, bool quiet, bool) {
  // One call takes in the whole predictive block. With 3 predictive components the first pass sets
  // predictiveComponents to 3, and two more passes follow before the call returns; after that a
  // call adds a single orthogonal component. A pass that fails ends the loop.
  do {
    if (!PrivateNextComponent(progress, quiet)) return false;
  } while (components < predictiveComponents);
  return true;
}

// Takes the model one component further and returns false after an error or at the component
// limit. The algorithm computes the predictive block in one step, so the block's later components
// only go through AddComponent(). Objects created here are held by unique_ptr and are released on
// each way out.
bool NCOPLSModel::PrivateNextComponent(NCProgress* given, bool quiet) {
  std::unique_ptr<NCProgress> own;
  NCProgress* progress = given;
  std::unique_ptr<OPLSCrossValidation> cv;
  const int roundsBefore = options.cvRounds;
  try {
    GetOPLSObject();
    if (progress == nullptr && !quiet) {
      own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, true, true, nullptr);
      progress = own.get();
    }
    if (IsBreak(progress)) ThrowCancel();
    // True for the first component and again once the predictive block is complete. With 3
    // predictive components it holds at 0 calculated, not at 1 or 2, and from 3 on.
    const bool runsAlgorithm = componentsCalculated >= AlgorithmPredictiveCount();
    const bool crossValidate = options.GetCVRounds() > 0 && options.IsCVWhenFitting();
    float steps = 1.0f;
    // One unit is for the algorithm, one for each round and one for the rest. With 7 rounds the
    // range is 0 to 9: the algorithm takes 0 to 1 and cross validation 1 to 8.
    if (runsAlgorithm) steps = crossValidate ? static_cast<float>(options.GetCVRounds() + 2) : 2.0f;
    if (progress != nullptr) {
      progress->SetText(OvString::lsformat("OPLS Component %i1%", componentsCalculated + 1));
      progress->SetRange(0.0f, steps);
    }
    if (components == componentsCalculated) {
      // Centring uses up one degree of freedom: 10 centred observations allow 9 components,
      // uncentred ones 10.
      const int maxComponents = SizeObservations() - (IsXCentered() ? 1 : 0);
      const char* caption = LanguageString::Get(10050);
      if (componentsCalculated >= maxComponents) {
        UserComm::GetUserComm()->FatalError(LanguageString::Get(10172), caption);
        return false;
      }
      if (componentsCalculated == SizeXTerms()) {
        UserComm::GetUserComm()->FatalError(LanguageString::Get(10173), caption);
        return false;
      }
    } else {
      // Fewer components are in use than have been calculated, so the next one is brought back
      // from the stored results, with no new fit or cross validation.
      SetComponent(components + 1);
      ++components;
      if (!IsSaveDeferred()) PostFitSave(quiet);
      if (progress != nullptr) progress->SetValue(steps);
      return true;
    }
    const CString aborted("OPLS component aborted.");
    const int calculatedBefore = componentsCalculated;
    if (runsAlgorithm) {
      if (progress != nullptr && !progress->PushSubRange(0.0f, 1.0f)) throw NCError(aborted, 2);
      opls->NextComponent(progress);
      if (progress != nullptr && !progress->PopSubRange()) throw NCError(aborted, 2);
    }
    // The predictive block is cross-validated once, as a whole, in the step that computes it. Its
    // remaining components pass without a cross-validation object, and AddComponent() then gets
    // null.
    if (crossValidate && (calculatedBefore == 0 || calculatedBefore >= AlgorithmPredictiveCount())) {
      const float to = static_cast<float>(options.GetCVRounds() + 1);
      if (progress != nullptr && !progress->PushSubRange(1.0f, to)) throw NCError(aborted, 2);
      if (calculatedBefore == 0) {
        cv = std::make_unique<OPLSCrossValidation>(&worksetX, &worksetY, AlgorithmPredictiveCount(),
                                                   options.GetCVRounds(), progress, observationCVGroups.get());
        // The number of rounds used can differ from the number asked for. The option takes over
        // the real one, and a cancelled step puts the earlier value back.
        options.cvRounds = cv->SizeCVRounds();
      } else {
        // Later components continue from the stored round data, so the rounds do not start again
        // from the first component.
        cv = std::make_unique<OPLSCrossValidation>(&worksetX, &worksetY, &cvData, observationCVGroups.get());
        cv->NextComponent(progress);
      }
      if (progress != nullptr && !progress->PopSubRange()) throw NCError(aborted, 2);
    }
    if (calculatedBefore == 0 || componentsCalculated >= AlgorithmPredictiveCount()) {
      if (cv) {
        cvData = *cv->GetData();
        cvScoreSets.push_back(*cv->GetTSets());
        cvOrthogonalScoreSets.push_back(*cv->GetToSet());
        cvYResiduals.push_back(cv->GetYPredResiduals());
      }
      // The weight and loading lists come complete from the algorithm and replace the stored ones.
      // The predictive score matrices belong to the latest step alone and are appended, so entry k
      // is the one with k orthogonal components. AddComponent() reads these members, so they must
      // be in place before it runs.
      wMatrices = *opls->GetWMatrices();
      pMatrices = *opls->GetPMatrices();
      cMatrices = *opls->GetCMatrices();
      predictiveScoreSets.push_back(*opls->GetTprim());
      predictiveYScoreSets.push_back(*opls->GetUprim());
      wo = *opls->GetWOprim();
      po = *opls->GetPOprim();
      co = *opls->GetCOprim();
      orthogonalScores = *opls->GetTOprim();
      orthogonalYScores = *opls->GetUOprim();
    }
    AddComponent(cv.get());
    if (!IsSaveDeferred()) PostFitSave(quiet);
    if (progress != nullptr) progress->SetValue(steps);
    return true;
  } catch (const NCError& error) {
    // The algorithm object may hold half a step: it goes back to what is
    // stored in the model. The model's own members change only once the
    // step has succeeded.
    const bool cancelled = IsBreak(progress);
    // Rebuilding can itself fail. The object is then dropped, and the next step tries again
    // through GetOPLSObject().
    try {
      RecreateOPLSObject();
    } catch (const NCError&) {
      opls.reset();
    }
    if (cancelled) {
      // A break is the user's wish, not a failure, and is not shown.
      options.cvRounds = roundsBefore;
      RethrowAsCancel();
    }
    // The progress window is hidden before the message is shown.
    if (progress != nullptr) NCProgress::Hide();
    ShowOPLSStepError(error);
    return false;
  }
}

// Enters the component just fitted: first its cross-validation figures, then the matrices and sums
// of squares for the new count, then what is derived from those. cv is null when nothing was
// cross-validated in this step.
void NCOPLSModel::AddComponent(const OPLSCrossValidation* cv) {
  const int a = componentsCalculated;
  ++componentsCalculated;
  const int M = PredictiveModel::SizeYTerms();
  if (a == 0) {
    // The first component fixes the size of the predictive block, which NextComponent() uses to
    // decide how far to go on.
    predictiveComponents = AlgorithmPredictiveCount();
    const int P = predictiveComponents;
    q2.SetSize(P);
    q2Cum.SetSize(P);
    q2Lim.SetSize(P);
    if (cv != nullptr) {
      const float total = cv->GetQ2TotCum(), limit = cv->GetQ2Lim();
      const NCDataVector<float>& perY = *cv->GetQ2YVarCum();
      if (!q2VY) q2VY = std::make_unique<NCDataMatrix<float>>(0, M, 0.0f);
      if (!q2VYCum) q2VYCum = std::make_unique<NCDataMatrix<float>>(0, M, 0.0f);
      q2VY->SetSize(P, perY.Size());
      q2VYCum->SetSize(P, perY.Size());
      // Cross validation gives one figure for the whole block, and it is shared out evenly. With P
      // = 3 and a total of 0.6, q2 is 0.2 for each component and q2Cum runs 0.2, 0.4, 0.6. The
      // later components of the block find their values already here.
      for (int i = 1; i <= P; ++i) {
        const double share = static_cast<double>(i) / P;
        q2(i, NCFiniteOrMisVal<float>(total / P));
        q2Lim(i, NCFiniteOrMisVal<float>(limit / P));
        q2Cum(i, NCFiniteOrMisVal<float>(total * share));
        q2VY->SetRow(i, perY * (1.0 / P));
        q2VYCum->SetRow(i, perY * share);
      }
      if (!cvSSY) cvSSY = std::make_unique<NCDataMatrix<float>>(0, cv->GetSSYcvOriginal()->Size(), 0.0f);
      cvSSY->SetSize(0, cv->GetSSYcvOriginal()->Size());
      // Row n + 1 stands for n components. The block was not validated in parts, so the counts
      // below P repeat the original sum of squares: with P = 2, rows 1 and 2 are the original and
      // row 3 is the cross-validated result.
      for (int i = 1; i <= P; ++i) cvSSY->push_back(*cv->GetSSYcvOriginal());
      cvSSY->push_back(*cv->GetSSYcv());
    }
  } else if (a + 1 > predictiveComponents && cv != nullptr) {
    // Cross validation reports the cumulative value, so the component's own Q2 is the increase:
    // from 0.60 to 0.65 gives 0.05.
    const float previous = q2Cum.Size() > 0 ? q2Cum[q2Cum.Size()] : 0.0f;
    q2Cum.push_back(cv->GetQ2TotCum());
    q2.push_back(NCFiniteOrMisVal<float>(static_cast<double>(cv->GetQ2TotCum()) - previous));
    q2Lim.push_back(cv->GetQ2Lim());
    if (q2VYCum && q2VY) {
      // The same difference is taken per Y variable. The last row is copied before the new one is
      // appended, as it would no longer be the last afterwards.
      const NCDataVector<float> last =
          q2VYCum->SizeRows() > 0 ? (*q2VYCum)[q2VYCum->SizeRows()] : NCDataVector<float>(M, 0.0f);
      q2VYCum->push_back(*cv->GetQ2YVarCum());
      q2VY->push_back(*cv->GetQ2YVarCum() - last);
    }
    if (cvSSY) cvSSY->push_back(*cv->GetSSYcv());
  }
  // This has to come before the steps below, which read the sums of squares of the new count.
  SetComponent(componentsCalculated);
  iterations.push_back(0);
  significance.push_back(static_cast<int>(EvaluateSignificance(componentsCalculated)));
  CalcDModX();
  components = componentsCalculated;
  // When the block is complete, the Y variation left in each variable is put aside. Row 1 of
  // ySSVar is for zero components, hence the + 1.
  if (componentsCalculated == predictiveComponents && componentsCalculated + 1 <= ySSVar.SizeRows())
    ssYPredictivePart = ySSVar[componentsCalculated + 1];
  // While no orthogonal component exists, the sums of squares of the purely predictive model are
  // collected. They must be saved now, because later orthogonal components change the predictive
  // rows and SetComponent() recomputes the sums from those.
  if (opls->SizeOrthogonalComponents() == 0) {
    ssXPredictiveOnly.push_back(GetSSX(componentsCalculated));
    ssYPredictiveOnly.push_back(GetSSY(componentsCalculated));
  }
}

void NCOPLSModel::SetNumberOfComponents(int n) {
  NCPLSModel::SetNumberOfComponents(PredictiveBlockRequest(n, predictiveComponents, components));
}

// Switches the matrices before the base class does its part. If the base throws, the matrices of
// the previous count are put back, so that they still match the components in use.
void NCOPLSModel::PrivateSetNumberOfComponents(int a, bool suppressSave) {
  if (a < 0 || a > componentsCalculated) throw NCError(CString("The model does not have that many components."));
  const int previous = components;
  SetComponent(a);
  try {
    NCPLSModel::PrivateSetNumberOfComponents(a, suppressSave);
  } catch (...) {
    SetComponent(previous);
    throw;
  }
}

// Builds the matrix of a model with n components, one component per row: the predictive rows as
// they are after the orthogonal components included, then those orthogonal rows. With one
// predictive component and n = 3, row 1 comes from list entry 2 and rows 2 and 3 from the first
// two rows of orthogonal.
NCDataMatrix<float> NCOPLSModel::GetModelMatrix(int n, const MatrixSeries& list,
                                                const NCDataMatrix<float>& orthogonal) const {
  int oc = 0, pc = 0;
  SizeCompTypes(n, oc, pc);
  int columns = orthogonal.SizeColumns();
  if (!list.empty()) columns = list.front().SizeColumns();
  NCDataMatrix<float> result(0, columns, 0.0f);
  if (pc > 0 && oc < static_cast<int>(list.size()))
    AppendOPLSRows(result, list[static_cast<std::size_t>(oc)], pc);
  if (oc > 0) AppendOPLSRows(result, orthogonal, oc);
  return result;
}

// Makes the model's matrices and statistics those of n components, from stored results without a
// fit. It leaves the member components to the caller, which may therefore still hold the old count
// while this runs.
void NCOPLSModel::SetComponent(int n) {
  LoadWorksetBlocks();
  xLoadings = GetModelMatrix(n, pMatrices, po);
  xWeights = GetModelMatrix(n, wMatrices, wo);
  yWeights = GetModelMatrix(n, cMatrices, co);
  yScores = GetModelMatrix(n, predictiveYScoreSets, orthogonalYScores);
  xScores = GetModelMatrix(n, predictiveScoreSets, orthogonalScores);
  const int rows = xScores.SizeRows();
  tMax.SetSize(rows);
  tMin.SetSize(rows);
  tMean.SetSize(rows);
  tSS.SetSize(rows);
  for (int i = 1; i <= rows; ++i) {
    // These start as missing, so a score row without usable values does not report a made-up
    // range.
    float largest = NCMisVal<float>, smallest = NCMisVal<float>;
    xScores[i].GetMinMax(smallest, largest);
    const double mean = xScores[i].GetMean();
    tMax(i, largest);
    tMin(i, smallest);
    tMean(i, NCFiniteOrMisVal<float>(mean));
    tSS(i, NCFiniteOrMisVal<float>(xScores[i].GetSS(mean)));
  }
  int oc = 0, pc = 0;
  SizeCompTypes(n, oc, pc);
  if (!cvScoreSets.empty()) SetCVSets(oc, pc);
  CalcSS(worksetX, xScores, xLoadings, n, ssX, ssVarX);
  CalcSS(worksetY, xScores, yWeights, n, ySS, ySSVar);
  // The first value found for a count is kept. Index n + 1 holds the Y sum of squares left after n
  // components.
  if (ssYAfterComp.find(n) == ssYAfterComp.end() && n + 1 <= ySS.Size()) ssYAfterComp[n] = ySS[n + 1];
  eigenValues.Clear();
  const double ss0 = GetSSX(0);
  const int scale = std::min(worksetX.SizeColumns(), worksetX.SizeRows());
  for (int i = 1; i <= n; ++i) {
    // The X variation a component explains, as a share of the total, times the smaller dimension
    // of X. With 20 rows, 10 columns, a total of 200 and 150 left after component 1, the value is
    // 50 * 10 / 200 = 2.5.
    const double value = (static_cast<double>(GetSSX(i - 1)) - GetSSX(i)) * scale / ss0;
    eigenValues.push_back(NCFiniteOrMisVal<float>(value));
  }
  // Cached matrices were derived for the count used so far and must not be returned for the new
  // one.
  ClearCache();
}

// Sets up the cross-validation matrices for oc orthogonal and pc predictive components. The
// weights and loadings are stored per round and are regrouped to one matrix per component with a
// row per round, predictive components first as in GetModelMatrix().
void NCOPLSModel::SetCVSets(int oc, int pc) {
  auto scores = std::make_unique<ProjectionModel::MatrixVector>();
  const std::size_t at = static_cast<std::size_t>(oc);
  for (int k = 0; k < pc; ++k) {
    // An absent set becomes an empty matrix instead of being skipped, so that a position in the
    // list still tells the component.
    const bool have = at < cvScoreSets.size() && static_cast<std::size_t>(k) < cvScoreSets[at].size();
    scores->push_back(OvPointer<NCDataMatrix<float>>(
        new NCDataMatrix<float>(have ? cvScoreSets[at][static_cast<std::size_t>(k)] : NCDataMatrix<float>())));
  }
  for (int k = 0; k < oc && static_cast<std::size_t>(k) < cvOrthogonalScoreSets.size(); ++k)
    scores->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(cvOrthogonalScoreSets[k])));
  tCVSets = std::move(scores);
  parkedTCVSets.Forget();

  const int R = cvData.SizeRounds();
  // Collects row k, counted from 1, of the rounds' matrices at the current number of orthogonal
  // components. The width is taken from the first round that has the row, and rounds without it
  // are left out, so the result can have fewer than R rows.
  auto predictiveSet = [&](const OPLSCrossvalidationData::MatrixListList& sets, int k) {
    NCDataMatrix<float> set;
    for (int r = 0; r < R; ++r) {
      const auto& round = sets[static_cast<std::size_t>(r)];
      if (at < round.size() && k <= round[at].SizeRows()) {
        if (set.SizeRows() == 0) set = NCDataMatrix<float>(0, round[at].SizeColumns(), 0.0f);
        set.push_back(round[at][k]);
      }
    }
    return OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(set));
  };
  // Orthogonal components are not refitted later, so a round has a single matrix for them and no
  // index for the orthogonal count is needed.
  auto orthogonalSet = [&](const OPLSCrossvalidationData::MatrixList& sets, int k) {
    NCDataMatrix<float> set;
    for (int r = 0; r < R && static_cast<std::size_t>(r) < sets.size(); ++r) {
      const NCDataMatrix<float>& m = sets[static_cast<std::size_t>(r)];
      if (k <= m.SizeRows()) {
        if (set.SizeRows() == 0) set = NCDataMatrix<float>(0, m.SizeColumns(), 0.0f);
        set.push_back(m[k]);
      }
    }
    return OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(set));
  };
  auto w = std::make_unique<PredictiveModel::MatrixVector>();
  auto p = std::make_unique<ProjectionModel::MatrixVector>();
  auto c = std::make_unique<PredictiveModel::MatrixVector>();
  for (int k = 1; k <= pc; ++k) {
    w->push_back(predictiveSet(cvData.WSets, k));
    p->push_back(predictiveSet(cvData.PSets, k));
    c->push_back(predictiveSet(cvData.CSets, k));
  }
  for (int k = 1; k <= oc; ++k) {
    w->push_back(orthogonalSet(cvData.WOSet, k));
    p->push_back(orthogonalSet(cvData.POSet, k));
    c->push_back(orthogonalSet(cvData.COSet, k));
  }
  wCVSets = std::move(w);
  pCVSets = std::move(p);
  cCVSets = std::move(c);
}

void NCOPLSModel::CalcSS(const NCDataMatrix<float>& block, const NCDataMatrix<float>& T,
                         const NCDataMatrix<float>& L, int n, NCDataVector<float>& ss,
                         NCDataMatrix<float>& ssVar) {
  // Index i + 1 belongs to i components. The loop writes from index 2 on; the first entry, the
  // block before any component, is not computed here.
  ss.Resize(n + 1, NCMisVal<float>);
  ssVar.Resize(n + 1, block.SizeColumns());
  NCDataMatrix<float> E = block;
  // E is deflated step by step, so the sums for i components build on the residual of i - 1
  // instead of starting from the block each time.
  for (int i = 1; i <= n && i <= T.SizeRows() && i <= L.SizeRows(); ++i) {
    E.AddVprimV(T[i], L[i], -1.0f);
    const std::vector<double> sums = E.GetColumnsSS(0);
    double total = 0;
    for (int k = 1; k <= E.SizeColumns(); ++k) {
      // A sum that is not finite is stored as missing and left out of the total: columns with 4,
      // missing and 6 give a total of 10.
      const float value = NCFiniteOrMisVal<float>(sums[static_cast<std::size_t>(k)]);
      ssVar(i + 1, k, value);
      if (!IsNCMisVal(value)) total += value;
    }
    ss(i + 1, static_cast<float>(total));
  }
}

SignificanceE::Significance NCOPLSModel::GetSignificance() const { return SignificanceE::NA; }

// Gives NA without cross validation and N3 at the size limit of X. Otherwise the component's Q2
// above its limit gives R1, a single Y variable above it gives R2, and NS remains when neither
// holds.
SignificanceE::Significance NCOPLSModel::EvaluateSignificance(int component) const {
  if (!options.IsCVWhenFitting() || options.GetCVRounds() <= 0) return SignificanceE::NA;
  if (component >= std::min(SizeXTerms(), SizeObservations())) return SignificanceE::N3;
  // The predictive block is judged as a whole, by its last component.
  if (component < predictiveComponents) component = predictiveComponents;
  // Tested again because the line above may have raised the number up to the limit.
  if (component >= std::min(SizeXTerms(), SizeObservations())) return SignificanceE::N3;
  const float limit = GetQ2Lim(component);
  if (GetQ2(component) > limit) return SignificanceE::R1;
  if (PredictiveModel::SizeYTerms() == 0) return SignificanceE::NS;
  if (q2VY && component <= q2VY->SizeRows())
    for (int m = 1; m <= q2VY->SizeColumns(); ++m)
      if ((*q2VY)[component][m] > limit) return SignificanceE::R2;
  return SignificanceE::NS;
}

// Removes the first n components from a workset block. Both blocks are deflated with the X scores;
// X uses the loadings and Y the Y weights. The scores and loadings are taken for the same n, since
// predictive rows from different orthogonal counts do not belong together.
NCDataMatrix<float> NCOPLSModel::Deflated(const NCDataMatrix<float>& block, int n, bool yBlock) const {
  const NCDataMatrix<float> T = GetModelMatrix(n, predictiveScoreSets, orthogonalScores);
  const NCDataMatrix<float> L = yBlock ? GetModelMatrix(n, cMatrices, co) : GetModelMatrix(n, pMatrices, po);
  NCDataMatrix<float> E = block;
  for (int i = 1; i <= n && i <= T.SizeRows() && i <= L.SizeRows(); ++i) E.AddVprimV(T[i], L[i], -1.0f);
  return E;
}

// ------------------------------------------------- distances of each count

NCDataMatrix<float> NCOPLSModel::ResidualsOfModelAt(int a) const {
  // Unlike GetRawXResiduals() this neither checks the range nor uses the cache, so callers test a
  // first.
  LoadWorksetBlocks();
  if (a == 0) return worksetX;
  return Deflated(worksetX, a, false);
}

float NCOPLSModel::ResidualVarianceOf(const NCDataMatrix<float>& E, int a, const NCDataVector<float>* mpow) const {
  const int N = SizeObservations(), K = SizeXTerms(), d = GetDFDueToComp(a), c = IsXCentered() ? 1 : 0;
  // The degrees of freedom, less one for each missing X value. With N = 20, K = 10, centred data,
  // d = 2 and 3 missing values: 17 * 8 = 136, then 197 - 200 takes off 3 and leaves 133. Small
  // data sets can reach zero or less, so the divisor is held at 1 or more.
  double D = static_cast<double>(N - d - c) * (K - d) + GetNonMissingXValues() - static_cast<double>(K) * N;
  if (D < 1) D = 1;
  double sum = 0;
  if (mpow != nullptr) {
    sum = GetMPowWeightedSumOfSquares(E, *mpow);
  } else {
    for (int i = 1; i <= E.SizeRows(); ++i) {
      const NCDataVector<float>& row = E[i];
      for (int k = 1; k <= row.Size(); ++k)
        if (!IsNCMisVal(row[k])) sum += static_cast<double>(row[k]) * row[k];
    }
  }
  return NCFiniteOrMisVal<float>(sum / D);
}

// The modelling power of a variable is 1 less the ratio of its residual to its original standard
// deviation. With 21 centred rows, d = 1, a sum of squares of 40 before and 9.5 after, the
// variances are 2 and 0.5, and the power is 1 - sqrt(0.25) = 0.5.
NCDataVector<float> NCOPLSModel::ModelingPowerOf(const NCDataMatrix<float>& E, int a) const {
  LoadWorksetBlocks();
  const NCDataMatrix<float>& E0 = worksetX;
  const int c = IsXCentered() ? 1 : 0, d = GetDFDueToComp(a);
  const std::vector<double> ss0 = E0.GetColumnsSS(0), ssA = E.GetColumnsSS(0);
  NCDataVector<float> power(E.SizeColumns(), NCMisVal<float>);
  for (int k = 1; k <= E.SizeColumns() && k <= E0.SizeColumns(); ++k) {
    const int missing = E0.GetColumnMisVal(k);
    const int D0 = E0.SizeRows() - c - missing, DA = E0.SizeRows() - d - c - missing;
    // Without degrees of freedom on both sides the variable keeps a missing value.
    if (D0 <= 0 || DA <= 0) continue;
    const double s0 = ss0[static_cast<std::size_t>(k)] / D0, sA = ssA[static_cast<std::size_t>(k)] / DA;
    const float value = NCFiniteOrMisVal<float>(1.0 - std::sqrt(sA / s0));
    // Losing degrees of freedom can make the residual variance exceed the original one; such a
    // negative power is set to 0.
    if (!IsNCMisVal(value)) power(k, value > 0.0f ? value : 0.0f);
  }
  return power;
}

// Distance to the model in X for a calculated count, not just the one in use. For other counts, or
// with weighting, the residuals are rebuilt from the stored lists, and one variance serves to
// normalise the whole row.
NCDataVector<float> NCOPLSModel::GetDModX(int a, TriState::State weighted, TriState::State normalized) const {
  const bool weigh = TriState::Resolve(weighted, options.IsDModXWeightedByModelingPower());
  const bool normalise = TriState::Resolve(normalized, options.IsNormalizedDModX());
  const int N = SizeObservations();
  if (a < 0 || a > componentsCalculated) return NCDataVector<float>(N, NCMisVal<float>);
  // Before any component and for the model in use, the stored row and the
  // model's own sums of squares are those of that model.
  if (!weigh && (a == 0 || a == components)) return OnionModel::GetDModX(a, weighted, normalized);
  const NCDataMatrix<float> E = ResidualsOfModelAt(a);
  NCDataVector<float> mpow;
  if (weigh) mpow = ModelingPowerOf(E, a);
  NCDataVector<float> d = CalculateDMod(E, a, IsXCentered(), N, nullptr, weigh ? &mpow : nullptr);
  if (!normalise) return d;
  const float variance = ResidualVarianceOf(E, a, weigh ? &mpow : nullptr);
  // A missing or zero variance cannot normalise anything, so the whole row then becomes missing
  // instead of infinite.
  const bool usable = !IsNCMisVal(variance) && variance > 0.0f;
  const double root = usable ? std::sqrt(static_cast<double>(variance)) : 0.0;
  for (int i = 1; i <= d.Size(); ++i)
    d(i, !usable || IsNCMisVal(d[i]) ? NCMisVal<float> : NCFiniteOrMisVal<float>(d[i] / root));
  return d;
}

float NCOPLSModel::GetDModXResidualVariance(int a) const {
  if (a < 0 || a > componentsCalculated) return NCMisVal<float>;
  // The stored variance is that of the model in use; other counts are worked out from their own
  // residuals.
  if (a == components) return GetXResidualVariance(a);
  return ResidualVarianceOf(ResidualsOfModelAt(a), a, nullptr);
}

// Tests each observation's squared distance against the model's residual variance. The distances
// are calculated here without weighting or normalisation, because s0 goes into the test as a
// separate argument.
NCDataVector<float> NCOPLSModel::GetPModX(int a) const {
  const int N = SizeObservations();
  NCDataVector<float> p(N, NCMisVal<float>);
  if (a < 0 || a > componentsCalculated) return p;
  const NCDataMatrix<float> E = ResidualsOfModelAt(a);
  const float DF = GetDModModelDF(a);
  const float s0 = ResidualVarianceOf(E, a, nullptr);
  if (IsNCMisVal(s0) || !(DF > 0)) return p;
  const NCDataVector<float> d = CalculateDMod(E, a, IsXCentered(), N, nullptr, nullptr);
  for (int i = 1; i <= N && i <= d.Size() && i <= E.SizeRows(); ++i) {
    // Only values present in the row count towards its degrees of freedom: 10 variables with 2
    // missing give k = 8.
    const int k = E.SizeColumns() - E[i].GetNumMisVal();
    const float dfi = GetDModDF_F(a, k, true, N, IsXCentered(), DF);
    if (!IsNCMisVal(d[i]) && dfi > 0) p(i, NCFiniteOrMisVal<float>(Sta::PFTest(d[i] * d[i], dfi, s0, DF)));
  }
  return p;
}

NCDataMatrix<float> NCOPLSModel::ComputeWStar(const NCDataMatrix<float>& W, const NCDataMatrix<float>& P) const {
  const int A = std::min(W.SizeRows(), P.SizeRows()), K = W.SizeColumns();
  if (A == 0) return NCDataMatrix<float>(0, K, 0.0f);
  // M(i, j) = p_i . w_j; the rows of W* are those of M^-T W.
  std::vector<std::vector<double>> M(static_cast<std::size_t>(A), std::vector<double>(static_cast<std::size_t>(A)));
  // Builds the products of loadings and weights in double precision, as the inversion below would
  // amplify rounding errors.
  for (int i = 1; i <= A; ++i)
    for (int j = 1; j <= A; ++j) {
      double dot = 0;
      for (int k = 1; k <= K && k <= P.SizeColumns(); ++k) dot += static_cast<double>(P[i][k]) * W[j][k];
      M[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = dot;
    }
  // A singular product has no inverse, so the result keeps its shape but is missing throughout.
  if (!InvertSmall(M)) return NCDataMatrix<float>(A, K, NCMisVal<float>);
  NCDataMatrix<float> result(A, K, 0.0f);
  for (int i = 1; i <= A; ++i)
    for (int k = 1; k <= K; ++k) {
      double value = 0;
      // The swapped indices read the inverse as its transpose. With one component and p . w = 0.5
      // the inverse is 2, and W* is twice the weight row.
      for (int j = 1; j <= A; ++j)
        value += M[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)] * W[j][k];
      result(i, k, NCFiniteOrMisVal<float>(value));
    }
  return result;
}

NCDataMatrix<float> NCOPLSModel::GetRawXResiduals(int n) const {
  if (n < 0 || n > componentsCalculated) throw NCError(CString("The model does not have that many components."));
  LoadWorksetBlocks();
  if (n == 0) return worksetX;
  // While there are no orthogonal components, the algorithm object already holds the residuals of
  // the complete predictive block. For a count inside the block they would be those of the wrong
  // model, hence the comparison with n.
  if (n == componentsCalculated && opls && opls->SizeOrthogonalComponents() == 0 &&
      AlgorithmPredictiveCount() == n)
    return opls->GetXResiduals();
  const MatrixID id(n, MatrixID::RawXResiduals, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> E = Deflated(worksetX, n, false);
  // Only the count in use is cached; other counts are calculated on each call.
  if (n == components) CacheMatrix(&E, id);
  return E;
}

// Works as GetRawXResiduals() does, but deflates Y with the Y weights and has its own cache key.
NCDataMatrix<float> NCOPLSModel::GetRawYResiduals(int n) const {
  if (n < 0 || n > componentsCalculated) throw NCError(CString("The model does not have that many components."));
  LoadWorksetBlocks();
  if (n == 0) return worksetY;
  if (n == componentsCalculated && opls && opls->SizeOrthogonalComponents() == 0 &&
      AlgorithmPredictiveCount() == n)
    return opls->GetYResiduals();
  const MatrixID id(n, MatrixID::RawYResiduals, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> F = Deflated(worksetY, n, true);
  if (n == components) CacheMatrix(&F, id);
  return F;
}

float NCOPLSModel::GetSSYAfterComp(int n) const {
  if (n == 0) return GetSSY(0);
  if (n < 0 || n > componentsCalculated) return NCMisVal<float>;
  // SetComponent() stores this value for counts it has visited. Others are calculated on first
  // request and then kept, so one count is deflated here at most once.
  const auto found = ssYAfterComp.find(n);
  if (found != ssYAfterComp.end()) return found->second;
  LoadWorksetBlocks();
  const float value = NCFiniteOrMisVal<float>(Deflated(worksetY, n, true).GetSS());
  ssYAfterComp[n] = value;
  return value;
}

NCDataMatrix<float> NCOPLSModel::GetYPred(int a, TriState::State unscale, TriState::State backTransform) const {
  // -1 stands for the number of components in use.
  if (a == -1) a = components;
  const bool back = TriState::Resolve(backTransform, options.IsUntransformed());
  const bool unscaled = TriState::Resolve(unscale, !options.IsScaled());
  const NCDataMatrix<float> T = GetModelMatrix(a, predictiveScoreSets, orthogonalScores);
  const NCDataMatrix<float> C = GetModelMatrix(a, cMatrices, co);
  NCDataMatrix<float> out;
  // CalcPred() takes the flag for scaled values, the opposite of the one resolved here, hence the
  // negation.
  CalcPred(T, C, out, a, !unscaled, back);
  return out;
}

NCDataMatrix<float> NCOPLSModel::GetRawCoefficients(int n) const {
  int oc = 0, pc = 0;
  SizeCompTypes(n, oc, pc);
  const NCDataMatrix<float> P = GetModelMatrix(n, pMatrices, po);
  const NCDataMatrix<float> W = GetModelMatrix(n, wMatrices, wo);
  const NCDataMatrix<float> C = GetModelMatrix(n, cMatrices, co);
  // Orthogonal rows first, then the predictive ones: the predictive rows
  // were fitted on X with the orthogonal parts removed.
  auto reordered = [&](const NCDataMatrix<float>& m) {
    NCDataMatrix<float> out(0, m.SizeColumns(), 0.0f);
    for (int i = pc + 1; i <= m.SizeRows(); ++i) out.push_back(m[i]);
    for (int i = 1; i <= pc && i <= m.SizeRows(); ++i) out.push_back(m[i]);
    return out;
  };
  return NCPLS::GetRegressionCoefficients(reordered(P), reordered(W), reordered(C));
}

bool NCOPLSModel::ValidateModel(NCDataMatrix<float>&, NCDataMatrix<float>&, NCDataMatrix<float>&,
                                NCDataVector<float>&, NCDataVector<float>&, int,
                                const NCIntegralVector<unsigned long, 0>*, bool) const {
  throw NCError(CString("Validate model is not supported by OPLS"));
}

// For a count inside the predictive block there are no errors of its own, and Y itself is
// returned, the error of predicting zero. From the complete block on, entry n - P applies: with P
// = 2, n = 3 reads entry 1, the one after the first orthogonal component.
NCDataMatrix<float> NCOPLSModel::GetRawCVPredictionErrors(int n) const {
  const int P = componentsCalculated - wo.SizeRows();
  if (n < P) {
    LoadWorksetBlocks();
    return worksetY;
  }
  const std::size_t at = static_cast<std::size_t>(n - P);
  // The list is empty for a model fitted without cross validation.
  if (at >= cvYResiduals.size())
    throw NCError(CString(
        "Can not calculate cross validated prediction errors.\nNo cross validated model parameters are available."));
  return cvYResiduals[at];
}

NCPredictions* NCOPLSModel::Predict(PSData* data, const char* title) const {
  // The model keeps no pointer to the new object, so deleting it is up to the caller.
  return new NCOPLSPredictions(this, data, cvData, modelNumber, project, &options, title);
}

// Stream record "OPLS".

bool NCOPLSModel::UStreamableStartWrite(std::ostream& s) {
  // The flag makes a second call in the same pass succeed without writing the part twice.
  // UStreamableReset() must clear it before the next pass.
  if (oplsStreamStarted) return true;
  oplsStreamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCOPLSModel::UStreamableStartRead(std::istream& s) {
  if (oplsStreamStarted) return true;
  oplsStreamStarted = true;
  // The base classes are not read here but inside UStreamableRead(), so the order matches the
  // writing: tag, bases, own part.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCOPLSModel::UStreamableReset() {
  oplsStreamStarted = false;
  NCPLSModel::UStreamableReset();
}

bool NCOPLSModel::UStreamableWriteBases(std::ostream& s) { return NCPLSModel::UStreamableStartWrite(s); }

bool NCOPLSModel::UStreamableReadBases(std::istream& s) { return NCPLSModel::UStreamableStartRead(s); }

// The entry numbers are the file layout and must agree with ReadDirectory(); the 19 given to the
// directory covers entries 0 to 18.
bool NCOPLSModel::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 19);
  WriteOPLSList(dir.GetOutput(0), wMatrices);
  WriteOPLSList(dir.GetOutput(1), pMatrices);
  WriteOPLSList(dir.GetOutput(2), cMatrices);
  WriteOPLSList(dir.GetOutput(3), predictiveScoreSets);
  WriteOPLSList(dir.GetOutput(4), predictiveYScoreSets);
  std::ostream& lists = dir.GetOutput(5);
  // A list of lists: the outer count comes first, and each inner list then writes its own count.
  WorksetStream::WriteInt(static_cast<std::int32_t>(cvScoreSets.size()), lists);
  for (const MatrixSeries& inner : cvScoreSets) WriteOPLSList(lists, inner);
  WriteOPLSList(dir.GetOutput(6), cvOrthogonalScoreSets);
  dir.GetOutput(7) << wo;
  dir.GetOutput(8) << po;
  dir.GetOutput(9) << co;
  dir.GetOutput(10) << orthogonalScores;
  dir.GetOutput(11) << orthogonalYScores;
  WriteOPLSList(dir.GetOutput(12), cvYResiduals);
  cvData.WriteObject(dir.GetOutput(13));
  dir.GetOutput(14) << ssYPredictivePart;
  dir.GetOutput(15) << ssXPredictiveOnly;
  dir.GetOutput(16) << ssYPredictiveOnly;
  WorksetStream::WriteInt(predictiveComponents, dir.GetOutput(17));
  std::ostream& cacheOut = dir.GetOutput(18);
  // A count followed by pairs of component number and value.
  WorksetStream::WriteInt(static_cast<std::int32_t>(ssYAfterComp.size()), cacheOut);
  for (const auto& [n, value] : ssYAfterComp) {
    WorksetStream::WriteInt(n, cacheOut);
    WorksetStream::WriteFloat(value, cacheOut);
  }
  dir.Close();
  return s.good();
}

bool NCOPLSModel::UStreamableRead(std::istream& s) {
  if (GetUStreamVersionNumber() > ModelStreamTags::OPLSModelTag.version) return false;
  // The base's read starts from a cleared model, which empties this part:
  // the own entries are read after it, and the shapes are checked once
  // both are in.
  ownPartRead = false;
  // ownPartRead is false during this call, so a size check made meanwhile passes instead of
  // judging members that are not yet filled.
  const bool basesRead = UStreamableReadBases(s);
  ownPartRead = true;
  if (!basesRead) return false;
  // The order matters: the sizes can be compared only after the own entries have been read.
  return ReadDirectory(s) && StoredSizesAgree() && s.good();
}

bool NCOPLSModel::ReadDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadOPLSListEntry(dir, 0, wMatrices);
    ReadOPLSListEntry(dir, 1, pMatrices);
    ReadOPLSListEntry(dir, 2, cMatrices);
    ReadOPLSListEntry(dir, 3, predictiveScoreSets);
    ReadOPLSListEntry(dir, 4, predictiveYScoreSets);
    {
      std::istream* in = dir.GetInput(5);
      if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
      std::int32_t count = 0;
      if (!ReadOPLSCount(*in, count)) throw OvStreamError(CString("Error when reading from stream"));
      // Filled apart from the member and swapped in when complete, so a broken entry does not
      // leave a partial set of scores.
      std::vector<MatrixSeries> read(static_cast<std::size_t>(count));
      for (MatrixSeries& inner : read)
        if (!ReadOPLSList(*in, inner)) throw OvStreamError(CString("Error when reading from stream"));
      cvScoreSets.swap(read);
    }
    ReadOPLSListEntry(dir, 6, cvOrthogonalScoreSets);
    ReadFromStreamDir(static_cast<UStreamBase&>(wo), dir, 7, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(po), dir, 8, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(co), dir, 9, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(orthogonalScores), dir, 10, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(orthogonalYScores), dir, 11, true);
    ReadOPLSListEntry(dir, 12, cvYResiduals);
    {
      std::istream* in = dir.GetInput(13);
      if (in == nullptr) throw OvStreamError(CString("ReadFromStreamDir failed"));
      if (!cvData.ReadObject(*in)) throw OvStreamError(CString("Error when reading from stream"));
    }
    ReadFromStreamDir(static_cast<UStreamBase&>(ssYPredictivePart), dir, 14, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(ssXPredictiveOnly), dir, 15, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(ssYPredictiveOnly), dir, 16, true);
    // Read through a fixed-width integer, the type the count was written with.
    std::int32_t count = 0;
    ReadFromStreamDir(count, dir, 17, true);
    predictiveComponents = count;
    ssYAfterComp.clear();
    // This entry may be absent, since GetSSYAfterComp() can calculate the values again.
    if (std::istream* in = dir.GetInput(18)) {
      std::int32_t entries = 0;
      std::map<int, float> read;
      bool ok = ReadOPLSCount(*in, entries);
      for (std::int32_t i = 0; ok && i < entries; ++i) {
        std::int32_t n = 0;
        float value = 0;
        ok = WorksetStream::ReadInt(n, *in) && ReadFromStream(value, *in, false);
        if (ok) read[n] = value;
      }
      // An unreadable optional entry leaves the cache empty.
      if (ok) ssYAfterComp.swap(read);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

// Checks that a stored model fits together before other methods index into it. The row and column
// counts tested here are those that GetModelMatrix() and the residual calculations rely on.
bool NCOPLSModel::StoredSizesAgree() const {
  if (!ownPartRead) return true;
  const int A = componentsCalculated, O = wo.SizeRows(), P = predictiveComponents;
  const int N = SizeObservations(), K = SizeXTerms(), M = PredictiveModel::SizeYTerms();
  if (components < 0 || components > A || P < 0) return false;
  // A model without components has nothing more to compare.
  if (A == 0) return true;
  // A stored model must hold its complete predictive block: 1 predictive and 3 orthogonal
  // components need 4 calculated, and a count that stops inside the block is refused.
  if (P + O != A || P < 1) return false;
  if (!OPLSShapeIs(wo, O, K) || !OPLSShapeIs(po, O, K) || !OPLSShapeIs(co, O, M) ||
      !OPLSShapeIs(orthogonalScores, O, N) || !OPLSShapeIs(orthogonalYScores, O, N))
    return false;
  // GetModelMatrix() picks the entry by the number of orthogonal components, which runs from 0 to
  // O. With O = 3 each list therefore needs at least 4 entries.
  const std::size_t entries = static_cast<std::size_t>(O) + 1;
  if (wMatrices.size() < entries || pMatrices.size() < entries || cMatrices.size() < entries ||
      predictiveScoreSets.size() < entries || predictiveYScoreSets.size() < entries)
    return false;
  for (std::size_t k = 0; k < entries; ++k)
    if (!OPLSShapeIs(wMatrices[k], P, K) || !OPLSShapeIs(pMatrices[k], P, K) || !OPLSShapeIs(cMatrices[k], P, M) ||
        !OPLSShapeIs(predictiveScoreSets[k], P, N) || !OPLSShapeIs(predictiveYScoreSets[k], P, N))
      return false;
  // The list may be empty when nothing was cross-validated, but matrices that are there must have
  // the shape of Y.
  for (const NCDataMatrix<float>& m : cvYResiduals)
    if (!OPLSShapeIs(m, N, M)) return false;
  return true;
}
