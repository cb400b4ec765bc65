// Adaptive predictions of the project's models: the options kept per model,
// the adaptive pipe built around the model's pipe, and the pipe's state kept
// in the project file. The adaptive pipe always works on a private copy of
// the model's pipe: the registered pipe is the one the model itself and
// every other user pipe their data through, and moving its offsets would
// change their results (and, once saved, the stored model).
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "dataset/lists/NCVariables.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/options/AdaptiveModelOptions.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "workset/pipes/AdaptivePipe.h"
#include "workset/pipes/AutoAdaptivePipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr const char* kAdaptiveInBatchProject =
    "Adaptive predictions can not be used with batch observation level projects.";

// Releases one use of a pipe when it goes out of scope.
struct AdaptivePipeUse {
  const PSPipe* pipe = nullptr;
  AdaptivePipeUse() = default;
  AdaptivePipeUse(const AdaptivePipeUse&) = delete;
  AdaptivePipeUse& operator=(const AdaptivePipeUse&) = delete;
  ~AdaptivePipeUse() {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
};

// A copy of the model's pipe with block pipes of its own, so that adapting
// it moves no offset the model or another user of the pipe sees. The copy
// is not registered: nobody finds it under the model's number.
PSPipe* PrivateAdaptivePipeCopy(const PSPipe& pipe) {
  auto* copy = new PSPipe(pipe);
  copy->Unlink();
  return copy;
}

}  // namespace

AdaptiveModelOptions* NCProject::GetAdaptiveModelOptions(int model) const {
  auto found = adaptiveModelOptions.find(model);
  if (found != adaptiveModelOptions.end() && found->second.options)
    return new AdaptiveModelOptions(*found->second.options);
  const CString stream = GetStreamName(AdaptiveModelOptionsStream, model);
  if (dataSource != nullptr && dataSource->StreamExists(stream.GetString())) {
    std::unique_ptr<std::istream> in(dataSource->GetIStream(stream.GetString()));
    if (!in) return nullptr;
    auto options = std::make_unique<AdaptiveModelOptions>();
    // What could be read stands; the rest keeps its defaults.
    *in >> *options;
    return options.release();
  }
  const ProjectionModel* loaded = GetModel(model);
  if (loaded == nullptr) return nullptr;
  auto options = std::make_unique<AdaptiveModelOptions>();
  if (const ColumnTerms* terms = loaded->GetXTerms()) options->SetSelectedColumnTerms(*terms);
  loaded->DecrementUseCount();
  return options.release();
}

void NCProject::SetAdaptiveModelOptions(const AdaptiveModelOptions* options, int model) {
  adaptiveModelOptions.erase(model);
  if (options != nullptr) {
    auto copy = std::make_shared<AdaptiveModelOptions>(*options);
    if (dataSource != nullptr && !dataSource->IsReadOnly()) {
      std::unique_ptr<std::ostream> out(
          dataSource->GetOStream(GetStreamName(AdaptiveModelOptionsStream, model).GetString()));
      if (out) {
        *out << static_cast<const UStreamBase&>(*copy);
        out->flush();
      }
    }
    AdaptiveEntry entry;
    entry.options = copy;
    adaptiveModelOptions[model] = entry;
  }
  Send(PredictionsInvalid, 0, nullptr, nullptr);
  RemovedCachedPredictions(model);
}

bool NCProject::AdaptivePredictionsOn(int model, bool restart) {
  if (IsBatchProject()) throw NCError(CString(kAdaptiveInBatchProject));
  const CString pipeStream = GetStreamName(AdaptivePipeStream, model);
  std::shared_ptr<AdaptiveModelOptions> options;
  std::shared_ptr<AdaptivePipe> pipe;
  bool isAuto = false;
  if (restart) {
    // The adapted pipes are private copies, never queued for saving: the
    // pipes waiting in the pending list carry changes of the model's own
    // pipe and stay there.
    if (dataSource != nullptr && dataSource->StreamExists(pipeStream.GetString()))
      dataSource->DeleteSource(pipeStream.GetString());
    options.reset(GetAdaptiveModelOptions(model));
  } else {
    auto found = adaptiveModelOptions.find(model);
    if (found != adaptiveModelOptions.end()) {
      pipe = found->second.pipe;
      isAuto = found->second.isAuto;
      options = found->second.options;
    }
    if (!options) options.reset(GetAdaptiveModelOptions(model));
  }
  if (!options) return false;

  if (!restart && !pipe && dataSource != nullptr && dataSource->StreamExists(pipeStream.GetString())) {
    AdaptivePipeUse modelPipe;
    modelPipe.pipe = GetPSPipe(model);
    std::unique_ptr<std::istream> in(dataSource->GetIStream(pipeStream.GetString()));
    if (modelPipe.pipe == nullptr || !in) return false;
    std::uint16_t kind = 0;
    if (!ReadTwoBytes(&kind, 1, *in)) return false;
    AdaptivePipeUse copy;
    copy.pipe = PrivateAdaptivePipeCopy(*modelPipe.pipe);
    PSPipe* own = const_cast<PSPipe*>(copy.pipe);
    try {
      if (kind != 0)
        pipe = std::make_shared<AutoAdaptivePipe>(own, this, GetVariables(), *in);
      else
        pipe = std::make_shared<AdaptivePipe>(own, this, GetVariables(), *in);
    } catch (const NCError&) {
      // A state that cannot be read is left on disk as it is.
      return false;
    }
    if (!in->good()) return false;
    isAuto = kind != 0;
  }

  adaptiveModelOptions.erase(model);

  if (!pipe) {
    const ProjectionModel* loaded = GetModel(model);
    if (loaded == nullptr) return false;
    struct ReleaseModel {
      const ProjectionModel* model;
      ~ReleaseModel() { model->DecrementUseCount(); }
    } releaseModel{loaded};
    AdaptivePipeUse modelPipe;
    modelPipe.pipe = GetPSPipe(model);
    if (modelPipe.pipe == nullptr) return false;
    AdaptivePipeUse copy;
    copy.pipe = PrivateAdaptivePipeCopy(*modelPipe.pipe);
    PSPipe* own = const_cast<PSPipe*>(copy.pipe);
    std::unique_ptr<NCDataMatrix<float>> W;
    if (dynamic_cast<const NCPLSModel*>(loaded) != nullptr && loaded->GetPredictiveModel() != nullptr)
      W = std::make_unique<NCDataMatrix<float>>(loaded->GetPredictiveModel()->GetW(TriState::No));
    const NCDataMatrix<float> P = loaded->GetP(TriState::No);
    const ColumnTerms* terms = &options->GetSelectedColumnTerms();
    if (options->GetAutoAdaptiveLambda()) {
      pipe = std::make_shared<AutoAdaptivePipe>(own, this, P, terms, GetVariables(), W.get(),
                                                options->GetAutoAdaptiveUpdateIntervall(),
                                                options->GetAutoAdaptiveMinLambda(),
                                                options->GetAutoAdaptiveMaxLambda());
      isAuto = true;
    } else {
      pipe = std::make_shared<AdaptivePipe>(own, this, P, terms, GetVariables(), W.get());
      isAuto = false;
    }
    pipe->SetLambda(options->GetLambda());
  }

  AdaptiveEntry entry;
  entry.options = options;
  entry.pipe = pipe;
  entry.active = static_cast<bool>(pipe);
  entry.isAuto = isAuto;
  adaptiveModelOptions[model] = entry;
  RemovedCachedPredictions(model);
  Send(PredictionsInvalid, 0, nullptr, nullptr);
  return true;
}

