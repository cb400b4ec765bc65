// A CSV file written by pandas, read by the CSV reader, its roles guessed,
// turned into dataset components, made the dataset of a project file,
// saved and read back, and then imported again as a second dataset.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/FileProject.h"
#include "fileimport/CsvFile.h"
#include "importspec/ImportSpecException.h"
#include "importspec/tests/ImportSpecTestSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "streams/compound/CompoundFile.h"
#include "streams/source/CompoundFileStreamSource.h"

using importspectest::ScriptedHandler;
typedef ImportSpec S;

namespace {

// What the reference script read from the file.
struct Expected {
  std::vector<std::string> variables;
  std::vector<std::string> settings;
  std::vector<std::vector<std::string>> observations;  // name, batch, phase
  std::map<std::string, std::map<std::string, double>> values;
  std::vector<std::pair<std::string, int>> batches;
  std::map<std::string, std::vector<std::pair<std::string, int>>> phases;
  std::vector<std::string> order;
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
    if (f[0] == "var") e.variables.push_back(f[1]);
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

class ImportSpecEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/oz-import-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder + "/project.otp";
    base = folder + "/base";
    ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
    Open();
  }
  void TearDown() override {
    project.SetSource(nullptr);
    if (source) source->Close(CompoundFileStreamSource::DiscardChanges, false);
    source.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  void Open() {
    source = std::make_unique<CompoundFileStreamSource>(
        path.c_str(), CompoundFileStreamSource::GetTempFolderName(base.c_str(), path.c_str()));
    ASSERT_EQ(source->Open(CompoundFileStreamSource::NewFolder, false), CompoundFileStreamSource::NoError);
    project.SetSource(source.get());
  }
  void Reopen() {
    project.SetSource(nullptr);
    ASSERT_EQ(source->Close(CompoundFileStreamSource::KeepChanges, false), CompoundFileStreamSource::NoError);
    source.reset();
    Open();
  }

  std::string folder, path, base;
  FileProject project;
  std::unique_ptr<CompoundFileStreamSource> source;
};

}  // namespace

