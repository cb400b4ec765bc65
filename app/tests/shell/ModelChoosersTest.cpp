#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/projectdata/OzProjectData.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/core/ProgramFolderTest.h"
#include "app/core/CurrentDocument.h"
#include "app/shell/PlainMainFrame.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/shell/ClassModelProject.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "utilities/config/XMLSection.h"
#include "reportgen/PlaceholderItem.h"
#include "workset/spec/ColumnTerms.h"
#include "model/project/ModelChangeInfo.h"

namespace {

enum : int { kSelectModel = 32920, kDeleteModels = 33086 };

class ModelChoosersTest : public MainFrameProjectFixture {
protected:
  ModelChoosersTest() : MainFrameProjectFixture("OzmiraModelChoosersTest") {}
  void OpenFrame() { MainFrameProjectFixture::OpenFrame(2, CMainFrame::kTabModel); }
  CXTPRibbonGroup* Group(int tab, const char* caption) const {
    CXTPRibbonGroups* groups = frame->GetRibbonBar()->FindTab(tab)->GetGroups();
    for (int g = 0; g < groups->GetCount(); ++g)
      if (groups->GetAt(g)->GetCaption() == caption) return groups->GetAt(g);
    return nullptr;
  }
  // The popup of the model chooser as the user sees it.
  std::vector<std::string> OpenModelChooser(UINT choose = 0) {
    driver.ChoosePopupCommand(choose);
    const size_t before = driver.PopupMenus().size();
    EXPECT_TRUE(driver.OpenItem(*frame->GetRibbonBar(), kSelectModel));
    if (driver.PopupMenus().size() != before + 1) return {};
    return driver.PopupMenus().back();
  }
  CXTPControls* ModelPopup() const {
    return Group(CMainFrame::kTabModel, "Model")->FindControl(kSelectModel)->GetCommandBar()->GetControls();
  }
  ModelSummaryControl* Summary() const {
    CXTPRibbonGroup* group = Group(CMainFrame::kTabModel, "Summary");
    return group != nullptr ? dynamic_cast<ModelSummaryControl*>(group->GetAt(0)) : nullptr;
  }

};

TEST_F(ModelChoosersTest, TheModelChooserListsEveryModelByTitleAndChecksTheActiveOne) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    b.AddModel(ModelTypeE::PCA_X);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const int active = Active()->GetModelNumber();
  const std::vector<std::string> items = OpenModelChooser();
  ASSERT_EQ(4u, items.size());
  for (int i = 0; i < 2; ++i) {
    const int model = Project()->GetModelNumber(i + 1);
    std::string expected = Active()->GetModelTitle(model).str();
    EXPECT_EQ(0u, items[i].find(expected + "#")) << items[i];
    EXPECT_EQ(model == active, items[i].find(" checked") != std::string::npos) << items[i];
  }
  EXPECT_EQ("-", items[2]) << "Delete Models starts a group";
  EXPECT_NE(std::string::npos, items[3].find("#" + std::to_string(kDeleteModels)));
  // A second opening lists the same, not twice as much.
  EXPECT_EQ(items, OpenModelChooser());
}

TEST_F(ModelChoosersTest, ChoosingAnotherModelMakesItActive) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    b.AddModel(ModelTypeE::PCA_X);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const int before = Active()->GetModelNumber();
  OpenModelChooser();
  // The entry of the model that is not active.
  CXTPControls* popup = ModelPopup();
  int other = 0;
  for (int i = 0; i < popup->GetCount(); ++i)
    if (auto* entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i)); entry && entry->GetModel() != before)
      other = entry->GetID();
  ASSERT_NE(0, other);
  OpenModelChooser(static_cast<UINT>(other));
  ASSERT_NE(nullptr, Active());
  EXPECT_NE(before, Active()->GetModelNumber());
}

