#include "model/pls/NCPLSModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/project/ModelPipes.h"
#include "model/project/ModelProject.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeMessages.h"
#include "workset/pipes/PipeYSide.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCPLSModel, ModelStreamTags::PLSModelTag.version, ModelStreamTags::PLSModelTag.magic)

namespace {

const char kPLSBatchLevelQuestion[] =
    "The batch level projects will no longer be connected if you change the number of components, do you want "
    "to continue?";

template <class T>
std::unique_ptr<T> CopyOwnedPLSPart(const T* source) {
  return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

// Rows 1..a of m (a copy), or an empty matrix of m's columns.
NCDataMatrix<float> PLSFirstRows(const NCDataMatrix<float>& m, int a) {
  if (a <= 0) return NCDataMatrix<float>(0, m.SizeColumns(), 0.0f);
  if (m.SizeRows() <= a) return m;
  return m.GetRowSubMatrix(1, a);
}

// An error of a fitting step shown under "Calculating next component": as
// information up to informLevel, as a fatal error above it.
void ReportPLSComponentError(const NCError& error, int informLevel) {
  const char* caption = LanguageString::Get(10050);
  UserComm* comm = UserComm::GetUserComm();
  if (error.GetLevel() <= informLevel)
    comm->InformUser(error.Why(), caption, 0);
  else
    comm->FatalError(error.Why(), caption);
}

// The cross-validation groups told to a fit before its first component,
// as its rounds will take them (rounds of them, the default ones without a
// group vector), so that the component's own reads of X also form what the
// rounds start from.
void ShareRoundGroupsWithFit(NCPLS& fit, int rounds, const NCIntegralVector<int, -99>* groups) {
  const int rows = fit.GetXResiduals()->SizeRows();
  const int G = std::min(rounds, rows);
  if (G <= 1 || fit.GetComponents() != 0) return;
  if (groups != nullptr) {
    if (groups->Size() >= rows) fit.SetCrossValidationGroups(groups->GetPtr(), G);
    return;
  }
  const NCIntegralVector<int, -99> defaults = GetDeafultCVGroupsVector(rows, G);
  fit.SetCrossValidationGroups(defaults.GetPtr(), G);
}

// x' w / w' w over the pairs where both are present; -99 without pairs.
float PLSProjectRow(const NCDataVector<float>& x, const NCDataVector<float>& w) {
  double xw = 0, ww = 0;
  for (int k = 1; k <= x.Size() && k <= w.Size(); ++k)
    if (!IsNCMisVal(x[k]) && !IsNCMisVal(w[k])) {
      xw += static_cast<double>(x[k]) * w[k];
      ww += static_cast<double>(w[k]) * w[k];
    }
  return ww > 0 ? static_cast<float>(xw / ww) : NCMisVal<float>;
}

void PLSSubtract(NCDataVector<float>& row, float t, const NCDataVector<float>& loading) {
  if (IsNCMisVal(t)) return;
  for (int k = 1; k <= row.Size() && k <= loading.Size(); ++k)
    if (!IsNCMisVal(row[k]) && !IsNCMisVal(loading[k])) row(k, row[k] - t * loading[k]);
}

// Runs onCaller on this thread and anywhere(0) .. anywhere(parts - 1) on
// the helpers of the thread team at the same time where the team has them
// free, else one after the other on this thread. onCaller never leaves this
// thread (it may talk to the user, whose channel is this thread's, and use
// the project's streams). None may throw.
void PLSBesideTheCaller(const std::function<void()>& onCaller, int parts, const std::function<void(int)>& anywhere) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> callerDone{false};
  std::atomic<int> next{0};
  NCMultiThreading::RunTasks(parts + 1, [&](int) {
    if (std::this_thread::get_id() == caller && !callerDone.exchange(true)) {
      onCaller();
      return;
    }
    const int k = next.fetch_add(1);
    if (k < parts) anywhere(k);
  });
  // A helper that took more than its share leaves this thread's part.
  if (!callerDone.exchange(true)) onCaller();
  for (int k = next.fetch_add(1); k < parts; k = next.fetch_add(1)) anywhere(k);
}

struct PLSHeldPipe {
  const PSPipe* pipe;
  PLSHeldPipe(const ModelProject* project, int model) : pipe(project != nullptr ? project->GetPSPipe(model) : nullptr) {}
  ~PLSHeldPipe() {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
  PLSHeldPipe(const PLSHeldPipe&) = delete;
  PLSHeldPipe& operator=(const PLSHeldPipe&) = delete;
};

}  // namespace

struct NCPLSModel::TakenBackPrediction {
  int rows = 0, columns = 0;
  std::vector<float> cells;
  std::exception_ptr failed;
  PipeMessages messages;  // for this thread to deliver: the tasks run on helpers
};

struct NCPLSModel::PreparedPredictions {
  int components = -1, computed = -1;
  std::vector<TakenBackPrediction> taken;  // of 0..components
};

NCPLSModel::NCPLSModel(int number, ModelProject* owner, const NCModelOptions* givenOptions, bool deferSaving)
    : OnionModel(number, owner, givenOptions, deferSaving), PredictiveModel(owner, *this) {}

NCPLSModel::NCPLSModel(const NCPLSModel& other)
    : UStreamBase(other),
      OnionModel(other),
      PredictiveModel(other, *this),
      ySS(other.ySS),
      ySSVar(other.ySSVar),
      cvPredictionErrors(CopyOwnedPLSPart(other.cvPredictionErrors.get())),
      permutationCorrelations(CopyOwnedPLSPart(other.permutationCorrelations.get())),
      permutationR2(CopyOwnedPLSPart(other.permutationR2.get())),
      permutationQ2(CopyOwnedPLSPart(other.permutationQ2.get())) {}

NCPLSModel::~NCPLSModel() = default;

void NCPLSModel::Clear() {
  kernel.reset();
  ySS.Clear();
  ySSVar.Clear();
  cvPredictionErrors.reset();
  DeletePermutationMatrices();
  OnionModel::Clear();
  PredictiveModel::Clear();
}

void NCPLSModel::ClearCache() {
  ProjectionModel::ClearCache();
  PredictiveModel::cache.ClearCache();
}

void NCPLSModel::DeletePermutationMatrices() const {
  permutationCorrelations.reset();
  permutationR2.reset();
  permutationQ2.reset();
}

void NCPLSModel::LoadData(const PSData& data) {
  const BlockData* x = data.GetXData();
  if (x == nullptr) {
    OnionModel::LoadData(data);  // refuses it
    return;
  }
  const BlockData* y = data.GetYData();
  const NCDataMatrix<float> Y = y != nullptr ? y->values : NCDataMatrix<float>(x->values.SizeRows(), 0, 0.0f);
  ModelObjectZeroComponentInit(x->values, Y);
  if (kernel) {
    // The first component's first read of X, made now with the rounds'
    // groups it will be told, also sums the squares that the statistics
    // of the model without components take below (instead of a read of
    // their own); the component then starts from what it formed.
    if (options.GetCVRounds() > 0 && options.IsCVWhenFitting())
      ShareRoundGroupsWithFit(*kernel, options.GetCVRounds(), observationCVGroups.get());
    kernel->FormFirstStart();
  }
  OnionModel::LoadData(data);
  PredictiveModel::LoadData(data);
  ySS.Clear();
  ySSVar.Clear();
  UpdateSS(Y, ySSVar, ySS, -1);
}

void NCPLSModel::ModelObjectZeroComponentInit(const NCDataMatrix<float>& X, const NCDataMatrix<float>& Y) {
  kernel = std::make_unique<NCPLS>(&X, &Y, options.GetIterationLimit());
  // The residuals' statistics of every component come from the deflation.
  kernel->SetFormXResidualSquares(true);
}

const NCDataMatrix<float>::Squares* NCPLSModel::FitterResidualSquares(const NCDataMatrix<float>& E) const {
  if (!kernel || kernel->GetXResiduals() == nullptr || kernel->GetXResidualSquares() == nullptr) return nullptr;
  return SameRowStorage(*kernel->GetXResiduals(), E) ? kernel->GetXResidualSquares() : nullptr;
}

void NCPLSModel::GetPLSObject() {
  if (componentsCalculated == 0) {
    LoadWSData();
    return;
  }
  NCDataMatrix<float> X, Y;
  GetWSData(X, Y, project, modelNumber);
  for (int i = 1; i <= componentsCalculated; ++i) {
    X.AddVprimV(xScores[i], xLoadings[i], -1.0f);
    Y.AddVprimV(xScores[i], yWeights[i], -1.0f);
  }
  const NCDataMatrix<float> C = PLSFirstRows(yWeights, componentsCalculated);
  const NCDataMatrix<float> P = PLSFirstRows(xLoadings, componentsCalculated);
  const NCDataMatrix<float> W = PLSFirstRows(xWeights, componentsCalculated);
  const NCDataMatrix<float> U = PLSFirstRows(yScores, componentsCalculated);
  const NCDataMatrix<float> T = PLSFirstRows(xScores, componentsCalculated);
  kernel = std::make_unique<NCPLS>(&X, &Y, &C, &P, &W, &U, &T, options.GetIterationLimit());
  kernel->SetFormXResidualSquares(true);
}

bool NCPLSModel::MayChangeComponents(const char* caption) const {
  componentChangeDeclined = false;
  if (project == nullptr || componentChangeAgreed) return true;
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumber));
  if (!info || info->batchLevelProjectPaths.empty()) return true;
  componentChangeDeclined = UserComm::GetUserComm()->AskUserYesNo(kPLSBatchLevelQuestion, caption, 1) != 1;
  return !componentChangeDeclined;
}

