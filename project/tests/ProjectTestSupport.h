#pragma once
// Projects for the tests of the project object: a new project on streams
// kept in memory, imported dataset parts built from a few names and values,
// and a listener that records the project's broadcasts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/registry/SyncClass.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WorksetSpec.h"

namespace projecttest {

using ProjectHold = OvPointer<NCProject, MemberFuncDeleter<NCProject>>;
using DataSetHold = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>;

// A project created on source (its basic streams written).
inline ProjectHold CreatedProject(OvStreamSource& source) {
  ProjectHold project(new NCProject);
  project->IAmCreated();
  if (!project->Init(&source, true)) return ProjectHold();
  return project;
}

// A project opened from what source holds; empty when it does not open.
inline ProjectHold OpenedProject(OvStreamSource& source) {
  ProjectHold project(new NCProject);
  project->IAmCreated();
  if (!project->Init(&source, false)) return ProjectHold();
  return project;
}

// The default workset of the dataset, changed by prepare, stored as a new
// model of the type (batch: a batch model); its number, 0 when it could not
// be piped or saved.
inline int SavePreparedWorkset(NCProject& project, NCDataSet* dataSet, ModelTypeE::CombinedType type,
                               const std::function<void(WorksetSpec&)>& prepare, bool batch = false,
                               int requested = -1) {
  WorksetSpec* spec = new WorksetSpec(dataSet, nullptr);
  spec->MakeDefaultWorkset(true);
  if (prepare) prepare(*spec);
  spec->SetModelNumber(requested);
  OvPointer<PSData> data;
  PSPipe* pipe = spec->GetPipe(&data, 0, type, true, true, false);
  const bool saved =
      pipe != nullptr && project.SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, type, batch, 0);
  const int number = spec->GetModelNumber();
  if (pipe != nullptr) pipe->DecrementUseCount();
  spec->DecrementUseCount();
  return saved ? number : 0;
}

// The default workset of the dataset stored as a model of the type under
// the requested number (negative: a new model); its number, 0 when it
// could not be piped or saved.
inline int SaveDefaultWorkset(NCProject& project, NCDataSet* dataSet, ModelTypeE::CombinedType type,
                              int requested = -1) {
  return SavePreparedWorkset(project, dataSet, type, nullptr, false, requested);
}

// One column of imported parts: a quantitative variable, or a qualitative
// one with its settings.
struct Column {
  const char* name;
  std::vector<CString> settings;  // empty: quantitative
};

// Parts of a dataset named name: the columns, one observation per name with
// further identifier columns, and the values row by row.
inline std::unique_ptr<DatasetComponents> Parts(const char* name, const std::vector<Column>& columns,
                                                const std::vector<std::vector<CString>>& observationIDs,
                                                const std::vector<std::vector<float>>& values) {
  auto parts = std::make_unique<DatasetComponents>();
  parts->name = name;
  parts->variables = new std::vector<VariableInfo*>;
  for (const Column& column : columns) {
    if (column.settings.empty()) {
      parts->variables->push_back(
          new QuantitativeVariableInfo(CString(column.name), CString(), -1, -1, VariableInfo::Ordinary));
    } else {
      NCStringVector levels(column.settings);
      parts->variables->push_back(new QualitativeVariableInfo(CString(column.name), &levels, CString()));
    }
  }
  parts->observations = new std::vector<ObservationInfo*>;
  for (const std::vector<CString>& ids : observationIDs) parts->observations->push_back(new ObservationInfo(ids));
  const int rows = static_cast<int>(observationIDs.size());
  const int cols = static_cast<int>(columns.size());
  parts->data = new NCDataMatrix<float>(rows, cols, 0.0f);
  for (int r = 1; r <= rows && r <= static_cast<int>(values.size()); ++r)
    for (int c = 1; c <= cols && c <= static_cast<int>(values[r - 1].size()); ++c)
      (*parts->data)(r, c, values[r - 1][c - 1]);
  return parts;
}

// Dataset parts of a small table: variables A..D, observations o1..o12,
// values that give a PCA model a few components.
inline std::unique_ptr<DatasetComponents> SmallTableParts() {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 12; ++i) {
    ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                      static_cast<float>(i % 3)});
  }
  return Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
}

// Dataset parts of a table with a qualitative column: A, Site (north,
// south), B and C over observations q1..q10.
inline std::unique_ptr<DatasetComponents> SitesTableParts() {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 10; ++i) {
    ids.push_back({CString(("q" + std::to_string(i)).c_str())});
    values.push_back({static_cast<float>(i), static_cast<float>(i % 2 + 1), static_cast<float>(i * i % 7),
                      static_cast<float>(i % 3)});
  }
  return Parts("Sites", {{"A", {}}, {"Site", {"north", "south"}}, {"B", {}}, {"C", {}}}, ids, values);
}

// Parts of plain observations named by one identifier each, over
// quantitative columns, all values 1.
inline std::unique_ptr<DatasetComponents> SimpleParts(const char* name, const std::vector<const char*>& variableNames,
                                                      const std::vector<const char*>& observationNames) {
  std::vector<Column> columns;
  for (const char* variable : variableNames) columns.push_back({variable, {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (const char* observation : observationNames) {
    ids.push_back({CString(observation)});
    values.emplace_back(variableNames.size(), 1.0f);
  }
  return Parts(name, columns, ids, values);
}

// Records the messages a project broadcasts.
class ProjectListener : public ConstructDestructMessage {
public:
  explicit ProjectListener(std::uint32_t mask) {
    IAmCreated();
    IWantToKnow(NCProject::GetClassID(), this, mask);
  }
  ~ProjectListener() override = default;

  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    messages.push_back(message);
    values.push_back(wrapper != nullptr ? wrapper->value : 0);
    if (refuse && wrapper != nullptr && wrapper->sync != nullptr) wrapper->sync->Abort();
  }

  std::vector<int> messages;
  std::vector<std::int32_t> values;
  bool refuse = false;
};

}  // namespace projecttest
