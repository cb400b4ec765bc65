/*
 * Tests the prediction-set list on written project files: filling, editing, identifier rows and
 * columns, new and deleted observations, pasting, column groups, and rebuilding from settings. The
 * usual path is Fill(2), edits through UserChangedData, then Apply, which puts them into the
 * project's dataset; tests that also check the file save, close and reopen the project before
 * reading the values. List cells are addressed as (column, row) with headers counted, dataset
 * values as [observation][variable]. Further fixtures supply a spectral filter, a class model and
 * a qualitative variable. Message boxes are answered from a queue that lasts across tests and is
 * emptied by the main fixture's SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/lists/ListFactory.h"
#include "app/lists/OzmiraListView.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/Clipboard.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/projectdata/OzProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/ProjectUtilities.h"
#include "spectral/SNVModel.h"
#include "app/project/OzmiraProject.h"
#include "dataset/descriptors/VariableInfo.h"
#include "app/tests/lists/ClassModelsProjectFixture.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "model/pca/NCPCModel.h"
#include "project/tests/ProjectTestSupport.h"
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
  // With nothing queued the answer is OK, so tests that only read the texts need not queue one.
  if (Answers().empty()) return IDOK;
  const int answer = Answers().front();
  // Each answer serves one box; the next box gets the next answer.
  Answers().erase(Answers().begin());
  return answer;
}

// The visible column whose caption is name; 0 when none.
int Col(PredictionsetListInterface& list, const char* name) {
  // Compares the first header row of the visible columns only. The result is out of date as soon
  // as columns are added, hidden or shown, which is why the tests look it up again for each use.
  for (int c = 1; c <= list.GetCols(); ++c)
    if (std::string(list.GetData(c, 1)) == name) return c;
  return 0;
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
    // Installed after the base SetUp so that it takes the place of the handler set there; TearDown
    // puts that one back before the base class cleans up.
    previous = OvSetMessageBoxHandler(&AnswerFromQueue);
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previous);
    LinnerudProjectTest::TearDown();
  }
  std::unique_ptr<PredictionsetListInterface> Open(bool readOnly) {
    auto list = std::make_unique<PredictionsetListInterface>(readOnly);
    // The unique_ptr owns the list, so the list must not also delete itself.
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
  // The identifiers, each Y with its prediction, then the X columns.
  ASSERT_EQ(list->GetCols(), 10);
  // One identifier column, three Y with a prediction each and three X make 1 + 3 * 2 + 3 = 10
  // columns. The header and five observations make six rows.
  ASSERT_EQ(list->GetRows(), 6);
  // The project made the identifiers that repeat the work set's unique.
  EXPECT_EQ(std::string(list->GetData(1, 2)), "m1_1");
  EXPECT_EQ(std::string(list->GetData(2, 1)), "Weight");
  // The identifier and the six Y columns come first, so the first X is column 8.
  EXPECT_EQ(Col(*list, "Chins"), 8);
  const auto reference = linnerudtest::Reference();
  // The reference tables count from 0: row 6 of the list is observation 5, which is index 4.
  EXPECT_FLOAT_EQ(std::stof(std::string(list->GetData(Col(*list, "Chins"), 6))),
                  static_cast<float>(reference.at("LINNERUD_X")[4][0]));
  EXPECT_FLOAT_EQ(std::stof(std::string(list->GetData(Col(*list, "Weight"), 2))),
                  static_cast<float>(reference.at("LINNERUD_Y")[0][0]));
  EXPECT_TRUE(list->IsVariableColumn(Col(*list, "Weight")));
  EXPECT_FALSE(list->IsVariableColumn(1));
  EXPECT_EQ(list->RowOfObservation(3), 4);
}

TEST_F(PredictionsetListTest, EditsThatAreNotNumbersAreRefusedAndChangeNothing) {
  auto list = Open(false);
  const std::string before(list->GetData(2, 2));
  // No number at all, a number with text behind it, and a number too large for a float, whose
  // limit is about 3.4e38.
  const char* refused[] = {"abc", "1.5x", "1e50"};
  for (const char* text : refused) {
    EXPECT_FALSE(list->UserChangedData(2, 2, text)) << text;
    EXPECT_EQ(std::string(list->GetData(2, 2)), before) << text;
  }
  // Exactly one message for each of the three refused texts.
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
    // The inner block ends the list before the project is closed and opened again.
    auto list = Open(false);
    // Blanks around a number are accepted; the dataset later holds 12.5.
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Chins"), 2, " 12.5 "));
    // An empty text is a valid edit and makes the value missing, which the dataset stores as -99.
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Weight"), 3, ""));
    EXPECT_EQ(std::string(list->GetData(Col(*list, "Weight"), 3)), "");
    EXPECT_TRUE(list->IsModified());
    ASSERT_TRUE(list->Apply());
    EXPECT_FALSE(list->IsModified());
  }
  ASSERT_TRUE(project.Save());
  // Cleared before closing: if the reopening assertion fails and leaves the test, the fixture does
  // not take the project for open.
  open = false;
  project.Close();
  ASSERT_TRUE(project.Open(path.c_str()));
  open = true;
  NCDataSet* dataSet = project.GetDataSet(2);
  ASSERT_NE(dataSet, nullptr);
  const NCDataMatrix<float>& values = *dataSet->GetData();
  EXPECT_FLOAT_EQ(values[1][1], 12.5f);
  // Dataset columns 1 to 3 are the X and 4 to 6 the Y, so Weight is column 4, and list row 3 is
  // observation 2.
  EXPECT_FLOAT_EQ(values[2][4], -99.0f);
  const auto reference = linnerudtest::Reference();
  // The neighbouring value in the edited row is still the one from the reference.
  EXPECT_FLOAT_EQ(values[2][1], static_cast<float>(reference.at("LINNERUD_X")[1][0]));
}

TEST_F(PredictionsetListTest, ClosingAChangedListAsksAndCancelKeepsTheEdits) {
  auto list = Open(false);
  ASSERT_TRUE(list->UserChangedData(Col(*list, "Situps"), 4, "7"));
  Answers().push_back(IDCANCEL);
  // Cancel refuses the closing and leaves the edits pending.
  EXPECT_FALSE(list->CanClose());
  EXPECT_TRUE(list->IsModified());
  Answers().push_back(IDNO);
  // No allows the closing and discards the edits, so the list no longer counts as modified.
  EXPECT_TRUE(list->CanClose());
  EXPECT_FALSE(list->IsModified());
  // Forgotten: the dataset keeps its value.
  list->Fill(2);
  // Fill has read the dataset again; row 4, observation 3, shows its stored value and not the
  // refused 7.
  EXPECT_NE(std::string(list->GetData(Col(*list, "Situps"), 4)), "7");
}

// Saves the project and opens it again.
#define REOPEN_PROJECT()                        \
  do {                                          \
    ASSERT_TRUE(project.Save());                \
    open = false;                               \
    project.Close();                            \
    ASSERT_TRUE(project.Open(path.c_str()));    \
    open = true;                                \
  } while (false)

TEST_F(PredictionsetListTest, IdentifiersOfObservationsAndVariablesAreStoredByApply) {
  {
    auto list = Open(false);
    list->AddObservationIdColumn("Team");
    list->AddVariableIdRow("Unit");
    // One more identifier column and one more header row: 10 + 1 and 6 + 1.
    ASSERT_EQ(list->GetCols(), 11);
    ASSERT_EQ(list->GetRows(), 7);
    // Identifier cells take any text, also in a read-only list.
    for (int i = 1; i <= 5; ++i) ASSERT_TRUE(list->UserChangedData(2, 2 + i, i <= 2 ? "A" : "B")) << i;
    // Row 2 is now the "Unit" row, no longer an observation. Chins and Weight have moved one
    // column to the right, so their columns are looked up anew.
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Chins"), 2, "count"));
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Weight"), 2, "kg"));
    EXPECT_TRUE(list->IsModified());
    ASSERT_TRUE(list->Apply());
    EXPECT_FALSE(list->IsModified());
  }
  REOPEN_PROJECT();
  // The first label is taken from the project itself, so this checks that there are two labels and
  // that the second is "Team".
  EXPECT_EQ(project.GetObservationIDLabels(), (std::vector<CString>{project.GetObservationIDLabels()[0], "Team"}));
  ASSERT_EQ(project.GetVariableIDLabels().size(), 2u);
  EXPECT_EQ(project.GetVariableIDLabels()[1], "Unit");
  auto list = Open(true);
  ASSERT_EQ(list->GetCols(), 11);
  EXPECT_EQ(std::string(list->GetData(2, 1)), "Team");
  // The name of an identifier row stands in its first cell.
  EXPECT_EQ(std::string(list->GetData(1, 2)), "Unit");
  EXPECT_EQ(std::string(list->GetData(2, 3)), "A");
  // With two header rows, observation 5 is in row 7.
  EXPECT_EQ(std::string(list->GetData(2, 7)), "B");
  EXPECT_EQ(std::string(list->GetData(Col(*list, "Chins"), 2)), "count");
  EXPECT_EQ(std::string(list->GetData(Col(*list, "Weight"), 2)), "kg");

  // Deleting the identifier column and row again (whole columns, whole
  // rows) removes the kinds.
  list->DeleteIdColumns({1, 2});
  // Columns 1 and 2 were passed, but the primary identifier in column 1 stays and only "Team"
  // goes.
  EXPECT_EQ(list->IdColumnCount(), 1);
  list->DeleteRows({2});
  EXPECT_EQ(list->HeaderRowCount(), 1);
  // The list was opened read-only, yet changes to the identifier kinds are still applied.
  ASSERT_TRUE(list->Apply());
  EXPECT_EQ(project.GetObservationIDLabels().size(), 1u);
  EXPECT_EQ(project.GetVariableIDLabels().size(), 1u);
}

TEST_F(PredictionsetListTest, NewObservationsGetUniqueIdentifiersAndAreStoredWithTheirValues) {
  {
    auto list = Open(false);
    // After a header row the new rows start after the last header row.
    list->InsertObservations(1, 2);
    // Six rows and two new ones.
    ASSERT_EQ(list->GetRows(), 8);
    const std::string first(list->GetData(1, 2)), second(list->GetData(1, 3));
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // Never one the list or the project already has.
    const std::vector<std::string> taken{"m1_1", "m2_1", "m3_1", "m4_1", "m5_1", "m6_1", "m10_1", "m10", "m1"};
    for (const std::string& id : taken) {
      EXPECT_NE(first, id);
      EXPECT_NE(second, id);
    }
    // The former first observation has moved from row 2 to row 4.
    EXPECT_EQ(std::string(list->GetData(1, 4)), "m1_1");
    // One entry for each observation row, without the header: 5 + 2 = 7. Entry 0 is therefore row
    // 2, the first new one.
    ASSERT_EQ(list->RowObservations().size(), 7u);
    EXPECT_EQ(list->RowObservations()[0], PredictionsetListInterface::kNewObservation);
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Chins"), 2, "11"));
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Weight"), 2, "170"));
    // The second new row is left empty but for one value.
    ASSERT_TRUE(list->UserChangedData(Col(*list, "Situps"), 3, "4"));
    // m2_1 goes.
    list->DeleteRows({5});
    // Rows 2 and 3 are new and row 4 is m1_1, so row 5 was m2_1. Eight rows less one leave seven.
    ASSERT_EQ(list->GetRows(), 7);
    ASSERT_TRUE(list->Apply());
  }
  REOPEN_PROJECT();
  NCDataSet* dataSet = project.GetDataSet(2);
  ASSERT_NE(dataSet, nullptr);
  // Five stored observations, two added and one deleted.
  ASSERT_EQ(dataSet->GetObsIDs()->Size(), 6);
  const NCDataMatrix<float>& values = *dataSet->GetData();
  EXPECT_FLOAT_EQ(values[1][1], 11.0f);
  EXPECT_FLOAT_EQ(values[1][4], 170.0f);
  // Cells of a new row that got no value are stored as missing.
  EXPECT_FLOAT_EQ(values[1][2], -99.0f);
  EXPECT_FLOAT_EQ(values[2][2], 4.0f);
  EXPECT_FLOAT_EQ(values[2][1], -99.0f);
  auto list = Open(false);
  std::vector<std::string> ids;
  // Starts at row 2, below the single header row.
  for (int r = 2; r <= list->GetRows(); ++r) ids.emplace_back(list->GetData(1, r));
  ASSERT_EQ(ids.size(), 6u);
  // The two generated names in front are skipped because their text is not fixed. The rest show
  // that the order is kept and m2_1 is gone.
  EXPECT_EQ(std::vector<std::string>(ids.begin() + 2, ids.end()),
            (std::vector<std::string>{"m1_1", "m3_1", "m4_1", "m5_1"}));
  EXPECT_NE(ids[0], ids[1]);
  // The -99 of the dataset is shown as an empty cell.
  EXPECT_EQ(std::string(list->GetData(Col(*list, "Situps"), 2)), "");
}

TEST_F(PredictionsetListTest, DeleteOnWholeRowsOfAReadOnlyListTakesOnlyIdentifierRows) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Set1"));
  auto* view = new OzmiraListView;
  auto* shown = new PredictionsetListInterface(true);
  // The list gets its window first and is filled afterwards. The view is deleted at the end, the
  // list is not.
  ASSERT_TRUE(view->CreateWorksheet(&frame, shown, CRect(0, 0, 600, 400), 1));
  shown->Fill(2);
  shown->AddVariableIdRow("Unit");
  CPoint from(0, 2), to(0, 4);
  view->SetSelection(&from, &to, 1);
  // Rows 2 to 4 are selected: the "Unit" row and two observations. Of the seven rows only row 2
  // may go, which leaves six.
  shown->OnEditClear();
  // Row 2 is the identifier row; the observation rows stay.
  EXPECT_EQ(shown->GetRows(), 6);
  EXPECT_EQ(shown->HeaderRowCount(), 1);
  // Whole columns: only secondary identifier columns go.
  shown->AddObservationIdColumn("Team");
  CPoint left(1, 0), right(3, 0);
  view->SetSelection(&left, &right, 1);
  // Columns 1 to 3 are the primary identifier, "Team" and Weight. Only "Team" is removed, which
  // takes 11 columns back to 10.
  shown->OnEditClear();
  EXPECT_EQ(shown->GetCols(), 10);
  EXPECT_EQ(shown->IdColumnCount(), 1);
  // The view goes before the frame that is its parent.
  delete view;
  frame.DestroyWindow();
}

TEST_F(PredictionsetListTest, APasteBelowTheLastRowAddsObservations) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Set2"));
  auto* view = new OzmiraListView;
  auto* list = new PredictionsetListInterface(false);
  ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 600, 400), 1));
  list->Fill(2);
  ASSERT_EQ(list->GetRows(), 6);
  ASSERT_TRUE(view->OpenClipboard());
  // Emptying makes the opener the owner of the clipboard, which setting new data requires.
  EmptyClipboard();
  const char text[] = "7\t8\r\n9\t10\r\n11\t12\r\n";
  // The size includes the closing zero that CF_TEXT needs, and the clipboard takes only movable
  // memory.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  // From here on the block belongs to the clipboard and must not be freed by the test.
  SetClipboardData(CF_TEXT, block);
  // Closed before the paste, which has to open the clipboard itself.
  CloseClipboard();
  // From the last observation's Chins: two rows more are needed.
  const int chins = Col(*list, "Chins");
  // Column 0 would mean a whole row in the selection below, so a caption that was not found has to
  // stop the test here.
  ASSERT_GT(chins, 0);
  view->SetActiveCell(chins, 6);
  CPoint cell(chins, 6);
  view->SetSelection(&cell, &cell, 1);
  list->OnEditPaste();
  // Three lines of text starting in row 6 fill rows 6, 7 and 8; the last two did not exist before.
  ASSERT_EQ(list->GetRows(), 8);
  EXPECT_EQ(std::string(list->GetData(chins, 6)), "7");
  // The second value of the third line goes one column to the right of Chins, in row 8.
  EXPECT_EQ(std::string(list->GetData(chins + 1, 8)), "12");
  // The pasted block holds no identifiers, so the added rows got generated ones.
  EXPECT_FALSE(std::string(list->GetData(1, 7)).empty());
  EXPECT_EQ(list->RowObservations().back(), PredictionsetListInterface::kNewObservation);
  ASSERT_TRUE(list->Apply());
  EXPECT_EQ(project.GetDataSet(2)->GetObsIDs()->Size(), 7);
  delete view;
  frame.DestroyWindow();
}

TEST_F(PredictionsetListTest, RenamingThePredictionSetKeepsTheOldNameWhenTaken) {
  auto list = Open(false);
  list->SetCaption("Set3");
  // "Set3" belongs to another set, so the name stays as it was and a message is shown.
  EXPECT_EQ(list->GetCaption(), "Set2");
  ASSERT_FALSE(Asked().empty());
  list->SetCaption("  Renamed  ");
  EXPECT_EQ(list->GetCaption(), "Renamed");
  // The blanks around the name are dropped, and the project has the new name without a call to
  // Apply.
  EXPECT_EQ(project.GetDataSetName(2, false), "Renamed");
}

TEST_F(PredictionsetListTest, ColumnGroupsAreShownAndHiddenAndKeptInTheSettings) {
  auto list = Open(false);
  EXPECT_TRUE(list->IsYPredPSShown());
  EXPECT_FALSE(list->IsClassificationShown());
  // Groups are addressed by number: 5 is the observed Y, 6 their predictions and 3 the
  // quantitative X. The tests further down use 4 for qualitative X, 7 for the classifications, 8
  // for the observed class and 9 for the wavelength correlation.
  EXPECT_EQ(list->GroupCount(5), 3);
  EXPECT_EQ(list->GroupCount(6), 3);
  EXPECT_EQ(list->GroupCount(3), 3);
  // The predicted Y next to its observed Y, with the model's values.
  EXPECT_EQ(list->KindOfDataColumn(3), PredictionsetListInterface::PredictedY);
  EXPECT_FALSE(std::string(list->GetData(3, 1)).empty());
  EXPECT_FALSE(std::string(list->GetData(3, 2)).empty());
  EXPECT_FALSE(list->UserChangedData(3, 2, "1")) << "predictions are not edited";
  // Set 2 holds the work set's first five observations: the model predicts
  // them as it fitted them.
  std::unique_ptr<OzProjectData> fitted(OzProjectDataRegistry::Instance().Create("YPred"));
  ASSERT_TRUE(fitted);
  // Index 0 asks for all Y variables at once, hence the three rows checked below.
  fitted->miIndex1 = 0;
  fitted->miComponent1 = 2;
  std::unique_ptr<ProjectData> table = fitted->GetData();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SizeRows(), 3);
  for (int y = 1; y <= 3; ++y)
    for (int i = 1; i <= 5; ++i) {
      // The request has the variables in rows, the list has them in columns. Predictions of Y 1, 2
      // and 3 are in list columns 3, 5 and 7. The tolerance is relative for values above 1 and
      // absolute below, because the list shows rounded text.
      const double expected = table->GetData(y, i);
      EXPECT_NEAR(std::stod(std::string(list->GetData(1 + 2 * y, 1 + i))), expected, 1e-5 * std::max(1.0, std::fabs(expected)))
          << y << " " << i;
    }

  list->ShowColumnGroup(6, false);
  EXPECT_FALSE(list->IsYPredPSShown());
  // Hiding the three predictions leaves 10 - 3 = 7 columns, and Waist moves from column 4 to
  // column 3.
  ASSERT_EQ(list->GetCols(), 7);
  EXPECT_EQ(std::string(list->GetData(3, 1)), "Waist");
  // Edits reach the data column the visible one shows.
  ASSERT_TRUE(list->UserChangedData(Col(*list, "Pulse"), 2, "61"));
  // Pulse is now visible column 4 but still data column 6. Taking the visible number for the data
  // column would write to Waist.
  EXPECT_EQ(std::string(list->GetData(Col(*list, "Pulse"), 2)), "61");
  list->ShowColumnGroup(0, false);
  list->ShowColumnGroup(1, false);
  EXPECT_EQ(list->GetLockedCols(), 0) << "no identifier column shows";
  EXPECT_EQ(std::string(list->GetData(1, 1)), "Weight");

  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  list->WriteSettings(*section);
  // Starts as the opposite of the expected value, so the false below can only come from the stored
  // key. The same holds for the true read after it.
  bool shown = true;
  ASSERT_TRUE(section->ReadBool("ShowYPredPS", shown));
  EXPECT_FALSE(shown);
  ASSERT_TRUE(section->ReadBool("ShowXVariables", shown));
  EXPECT_TRUE(shown);
  std::unique_ptr<OzmiraListInterface> built(CreateListFromSettings(*section));
  auto* again = dynamic_cast<PredictionsetListInterface*>(built.get());
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->IsPrimaryIdShown());
  EXPECT_FALSE(again->IsYPredPSShown());
  EXPECT_TRUE(again->IsYVarPSShown());
  // Without identifier and predictions there remain three observed Y and three X.
  EXPECT_EQ(again->GetCols(), 6);
  // Stored edits refill the list; the hidden groups stay hidden.
  ASSERT_TRUE(list->Apply());
  EXPECT_FALSE(list->IsYPredPSShown());
  EXPECT_FALSE(list->IsPrimaryIdShown());
  // Apply has refilled the list from the dataset, so this value has been stored and read again.
  EXPECT_EQ(std::string(list->GetData(Col(*list, "Pulse"), 2)), "61");
  list->ShowColumnGroup(6, true);
  list->ShowColumnGroup(0, true);
  // The lock follows the identifier column: 0 while it is hidden and 1 once it is back.
  EXPECT_EQ(list->GetLockedCols(), 1);
}

TEST_F(PredictionsetListTest, SeriesOfTheSelectedColumnsOrOfTheShownGroups) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "Set2"));
  auto* view = new OzmiraListView;
  auto* list = new PredictionsetListInterface(false);
  ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 600, 400), 1));
  list->Fill(2);
  // Whole columns: Waist (Y 2), its prediction and Situps (X 2).
  const int waist = Col(*list, "Waist"), situps = Col(*list, "Situps");
  CPoint a(waist, 0), b(waist + 1, 0), c(situps, 0);
  // Region 1 covers Waist and the prediction right beside it; region 2 adds Situps.
  view->SetSelection(&a, &b, 1);
  view->SetSelection(&c, &c, 2);
  std::unique_ptr<OzDataSeries> series(list->CreateDataSeries(true));
  ASSERT_TRUE(series);
  ASSERT_EQ(series->GetSeriesCount(0), 3);
  // The series come in column order. Waist and its prediction are Y 2 and Situps is X 2, so each
  // index is 2.
  const std::vector<std::pair<std::string, int>> expected{{"YVarPS", 2}, {"YPredPS", 2}, {"CodedXVarPS", 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(series->GetSeries(0, i)->GetName()), expected[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(series->GetSeries(0, i)->miIndex1, expected[static_cast<std::size_t>(i)].second);
    EXPECT_EQ(series->GetSeries(0, i)->miPredictionSet, 2);
  }
  // Whole rows: the variables of the shown groups.
  list->ShowColumnGroup(6, false);
  CPoint r1(0, 3), r2(0, 3);
  view->SetSelection(&r1, &r2, 1);
  series.reset(list->CreateDataSeries(false));
  ASSERT_TRUE(series);
  // A row names no variables, so the shown groups decide: observed Y and X give one series each.
  // The hidden predictions and the identifiers give none.
  ASSERT_EQ(series->GetSeriesCount(0), 2);
  EXPECT_EQ(std::string(series->GetSeries(0, 0)->GetName()), "YVarPS");
  EXPECT_EQ(std::string(series->GetSeries(0, 1)->GetName()), "CodedXVarPS");
  delete view;
  frame.DestroyWindow();
}

// Up to four identifier columns and rows stay in view while the sheet
// scrolls; beyond four only the primary ones do.
TEST_F(PredictionsetListTest, MoreThanFourIdentifierColumnsOrRowsLockOnlyTheFirst) {
  auto list = Open(false);
  ASSERT_EQ(list->GetLockedCols(), 1);
  ASSERT_EQ(list->GetLockedRows(), 1);
  const char* names[] = {"A", "B", "C", "D"};
  // Counts the primary one too: after the first addition there are two identifiers and two locks.
  // The fourth addition makes five, and the lock falls back to 1.
  const int expected[] = {2, 3, 4, 1};
  for (int i = 0; i < 4; ++i) {
    list->AddObservationIdColumn(names[i]);
    list->AddVariableIdRow(names[i]);
    EXPECT_EQ(list->GetLockedCols(), expected[i]) << i + 2 << " identifier columns";
    EXPECT_EQ(list->GetLockedRows(), expected[i]) << i + 2 << " identifier rows";
  }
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
  // The settings alone were enough to fill the list; the test never calls Fill. m6_1 is the first
  // observation of set 3.
  EXPECT_EQ(std::string(list->GetData(1, 2)), "m6_1");
}

// Settings that name no set, or one the project lacks: the first active
// prediction set, else set 2 of a project with two or more.
TEST_F(PredictionsetListTest, SettingsWithoutAUsableSourceOpenTheActiveSetOrSetTwo) {
  // There is no set 0, so the first usable entry is 3.
  project.SetActivePredictionSets({0, 3});
  ASSERT_GE(project.GetNumPredictionSets(), 3);
  struct Case {
    const char* name;
    int source;  // 0: no "Source" key
    int opened;
  };
  // An absent source and one below 1 take the active set 3. A number beyond the last set opens set
  // 2, although set 3 is active.
  const Case cases[] = {
      {"no source", 0, 3},
      {"source below one", -4, 3},
      {"source beyond the sets", 99, 2},
  };
  for (const Case& c : cases) {
    XMLSection document;
    std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
    section->WriteKey("Type", "PredictionList");
    if (c.source != 0) section->WriteInt("Source", c.source);
    std::unique_ptr<OzmiraListInterface> built(CreateListFromSettings(*section));
    auto* list = dynamic_cast<PredictionsetListInterface*>(built.get());
    ASSERT_NE(list, nullptr) << c.name;
    EXPECT_EQ(list->GetPredictionSet(), c.opened) << c.name;
  }
  // Without active sets even an absent source has only set 2 left.
  project.SetActivePredictionSets({});
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  section->WriteKey("Type", "PredictionList");
  std::unique_ptr<OzmiraListInterface> built(CreateListFromSettings(*section));
  EXPECT_EQ(built->GetPredictionSet(), 2) << "no active set";
}

// A prediction set of the first six linnerud observations under the
// three-class PLS-DA model of the class-models project.
// The linnerud project as one pre-processed by a spectral filter: its
// prediction-set list shows each observation's wavelength correlation right
// after the identifiers.
class SpectralPredictionListTest : public linnerudtest::LinnerudProjectTest {
protected:
  void SetUp() override {
    // Goes past the linnerud SetUp to the folder fixture, because this project has to be written
    // with its filter before it is opened.
    ProjectFolderTest::SetUp();
    // An assertion inside the lambda leaves only the lambda. This wrapper turns its failure into
    // one of SetUp.
    ASSERT_NO_FATAL_FAILURE(OpenWritten("spectral.otp", [this](NCProject& nc) {
      FillLinnerud(nc);
      nc.SetTransformState(1);  // the data were transformed by the filter
      SNVModel snv;
      ASSERT_TRUE(nc.SaveSpectralModel(&snv, NCProjectBase::SNVModelStream));
    }));
  }
  ui::test::Driver driver;
};

TEST_F(SpectralPredictionListTest, TheWavelengthCorrelationFollowsTheIdentifiersAndGoesWithItsBox) {
  ASSERT_TRUE(project.HasSpectralFilter());
  PredictionsetListInterface list(false);
  list.SetAutoDestruct(false);
  list.Fill(2);
  ASSERT_EQ(list.GroupCount(9), 1);
  EXPECT_TRUE(list.IsWaveCorrShown());
  ASSERT_EQ(std::string(list.GetData(2, 1)), "Wavelength correlation");
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("WaveCorr"));
  ASSERT_TRUE(request);
  request->miPredictionSet = 2;
  std::unique_ptr<ProjectData> table = request->GetData();
  ASSERT_TRUE(table);
  // The request has the observations in columns and the list has them in rows: column j is
  // compared with row 1 + j.
  ASSERT_EQ(table->SizeColumns(), 5);
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(std::string(list.GetData(2, 1 + j)), std::string(FormatNumber7(table->GetData(1, j)))) << j;
  list.ShowColumnGroup(9, false);
  EXPECT_FALSE(list.IsWaveCorrShown());
  // With its group hidden, the column right after the identifier is the first Y again.
  EXPECT_EQ(std::string(list.GetData(2, 1)), "Weight");
}

class ClassPredictionListTest : public classmodelstest::ClassModelsProjectTest {
protected:
  void SetUp() override {
    ClassModelsProjectTest::SetUp();
    if (HasFatalFailure()) return;
    AddFirstSixAsPredictionSet("Classes");
  }
  ui::test::Driver driver;
};

TEST_F(ClassPredictionListTest, LikelyClassesAboveTheUpperLimitLessLikelyAboveTheLower) {
  ASSERT_TRUE(project.GetActiveModel());
  PredictionsetListInterface list(false);
  list.SetAutoDestruct(false);
  list.Fill(2);
  ASSERT_EQ(std::string(list.GetData(2, 1)), "Likely Classification");
  ASSERT_EQ(std::string(list.GetData(3, 1)), "Less Likely Classification");
  EXPECT_TRUE(list.IsClassificationShown());
  // This project has no quantitative Y columns to show; all six variables count as X.
  EXPECT_EQ(list.GroupCount(5), 0);
  EXPECT_EQ(list.GroupCount(3), 6);
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("YPredPS"));
  ASSERT_TRUE(request);
  request->miPredictionSet = 2;
  // All classes at once, with the model's two components, so row k of the table is the value for
  // class k.
  request->miIndex1 = 0;
  request->miComponent1 = 2;
  std::unique_ptr<ProjectData> table = request->GetData();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->SizeColumns(), 6);
  const std::vector<std::string> names{"K1", "K2", "K3"};
  int named = 0;
  for (int j = 1; j <= 6; ++j) {
    std::string likely, less;
    // The second bound keeps k within the three names, however many rows the table has.
    for (int k = 1; k <= table->SizeRows() && k <= 3; ++k) {
      const float p = table->GetData(k, j);
      // Above 0.65 a class is likely, above 0.35 up to and including 0.65 less likely, and
      // otherwise left out. Values 0.5, 0.7 and 0.1 give likely "K2" and less likely "K1". The
      // negated test on the next line also skips a value that is not a number.
      std::string& into = p > 0.65f ? likely : less;
      if (!(p > 0.35f)) continue;
      // A comma goes only between names, so several classes in one cell read "K1, K3".
      into += (into.empty() ? "" : ", ") + names[static_cast<std::size_t>(k - 1)];
    }
    EXPECT_EQ(std::string(list.GetData(2, 1 + j)), likely) << j;
    EXPECT_EQ(std::string(list.GetData(3, 1 + j)), less) << j;
    named += less.empty() ? 0 : 1;
  }
  // Two components of three linnerud classes leave most values between
  // the limits: the less likely texts name classes.
  EXPECT_GT(named, 0);
  // Hidden and shown again with the task pane's box.
  list.ShowColumnGroup(7, false);
  EXPECT_EQ(std::string(list.GetData(2, 1)), "Chins");
}

// A class model whose classes come from a variable that the prediction set
// holds: its observed class column stands before the classifications, is
// shown and hidden with them, and says "---" for a value that names no
// class of the model.
TEST_F(ClassPredictionListTest, TheObservedClassStandsBeforeTheClassificationsAndGoesWithThem) {
  ASSERT_TRUE(project.GetActiveModel());
  // Set before Fill, which looks the column up in the prediction set. A later change shows only
  // after another Fill, as at the end of this test.
  project.GetActiveModel()->groupBy.column = "Pulse";
  PredictionsetListInterface list(false);
  list.SetAutoDestruct(false);
  list.Fill(2);
  ASSERT_EQ(list.GroupCount(8), 1);
  EXPECT_EQ(list.GroupCount(7), 2);
  EXPECT_EQ(std::string(list.GetData(2, 1)), "Pulse");
  EXPECT_EQ(std::string(list.GetData(3, 1)), "Likely Classification");
  EXPECT_EQ(std::string(list.GetData(4, 1)), "Less Likely Classification");
  // The pulses are numbers; the classes are K1, K2 and K3.
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(std::string(list.GetData(2, row)), "---") << row;
  list.ShowColumnGroup(7, false);
  EXPECT_FALSE(list.IsClassificationShown());
  // Hiding group 7 also takes group 8 away, so the first X follows the identifier directly.
  EXPECT_EQ(std::string(list.GetData(2, 1)), "Chins");
  list.ShowColumnGroup(7, true);
  EXPECT_EQ(std::string(list.GetData(2, 1)), "Pulse");

  // A column the set does not hold gives no observed class.
  project.GetActiveModel()->groupBy.column = "Absent";
  list.Fill(2);
  EXPECT_EQ(list.GroupCount(8), 0);
  EXPECT_EQ(std::string(list.GetData(2, 1)), "Likely Classification");
}

// A table of three quantitative columns and a qualitative "Kind" (low,
// high), twelve observations, with a PCA model and a prediction set of the
// same layout.
class QualitativePredictionListTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("kinds.otp", [](NCProject& nc) {
      // Builds twelve observations starting with number first. The work set gets o1 to o12 and the
      // prediction set o13 to o24, so no identifier repeats.
      auto table = [](const char* name, int first) {
        std::vector<std::vector<CString>> ids;
        std::vector<std::vector<float>> values;
        for (int i = first; i < first + 12; ++i) {
          ids.push_back({CString(("o" + std::to_string(i)).c_str())});
          // Row 13, for example, is 13, 169 % 7 = 1, 65 % 11 = 10 and 13 % 2 + 1 = 2. The last
          // value is the category's code, counted from 1: 1 is "low" and 2 is "high".
          values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                            static_cast<float>(i % 2 + 1)});
        }
        return projecttest::Parts(name, {{"A", {}}, {"B", {}}, {"C", {}}, {"Kind", {"low", "high"}}}, ids, values);
      };
      auto parts = table("Kinds", 1);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X), 1);
      ProjectionModel* model = nc.GetModel(1);
      ASSERT_NE(model, nullptr);
      // The cast to a reference throws if the new model is not a PCA model, so a wrong type cannot
      // go on unnoticed.
      dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
      nc.ComponentsChanged(1);
      // Gives back the use that GetModel handed out.
      model->DecrementUseCount();
      auto set = table("Set2", 13);
      projecttest::DataSetHold second(nc.CreateDataset(set.get(), false));
      ASSERT_NE(second.Get(), nullptr);
      nc.SetActiveModel(1, false);
    }));
    driver = std::make_unique<ui::test::Driver>();
  }
  void TearDown() override {
    // The driver is made after the project is open and goes before the base class takes the
    // project down.
    driver.reset();
    WrittenProjectTest::TearDown();
  }
  std::unique_ptr<ui::test::Driver> driver;
};

TEST_F(QualitativePredictionListTest, CategoriesAreShownChosenAndStoredAsCodes) {
  {
    PredictionsetListInterface list(false);
    list.SetAutoDestruct(false);
    list.Fill(2);
    const int kind = Col(list, "Kind");
    ASSERT_GT(kind, 0);
    // KindOfDataColumn counts data columns, so the visible column has to be translated first.
    EXPECT_EQ(list.KindOfDataColumn(list.DataColumnOfVisibleColumn(kind)), PredictionsetListInterface::QualitativeX);
    // o13 has 13 % 2 + 1 = 2: "high".
    EXPECT_EQ(std::string(list.GetData(kind, 2)), "high");
    // o14 has 14 % 2 + 1 = 1.
    EXPECT_EQ(std::string(list.GetData(kind, 3)), "low");
    EXPECT_EQ(list.GroupCount(3), 3);
    EXPECT_EQ(list.GroupCount(4), 1);
    EXPECT_FALSE(list.UserChangedData(kind, 2, "medium"));
    // Cells take the category's name. The number it is stored as is refused, although 2 is the
    // code of "high".
    EXPECT_FALSE(list.UserChangedData(kind, 2, "2")) << "a code is no category";
    ASSERT_TRUE(list.UserChangedData(kind, 2, "low"));
    EXPECT_EQ(std::string(list.GetData(kind, 2)), "low");
    ASSERT_TRUE(list.Apply());
  }
  ASSERT_TRUE(project.Save());
  open = false;
  project.Close();
  ASSERT_TRUE(project.Open(path.c_str()));
  open = true;
  NCDataSet* dataSet = project.GetDataSet(2);
  ASSERT_NE(dataSet, nullptr);
  // o13 was stored as 2 and is now 1. Row 2, o14, was "low" from the start and is unchanged.
  EXPECT_FLOAT_EQ((*dataSet->GetData())[1][4], 1.0f);
  EXPECT_FLOAT_EQ((*dataSet->GetData())[2][4], 1.0f);
  // A read-only list shows the categories but takes none.
  PredictionsetListInterface fixed(true);
  fixed.SetAutoDestruct(false);
  fixed.Fill(2);
  EXPECT_EQ(std::string(fixed.GetData(Col(fixed, "Kind"), 2)), "low");
  EXPECT_FALSE(fixed.UserChangedData(Col(fixed, "Kind"), 2, "high"));
}

}  // namespace
