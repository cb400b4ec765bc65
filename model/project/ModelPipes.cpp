/*
 * Finds a model's pipe, or just its Y side, and prefers the object in memory to the stored record,
 * because a live pipe can hold changes that have not been written yet. GetYSide falls back step by
 * step: live pipe, pipe stream, then the project's own GetPSPipe.
 */
#include "model/project/ModelPipes.h"

#include <istream>

#include "model/project/ModelProject.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeYSide.h"

namespace ModelPipes {

const PSPipe* FindLive(const NCProjectBase* project, int number) {
  ClassID* wanted = PSPipe::GetClassID();
  for (ConstructDestructMessage* object = FindFirstObject(wanted); object != nullptr;
       object = FindNextObject(wanted, object)) {
    auto* pipe = dynamic_cast<PSPipe*>(object);
    // The list runs over live pipes of other projects too, so the number alone would not identify
    // one.
    if (pipe != nullptr && pipe->GetProject() == project && pipe->GetModelNumber() == number) {
      pipe->IncrementUseCount();
      return pipe;
    }
  }
  return nullptr;
}

std::unique_ptr<PipeYSide> GetYSide(const ModelProject* project, int number) {
  if (project == nullptr) return nullptr;
  if (const PSPipe* live = FindLive(project, number)) return std::make_unique<PipeYSide>(live);
  OvStreamSource* source = const_cast<ModelProject*>(project)->GetDataSource();
  if (source != nullptr) {
    std::unique_ptr<std::istream> in(source->GetIStream(project->GetStreamName(NCProjectBase::PipeStream, number)));
    if (in) {
      // A null side is no failure yet: the full pipe is tried below.
      if (std::unique_ptr<PipeYSide> side = PipeYSide::Read(*in, project)) return side;
    }
  }
  const PSPipe* pipe = project->GetPSPipe(number);
  return pipe != nullptr ? std::make_unique<PipeYSide>(pipe) : nullptr;
}

}  // namespace ModelPipes
