// The primary dataset's values let go while a fit runs on its workset's
// copy: nothing in the fit reads them back, and the project saved and
// opened afterwards holds the same dataset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "model/cache/MatrixCache.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSModel.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/pca/NCPCModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "platform/ncutil/NCError.h"
#include "project/tests/ProjectTestSupport.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::OpenedProject;
using projecttest::ProjectHold;

void ExpectSameTable(const NCDataMatrix<float>& got, const NCDataMatrix<float>& want) {
  ASSERT_EQ(got.SizeRows(), want.SizeRows());
  ASSERT_EQ(got.SizeColumns(), want.SizeColumns());
  EXPECT_EQ(got.GetNumMisVal(), want.GetNumMisVal());
  for (int r = 1; r <= want.SizeRows(); ++r)
    for (int c = 1; c <= want.SizeColumns(); ++c) EXPECT_EQ(got[r][c], want[r][c]) << r << "," << c;
}

// A new project that fits without cross-validation, with the small table
// (one cell missing) as its dataset 1.
DataSetHold SmallTableInNewProject(ProjectHold& project, MemoryStreamSource& source) {
  project = CreatedProject(source);
  if (project.Get() == nullptr) return DataSetHold();
  NCModelOptions options = *project->GetProjectModelOptions();
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  auto parts = projecttest::SmallTableParts();
  (*parts->data)(3, 2, NCMisVal<float>);
  return DataSetHold(project->CreateDataset(parts.get(), false));
}

TEST(ProjectDataSetRelease, TheFitRunsWithoutTheValuesAndTheSavedProjectHoldsTheSameDataset) {
  MemoryStreamSource source;
  NCDataMatrix<float> original;
  std::string storedRecord;
  {
    ProjectHold project;
    DataSetHold dataSet = SmallTableInNewProject(project, source);
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_FALSE(dataSet->IsDirty());
    original = NCDataMatrix<float>(*dataSet->GetData());
    original.ForceUnlink();
    storedRecord = source.Streams().at("ncdataset1");

    // The workset's blocks keep copies that share the table's storage.
    ASSERT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 1);
    project->ReleaseKeptPrimaryDataSet();
    EXPECT_FALSE(dataSet->HasValuesInMemory());

    ProjectionModel* model = project->GetModel(1);
    ASSERT_NE(model, nullptr);
    dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
    EXPECT_GE(model->GetComponents(), 1);
    model->DecrementUseCount();
    EXPECT_FALSE(dataSet->HasValuesInMemory());

    ASSERT_TRUE(project->Save());
    // The record was not rewritten from a half-read table.
    EXPECT_EQ(source.Streams().at("ncdataset1"), storedRecord);
    ExpectSameTable(*dataSet->GetData(), original);
    project->RemoveProject();
  }
  ProjectHold reopened = OpenedProject(source);
  ASSERT_NE(reopened.Get(), nullptr);
  DataSetHold dataSet(reopened->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  ExpectSameTable(*dataSet->GetData(), original);
  dataSet = DataSetHold();
  reopened->RemoveProject();
}

// New project options may change what any derived result would be: the
// matrices a live model keeps are dropped, and the project lets go of the
// primary dataset it kept loaded (a dataset with unsaved changes stays).
TEST(ProjectDataSetRelease, NewProjectOptionsEmptyTheLiveModelsMatricesAndLetTheKeptDatasetGo) {
  MemoryStreamSource source;
  ProjectHold project;
  DataSetHold dataSet = SmallTableInNewProject(project, source);
  ASSERT_NE(dataSet.Get(), nullptr);
  ASSERT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 1);
  ProjectionModel* model = project->GetModel(1);
  ASSERT_NE(model, nullptr);
  dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
  ASSERT_GE(model->GetComponents(), 1);
  const MatrixID leverages(0, MatrixID::XLeverages, 0);
  model->GetOLevX();
  ASSERT_NE(model->GetCachedMatrix(leverages), nullptr) << "the project keeps derived matrices";
  project->SetProjectOptions(*project->GetProjectOptions());
  EXPECT_EQ(model->GetCachedMatrix(leverages), nullptr);
  model->DecrementUseCount();
  dataSet = DataSetHold();
  ASSERT_TRUE(project->Save());
  project->RemoveProject();
  project = ProjectHold();

  // Read from its stream, dataset 1 is kept loaded by the project.
  ProjectHold reopened = OpenedProject(source);
  ASSERT_NE(reopened.Get(), nullptr);
  dataSet = DataSetHold(reopened->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  ASSERT_EQ(dataSet->GetUseCount(), 2) << "this test's hold and the project's";
  reopened->SetProjectOptions(*reopened->GetProjectOptions());
  EXPECT_EQ(dataSet->GetUseCount(), 1) << "the project no longer keeps dataset 1";
  dataSet = DataSetHold();
  reopened->RemoveProject();
}

