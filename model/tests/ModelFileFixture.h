#pragma once
// Models on a project kept in a real project file: the fixture that the
// PCA and PLS tests share. It opens and reopens the file, makes dataset 1
// from a table of values, stores the default workset of a model type as a
// model and hands the model back under a use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "dataset/testing/UserCommScope.h"
#include "model/tests/ModelProjectSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WorksetSpec.h"

namespace modeltest {

// Counts the output streams asked for, by name, then passes on.
class CountingStreamSource : public FailingStreamSource {
public:
  using FailingStreamSource::FailingStreamSource;
  std::ostream* GetOStream(const char* name) const override {
    ++const_cast<CountingStreamSource*>(this)->writes[name];
    return FailingStreamSource::GetOStream(name);
  }
  std::map<std::string, int> writes;
};

struct ReleaseModel {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};

// A committed CSV table with a header line: `columns` numbers a row, after
// `skipped` leading text fields.
inline NCDataMatrix<float> ReadCsvTable(const char* name, int columns, int skipped) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/" + name);
  std::string line;
  std::getline(in, line);
  NCDataMatrix<float> values(0, columns, 0.0f);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string cell;
    for (int s = 0; s < skipped; ++s) std::getline(fields, cell, ',');
    NCDataVector<float> row(columns, 0.0f);
    for (int k = 1; k <= columns && std::getline(fields, cell, ','); ++k) row(k, std::stof(cell));
    values.push_back(row);
  }
  return values;
}

// A model whose observations are used up: the next component is refused
// with one message to the user, and the model and its record stay as they
// were.
template <class ModelT>
void ExpectNoFurtherComponent(ModelT& model, bool deferSave) {
  const int components = model.GetComponents();
  const std::string before = modelrecordtest::Bytes(model);
  datasettest::UserCommScope user{new ScriptedUserComm()};
  EXPECT_FALSE(model.NextComponent(nullptr, deferSave, false));
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, ScriptedUserComm::Entry::Inform);
  EXPECT_STREQ(entries[0].text, "The workset does not have enough observations to calculate more components.");
  EXPECT_STREQ(entries[0].caption, "Calculating next component");
  EXPECT_EQ(model.GetComponents(), components);
  EXPECT_EQ(modelrecordtest::Bytes(model), before);
}

// ProjectT is the model list that makes ModelT; the workset is stored as
// the given model type.
template <class ModelT, class ProjectT, ModelTypeE::CombinedType kModelType>
class ModelFileFixture : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  using Hold = std::unique_ptr<ModelT, ReleaseModel>;

  ModelFileFixture(const char* folder, const char* file) : folder(folder), file(file) {}

  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile(folder, file));
    Open();
  }

  void TearDown() override {
    // A pipe that outlives its project is a use not given back; its next
    // project, made at the same address, would take it for its own.
    const NCProjectBase* gone = project.get();
    project.reset();
    if (gone != nullptr) {
      EXPECT_EQ(LivePipesOf(gone), 0) << "pipes of the closed project still in memory";
    }
    if (dataSet != nullptr) dataSet->DecrementUseCount();
    dataSet = nullptr;
    files.SetSource(nullptr);
    RemoveProjectFile();
  }

  void Open() {
    ASSERT_TRUE(OpenSource());
    counting = std::make_unique<CountingStreamSource>(source.get());
    files.SetSource(source.get());
    project = std::make_unique<ProjectT>(files);
    project->source = counting.get();
    project->InitModels();
    project->SetProjectModelOptions(options);
  }

  void Reopen() {
    project.reset();
    files.SetSource(nullptr);
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    Open();
  }

  // Dataset 1 of the values, variables V1.., observations O1..; the first
  // yColumns variables are responses.
  void MakeDataSet(const NCDataMatrix<float>& values, int yColumns = 0) {
    NCIntegralVector<unsigned long, 0> variables, observations;
    for (int k = 1; k <= values.SizeColumns(); ++k) {
      const unsigned long id = datasettest::AddVariable(files, ("V" + std::to_string(k)).c_str());
      if (k <= yColumns) files.variables[id]->SetVariableBlock(VariableInfo::YIncluded);
      variables.push_back(id);
    }
    for (int i = 1; i <= values.SizeRows(); ++i)
      observations.push_back(datasettest::AddObservation(files, ("O" + std::to_string(i)).c_str()));
    NCDataMatrix<float> copy = values;
    dataSet = new NCDataSet(&files, "Data", 1, &copy, &observations, &variables, "", nullptr, nullptr, false);
    files.dataSets[1] = dataSet;
  }

  // The default workset of dataset 1, changed by edit where given, stored
  // as a model of the type; its number.
  int SaveWorkset(ModelTypeE::CombinedType type = kModelType,
                  const std::function<void(WorksetSpec&)>& edit = nullptr) {
    WorksetSpec* spec = new WorksetSpec(dataSet, nullptr);
    spec->MakeDefaultWorkset(true);
    if (edit) edit(*spec);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, type, true, true, false);
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) {
      spec->DecrementUseCount();
      return 0;
    }
    piped = std::make_unique<PSData>(*data);
    const bool saved = project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, type, false, 0);
    const int number = spec->GetModelNumber();
    pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }

  // The pipes in memory that name the project.
  static int LivePipesOf(const NCProjectBase* of) {
    int live = 0;
    ClassID* wanted = PSPipe::GetClassID();
    for (ConstructDestructMessage* object = FindFirstObject(wanted); object != nullptr;
         object = FindNextObject(wanted, object)) {
      const auto* pipe = dynamic_cast<const PSPipe*>(object);
      if (pipe != nullptr && pipe->GetProject() == of) ++live;
    }
    return live;
  }

  Hold Model(int number) {
    ProjectionModel* model = project->GetModel(number);
    return Hold(dynamic_cast<ModelT*>(model));
  }

  // The stored record of model 1 with the two-byte version at each offset
  // changed: read directly it fails, and through the project it is refused
  // with a fatal message, no exception, and the stream left as it was.
  template <class MakeModel>
  void ExpectVersionsRefused(const std::string& stored,
                             std::initializer_list<std::pair<std::size_t, std::uint16_t>> changes, MakeModel make) {
    for (const auto& [offset, version] : changes) {
      SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(version));
      std::string changed = stored;
      ASSERT_LE(offset + 2, changed.size());
      std::memcpy(changed.data() + offset, &version, 2);
      auto direct = make();
      EXPECT_FALSE(modelrecordtest::Read(changed, *direct));
      {
        std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
        *out << changed;
      }
      datasettest::UserCommScope user{new ScriptedUserComm()};
      ProjectionModel* read = nullptr;
      EXPECT_NO_THROW(read = project->GetModel(1));
      EXPECT_EQ(read, nullptr);
      const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
      ASSERT_FALSE(entries.empty());
      EXPECT_EQ(entries.back().kind, ScriptedUserComm::Entry::Fatal);
      EXPECT_EQ(StreamBytes("ncmodel1"), changed) << "left as stored";
    }
  }

  const char* folder;
  const char* file;
  NCModelOptions options;
  FileProject files;
  std::unique_ptr<CountingStreamSource> counting;
  std::unique_ptr<ProjectT> project;
  NCDataSet* dataSet = nullptr;
  std::unique_ptr<PSData> piped;
};

}  // namespace modeltest