// A new scaling refits the active model under the next free number and
// lets the model it replaces go, as every change that does not ask to keep
// it: after Change Model's new PLS model (M2, beside M1) and Pareto, the
// chooser lists M1 and M3, the refit M2 under its own title, checked, a
// PLS model still; M2 is no longer a model of the project.
TEST_F(ModelChoosersTest, AfterARefitWithNewScalingTheChooserListsTheRefitModelInPlaceOfTheOldOne) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const int first = Active()->GetModelNumber();
  {
    // Change Model with "Create new model": A to D as X, E as Y.
    ModelChange change(*Active());
    ASSERT_TRUE(change.PrepareWorkset(true, true));
    change.AddVariables(0, {1, 2, 3, 4});
    change.AddVariables(1, {5});
    change.modelType = 2;
    ASSERT_TRUE(change.Apply(false, 0, false, true, "Dose response", true));
  }
  const int made = Active()->GetModelNumber();
  ASSERT_NE(first, made);
  ASSERT_EQ(2, Project()->GetNumModels());
  frame->SendMessage(WM_COMMAND, ModelCommands::kScalePareto, 0);
  EXPECT_TRUE(driver.MessageBoxes().empty()) << driver.MessageBoxes().front().text;
  ASSERT_NE(nullptr, Active());
  const int refit = Active()->GetModelNumber();
  EXPECT_GT(refit, made) << "the next free number";
  EXPECT_EQ(2, Project()->GetNumModels()) << "the refit takes the place of the model it replaces";
  EXPECT_EQ("Dose response", std::string(Active()->GetModelDescription(0).GetString()));

  const std::vector<std::string> items = OpenModelChooser();
  ASSERT_EQ(4u, items.size());
  std::vector<int> listed;
  CXTPControls* popup = ModelPopup();
  for (int i = 0; i < popup->GetCount(); ++i)
    if (auto* entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i))) {
      listed.push_back(entry->GetModel());
      EXPECT_EQ(entry->GetModel() == refit, entry->GetChecked() != FALSE) << entry->GetModel();
      if (entry->GetModel() != refit) continue;
      EXPECT_EQ(Active()->GetModelTitle(refit).str(), entry->GetCaption().str());
      EXPECT_NE(std::string::npos, entry->GetCaption().str().find("Dose response")) << entry->GetCaption().str();
      EXPECT_NE(std::string::npos, entry->GetDescription().str().find("Model type: PLS\n"))
          << entry->GetDescription().str();
    }
  EXPECT_EQ((std::vector<int>{first, refit}), listed);
  // Choosing the first model and the refit one again works as for any model.
  int firstId = 0;
  for (int i = 0; i < popup->GetCount(); ++i)
    if (auto* entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i)); entry && entry->GetModel() == first)
      firstId = entry->GetID();
  ASSERT_NE(0, firstId);
  OpenModelChooser(static_cast<UINT>(firstId));
  ASSERT_NE(nullptr, Active());
  EXPECT_EQ(first, Active()->GetModelNumber());
}

TEST_F(ModelChoosersTest, AOneComponentModelCarriesTheNoteAndTheSummaryNamesIt) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    const int n = b.AddModel(ModelTypeE::PCA_X, 0);
    modeltest::ModelPtr model(b.project.GetModel(n));
    ASSERT_NE(nullptr, model.Get());
    OzmiraModelUtilities::FitNextComponent(model.Get());
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  OpenModelChooser();
  CXTPControls* popup = ModelPopup();
  ModelControlButton* entry = nullptr;
  for (int i = 0; i < popup->GetCount() && entry == nullptr; ++i) entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i));
  ASSERT_NE(nullptr, entry);
  const std::string description = entry->GetDescription().str();
  EXPECT_NE(std::string::npos, description.find("Model type: PCA-X\n")) << description;
  EXPECT_NE(std::string::npos, description.find("Components: 1\n")) << description;
  const std::string note =
      "\n\nPlease note that this model has less than 2 components. Model evaluation might not be possible.";
  ASSERT_GE(description.size(), note.size());
  EXPECT_EQ(note, description.substr(description.size() - note.size()));

  // The summary: valid markup with the untitled model's link and its numbers.
  ModelSummaryControl* summary = Summary();
  ASSERT_NE(nullptr, summary);
  summary->Refresh();
  EXPECT_TRUE(summary->IsMarkupValid()) << summary->GetMarkup().str();
  const std::string markup = summary->GetMarkup().str();
  EXPECT_NE(std::string::npos, markup.find("<Hyperlink Name='title'>Untitled</Hyperlink>")) << markup;
  EXPECT_NE(std::string::npos, markup.find(">PCA-X<")) << markup;
  EXPECT_NE(std::string::npos, markup.find(">1<")) << "one component";
}

// A lagged copy is an X term of the model: the summary counts it among the
// model's variables, and the report's counts of its variables do too, as
// the model's own X terms number them.
TEST_F(ModelChoosersTest, ALaggedCopyCountsAmongTheModelsVariables) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  {
    ModelChange change(*Active());
    ASSERT_TRUE(change.PrepareWorkset(true, false));
    change.SetLags(2, {1});
    ASSERT_TRUE(change.Apply(false, 0, false, false, nullptr, true));
  }
  ASSERT_NE(nullptr, Active());
  ASSERT_NE(nullptr, Active()->GetModel());
  const int terms = Active()->GetModel()->GetXTerms()->Size();
  ASSERT_EQ(6, terms) << "the five variables and the lagged copy of B";
  ModelSummaryControl* summary = Summary();
  ASSERT_NE(nullptr, summary);
  summary->Refresh();
  const std::string markup = summary->GetMarkup().str();
  EXPECT_NE(std::string::npos,
            markup.find("<TextBlock Grid.Row='2' Grid.Column='3' TextAlignment='Right' FontWeight='Bold'>6<"))
      << markup;
  for (const char* id : {"ModelNumXVariables", "ModelNumVariables"}) {
    PlaceholderItem item(id, "", id, "");
    EXPECT_EQ("6", std::string(OzmiraReportHelper::Instance()->OnUpdatePlaceholder(item).GetString())) << id;
  }
}