bool NCPLSModel::AgreeToComponentChange(const char* caption) {
  componentChangeAgreed = false;
  componentChangeAgreed = MayChangeComponents(caption);
  return componentChangeAgreed;
}

void NCPLSModel::SetNumberOfComponents(int a) {
  if (!MayChangeComponents("SetNumComponents")) return;
  OnionModel::SetNumberOfComponents(a);
}

void NCPLSModel::PrivateSetNumberOfComponents(int a, bool suppressSave) {
  DeletePermutationMatrices();
  OnionModel::PrivateSetNumberOfComponents(a, suppressSave);
}

bool NCPLSModel::NextComponent(NCProgress* given, bool quiet, bool skipQuestion) {
  if (!skipQuestion && !MayChangeComponents("NextComponent")) return false;
  std::unique_ptr<NCProgress> own;
  NCProgress* progress = given;
  if (progress == nullptr && !quiet) {
    own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, true, true, nullptr);
    progress = own.get();
  }
  bool result = false;
  // What a component changes before PostComponent records it (copies
  // share their storage): a break puts it back. No break is polled once
  // the cross-validation has ended.
  const int roundsBefore = options.cvRounds, computedBefore = componentsCalculated, inUseBefore = components;
  const NCDataMatrix<float> matricesBefore[] = {xLoadings, xScores, xWeights, yWeights, yScores};
  std::unique_ptr<NCDataMatrix<float>> permutationsBefore[3];
  try {
    try {
      if (IsBreak(progress)) ThrowCancel();
      if (!kernel) GetPLSObject();
      // The permutation results no longer hold once the model changes.
      permutationsBefore[0] = std::move(permutationCorrelations);
      permutationsBefore[1] = std::move(permutationR2);
      permutationsBefore[2] = std::move(permutationQ2);
      ClearCache();
      if (components < componentsCalculated) {
        ++components;
        result = true;
      } else {
        // Refused before anything changes, so that a model cut short by
        // its size keeps every component it has, saved or not.
        const int A = componentsCalculated + 1;
        const int nPrime = SizeObservations() - (IsXCentered() ? 1 : 0);
        if (A >= nPrime + 1) {
          ReportPLSComponentError(NCError(CString(LanguageString::Get(10172)), 0), 0);
          return false;
        }
        if (A >= SizeXTerms() + 1) {
          ReportPLSComponentError(NCError(CString(LanguageString::Get(10173)), 0), 0);
          return false;
        }
        result = ComputeNewComponent(progress, quiet);
      }
      if (result && !IsSaveDeferred()) PostFitSave(quiet);
    } catch (...) {
      // The kernels report a break as their error; it is the user's
      // wish, not a failure, and is not shown. While the save is deferred
      // the stream is older than the model: the component is taken out.
      const bool cancelled = IsBreak(progress);
      if (cancelled && IsSaveDeferred()) {
        kernel.reset();
        options.cvRounds = roundsBefore;
        componentsCalculated = computedBefore;
        components = inUseBefore;
        NCDataMatrix<float>* matrices[] = {&xLoadings, &xScores, &xWeights, &yWeights, &yScores};
        for (int m = 0; m < 5; ++m) *matrices[m] = matricesBefore[m];
        // (A break seen before they were taken leaves them where they are.)
        std::unique_ptr<NCDataMatrix<float>>* permutations[] = {&permutationCorrelations, &permutationR2,
                                                                &permutationQ2};
        for (int m = 0; m < 3; ++m)
          if (permutationsBefore[m]) *permutations[m] = std::move(permutationsBefore[m]);
        RethrowAsCancel();
      }
      if (!RestoreSavedState()) throw NCError(CString(LanguageString::Get(10176)));
      if (cancelled) RethrowAsCancel();
      throw;
    }
  } catch (const NCError& error) {
    if (progress != nullptr) NCProgress::Hide();
    ReportPLSComponentError(error, 0);
    result = false;
  }
  return result;
}

