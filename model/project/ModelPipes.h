#pragma once
// Finding a model's pipe: the live one, or the Y side of the stored one
// without reading its X block.
#include <memory>

class ModelProject;
class NCProjectBase;
class PSPipe;
class PipeYSide;

namespace ModelPipes {

// The pipe of model `number` of project that is in memory, with a use
// counted for the caller; null when none is.
const PSPipe* FindLive(const NCProjectBase* project, int number);
// The Y side of model `number`'s pipe: the live pipe's when there is one,
// else read from the pipe's stream without its X block, else (a record of
// the first layout, or a project that hands its pipes some other way) the
// Y side of project->GetPSPipe's. Null when the model has no readable pipe.
std::unique_ptr<PipeYSide> GetYSide(const ModelProject* project, int number);

}  // namespace ModelPipes
