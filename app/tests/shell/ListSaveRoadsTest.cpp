// The program's own lists saved in every format their Save As offers and
// made into new projects by the program itself (ozmira /i ... /hide): the
// new project's dataset must hold what the list showed, cell for cell (its
// column captions as variable names, its identifier column as the
// observations' names, every number as the list shows it, empty cells
// missing and texts as texts).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lists/DatasetListInterface.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/tests/core/ProgramRunner.h"
#include "app/tests/lists/ListTestSupport.h"
#include "app/tests/project/ImportRoadsSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/window/CFrameWnd.h"
#include "worksheet/export/ListSpreadsheetFileSaver.h"
#include "worksheet/interface/BaseWorksheetInterface.h"

namespace {

using importroads::ExpectedTable;

// The formats of the list's Save As, by their place in its filter list.
struct SaveFormat {
  int filter;
  const char* extension;
};
const SaveFormat kFormats[] = {{1, ".dif"}, {2, ".mat"}, {3, ".txt"}};

// Tables of a few observations: large whole-number identifiers, a value
// that needs ten digits, a tiny and a negative one, missing cells, and in
// the first a column of texts.
struct SmallTable {
  const char* name;
  const char* csv;
};
const SmallTable kSmallTables[] = {
    {"texts", "id,x,kind,y,z\n"
              "100000001,0.1234567891,red,1e-12,-2.5\n"
              "100000002,,green,3.25,7\n"
              "100000003,-0.000123,blue,-17,100000\n"
              "100000004,42,red,,0.5\n"},
    {"numbers", "id,x,y,z\n"
                "100000001,0.1234567891,1e-12,-2.5\n"
                "100000002,,3.25,7\n"
                "100000003,-0.000123,-17,100000\n"
                "100000004,42,,0.5\n"},
};

class ListSaveRoadsTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* sub : {"/config", "/data", "/tmp", "/out"}) std::filesystem::create_directories(folder + sub);
    importroads::WriteAnyTemplate(folder + "/any.oztemplate");
  }
  void TearDown() override {
    CloseView();
    WrittenProjectTest::TearDown();
  }

  programrunner::RunResult MakeProject(const std::string& file, const std::string& made) {
    programrunner::RunFolders folders = programrunner::FoldersBelow(folder);
    folders.workDir = folder;
    return programrunner::RunWithoutDisplay(
        OZ_OZMIRA_PROGRAM, {"/i", file, "/o", made, "/a", folder + "/any.oztemplate", "/hide"}, folders);
  }

  programrunner::RunResult AddPredictionSet(const std::string& into, const std::string& file) {
    programrunner::RunFolders folders = programrunner::FoldersBelow(folder);
    folders.workDir = folder;
    return programrunner::RunWithoutDisplay(OZ_OZMIRA_PROGRAM, {"/u", into, "/p", file, "/hide"}, folders);
  }

  // A small table made into a project by the program and opened here as
  // the current project.
  void OpenSmallTableProject(const SmallTable& small) {
    const std::string table = folder + "/" + small.name + ".csv";
    std::ofstream(table) << small.csv;
    path = folder + "/" + small.name + ".otp";
    const programrunner::RunResult made = MakeProject(table, path);
    ASSERT_EQ(0, made.status) << made.err;
    // The project the list's files are added to as prediction sets: the
    // same variables, observations of names of their own (a name the
    // project has already would be renamed on the merge).
    std::istringstream lines(small.csv);
    std::ofstream other(folder + "/" + small.name + "-target.csv");
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n)
      other << (n == 0 ? "Primary ID" : "t" + std::to_string(n)) << ',' << line << '\n';
    other.close();
    target = folder + "/" + small.name + "-target.otp";
    const programrunner::RunResult targetMade = MakeProject(folder + "/" + small.name + "-target.csv", target);
    ASSERT_EQ(0, targetMade.status) << targetMade.err;
    ASSERT_TRUE(project.Open(path.c_str()));
    open = true;
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : (open ? &project : nullptr); };
    InstallCurrentObjectHooks(hooks);
  }
  void CloseProject() {
    if (open) project.Close();
    open = false;
  }

  void ShowInView(BaseWorksheetInterface* list) {
    ASSERT_TRUE(frame.Create(nullptr, "List"));
    view = new OzmiraListView;
    ASSERT_TRUE(view->CreateWorksheet(&frame, list, CRect(0, 0, 600, 400), 1));
  }
  void CloseView() {
    delete view;
    view = nullptr;
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
  }

  // What the list shows from its first data cell (firstColumn, firstRow):
  // row 1 the variables' captions, the rows between the variables' further
  // identifiers, column 1 the observations' names and the columns between
  // their further identifiers.
  static ExpectedTable Shown(BaseWorksheetInterface& list, int firstColumn, int firstRow) {
    ExpectedTable table;
    table.observations = list.GetRows() - firstRow + 1;
    table.variables = list.GetCols() - firstColumn + 1;
    table.secondaryIds = firstColumn - 2;
    for (int c = firstColumn; c <= list.GetCols(); ++c) table.names.emplace_back(list.GetData(c, 1));
    for (int r = 2; r < firstRow; ++r) {
      table.axes.emplace_back();
      for (int c = firstColumn; c <= list.GetCols(); ++c) table.axes.back().emplace_back(list.GetData(c, r));
    }
    for (int r = firstRow; r <= list.GetRows(); ++r) {
      table.rows.emplace_back();
      for (int c = 1; c <= list.GetCols(); ++c) table.rows.back().emplace_back(list.GetData(c, r));
    }
    return table;
  }

  // Saves the list in each format as its Save As does and makes a project
  // of each file; the new project's dataset must be the list's cells. A
  // MATLAB file holds numbers only: a list with texts among its values is
  // refused there, not written without them.
  // With asPredictionSet each file is also added to a copy of the target
  // project as a prediction set, which must hold the same cells.
  void SaveAndReadBack(BaseWorksheetInterface& list, const ExpectedTable& shown, const std::string& kind,
                       bool asPredictionSet = false) {
    ASSERT_GT(shown.observations, 0) << kind;
    ASSERT_GT(shown.variables, 0) << kind;
    bool texts = false;
    for (const std::vector<std::string>& row : shown.rows)
      for (std::size_t k = row.size() - static_cast<std::size_t>(shown.variables); k < row.size(); ++k) {
        double number = 0;
        if (!row[k].empty() && !importroads::ReadsAsNumber(row[k], number)) texts = true;
      }
    for (const SaveFormat& format : kFormats) {
      const std::string label = kind + format.extension;
      const std::string saved = folder + "/out/" + kind + format.extension;
      ListSpreadsheetFileSaver saver(&list);
      const bool written = saver.Save(format.filter, saved.c_str(), false, nullptr);
      if (texts && format.filter == 2) {
        EXPECT_FALSE(written) << label;
        EXPECT_FALSE(std::filesystem::exists(saved)) << label << ": a file that is not the list";
        continue;
      }
      EXPECT_TRUE(written) << label;
      if (!written || !std::filesystem::exists(saved)) continue;
      const std::string back = saved + ".otp";
      const programrunner::RunResult made = MakeProject(saved, back);
      EXPECT_EQ(0, made.status) << label << "\n" << made.err;
      if (made.status != 0) continue;
      importroads::Compare(back, made.err, shown, label);
      if (!asPredictionSet) continue;
      const std::string predicted = saved + ".predicted.otp";
      std::filesystem::copy_file(target, predicted, std::filesystem::copy_options::overwrite_existing);
      const programrunner::RunResult added = AddPredictionSet(predicted, saved);
      EXPECT_EQ(0, added.status) << label << " as a prediction set\n" << added.err;
      if (added.status == 0) importroads::Compare(predicted, added.err, shown, label + " as a prediction set", 0);
    }
  }

  std::string target;
  CFrameWnd frame;
  OzmiraListView* view = nullptr;
};

