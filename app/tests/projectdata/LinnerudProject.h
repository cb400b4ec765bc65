#pragma once
// A project file of the public linnerud data (X the three exercises, Y the
// three physiological measurements) with a PLS model of 2 components
// (model 1), an O2PLS model of 2 predictive, 1 X-side and 1 Y-side
// orthogonal components (model 2) and two prediction sets, opened through
// the program's project object and made the document's current project.
// The reference values come from reference/linnerud_pls.py.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/ReferenceRows.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/projection/OnionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "workset/spec/WorksetSpec.h"
#include "numeric/containers/NCIntegralVector.h"

namespace linnerudtest {

typedef std::vector<std::vector<double>> Rows;

// Named matrices as the reference script writes them.
inline std::map<std::string, Rows> Reference() {
  return referencerows::ReadNamedRows(std::string(OZ_TEST_DATA_DIR) + "/linnerud_pls_reference.txt");
}

inline std::unique_ptr<DatasetComponents> LinnerudParts(const char* name, int first, int last) {
  const std::map<std::string, Rows> reference = Reference();
  const Rows& x = reference.at("LINNERUD_X");
  const Rows& y = reference.at("LINNERUD_Y");
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = first; i <= last; ++i) {
    ids.push_back({CString(("m" + std::to_string(i)).c_str())});
    std::vector<float> row;
    for (double v : x[i - 1]) row.push_back(static_cast<float>(v));
    for (double v : y[i - 1]) row.push_back(static_cast<float>(v));
    values.push_back(row);
  }
  auto parts = projecttest::Parts(
      name, {{"Chins", {}}, {"Situps", {}}, {"Jumps", {}}, {"Weight", {}}, {"Waist", {}}, {"Pulse", {}}}, ids,
      values);
  for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

// Equal row by row up to the sign of each row, within tolerance of the
// row's largest size.
inline void ExpectRowsUpToSign(const ProjectData& table, const Rows& expected, const std::string& what,
                               double tolerance = 1e-4) {
  ASSERT_EQ(table.SizeRows(), static_cast<int>(expected.size())) << what;
  for (int i = 1; i <= table.SizeRows(); ++i) {
    const std::vector<double>& row = expected[i - 1];
    ASSERT_EQ(table.SizeColumns(), static_cast<int>(row.size())) << what;
    double scale = 0.0, dot = 0.0;
    for (int j = 1; j <= table.SizeColumns(); ++j) {
      scale = std::max(scale, std::fabs(row[j - 1]));
      dot += table.GetData(i, j) * row[j - 1];
    }
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (int j = 1; j <= table.SizeColumns(); ++j)
      EXPECT_NEAR(sign * table.GetData(i, j), row[j - 1], tolerance * std::max(scale, 1e-12))
          << what << " row " << i << " column " << j;
  }
}

// Fits model `number` of nc component by component to `components`
// components and tells the project.
inline void FitComponents(NCProject& nc, int number, int components) {
  ProjectionModel* model = nc.GetModel(number);
  ASSERT_NE(model, nullptr) << number;
  auto* onion = dynamic_cast<OnionModel*>(model);
  ASSERT_NE(onion, nullptr) << number;
  for (int a = 1; a <= components; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << number << " " << a;
  nc.ComponentsChanged(number);
  model->DecrementUseCount();
}

// Writes a new project file through the project layer, fitting without
// cross-validation; fill adds its datasets and models before the save.
inline void WriteProjectFile(const std::string& path, const std::string& folder,
                             const std::function<void(NCProject&)>& fill) {
  {
    CompoundFile file;
    ASSERT_EQ(file.Open(path.c_str(), OvStreamE::ReadWrite), OvStreamE::Ok);
    ASSERT_EQ(file.Close(), OvStreamE::Ok);
  }
  CompoundFileStreamSource source(
      path.c_str(), CompoundFileStreamSource::GetTempFolderName((folder + "/base").c_str(), path.c_str()));
  ASSERT_EQ(source.Open(CompoundFileStreamSource::NewFolder, false), CompoundFileStreamSource::NoError);
  {
    projecttest::ProjectHold nc = projecttest::CreatedProject(source);
    ASSERT_NE(nc.Get(), nullptr);
    NCModelOptions options = *nc->GetProjectModelOptions();
    options.cvWhenFitting = false;
    nc->SetProjectModelOptions(options);
    fill(*nc);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(nc->Save());
    nc->RemoveProject();
  }
  ASSERT_EQ(source.Close(CompoundFileStreamSource::KeepChanges, false), CompoundFileStreamSource::NoError);
}

// A project file written by fill, opened through the program's project
// object and made the document's current project; closed at the end.
class WrittenProjectTest : public projectobjecttest::ProjectFolderTest {
protected:
  void OpenWritten(const char* name, const std::function<void(NCProject&)>& fill) {
    path = PathOf(name);
    WriteProjectFile(path, folder, fill);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(projectobjecttest::RaisedText([&] { ASSERT_TRUE(project.Open(path.c_str())); }), "(no error)");
    open = true;
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : (open ? &project : nullptr); };
    InstallCurrentObjectHooks(hooks);
  }

  void TearDown() override {
    if (open) project.Close();
    ProjectFolderTest::TearDown();
  }

  std::string path;
  OzmiraProject project;
  bool open = false;
};

class LinnerudProjectTest : public WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("linnerud.otp", [this](NCProject& nc) { FillLinnerud(nc); }));
  }

  void FillLinnerud(NCProject& nc) {
    auto parts = LinnerudParts("Linnerud", 1, 20);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::O2PLSModel), 2);
    ASSERT_NO_FATAL_FAILURE(FitComponents(nc, 1, 2));
    {
      ProjectionModel* model = nc.GetModel(2);
      ASSERT_NE(model, nullptr);
      auto* o2pls = dynamic_cast<NCO2PLSModel*>(model);
      ASSERT_NE(o2pls, nullptr);
      o2pls->Fit(nullptr, 2, 1, 1);
      nc.ComponentsChanged(2);
      model->DecrementUseCount();
    }
    for (int n = 2; n <= 3; ++n) {
      auto set = LinnerudParts(("Set" + std::to_string(n)).c_str(), 5 * n - 9, 5 * n - 5);
      projecttest::DataSetHold created(nc.CreateDataset(set.get(), false));
      ASSERT_NE(created.Get(), nullptr);
    }
    nc.SetActiveModel(1, false);
  }
};

