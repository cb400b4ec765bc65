// A CSV file written by pandas, read by the CSV reader, its roles guessed,
// turned into dataset components and made the primary dataset of a new
// project file; the file is saved, closed and opened again, and then the
// same table is imported as a second dataset of that project.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "fileimport/CsvFile.h"
#include "importspec/ImportSpecException.h"
#include "importspec/tests/ImportSpecTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/tests/ProjectTestSupport.h"
#include "streams/compound/CompoundFile.h"
#include "streams/source/CompoundFileStreamSource.h"

using importspectest::ScriptedHandler;
using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::OpenedProject;
using projecttest::ProjectHold;
typedef ImportSpec S;

namespace {

// What the reference script read from the file.
struct Expected {
  std::vector<std::pair<std::string, std::string>> variables;  // name, kind
  std::vector<std::string> settings;
  std::vector<std::vector<std::string>> observations;  // name, batch, phase
  std::map<std::string, std::map<std::string, double>> values;
  std::vector<std::pair<std::string, int>> batches;
  std::map<std::string, std::vector<std::pair<std::string, int>>> phases;
  std::vector<std::string> order;

  double Value(std::size_t observation, std::size_t variable) const {
    return values.at(observations[observation][0]).at(variables[variable].first);
  }
  // The class of an observation: the position of its phase in the order.
  int ClassOf(std::size_t observation) const {
    for (std::size_t p = 0; p < order.size(); ++p)
      if (order[p] == observations[observation][2]) return static_cast<int>(p) + 1;
    return -1;
  }
};

Expected ReadExpected() {
  Expected e;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/batch_table_expected.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) f.push_back(field);
    if (f[0] == "var") e.variables.push_back({f[1], f[2]});
    else if (f[0] == "setting") e.settings.push_back(f[3]);
    else if (f[0] == "obs") e.observations.push_back({f[1], f[2], f[3]});
    else if (f[0] == "value") e.values[f[1]][f[2]] = std::stod(f[3]);
    else if (f[0] == "batch") e.batches.push_back({f[1], std::stoi(f[2])});
    else if (f[0] == "phase") e.phases[f[1]].push_back({f[2], std::stoi(f[3])});
    else if (f[0] == "order") e.order.assign(f.begin() + 1, f.end());
  }
  return e;
}

std::unique_ptr<MemorySpreadsheetData> ReadTable() {
  auto sheet = std::make_unique<MemorySpreadsheetData>();
  CsvFile reader;
  const std::string path = std::string(OZ_TEST_DATA_DIR) + "/batch_table.csv";
  EXPECT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
  EXPECT_EQ(reader.Read(sheet.get()), 0);
  return sheet;
}

// The roles the user confirms after the guess: the date column is a
// date/time variable read as yyyy-MM-dd, counted in days from 2024-01-01.
ImportSpec GuessRoles(MemorySpreadsheetData& sheet) {
  S spec;
  spec.AutoFormat(sheet, true, nullptr, 1, 1);
  spec.SetCol(7, S::DateTime, false, true);
  spec.AddDateTimeInfo(7, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, "yyyy-MM-dd", "yyyy-MM-dd",
                                                OvTimeUtl::SimpDateTime(2024, 1, 1, 1, 0, 0, 0, 0),
                                                DateTimeVariableInfo::Day));
  return spec;
}

// The batches of a list against the file: names, sizes, the phases of
// each batch with their sizes; suffix is appended to every batch name.
void ExpectBatches(const BatchInfoVector* batches, const Expected& expected, const std::string& suffix) {
  ASSERT_NE(batches, nullptr);
  ASSERT_EQ(batches->size(), static_cast<int>(expected.batches.size()));
  for (int b = 0; b < batches->size(); ++b) {
    const auto& want = expected.batches[static_cast<std::size_t>(b)];
    EXPECT_EQ((*batches)[b]->GetBatchName().str(), want.first + suffix);
    EXPECT_EQ((*batches)[b]->GetNumObs(), want.second);
    const auto& wantPhases = expected.phases.at(want.first);
    const auto* phases = (*batches)[b]->GetClassVector();
    ASSERT_NE(phases, nullptr);
    ASSERT_EQ(phases->size(), wantPhases.size());
    for (std::size_t p = 0; p < phases->size(); ++p) {
      EXPECT_EQ((*phases)[p]->GetPhaseName().str(), wantPhases[p].first) << want.first;
      EXPECT_EQ((*phases)[p]->GetNumObs(), wantPhases[p].second) << want.first;
    }
  }
}

