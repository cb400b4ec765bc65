// The project's spectral filter model: one filter at most, its kind told by
// the stream it is kept in; handed out shared by use count and written back
// on request.
#include <istream>
#include <memory>
#include <typeinfo>

#include "platform/win/Resources.h"
#include "project/core/NCProject.h"
#include "spectral/ChainedSModel.h"
#include "spectral/DerivateModel.h"
#include "spectral/MSCModel.h"
#include "spectral/OSCModel.h"
#include "spectral/SNVModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WCTSModel.h"
#include "spectral/WDSModel.h"
#include "spectral/WOSCModel.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Looked up by number when SaveSpectralModel fails: the first entry is the message and the second
// goes with it as the other FatalError argument.
const OvStringResource kSpectralModelStrings[] = {
    {10269, "Could not save the spectral model."},
    {10270, "Saving spectral model"},
};
// Built during static initialisation, so the strings are registered without a call from the
// project code. The count comes from the array size, so a new row needs no other change.
const OvStringResourceRegistrar kRegisterSpectralModelStrings(
    kSpectralModelStrings, sizeof kSpectralModelStrings / sizeof kSpectralModelStrings[0]);

// The kinds probed, in order, when any filter is asked for.
const NCProjectBase::StreamTypes kFilterProbeOrder[] = {
    NCProjectBase::OSCModelStream,          NCProjectBase::SNVModelStream,
    NCProjectBase::MSCModelStream,          NCProjectBase::WaveletCompressionStream,
    NCProjectBase::WaveletOSCStream,        NCProjectBase::OSCWaveletStream,
    NCProjectBase::FilterChainStream,       NCProjectBase::WaveletDenoisingStream,
    NCProjectBase::DerivativeFilterStream,  NCProjectBase::WaveletCompressionTimeSeriesStream,
    NCProjectBase::WaveletDenoisingTimeSeriesStream,
};

// The range test relies on the numeric order of StreamTypes, with OSCModelStream and
// FilterChainStream as its ends. A filter kind numbered outside them would never be read from its
// stream by GetSpectralModel.
bool IsFilterKind(NCProjectBase::StreamTypes kind) {
  return kind >= NCProjectBase::OSCModelStream && kind <= NCProjectBase::FilterChainStream;
}

// Whether the filter is an object of the kind's class (or of one derived
// from it).
bool IsOfKind(const SpectralModel* model, NCProjectBase::StreamTypes kind) {
  // A null model gives false for each listed kind, because dynamic_cast of a null pointer is null.
  switch (kind) {
    case NCProjectBase::OSCModelStream: return dynamic_cast<const OSCModel*>(model) != nullptr;
    case NCProjectBase::SNVModelStream: return dynamic_cast<const SNVModel*>(model) != nullptr;
    case NCProjectBase::MSCModelStream: return dynamic_cast<const MSCModel*>(model) != nullptr;
    case NCProjectBase::WaveletCompressionStream: return dynamic_cast<const WCSModel*>(model) != nullptr;
    case NCProjectBase::WaveletOSCStream: return dynamic_cast<const WOSCModel*>(model) != nullptr;
    case NCProjectBase::OSCWaveletStream: return dynamic_cast<const OSCWModel*>(model) != nullptr;
    case NCProjectBase::WaveletDenoisingStream: return dynamic_cast<const WDSModel*>(model) != nullptr;
    case NCProjectBase::DerivativeFilterStream: return dynamic_cast<const DerivateModel*>(model) != nullptr;
    case NCProjectBase::WaveletCompressionTimeSeriesStream: return dynamic_cast<const WCTSModel*>(model) != nullptr;
    case NCProjectBase::WaveletDenoisingTimeSeriesStream: return dynamic_cast<const WDTSModel*>(model) != nullptr;
    case NCProjectBase::FilterChainStream: return dynamic_cast<const ChainedSModel*>(model) != nullptr;
    // A kind with no class listed above puts no condition on the filter.
    default: return true;
  }
}

