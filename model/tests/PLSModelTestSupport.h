#pragma once
// PLS models on a project kept in a real project file: the model list of
// ModelFileProject making PLS models, a dataset from a table whose first
// columns are the responses, and a default workset of it stored as model 1.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/opls/NCOPLSModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/tests/ModelFileFixture.h"
#include "model/tests/ModelProjectSupport.h"
#include "model/tests/PCATestSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WorksetSpec.h"

namespace plstest {

class PLSFileProject : public modeltest::ModelFileProject {
public:
  using ModelFileProject::ModelFileProject;

protected:
  ProjectionModel* CreateModel(const ModelInfo& info, int number) override {
    ++modelsCreated;
    const auto kind = ModelTypeE::ToModel(static_cast<ModelTypeE::CombinedType>(info.modelType));
    if (kind == ModelTypeE::OPLS) return new NCOPLSModel(number, this, GetProjectModelOptions());
    if (kind == ModelTypeE::O2PLS) return new NCO2PLSModel(number, this, GetProjectModelOptions());
    return new NCPLSModel(number, this, GetProjectModelOptions(), false);
  }
};

using PLSHold = std::unique_ptr<NCPLSModel, pcatest::ReleaseModel>;

// R's "gasoline" as the committed CSV holds it: octane, then 401 NIR
// absorbances, one sample a row (60 rows).
inline NCDataMatrix<float> GasolineTable() { return modeltest::ReadCsvTable("gasoline.csv", 402, 0); }

class PLSProjectFixture : public modeltest::ModelFileFixture<NCPLSModel, PLSFileProject, ModelTypeE::PLSModel> {
protected:
  PLSProjectFixture() : ModelFileFixture("oz-pls", "pls.otp") {}

  // A model of the table with the first yColumns as responses and
  // cross-validation as given.
  PLSHold TableModel(const NCDataMatrix<float>& values, int yColumns, bool crossValidate) {
    return TableModelAs<NCPLSModel>(values, yColumns, crossValidate, ModelTypeE::PLSModel);
  }

  // Model number as the class M; null, holding no use, when it is another.
  template <class M>
  std::unique_ptr<M, pcatest::ReleaseModel> ModelAs(int number) {
    ProjectionModel* model = project->GetModel(number);
    auto* typed = dynamic_cast<M*>(model);
    if (typed == nullptr && model != nullptr) model->DecrementUseCount();
    return std::unique_ptr<M, pcatest::ReleaseModel>(typed);
  }

  // Model 1 of the type, of the table as TableModel makes it.
  template <class M>
  std::unique_ptr<M, pcatest::ReleaseModel> TableModelAs(const NCDataMatrix<float>& values, int yColumns,
                                                         bool crossValidate, ModelTypeE::CombinedType type) {
    options.cvWhenFitting = crossValidate;
    project->SetProjectModelOptions(options);
    MakeDataSet(values, yColumns);
    const int number = SaveWorkset(type);
    EXPECT_EQ(number, 1);
    return ModelAs<M>(number);
  }
};

// A small table of a few responses driven by latent variables, with noise,
// generated from a fixed seed: N rows, K X columns after M Y columns.
inline NCDataMatrix<float> LatentTable(int N, int K, int M, unsigned int seed) {
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 2000) / 1000.0f - 1.0f;
  };
  NCDataMatrix<float> values(N, M + K, 0.0f);
  for (int i = 1; i <= N; ++i) {
    const float t1 = next() * 3.0f, t2 = next() * 2.0f, t3 = next();
    for (int k = 1; k <= K; ++k) {
      const float load1 = static_cast<float>((k % 5) + 1) / 5.0f, load2 = static_cast<float>(((k * 3) % 7) - 3) / 3.0f;
      values(i, M + k, t1 * load1 + t2 * load2 + (k % 2 == 0 ? t3 : -t3) * 0.5f + 0.1f * next() + 10.0f);
    }
    for (int m = 1; m <= M; ++m)
      values(i, m, (m == 1 ? 1.0f : 0.5f) * t1 - (m == 2 ? 1.0f : 0.3f) * t2 + 0.2f * next() + 50.0f);
  }
  return values;
}

}  // namespace plstest
