/*
 * Fits a projection model component by component, keeps every observation's distance to the model
 * in X, and stores the model in the project's model stream. FitWithOneSave drives a fit: it calls
 * NextComponent until a target count, a component that is not significant, a refusal or a break
 * ends it, then saves through PostFitSave. LoadData puts the distances for zero components in row
 * 1 of dModX and PostComponent appends a row, so row a + 1 belongs to component a. The count in
 * use, components, may be lower than componentsCalculated, and both PrivateSetNumberOfComponents
 * and UStreamableRead refuse a higher one.
 */
#include "model/projection/OnionModel.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "model/project/ModelProject.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/Resources.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/Exception.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(OnionModel, ModelStreamTags::OnionModelTag.version, ModelStreamTags::OnionModelTag.magic)

namespace {

// The numbers must stay those passed to LanguageString::Get: 10044 in ReportComponentError, 10048
// in PostFitSave.
const OvStringResource kOnionModelStrings[] = {
    {10044, "Calculating next component"},
    {10048, "Could not save the model."},
};
const OvStringResourceRegistrar kRegisterOnionModelStrings(kOnionModelStrings,
                                                           sizeof kOnionModelStrings / sizeof kOnionModelStrings[0]);

// Every value of d divided by sqrt(variance); all missing when the variance
// is missing or not above 0, where the quotient means nothing.
void NormaliseOnionDistances(NCDataVector<float>& d, double variance) {
  // A variance of 4 gives a root of 2, so a distance of 3 becomes 1.5. Distances already missing
  // are left as they are.
  const bool usable = !IsNCMisVal(static_cast<float>(variance)) && variance > 0 && std::isfinite(variance);
  const double root = usable ? std::sqrt(variance) : 0.0;
  for (int i = 1; i <= d.Size(); ++i) {
    if (!usable || root == 0.0)
      d(i, NCMisVal<float>);
    else if (!IsNCMisVal(d[i]))
      d(i, NCFiniteOrMisVal<float>(d[i] / root));
  }
}

}  // namespace

OnionModel::OnionModel(int number, ModelProject* owner, const NCModelOptions* givenOptions, bool deferSaving)
    : ProjectionModel(number, owner, givenOptions), deferSave(deferSaving) {}

OnionModel::OnionModel(const OnionModel& other)
    : UStreamBase(other),
      ProjectionModel(other),
      componentsCalculated(other.componentsCalculated),
      dModX(other.dModX),
      onionStreamStarted(other.onionStreamStarted),
      deferSave(other.deferSave) {}

OnionModel::~OnionModel() = default;

// ------------------------------------------------------------------ fitting

void OnionModel::AutoFit(NCProgress* given) { FitWithOneSave(given, 0, false); }

// The count is the total wanted, not the number to add: with 2 components in use, a count of 3
// computes one more and a count of 2 does nothing.
void OnionModel::FitComponents(int count, NCProgress* given, bool suppressAnnouncement) {
  // (A count of 0 would be the automatic fit's.)
  if (count <= GetComponents()) return;
  FitWithOneSave(given, count, suppressAnnouncement);
}