// A dataset asked to let its values go once piped does so as the pipe's
// front takes its table; the pipe then scales that table alone, and the
// model fitted on it is the one fitted beside a dataset that kept them.
TEST(ProjectDataSetRelease, APipeTakingTheTableOfADatasetAskedToLetGoFitsTheSameModel) {
  struct Fitted {
    NCDataMatrix<float> scores;
    float r2xCum = 0;
    bool valuesInMemoryAfterThePipe = true;
  };
  NCDataMatrix<float> original;
  const auto fit = [&original](bool ask) {
    Fitted out;
    MemoryStreamSource source;
    ProjectHold project;
    DataSetHold dataSet = SmallTableInNewProject(project, source);
    EXPECT_NE(dataSet.Get(), nullptr);
    if (dataSet.Get() == nullptr) return out;
    original = NCDataMatrix<float>(*dataSet->GetData());
    original.ForceUnlink();
    project->LetPrimaryValuesGoOncePiped(ask);
    EXPECT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 1);
    project->LetPrimaryValuesGoOncePiped(false);
    out.valuesInMemoryAfterThePipe = dataSet->HasValuesInMemory();
    ProjectionModel* model = project->GetModel(1);
    EXPECT_NE(model, nullptr);
    if (model != nullptr) {
      dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
      out.scores = model->GetT();
      out.scores.ForceUnlink();
      out.r2xCum = model->GetR2XCum(model->GetComponents());
      model->DecrementUseCount();
    }
    // Read back (or kept), the dataset is the table it was made of.
    ExpectSameTable(*dataSet->GetData(), original);
    dataSet = DataSetHold();
    project->RemoveProject();
    return out;
  };
  const Fitted kept = fit(false);
  const Fitted letGo = fit(true);
  EXPECT_TRUE(kept.valuesInMemoryAfterThePipe);
  EXPECT_FALSE(letGo.valuesInMemoryAfterThePipe);
  ASSERT_GE(kept.scores.SizeColumns(), 1);
  ExpectSameTable(letGo.scores, kept.scores);
  EXPECT_EQ(letGo.r2xCum, kept.r2xCum);
}