// A dataset of the project against the file: its variables (names and
// kinds from the project's list), observation identifiers and their
// labels, values, classes and batches. suffix is what the second import
// appended to observation and batch names; grade overrides the Grade
// value of a row (0-based) that the file does not give.
void ExpectDataSet(const NCProject& project, const NCDataSet& dataSet, const Expected& expected,
                   const std::string& suffix, const std::map<std::size_t, float>& grade = {}) {
  ASSERT_EQ(dataSet.SizeVariables(), static_cast<int>(expected.variables.size()));
  ASSERT_EQ(dataSet.SizeObservations(), static_cast<int>(expected.observations.size()));
  const NCVariables& variables = *project.GetVariables();
  for (std::size_t v = 0; v < expected.variables.size(); ++v) {
    const VariableInfo* info = variables[(*dataSet.GetVarIDs())[static_cast<int>(v) + 1]];
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetUserID(1), expected.variables[v].first.c_str());
    const std::string& kind = expected.variables[v].second;
    if (kind == "qualitative") {
      const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>(info);
      ASSERT_NE(qualitative, nullptr) << expected.variables[v].first;
      ASSERT_EQ(qualitative->SizeSettings(), static_cast<int>(expected.settings.size()));
      for (int k = 1; k <= qualitative->SizeSettings(); ++k)
        EXPECT_STREQ(qualitative->GetSettingName(k), expected.settings[static_cast<std::size_t>(k - 1)].c_str());
    } else if (kind == "datetime") {
      EXPECT_NE(dynamic_cast<const DateTimeVariableInfo*>(info), nullptr) << expected.variables[v].first;
    } else {
      EXPECT_NE(dynamic_cast<const QuantitativeVariableInfo*>(info), nullptr) << expected.variables[v].first;
    }
  }

  EXPECT_EQ(dataSet.GetObservationNumIDs(), 3);
  EXPECT_EQ(dataSet.GetObservationIDLabel(1, false).str(), "Primary ID");
  EXPECT_EQ(dataSet.GetObservationIDLabel(2, false).str(), "$BatchID");
  EXPECT_EQ(dataSet.GetObservationIDLabel(3, false).str(), "$PhaseID");
  EXPECT_EQ(dataSet.GetVariableIDLabel(1, false).str(), "Primary ID");
  const NCObservations& observations = *project.GetObservations();
  for (std::size_t o = 0; o < expected.observations.size(); ++o) {
    const int row = static_cast<int>(o) + 1;
    const std::vector<std::string>& want = expected.observations[o];
    EXPECT_EQ(std::string(dataSet.GetObservationID(row, 1)), want[0] + suffix);
    EXPECT_EQ(std::string(dataSet.GetObservationID(row, 2)), want[1] + suffix);
    EXPECT_EQ(std::string(dataSet.GetObservationID(row, 3)), want[2]);
    const ObservationInfo* info = observations[(*dataSet.GetObservationIDs())[row]];
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDefaultClass(), expected.ClassOf(o)) << want[0];
    auto batch = project.GetBatchNames().find(info->GetBatch());
    ASSERT_NE(batch, project.GetBatchNames().end()) << want[0];
    EXPECT_EQ(batch->second.str(), want[1] + suffix);
  }

  const NCDataMatrix<float> data = dataSet.GetDataMatrix(-1);
  for (std::size_t o = 0; o < expected.observations.size(); ++o)
    for (std::size_t v = 0; v < expected.variables.size(); ++v) {
      float want = static_cast<float>(expected.Value(o, v));
      if (expected.variables[v].first == "Grade" && grade.count(o) != 0) want = grade.at(o);
      EXPECT_FLOAT_EQ(data[static_cast<int>(o) + 1][static_cast<int>(v) + 1], want)
          << expected.observations[o][0] << " " << expected.variables[v].first;
    }
  ExpectBatches(dataSet.GetBatchInfoVector(), expected, suffix);
}