bool NCPLSModel::ComputeNewComponent(NCProgress* progress, bool quiet) {
  const bool singleY = kernel->GetYResiduals() != nullptr && kernel->GetYResiduals()->SizeColumns() == 1;
  const bool crossValidate = options.GetCVRounds() > 0 && options.IsCVWhenFitting();
  if (singleY && progress != nullptr) progress->SetRange(0.0f, crossValidate ? 2.0f : 1.0f);
  ++components;
  ++componentsCalculated;
  const int A = componentsCalculated;
  if (progress != nullptr) progress->SetText(LanguageTextWithNumber(10174, A));
  float q2Value = NCMisVal<float>, q2CumValue = NCMisVal<float>, q2LimValue = NCMisVal<float>;
  std::unique_ptr<NCDataMatrix<float>> pSet, tSet;

  try {
    if (singleY) {
      if (crossValidate) ShareRoundGroupsWithFit(*kernel, options.GetCVRounds(), observationCVGroups.get());
      kernel->NextComponent(nullptr, nullptr, quiet, true);
      if (progress != nullptr) progress->SetValue(1.0f);
    } else {
      kernel->NextComponent(progress, nullptr, quiet, true);
      if (kernel->GetYResiduals()->SizeColumns() == 2 && yData2.SizeColumns() == 2 &&
          yData2.SizeRows() == kernel->GetTprim()->SizeColumns()) {
        // Two responses: the component points towards the second one.
        const NCDataVector<float>& t = (*kernel->GetTprim())[A];
        const NCDataVector<float> product = yData2.PreMultiply(t);
        if (product.Size() == 2 && product[1] > product[2]) kernel->FlipComponent(A);
      }
    }
  } catch (const NCError& error) {
    kernel.reset();
    --components;
    --componentsCalculated;
    // Broken off by the user: NextComponent goes back and cancels.
    if (IsBreak(progress)) throw;
    if (progress != nullptr) NCProgress::Hide();
    // A kernel failure below level 3 (a break, a vanishing covariance) is
    // no fault of the program.
    ReportPLSComponentError(error, 2);
    if (progress != nullptr) NCProgress::Show();
    return false;
  }

  xLoadings = *kernel->GetPprim();
  xScores = *kernel->GetTprim();
  xWeights = *kernel->GetWprim();
  yWeights = *kernel->GetCprim();
  yScores = *kernel->GetUprim();

  int rounds = options.GetCVRounds();
  const int rows = kernel->GetXResiduals()->SizeRows();
  if (rows < rounds) rounds = rows;
  if (rounds <= 1) rounds = 0;
  options.cvRounds = rounds;
  if (rounds > 1 && options.IsCVWhenFitting()) {
    const NCIntegralVector<int, -99>* groups = observationCVGroups.get();
    std::unique_ptr<PLSCrossValidation> cv;
    if (A == 1 || !q2VYCum || q2VYCum->SizeRows() < A - 1)
      cv = std::make_unique<PLSCrossValidation>(kernel.get(), rounds, groups);
    else
      cv = std::make_unique<PLSCrossValidation>(kernel.get(), GetQ2Cum(A - 1), (*q2VYCum)[A - 1], rounds, groups);
    const NCDataVector<float> w = (*kernel->GetWprim())[A];
    const NCDataVector<float> reference = ySSVar.SizeRows() >= 1 ? ySSVar[1] : NCDataVector<float>();
    {
      // With a single response the fit took the first half of the bar: the
      // rounds name themselves over the second, as they run.
      struct SecondHalf {
        NCProgress* progress;
        bool pushed;
        ~SecondHalf() {
          if (pushed) progress->PopSubRange();
        }
      } half{progress, singleY && progress != nullptr && progress->PushSubRange(1.0f, 2.0f)};
      cv->NextComponent(&w, options.GetIterationLimit(), reference, progress, quiet);
    }
    if (singleY && progress != nullptr) progress->SetValue(2.0f);
    q2Value = cv->GetQ2Tot();
    q2CumValue = cv->GetQ2TotCum();
    q2LimValue = cv->GetQ2Lim();
    pSet = std::make_unique<NCDataMatrix<float>>(cv->GetPSet());
    tSet = std::make_unique<NCDataMatrix<float>>(cv->GetTSet());
    const int M = PredictiveModel::SizeYTerms();
    if (!wCVSets) {
      wCVSets = std::make_unique<PredictiveModel::MatrixVector>();
      q2VY = std::make_unique<NCDataMatrix<float>>(0, M, 0.0f);
      q2VYCum = std::make_unique<NCDataMatrix<float>>(0, M, 0.0f);
      cCVSets = std::make_unique<PredictiveModel::MatrixVector>();
      cvSSY = std::make_unique<NCDataMatrix<float>>(0, cv->GetSSYOriginal().Size(), 0.0f);
      cvSSY->push_back(cv->GetSSYOriginal());
    }
    wCVSets->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(cv->GetWSet())));
    q2VY->push_back(cv->GetQ2YVar());
    q2VYCum->push_back(cv->GetQ2YVarCum());
    cCVSets->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(cv->GetCSet())));
    cvSSY->push_back(cv->GetSSY());
  }

  {
    // The responses the announcement will ask for are read here (this
    // thread keeps the project's streams) while the team deflates: the
    // read then costs the deflation one of its threads for a while instead
    // of the announcement the whole read on the critical path.
    std::unique_ptr<NCMultiThreading::BesideNextJob> responses;
    if (responsesBesideNextDeflation) {
      responsesBesideNextDeflation = false;
      responses = std::make_unique<NCMultiThreading::BesideNextJob>([this] { ReadResponsesAhead(); });
    }
    kernel->CalculateResiduals();
  }
  UpdateSS(*kernel->GetYResiduals(), ySSVar, ySS, -1);
  PostComponent(componentsCalculated, xScores, pSet.get(), tSet.get(), q2Value, q2CumValue, q2LimValue,
                kernel->GetIterations());
  return true;
}