// The entry of the active model counts a qualitative X variable once, as
// the Model tab's summary and the report do: the create page's overview of
// the iris table has five X variables (it said 7, Species' three 0/1
// columns counted apart).
TEST_F(ModelChoosersTest, TheActiveModelsEntryCountsAQualitativeVariableOnce) {
  TemplateConfiguration configuration;
  bool found = false;
  ASSERT_TRUE(configuration.LoadFromFile(ExamplePath("iris_overview.oztemplate").c_str(), false, found));
  std::unique_ptr<OzmiraSpreadSheet> sheet =
      ReadSpreadsheetFile({CString(ExamplePath("iris.csv").c_str())}, configuration, nullptr, nullptr, false, -1);
  ASSERT_TRUE(sheet);
  ApplyTemplateRolesToColumns(configuration, sheet.get());
  const std::string path = folder + "/iris_page.otp";
  CString written;
  ASSERT_TRUE(CreateProjectFromReadFile(sheet, path.c_str(), ExamplePath("iris.csv").c_str(), true, configuration,
                                        &written));
  OzmiraProject iris(false);
  ASSERT_TRUE(iris.Open(written.GetString()));
  ASSERT_NE(nullptr, iris.GetActiveModel());
  const std::string entry = DescribeModelEntry(iris, iris.GetActiveModel()->GetModelNumber(), true).str();
  EXPECT_NE(std::string::npos, entry.find("X variables: 5\n")) << entry;
  iris.Close();
}

// The description of a model's entry by its type: discriminant models (82
// PLS-DA, 88 OPLS-DA) leave their Y line out, the others with Y keep it;
// fewer than two components in all bring the note.
struct DescribedType {
  const char* name;
  ModelTypeE::CombinedType type;
  bool classes;  // a model of three classes of the linnerud data, else E as Y
  const char* typeName;
  bool yLine;
  int fitted;      // components fitted (an OPLS-DA model's second is orthogonal)
  int predictive;  // of them predictive
  int variables;   // the summary's count: X and Y, or X alone for a discriminant model
};

void PrintTo(const DescribedType& c, std::ostream* os) { *os << c.name; }

class ModelEntryByType : public ModelChoosersTest, public testing::WithParamInterface<DescribedType> {};

TEST_P(ModelEntryByType, TheEntryIsTitledAndDescribedByTheModel) {
  const DescribedType& c = GetParam();
  if (c.classes) {
    const std::string classesPath = folder + "/classes.otp";
    ASSERT_NO_FATAL_FAILURE(shelltest::WriteClassModelProject(classesPath, folder, c.type, c.fitted));
    program = std::make_unique<OzmiraProject>();
    ASSERT_TRUE(program->Open(classesPath.c_str()));
  } else {
    ASSERT_NO_FATAL_FAILURE(Build([&](modeltest::Builder& b) { b.AddModel(c.type, c.fitted, modeltest::EAsY); }));
  }
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const std::vector<std::string> items = OpenModelChooser();
  ASSERT_FALSE(items.empty());
  // The only model of its project, untitled: named by its type alone.
  const std::string title = Active()->GetModelTitle(0).str();
  EXPECT_EQ(c.typeName, title);
  EXPECT_EQ(0u, items[0].find(title + "#")) << items[0];
  EXPECT_NE(std::string::npos, items[0].find(" checked"));
  CXTPControls* popup = ModelPopup();
  ModelControlButton* entry = nullptr;
  for (int i = 0; i < popup->GetCount() && entry == nullptr; ++i) entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i));
  ASSERT_NE(nullptr, entry);
  std::string description = entry->GetDescription().str();
  std::unique_ptr<ModelInfo> info(Project()->GetModelInfo(entry->GetModel()));
  ASSERT_TRUE(info);
  ASSERT_EQ(c.predictive, info->SizeComponents()) << "as the fixture fits it";
  EXPECT_EQ(0u, description.find(std::string("Model type: ") + c.typeName + "\n")) << description;
  EXPECT_EQ(std::string::npos, description.find("$(")) << "the terms are expanded";
  std::transform(description.begin(), description.end(), description.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  EXPECT_NE(std::string::npos, description.find("x variables: ")) << description;
  EXPECT_EQ(c.yLine, description.find("responses: ") != std::string::npos) << description;
  // The count takes the orthogonal components in: an OPLS-DA model of one
  // predictive and one orthogonal component has two and no note.
  EXPECT_NE(std::string::npos, description.find("components: " + std::to_string(c.fitted) + "\n")) << description;
  const std::string note =
      "\n\nplease note that this model has less than 2 components. model evaluation might not be possible.";
  const bool noted = description.size() >= note.size() && description.substr(description.size() - note.size()) == note;
  EXPECT_EQ(c.fitted < 2, noted) << description;

  // The summary counts the variables (row 2, column 3) by the same rule.
  ModelSummaryControl* summary = Summary();
  ASSERT_NE(nullptr, summary);
  summary->Refresh();
  const std::string markup = summary->GetMarkup().str();
  const std::string variables =
      "<TextBlock Grid.Row='2' Grid.Column='3' TextAlignment='Right' FontWeight='Bold'>" + std::to_string(c.variables) + "<";
  EXPECT_NE(std::string::npos, markup.find(variables)) << markup;
}

