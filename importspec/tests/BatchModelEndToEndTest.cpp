// A batch process as a user brings it in: the CSV file written by
// reference/batch_model_end_to_end.py (twelve batches through the phases
// Heat, React and Cool) read by the CSV reader, Time marked as the
// maturity, the project's default workset saved as one batch model per
// phase and each fitted automatically; a thirteenth batch imported as a
// second dataset and predicted from the prediction set. The file is saved,
// closed and read back by a second run of this program, which reports the
// aligned scores, their control limits and the predictions it finds; both
// runs must agree with each other and with numpy.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "fileimport/CsvFile.h"
#include "fileimport/MemorySpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSPredictions.h"
#include "project/core/NCProject.h"
#include "project/models/ModelGroupUtilities.h"
#include "project/models/WorksetCreator.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/utilities/BatchConversion.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectHold;
using Values = std::vector<double>;

const char* const kPhases[] = {"Heat", "React", "Cool"};
constexpr int kBatchProcessBatches = 12;

// The environment through which the first run tells the second where the
// project file is and where to write what it reads.
const char kProjectVariable[] = "OZ_BATCH_E2E_PROJECT";
const char kBaseVariable[] = "OZ_BATCH_E2E_BASE";
const char kReportVariable[] = "OZ_BATCH_E2E_REPORT";

// Records "<kind>\t<phase>\t<values...>" as numpy and the second run write them.
using Records = std::map<std::string, std::map<std::string, Values>>;

Records ReadRecords(const std::string& path) {
  Records records;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string kind, phase, field;
    std::getline(fields, kind, '\t');
    std::getline(fields, phase, '\t');
    Values values;
    while (std::getline(fields, field, '\t')) values.push_back(std::stod(field));
    records[kind][phase] = values;
  }
  return records;
}

void WriteRecord(std::ostream& out, const std::string& kind, const std::string& phase, const Values& values) {
  out << kind << '\t' << phase;
  char text[32];
  for (double v : values) {
    std::snprintf(text, sizeof text, "%.9g", v);
    out << '\t' << text;
  }
  out << '\n';
}

Values RowOf(const NCDataMatrix<float>& m, int row) {
  Values values;
  for (int j = 1; row >= 1 && row <= m.SizeRows() && j <= m.SizeColumns(); ++j) values.push_back(m[row][j]);
  return values;
}

Values ValuesOf(const NCDataVector<float>& v) { return Values(v.begin(), v.end()); }

void ExpectNear(const Values& actual, const Values& expected, double tolerance, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " at " << i + 1;
}

std::unique_ptr<MemorySpreadsheetData> ReadBatchProcessTable(const char* file) {
  auto sheet = std::make_unique<MemorySpreadsheetData>();
  CsvFile reader;
  const std::string path = std::string(OZ_TEST_DATA_DIR) + "/" + file;
  EXPECT_EQ(reader.Open(true, path.c_str(), nullptr), 0);
  EXPECT_EQ(reader.Read(sheet.get()), 0);
  return sheet;
}

// The roles guessed for the file, with Time made the maturity.
std::unique_ptr<DatasetComponents> BatchProcessComponents(MemorySpreadsheetData& sheet, NCProject* project) {
  ImportSpec spec;
  spec.AutoFormat(sheet, true, nullptr, 1, 1);
  EXPECT_EQ(spec.GetColType(2), ImportSpec::BatchID);
  EXPECT_EQ(spec.GetColType(3), ImportSpec::PhaseID);
  spec.SetCol(4, ImportSpec::Maturity, false, true);
  return std::unique_ptr<DatasetComponents>(spec.GetDatasetComponents(sheet, true, project, "NA", nullptr));
}

// The batch model of each phase, by phase name.
std::map<std::string, int> PhaseModels(const NCProject& project) {
  std::map<std::string, int> models;
  const std::vector<CString> classes = project.GetClassNames();
  for (int i = 1; i <= project.GetNumModels(); ++i) {
    const int n = project.GetModelNumber(i);
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    if (!info || !info->batchModel || n < 1 || info->classOrPhase < 1 ||
        info->classOrPhase > static_cast<int>(classes.size()))
      continue;
    models[classes[static_cast<std::size_t>(info->classOrPhase - 1)].str()] = n;
  }
  return models;
}