void NCPLSModel::FitStarts(bool announced) {
  // Only a plain PLS model's record takes the responses as read; its
  // derived models form their residuals their own way.
  if (!announced || project == nullptr || typeid(*this) != typeid(NCPLSModel)) return;
  fitResponsesHold = std::make_unique<PredictiveModel::UnscaledYHold>(this);
  responsesBesideNextDeflation = true;
}

void NCPLSModel::FitEnds() {
  responsesBesideNextDeflation = false;
  fitResponsesHold.reset();
  preparedPredictions.reset();
}

void NCPLSModel::ReadResponsesAhead() const {
  if (!fitResponsesHold) return;
  // As the record's own read would, without a word to the user: a read
  // that fails here leaves nothing held, and the record reads again and
  // tells.
  const MuteUserCommScope muted;
  try {
    (void)PredictiveModel::GetYVariables(true, true);
  } catch (...) {
  }
}

int NCPLSModel::SignificantYVariablesBound(int M) {
  const double bound = M >= 25 ? 0.2 * M : std::sqrt(static_cast<double>(M));
  return static_cast<int>(bound + 0.5);
}

SignificanceE::Significance NCPLSModel::GetSignificance() const {
  const int A = GetComponents(), K = SizeXTerms(), N = SizeObservations(), M = SizeYTerms();
  if (!options.IsCVWhenFitting() || options.GetCVRounds() < 1) return SignificanceE::NA;
  if (A >= std::min(K, N - 3)) return SignificanceE::N3;
  if (GetR2Y(A) < 0.01f) {
    bool any = false;
    for (int m = 1; m <= M && !any; ++m) any = GetR2VY(A, m) > 0.03f;
    if (!any) return SignificanceE::N4;
  }
  const float limit = GetQ2Lim(A);
  if (GetQ2(A) > limit) return SignificanceE::R1;
  int count = 0;
  if (q2VY && A >= 1 && A <= q2VY->SizeRows())
    for (int m = 1; m <= M && m <= q2VY->SizeColumns(); ++m)
      if ((*q2VY)[A][m] > limit) ++count;
  return count >= SignificantYVariablesBound(M) ? SignificanceE::R2 : SignificanceE::NS;
}

NCPredictions* NCPLSModel::Predict(PSData* data, const char* title) const {
  return new NCPLSPredictions(this, data, modelNumber, project, &options, title);
}

// Residuals and fitted values.