TEST_F(ImportSpecEndToEnd, PandasTableBecomesTheDatasetOfANewProjectAndReloads) {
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
    EXPECT_STREQ((*components->variables)[v]->GetUserID(1), expected.variables[v].c_str());
  const auto* grade = dynamic_cast<const QualitativeVariableInfo*>((*components->variables)[2]);
  ASSERT_NE(grade, nullptr);
  ASSERT_EQ(grade->SizeSettings(), static_cast<int>(expected.settings.size()));
  for (int k = 1; k <= grade->SizeSettings(); ++k)
    EXPECT_STREQ(grade->GetSettingName(k), expected.settings[static_cast<std::size_t>(k - 1)].c_str());
  // The date column is an ordinary X variable in a batch table.
  EXPECT_EQ((*components->variables)[3]->GetVariableBlock(), VariableInfo::XIncluded);
  ASSERT_EQ(components->observations->size(), expected.observations.size());
  for (std::size_t o = 0; o < expected.observations.size(); ++o)
    for (int k = 0; k < 3; ++k)
      EXPECT_STREQ((*components->observations)[o]->GetUserID(k + 1), expected.observations[o][static_cast<std::size_t>(k)].c_str());
  EXPECT_EQ(*components->observationIDLabels, (std::vector<std::string>{"Primary ID", "$BatchID", "$PhaseID"}));
  EXPECT_EQ(*components->variableIDLabels, (std::vector<std::string>{"Primary ID"}));

  auto checkValues = [&](const NCDataMatrix<float>& data) {
    for (std::size_t o = 0; o < expected.observations.size(); ++o)
      for (std::size_t v = 0; v < expected.variables.size(); ++v) {
        const double want = expected.values.at(expected.observations[o][0]).at(expected.variables[v]);
        EXPECT_FLOAT_EQ(data[static_cast<int>(o) + 1][static_cast<int>(v) + 1], static_cast<float>(want))
            << expected.observations[o][0] << " " << expected.variables[v];
      }
  };
  checkValues(*components->data);
  auto checkBatches = [&](const BatchInfoVector& batches, const DatasetComponents::PhaseList* order) {
    ASSERT_EQ(batches.size(), static_cast<int>(expected.batches.size()));
    for (int b = 0; b < batches.size(); ++b) {
      const auto& want = expected.batches[static_cast<std::size_t>(b)];
      EXPECT_EQ(batches[b]->GetBatchName().str(), want.first);
      EXPECT_EQ(batches[b]->GetNumObs(), want.second);
      const auto& wantPhases = expected.phases.at(want.first);
      const auto* phases = batches[b]->GetClassVector();
      ASSERT_NE(phases, nullptr);
      ASSERT_EQ(phases->size(), wantPhases.size());
      for (std::size_t p = 0; p < phases->size(); ++p) {
        EXPECT_EQ((*phases)[p]->GetPhaseName().str(), wantPhases[p].first);
        EXPECT_EQ((*phases)[p]->GetNumObs(), wantPhases[p].second);
      }
    }
    if (order != nullptr) {
      ASSERT_EQ(order->size(), expected.order.size());
      for (std::size_t p = 0; p < order->size(); ++p) EXPECT_EQ((*order)[p]->GetPhaseName().str(), expected.order[p]);
    }
  };
  ASSERT_NE(components->batchInfo, nullptr);
  checkBatches(*components->batchInfo, components->phases);
  EXPECT_EQ(components->batchImportSettings->GetBatchID(), 2);
  EXPECT_EQ(components->batchImportSettings->GetPhaseID(), 3);
  EXPECT_TRUE(components->batchImportSettings->HasPhases());
  // Pressure has missing cells: in each default phase it is included only
  // where some observation has a value; all variables have values in every
  // phase here.
  for (const auto& phase : *components->phases)
    for (const VariableInfo* v : *components->variables) EXPECT_TRUE(phase->IsIncluded(v->GetUniqueID()));

  // The dataset of a new project: its descriptors go into the project's
  // lists (the project layer's dataset creation is not on this branch yet).
  NCIntegralVector<unsigned long, 0> varIDs, obsIDs;
  for (VariableInfo* v : *components->variables) varIDs.push_back(project.variables.Add(v, nullptr)->GetUniqueID());
  for (ObservationInfo* o : *components->observations)
    obsIDs.push_back(project.observations.Add(o, nullptr)->GetUniqueID());
  components->variables->clear();
  components->observations->clear();
  project.observations.SetBatchID(2);
  project.observations.SetPhaseID(3);
  NCDataSet* dataSet = new NCDataSet(&project, "Imported", 1, components->data, &obsIDs, &varIDs, "",
                                     components->batchInfo, components->phases, false);
  datasettest::DataSetHolder holder(dataSet);
  ASSERT_TRUE(dataSet->Save());
  Reopen();
  datasettest::DataSetHolder back(project.LoadDataSet(1));
  ASSERT_NE(back, nullptr);
  checkValues(*back->GetData());
  ASSERT_NE(back->GetBatchInfoVector(), nullptr);
  checkBatches(*back->GetBatchInfoVector(), nullptr);
  for (int k = 1; k <= varIDs.Size(); ++k)
    EXPECT_STREQ(project.variables[(*back->GetVarIDs())[k]]->GetUserID(1), expected.variables[static_cast<std::size_t>(k - 1)].c_str());

  // The same file again, as a second dataset of this project.
  project.dataSets[1] = back.get();
  auto second = ReadTable();
  second->Set(6, 3, "extreme");
  second->Set(6, 5, "extreme");
  S secondSpec = GuessRoles(*second);
  try {
    std::unique_ptr<DatasetComponents> refused(secondSpec.GetDatasetComponents(*second, true, &project, "NA", nullptr));
    ADD_FAILURE();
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
  std::unique_ptr<DatasetComponents> added(secondSpec.GetDatasetComponents(*second, true, &project, "NA", &handler));
  EXPECT_EQ(handler.batchRenames, 1);
  ASSERT_EQ(added->variables->size(), 4u);
  for (std::size_t v = 0; v < 4; ++v) EXPECT_EQ((*added->variables)[v]->GetUniqueID(), varIDs[static_cast<int>(v) + 1]);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"NewQualitativeSetting Grade extreme"}));
  EXPECT_EQ((*added->data)[2][3], NCNotAValue);
  EXPECT_EQ((*added->data)[4][3], NCNotAValue);
  EXPECT_STREQ((*added->observations)[0]->GetUserID(1), "s01_2");
  EXPECT_STREQ((*added->observations)[0]->GetUserID(2), "B1_2");
  project.dataSets.clear();
}