// What a run reads of the phase model n and of its predictions of the
// prediction set: the grid, batch 1's aligned first scores, the average
// and the limits at three standard deviations, the component count, the
// predicted first scores and the predicted maturity of the new batch.
void Report(const NCProject& project, const std::string& phase, int n, std::ostream& out) {
  ProjectionModel* loaded = const_cast<NCProject&>(project).GetModel(n);
  ASSERT_NE(loaded, nullptr) << phase;
  OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> held(loaded);
  const auto* model = dynamic_cast<const NCBatchModel*>(loaded);
  ASSERT_NE(model, nullptr) << phase;
  ASSERT_NE(model->GetBatchAligner(), nullptr);
  WriteRecord(out, "grid", phase, ValuesOf(*model->GetBatchAligner()->GetTimeMaturityVector()));
  WriteRecord(out, "components", phase, {static_cast<double>(model->GetComponents())});
  Values indexes, limits;
  for (int index : model->GetBatchIndexes()) indexes.push_back(index);
  WriteRecord(out, "batchIndexes", phase, indexes);
  WriteRecord(out, "batchNamed", phase, {static_cast<double>(model->GetBatchIndex("b05"))});
  for (int a = 1; a <= model->GetComponents(); ++a) limits.push_back(model->GetT2Crit(a, 0.05f));
  WriteRecord(out, "t2crit", phase, limits);

  // Batch 1, the average and the standard deviation, as the plots ask for them.
  GetProjectDataMatrix matrices(&project, nullptr, false);
  const std::list<int> rows{1, -1, 0};
  const NCDataMatrix<float> aligned = matrices.GetAlignedTMat(n, 1, &rows);
  ASSERT_EQ(aligned.SizeRows(), 3) << phase;
  const Values average = RowOf(aligned, 2), sd = RowOf(aligned, 3);
  Values upper, lower;
  for (std::size_t p = 0; p < average.size(); ++p) {
    upper.push_back(average[p] + 3 * sd[p]);
    lower.push_back(average[p] - 3 * sd[p]);
  }
  WriteRecord(out, "batch1", phase, RowOf(aligned, 1));
  WriteRecord(out, "average", phase, average);
  WriteRecord(out, "upper", phase, upper);
  WriteRecord(out, "lower", phase, lower);
  // The limits the control charts take, and the model's own trajectories,
  // say the same.
  NCDataMatrix<float> chartLimits(0, static_cast<int>(average.size()), -99.0f);
  ASSERT_TRUE(matrices.GetLLLimits(GetProjectDataMatrix::LimitT, n, 1, 1, true, true, chartLimits));
  ASSERT_EQ(chartLimits.SizeRows(), 2);
  ExpectNear(RowOf(chartLimits, 1), average, 1e-6, phase + " limit average");
  ExpectNear(RowOf(chartLimits, 2), sd, 1e-6, phase + " limit SD");
  ExpectNear(ValuesOf(*model->GetAlignedTAverage(1)), average, 1e-6, phase + " model average");
  ExpectNear(ValuesOf(*model->GetAlignedTStdDev(1)), sd, 1e-6, phase + " model SD");
  EXPECT_EQ(model->GetAlignedT(1)->SizeRows(), kBatchProcessBatches) << phase;

  const NCPredictions* predictions = project.GetPredictions(n, true);
  ASSERT_NE(predictions, nullptr) << phase;
  struct Release {
    const NCPredictions* p;
    ~Release() { p->DecrementUseCount(); }
  } release{predictions};
  const auto* pls = dynamic_cast<const NCPLSPredictions*>(predictions);
  ASSERT_NE(pls, nullptr) << phase;
  WriteRecord(out, "predicted", phase, RowOf(predictions->GetT(), 1));
  WriteRecord(out, "predictedMaturity", phase, ValuesOf(pls->GetBatchYValues()));
  const NCDataMatrix<float> alignedNew = matrices.GetAlignedTPSMat(n, 1, nullptr);
  WriteRecord(out, "alignedPredicted", phase, RowOf(alignedNew, 1));
  std::vector<float> points = ProjectUtilities::GetAlignedMaturity(project, n, *predictions->GetObsIDs(), predictions);
  WriteRecord(out, "alignedMaturity", phase, Values(points.begin(), points.end()));
}

void ReportAll(const NCProject& project, std::ostream& out) {
  const std::map<std::string, int> models = PhaseModels(project);
  ASSERT_EQ(models.size(), 3u);
  for (const char* phase : kPhases) {
    ASSERT_EQ(models.count(phase), 1u) << phase;
    ASSERT_NO_FATAL_FAILURE(Report(project, phase, models.at(phase), out));
  }
}