NCDataMatrix<float> NCPLSModel::GetRawXResiduals(int a) const {
  if (a < 0 || a > componentsCalculated)
    throw NCError(OvString::lsformat(LanguageString::Get(10177), a, modelNumber, components));
  const MatrixID id(a, MatrixID::RawXResiduals, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> E;
  if (kernel && kernel->GetComponents() == a && kernel->GetXResiduals() != nullptr) {
    E = *kernel->GetXResiduals();
  } else {
    E = WorksetXLessComponents(a);
  }
  CacheMatrix(&E, id);
  return E;
}

NCDataMatrix<float> NCPLSModel::GetRawYResiduals(int a) const {
  if (a < 0 || a > componentsCalculated)
    throw NCError(OvString::lsformat(LanguageString::Get(10177), a, modelNumber, components));
  const MatrixID id(a, MatrixID::RawYResiduals, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  NCDataMatrix<float> F;
  if (kernel && kernel->GetComponents() == a && kernel->GetYResiduals() != nullptr) {
    F = *kernel->GetYResiduals();
  } else {
    std::unique_ptr<PSData> data(project != nullptr ? project->GetPSData(modelNumber) : nullptr);
    if (!data || data->GetYData() == nullptr) throw NCError(CString("Model residuals could not be loaded."));
    F = data->GetYData()->values;
    for (int i = 1; i <= a && i <= xScores.SizeRows() && i <= yWeights.SizeRows(); ++i)
      F.AddVprimV(xScores[i], yWeights[i], -1.0f);
  }
  CacheMatrix(&F, id);
  return F;
}

void NCPLSModel::CalcPred(const NCDataMatrix<float>& T, const NCDataMatrix<float>& C, NCDataMatrix<float>& out,
                          int a, bool scaled, bool backTransform) const {
  if (a == -1) a = components;
  const int N = T.SizeColumns() > 0 ? T.SizeColumns() : SizeObservations();
  // Before the first component there are no Y weights, but the prediction
  // (the Y means once taken back) still has one column per Y term.
  const int M = C.SizeColumns() > 0 ? C.SizeColumns() : PredictiveModel::SizeYTerms();
  out = NCDataMatrix<float>(N, M, 0.0f);
  for (int i = 1; i <= a && i <= T.SizeRows() && i <= C.SizeRows(); ++i) out.AddVprimV(T[i], C[i], 1.0f);
  if (scaled && !backTransform) return;
  PLSHeldPipe held(project, modelNumber);
  if (held.pipe == nullptr ||
      !held.pipe->Back(&out, PredictiveModel::GetYTerms(), backTransform, BlockE::YBlock, nullptr, nullptr))
    throw NCError(CString(LanguageString::Get(10178)));
}

NCDataMatrix<float> NCPLSModel::GetYPred(int a, TriState::State unscale, TriState::State backTransform) const {
  if (a == -1) a = components;
  const bool back = TriState::Resolve(backTransform, options.IsUntransformed());
  const bool unscaled = TriState::Resolve(unscale, !options.IsScaled());
  NCDataMatrix<float> out;
  CalcPred(xScores, yWeights, out, a, !unscaled, back);
  return out;
}

NCDataMatrix<float> NCPLSModel::GetYResiduals(int a, bool unscaled, bool untransformed,
                                              TriState::State standardized) const {
  const bool standardise = TriState::Resolve(standardized, !options.IsRawResiduals());
  NCDataMatrix<float> E;
  if (unscaled && untransformed) {
    E = PredictiveModel::GetYVariables(true, true) - GetYPred(a, TriState::Yes, TriState::Yes);
  } else {
    E = GetRawYResiduals(a);
    BackPipeResiduals(E, project, BlockE::YBlock, modelNumber, PredictiveModel::GetYTerms(), unscaled, untransformed,
                      nullptr);
  }
  if (!standardise) return E;
  for (int m = 1; m <= E.SizeColumns(); ++m) {
    const int df = E.SizeRows() - (yCentered ? 1 : 0) - a - E.GetColumnMisVal(m);
    const double sd = df > 0 ? E.GetColumnStdDev(m, static_cast<float>(df)) : 0.0;
    const bool usable = df > 0 && std::isfinite(sd) && sd != 0.0 && !IsNCMisVal(static_cast<float>(sd));
    for (int i = 1; i <= E.SizeRows(); ++i) {
      if (IsNCMisVal(E[i][m])) continue;
      E(i, m, usable ? NCFiniteOrMisVal<float>(E[i][m] / sd) : NCMisVal<float>);
    }
  }
  return E;
}

std::vector<NCPLSModel::TakenBackPrediction> NCPLSModel::FormPredictionsBeside(
    int first, int last, const std::function<void()>& onCaller) const {
  const int count = last - first + 1;
  const int N = xScores.SizeColumns() > 0 ? xScores.SizeColumns() : SizeObservations();
  const int M = yWeights.SizeColumns() > 0 ? yWeights.SizeColumns() : PredictiveModel::SizeYTerms();
  // Only the pipe's Y block takes the predictions back: a stored pipe is
  // read without its X block, which for a wide table is nearly all of it.
  const std::unique_ptr<PipeYSide> ySide = ModelPipes::GetYSide(project, modelNumber);
  // CalcPred's prediction of c components, in the model's units: the sum
  // of components 1 to c added in order; each taken back in one matrix of
  // its cells, and its cells kept.
  std::vector<TakenBackPrediction> taken(static_cast<std::size_t>(count));
  const auto componentsOf = [&](int k) {
    const int c = first + k;
    return c == -1 ? components : c;
  };
  // Component a of the prediction added to to, from the task's own copies
  // of the model's score and Y weight rows (score and weight): the update
  // holds its operands by copies, and a copy of a row shares its use
  // count, which is not atomic, so tasks copying the model's own rows at
  // once lose counts and free a row the model still holds.
  const auto addComponent = [&](NCDataMatrix<float>& to, int a, NCDataVector<float>& score,
                                NCDataVector<float>& weight) {
    score.CopyZeroBasedVector(xScores[a].GetVector() + 1, xScores[a].size());
    weight.CopyZeroBasedVector(yWeights[a].GetVector() + 1, yWeights[a].size());
    to.AddVprimV(score, weight, 1.0f);
  };
  const auto keep = [&](int k, const NCDataMatrix<float>& predicted) {
    TakenBackPrediction& back = taken[static_cast<std::size_t>(k)];
    back.rows = predicted.SizeRows();
    back.columns = predicted.SizeColumns();
    back.cells.resize(static_cast<std::size_t>(back.rows) * static_cast<std::size_t>(back.columns));
    float* cell = back.cells.data();
    for (int i = 1; i <= back.rows; ++i) {
      const float* row = predicted[i].GetVector();
      for (int m = 1; m <= back.columns; ++m) *cell++ = row[m];
    }
  };
  // With the Y block read from the record, every prediction is formed from
  // nothing and taken back on a side of its own (the segments keep their
  // messages as they go), one task each on the team; otherwise each is the
  // one before with the next component added, one after the other on one
  // helper. The same sums in the same order either way.
  std::vector<std::unique_ptr<PipeYSide>> sides;
  if (count > 1 && ySide && ySide->HasItsOwnYBlock() && NCMultiThreading::ThreadingControl::TeamSize() > 2) {
    sides.resize(static_cast<std::size_t>(count));
    for (int k = 1; k < count; ++k) {
      sides[static_cast<std::size_t>(k)] = ModelPipes::GetYSide(project, modelNumber);
      if (!sides[static_cast<std::size_t>(k)] || !sides[static_cast<std::size_t>(k)]->HasItsOwnYBlock()) {
        sides.clear();
        break;
      }
    }
  }
  const auto predictOne = [&](int k) {
    try {
      const PipeYSide* side = k == 0 ? ySide.get() : sides[static_cast<std::size_t>(k)].get();
      NCDataMatrix<float> predicted(N, M, 0.0f);
      NCDataVector<float> score, weight;
      const int a = componentsOf(k);
      for (int added = 1; added <= a && added <= xScores.SizeRows() && added <= yWeights.SizeRows(); ++added)
        addComponent(predicted, added, score, weight);
      if (!side || !side->Back(&predicted, PredictiveModel::GetYTerms(), true,
                               &taken[static_cast<std::size_t>(k)].messages))
        throw NCError(CString(LanguageString::Get(10178)));
      keep(k, predicted);
    } catch (...) {
      taken[static_cast<std::size_t>(k)].failed = std::current_exception();
    }
  };
  const auto predictInTurn = [&](int) {
    int k = 0;
    try {
      NCDataMatrix<float> scaled(N, M, 0.0f), predicted(N, M, 0.0f);
      NCDataVector<float> score, weight;
      int added = 0;
      for (; k < count; ++k) {
        const int a = componentsOf(k);
        if (a < added) {
          scaled = NCDataMatrix<float>(N, M, 0.0f);
          added = 0;
        }
        while (added < a && added < xScores.SizeRows() && added < yWeights.SizeRows()) {
          ++added;
          addComponent(scaled, added, score, weight);
        }
        predicted.CopyContent(scaled);
        if (!ySide || !ySide->Back(&predicted, PredictiveModel::GetYTerms(), true,
                                   &taken[static_cast<std::size_t>(k)].messages))
          throw NCError(CString(LanguageString::Get(10178)));
        keep(k, predicted);
      }
    } catch (...) {
      taken[static_cast<std::size_t>(k)].failed = std::current_exception();
    }
  };
  if (sides.empty())
    PLSBesideTheCaller(onCaller, 1, predictInTurn);
  else
    PLSBesideTheCaller(onCaller, count, predictOne);
  return taken;
}

void NCPLSModel::WriteBeforeAnnouncement(const std::function<void()>& write) {
  preparedPredictions.reset();
  // Within an announced fit, the record's predictions of every number of
  // components are formed on the helpers while this thread writes the
  // model, which takes about as long, instead of after it.
  if (!fitResponsesHold || typeid(*this) != typeid(NCPLSModel) ||
      NCMultiThreading::ThreadingControl::TeamSize() <= 2) {
    write();
    return;
  }
  std::exception_ptr writeFailed;
  auto prepared = std::make_unique<PreparedPredictions>();
  prepared->components = components;
  prepared->computed = componentsCalculated;
  prepared->taken = FormPredictionsBeside(0, components, [&] {
    try {
      write();
    } catch (...) {
      writeFailed = std::current_exception();
    }
  });
  if (writeFailed) std::rethrow_exception(writeFailed);
  preparedPredictions = std::move(prepared);
}

std::vector<PredictiveModel::YResidualSquares> NCPLSModel::GetUnscaledYResidualSquares(int first, int last) const {
  // A derived model forms its predictions its own way.
  if (typeid(*this) != typeid(NCPLSModel)) return PredictiveModel::GetUnscaledYResidualSquares(first, last);
  std::vector<YResidualSquares> squares;
  // What the model's write formed for every number of components in use
  // serves the record once, while the model is as it was then.
  std::unique_ptr<PreparedPredictions> prepared = std::move(preparedPredictions);
  if (last < first) return squares;
  const int count = last - first + 1;
  // The responses are read from the project on this thread meanwhile (its
  // own messages, one thread at a time on the project's streams); the
  // predictions touch the model and the pipe's Y block only.
  NCDataMatrix<float> Y;
  std::exception_ptr responsesFailed;
  const auto respond = [&] {
    try {
      Y = PredictiveModel::GetYVariables(true, true);
    } catch (...) {
      responsesFailed = std::current_exception();
    }
  };
  std::vector<TakenBackPrediction> taken;
  if (prepared && prepared->components == components && prepared->computed == componentsCalculated && first >= 0 &&
      last == components && static_cast<int>(prepared->taken.size()) == components + 1) {
    taken.assign(std::make_move_iterator(prepared->taken.begin() + first),
                 std::make_move_iterator(prepared->taken.end()));
    respond();
  } else {
    taken = FormPredictionsBeside(first, last, respond);
  }
  if (responsesFailed) std::rethrow_exception(responsesFailed);
  // The predictions taken back before the first that failed.
  int formed = 0;
  while (formed < count && !taken[static_cast<std::size_t>(formed)].failed) ++formed;
  const std::exception_ptr predictionFailed = formed < count ? taken[static_cast<std::size_t>(formed)].failed : nullptr;
  // What taking those back and the one that failed met, told here in the
  // order one component after the other would have told it.
  PipeMessages told;
  for (int k = 0; k < count && k <= formed; ++k) told.Add(taken[static_cast<std::size_t>(k)].messages);
  told.Deliver();
  // Each prediction's squares on its own: the same bits on any thread. A
  // prediction that failed fails the call after the squares of those before
  // it, as one component after the other would.
  squares.resize(static_cast<std::size_t>(formed));
  NCMultiThreading::RunTasks(formed, [&](int k) {
    const TakenBackPrediction& back = taken[static_cast<std::size_t>(k)];
    squares[static_cast<std::size_t>(k)] = ResidualSquaresOf(Y, back.cells.data(), back.rows, back.columns);
  });
  if (predictionFailed) std::rethrow_exception(predictionFailed);
  return squares;
}

float NCPLSModel::GetSSY(int a) const { return a + 1 >= 1 && a + 1 <= ySS.Size() ? ySS[a + 1] : NCMisVal<float>; }

NCDataVector<float> NCPLSModel::GetSSVarY(int a) const {
  if (a + 1 < 1 || a + 1 > ySSVar.SizeRows()) return NCDataVector<float>(PredictiveModel::SizeYTerms(), NCMisVal<float>);
  return ySSVar[a + 1];
}

float NCPLSModel::GetR2VY(int a, int m) const {
  if (a < 1 || a + 1 > ySSVar.SizeRows() || m < 1 || m > ySSVar.SizeColumns()) return NCMisVal<float>;
  const float s0 = ySSVar[1][m];
  if (s0 == 0.0f) return 0.0f;
  const float before = ySSVar[a][m], after = ySSVar[a + 1][m];
  if (IsNCMisVal(after) || IsNCMisVal(before) || IsNCMisVal(s0)) return NCMisVal<float>;
  return (before - after) / s0;
}

float NCPLSModel::GetR2VYCum(int a, int m) const {
  if (a < 1) return 0.0f;
  double sum = 0;
  for (int i = 1; i <= a; ++i) {
    const float r = GetR2VY(i, m);
    if (IsNCMisVal(r)) return NCMisVal<float>;
    sum += r;
  }
  return static_cast<float>(sum);
}

// Coefficients.

NCDataMatrix<float> NCPLSModel::GetRawCoefficients(int a) const {
  const NCDataMatrix<float> P = PLSFirstRows(xLoadings, a);
  const NCDataMatrix<float> W = PLSFirstRows(xWeights, a);
  const NCDataMatrix<float> C = PLSFirstRows(yWeights, a);
  return NCPLS::GetRegressionCoefficients(P, W, C);
}

NCDataMatrix<float> NCPLSModel::GetRawCVCoefficients(int round, int a) const {
  const NCDataMatrix<float> P = GetCVMatrixPerCVGroup(round, a, pCVSets.get());
  const NCDataMatrix<float> W = GetCVMatrixPerCVGroup(round, a, wCVSets.get());
  const NCDataMatrix<float> C = GetCVMatrixPerCVGroup(round, a, cCVSets.get());
  if (P.SizeRows() < a || W.SizeRows() < a || C.SizeRows() < a)
    return NCDataMatrix<float>(SizeXTerms(), PredictiveModel::SizeYTerms(), NCMisVal<float>);
  return NCPLS::GetRegressionCoefficients(P, W, C);
}

NCDataMatrix<float> NCPLSModel::GetCVPredictionErrorStdDev() const {
  const int M = PredictiveModel::SizeYTerms(), A = components;
  NCDataMatrix<float> result(M, A, NCMisVal<float>);
  for (int a = 1; a <= A; ++a) {
    const NCDataMatrix<float> E = GetCVPredictionErrors(a, TriState::FollowOptions, TriState::FollowOptions);
    for (int m = 1; m <= M && m <= E.SizeColumns(); ++m)
      result(m, a, NCFiniteOrMisVal<float>(E.GetColumnStdDev(m, -1.0f)));
  }
  return result;
}

NCDataMatrix<float> NCPLSModel::GetRawCVPredictionErrors(int a) const {
  if (a < 1) throw NCError(CString("There are no CV prediction errors for component 0."));
  if (!wCVSets || !cCVSets)
    throw NCError(CString(
        "Can not calculate cross validated prediction errors.\nNo cross validated model parameters are available."));
  // Only components with cross-validated weights, Y loadings and model
  // weights and loadings have errors; the number comes from a caller and
  // may be anything.
  const int available = std::min({static_cast<int>(wCVSets->size()), static_cast<int>(cCVSets->size()),
                                  xWeights.SizeRows(), xLoadings.SizeRows()});
  if (a > available) {
    CString text;
    text.Format("There are no CV prediction errors for component %d.", a);
    throw NCError(text);
  }
  if (!cvPredictionErrors || static_cast<int>(cvPredictionErrors->size()) < a) {
    const int A = std::min(std::max(a, components), available);
    auto list = std::make_unique<MatrixList>();
    const NCDataMatrix<float> all = CalcCVPredictionErrorsFor(A);
    // CalcCVPredictionErrorsFor stacks the A matrices of N rows.
    const int N = all.SizeRows() / A;
    for (int j = 1; j <= A; ++j)
      list->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(all.GetRowSubMatrix((j - 1) * N + 1, j * N))));
    cvPredictionErrors = std::move(list);
  }
  return *(*cvPredictionErrors)[a - 1];
}

