#pragma once
// PCA models on a project kept in a real project file: the model list of
// ModelFileProject making PCA models, a dataset from a table of values,
// a default workset stored as model 1, and a stream source that counts the
// writes of each stream.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/pca/NCPCModel.h"
#include "model/tests/ModelProjectSupport.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace pcatest {

// Counts the output streams asked for, by name, then passes on.
class CountingStreamSource : public modeltest::FailingStreamSource {
public:
  using FailingStreamSource::FailingStreamSource;
  std::ostream* GetOStream(const char* name) const override {
    ++const_cast<CountingStreamSource*>(this)->writes[name];
    return FailingStreamSource::GetOStream(name);
  }
  std::map<std::string, int> writes;
};

// The model list making PCA models.
class PCAFileProject : public modeltest::ModelFileProject {
public:
  using ModelFileProject::ModelFileProject;

protected:
  ProjectionModel* CreateModel(const ModelInfo&, int number) override {
    ++modelsCreated;
    return new NCPCModel(number, this, GetProjectModelOptions());
  }
};

struct ReleaseModel {
  void operator()(const ProjectionModel* model) const { model->DecrementUseCount(); }
};
using PCAHold = std::unique_ptr<NCPCModel, ReleaseModel>;

// The table of R's USArrests as the committed CSV holds it (50 x 4).
inline NCDataMatrix<float> USArrestsTable() {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/usarrests.csv");
  std::string line;
  std::getline(in, line);
  NCDataMatrix<float> values(0, 4, 0.0f);
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string cell;
    std::getline(fields, cell, ',');
    NCDataVector<float> row(4, 0.0f);
    for (int k = 1; k <= 4 && std::getline(fields, cell, ','); ++k) row(k, std::stof(cell));
    values.push_back(row);
  }
  return values;
}

class PCAProjectFixture : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-pca", "pca.otp"));
    Open();
  }

  void TearDown() override {
    project.reset();
    if (dataSet != nullptr) dataSet->DecrementUseCount();
    dataSet = nullptr;
    files.SetSource(nullptr);
    RemoveProjectFile();
  }

  void Open() {
    ASSERT_TRUE(OpenSource());
    counting = std::make_unique<CountingStreamSource>(source.get());
    files.SetSource(source.get());
    project = std::make_unique<PCAFileProject>(files);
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

  // Dataset 1 of the values, variables V1.., observations O1.., all X.
  void MakeDataSet(const NCDataMatrix<float>& values) {
    NCIntegralVector<unsigned long, 0> variables, observations;
    for (int k = 1; k <= values.SizeColumns(); ++k)
      variables.push_back(datasettest::AddVariable(files, ("V" + std::to_string(k)).c_str()));
    for (int i = 1; i <= values.SizeRows(); ++i)
      observations.push_back(datasettest::AddObservation(files, ("O" + std::to_string(i)).c_str()));
    NCDataMatrix<float> copy = values;
    dataSet = new NCDataSet(&files, "Data", 1, &copy, &observations, &variables, "", nullptr, nullptr, false);
    files.dataSets[1] = dataSet;
  }

  // The default PCA workset of dataset 1 stored as a model; its number.
  int SaveWorkset() {
    WorksetSpec* spec = new WorksetSpec(dataSet, nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PCA_X, true, true, false);
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) {
      spec->DecrementUseCount();
      return 0;
    }
    piped = std::make_unique<PSData>(*data);
    const bool saved = project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::PCA_X, false, 0);
    const int number = spec->GetModelNumber();
    pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }

  PCAHold Model(int number) {
    ProjectionModel* model = project->GetModel(number);
    return PCAHold(dynamic_cast<NCPCModel*>(model));
  }

  std::string StreamBytes(const char* name) const {
    std::unique_ptr<std::istream> in(source->GetIStream(name));
    if (!in) return std::string();
    std::ostringstream bytes;
    bytes << in->rdbuf();
    return bytes.str();
  }

  NCModelOptions options;
  FileProject files;
  std::unique_ptr<CountingStreamSource> counting;
  std::unique_ptr<PCAFileProject> project;
  NCDataSet* dataSet = nullptr;
  std::unique_ptr<PSData> piped;
};

// |a| = |b| element by element within tolerance, and one sign per row.
inline void ExpectRowsEqualUpToSign(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b, int rows,
                                    double tolerance) {
  ASSERT_GE(a.SizeRows(), rows);
  ASSERT_GE(b.SizeRows(), rows);
  ASSERT_EQ(a.SizeColumns(), b.SizeColumns());
  for (int r = 1; r <= rows; ++r) {
    double dot = 0;
    for (int k = 1; k <= a.SizeColumns(); ++k) dot += static_cast<double>(a[r][k]) * b[r][k];
    const double sign = dot < 0 ? -1.0 : 1.0;
    for (int k = 1; k <= a.SizeColumns(); ++k)
      EXPECT_NEAR(a[r][k], sign * b[r][k], tolerance) << "row " << r << " column " << k;
  }
}

}  // namespace pcatest