class ImportSpecEndToEnd : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-import", "batch_table.otp"));
    OpenSource();
  }
  void TearDown() override {
    project = ProjectHold();
    RemoveProjectFile();
  }
  void OpenSource() { ASSERT_TRUE(ProjectFileOnDisk::OpenSource()); }
  // Closes the project and its file, keeping what was saved, and opens
  // both again.
  void Reopen() {
    project = ProjectHold();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
    OpenSource();
    project = OpenedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }

  // The road an import takes into the project: the project's dataset from
  // the components, with the batch list the components carry when the
  // project gave it none, saved.
  DataSetHold Create(DatasetComponents& components) {
    DataSetHold dataSet(project->CreateDataset(&components, false));
    if (dataSet.Get() == nullptr) return dataSet;
    if (dataSet->GetBatchInfoVector() == nullptr && components.batchInfo != nullptr)
      dataSet->SetBatchInfoVector(components.batchInfo);
    EXPECT_TRUE(dataSet->Save());
    return dataSet;
  }

  // The file becomes the primary dataset of a new project, which is saved,
  // closed and opened again.
  void CreatePrimary() {
    project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    auto sheet = ReadTable();
    S spec = GuessRoles(*sheet);
    std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(*sheet, true, nullptr, "NA", nullptr));
    components->name = "batch_table";
    {
      DataSetHold dataSet = Create(*components);
      ASSERT_NE(dataSet.Get(), nullptr);
      EXPECT_EQ(dataSet->GetNumber(), 1);
    }
    // The project took over every descriptor.
    EXPECT_TRUE(components->variables->empty());
    EXPECT_TRUE(components->observations->empty());
    ASSERT_TRUE(project->Save());
    Reopen();
  }

  ProjectHold project;
};

}  // namespace

TEST_F(ImportSpecEndToEnd, GuessedRolesGiveTheComponentsOfTheFile) {
  const Expected expected = ReadExpected();
  auto sheet = ReadTable();
  S spec = GuessRoles(*sheet);
  EXPECT_EQ(spec.GetRowType(1), S::PrimaryVarID);
  const std::vector<S::RowColType> guessed = {S::PrimaryObsID, S::BatchID, S::PhaseID, S::Data,
                                              S::Data,         S::Qualitative, S::DateTime};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(spec.GetColType(c), guessed[static_cast<std::size_t>(c - 1)]) << c;

  std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(*sheet, true, nullptr, "NA", nullptr));
  ASSERT_EQ(components->variables->size(), expected.variables.size());
  for (std::size_t v = 0; v < expected.variables.size(); ++v)
    EXPECT_STREQ((*components->variables)[v]->GetUserID(1), expected.variables[v].first.c_str());
  // The date column is an ordinary X variable in a batch table.
  EXPECT_EQ((*components->variables)[3]->GetVariableBlock(), VariableInfo::XIncluded);
  ASSERT_EQ(components->observations->size(), expected.observations.size());
  for (std::size_t o = 0; o < expected.observations.size(); ++o)
    for (int k = 0; k < 3; ++k)
      EXPECT_STREQ((*components->observations)[o]->GetUserID(k + 1),
                   expected.observations[o][static_cast<std::size_t>(k)].c_str());
  EXPECT_EQ(*components->observationIDLabels, (std::vector<std::string>{"Primary ID", "$BatchID", "$PhaseID"}));
  EXPECT_EQ(*components->variableIDLabels, (std::vector<std::string>{"Primary ID"}));
  for (std::size_t o = 0; o < expected.observations.size(); ++o)
    for (std::size_t v = 0; v < expected.variables.size(); ++v)
      EXPECT_FLOAT_EQ((*components->data)[static_cast<int>(o) + 1][static_cast<int>(v) + 1],
                      static_cast<float>(expected.Value(o, v)))
          << expected.observations[o][0] << " " << expected.variables[v].first;

  ExpectBatches(components->batchInfo, expected, "");
  ASSERT_NE(components->phases, nullptr);
  ASSERT_EQ(components->phases->size(), expected.order.size());
  for (std::size_t p = 0; p < expected.order.size(); ++p)
    EXPECT_EQ((*components->phases)[p]->GetPhaseName().str(), expected.order[p]);
  EXPECT_EQ(components->batchImportSettings->GetBatchID(), 2);
  EXPECT_EQ(components->batchImportSettings->GetPhaseID(), 3);
  EXPECT_TRUE(components->batchImportSettings->HasPhases());
  // Pressure has missing cells: in each default phase it is included only
  // where some observation has a value; all variables have values in every
  // phase here.
  for (const auto& phase : *components->phases)
    for (const VariableInfo* v : *components->variables) EXPECT_TRUE(phase->IsIncluded(v->GetUniqueID()));
}