NCDataMatrix<float> NCPLSModel::CalcCVPredictionErrorsFor(int A) const {
  // The Y residual of a left-out observation is deflated with its round's
  // weights and Y loadings, its X row with the whole model's weights and
  // loadings.
  A = std::min({A, static_cast<int>(wCVSets->size()), static_cast<int>(cCVSets->size()), xWeights.SizeRows(),
                xLoadings.SizeRows()});
  NCDataMatrix<float> X, Y;
  GetWSData(X, Y, project, modelNumber);
  const int N = Y.SizeRows(), M = Y.SizeColumns();
  const int R = A > 0 ? (*wCVSets)[0]->SizeRows() : 0;
  NCDataMatrix<float> result(N * A, M, 0.0f);
  const NCIntegralVector<int, -99>* groups = observationCVGroups.get();
  for (int k = 1; k <= N; ++k) {
    const int round = groups != nullptr && k <= groups->Size() ? (*groups)[k] : (R > 0 ? k % R : 0);
    if (round < 0 || round >= R) {
      for (int j = 1; j <= A; ++j)
        for (int m = 1; m <= M; ++m) result((j - 1) * N + k, m, NCMisVal<float>);
      continue;
    }
    NCDataVector<float> x = X[k], y = Y[k];
    for (int j = 1; j <= A; ++j) {
      const NCDataMatrix<float>& wSet = *(*wCVSets)[j - 1];
      const NCDataMatrix<float>& cSet = *(*cCVSets)[j - 1];
      if (round + 1 > wSet.SizeRows() || round + 1 > cSet.SizeRows()) {
        for (int m = 1; m <= M; ++m) result((j - 1) * N + k, m, NCMisVal<float>);
        continue;
      }
      PLSSubtract(y, PLSProjectRow(x, wSet[round + 1]), cSet[round + 1]);
      PLSSubtract(x, PLSProjectRow(x, xWeights[j]), xLoadings[j]);
      for (int m = 1; m <= M; ++m) result((j - 1) * N + k, m, y[m]);
    }
  }
  return result;
}

