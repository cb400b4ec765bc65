#pragma once
// PCA models on a project kept in a real project file: the model list of
// ModelFileProject making PCA models and the fixture of the PCA-X workset.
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
#include "model/tests/ModelFileFixture.h"
#include "model/tests/ModelProjectSupport.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace pcatest {

using modeltest::CountingStreamSource;
using modeltest::ReleaseModel;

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

using PCAHold = std::unique_ptr<NCPCModel, ReleaseModel>;

// The table of R's USArrests as the committed CSV holds it (50 x 4).
inline NCDataMatrix<float> USArrestsTable() { return modeltest::ReadCsvTable("usarrests.csv", 4, 1); }

class PCAProjectFixture : public modeltest::ModelFileFixture<NCPCModel, PCAFileProject, ModelTypeE::PCA_X> {
protected:
  PCAProjectFixture() : ModelFileFixture("oz-pca", "pca.otp") {}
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