TEST_F(ListSaveRoadsTest, TheDatasetListComesBackFromEverySaveAsFormat) {
  for (const SmallTable& small : kSmallTables) {
    ASSERT_NO_FATAL_FAILURE(OpenSmallTableProject(small));
    auto* list = new DatasetListInterface(true, false);
    ASSERT_NO_FATAL_FAILURE(ShowInView(list));
    list->Fill();
    const ExpectedTable shown = Shown(*list, list->IdColumnCount() + 1, list->IdRowCount() + 1);
    // The list shows what the table held: numbered observations, the
    // table's identifiers beside them.
    ASSERT_EQ(4, shown.observations) << small.name;
    ASSERT_EQ(1, shown.secondaryIds) << small.name;
    EXPECT_EQ("100000001", shown.rows[0][1]) << small.name;
    SaveAndReadBack(*list, shown, std::string("dataset-") + small.name, true);
    CloseView();
    CloseProject();
  }
}

class ListSaveRoadsModelTest : public ListSaveRoadsTest {
protected:
  void SetUp() override {
    ListSaveRoadsTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenWritten("linnerud.otp", [](NCProject& nc) {
      auto parts = linnerudtest::LinnerudParts("Linnerud", 1, 20);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 2));
      nc.SetActiveModel(1, false);
    }));
  }
};

// The model's lists: the scores (observations in rows), the loadings and
// the coefficients of two Y variables (variables in rows, the constant
// first).
TEST_F(ListSaveRoadsModelTest, TheModelsListsComeBackFromEverySaveAsFormat) {
  struct ModelList {
    const char* kind;
    std::vector<std::pair<const char*, int>> vectors;  // name, component
    int rows;
  };
  const ModelList lists[] = {
      {"scores", {{"t", 1}, {"t", 2}}, 20},
      {"loadings", {{"p", 1}, {"p", 2}}, 3},
      {"coefficients", {{"CoeffCS", 1}, {"CoeffCS", 2}}, 4},
  };
  for (const ModelList& one : lists) {
    auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
    for (const auto& [name, component] : one.vectors) {
      OzProjectData* vector = dataseriestest::Vector(name, std::string(name) == "CoeffCS" ? -1 : component);
      if (std::string(name) == "CoeffCS") vector->miIndex1 = component;
      series->AddSeries(vector, 0);
    }
    auto* list = new OzmiraGeneralListInterface(series);
    ASSERT_NO_FATAL_FAILURE(ShowInView(list));
    int column = 0, row = 0;
    ASSERT_TRUE(list->GetFirstDataCell(&column, &row)) << one.kind;
    ExpectedTable shown = Shown(*list, column, row);
    // "$" starts the program's own names ("$constant" of the coefficients):
    // a table's name keeps the rest, as the import makes of every name.
    for (std::vector<std::string>& cells : shown.rows)
      std::erase(cells.front(), '$');
    EXPECT_EQ(one.rows, shown.observations) << one.kind;
    EXPECT_EQ(2, shown.variables) << one.kind;
    SaveAndReadBack(*list, shown, one.kind);
    CloseView();
  }
}

TEST_F(ListSaveRoadsModelTest, TheDescriptiveStatisticsListComesBackFromEverySaveAsFormat) {
  DescriptiveStatisticsListInterface list;
  list.SetAutoDestruct(false);
  list.Build();
  int column = 0, row = 0;
  ASSERT_TRUE(list.GetFirstDataCell(&column, &row));
  const ExpectedTable shown = Shown(list, column, row);
  SaveAndReadBack(list, shown, "statistics");
}

}  // namespace