// Each constructor reads the filter from the stream, and whatever it throws passes to the caller.
// The new object belongs to the caller; a kind without a class gives null.
SpectralModel* ReadFilter(NCProjectBase::StreamTypes kind, std::istream& in) {
  switch (kind) {
    case NCProjectBase::OSCModelStream: return new OSCModel(in);
    case NCProjectBase::SNVModelStream: return new SNVModel(in);
    case NCProjectBase::MSCModelStream: return new MSCModel(in);
    case NCProjectBase::WaveletCompressionStream: return new WCSModel(in);
    case NCProjectBase::WaveletOSCStream: return new WOSCModel(in);
    case NCProjectBase::OSCWaveletStream: return new OSCWModel(in);
    case NCProjectBase::WaveletDenoisingStream: return new WDSModel(in);
    case NCProjectBase::DerivativeFilterStream: return new DerivateModel(in);
    case NCProjectBase::WaveletCompressionTimeSeriesStream: return new WCTSModel(in);
    case NCProjectBase::WaveletDenoisingTimeSeriesStream: return new WDTSModel(in);
    case NCProjectBase::FilterChainStream: return new ChainedSModel(in);
    default: return nullptr;
  }
}

}  // namespace

// Looks for a live filter of this project first and reads the stream only when none fits, so that
// callers share one object. The returned filter carries a use that the caller must give back with
// DecrementUseCount. The kind is also an output: a request for any filter comes back with the kind
// found.
SpectralModel* NCProject::GetSpectralModel(StreamTypes& kind) const {
  if (transformState < 1) return nullptr;

  SpectralModel* live = nullptr;
  ClassID* wanted = SpectralModel::GetClassID();
  // The registry can hold filters of several projects, so the owner is compared as well as the
  // class.
  for (ConstructDestructMessage* object = FindFirstObject(wanted); object != nullptr;
       object = FindNextObject(wanted, object)) {
    auto* model = dynamic_cast<SpectralModel*>(object);
    if (model != nullptr && model->GetProject() == this) {
      live = model;
      break;
    }
  }

  // The stored stream decides the kind, even when a filter is live. If none of the probed streams
  // exists the answer is null.
  if (kind == AnySpectralModelStream) {
    bool found = false;
    for (StreamTypes probe : kFilterProbeOrder)
      if (dataSource != nullptr && dataSource->StreamExists(GetStreamName(probe, 0).GetString())) {
        kind = probe;
        found = true;
        break;
      }
    if (!found) return nullptr;
  }

  // A live filter of another class than the one asked for is passed over, and the stream of the
  // requested kind is tried instead.
  if (live != nullptr && (!IsFilterKind(kind) || IsOfKind(live, kind))) {
    live->IncrementUseCount();
    return live;
  }
  if (!IsFilterKind(kind) || dataSource == nullptr) return nullptr;
  const CString name = GetStreamName(kind, 0);
  if (!dataSource->StreamExists(name.GetString())) return nullptr;
  std::unique_ptr<std::istream> in(dataSource->GetIStream(name.GetString()));
  if (!in) return nullptr;
  SpectralModel* model = nullptr;
  try {
    model = ReadFilter(kind, *in);
  } catch (...) {
    // An unreadable filter stream gives no filter; the stream stays.
    return nullptr;
  }
  if (model == nullptr) return nullptr;
  model->IAmCreated();
  // A constructor may return normally after a short read, so the stream state is tested as well.
  // Reading past the end also fails good(), and the half-read filter is then given up through its
  // use count.
  if (!in->good()) {
    model->DecrementUseCount();
    return nullptr;
  }
  // With the project set, the search at the top of a later call can match this filter and share
  // it.
  model->SetProject(this);
  return model;
}

// Only a thrown bool is handled here; an exception of another type passes to the caller and the
// stream is not deleted.
bool NCProject::SaveSpectralModel(const SpectralModel* model, StreamTypes kind) {
  const CString name = GetStreamName(kind, 0);
  try {
    // No filter takes the same path as a failed write: the stream of that kind is deleted, the
    // user is told and the result is false.
    if (model == nullptr) throw false;
    TryToWrite(*model, name.GetString());
  } catch (bool) {
    // A partly written stream would be read as a filter next time.
    if (dataSource != nullptr) dataSource->DeleteSource(name.GetString());
    UserComm::GetUserComm()->FatalError(LanguageString::Get(10269), LanguageString::Get(10270));
    return false;
  }
  return true;
}