const DescribedType kDescribedTypes[] = {
    {"PLS", ModelTypeE::PLSModel, false, "PLS", true, 2, 2, 5},
    {"PLSDA", ModelTypeE::PLS_DA, true, "PLS-DA", false, 2, 2, 6},
    {"PLSDAWithOneComponent", ModelTypeE::PLS_DA, true, "PLS-DA", false, 1, 1, 6},
    {"OPLSDA", ModelTypeE::O2PLS_DA, true, "OPLS-DA", false, 2, 1, 6},
    {"OPLSDAWithOneComponent", ModelTypeE::O2PLS_DA, true, "OPLS-DA", false, 1, 1, 6},
};
INSTANTIATE_TEST_SUITE_P(Types, ModelEntryByType, testing::ValuesIn(kDescribedTypes),
                         [](const testing::TestParamInfo<DescribedType>& info) { return std::string(info.param.name); });

TEST_F(ModelChoosersTest, WithoutAProjectTheChooserIsEmptyAndTheSummaryBlank) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ASSERT_NE(nullptr, Summary());
  EXPECT_EQ("", Summary()->GetMarkup());
  ActiveModelButton chooser;
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
  auto* added = static_cast<ActiveModelButton*>(bar->GetControls()->Add(new ActiveModelButton, kSelectModel));
  FillDynamicControls(*bar);
  EXPECT_EQ(1, bar->GetControls()->GetCount());
  EXPECT_FALSE(added->IsVisible());
  bar->InternalRelease();
}

