#include "model/pca/NCPCModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/pca/NCPCPredictions.h"
#include "model/project/ModelProject.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCACrossValidation.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/Resources.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCPCModel, ModelStreamTags::PCModelTag.version, ModelStreamTags::PCModelTag.magic)

namespace {

const OvStringResource kPCModelStrings[] = {
    {10044, "Calculating next component"},
    {10166, "The workset does not have enough observations to calculate more components."},
    {10167, "The workset does not have enough variables to calculate more components."},
    {10168, "PC component %i"},
    {10170,
     "Could not restore PC object after exception.\nThe project might be corrupt.\nTry closing the project without "
     "saving changes and then reopen it."},
    {10171, "Calculating predictions"},
    {10177, "Can not get the residuals for component %i1% for model %i2%.\nThe model only contains %i3% components"},
};
const OvStringResourceRegistrar kRegisterPCModelStrings(kPCModelStrings,
                                                        sizeof kPCModelStrings / sizeof kPCModelStrings[0]);

// A progress sub-range that is left again on every way out.
class PCAProgressRange {
public:
  PCAProgressRange(NCProgress* progress, float from, float to) : m_progress(progress) {
    m_progress->PushSubRange(from, to);
  }
  ~PCAProgressRange() { m_progress->PopSubRange(); }
  PCAProgressRange(const PCAProgressRange&) = delete;
  PCAProgressRange& operator=(const PCAProgressRange&) = delete;

private:
  NCProgress* m_progress;
};

std::unique_ptr<NCDataMatrix<float>> CopyPCAStore(const std::unique_ptr<NCDataMatrix<float>>& store) {
  return store ? std::make_unique<NCDataMatrix<float>>(*store) : nullptr;
}

NCDataMatrix<float> FirstPCARows(const NCDataMatrix<float>& m, int rows) {
  if (rows <= 0) return NCDataMatrix<float>(0, m.SizeColumns(), 0.0f);
  if (rows >= m.SizeRows()) return m;
  return m.GetRowSubMatrix(1, rows);
}

}  // namespace

NCPCModel::NCPCModel(int number, ModelProject* owner, const NCModelOptions* givenOptions)
    : OnionModel(number, owner, givenOptions, false) {
  // The rounds' score sets of a tall table would stay in memory beside the
  // table through the fit and until the model is dropped.
  parksCVScoreSets = true;
}

NCPCModel::NCPCModel(const NCPCModel& other)
    : UStreamBase(other),
      OnionModel(other),
      CVGroups_NCPCModelAccess(other),
      pcaStreamStarted(other.pcaStreamStarted),
      kernel(other.kernel ? std::make_unique<NCPCA>(*other.kernel) : nullptr),
      kernelResidualsAfter(other.kernelResidualsAfter),
      q2VX(CopyPCAStore(other.q2VX)),
      q2VXCum(CopyPCAStore(other.q2VXCum)),
      variableGroups(other.variableGroups) {
  variableGroups.ForceUnlink();
}

NCPCModel::~NCPCModel() = default;

void NCPCModel::Clear() {
  kernel.reset();
  kernelResidualsAfter = -1;
  q2VX.reset();
  q2VXCum.reset();
  OnionModel::Clear();
  variableGroups.Clear();
}

void NCPCModel::LoadData(const PSData& data) {
  OnionModel::LoadData(data);
  kernel = std::make_unique<NCPCA>(&data.GetXData()->values, options.GetIterationLimit());
  kernel->SetFormResidualSquares(true);
  kernelResidualsAfter = 0;
}

// The squares the kernel summed while it removed the newest component, for
// the statistics that read those very residuals next.
const NCDataMatrix<float>::Squares* NCPCModel::FitterResidualSquares(const NCDataMatrix<float>& E) const {
  if (!kernel || kernel->GetResiduals() == nullptr || kernel->GetResidualSquares() == nullptr) return nullptr;
  return SameRowStorage(*kernel->GetResiduals(), E) ? kernel->GetResidualSquares() : nullptr;
}

// The kernel reads its rows' sums no more: the next component's start
// needs the columns' alone.
bool NCPCModel::TakeFitterResidualRowSquares(const NCDataMatrix<float>& E, std::vector<double>& rows) {
  if (FitterResidualSquares(E) == nullptr) return false;
  return kernel->TakeResidualRowSquares(rows);
}

int NCPCModel::GetIterationsUsed() const { return kernel ? kernel->GetIterations() : 0; }