class BatchModelEndToEnd : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override { ASSERT_TRUE(CreateProjectFile("oz-batch-model", "batch_process.otp")); }
  void TearDown() override {
    project = ProjectHold();
    RemoveProjectFile();
  }

  DataSetHold Import(const char* file, const char* name) {
    auto sheet = ReadBatchProcessTable(file);
    // A falling maturity: the time left instead of the time passed.
    if (falling)
      for (int row = 2; row <= sheet->GetNumberOfRows(); ++row) {
        char left[32];
        std::snprintf(left, sizeof left, "%.4f", 100.0 - std::stod(sheet->GetStringData(4, row)));
        sheet->Set(4, row, left);
      }
    // The checks against the project's identifiers need its primary dataset.
    const DataSetHold primary(project->GetDataSet(1));
    std::unique_ptr<DatasetComponents> components =
        BatchProcessComponents(*sheet, primary.Get() != nullptr ? project.Get() : nullptr);
    if (!components) return DataSetHold();
    components->name = name;
    DataSetHold dataSet(project->CreateDataset(components.get(), false));
    if (dataSet.Get() == nullptr) return dataSet;
    if (dataSet->GetBatchInfoVector() == nullptr && components->batchInfo != nullptr)
      dataSet->SetBatchInfoVector(components->batchInfo);
    EXPECT_TRUE(dataSet->Save());
    return dataSet;
  }

  // The imported process with its phase models fitted and the new batch as
  // the prediction set, as a user makes it.
  void Build() {
    ASSERT_TRUE(OpenSource());
    project = projecttest::CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    ASSERT_NE(Import("batch_process.csv", "batch_process").Get(), nullptr);
    ASSERT_TRUE(project->IsBatchProject());
    ASSERT_TRUE(project->HasPhases());

    ProjectUtilities::CreateDefaultWorkset(*project);
    models = PhaseModels(*project);
    ASSERT_EQ(models.size(), 3u);
    for (const auto& [phase, n] : models) {
      ProjectionModel* model = project->GetModel(n);
      ASSERT_NE(model, nullptr) << phase;
      OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> held(model);
      ASSERT_NE(dynamic_cast<NCBatchModel*>(model), nullptr) << phase;
      model->AutoFit(nullptr);
      EXPECT_GE(model->GetComponents(), 1) << phase;
    }

    // The thirteenth batch becomes the prediction set.
    ASSERT_NE(Import("batch_process_new.csv", "new batch").Get(), nullptr);
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
    editor->CreateFromDataset(2);
    editor->Save();
  }

  // The second run: opens the file the first run saved and writes what it
  // reads.
  void ReadAsTheSecondRun(const char* file, const char* base, const char* report) {
    ASSERT_EQ(::mkdir(base, 0700), 0);
    CompoundFileStreamSource second(file, CompoundFileStreamSource::GetTempFolderName(base, file));
    ASSERT_EQ(second.Open(CompoundFileStreamSource::NewFolder, false), CompoundFileStreamSource::NoError);
    {
      ProjectHold reopened = projecttest::OpenedProject(second);
      ASSERT_NE(reopened.Get(), nullptr);
      std::ofstream out(report);
      ASSERT_NO_FATAL_FAILURE(ReportAll(*reopened, out));
    }
    second.Close(CompoundFileStreamSource::DiscardChanges, false);
  }

  // Runs this program once more, only this test, as the second run on the
  // saved file.
  Records ReadInANewProcess() {
    const std::string report = folder + "/report.txt";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv(kProjectVariable, path.c_str(), 1);
      ::setenv(kBaseVariable, (folder + "/second").c_str(), 1);
      ::setenv(kReportVariable, report.c_str(), 1);
      ::execl("/proc/self/exe", "importspec_tests",
              "--gtest_filter=BatchModelEndToEnd.PhaseModelsFitSaveAndReadBackInANewProcess",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    EXPECT_GT(pid, 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second run failed (see its output above)";
    return ReadRecords(report);
  }

  ProjectHold project;
  std::map<std::string, int> models;
  bool falling = false;
};

TEST_F(BatchModelEndToEnd, PhaseModelsFitSaveAndReadBackInANewProcess) {
  const char* file = std::getenv(kProjectVariable);
  const char* base = std::getenv(kBaseVariable);
  const char* report = std::getenv(kReportVariable);
  if (file != nullptr && base != nullptr && report != nullptr) {
    ReadAsTheSecondRun(file, base, report);
    return;
  }
  ASSERT_NO_FATAL_FAILURE(Build());
  std::ostringstream before;
  ASSERT_NO_FATAL_FAILURE(ReportAll(*project, before));
  ASSERT_TRUE(project->Save());
  project = ProjectHold();
  ASSERT_EQ(CloseSourceKeepingChanges(), "");

  const Records second = ReadInANewProcess();
  {
    const std::string file = folder + "/before.txt";
    std::ofstream(file) << before.str();
    const Records first = ReadRecords(file);
    ASSERT_FALSE(first.empty());
    // The reopened file gives back what was fitted and predicted.
    for (const auto& [kind, phases] : first)
      for (const auto& [phase, values] : phases) {
        ASSERT_EQ(second.count(kind), 1u) << kind;
        ASSERT_EQ(second.at(kind).count(phase), 1u) << kind << " " << phase;
        ExpectNear(second.at(kind).at(phase), values, 1e-6, kind + " " + phase + " after reopening");
      }
  }

  const Records expected = ReadRecords(std::string(OZ_TEST_DATA_DIR) + "/batch_process_expected.txt");
  for (const char* phase : kPhases)
    for (const char* kind : {"grid", "batch1", "average", "upper", "lower", "predicted", "predictedMaturity",
                             "alignedPredicted", "alignedMaturity"}) {
      ASSERT_EQ(expected.at(kind).count(phase), 1u);
      ASSERT_EQ(second.count(kind), 1u) << kind;
      ExpectNear(second.at(kind).at(phase), expected.at(kind).at(phase), 1e-4,
                 std::string(kind) + " " + phase + " against numpy");
    }
}

// What each phase model takes from the imported process: the maturity as
// imported and as treated, the treatment, its batches by position and
// name, its T2 limit counted in batches, and aligned distances and fitted
// maturity that follow the options asked for.
TEST_F(BatchModelEndToEnd, PhaseModelsReadTheirMaturityAndBatchesFromTheImport) {
  ASSERT_NO_FATAL_FAILURE(Build());
  const Records expected = ReadRecords(std::string(OZ_TEST_DATA_DIR) + "/batch_process_expected.txt");
  for (const char* phase : kPhases) {
    SCOPED_TRACE(phase);
    ProjectionModel* loaded = project->GetModel(models.at(phase));
    ASSERT_NE(loaded, nullptr);
    OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> held(loaded);
    const auto* model = dynamic_cast<const NCBatchModel*>(loaded);
    ASSERT_NE(model, nullptr);

    ExpectNear(ValuesOf(model->GetBatchYVarDS()), expected.at("raw").at(phase), 1e-5, "raw maturity");
    const Values treated = expected.at("treated").at(phase);
    const ModelPredictionBase& base = *model;
    ExpectNear(ValuesOf(base.GetBatchYVarTreated()), treated, 1e-4, "treated maturity");
    const NCDataMatrix<float> y = base.GetYVariables(true, true);
    ASSERT_EQ(y.SizeColumns(), 1);
    ExpectNear(ValuesOf(y.GetColumn(1)), treated, 1e-4, "Y as in the dataset");
    const BatchYVarTreatment& treatment = model->GetYVarTreatment();
    EXPECT_EQ(treatment.GetTreatment(), BatchYVarTreatment::Shifted | BatchYVarTreatment::Normalized);
    EXPECT_NEAR(treatment.GetNormalizeOffset(), expected.at("treatment").at(phase)[0], 1e-5);
    EXPECT_NEAR(treatment.GetNormalizeScale(), expected.at("treatment").at(phase)[1], 1e-4);

    const NCIntegralVector<int, -99> indexes = model->GetBatchIndexes();
    ASSERT_EQ(indexes.Size(), kBatchProcessBatches);
    for (int b = 1; b <= kBatchProcessBatches; ++b) {
      char name[8];
      std::snprintf(name, sizeof name, "b%02d", b);
      EXPECT_EQ(model->GetBatchIndex(name), b) << name;
      EXPECT_EQ(model->GetBatchName(b).str(), "B" + std::string(name + 1));
      EXPECT_GE(indexes[b], 1);
    }
    EXPECT_EQ(model->GetBatchIndex("B13"), -1) << "a batch of the prediction set only";
    EXPECT_EQ(model->GetBatchIndex("nothing"), -1);
    EXPECT_EQ(model->GetBatchName(13).str(), "");

    for (int a = 1; a <= model->GetComponents(); ++a)
      EXPECT_FLOAT_EQ(model->GetT2Crit(a, 0.05f), NCBatchModel::BatchT2Crit(a, kBatchProcessBatches, 0.05f)) << a;

    // The aligned rows of a series are that series cut per batch and
    // interpolated on the grid.
    std::unique_ptr<NCIntegralVector<int, -99>> beginnings(project->GetBatchImportSettings()->GetBatchBeginnings(
        project->GetObservations(), model->GetObsIDs()));
    ASSERT_NE(beginnings, nullptr);
    ASSERT_EQ(beginnings->Size(), kBatchProcessBatches);
    const NCDataVector<float> maturity = model->GetBatchYVarTreatedValues();
    auto aligned = [&](const NCDataVector<float>& values) {
      return NCBatchModel::AlignBatches(*model->GetBatchAligner(), values, maturity, *beginnings);
    };
    const NCDataMatrix<float>* dmodx = model->GetAlignedDModX(1, TriState::Yes, TriState::No);
    EXPECT_TRUE(*dmodx == aligned(model->GetDModX(1, TriState::No, TriState::Yes)));
    const NCDataMatrix<float> normalised = *dmodx;
    // The entry of the component is recomputed in place for other options.
    EXPECT_EQ(model->GetAlignedDModX(1, TriState::No, TriState::No), dmodx);
    EXPECT_TRUE(*dmodx == aligned(model->GetDModX(1, TriState::No, TriState::No)));
    EXPECT_FALSE(*dmodx == normalised);
    NCDataVector<float> average, sd;
    NCBatchModel::AlignedColumnStatistics(*dmodx, average, sd);
    EXPECT_TRUE(*model->GetAlignedDModXAverage(1, TriState::No, TriState::No) == average);
    EXPECT_TRUE(*model->GetAlignedDModXStdDev(1, TriState::No, TriState::No) == sd);

    const int A = model->GetComponents();
    const NCDataMatrix<float> fitted = model->GetYPred(A, TriState::Yes, TriState::Yes);
    EXPECT_TRUE(*model->GetAlignedYPred(A, TriState::Yes, TriState::Yes) == aligned(fitted.GetColumn(1)));
    const NCDataMatrix<float> scaled = model->GetYPred(A, TriState::No, TriState::No);
    EXPECT_TRUE(*model->GetAlignedYPred(A, TriState::No, TriState::No) == aligned(scaled.GetColumn(1)));

    // The predictions share the model's grid and carry the new batch's
    // treated maturity.
    const NCPredictions* predictions = project->GetPredictions(models.at(phase), true);
    ASSERT_NE(predictions, nullptr);
    struct Release {
      const NCPredictions* p;
      ~Release() { p->DecrementUseCount(); }
    } release{predictions};
    const ModelPredictionBase& predicted = *predictions;
    EXPECT_EQ(predicted.GetBatchAligner(), model->GetBatchAligner());
    ExpectNear(ValuesOf(predicted.GetBatchYVarTreated()), expected.at("predictedMaturity").at(phase), 1e-4,
               "predicted maturity");
  }
}

// A batch left out of the Heat workset: the model's batches, their names
// and positions, its T2 limit and its trajectories count the eleven it has.
TEST_F(BatchModelEndToEnd, ABatchLeftOutOfThePhaseWorkset) {
  ASSERT_NO_FATAL_FAILURE(Build());
  const int heat = models.at("Heat");
  const WorksetSpec* own = project->GetWSSpec(heat);
  ASSERT_NE(own, nullptr);
  WorksetCreator::ConstWorksetHold ownHold(own);
  WorksetCreator::WorksetHold copy(new WorksetSpec(*own));
  ASSERT_TRUE(copy->ExcludeBatch(3));
  WorksetCreator creator(copy, ownHold, *project, WorksetCreator::CopyWorkset, 1, ModelTypeE::InvalidType);
  ASSERT_TRUE(creator.Execute());
  const int n = copy->GetModelNumber();
  ASSERT_GT(n, 0);
  ASSERT_NE(n, heat);
  ProjectionModel* loaded = project->GetModel(n);
  ASSERT_NE(loaded, nullptr);
  OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> held(loaded);
  auto* model = dynamic_cast<NCBatchModel*>(loaded);
  ASSERT_NE(model, nullptr);
  model->AutoFit(nullptr);
  ASSERT_GE(model->GetComponents(), 1);

  constexpr int kept = kBatchProcessBatches - 1;
  const NCIntegralVector<int, -99> indexes = model->GetBatchIndexes();
  ASSERT_EQ(indexes.Size(), kept);
  for (int k = 1; k <= kept; ++k) {
    const int b = k < 3 ? k : k + 1;
    char name[8];
    std::snprintf(name, sizeof name, "B%02d", b);
    EXPECT_EQ(model->GetBatchName(k).str(), name) << k;
    EXPECT_EQ(model->GetBatchIndex(name), k) << name;
    EXPECT_EQ(indexes[k], b) << "its place in the project's batch names";
  }
  EXPECT_EQ(model->GetBatchIndex("B03"), -1);
  EXPECT_FLOAT_EQ(model->GetT2Crit(1, 0.05f), NCBatchModel::BatchT2Crit(1, kept, 0.05f));
  EXPECT_EQ(model->GetAlignedT(1)->SizeRows(), kept);
  EXPECT_EQ(model->GetBatchYVarDS().Size(), model->SizeObservations());
  // The raw maturity of each kept observation is its own.
  const Records expected = ReadRecords(std::string(OZ_TEST_DATA_DIR) + "/batch_process_expected.txt");
  const Values& all = expected.at("raw").at("Heat");
  Values keptRaw;
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings(project->GetBatchImportSettings()->GetBatchBeginnings(
      project->GetObservations(), model->GetObsIDs()));
  ASSERT_NE(beginnings, nullptr);
  ASSERT_EQ(beginnings->Size(), kept);
  {
    ProjectionModel* whole = project->GetModel(heat);
    ASSERT_NE(whole, nullptr);
    OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> wholeHeld(whole);
    std::unique_ptr<NCIntegralVector<int, -99>> wholeStarts(project->GetBatchImportSettings()->GetBatchBeginnings(
        project->GetObservations(), whole->GetObsIDs()));
    ASSERT_NE(wholeStarts, nullptr);
    for (int i = 1; i <= static_cast<int>(all.size()); ++i)
      if (i < (*wholeStarts)[3] || i >= (*wholeStarts)[4]) keptRaw.push_back(all[static_cast<std::size_t>(i - 1)]);
  }
  ExpectNear(ValuesOf(model->GetBatchYVarDS()), keptRaw, 1e-5, "raw maturity without B03");
}

// The same process with a falling maturity (100 less the time): the grids
// run downwards, and shifting, normalising, fitting and aligning give the
// mirror image of the rising case that numpy computed, the predictions
// included; the grid points the new batch falls on are still listed from
// the smallest.
TEST_F(BatchModelEndToEnd, AFallingMaturityGivesTheMirrorImage) {
  falling = true;
  ASSERT_NO_FATAL_FAILURE(Build());
  std::ostringstream report;
  ASSERT_NO_FATAL_FAILURE(ReportAll(*project, report));
  const std::string file = folder + "/falling.txt";
  std::ofstream(file) << report.str();
  const Records read = ReadRecords(file);
  const Records expected = ReadRecords(std::string(OZ_TEST_DATA_DIR) + "/batch_process_expected.txt");
  for (const char* phase : kPhases) {
    ProjectionModel* loaded = project->GetModel(models.at(phase));
    ASSERT_NE(loaded, nullptr);
    OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> held(loaded);
    EXPECT_FALSE(loaded->GetBatchAligner()->IsAscending()) << phase;
    // upper and lower change places in the mirror.
    const std::map<std::string, std::string> mirrored = {{"grid", "grid"},
                                                         {"batch1", "batch1"},
                                                         {"average", "average"},
                                                         {"upper", "lower"},
                                                         {"lower", "upper"},
                                                         {"predicted", "predicted"},
                                                         {"predictedMaturity", "predictedMaturity"},
                                                         {"alignedPredicted", "alignedPredicted"}};
    for (const auto& [kind, from] : mirrored) {
      Values negated;
      for (double v : expected.at(from).at(phase)) negated.push_back(-v);
      ExpectNear(read.at(kind).at(phase), negated, 1e-4, kind + " " + phase + " falling");
    }
    Values points;
    for (double v : expected.at("alignedMaturity").at(phase)) points.insert(points.begin(), -v);
    ExpectNear(read.at("alignedMaturity").at(phase), points, 1e-4, std::string("alignedMaturity ") + phase);
  }
}

}  // namespace