// An observation-level batch project ("Batches.otp", batches named in ID
// column 2) whose two models record three batch-level projects: "UpperA.otp"
// by a bare name, "UpperB.otp" by a path of another computer (its file lies
// beside the project) and "Gone.otp", which does not exist. The program
// opens it through its document, as a user does.
class BatchLevelChooserTest : public ModelChoosersTest {
protected:
  // Observations b1-1 ... in batches of four, over A..E.
  static std::unique_ptr<DatasetComponents> BatchTableParts() {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 16; ++i) {
      const std::string batch = "b" + std::to_string((i - 1) / 4 + 1);
      ids.push_back({CString((batch + "-" + std::to_string(i)).c_str()), CString(batch.c_str())});
      values.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), static_cast<float>((i * 5) % 11),
                        static_cast<float>(i % 3), static_cast<float>((i * 7) % 13) + 0.5f * i});
    }
    return projecttest::Parts("Data", {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}, {"E", {}}}, ids, values);
  }
  // A project of the batch table with one model per entry of fitted (fitted
  // to two components or left unfitted) and the description of model 1.
  void WriteProject(const std::string& name, std::vector<bool> fitted, const char* description,
                    const std::function<void(NCProject&)>& more) {
    linnerudtest::WriteProjectFile(folder + "/" + name, folder, [&](NCProject& nc) {
      auto parts = BatchTableParts();
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      modeltest::Builder builder{nc, dataSet.Get()};
      for (bool fit : fitted) builder.AddModel(ModelTypeE::PCA_X, fit ? 2 : 0);
      if (description != nullptr) nc.SetModelDescription(description, nc.GetModelNumber(1));
      nc.SetActiveModel(nc.GetModelNumber(1), false);
      if (more) more(nc);
    });
  }
  static void RecordBatchLevelProjects(NCProject& nc, int model, std::vector<const char*> paths) {
    std::unique_ptr<ModelInfo> info(nc.GetModelInfo(model));
    ASSERT_TRUE(info);
    unsigned long id = 70u + static_cast<unsigned long>(model) * 10u;
    for (const char* path : paths) {
      info->batchLevelProjectIDs.push_back(id++);
      info->batchLevelProjectPaths.push_back(CString(path));
      info->batchLevelCreationInfos.emplace_back();
    }
    nc.SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
  // A batch project with phases, made as a user makes one from a table whose
  // column "Step" holds batch and phase together, opened.
  void MakeAndOpenPhaseProject() {
    const std::string table = std::string(OZ_TEST_DATA_DIR) + "/../projectcreation/data/batch_combined.csv";
    const std::string settings = folder + "/steps.oztemplate";
    std::ofstream(settings)
        << "<html><head><title>t</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings Description=\"\" "
           "Application=\"\" IsGeneric=\"0\"/><ProjectSettings><BatchImportSettings><BatchID PrimaryID=\"Step\" "
           "StartPos=\"0\" Length=\"2\"/><PhaseID PrimaryID=\"Step\" StartPos=\"2\" Length=\"-1\"/>"
           "</BatchImportSettings><ModelSettings UseOPLS=\"0\" AutoFitMaxNumComponents=\"-1\"><Variables "
           "Qualitative=\"\" ID=\"Obs\" YVariables=\"Time\" Excluded=\"\"/></ModelSettings></ProjectSettings>"
           "</Configuration>--></head><body></body></html>\n";
    const std::string made = "'" + std::string(OZ_OZMIRA_PROGRAM) + "' /i '" + table + "' /o '" + folder +
                             "/Batches.otp' /a '" + settings + "' /Y /hide 2>/dev/null";
    ASSERT_EQ(0, std::system(made.c_str()));
    ASSERT_NO_FATAL_FAILURE(OpenBatches());
  }

  void SetUp() override {
    ModelChoosersTest::SetUp();
    if (HasFatalFailure()) return;
    const auto batchLevel = [](NCProject& nc) { nc.SetConnectedProjectPathAndID(9u, "Batches.otp", 2); };
    ASSERT_NO_FATAL_FAILURE(WriteProject("UpperA.otp", {true, false}, "Mean trajectory", batchLevel));
    ASSERT_NO_FATAL_FAILURE(WriteProject("UpperB.otp", {true}, nullptr, batchLevel));
    ASSERT_NO_FATAL_FAILURE(WriteProject("Batches.otp", {true, true}, nullptr, [](NCProject& nc) {
      RecordBatchLevelProjects(nc, nc.GetModelNumber(1), {"UpperA.otp", "C:\\Runs\\UpperB.otp"});
      RecordBatchLevelProjects(nc, nc.GetModelNumber(2), {"UpperA.otp", "Gone.otp"});
      BatchImportSettings batches;
      batches.SetBatchID(2);
      nc.SetBatchImportSettings(&batches);
      nc.GetObservations()->SetBatchID(2);
      ASSERT_TRUE(nc.IsBatchProject());
    }));
    app.AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    // The document answers for the current projects; unpacking and task
    // dialogs stay the fixture's.
    CurrentObjectHooks fixture = InstallCurrentObjectHooks(CurrentObjectHooks());
    InstallShellObjectHooks();
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getProjectTempFolder = fixture.getProjectTempFolder;
    hooks.showTaskDialog = fixture.showTaskDialog;
    InstallCurrentObjectHooks(hooks);
  }
  void BeforeFrameDestroyed() override {
    if (OzmiraDoc* document = GetCurrentDocument(false)) document->DeleteContents();
  }

  // The frame, then the observation-level project opened as the document.
  void OpenBatches() {
    ASSERT_NO_FATAL_FAILURE(OpenFrame());
    document = dynamic_cast<OzmiraDoc*>(app.OpenDocumentFile((folder + "/Batches.otp").c_str()));
    ASSERT_NE(nullptr, document) << (dialogs.empty() ? "" : dialogs.back().content.str());
    ASSERT_TRUE(document->GetProject()->IsBatchProject());
    driver.Idle();
  }
  std::string Canonical(const char* name) const { return std::filesystem::weakly_canonical(folder + "/" + name).string(); }
  static std::string Canonical(const CString& path) { return std::filesystem::weakly_canonical(path.str()).string(); }
  std::string SecondaryFile() const {
    OzmiraProject* secondary = document->GetSecondaryProject();
    return secondary != nullptr ? Canonical(secondary->GetFilePath()) : std::string("(none)");
  }
  // The entries of the popup after the heading of the batch-level
  // projects.
  std::vector<CXTPControl*> BatchLevelEntries() const {
    std::vector<CXTPControl*> found;
    CXTPControls* popup = ModelPopup();
    bool after = false;
    for (int i = 0; i < popup->GetCount(); ++i) {
      CXTPControl* c = popup->GetAt(i);
      if (after) found.push_back(c);
      if (c->GetCaption() == "Batch level projects") after = true;
    }
    return found;
  }

  OzmiraDoc* document = nullptr;
};