void NCPCModel::ReleaseFitKernel() {
  if (!kernel) return;
  kernel.reset();
  kernelResidualsAfter = -1;
  // The cached residuals share the kernel's rows.
  ClearCache();
}

NCDataMatrix<float> NCPCModel::GetQ2VX() const { return q2VX ? FirstPCARows(*q2VX, components) : NCDataMatrix<float>(); }

NCDataMatrix<float> NCPCModel::GetQ2VXCum() const {
  return q2VXCum ? FirstPCARows(*q2VXCum, components) : NCDataMatrix<float>();
}

NCIntegralVector<int, -99> NCPCModel::GetObservationCVGroupsVector() const {
  if (observationCVGroups) return *observationCVGroups;
  const int N = SizeObservations();
  return GetDeafultCVGroupsVector(N, std::min({options.GetCVRounds(), SizeXTerms(), N}));
}

void NCPCModel::GetDefaultVarCVGroups(NCIntegralVector<int, -99>& groups, int& count) const {
  const ColumnTerms* terms = GetXTerms();
  const int K = terms != nullptr ? terms->Size() : 0;
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  // The distinct model terms in order of first appearance.
  std::vector<ModelTerm> distinct;
  std::map<ModelTerm, int> seen;
  for (int k = 1; k <= K; ++k) {
    ModelTerm term((*terms)[k], variables);
    if (seen.emplace(term, static_cast<int>(distinct.size())).second) distinct.push_back(term);
  }
  count = std::min({count, static_cast<int>(distinct.size()), SizeObservations()});
  groups = NCIntegralVector<int, -99>(K, 0);
  if (count < 1) return;
  int group = 1 % count, column = 1;
  for (const ModelTerm& term : distinct) {
    const int width = std::max(1, term.GetNumExpandedColumns());
    for (int c = 0; c < width && column <= K; ++c) groups(column++) = group;
    group = (group + 1) % count;
  }
}

void NCPCModel::SetVariableCVVector(const NCIntegralVector<int, -99>& groups, int count) {
  if (componentsCalculated > 0)
    throw NCError(CString("Cross validation groups can only be set if the model is unfitted."));
  variableGroups = groups;
  variableGroups.ForceUnlink();
  options.cvRounds = count;
}

void NCPCModel::SetModelOptions(const NCModelOptions* newOptions) {
  // Groups made for another number of rounds do not fit the new one; a
  // refused change keeps them.
  const NCIntegralVector<int, -99> kept = variableGroups;
  if (newOptions != nullptr && newOptions->GetCVRounds() != options.GetCVRounds()) variableGroups.Clear();
  try {
    ProjectionModel::SetModelOptions(newOptions);
  } catch (...) {
    variableGroups = kept;
    throw;
  }
}

NCPredictions* NCPCModel::Predict(PSData* data, const char* title) const {
  return new NCPCPredictions(this, data, modelNumber, project, &options, title);
}

// ------------------------------------------------------------------ fitting

void NCPCModel::GetPCAObject() {
  if (kernel) return;
  if (componentsCalculated > 0) {
    const int a = componentsCalculated;
    const NCDataMatrix<float> E = GetRawXResiduals(a);
    const NCDataMatrix<float> P = FirstPCARows(xLoadings, a), T = FirstPCARows(xScores, a);
    kernel = std::make_unique<NCPCA>(&E, &P, &T, options.GetIterationLimit());
    kernel->SetFormResidualSquares(true);
    kernelResidualsAfter = a;
    return;
  }
  const NCIntegralVector<int, -99> keptGroups = variableGroups;
  LoadWSData();
  variableGroups = keptGroups;
}