// The record of a PLS fit brought up to date takes the responses' own values
// from the dataset: from its stored record, the two response columns alone,
// while the values are let go, with the bits the values in memory give
// (every component's residual standard deviation and SSY), and the table
// stays out of memory.
TEST(ProjectDataSetRelease, AFitsRecordTakesTheResponsesFromTheStoredDatasetWithTheBitsOfTheValues) {
  struct Recorded {
    std::vector<std::uint32_t> bits;
    NCDataMatrix<float> responses;
    bool valuesInMemoryAfter = true;
  };
  NCDataMatrix<float> original;
  const auto fit = [&original](bool letGo) {
    Recorded out;
    MemoryStreamSource source;
    ProjectHold project = CreatedProject(source);
    EXPECT_NE(project.Get(), nullptr);
    if (project.Get() == nullptr) return out;
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = false;
    project->SetProjectModelOptions(options);
    auto parts = projecttest::SmallTableParts();
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    (*parts->variables)[2]->SetVariableBlock(VariableInfo::YIncluded);
    (*parts->data)(5, 3, NCMisVal<float>);
    (*parts->data)(8, 2, NCMisVal<float>);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    EXPECT_NE(dataSet.Get(), nullptr);
    if (dataSet.Get() == nullptr) return out;
    original = NCDataMatrix<float>(*dataSet->GetData());
    original.ForceUnlink();
    EXPECT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel), 1);
    if (letGo) {
      project->ReleaseKeptPrimaryDataSet();
      EXPECT_FALSE(dataSet->HasValuesInMemory());
    }
    ProjectionModel* model = project->GetModel(1);
    auto* pls = dynamic_cast<NCPLSModel*>(model);
    EXPECT_NE(pls, nullptr);
    if (pls != nullptr) {
      pls->FitComponents(2, nullptr);
      EXPECT_EQ(pls->GetComponents(), 2);
      out.responses = pls->GetYVariables(true, true);
      out.responses.ForceUnlink();
    }
    if (model != nullptr) model->DecrementUseCount();
    out.valuesInMemoryAfter = dataSet->HasValuesInMemory();
    std::unique_ptr<ModelInfo> record(project->GetModelInfo(1));
    EXPECT_TRUE(record);
    if (record) {
      EXPECT_EQ(record->yResStdDev.Size(), 3);
      for (const NCDataVector<float>* values : {&record->yResStdDev, &record->ssY})
        for (int c = 1; c <= values->Size(); ++c) {
          EXPECT_NE((*values)[c], -99.0f) << c;
          const float value = (*values)[c];
          std::uint32_t bits = 0;
          std::memcpy(&bits, &value, sizeof bits);
          out.bits.push_back(bits);
        }
    }
    dataSet = DataSetHold();
    project->RemoveProject();
    return out;
  };
  const Recorded inMemory = fit(false);
  const Recorded letGo = fit(true);
  EXPECT_TRUE(inMemory.valuesInMemoryAfter);
  EXPECT_FALSE(letGo.valuesInMemoryAfter);
  ASSERT_EQ(inMemory.bits.size(), 6u);
  EXPECT_EQ(letGo.bits, inMemory.bits);
  // The responses are the dataset's columns A and C as they stand.
  for (const Recorded* r : {&inMemory, &letGo}) {
    ASSERT_EQ(r->responses.SizeRows(), 12);
    ASSERT_EQ(r->responses.SizeColumns(), 2);
    for (int i = 1; i <= 12; ++i) {
      EXPECT_EQ(r->responses[i][1], original[i][1]) << i;
      EXPECT_EQ(r->responses[i][2], original[i][3]) << i;
    }
  }
}

TEST(ProjectDataSetRelease, AnEditedDatasetKeepsItsValues) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  auto parts = projecttest::SmallTableParts();
  DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  ASSERT_TRUE(dataSet->SetValue(2, 2, 4.25f, false, false));
  project->ReleaseKeptPrimaryDataSet();
  EXPECT_TRUE(dataSet->HasValuesInMemory());
  EXPECT_EQ((*dataSet->GetData())[2][2], 4.25f);
  dataSet = DataSetHold();
  project->RemoveProject();
}

// Keeps the order in which streams were opened, reading or writing.
class OpenOrderStreamSource : public MemoryStreamSource {
 public:
  std::istream* GetIStream(const char* name) const override {
    opened.push_back(std::string("read ") + name);
    return MemoryStreamSource::GetIStream(name);
  }
  std::ostream* GetOStream(const char* name) const override {
    opened.push_back(std::string("write ") + name);
    if (refused == name) return nullptr;
    return MemoryStreamSource::GetOStream(name);
  }
  mutable std::vector<std::string> opened;
  std::string refused;  // a stream that cannot be written
};

