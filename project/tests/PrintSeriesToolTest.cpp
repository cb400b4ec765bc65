// The developer tool ozprintseries end to end: a PLS model of the public
// oliveoil table saved in a project file, the file closed, and the scores,
// distances, T2, VIP and fitted responses printed by the tool as CSV. The
// printed values equal the matrix accessor's and the reference script's
// (reference/series_tool_oliveoil.py); the columns are the workset's
// observations with their classes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/projection/OnionModel.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/PrintSeriesToolSupport.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ReferenceData.h"
#include "streams/compound/CompoundFile.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using Matrix = NCDataMatrix<float>;

using projecttest::ParsePrinted;
using projecttest::PrintedSeries;
using projecttest::RunPrintSeries;
using projecttest::ToolRun;

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PrintSeriesToolTest : public projecttest::ProjectInFileTest {
 protected:
  PrintSeriesToolTest() : ProjectInFileTest("oz-print-series", "Olive oils.otp", false) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProjectInFileTest::SetUp());
    auto parts = projecttest::OliveOilParts("OliveOil");
    ASSERT_NE(parts, nullptr);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Greek, Italian and Spanish oils as classes 1, 2 and 3.
    NCIntegralVector<int, -99> classes;
    for (int row = 1; row <= 16; ++row) classes.push_back(row <= 5 ? 1 : row <= 10 ? 2 : 3);
    plsNumber = projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel,
                                                 [&classes](WorksetSpec& spec) { spec.SetClasses(&classes); });
    ASSERT_GT(plsNumber, 0);
    ProjectionModel* model = project->GetModel(plsNumber);
    ASSERT_NE(model, nullptr);
    auto* onion = dynamic_cast<OnionModel*>(model);
    for (int a = 1; onion != nullptr && a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    project->ComponentsChanged(plsNumber);
    model->DecrementUseCount();
  }

  // Saves and closes the project with its file, so that the tool reads what
  // was fitted.
  void CloseForTool() {
    ASSERT_TRUE(project->Save());
    CloseProject();
    ASSERT_EQ(CloseSourceKeepingChanges(), "");
  }

  int plsNumber = 0;
};

TEST_F(PrintSeriesToolTest, PrintsTheMainSeriesOfAPLSModelAsTheAccessorsComputeThem) {
  const std::map<std::string, Matrix> reference =
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_tool_oliveoil.txt"));
  ASSERT_EQ(reference.size(), 5u) << "reference/series_tool_oliveoil.py writes five matrices";
  const std::list<int> both{1, 2};
  std::map<std::string, std::unique_ptr<Matrix>> accessor;
  {
    const GetProjectDataMatrix matrices(project.Get(), nullptr, false);
    accessor["T"] = matrices.GetTMatrix(plsNumber, &both);
    accessor["DModX"] = matrices.GetDModXMatrix(plsNumber, &both, TriState::FollowOptions, TriState::FollowOptions);
    accessor["T2"] = matrices.GetT2Matrix(plsNumber, &both);
    accessor["VIP"] = matrices.GetVIPMatrix(plsNumber, &both, TriState::No);
    accessor["YPred"] = matrices.GetYPredMatrix(plsNumber, 2, TriState::Yes, TriState::Yes, nullptr);
  }
  ASSERT_NO_FATAL_FAILURE(CloseForTool());
  const std::string M = "M" + std::to_string(plsNumber);
  const projecttest::CsvTable table = projecttest::ReadCsvTable(projecttest::TestDataFile("oliveoil.csv"));

  struct Case {
    std::string series, components, reference;
    std::vector<std::string> labels;
    bool observationColumns;
    bool anySign;
  };
  const std::vector<Case> cases{
      {"T", "1,2", "T", {M + ".t[1]", M + ".t[2]"}, true, true},
      {"DModX", "1,2", "DMODX", {M + ".DModX[1](Norm)", M + ".DModX[2](Norm)"}, true, false},
      {"T2", "1,2", "T2", {M + ".T2[1]", M + ".T2[2]"}, true, false},
      {"VIP", "1,2", "VIP", {M + ".VIP[1]", M + ".VIP[2]"}, false, false},
      {"YPred", "2", "YPRED", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series);
    const ToolRun run = RunPrintSeries({path, c.series, std::to_string(plsNumber), c.components});
    ASSERT_EQ(run.status, 0) << run.output;
    const PrintedSeries printed = ParsePrinted(run.output);
    if (!c.labels.empty()) {
      EXPECT_EQ(printed.labels, c.labels);
    }
    projecttest::ExpectMatrixNear(printed.values, *accessor.at(c.series), 1e-6, false, "as the accessor");
    // The reference's components may point the other way.
    for (int i = 1; i <= printed.values.SizeRows(); ++i) {
      const Matrix expected = projecttest::RowsOf(reference.at(c.reference), {i});
      const Matrix actual = projecttest::RowsOf(printed.values, {i});
      projecttest::ExpectMatrixNear(actual, expected, 1e-4, c.anySign, c.reference + " row " + std::to_string(i));
    }
    if (c.observationColumns) {
      EXPECT_EQ(printed.columns, table.names);
      const std::vector<std::string> classes{"1", "1", "1", "1", "1", "2", "2", "2", "2", "2",
                                             "3", "3", "3", "3", "3", "3"};
      EXPECT_EQ(printed.classes, classes);
    } else {
      EXPECT_EQ(printed.columns, (std::vector<std::string>{"Acidity", "Peroxide", "K232", "K270", "DK"}));
    }
  }
}