TEST_F(BatchLevelChooserTest, TheBatchLevelProjectsFollowTheModelsWithTheOpenOneAsADropDown) {
  ASSERT_NO_FATAL_FAILURE(OpenBatches());
  EXPECT_EQ(1, document->GetBatchLevelProjectIndex()) << "the first that exists";
  EXPECT_EQ(Canonical("UpperA.otp"), SecondaryFile());

  const std::vector<std::string> items = OpenModelChooser();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(0u, items[0].find("Observation level models#")) << items[0];
  // The heading, bold and caption only, right after the two models.
  CXTPControls* popup = ModelPopup();
  int heading = -1;
  for (int i = 0; i < popup->GetCount(); ++i)
    if (popup->GetAt(i)->GetCaption() == "Batch level projects") heading = i;
  ASSERT_GT(heading, 0);
  EXPECT_NE(nullptr, dynamic_cast<CXTPControlLabel*>(popup->GetAt(heading)));
  EXPECT_EQ(xtpButtonCaption, popup->GetAt(heading)->GetStyle());
  EXPECT_NE(nullptr, dynamic_cast<ModelControlButton*>(popup->GetAt(heading - 1)));
  EXPECT_EQ(std::string::npos, items.back().find("#" + std::to_string(kDeleteModels))) << "not on the observation level";

  const std::vector<CXTPControl*> entries = BatchLevelEntries();
  ASSERT_EQ(3u, entries.size());
  // 1: the open project, checked, its models inside.
  auto* open = dynamic_cast<CXTPControlPopup*>(entries[0]);
  ASSERT_NE(nullptr, open);
  EXPECT_EQ(CString("UpperA"), open->GetCaption());
  EXPECT_EQ(1, open->GetChecked());
  CXTPControls* models = open->GetCommandBar()->GetControls();
  ASSERT_EQ(2, models->GetCount());
  NCProject* upper = document->GetSecondaryProject()->GetProject();
  std::unique_ptr<ModelInfo> first(upper->GetModelInfo(upper->GetModelNumber(1)));
  std::unique_ptr<ModelInfo> second(upper->GetModelInfo(upper->GetModelNumber(2)));
  auto* fitted = dynamic_cast<ConnectedProjectModelButton*>(models->GetAt(0));
  auto* unfitted = dynamic_cast<ConnectedProjectModelButton*>(models->GetAt(1));
  ASSERT_NE(nullptr, fitted);
  ASSERT_NE(nullptr, unfitted);
  EXPECT_EQ(first->name + " - Mean trajectory (PCA-X)", fitted->GetCaption());
  EXPECT_EQ(fitted->GetCaption(), fitted->GetTooltip());
  EXPECT_TRUE(fitted->GetEnabled());
  EXPECT_EQ(1, fitted->GetChecked()) << "the active model there";
  const std::string description = fitted->GetDescription().str();
  EXPECT_EQ(0u, description.find("Model type: PCA-X\n")) << description;
  EXPECT_NE(std::string::npos, description.find("Components: 2\n")) << description;
  EXPECT_EQ(std::string::npos, description.find("Please note")) << "no closing note here";
  EXPECT_EQ(second->name + " (PCA-X)", unfitted->GetCaption());
  EXPECT_FALSE(unfitted->GetEnabled());
  EXPECT_EQ(0, unfitted->GetChecked());
  EXPECT_EQ("Model " + std::to_string(second->modelNumber) + " is not fitted. Only fitted models can be opened in Ozmira.",
            unfitted->GetDescription().str());
  // 2: stored with another computer's path, found beside the project.
  auto* moved = dynamic_cast<ConnectedProjectControlButton*>(entries[1]);
  ASSERT_NE(nullptr, moved);
  EXPECT_EQ(2, moved->GetNumber());
  EXPECT_EQ(CString("UpperB"), moved->GetCaption());
  EXPECT_EQ(Canonical("UpperB.otp"), Canonical(moved->GetDescription()));
  EXPECT_EQ(moved->GetDescription(), moved->GetTooltip());
  EXPECT_TRUE(moved->GetEnabled());
  // 3: a bare name that is not there.
  auto* gone = dynamic_cast<ConnectedProjectControlButton*>(entries[2]);
  ASSERT_NE(nullptr, gone);
  EXPECT_EQ(3, gone->GetNumber());
  EXPECT_EQ(CString("Gone"), gone->GetCaption());
  EXPECT_EQ(Canonical("Gone.otp"), Canonical(gone->GetDescription()));
  EXPECT_FALSE(gone->GetEnabled());

  // What the user sees: the drop-down checked, the missing one grey.
  const std::vector<std::string> shown = driver.PopupMenus().back();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(0u, shown[shown.size() - 3].find("UpperA#")) << shown[shown.size() - 3];
  EXPECT_NE(std::string::npos, shown[shown.size() - 3].find(" checked"));
  EXPECT_EQ(std::string::npos, shown[shown.size() - 2].find(" grey")) << shown[shown.size() - 2];
  EXPECT_NE(std::string::npos, shown.back().find(" grey")) << shown.back();
  EXPECT_EQ(OpenModelChooser(), shown) << "a second opening lists the same";
}

