#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lists/ListFactory.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/win/MessageBox.h"
#include "platform/window/WinDefs.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

// The project fixture records message boxes and answers OK; these tests
// answer from a queue of their own and keep the texts.
std::vector<int>& Answers() {
  static std::vector<int> answers;
  return answers;
}
std::vector<std::string>& Asked() {
  static std::vector<std::string> texts;
  return texts;
}
int AnswerFromQueue(CWnd*, const char* text, const char*, UINT) {
  Asked().push_back(text != nullptr ? text : "");
  if (Answers().empty()) return IDOK;
  const int answer = Answers().front();
  Answers().erase(Answers().begin());
  return answer;
}

// Prediction set 2 of the linnerud project: observations m1 .. m5 under
// one header row, the identifier column, the three exercises (X) and the
// three measurements (Y).
class PredictionsetListTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    LinnerudProjectTest::SetUp();
    Answers().clear();
    Asked().clear();
    previous = OvSetMessageBoxHandler(&AnswerFromQueue);
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previous);
    LinnerudProjectTest::TearDown();
  }
  std::unique_ptr<PredictionsetListInterface> Open(bool readOnly) {
    auto list = std::make_unique<PredictionsetListInterface>(readOnly);
    list->SetAutoDestruct(false);
    list->Fill(2);
    return list;
  }
  ui::test::Driver driver;
  OvMessageBoxHandler previous = nullptr;
};

TEST_F(PredictionsetListTest, ShowsTheObservationsAndTheirValues) {
  auto list = Open(false);
  EXPECT_EQ(list->GetCaption(), "Set2");
  ASSERT_EQ(list->GetCols(), 7);
  ASSERT_EQ(list->GetRows(), 6);
  // The project made the identifiers that repeat the work set's unique.
  EXPECT_EQ(std::string(list->GetData(1, 2)), "m1_1");
  EXPECT_EQ(std::string(list->GetData(2, 1)), "Chins");
  const auto reference = linnerudtest::Reference();
  EXPECT_FLOAT_EQ(std::stof(std::string(list->GetData(2, 6))), static_cast<float>(reference.at("LINNERUD_X")[4][0]));
  EXPECT_FLOAT_EQ(std::stof(std::string(list->GetData(5, 2))), static_cast<float>(reference.at("LINNERUD_Y")[0][0]));
  EXPECT_TRUE(list->IsVariableColumn(5));
  EXPECT_FALSE(list->IsVariableColumn(1));
  EXPECT_EQ(list->RowOfObservation(3), 4);
}

TEST_F(PredictionsetListTest, EditsThatAreNotNumbersAreRefusedAndChangeNothing) {
  auto list = Open(false);
  const std::string before(list->GetData(2, 2));
  const char* refused[] = {"abc", "1.5x", "1e50"};
  for (const char* text : refused) {
    EXPECT_FALSE(list->UserChangedData(2, 2, text)) << text;
    EXPECT_EQ(std::string(list->GetData(2, 2)), before) << text;
  }
  EXPECT_EQ(Asked(), std::vector<std::string>(3, "Please enter a number."));
  EXPECT_FALSE(list->IsModified());
  // Identifiers, captions and a read-only list take no edits.
  EXPECT_FALSE(list->UserChangedData(1, 2, "new"));
  EXPECT_FALSE(list->UserChangedData(2, 1, "Name"));
  auto fixed = Open(true);
  EXPECT_FALSE(fixed->UserChangedData(2, 2, "3"));
  EXPECT_FALSE(list->IsModified());
}

TEST_F(PredictionsetListTest, AppliedEditsAreInTheDatasetAfterReopening) {
  {
    auto list = Open(false);
    ASSERT_TRUE(list->UserChangedData(2, 2, " 12.5 "));
    ASSERT_TRUE(list->UserChangedData(5, 3, ""));
    EXPECT_EQ(std::string(list->GetData(5, 3)), "");
    EXPECT_TRUE(list->IsModified());
    ASSERT_TRUE(list->Apply());
    EXPECT_FALSE(list->IsModified());
  }
  ASSERT_TRUE(project.Save());
  open = false;
  project.Close();
  ASSERT_TRUE(project.Open(path.c_str()));
  open = true;
  NCDataSet* dataSet = project.GetDataSet(2);
  ASSERT_NE(dataSet, nullptr);
  const NCDataMatrix<float>& values = *dataSet->GetData();
  EXPECT_FLOAT_EQ(values[1][1], 12.5f);
  EXPECT_FLOAT_EQ(values[2][4], -99.0f);
  const auto reference = linnerudtest::Reference();
  EXPECT_FLOAT_EQ(values[2][1], static_cast<float>(reference.at("LINNERUD_X")[1][0]));
}

TEST_F(PredictionsetListTest, ClosingAChangedListAsksAndCancelKeepsTheEdits) {
  auto list = Open(false);
  ASSERT_TRUE(list->UserChangedData(3, 4, "7"));
  Answers().push_back(IDCANCEL);
  EXPECT_FALSE(list->CanClose());
  EXPECT_TRUE(list->IsModified());
  Answers().push_back(IDNO);
  EXPECT_TRUE(list->CanClose());
  EXPECT_FALSE(list->IsModified());
  // Forgotten: the dataset keeps its value.
  list->Fill(2);
  EXPECT_NE(std::string(list->GetData(3, 4)), "7");
}

TEST_F(PredictionsetListTest, RebuiltFromSettings) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  section->WriteKey("Type", "PredictionList");
  section->WriteInt("Source", 3);
  std::unique_ptr<OzmiraListInterface> built(CreateListFromSettings(*section));
  auto* list = dynamic_cast<PredictionsetListInterface*>(built.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetPredictionSet(), 3);
  EXPECT_EQ(std::string(list->GetData(1, 2)), "m6_1");
}

}  // namespace