// The Linnerud PLS model of two components fitted with cross-validation:
// its loadings, weights, coefficients and VIP have confidence intervals.
class CrossValidatedLinnerudTest : public WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("linnerudcv.otp", [](NCProject& nc) {
      NCModelOptions options = *nc.GetProjectModelOptions();
      options.cvWhenFitting = true;
      nc.SetProjectModelOptions(options);
      auto parts = LinnerudParts("Linnerud", 1, 20);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
      ASSERT_NO_FATAL_FAILURE(FitComponents(nc, 1, 2));
      nc.SetActiveModel(1, false);
    }));
  }
};

// The Linnerud table with the three exercises as X, each model fitted with
// two components: model 1 PLS-DA of three classes "K1" "K2" "K3"
// (observations 1-7, 8-14, 15-20), model 2 PLS-DA of two classes, class
// firstHalf for observations 1-10 and the other for 11-20, named twoNames;
// model 3 PCA. Model 1 is active.
inline void WriteClassModelsProject(const std::string& path, const std::string& folder, int firstHalf,
                                    const std::vector<CString>& twoNames) {
  WriteProjectFile(path, folder, [&](NCProject& nc) {
    auto parts = LinnerudParts("Linnerud", 1, 20);
    for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::XIncluded);
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    const auto classModel = [&](const std::vector<int>& perObservation, const std::vector<CString>& names,
                                int number) {
      NCIntegralVector<int, -99> classes;
      for (int c : perObservation) classes.push_back(c);
      return projecttest::SavePreparedWorkset(nc, dataSet.Get(), ModelTypeE::PLS_DA, [&](WorksetSpec& spec) {
        spec.SetClasses(&classes);
        spec.SetClassNames(names);
      }, false, number);
    };
    std::vector<int> three, two;
    for (int i = 1; i <= 20; ++i) {
      three.push_back(i <= 7 ? 1 : i <= 14 ? 2 : 3);
      two.push_back(i <= 10 ? firstHalf : 3 - firstHalf);
    }
    ASSERT_EQ(classModel(three, {"K1", "K2", "K3"}, 1), 1);
    ASSERT_EQ(classModel(two, twoNames, 2), 2);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X, 3), 3);
    for (int number = 1; number <= 3; ++number) ASSERT_NO_FATAL_FAILURE(FitComponents(nc, number, 2));
    nc.SetActiveModel(1, false);
  });
}

}  // namespace linnerudtest