TEST_F(BatchLevelChooserTest, ChoosingABatchLevelProjectOpensItInPlaceOfTheOther) {
  ASSERT_NO_FATAL_FAILURE(OpenBatches());
  OpenModelChooser();
  const std::vector<CXTPControl*> entries = BatchLevelEntries();
  ASSERT_EQ(3u, entries.size());
  const int moved = entries[1]->GetID();
  OpenModelChooser(static_cast<UINT>(moved));
  EXPECT_EQ(2, document->GetBatchLevelProjectIndex());
  EXPECT_EQ(Canonical("UpperB.otp"), SecondaryFile()) << "the other one released, the chosen one opened";
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(unpack), std::filesystem::directory_iterator()))
      << "the released project is closed, its unpacked files gone";
  EXPECT_TRUE(driver.MessageBoxes().empty());
  ASSERT_NE(nullptr, document->GetProject()->GetActiveModel()) << "the observation level stays as it was";

  // Now UpperB is the drop-down and UpperA an entry that opens it again.
  OpenModelChooser();
  const std::vector<CXTPControl*> now = BatchLevelEntries();
  ASSERT_EQ(3u, now.size());
  EXPECT_NE(nullptr, dynamic_cast<ConnectedProjectControlButton*>(now[0]));
  auto* open = dynamic_cast<CXTPControlPopup*>(now[1]);
  ASSERT_NE(nullptr, open);
  EXPECT_EQ(CString("UpperB"), open->GetCaption());
  EXPECT_EQ(1, open->GetCommandBar()->GetControls()->GetCount());

  // Choosing the open one again keeps it open and its model data.
  OzmiraProject* before = document->GetSecondaryProject();
  ConnectedProjectControlButton again(2);
  again.OnExecute();
  EXPECT_EQ(before, document->GetSecondaryProject()) << "not reopened";
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(BatchLevelChooserTest, AProjectThatCannotBeOpenedIsReportedAndLeavesNoneOpen) {
  ASSERT_NO_FATAL_FAILURE(OpenBatches());
  // The missing one is grey in the popup; chosen anyway, it is refused.
  ConnectedProjectControlButton gone(3);
  gone.OnExecute();
  EXPECT_EQ(3, document->GetBatchLevelProjectIndex());
  EXPECT_EQ(nullptr, document->GetSecondaryProject());
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("Could not open connected project.", driver.MessageBoxes()[0].text);
  EXPECT_EQ(static_cast<UINT>(MB_OK), driver.MessageBoxes()[0].type);
  // The popup then offers all three to open, none as a drop-down.
  OpenModelChooser();
  const std::vector<CXTPControl*> entries = BatchLevelEntries();
  ASSERT_EQ(3u, entries.size());
  for (CXTPControl* entry : entries) EXPECT_NE(nullptr, dynamic_cast<ConnectedProjectControlButton*>(entry));
  EXPECT_FALSE(entries[2]->GetEnabled());
}