bool NCPCModel::NextComponent(NCProgress* given, bool suppressAnnouncement, bool) {
  bool result = true;
  std::unique_ptr<NCProgress> own;
  NCProgress* progress = given;
  if (progress == nullptr) {
    own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, true, true, nullptr);
    progress = own.get();
  }
  progress->SetRange(0.0f, 1.0f);
  // What a component changes before PostComponent records it (copies
  // share their storage): a break puts it back. No break is polled once
  // the cross-validation has ended.
  const NCIntegralVector<int, -99> groupsBefore = variableGroups;
  const bool hadObservationGroups = observationCVGroups != nullptr;
  const int roundsBefore = options.cvRounds, computedBefore = componentsCalculated, inUseBefore = components;
  const NCDataMatrix<float> scoresBefore = xScores, loadingsBefore = xLoadings;
  try {
    if (options.IsCVWhenFitting() && options.GetCVRounds() > 0 && (variableGroups.Size() == 0 || !observationCVGroups)) {
      int rounds = options.GetCVRounds();
      if (variableGroups.Size() == 0) {
        GetDefaultVarCVGroups(variableGroups, rounds);
        options.cvRounds = rounds;
      }
      // Groups given explicitly stay: only a missing vector gets the default.
      if (!observationCVGroups)
        observationCVGroups = std::make_unique<NCIntegralVector<int, -99>>(
            GetDeafultCVGroupsVector(SizeObservations(), options.GetCVRounds()));
    }
    // Refusals that change nothing are reported without touching the model.
    const int N = SizeObservations(), K = SizeXTerms(), A = GetComponents(), c = IsXCentered() ? 1 : 0;
    if (N - c - A < 1) throw NCError(CString(LanguageString::Get(10166)), 0);
    if (K - A < 1) throw NCError(CString(LanguageString::Get(10167)));
    try {
      if (IsBreak(progress)) ThrowCancel();
      GetPCAObject();
      ClearCache();
      if (A == componentsCalculated)
        ComputeNewComponent(progress);
      else
        components = A + 1;
      if (!IsSaveDeferred()) PostFitSave(suppressAnnouncement);
    } catch (...) {
      // The kernels report a break as their error; it is the user's
      // wish, not a failure, and is not shown. While the save is deferred
      // the stream is older than the model: the component is taken out.
      const bool cancelled = IsBreak(progress);
      if (cancelled && IsSaveDeferred()) {
        kernel.reset();
        kernelResidualsAfter = -1;
        variableGroups = groupsBefore;
        if (!hadObservationGroups) observationCVGroups.reset();
        options.cvRounds = roundsBefore;
        componentsCalculated = computedBefore;
        components = inUseBefore;
        xScores = scoresBefore;
        xLoadings = loadingsBefore;
        RethrowAsCancel();
      }
      if (!RestoreSavedState()) throw NCError(CString(LanguageString::Get(10170)));
      if (cancelled) RethrowAsCancel();
      throw;
    }
  } catch (const NCError& error) {
    ReportComponentError(error);
    result = false;
  }
  return result;
}

void NCPCModel::ComputeNewComponent(NCProgress* progress) {
  const int a = componentsCalculated + 1;
  componentsCalculated = a;
  components = a;
  kernelResidualsAfter = -1;
  {
    // The range first: the component's name comes with its bar at the
    // start, not beside the previous component's full bar.
    PCAProgressRange range(progress, 0.0f, 0.5f);
    progress->SetText(OvString::Format(10168ul, a));
    // The cross-validation that follows takes its groups' Gram matrices
    // from the component's own read of the residuals, where it forms them.
    const NCDataMatrix<float>& before = *kernel->GetResiduals();
    const int rounds = std::min({options.cvRounds, before.SizeRows(), before.SizeColumns()});
    if (options.IsCVWhenFitting() && observationCVGroups && rounds > 1)
      kernel->SetGramObservationGroups(*observationCVGroups, rounds);
    else
      kernel->SetGramObservationGroups(NCIntegralVector<int, -99>(), 0);
    kernel->NextComponent(progress, nullptr, 0, nullptr);
  }
  xScores = *kernel->GetTprim();
  xLoadings = *kernel->GetPprim();
  const NCDataMatrix<float>& E = *kernel->GetResiduals();
  const int smaller = std::min(E.SizeRows(), E.SizeColumns());
  if (options.cvRounds > smaller) options.cvRounds = smaller;
  if (options.cvRounds == 1) options.cvRounds = 0;

  float q2Value = NCMisVal<float>, q2CumValue = NCMisVal<float>, q2LimValue = NCMisVal<float>;
  NCDataMatrix<float> pSet, tSet;
  bool crossValidated = false;
  if (options.cvRounds > 1 && options.IsCVWhenFitting()) {
    std::unique_ptr<PCACrossValidation> cv;
    if (a == 1) {
      cv = std::make_unique<PCACrossValidation>(kernel.get(), options.cvRounds, observationCVGroups.get(),
                                                &variableGroups);
    } else {
      const NCDataVector<float> previous =
          q2VXCum && q2VXCum->SizeRows() >= a - 1 ? (*q2VXCum)[a - 1] : NCDataVector<float>(SizeXTerms(), 0.0f);
      cv = std::make_unique<PCACrossValidation>(kernel.get(), GetQ2Cum(a - 1), previous, options.cvRounds,
                                                observationCVGroups.get(), &variableGroups);
    }
    if (options.cvRounds > smaller) options.cvRounds = smaller;
    cv->SetFormResiduals(false);  // the model keeps the Q2 figures only
    {
      PCAProgressRange range(progress, 0.5f, 1.0f);
      cv->NextComponent(GetSSVarX(0), progress);
    }
    q2Value = cv->GetQ2Tot();
    q2CumValue = cv->GetQ2TotCum();
    q2LimValue = cv->GetQ2Lim(a, IsXCentered());
    pSet = cv->GetPSet();
    tSet = cv->GetTSet();
    crossValidated = true;
    if (!q2VX) {
      q2VX = std::make_unique<NCDataMatrix<float>>(0, SizeXTerms(), 0.0f);
      q2VXCum = std::make_unique<NCDataMatrix<float>>(0, SizeXTerms(), 0.0f);
    }
    q2VX->push_back(cv->GetQ2XVar());
    q2VXCum->push_back(cv->GetQ2XVarCum());
    // What follows (the residuals, the statistics, the stored sets) is the
    // component's work again, not the last round's.
    progress->SetText(OvString::Format(10168ul, a));
  }
  // The score set goes to the model as it is, the cross-validation being
  // gone: parked without a copy, it is not in memory twice. The component
  // is removed once the set is in the file: written beside that pass and
  // the statistics, the set and their buffers met at the fit's highest
  // memory.
  if (crossValidated) {
    KeepCVSets(&pSet, &tSet);
    if (tCVSets && !tCVSets->empty()) parkedTCVSets.WaitWritten(tCVSets->size() - 1);
  }
  kernel->CalculateResiduals();
  kernelResidualsAfter = a;
  PostComponent(a, xScores, nullptr, nullptr, q2Value, q2CumValue, q2LimValue, kernel->GetIterations());
  // The statistics have read the sums of the residuals: the next component
  // needs none of them.
  kernel->ForgetResidualSquares();
}