TEST_F(PrintSeriesToolTest, RefusesUnknownSeriesModelsAndFilesWithAMessage) {
  ASSERT_NO_FATAL_FAILURE(CloseForTool());
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const std::vector<Case> cases{
      {{path, "Nonsense", "1"}, 2, "unknown series Nonsense"},
      {{path, "T", "9"}, 1, "Model 9 does not exist."},
      {{path + ".missing", "T", "1"}, 1, "no project file"},
      {{path, "T", "one"}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunPrintSeries(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[1];
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // Told once: not by the project as well as by the tool.
    EXPECT_EQ(run.errors.find(c.message), run.errors.rfind(c.message)) << run.errors;
  }
}

// A model whose stored record is damaged is reported as a model that could
// not be read, not as one that does not exist; the file is not changed.
TEST_F(PrintSeriesToolTest, ModelWhoseStreamCannotBeReadIsReportedSo) {
  const std::string stream = project->GetStreamName(NCProjectBase::ModelStream, plsNumber).GetString();
  ASSERT_NO_FATAL_FAILURE(CloseForTool());
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_TRUE(file.Exists(stream.c_str())) << stream;
    std::unique_ptr<std::iostream> out(file.GetIOStream(stream.c_str(), "wb"));
    ASSERT_NE(out, nullptr);
    *out << std::string(700, '\x7f');
    out.reset();
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  const std::string before = ReadFileBytes(path);
  const ToolRun run = RunPrintSeries({path, "T", std::to_string(plsNumber)});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("could not be read"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("does not exist"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFileBytes(path), before);
}

// A damaged or foreign file is refused with the reason, whether the file
// does not open as a compound file or opens but holds no readable project.
TEST_F(PrintSeriesToolTest, DamagedProjectFilesAreRefusedWithTheirReason) {
  ASSERT_NO_FATAL_FAILURE(CloseForTool());
  const std::string whole = ReadFileBytes(path);
  ASSERT_GT(whole.size(), 8192u);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> reasons;  // one of them appears
  };
  const std::vector<Case> cases{
      {"empty.otp", "", {"holds no project"}},
      {"truncated.otp", whole.substr(0, whole.size() / 2 + 100), {"cut short"}},
      {"zeros.otp", std::string(whole.size(), '\0'), {"not a project file"}},
      {"blocks.otp", whole.substr(0, 4096), {"holds no project", "corrupt", "damaged"}},
  };
  for (const Case& c : cases) {
    const std::string file = folder + "/" + c.name;
    WriteFileBytes(file, c.bytes);
    const ToolRun run = RunPrintSeries({file, "T", "1"});
    EXPECT_EQ(run.status, 1) << c.name;
    bool found = false;
    for (const std::string& reason : c.reasons) found = found || run.errors.find(reason) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": " << run.errors;
    EXPECT_EQ(run.errors.find(": \n"), std::string::npos) << "a reason follows every colon: " << run.errors;
  }
}

}  // namespace