// A count of 0 lets the significance codes decide where to stop; a positive count stops when that
// many components are in use and ignores the codes. Quiet leaves out the announcements to the
// project. A break still saves what is finished and then leaves as a CancelException.
void OnionModel::FitWithOneSave(NCProgress* given, int count, bool quiet) {
  const bool previousDefer = deferSave;
  deferSave = true;
  std::unique_ptr<NCProgress> own;
  NCProgress* progress = given;
  if (progress == nullptr) {
    own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, true, true, nullptr);
    progress = own.get();
  }
  struct RestoreDefer {
    OnionModel& model;
    bool value;
    ~RestoreDefer() { model.deferSave = value; }
  } restore{*this, previousDefer};
  // Locals are destroyed in reverse order, so FitEnds runs while deferSave is still true and
  // before a progress object made here goes. Being declared ahead of FitStarts, it also runs when
  // FitStarts itself throws.
  struct EndOfFit {
    OnionModel& model;
    ~EndOfFit() { model.FitEnds(); }
  } ended{*this};
  FitStarts(!quiet);
  // What the model's own question (its batch-level projects) is answered
  // with holds for the whole fit: the record that would stop it asking
  // again is only written at the end.
  bool asked = false;
  try {
    for (;;) {
      if (count > 0 && GetComponents() >= count) break;
      if (IsBreak(progress)) ThrowCancel();
      // The number kept is written once, by the save that ends the fit.
      const bool added = NextComponent(progress, false, asked);
      asked = true;
      if (!added) {
        PrivateSetNumberOfComponents(GetComponents(), true);
        break;
      }
      // A break that came after the component's last poll: the component
      // is finished and stays.
      if (IsBreak(progress)) ThrowCancel();
      if (count > 0) continue;
      // Looks for the first component whose code ends the fit. If components 1 and 2 pass and 3 is
      // NS, stop is 3 and 2 components are kept; if the last component's code is NA, all 3 are
      // kept. With no such code the loop goes on to the next component.
      const int A = GetComponents();
      int stop = 0;
      for (int i = 1; i <= A && stop == 0; ++i) {
        const int code = GetSignificance(i);
        if (code == SignificanceE::NS || code == SignificanceE::N3 || code == SignificanceE::N4 ||
            code == SignificanceE::NB1 || code == SignificanceE::NA)
          stop = i;
      }
      if (stop == 0) continue;
      PrivateSetNumberOfComponents(GetSignificance(A) == SignificanceE::NA ? A : stop - 1, true);
      break;
    }
    // Comes only after a normal end of an automatic fit; a fit to a given count, a break or an
    // error skips it.
    if (count == 0 && releaseFitterAfterAutoFit) ReleaseFitter();
    PostFitSave(quiet);
  } catch (const CancelException&) {
    // NextComponent took out the component it was computing, so the model
    // holds the components finished before the break; they are saved, so
    // that the file and memory agree. A failed save is an error of its own
    // and passes on instead.
    try {
      PostFitSave(quiet);
    } catch (const NCError&) {
      // The announcement's own failure is swallowed here. Its handler has ended by the time the
      // bare throw below runs, so what passes on is the error of the save.
      try {
        if (project != nullptr && !quiet) project->ComponentsChanged(modelNumber);
      } catch (const NCError&) {
      }
      throw;
    }
    throw;
  } catch (const NCError&) {
    // The project hears of what is in use now; the fit's own error is the
    // one that passes on.
    try {
      if (project != nullptr && !quiet) project->ComponentsChanged(modelNumber);
    } catch (const NCError&) {
    }
    throw;
  }
}

// Without a progress object the static break request is asked instead, so a break can be noticed
// either way.
bool OnionModel::IsBreak(const NCProgress* progress) {
  return progress != nullptr ? progress->IsBreakPressed() : NCProgress::IsBreakRequested();
}

void OnionModel::ThrowCancel() {
  // Not shown: a cancel is what the user asked for.
  throw CancelException(CString("The fit was broken off."));
}

// Call this only from inside a catch handler, because a bare throw with no exception in flight
// ends the program. A cancel passes unchanged, another Exception becomes a cancel with the same
// text, and other types pass through.
void OnionModel::RethrowAsCancel() {
  try {
    throw;
  } catch (const CancelException&) {
    throw;
  } catch (const Exception& error) {
    throw CancelException(error.Why());
  }
}

void OnionModel::SetNumberOfComponents(int a) { PrivateSetNumberOfComponents(a, false); }

void OnionModel::SetZeroComponentModel() { SetNumberOfComponents(0); }

// Changes only the count in use; the computed components stay. With 5 calculated, the model can go
// down to 2 and back to 5 without a new fit, while 6 throws. Zero is let past the shortcut so that
// SetZeroComponentModel saves even when the count is already 0.
void OnionModel::PrivateSetNumberOfComponents(int a, bool suppressSave) {
  if (a == components && a != 0) return;
  // Stored counts above the computed ones would send the accessors past
  // the stored matrices.
  if (a < 0 || a > componentsCalculated) throw NCError(CString("The model does not have that many components."));
  const int previous = components;
  components = a;
  if (suppressSave) return;
  try {
    PostFitSave(true);
  } catch (const NCError&) {
    // What is stored is the model before the change: memory follows it.
    components = previous;
    throw;
  }
  // PostFitSave has already thrown for a null project, so the pointer can be used here. An error
  // from the announcement does not undo the change, which is stored by now.
  project->ComponentsChanged(modelNumber);
}