TEST(ProjectDataSetRelease, AnAnnouncedFitReadsTheStoredResponsesOnceBeforeItsSave) {
  // Tall enough for the deflations to go on a team of four. The record
  // after the save takes the responses from the stored dataset; the fit
  // reads them while it works, once, and the record keeps its bits.
  constexpr int kRows = 3000, kColumns = 300;
  std::vector<projecttest::Column> columns{{"y", {}}};
  std::vector<std::string> names;
  for (int k = 1; k < kColumns; ++k) names.push_back("x" + std::to_string(k));
  for (const std::string& name : names) columns.push_back({name.c_str(), {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  std::uint32_t state = 12345u;
  const auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
  };
  for (int i = 1; i <= kRows; ++i) {
    ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    const float t1 = noise() * 4.0f, t2 = noise() * 2.0f;
    std::vector<float> row{3.0f * t1 - t2 + 0.1f * noise() + 20.0f};
    for (int k = 1; k < kColumns; ++k) row.push_back(t1 * static_cast<float>(k % 7) + t2 * static_cast<float>(k % 5) + noise());
    values.push_back(row);
  }
  std::vector<std::uint32_t> recordBits[2];
  for (int threads : {1, 4}) {
    NCMultiThreading::ThreadingControl::SetNumberOfProcessors(threads);
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(threads > 1);
    OpenOrderStreamSource source;
    ProjectHold project = CreatedProject(source);
    ASSERT_NE(project.Get(), nullptr);
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    auto parts = projecttest::Parts("Tall", columns, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel), 1);
    project->ReleaseKeptPrimaryDataSet();
    ASSERT_FALSE(dataSet->HasValuesInMemory());
    ProjectionModel* model = project->GetModel(1);
    auto* pls = dynamic_cast<NCPLSModel*>(model);
    ASSERT_NE(pls, nullptr);
    source.opened.clear();
    pls->FitComponents(3, nullptr);
    EXPECT_EQ(pls->GetComponents(), 3);
    const std::string dataSetStream = project->GetStreamName(NCProjectBase::DataSetStream, 1).GetString();
    const std::string modelStream = project->GetStreamName(NCProjectBase::ModelStream, 1).GetString();
    std::vector<std::size_t> reads, saves;
    for (std::size_t k = 0; k < source.opened.size(); ++k) {
      if (source.opened[k] == "read " + dataSetStream) reads.push_back(k);
      if (source.opened[k] == "write " + modelStream) saves.push_back(k);
    }
    ASSERT_EQ(reads.size(), 1u) << threads << " threads";
    ASSERT_EQ(saves.size(), 1u) << threads << " threads";
    EXPECT_LT(reads[0], saves[0]) << threads << " threads: the responses are read before the model is written";

    // The record the fit left, against one made afresh from the model.
    std::unique_ptr<ModelInfo> record(project->GetModelInfo(1));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->yResStdDev.Size(), 4);
    ModelInfo afresh(*record);
    afresh.UpdateModelInfo(pls);
    for (int c = 1; c <= 4; ++c) {
      const float value = record->yResStdDev[c], again = afresh.yResStdDev[c];
      EXPECT_NE(value, -99.0f) << c;
      EXPECT_EQ(std::memcmp(&value, &again, sizeof value), 0) << threads << " threads, " << c;
      std::uint32_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      recordBits[threads == 1 ? 0 : 1].push_back(bits);
    }
    EXPECT_TRUE(afresh == *record) << threads << " threads";

    // A quiet fit reads nothing for a record it does not make.
    source.opened.clear();
    pls->FitComponents(4, nullptr, true);
    EXPECT_EQ(pls->GetComponents(), 4);
    for (const std::string& event : source.opened) EXPECT_NE(event, "read " + dataSetStream);

    // A model that cannot be written fails the fit with its own error,
    // whether the record's predictions were formed beside the write or not.
    source.refused = modelStream;
    bool failed = false;
    try {
      pls->FitComponents(5, nullptr);
    } catch (const NCError& error) {
      failed = true;
      EXPECT_STREQ(error.Why(), "Could not save the model.") << threads << " threads";
    }
    EXPECT_TRUE(failed) << threads << " threads";
    source.refused.clear();
    model->DecrementUseCount();
    dataSet = DataSetHold();
    project->RemoveProject();
  }
  NCMultiThreading::ThreadingControl::Reset();
  EXPECT_EQ(recordBits[0], recordBits[1]) << "the same record on one thread and on four";
}

}  // namespace
