/*
 * Reads the stream names of a project file and reports what a reduced file lacks as combined
 * flags. The names looked for follow the creator version in the file's version record, or 0
 * without one. Each numbered model stream is then paired with the workset data stream of the same
 * number.
 */
#include "project/streams/ProjectFileChecks.h"

#include <memory>
#include <string>
#include <vector>

#include "project/streams/ProjectStreamNames.h"
#include "project/version/ProjectVersion.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

// The whole text is a decimal number that fits an int.
bool WholeModelNumber(const char* text, int& number) {
  if (text == nullptr || *text == '\0') return false;
  long long value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + (*c - '0');
    // Testing after each digit keeps value far inside the range of long long, however long the
    // text is; 2147483648 is refused.
    if (value > 0x7fffffff) return false;
  }
  number = static_cast<int>(value);
  return true;
}

}  // namespace

int ProjectFileChecks::IsOnlineProject(const OvStreamSource& source) {
  if (source.GetFirstStreamName() == nullptr) return 0;
  int projectVersion = 0;
  {
    std::unique_ptr<ProjectVersion> record(ProjectVersion::GetProjectVersion(&source));
    if (record) projectVersion = record->GetCreatorProjectVersion();
  }
  int result = 0;
  if (!source.StreamExists(ProjectStreamNames::GetStreamName(NCProjectBase::DataSetStream, 1, projectVersion)))
    result |= NoPrimaryDataSet;
  // The names are collected first: the existence checks below may use the
  // source's own walk.
  std::vector<std::string> names;
  for (const char* name = source.GetFirstStreamName(); name != nullptr; name = source.GetNextStreamName())
    names.emplace_back(name);
  const std::string modelPrefix = ProjectStreamNames::StreamNames[NCProjectBase::ModelStream];
  for (const std::string& name : names) {
    if (name.compare(0, modelPrefix.size(), modelPrefix) != 0) continue;
    int model = 0;
    // Other kinds share the model prefix: "ncmodelinfo3" leaves "info3", which is no whole number
    // and is skipped, while "ncmodel3" gives 3.
    if (!WholeModelNumber(name.c_str() + modelPrefix.size(), model)) continue;
    if (!source.StreamExists(
            ProjectStreamNames::GetStreamName(NCProjectBase::WorksetDataStream, model, projectVersion))) {
      // One such model settles the flag, so the walk can stop.
      result |= ModelWithoutPipeData;
      break;
    }
  }
  return result;
}