// Writes the whole model, not just what changed, and throws NCError when the project, its source
// or the stream is missing or the write fails.
void OnionModel::PostFitSave(bool suppressAnnouncement) {
  const CString failed(LanguageString::Get(10048));
  OvStreamSource* source = project != nullptr ? project->GetDataSource() : nullptr;
  if (source == nullptr) throw NCError(failed);
  const auto write = [&] {
    std::unique_ptr<std::ostream> out(
        source->GetOStream(project->GetStreamName(NCProjectBase::ModelStream, modelNumber)));
    if (!out) throw NCError(failed);
    *out << static_cast<const UStreamBase&>(*this);
    // Flushing first brings out failures of buffered output, which the check below would otherwise
    // miss.
    if (out->good()) out->flush();
    if (!out->good()) throw NCError(failed);
  };
  if (suppressAnnouncement) {
    write();
    return;
  }
  WriteBeforeAnnouncement(write);
  project->ComponentsChanged(modelNumber);
}

// Returns to the last stored state. Without a stored model it starts over from the workset's data,
// with no components calculated and only the first row of dModX.
bool OnionModel::RestoreSavedState() {
  std::unique_ptr<std::istream> in;
  if (project != nullptr) {
    const CString name = project->GetStreamName(NCProjectBase::ModelStream, modelNumber);
    OvStreamSource* source = project->GetDataSource();
    if (source != nullptr && source->StreamExists(name)) in.reset(source->GetIStream(name));
  }
  if (in) {
    *in >> static_cast<UStreamBase&>(*this);
    return in->good();
  }
  Clear();
  LoadWSData();
  return true;
}

// Hides the progress display before showing the message. Level 0 is shown as information, other
// levels as a fatal error; with no UserComm nothing is shown.
void OnionModel::ReportComponentError(const NCError& error) {
  NCProgress::Hide();
  const char* caption = LanguageString::Get(10044);
  UserComm* comm = UserComm::GetUserComm();
  if (comm == nullptr) return;
  if (error.GetLevel() == 0)
    comm->InformUser(error.Why(), caption, 0);
  else
    comm->FatalError(error.Why(), caption);
}

// The count and the rows must go together: LoadData appends its row, so an old row left here would
// shift every later one away from its component.
void OnionModel::Clear() {
  ProjectionModel::Clear();
  componentsCalculated = 0;
  dModX.Clear();
}

void OnionModel::LoadData(const PSData& data) {
  ProjectionModel::LoadData(data);
  // With zero components nothing has been modelled yet, so the X values themselves serve as the
  // residuals.
  const BlockData* x = data.GetXData();
  dModX.push_back(CalculateDMod(x->values, 0, IsXCentered(), SizeObservations(), nullptr, nullptr,
                                SummedRowsOf(x->values)));
  ForgetSummedRows();
}

void OnionModel::PostComponent(int a, const NCDataMatrix<float>& T, const NCDataMatrix<float>* pCV,
                               const NCDataMatrix<float>* tCV, float q2Value, float q2CumValue, float q2LimValue,
                               int iterationCount) {
  ProjectionModel::PostComponent(a, T, pCV, tCV, q2Value, q2CumValue, q2LimValue, iterationCount);
  // The residuals are taken after componentsCalculated components, so that count must already
  // include the new component when this runs.
  CalcDModX();
}

void OnionModel::CalcDModX() {
  const NCDataMatrix<float> E = GetXResiduals(componentsCalculated, false, false, TriState::No, TriState::No);
  // The rows' sums PostComponent formed from the same read, when these
  // are its residuals.
  dModX.push_back(CalculateDMod(E, componentsCalculated, IsXCentered(), SizeObservations(), nullptr, nullptr,
                                SummedRowsOf(E)));
  ForgetSummedRows();
}

void OnionModel::SetOldMembersToDerivedClass(OldMembers& old) {
  componentsCalculated = old.calculatedComponents;
  dModX = old.dmod;
}

// --------------------------------------------------------------- statistics

NCDataVector<float> OnionModel::GetDModX(int a, TriState::State weighted, TriState::State normalized) const {
  // A weighted distance is computed anew from the residuals on each call; an unweighted one comes
  // from the stored rows. Either is divided by the matching residual standard deviation if
  // normalised.
  const bool weigh = TriState::Resolve(weighted, options.IsDModXWeightedByModelingPower());
  const bool normalise = TriState::Resolve(normalized, options.IsNormalizedDModX());
  const int N = SizeObservations();
  // A count out of range gives N missing values, not an error.
  if (a < 0 || a > componentsCalculated) return NCDataVector<float>(N, NCMisVal<float>);
  if (weigh) {
    const NCDataVector<float> mpow = GetModelingPower(a);
    const NCDataMatrix<float> E = GetXResiduals(a, false, false, TriState::No, TriState::No);
    NCDataVector<float> d = CalculateDMod(E, a, IsXCentered(), N, nullptr, &mpow);
    if (normalise) NormaliseOnionDistances(d, GetMpowWeightedXResidualVariance(a, &mpow, &E));
    return d;
  }
  if (a + 1 > dModX.SizeRows()) return NCDataVector<float>(N, NCMisVal<float>);
  NCDataVector<float> d = dModX[a + 1];
  if (normalise) NormaliseOnionDistances(d, GetXResidualVariance(a));
  return d;
}