SignificanceE::Significance NCPCModel::GetSignificance() const {
  if (!options.IsCVWhenFitting() || options.GetCVRounds() < 1) return SignificanceE::NA;
  const int A = GetComponents(), N = SizeObservations(), K = SizeXTerms(), c = IsXCentered() ? 1 : 0;
  const bool previousUndecided = A >= 2 && ProjectionModel::GetSignificance(A - 1) == SignificanceE::U;
  // The verdict on an undecided predecessor is part of this component's.
  auto markPrevious = [&](SignificanceE::Significance code) {
    const_cast<NCPCModel*>(this)->significance(A - 1) = static_cast<int>(code);
  };
  if (A > (N - c) / 2 || A > K / 2) {
    if (previousUndecided) markPrevious(SignificanceE::NS);
    return SignificanceE::N3;
  }
  bool anyVariable = false;
  for (int k = 1; k <= K && !anyVariable; ++k) anyVariable = GetR2VX(A, k) > 0.02f;
  if (GetR2X(A) < 0.01f && !anyVariable) {
    if (previousUndecided) markPrevious(SignificanceE::NS);
    return SignificanceE::N4;
  }
  const float limit = GetQ2Lim(A);
  SignificanceE::Significance code = SignificanceE::NS;
  if (GetQ2(A) > limit) {
    code = SignificanceE::R1;
  } else if (GetEigenValue(A) > 1.5f || K < 30) {
    int count = 0;
    if (q2VX && q2VX->SizeRows() >= A)
      for (int k = 1; k <= K && k <= q2VX->SizeColumns(); ++k)
        if ((*q2VX)[A][k] > limit) ++count;
    const double bound = K > 25 ? 0.2 * K : std::sqrt(static_cast<double>(K));
    if (count >= bound - 0.00001) code = SignificanceE::R2;
  }
  if (previousUndecided) {
    const float before = GetEigenValue(A - 1);
    const bool significant = code == SignificanceE::R1 || code == SignificanceE::R2;
    const bool similar = before != 0 && !IsNCMisVal(before) &&
                         options.GetEigenvalueSimilarityLevel() > std::fabs(GetEigenValue(A) - before) / before;
    markPrevious(significant && similar ? SignificanceE::R5 : SignificanceE::NS);
    return code;
  }
  return code == SignificanceE::NS ? SignificanceE::U : code;
}

