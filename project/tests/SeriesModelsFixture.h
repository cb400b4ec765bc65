#pragma once
// A project file on disk with three fitted models of one small table: PLS
// (2 components, cross-validated), PCA (3) and OPLS (3), each held loaded
// so that tests can watch their use counts; an O2PLS model on request.
// Also the reference matrices of that table (reference/seriesmatrix_models.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/projection/OnionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WaveletOptions.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace projecttest {

// The matrices the reference script wrote, by name.
inline std::map<std::string, NCDataMatrix<float>> ReferenceMatrices() {
  return ReadReferenceMatrices(TestDataFile("seriesmatrix_models.txt"));
}

// Equal row by row up to the sign of each component, relative to the row's
// size or to least (a least of 1 compares rows that should be zero too).
inline void ExpectEqualUpToSign(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected,
                                const std::string& what, double tolerance = 1e-4, double least = 0.0) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int i = 1; i <= expected.SizeRows(); ++i) {
    double scale = least, dot = 0.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j) {
      scale = std::max(scale, std::fabs(static_cast<double>(expected[i][j])));
      dot += static_cast<double>(actual[i][j]) * expected[i][j];
    }
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(sign * actual[i][j], expected[i][j], tolerance * scale) << what << " row " << i << " column " << j;
  }
}

using WCSModelHold = OvPointer<WCSModel, MemberFuncDeleter<WCSModel>>;

// Columns 2 to 5 of the primary dataset made four coefficients of a spectrum
// of 8 values (variables 9001 to 9008), saved as the project's wavelet
// compression; the model stays held. Null when the project refused it.
inline WCSModelHold SavePrimaryAsWavelets(NCProject& project) {
  WaveletOptions options;
  options.SetDetrend(Wavelet::DetrendNone);
  NCIntegralVector<int, -99> kept;
  for (int p = 1; p <= 4; ++p) kept.push_back(p);
  WCSModelHold wcs(new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, -99.0));
  const DataSetHold primary(project.GetDataSet(1));
  if (primary.Get() == nullptr) return WCSModelHold();
  const NCIntegralVector<unsigned long, 0> columns = primary->GetVariableIDs(-1);
  if (columns.Size() != 5) return WCSModelHold();
  auto coefficientIDs = new SpectralModel::IDVector();
  for (int k = 2; k <= 5; ++k) coefficientIDs->push_back(columns[k]);
  wcs->SetTransformedIDs(coefficientIDs);
  auto spectrumIDs = new SpectralModel::IDVector();
  for (unsigned long k = 1; k <= 8; ++k) spectrumIDs->push_back(9000 + k);
  wcs->SetOriginalIDs(spectrumIDs);
  project.SetTransformState(1);
  if (!project.SaveSpectralModel(wcs.Get(), NCProjectBase::WaveletCompressionStream)) return WCSModelHold();
  return wcs;
}

// A reference table's rows as a dataset takes them: identifiers prefix1,
// prefix2, ... and every column's values.
struct LabelledRows {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
};

inline LabelledRows RowsOfTable(const NCDataMatrix<float>& table, const std::string& prefix) {
  LabelledRows rows;
  for (int i = 1; i <= table.SizeRows(); ++i) {
    rows.ids.push_back({CString((prefix + std::to_string(i)).c_str())});
    rows.values.emplace_back();
    for (int j = 1; j <= table.SizeColumns(); ++j) rows.values.back().push_back(table[i][j]);
  }
  return rows;
}

// The table y, u, v of the coefficient reference script.
inline NCDataMatrix<float> LagTable() {
  return ReadReferenceMatrices(TestDataFile("seriesmatrix_coefficients.txt")).at("LAG_TABLE");
}

// The row labels of a series table in order.
inline std::vector<std::string> TableRowLabels(const ProjectData& table) {
  std::vector<std::string> labels;
  for (int i = 1; i <= table.GetRowIDs().Size(); ++i)
    labels.emplace_back(static_cast<const char*>(table.GetRowName(i, 1)));
  return labels;
}