// Tests each squared stored distance against the model's residual variance with an F test. Values
// stay missing where the variance, the degrees of freedom or the distance cannot be used.
NCDataVector<float> OnionModel::GetPModX(int a) const {
  const int N = SizeObservations();
  NCDataVector<float> p(N, NCMisVal<float>);
  const float DF = GetDModModelDF(a);
  const float s0 = GetXResidualVariance(a);
  if (IsNCMisVal(s0) || !(DF > 0) || a + 1 > dModX.SizeRows() || a < 0) return p;
  const NCDataMatrix<float> E = GetXResiduals(a, false, false, TriState::No, TriState::No);
  const NCDataVector<float>& d = dModX[a + 1];
  for (int i = 1; i <= N && i <= d.Size() && i <= E.SizeRows(); ++i) {
    // Counts the values the observation really has: 10 columns with 2 missing give 8, so its
    // degrees of freedom follow its own data.
    const int k = E.SizeColumns() - E[i].GetNumMisVal();
    const float dfi = GetDModDF_F(a, k, true, N, IsXCentered(), DF);
    if (!IsNCMisVal(d[i]) && dfi > 0) p(i, NCFiniteOrMisVal<float>(Sta::PFTest(d[i] * d[i], dfi, s0, DF)));
  }
  return p;
}

// Predicts X from the scores and loadings of a components. Where the caller leaves the choice
// open, the options decide: values are unscaled when the options do not ask for scaled ones.
NCDataMatrix<float> OnionModel::GetXPred(int a, TriState::State unscale, TriState::State untransform,
                                         TriState::State reconstruct) const {
  const bool doUnscale = TriState::Resolve(unscale, !options.IsScaled());
  const bool doUntransform = TriState::Resolve(untransform, options.IsUntransformed());
  NCDataMatrix<float> xHat =
      CalcXPred(a, doUnscale, doUntransform, GetT(), GetP(TriState::No), project, modelNumber, GetXTerms());
  if (ReconstructWavelets(reconstruct)) return ReconstructMatrix(xHat, 5, false, false);
  return xHat;
}

// -------------------------------------------------------------- the record

bool OnionModel::UStreamableStartWrite(std::ostream& s) {
  // The flag makes a repeated call within one write do nothing; UStreamableReset must clear it
  // before the next. The order on the stream is tag, base records, own data.
  if (onionStreamStarted) return true;
  onionStreamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool OnionModel::UStreamableStartRead(std::istream& s) {
  if (onionStreamStarted) return true;
  onionStreamStarted = true;
  // The bases are not read here as they are in writing: UStreamableRead does it, after taking the
  // version.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void OnionModel::UStreamableReset() {
  onionStreamStarted = false;
  ProjectionModel::UStreamableReset();
}

bool OnionModel::UStreamableWriteBases(std::ostream& s) { return ProjectionModel::UStreamableStartWrite(s); }
bool OnionModel::UStreamableReadBases(std::istream& s) { return ProjectionModel::UStreamableStartRead(s); }

bool OnionModel::UStreamableWrite(std::ostream& s) {
  // Slot 0 holds the calculated count and slot 1 the distances; UStreamableRead relies on the same
  // numbers.
  OutputStreamDirectory dir(s, 2);
  WorksetStream::WriteInt(componentsCalculated, dir.GetOutput(0));
  dir.GetOutput(1) << dModX;
  dir.Close();
  return s.good();
}

bool OnionModel::UStreamableRead(std::istream& s) {
  // The version is the class's last read one: take it before the base's
  // record is read.
  const int version = GetUStreamVersionNumber();
  if (version != 1) return false;
  if (!UStreamableReadBases(s)) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    std::int32_t calculated = 0;
    ReadFromStreamDir(calculated, dir, 0, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(dModX), dir, 1, true);
    dir.Close();
    // Set only once both slots are read, so a stream error leaves the old count.
    componentsCalculated = calculated;
  } catch (const OvStreamError&) {
    return false;
  }
  // The count in use came with the base's record. A record with 4 in use but 3 calculated is
  // refused, as the accessors would reach past the stored rows.
  if (componentsCalculated < components) return false;
  return s.good();
}