NCDataMatrix<float> NCPCModel::GetRawXResiduals(int a) const {
  if (a > componentsCalculated) {
    std::string text = LanguageString::Get(10177);
    const std::pair<const char*, int> places[] = {{"%i1%", a}, {"%i2%", modelNumber}, {"%i3%", components}};
    for (const auto& [place, value] : places) {
      const std::size_t at = text.find(place);
      if (at != std::string::npos) text.replace(at, 4, std::to_string(value));
    }
    throw NCError(CString(text.c_str()));
  }
  const MatrixID id(a, MatrixID::RawXResiduals, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  // The fit's own residuals are the same deflation of the same data: a
  // copy shares their rows, where reading the workset again would copy the
  // whole table for every component.
  NCDataMatrix<float> E;
  if (kernel && kernelResidualsAfter == a && kernel->GetResiduals() != nullptr) {
    E = *kernel->GetResiduals();
  } else {
    E = WorksetXLessComponents(a);
  }
  CacheMatrix(&E, id);
  return E;
}

// -------------------------------------------------------------- the record

bool NCPCModel::UStreamableStartWrite(std::ostream& s) {
  if (pcaStreamStarted) return true;
  pcaStreamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCPCModel::UStreamableStartRead(std::istream& s) {
  if (pcaStreamStarted) return true;
  pcaStreamStarted = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCPCModel::UStreamableReset() {
  pcaStreamStarted = false;
  OnionModel::UStreamableReset();
}

bool NCPCModel::UStreamableWriteBases(std::ostream& s) { return OnionModel::UStreamableStartWrite(s); }
bool NCPCModel::UStreamableReadBases(std::istream& s) { return OnionModel::UStreamableStartRead(s); }

bool NCPCModel::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 3);
  if (q2VX) dir.GetOutput(2) << *q2VX;
  if (q2VXCum) dir.GetOutput(3) << *q2VXCum;
  dir.GetOutput(4) << variableGroups;
  dir.Close();
  return s.good();
}

bool NCPCModel::UStreamableRead(std::istream& s) {
  const int version = GetUStreamVersionNumber();
  if (version < 2 || version > 4) return false;
  Clear();
  const bool based = version >= 4 ? OnionModel::UStreamableStartRead(s) : OnionModel::UStreamableReadBases(s);
  if (!based || !s.good()) return false;
  bool ok = false;
  if (version == 2) {
    ok = (s >> xLoadings).good() && (s >> xScores).good();
    for (std::unique_ptr<NCDataMatrix<float>>* store : {&q2VX, &q2VXCum}) {
      std::uint8_t present = 0;
      if (!ok || !WorksetStream::ReadByte(present, s)) {
        ok = false;
        break;
      }
      if (present != 0) {
        *store = std::make_unique<NCDataMatrix<float>>();
        ok = (s >> **store).good();
      }
    }
  } else {
    ok = ReadStreamDirectory(s, version);
  }
  // A record before the "OnMo" layer whose "PModel" part no longer carries
  // the computed count and the distances (its version 3): the stored scores
  // are the components computed. The distances of such a record are not
  // stored, and stay missing.
  if (ok && version < 4 && componentsCalculated == 0 && dModX.SizeRows() == 0)
    componentsCalculated = std::min(xScores.SizeRows(), xLoadings.SizeRows());
  return ok && StoredSizesAgree() && s.good();
}

bool NCPCModel::ReadStreamDirectory(std::istream& s, int version) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    if (version == 3) {
      ReadFromStreamDir(static_cast<UStreamBase&>(xLoadings), dir, 0, true);
      ReadFromStreamDir(static_cast<UStreamBase&>(xScores), dir, 1, true);
    }
    for (unsigned short id : {static_cast<unsigned short>(2), static_cast<unsigned short>(3)}) {
      std::unique_ptr<NCDataMatrix<float>>& store = id == 2 ? q2VX : q2VXCum;
      if (dir.GetInput(id) == nullptr) continue;
      store = std::make_unique<NCDataMatrix<float>>();
      ReadFromStreamDir(static_cast<UStreamBase&>(*store), dir, id, true);
    }
    NCIntegralVector<int, -99> groups;
    if (WorksetStream::ReadPresentObject(groups, dir, 4)) variableGroups = groups;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}

bool NCPCModel::StoredSizesAgree() const {
  const int calculated = componentsCalculated;
  if (components < 0 || components > calculated) return false;
  if (xScores.SizeRows() < calculated || xLoadings.SizeRows() < calculated) return false;
  if (calculated > 0 && (xScores.SizeColumns() != SizeObservations() || xLoadings.SizeColumns() != SizeXTerms()))
    return false;
  for (const auto* store : {q2VX.get(), q2VXCum.get()})
    if (store != nullptr && store->SizeRows() > 0 && store->SizeColumns() != SizeXTerms()) return false;
  return true;
}