class SeriesModelsFixture : public projecttest::ProjectOnDiskFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-series-matrix", "Matrix.otp"));
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    // The response must be marked in the primary dataset.
    plsNumber = AddModel("Response", ModelTypeE::PLSModel, true);
    ASSERT_GT(plsNumber, 0);
    pcaNumber = AddModel("Plain", ModelTypeE::PCA_X, false);
    ASSERT_GT(pcaNumber, 0);
    oplsNumber = AddModel("Orthogonal", ModelTypeE::OPLSModel, true);
    ASSERT_GT(oplsNumber, 0);
    Fit(pcaNumber, 3);
    Fit(plsNumber, 2);
    Fit(oplsNumber, 3);
    ASSERT_TRUE(project->Save());
  }

  void TearDown() override {
    RemoveProjectOnDisk();
  }

  // A dataset of 15 observations and 5 variables with its default workset
  // as a new model; with a response, the first column is it.
  int AddModel(const char* name, ModelTypeE::CombinedType type, bool withResponse) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString((std::string(name) + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
    }
    return AddTableModel(name, type, {"Y", "A", "B", "C", "D"}, ids, values, withResponse);
  }

  // A dataset of the table with its default workset as a new model; with a
  // response, the first column is it. requested: the model number asked for
  // (negative: the next free one).
  int AddTableModel(const char* name, ModelTypeE::CombinedType type, const std::vector<const char*>& columns,
                    const std::vector<std::vector<CString>>& ids, const std::vector<std::vector<float>>& values,
                    bool withResponse, const std::function<void(WorksetSpec&)>& adjust = nullptr,
                    int requested = -1) {
    std::vector<projecttest::Column> named;
    for (const char* column : columns) named.push_back({column, {}});
    auto parts = projecttest::Parts(name, named, ids, values);
    if (withResponse) (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    // Class indicators are named after the model number: discriminant
    // models ask for theirs before the pipe is made.
    return SavePreparedWorkset(*project, dataSet.Get(), type, adjust, false, requested);
  }

  // USArrests (public R data) of the reference script as a PCA model of
  // its four columns, not fitted; its number, 0 when it could not be made.
  int AddArrestsPCA() {
    const LabelledRows rows = RowsOfTable(ReferenceMatrices().at("USARRESTS"), "State");
    return AddTableModel("Arrests", ModelTypeE::PCA_X, {"Murder", "Assault", "UrbanPop", "Rape"}, rows.ids,
                         rows.values, false);
  }

  // The lag table as a PLS model of its rows from firstKept on, the
  // response named as given, with u's copies at the lags added to X (and u
  // itself removed when asked); its number, 0 when it could not be made.
  int AddLaggedTableModel(const char* name, const char* response, const std::vector<int>& lags, int firstKept,
                          bool withoutU = false) {
    const NCDataMatrix<float> table = LagTable();
    const LabelledRows rows = RowsOfTable(table, "r");
    const int last = table.SizeRows();
    NCProject* target = project.Get();
    return AddTableModel(name, ModelTypeE::PLSModel, {response, "u", "v"}, rows.ids, rows.values, true,
                         [&](WorksetSpec& spec) {
                           NCIntegralVector<int, -99> kept;
                           for (int i = firstKept; i <= last; ++i) kept.push_back(i);
                           spec.SetObservations(&kept);
                           const NCIntegralVector<unsigned long, 0> mothers =
                               spec.GetModelTerm(BlockE::XBlock, 1)->GetMotherVariables();
                           // u is the first X term.
                           if (withoutU) {
                             ASSERT_TRUE(spec.RemoveTerm(1));
                           }
                           for (int lag : lags) {
                             NCIntegralVector<int, -99> one;
                             one.push_back(lag);
                             spec.AddTerm(new ModelTerm(&mothers, &one, target->GetVariables()), BlockE::XBlock);
                           }
                         });
  }

  // Makes identifier column 2 name the batch and adds an OPLS model, two
  // components fitted, of twelve observations in batches B1 (3), middle (5)
  // and B3 (4); its number, 0 when it could not be made.
  int AddThreeBatchOPLSModel(const char* middle) {
    BatchImportSettings settings(*project->GetBatchImportSettings());
    settings.SetBatchID(2);
    project->SetBatchImportSettings(&settings);
    project->GetObservations()->SetBatchID(2);
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 12; ++i) {
      const char* batch = i <= 3 ? "B1" : i <= 8 ? middle : "B3";
      ids.push_back({CString(("O" + std::to_string(i)).c_str()), CString(batch)});
      const float a = static_cast<float>(i);
      values.push_back(
          {a * 0.5f + static_cast<float>(i % 3), a, static_cast<float>(i * i % 5), static_cast<float>(i % 4)});
    }
    const int number = AddTableModel("Batches", ModelTypeE::OPLSModel, {"Y", "A", "B", "C"}, ids, values, true);
    if (number > 0) Fit(number, 2);
    return number;
  }

  void Fit(int number, int components) {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // The model stays loaded: its use count shows what the accessor leaves.
    held.push_back(model);
    auto* onion = dynamic_cast<OnionModel*>(model);
    ASSERT_NE(onion, nullptr);
    for (int a = 1; a <= components; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    ASSERT_EQ(model->GetComponents(), components);
    project->ComponentsChanged(number);
  }

  // The use count of a model the fixture holds.
  int UsesOf(int number) const {
    const ProjectionModel* model = project->GetModel(number);
    if (model == nullptr) return -1;
    model->DecrementUseCount();
    return model->GetUseCount();
  }


  // A fitted O2PLS model of one predictive and one X-side orthogonal
  // component on the fixture's table, held like the others.
  int AddFittedO2PLS(NCO2PLSModel** fitted) {
    const int number = AddModel("Both", ModelTypeE::O2PLSModel, true);
    EXPECT_GT(number, 0);
    ProjectionModel* model = number > 0 ? project->GetModel(number) : nullptr;
    if (model == nullptr) return 0;
    held.push_back(model);
    auto* o2pls = dynamic_cast<NCO2PLSModel*>(model);
    EXPECT_NE(o2pls, nullptr);
    if (o2pls == nullptr) return 0;
    o2pls->Fit(nullptr, 1, 1, 0);
    EXPECT_EQ(o2pls->GetXSideOrthogonalComponents(), 1);
    project->ComponentsChanged(number);
    *fitted = o2pls;
    return number;
  }

  std::vector<ProjectionModel*> held;
  int pcaNumber = 0;
  int plsNumber = 0;
  int oplsNumber = 0;

 public:
  ~SeriesModelsFixture() override {
    for (ProjectionModel* model : held) model->DecrementUseCount();
  }
};

}  // namespace projecttest
