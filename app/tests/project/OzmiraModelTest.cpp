/*
 * Reads model types, names and titles back from project files whose second model is a fitted OPLS
 * model. MakeOplsProject writes the file and its configuration stream, then each test opens it
 * with OzmiraProject and asks the active model. The stored model is the same in both tests, so a
 * difference in the reported type comes from the attributes of the M2 element. The table of
 * display names needs no project.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "dataset/descriptors/VariableInfo.h"
#include "model/projection/OnionModel.h"

namespace {

using namespace projectobjecttest;

// The small table with a response Y in front of A..D.
std::unique_ptr<DatasetComponents> ResponseParts() {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 15; ++i) {
    ids.push_back({CString(("r" + std::to_string(i)).c_str())});
    const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
    // For i = 3 the row is Y 4.1, A 3, B 2, C 4, D 0: Y follows A and B but for the 0.1 added on
    // odd rows.
    values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
  }
  // The block is set on the dataset's variable, and the default workset takes Y as its response
  // from there.
  auto parts = projecttest::Parts("Response", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
  (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

class OzmiraModelTest : public ProjectFolderTest {
protected:
  // Model 1 PCA, model 2 an OPLS model of type 4 fitted with two
  // components; configuration the text of the configuration stream.
  void MakeOplsProject(const std::string& path, const std::string& configuration) {
    // An ASSERT inside the callback only leaves the callback, so the macro around the call is what
    // stops this method.
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(
        path,
        [&](NCProject& p, CompoundFileStreamSource& source) {
          DataSetHold primary(p.GetDataSet(1));
          // The number is 2 because the file already holds model 1 when the callback runs.
          ASSERT_EQ(projecttest::SaveDefaultWorkset(p, primary.Get(), ModelTypeE::OPLSModel), 2);
          ProjectionModel* model = p.GetModel(2);
          ASSERT_NE(model, nullptr);
          auto* onion = dynamic_cast<OnionModel*>(model);
          ASSERT_NE(onion, nullptr);
          for (int a = 1; a <= 2; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false));
          p.ComponentsChanged(2);
          // GetModel handed out a counted use, which is given back once the components are in
          // place.
          model->DecrementUseCount();
          std::unique_ptr<std::ostream> out(source.GetOStream("ozmira_project_config.xml"));
          ASSERT_NE(out, nullptr);
          *out << configuration;
        },
        true, ResponseParts()));
  }
};

TEST_F(OzmiraModelTest, OplsModelGeneratedAsOplsDaReportsItsDiscriminantType) {
  const std::string path = PathOf("opls.otp");
  ASSERT_NO_FATAL_FAILURE(MakeOplsProject(
      path, "<ModelData ActiveModel=\"2\"><M2 OPLSDAVariable=\"Y\" IsOPLSDAGenerated=\"1\"/></ModelData>"));
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  ASSERT_EQ(project.GetActiveModelNumber(), 2) << "the stored active model";
  const std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  EXPECT_EQ(model->GetModelType(true), 4);
  // The stored type stays 4; with false the IsOPLSDAGenerated attribute counts as well and turns
  // it into 88.
  EXPECT_EQ(model->GetModelType(false), 88);
  EXPECT_EQ(model->GetModelTypeName(), "OPLS-DA");
  // Asked from another model's object, the name comes from the stored element.
  OzmiraModel first(&project, 1);
  EXPECT_EQ(first.GetModelTypeName(2), "OPLS-DA");
  EXPECT_EQ(first.GetModelTypeName(1), "PCA-X");
  EXPECT_EQ(first.GetModelTitle(2), "M2 (OPLS-DA)");
  project.Close();
}

TEST_F(OzmiraModelTest, PlainOplsModelKeepsItsType) {
  const std::string path = PathOf("plain.otp");
  ASSERT_NO_FATAL_FAILURE(MakeOplsProject(path, "<ModelData ActiveModel=\"2\"><M2/></ModelData>"));
  OzmiraProject project(false);
  ASSERT_TRUE(project.Open(path.c_str()));
  const std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  EXPECT_EQ(model->GetModelType(false), 4);
  EXPECT_EQ(model->GetModelTypeName(), "OPLS");
  EXPECT_EQ(model->GetYVariables().front(), (std::vector<CString>{"Y"}));
  EXPECT_EQ(model->GetXVariables().front(), (std::vector<CString>{"A", "B", "C", "D"}));
  // Variable 1 of the dataset is Y. The X terms A to D take places 1 to 4, so Y is term 5 although
  // its column comes first.
  EXPECT_EQ(model->FindXTerm(1), 5) << "the Y term after the four X terms";
  project.Close();
}

TEST(OzmiraModelTypeNames, DisplayNamesOfTheTypeCodes) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{17, "PCA-X"}, {2, "PLS"}, {8, "OPLS"}, {72, "OPLS-Class"}, {82, "PLS-DA"}, {88, "OPLS-DA"}};
  for (const auto& c : cases) EXPECT_EQ(ModelTypeDisplayName(c.type), c.name) << c.type;
}

}  // namespace