void NCProject::AdaptivePredictionsOff(int model, bool forget) {
  auto found = adaptiveModelOptions.find(model);
  if (found == adaptiveModelOptions.end()) return;
  if (forget) {
    adaptiveModelOptions.erase(found);
  } else {
    if (!found->second.active) return;
    found->second.active = false;
  }
  RemovedCachedPredictions(model);
  Send(PredictionsInvalid, 0, nullptr, nullptr);
}

bool NCProject::IsUsingAdaptivePredictions(int model) const {
  auto found = adaptiveModelOptions.find(model);
  return found != adaptiveModelOptions.end() && found->second.active;
}

AdaptivePipe* NCProject::GetAdaptivePipe(int model) const {
  auto found = adaptiveModelOptions.find(model);
  return found != adaptiveModelOptions.end() ? found->second.pipe.get() : nullptr;
}

bool NCProject::SaveAdaptivePipe(int model) {
  auto found = adaptiveModelOptions.find(model);
  if (found == adaptiveModelOptions.end() || !found->second.pipe) return true;
  if (dataSource == nullptr) return false;
  std::unique_ptr<std::ostream> out(dataSource->GetOStream(GetStreamName(AdaptivePipeStream, model).GetString()));
  if (!out) return false;
  const std::uint16_t kind = found->second.isAuto ? 1 : 0;
  if (!WriteTwoBytes(&kind, 1, *out)) return false;
  try {
    found->second.pipe->Save(*out);
  } catch (const NCError&) {
    return false;
  }
  out->flush();
  return out->good();
}

void NCProject::ForgetAdaptivePredictions(int model) {
  adaptiveModelOptions.erase(model);
  // Left behind, they would be taken up by the next model stored under
  // this number.
  DeleteModelStream(AdaptiveModelOptionsStream, model);
  DeleteModelStream(AdaptivePipeStream, model);
}

PSData* NCProject::LoadAdaptively(int model, const NCDataMatrix<float>* data,
                                  const NCIntegralVector<unsigned long, 0>* variableIDs,
                                  const NCIntegralVector<unsigned long, 0>* observationIDs, float missingTolerance,
                                  bool applyTrimming, const PipeFrontFixedData* fixed, const ColumnTerms* terms,
                                  NCDataMatrix<float>& offsets, std::unique_ptr<ColumnTerms>& offsetTerms) const {
  auto found = adaptiveModelOptions.find(model);
  if (found == adaptiveModelOptions.end() || !found->second.pipe) return nullptr;
  const AdaptiveEntry& entry = found->second;
  std::unique_ptr<PSData> piped(entry.pipe->Load(data, variableIDs, observationIDs, missingTolerance, applyTrimming,
                                                 fixed, terms, checkPredictionsetMissing));
  NCDataVector<float> lambdas;
  entry.pipe->GetOffsetVectorsAndLambda(offsets, lambdas);
  const NCDataVector<float> offset = entry.pipe->GetOffsets();
  if (entry.options) {
    offsetTerms = std::make_unique<ColumnTerms>(entry.options->GetSelectedColumnTerms());
    if (entry.options->GetCreateOffsetProject()) {
      entry.options->SetCreateOffsetProject(false);
      if (CreateOffsetProject* creator = entry.options->GetOffsetProjectCreator()) {
        entry.options->SetOffsetProjectCreator(nullptr);
        creator->Create(*entry.options, offsets, offset);
      }
    }
  }
  return piped.release();
}