TEST_F(ImportSpecEndToEnd, PandasTableBecomesTheDatasetOfANewProjectFileAndReloads) {
  const Expected expected = ReadExpected();
  ASSERT_NO_FATAL_FAILURE(CreatePrimary());

  EXPECT_TRUE(project->IsBatchProject());
  EXPECT_TRUE(project->HasPhases());
  EXPECT_EQ(project->GetObservations()->GetBatchID(), 2);
  EXPECT_EQ(project->GetObservations()->GetPhaseID(), 3);
  EXPECT_EQ(project->GetBatchImportSettings()->GetPhaseID(), 3);
  std::vector<std::string> classes;
  for (const CString& name : project->GetClassNames()) classes.push_back(name.str());
  EXPECT_EQ(classes, expected.order);
  EXPECT_EQ(project->GetBatchNames().size(), expected.batches.size());
  EXPECT_EQ(project->GetDataSetName(1).str(), "batch_table");

  DataSetHold dataSet(project->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  ExpectDataSet(*project, *dataSet, expected, "");
}

TEST_F(ImportSpecEndToEnd, SameFileAsASecondDatasetOfTheProject) {
  const Expected expected = ReadExpected();
  ASSERT_NO_FATAL_FAILURE(CreatePrimary());
  NCIntegralVector<unsigned long, 0> primaryVariables;
  {
    DataSetHold primary(project->GetDataSet(1));
    ASSERT_NE(primary.Get(), nullptr);
    primaryVariables = *primary->GetVarIDs();
  }

  // Two cells of a Grade the project does not know.
  auto second = ReadTable();
  second->Set(6, 3, "extreme");
  second->Set(6, 5, "extreme");
  S spec = GuessRoles(*second);
  try {
    std::unique_ptr<DatasetComponents> refused(spec.GetDatasetComponents(*second, true, project.Get(), "NA", nullptr));
    ADD_FAILURE() << "the observation names clash with the project's";
  } catch (const ImportSpecException& e) {
    EXPECT_EQ(e.GetCode(), 10);
    EXPECT_EQ(e.Why().str(), "The project already contains an observation called 's01'.");
  }

  class Renaming : public ScriptedHandler {
  public:
    bool ObservationExistsInProject(ImportSpec&, WriteSpreadSheetData&, int, int, CString& id) override {
      id = id + "_2";
      return true;
    }
    bool BatchExistsInProject(ImportSpec& spec, WriteSpreadSheetData& sheet, const char*) override {
      auto& table = dynamic_cast<MemorySpreadsheetData&>(sheet);
      const int column = spec.GetFirstCol(ImportSpec::BatchID);
      for (int r = 2; r <= table.GetNumberOfRows(); ++r) table.Set(column, r, (table.Text(column, r) + "_2").c_str());
      ++batchRenames;
      return true;
    }
    int batchRenames = 0;
  } handler;
  std::unique_ptr<DatasetComponents> components(spec.GetDatasetComponents(*second, true, project.Get(), "NA", &handler));
  EXPECT_EQ(handler.batchRenames, 1);
  // Matched to the primary dataset's variables (no mismatch asked), and
  // the new Grade asked once for its two cells.
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"NewQualitativeSetting Grade extreme"}));
  ASSERT_EQ(components->variables->size(), expected.variables.size());
  for (std::size_t v = 0; v < expected.variables.size(); ++v)
    EXPECT_EQ((*components->variables)[v]->GetUniqueID(), primaryVariables[static_cast<int>(v) + 1]);
  EXPECT_EQ((*components->data)[2][3], NCNotAValue);
  EXPECT_EQ((*components->data)[4][3], NCNotAValue);

  components->name = "batch_table";
  {
    DataSetHold dataSet = Create(*components);
    ASSERT_NE(dataSet.Get(), nullptr);
    EXPECT_EQ(dataSet->GetNumber(), 2);
  }
  ASSERT_TRUE(project->Save());
  Reopen();

  EXPECT_EQ(project->GetDataSetName(1).str(), "batch_table");
  EXPECT_EQ(project->GetDataSetName(2).str(), "batch_table1");
  std::vector<std::string> classes;
  for (const CString& name : project->GetClassNames()) classes.push_back(name.str());
  EXPECT_EQ(classes, expected.order);
  std::set<std::string> batchNames;
  for (const auto& entry : project->GetBatchNames()) batchNames.insert(entry.second.str());
  std::set<std::string> wantBatches;
  for (const auto& batch : expected.batches) {
    wantBatches.insert(batch.first);
    wantBatches.insert(batch.first + "_2");
  }
  EXPECT_EQ(batchNames, wantBatches);

  DataSetHold added(project->GetDataSet(2));
  ASSERT_NE(added.Get(), nullptr);
  EXPECT_EQ(*added->GetVarIDs(), primaryVariables);
  // The project keeps the variable's settings: a Grade it does not know is
  // missing in the dataset.
  ExpectDataSet(*project, *added, expected, "_2", {{1, -99.0f}, {3, -99.0f}});
  DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  ExpectDataSet(*project, *primary, expected, "");
}