NCDataVector<float> NCPLSModel::GetImpulseResponse(int a, const ColumnTerm& term, int y, int fromLag,
                                                   int toLag) const {
  // In the model's units: the lagged copies share the scaling of their
  // variable, so the curve's shape is that of the data's response.
  const NCDataMatrix<float> B = GetRegressionCoefficients(a, CenteredScaled, TriState::No, TriState::No);
  std::vector<int> lags;
  std::vector<double> values;
  bool haveFrom = false, haveTo = false;
  const ColumnTerms* terms = GetXTerms();
  for (int k = 1; terms != nullptr && k <= terms->Size(); ++k) {
    const ColumnTerm& other = (*terms)[k];
    if (!other.HasSameMothers(term) || !other.HasSameQualSettings(term)) continue;
    const int lag = other.GetLag(1);
    lags.push_back(lag);
    values.push_back(k + 1 <= B.SizeRows() && y >= 1 && y <= B.SizeColumns() ? B[k + 1][y] : NCMisVal<float>);
    haveFrom = haveFrom || lag == fromLag;
    haveTo = haveTo || lag == toLag;
  }
  if (!(haveFrom && haveTo)) {
    // Built piece by piece: the variable's name is outside text.
    const char* name = term.GetName(project != nullptr ? project->GetVariables() : nullptr, 1);
    std::string text = "The impulse-response function for the variable '";
    text += name != nullptr ? name : "";
    text += "'\ncan not be obtained in the lag interval " + std::to_string(fromLag) + " to " + std::to_string(toLag) +
            ".\nThe variable has only been laged ";
    for (std::size_t i = 0; i < lags.size(); ++i) {
      if (i > 0) text += i + 1 == lags.size() ? " and " : ", ";
      text += std::to_string(lags[i]);
    }
    text += " steps.\nThe lag interval can only start and end at one of these values.";
    throw NCError(CString(text.c_str()));
  }
  double s = 0;
  std::size_t n = values.size();
  for (std::size_t k = 1; k < n; ++k) {
    if (lags[k] > toLag) {
      n = k;
      break;
    }
    const double mid = (values[k - 1] + values[k]) * 0.5;
    values[k - 1] = s;
    if (lags[k] > fromLag) s += (lags[k] - lags[k - 1]) * mid;
  }
  if (n > 0) values[n - 1] = s;
  NCDataVector<float> result(static_cast<int>(n), 0.0f);
  for (std::size_t k = 0; k < n; ++k) result(static_cast<int>(k + 1), NCFiniteOrMisVal<float>(values[k]));
  return result;
}

// Stream record "PLS".

bool NCPLSModel::UStreamableStartWrite(std::ostream& s) {
  if (plsStreamStarted) return true;
  plsStreamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCPLSModel::UStreamableStartRead(std::istream& s) {
  if (plsStreamStarted) return true;
  plsStreamStarted = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCPLSModel::UStreamableReset() {
  plsStreamStarted = false;
  OnionModel::UStreamableReset();
  PredictiveModel::UStreamableReset();
}

bool NCPLSModel::UStreamableWriteBases(std::ostream& s) {
  return OnionModel::UStreamableStartWrite(s) && PredictiveModel::UStreamableStartWrite(s);
}

bool NCPLSModel::UStreamableReadBases(std::istream& s) {
  return OnionModel::UStreamableStartRead(s) && PredictiveModel::UStreamableStartRead(s);
}

bool NCPLSModel::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 19);
  dir.GetOutput(6) << ySS;
  dir.GetOutput(7) << ySSVar;
  if (cvPredictionErrors) ProjectionModel::WriteMatrixVector(dir.GetOutput(13), cvPredictionErrors.get());
  if (permutationCorrelations) dir.GetOutput(16) << *permutationCorrelations;
  if (permutationR2) dir.GetOutput(17) << *permutationR2;
  if (permutationQ2) dir.GetOutput(18) << *permutationQ2;
  dir.Close();
  return s.good();
}