TEST_F(BatchLevelChooserTest, ChoosingAModelOfTheConnectedProjectMakesItActiveThere) {
  // UpperA made again with two fitted models.
  ASSERT_TRUE(std::filesystem::remove(folder + "/UpperA.otp"));
  ASSERT_NO_FATAL_FAILURE(WriteProject("UpperA.otp", {true, true}, "Mean trajectory", [](NCProject& nc) {
    nc.SetConnectedProjectPathAndID(9u, "Batches.otp", 2);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenBatches());
  OzmiraProject* upper = document->GetSecondaryProject();
  ASSERT_NE(nullptr, upper);
  const int main = document->GetProject()->GetActiveModel()->GetModelNumber();
  const int before = upper->GetActiveModel()->GetModelNumber();
  OpenModelChooser();
  auto* open = dynamic_cast<CXTPControlPopup*>(BatchLevelEntries().at(0));
  ASSERT_NE(nullptr, open);
  CXTPControls* models = open->GetCommandBar()->GetControls();
  ASSERT_EQ(2, models->GetCount());
  auto* other = dynamic_cast<ConnectedProjectModelButton*>(models->GetAt(1));
  ASSERT_NE(nullptr, other);
  ASSERT_NE(before, other->GetModel());
  ASSERT_TRUE(other->GetEnabled());
  const int chosen = other->GetModel();
  // Chosen in the drop-down, as the user does (the opening makes the
  // entries anew).
  OpenModelChooser(static_cast<UINT>(other->GetID()));
  EXPECT_EQ(upper, document->GetSecondaryProject());
  EXPECT_EQ(chosen, upper->GetActiveModel()->GetModelNumber());
  EXPECT_EQ(main, document->GetProject()->GetActiveModel()->GetModelNumber()) << "the observation level keeps its own";
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

}  // namespace

namespace {

// The phase chooser's drop-down shares its command with the ribbon control
// that hosts it, whose update rule shows it for batch projects: the
// chooser itself stays hidden in the open drop-down (it showed as an entry
// "Change Active Phase" that did nothing), after the update pass as before.
TEST_F(BatchLevelChooserTest, ThePhaseChooserDoesNotListItselfAfterTheUpdatePass) {
  constexpr UINT kSelectPhase = 129;
  ASSERT_NO_FATAL_FAILURE(OpenBatches());
  CXTPControl* host = Group(CMainFrame::kTabModel, "Model")->FindControl(kSelectPhase);
  ASSERT_NE(nullptr, host);
  ASSERT_TRUE(host->IsVisible()) << "a batch project shows the phase chooser";
  CXTPCommandBar* popup = host->GetCommandBar();
  ASSERT_NE(nullptr, popup);
  // The drop-down opens (the frame fills it), then the idle pass runs while
  // it is open.
  frame->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(popup));
  popup->OnUpdateCmdUI(TRUE);
  CXTPControls* controls = popup->GetControls();
  int choosers = 0;
  for (int i = 0; i < controls->GetCount(); ++i)
    if (auto* chooser = dynamic_cast<ActivePhaseButton*>(controls->GetAt(i))) {
      ++choosers;
      EXPECT_FALSE(chooser->IsVisible()) << "the chooser shows as an entry of its own drop-down";
    }
  EXPECT_EQ(1, choosers);
}

// A batch project with phases, made as a user makes one from a table whose
// column "Step" holds batch and phase together: the batch models of its
// two phases are listed by the phase chooser under the phases' names, the
// first checked as the active model, and the model chooser names the batch
// model by it.
TEST_F(BatchLevelChooserTest, ThePhaseChooserListsThePhaseModelsOfTheBatchModel) {
  ASSERT_NO_FATAL_FAILURE(MakeAndOpenPhaseProject());
  const int active = document->GetProject()->GetActiveModel()->GetModelNumber();
  CXTPCommandBar* popup = Group(CMainFrame::kTabModel, "Model")->FindControl(129)->GetCommandBar();
  frame->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(popup));
  std::vector<PhaseControlButton*> phases;
  for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
    if (auto* entry = dynamic_cast<PhaseControlButton*>(popup->GetControls()->GetAt(i))) phases.push_back(entry);
  ASSERT_EQ(2u, phases.size()) << "a phase model of each phase";
  for (std::size_t p = 0; p < phases.size(); ++p) {
    EXPECT_EQ(p == 0 ? "P1" : "P2", phases[p]->GetCaption());
    EXPECT_TRUE(phases[p]->GetEnabled());
    EXPECT_EQ(p == 0, phases[p]->GetChecked()) << "the first phase's is the active model";
  }

  const std::vector<std::string> models = OpenModelChooser();
  ASSERT_GE(models.size(), 2u);
  EXPECT_EQ(0u, models[1].find("BM1#")) << models[1];
  EXPECT_NE(std::string::npos, models[1].find(" checked")) << models[1];
  EXPECT_EQ(active, document->GetProject()->GetActiveModel()->GetModelNumber());
}

// A batch plot saved for all phases (phase -1) and restored in this project
// is shown for each of its two phase models: as measured and on the aligned
// axis, in two groups a phase (one group a phase when saved aligned), each
// against the point number and with the components every phase model has.
TEST_F(BatchLevelChooserTest, APlotSavedForAllPhasesIsShownForEachPhaseModel) {
  ASSERT_NO_FATAL_FAILURE(MakeAndOpenPhaseProject());
  NCProject* nc = document->GetProject()->GetProject();
  for (const bool aligned : {false, true}) {
    SCOPED_TRACE(aligned ? "saved aligned" : "saved as measured");
    const std::string text = std::string("<Plot><Group><Series Name=\"BatchScores\" component1=\"9\" Indexes1=\"1\" "
                                         "Indexes2=\"-1\" Aligned=\"") + (aligned ? "1" : "0") + "\"/></Group></Plot>";
    std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text.c_str()));
    ASSERT_TRUE(xml && xml->ChangeSubSection("Plot"));
    OzDataSeries series(OzDataSeries::Default, nullptr);
    ASSERT_TRUE(series.ReadXML(*xml));
    const int perPhase = aligned ? 1 : 2;
    ASSERT_EQ(series.GetGroupCount(), 2 * perPhase);
    std::vector<CString> phaseNames;
    int fewest = 1000;
    for (int g = 0; g < series.GetGroupCount(); g += perPhase) {
      const int k = series.GetSeries(g, 0)->mIndexes2.front();
      phaseNames.push_back(ModelUtilities::GetPhaseName(nc, k));
      std::unique_ptr<ModelInfo> info(nc->GetModelInfo(k));
      ASSERT_TRUE(info);
      fewest = std::min(fewest, info->SizeComponents());
    }
    EXPECT_EQ(phaseNames, (std::vector<CString>{"P1", "P2"}));
    ASSERT_GE(fewest, 2);
    for (int g = 0; g < series.GetGroupCount(); ++g) {
      SCOPED_TRACE(g);
      ASSERT_NE(series.GetXAxisSeries(g), nullptr);
      EXPECT_EQ(series.GetXAxisSeries(g)->GetName(), "Num");
      for (int i = 0; i < series.GetSeriesCount(g); ++i)
        EXPECT_EQ(series.GetSeries(g, i)->miComponent1, fewest) << "lowered to every phase model's components";
    }
    for (int g = 0; g < series.GetGroupCount(); g += perPhase) {
      const OzProjectData* measured = series.GetSeries(g, 0);
      const OzProjectData* limits = series.GetSeries(g + perPhase - 1, perPhase == 1 ? 1 : 0);
      ASSERT_NE(limits, nullptr);
      EXPECT_EQ(series.GetSeriesCount(g + perPhase - 1), perPhase == 1 ? 2 : 1);
      EXPECT_EQ(measured->mbAligned, aligned);
      EXPECT_EQ(measured->mIndexes1, std::vector<int>{1});
      EXPECT_TRUE(limits->mbAligned);
      EXPECT_EQ(limits->mIndexes1, std::vector<int>{0}) << "the model's average with its limits";
      EXPECT_EQ(limits->mIndexes2, measured->mIndexes2);
    }
  }
}

}  // namespace