// The first dataset of a new, empty project sets the identifier counts:
// a column guessed as a secondary observation identifier is taken, not
// compared with a primary dataset that is not there. The second dataset is compared with it.
TEST_F(ImportSpecEndToEnd, FirstDatasetOfANewProjectSetsTheSecondaryIdentifierCounts) {
  project = CreatedProject(*source);
  ASSERT_NE(project.Get(), nullptr);
  const importspectest::Cells cells = {{"Obs", "Site", "X", "Y"},
                                       {"o1", "north", "1", "2"},
                                       {"o2", "east", "2", "3"},
                                       {"o3", "south", "3", "5"},
                                       {"o4", "west", "4", "4"}};
  auto sheet = importspectest::MakeSheet(cells);
  S spec;
  spec.AutoFormat(*sheet, true, nullptr, 1, 1);
  ASSERT_EQ(spec.GetColType(1), S::PrimaryObsID);
  ASSERT_EQ(spec.GetColType(2), S::SecondaryObsID) << "the guess this test is about";
  std::unique_ptr<DatasetComponents> components;
  try {
    components.reset(spec.GetDatasetComponents(*sheet, false, project.Get(), "NA", nullptr));
  } catch (const ImportSpecException& error) {
    FAIL() << error.Why().GetString();
  }
  ASSERT_NE(components, nullptr);
  {
    DataSetHold dataSet = Create(*components);
    ASSERT_NE(dataSet.Get(), nullptr);
    EXPECT_EQ(dataSet->GetObservationNumIDs(), 2);
    EXPECT_EQ(std::string(dataSet->GetObservationID(3, 2)), "south");
  }
  EXPECT_EQ(project->GetObservations()->GetNumVarObsIDs(), 2);

  // Now there is a primary dataset: a table without the secondary column
  // is compared with it and refused.
  const importspectest::Cells plain = {{"Obs", "X", "Y"}, {"p1", "1", "2"}, {"p2", "2", "1"}};
  auto second = importspectest::MakeSheet(plain);
  S secondSpec = importspectest::MakeSpec(*second, {S::Data, S::Data});
  try {
    std::unique_ptr<DatasetComponents> refused(
        secondSpec.GetDatasetComponents(*second, false, project.Get(), "NA", nullptr));
    ADD_FAILURE() << "a count that differs from the primary dataset's is refused";
  } catch (const ImportSpecException& error) {
    EXPECT_EQ(error.Why().str(), "The number of secondary observation identifiers differs from the primary dataset.");
  }
}

// The same with a row of secondary variable identifiers (units) as well:
// the empty project compares neither count.
TEST_F(ImportSpecEndToEnd, FirstDatasetWithSecondaryVariableIdentifiersIsTaken) {
  project = CreatedProject(*source);
  ASSERT_NE(project.Get(), nullptr);
  const importspectest::Cells cells = {
      {"Obs", "Site", "X", "Y"}, {"", "", "kg", "m"}, {"o1", "north", "1", "2"}, {"o2", "east", "2", "3"}};
  auto sheet = importspectest::MakeSheet(cells);
  S spec = importspectest::MakeSpec(*sheet, {S::SecondaryObsID, S::Data, S::Data});
  spec.SetRow(2, S::SecondaryVarID, false);
  std::unique_ptr<DatasetComponents> components;
  try {
    components.reset(spec.GetDatasetComponents(*sheet, false, project.Get(), "NA", nullptr));
  } catch (const ImportSpecException& error) {
    FAIL() << error.Why().GetString();
  }
  ASSERT_NE(components, nullptr);
  DataSetHold dataSet = Create(*components);
  ASSERT_NE(dataSet.Get(), nullptr);
  EXPECT_EQ(project->GetObservations()->GetNumVarObsIDs(), 2);
  EXPECT_EQ(project->GetVariables()->GetNumVarObsIDs(), 2);
  EXPECT_EQ(std::string(dataSet->GetObservationID(2, 2)), "east");
}
