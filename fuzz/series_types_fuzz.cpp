// Series texts fed to every registered series type: the first two bytes pick
// the type (there are more types than one byte can name), the rest is the
// parameter text, asked of a project in memory with a
// fitted PLS and a fitted PCA model. A type may answer with a table, the
// empty pointer or an error of the system's exception family; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "model/projection/OnionModel.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/Exception.h"

namespace {

struct SeriesFuzzProject {
  MemoryStreamSource source;
  projecttest::ProjectHold project;

  SeriesFuzzProject() : project(projecttest::CreatedProject(source)) {
    if (project.Get() == nullptr) return;
    auto parts = projecttest::SmallTableParts();
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return;
    for (ModelTypeE::CombinedType type : {ModelTypeE::PLSModel, ModelTypeE::PCA_X}) {
      const int number = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), type);
      if (number <= 0) continue;
      ProjectionModel* model = project->GetModel(number);
      if (auto* onion = dynamic_cast<OnionModel*>(model)) {
        for (int a = 1; a <= 2; ++a) onion->NextComponent(nullptr, true, false);
        project->ComponentsChanged(number);
      }
      if (model != nullptr) model->DecrementUseCount();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SeriesFuzzProject fixture;
  if (fixture.project.Get() == nullptr || size < 2) return 0;
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  if (registry->Size() == 0) return 0;
  auto it = registry->begin();
  const std::size_t pick = (static_cast<std::size_t>(data[0]) << 8) | data[1];
  for (std::size_t skip = pick % registry->Size(); skip > 0; --skip) ++it;
  const ProjectVector& type = **it;
  const CString text(std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  try {
    type.CreateVectorRaw(*fixture.project, text);
  } catch (const Exception&) {
  }
  try {
    type.CreateColumnIDsRaw(*fixture.project, text);
  } catch (const Exception&) {
  }
  return 0;
}