bool NCPLSModel::UStreamableRead(std::istream& s) {
  const int version = GetUStreamVersionNumber();
  if (version < 2 || version > 5) return false;
  Clear();
  bool ok = false;
  if (version < 5)
    ok = OnionModel::UStreamableReadBases(s);
  else
    ok = OnionModel::UStreamableStartRead(s) && PredictiveModel::UStreamableStartRead(s);
  if (!ok || !s.good()) return false;
  if (version >= 4) {
    if (!ReadStreamDirectory(s, version)) return false;
  } else if (!ReadPlainLayout(s, version)) {
    return false;
  }
  return StoredSizesAgree() && s.good();
}

bool NCPLSModel::StoredSizesAgree() const {
  // Stored counts and shapes that do not fit together would send the
  // accessors past the stored matrices.
  const int A = componentsCalculated, N = SizeObservations(), K = SizeXTerms();
  const int M = PredictiveModel::SizeYTerms();
  if (components < 0 || components > A) return false;
  for (const NCDataMatrix<float>* m : {&xScores, &xLoadings, &xWeights, &yWeights, &yScores})
    if (m->SizeRows() < A) return false;
  if (A > 0 && (xScores.SizeColumns() != N || yScores.SizeColumns() != N || xLoadings.SizeColumns() != K ||
                xWeights.SizeColumns() != K || yWeights.SizeColumns() != M))
    return false;
  if (ySS.Size() < A + 1 || ySSVar.SizeRows() != ySS.Size() || ySSVar.SizeColumns() != M) return false;
  for (const NCDataMatrix<float>* m : {q2VY.get(), q2VYCum.get()})
    if (m != nullptr && m->SizeRows() > 0 && m->SizeColumns() != M) return false;
  if (yData2.SizeRows() > 0 && (yData2.SizeRows() != N || yData2.SizeColumns() != 2)) return false;
  const PredictiveModel::MatrixVector* sets[] = {wCVSets.get(), cCVSets.get(), pCVSets.get(), tCVSets.get()};
  const int columns[] = {K, M, K, N};
  for (int i = 0; i < 4; ++i)
    if (sets[i] != nullptr)
      for (const auto& m : *sets[i])
        if (m.Get() == nullptr || (m->SizeRows() > 0 && m->SizeColumns() != columns[i])) return false;
  if (cvPredictionErrors)
    for (const auto& m : *cvPredictionErrors)
      if (m.Get() == nullptr || m->SizeRows() != N || m->SizeColumns() != M) return false;
  return true;
}

bool NCPLSModel::ReadStreamDirectory(std::istream& s, int version) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    if (version == 4) {
      ReadFromStreamDir(static_cast<UStreamBase&>(xLoadings), dir, 0, true);
      ReadFromStreamDir(static_cast<UStreamBase&>(xWeights), dir, 1, true);
      ReadFromStreamDir(static_cast<UStreamBase&>(yWeights), dir, 2, true);
      ReadFromStreamDir(static_cast<UStreamBase&>(yScores), dir, 3, true);
      ReadFromStreamDir(static_cast<UStreamBase&>(xScores), dir, 4, true);
      yTerms = std::make_unique<ColumnTerms>();
      ReadFromStreamDir(static_cast<UStreamBase&>(*yTerms), dir, 5, true);
      auto ssy = std::make_unique<NCDataMatrix<float>>();
      if (WorksetStream::ReadPresentObject(*ssy, dir, 8)) cvSSY = std::move(ssy);
      auto q2 = std::make_unique<NCDataMatrix<float>>();
      if (WorksetStream::ReadPresentObject(*q2, dir, 9)) q2VY = std::move(q2);
      auto q2Cum = std::make_unique<NCDataMatrix<float>>();
      if (WorksetStream::ReadPresentObject(*q2Cum, dir, 10)) q2VYCum = std::move(q2Cum);
      if (std::istream* in = dir.GetInput(11)) wCVSets.reset(ReadMatrixVector(*in));
      if (std::istream* in = dir.GetInput(12)) cCVSets.reset(ReadMatrixVector(*in));
      std::uint8_t flag = 0;
      WorksetStream::ReadByteEntry(flag, dir, 14, true);
      yCentered = flag != 0;
      ReadFromStreamDir(nonMissingY, dir, 15, true);
    }
    ReadFromStreamDir(static_cast<UStreamBase&>(ySS), dir, 6, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(ySSVar), dir, 7, true);
    if (std::istream* in = dir.GetInput(13)) cvPredictionErrors.reset(ReadMatrixVector(*in));
    std::unique_ptr<NCDataMatrix<float>>* targets[] = {&permutationCorrelations, &permutationR2, &permutationQ2};
    for (int i = 0; i < 3; ++i) {
      auto m = std::make_unique<NCDataMatrix<float>>();
      if (WorksetStream::ReadPresentObject(*m, dir, static_cast<unsigned short>(16 + i))) *targets[i] = std::move(m);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

bool NCPLSModel::ReadPlainLayout(std::istream& s, int version) {
  std::uint8_t flag = 0;
  auto readOptional = [&](std::unique_ptr<NCDataMatrix<float>>& target) {
    if (!WorksetStream::ReadByte(flag, s)) return false;
    if (flag != 0) {
      target = std::make_unique<NCDataMatrix<float>>();
      s >> *target;
    }
    return s.good();
  };
  if (!(s >> xLoadings).good() || !(s >> xWeights).good() || !(s >> yWeights).good() || !(s >> yScores).good() ||
      !(s >> xScores).good())
    return false;
  if (!WorksetStream::ReadByte(flag, s)) return false;
  if (flag != 0) {
    yTerms = std::make_unique<ColumnTerms>();
    if (!(s >> *yTerms).good()) return false;
  }
  if (!(s >> ySS).good() || !(s >> ySSVar).good()) return false;
  if (!readOptional(cvSSY) || !readOptional(q2VY) || !readOptional(q2VYCum)) return false;
  wCVSets.reset(ReadMatrixVector(s));
  if (version == 2) std::unique_ptr<PredictiveModel::MatrixVector> discarded(ReadMatrixVector(s));
  cCVSets.reset(ReadMatrixVector(s));
  cvPredictionErrors.reset(ReadMatrixVector(s));
  if (!s.good() || !WorksetStream::ReadByte(flag, s)) return false;
  yCentered = flag != 0;
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, s)) return false;
  nonMissingY = count;
  return readOptional(permutationCorrelations) && readOptional(permutationR2) && readOptional(permutationQ2);
}
