// A table of three batches in two phases made into a project through the
// creation the create-project page runs (its batch and phase named by the
// "$BatchID" and "$PhaseID" headers, the generic objective), opened as the
// program's document: the phase models it gets, and "Create Batch Level
// Project" made from them with its dialog scripted by the driver.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/dialogs/BatchLevelDialog.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/OzmiraDoc.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/project/BatchLevelProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/ProjectCreation.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/ReportView.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/ShellObjectHooks.h"
#include "app/shell/mainframe/commands/BatchLevelCommands.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/shell/mainframe/commands/PlotCommands.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/shell/document/ProgramObjectFixture.h"
#include "dataset/dataset/NCDataSet.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "model/info/ModelInfo.h"
#include "platform/html/HtmlDocument.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"
#include "platform/window/headless/Driver.h"
#include "plot/plots/Plot2D.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

namespace fs = std::filesystem;

// The batches of the command-line batch tests (o1 ... o18 in B1, B2, B3),
// their phase apart: P1 up to maturity 0.5, P2 after.
const char kTwoPhaseTable[] =
    "Obs,$BatchID,$PhaseID,Time,X1,X2,X3\n"
    "o1,B1,P1,0,0.3500,1.2000,0.4000\n"
    "o2,B1,P1,0.2,0.8000,0.5600,1.0000\n"
    "o3,B1,P1,0.4,1.1000,0.2400,0.6000\n"
    "o4,B1,P2,0.6,1.5500,0.2400,1.2000\n"
    "o5,B1,P2,0.8,2.0000,0.5600,0.8000\n"
    "o6,B1,P2,1,2.3000,1.2000,1.4000\n"
    "o7,B2,P1,0,0.6500,1.4000,0.8000\n"
    "o8,B2,P1,0.14,0.9800,0.9184,0.3400\n"
    "o9,B2,P1,0.3,1.2000,0.5600,0.9000\n"
    "o10,B2,P2,0.52,1.6900,0.4016,0.5200\n"
    "o11,B2,P2,0.66,2.0200,0.5024,1.0600\n"
    "o12,B2,P2,0.82,2.2400,0.8096,1.6200\n"
    "o13,B2,P2,1,2.6500,1.4000,1.2000\n"
    "o14,B3,P1,0,1.0000,1.6000,0.6000\n"
    "o15,B3,P1,0.22,1.3400,0.9136,0.2200\n"
    "o16,B3,P1,0.44,1.8300,0.6144,0.8400\n"
    "o17,B3,P2,0.72,2.4400,0.7936,1.5200\n"
    "o18,B3,P2,1,2.9000,1.6000,1.2000\n";

class TwoPhaseBatchProjectTest : public programobjecttest::ProgramObjectTest {
protected:
  const char* RegistryKey() const override { return "OzmiraTwoPhaseBatchTest"; }
  void RestoreAnswers() override {
    OvSetMessageBoxHandler(previousBoxes);
    UninstallShellObjectHooks();
  }
  void SetUp() override {
    ProgramObjectTest::SetUp();
    // The document's projects, its linked batch level among them, as the
    // program gives them to the project code.
    InstallShellObjectHooks();
    previousBoxes = OvSetMessageBoxHandler(&HeadlessMessageBox);
    const std::string table = PathOf("phases.csv");
    std::ofstream(table) << kTwoPhaseTable;
    TemplateConfiguration configuration;
    CString written;
    ASSERT_TRUE(CreateProjectFromFile(PathOf("phases").c_str(), table.c_str(), false, configuration, &written))
        << Written();
    projectPath = written.GetString();
    document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(projectPath.c_str()));
    ASSERT_NE(document, nullptr) << Written();
    ASSERT_NE(document->GetProject(), nullptr);
    nc = document->GetProject()->GetProject();
    ASSERT_NE(nc, nullptr);
  }

  // The numbers of the project's models, mother worksets left out.
  std::vector<int> Models() const {
    std::vector<int> numbers;
    for (int i = 1; i <= nc->GetNumModels(); ++i)
      if (nc->GetModelNumber(i) > 0) numbers.push_back(nc->GetModelNumber(i));
    return numbers;
  }
  // The variable names of the primary dataset of the document's batch level.
  std::vector<std::string> BatchLevelVariables() {
    std::vector<std::string> names;
    OzmiraProject* level = document->GetSecondaryProject();
    if (level == nullptr) return names;
    for (const CString& name : level->GetVariableNameList()) names.push_back(name.GetString());
    return names;
  }
  static bool HasName(const std::vector<std::string>& names, const std::string& part) {
    for (const std::string& name : names)
      if (name.find(part) != std::string::npos) return true;
    return false;
  }

  ui::test::Driver driver;
  OvMessageBoxHandler previousBoxes = nullptr;
  OzmiraDoc* document = nullptr;
  NCProject* nc = nullptr;
  std::string projectPath;
};

// One batch model per phase, both made from one mother workset, each
// fitted on its own phase's rows only; the first phase's is the active one.
TEST_F(TwoPhaseBatchProjectTest, EveryPhaseGetsAFittedBatchModelOfItsRowsFromOneMother) {
  const std::vector<int> models = Models();
  ASSERT_EQ(models, (std::vector<int>{1, 2}));
  const std::vector<std::vector<int>> rows = {{1, 2, 3, 7, 8, 9, 14, 15, 16}, {4, 5, 6, 10, 11, 12, 13, 17, 18}};
  std::set<int> mothers;
  for (int number : models) {
    SCOPED_TRACE("model " + std::to_string(number));
    const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(number));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->batchModel);
    EXPECT_EQ(info->classOrPhase, number);
    EXPECT_EQ(info->GetClassPhaseName(info->classOrPhase), CString(number == 1 ? "P1" : "P2"));
    EXPECT_TRUE(nc->IsModelFitted(number));
    EXPECT_GE(info->SizeComponents(), 2);
    const std::unique_ptr<ModelInfo> mother(nc->GetMotherModelInfo(info.get()));
    ASSERT_TRUE(mother) << "no mother workset";
    EXPECT_LT(mother->modelNumber, 0);
    mothers.insert(mother->modelNumber);
    const WorksetSpec* workset = nc->GetWSSpec(number);
    ASSERT_NE(workset, nullptr);
    std::vector<int> used;
    for (int observation : workset->GetObsToUse(info->classOrPhase, false)) used.push_back(observation);
    workset->DecrementUseCount();
    EXPECT_EQ(used, rows[static_cast<std::size_t>(number - 1)]);
  }
  EXPECT_EQ(mothers.size(), 1u);
  const WorksetSpec* mother = nc->GetWSSpec(*mothers.begin());
  ASSERT_NE(mother, nullptr);
  EXPECT_TRUE(mother->GetIsMotherWorkset());
  EXPECT_EQ(mother->SizeObservations(), 18);
  mother->DecrementUseCount();
  EXPECT_EQ(document->GetProject()->GetActiveModelNumber(), 1);
}

// The command's dialog as it opens: both phase models checked, the scores
// chosen, the file beside the project; with a summary chosen instead, the
// batch level made is opened beside the observation level, its rows the
// three batches and its columns the summaries of both phases.
TEST_F(TwoPhaseBatchProjectTest, TheDialogShowsItsDefaultsAndMakesTheBatchLevelChosen) {
  const std::string proposed = (fs::path(projectPath).parent_path() / "phases_BL.otp").string();
  bool shown = false;
  driver.ScriptModal(BatchLevelDialog::kTemplateId, [&](CDialog& dialog) {
    shown = true;
    auto& list = ui::test::Driver::Get<CListCtrl>(dialog, static_cast<int>(BatchLevelDialog::kModelsId));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(std::string(list.GetItemText(0, 0).GetString()), "M1:P1");
    EXPECT_EQ(std::string(list.GetItemText(1, 0).GetString()), "M2:P2");
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));
    const struct {
      UINT id;
      UINT checked;
    } buttons[] = {{BatchLevelDialog::kScoresId, BST_CHECKED},
                   {BatchLevelDialog::kRawDataId, BST_UNCHECKED},
                   {BatchLevelDialog::kSummaryId, BST_UNCHECKED},
                   {BatchLevelDialog::kExcludedId, BST_UNCHECKED}};
    for (const auto& b : buttons) EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(b.id)), b.checked) << b.id;
    CString path;
    dialog.GetDlgItemText(static_cast<int>(BatchLevelDialog::kPathId), path);
    EXPECT_TRUE(fs::equivalent(fs::path(path.GetString()).parent_path(), fs::path(proposed).parent_path()));
    EXPECT_EQ(fs::path(path.GetString()).filename().string(), "phases_BL.otp");
    driver.Click(dialog, static_cast<int>(BatchLevelDialog::kSummaryId));
    driver.Click(dialog, IDOK);
  });
  BatchLevelCommands commands;
  commands.OnCmdMsg(BatchLevelCommands::kCreateBatchLevel, static_cast<int>(CN_COMMAND), nullptr, nullptr);
  ASSERT_TRUE(shown) << Written();
  EXPECT_TRUE(fs::exists(proposed)) << Written();
  OzmiraProject* level = document->GetSecondaryProject();
  ASSERT_NE(level, nullptr) << Written();
  ASSERT_TRUE(level->GetProject()->IsUpperLevel());
  EXPECT_EQ(level->GetNumObservations(), 3);
  const std::vector<std::string> variables = BatchLevelVariables();
  for (const char* part : {"X1_P1_AVG", "X1_P2_SD", "X3_P2_AVG"}) EXPECT_TRUE(HasName(variables, part)) << part;
  EXPECT_FALSE(HasName(variables, "t[1]")) << "no scores asked for";
  // No work folder is left beside the project.
  for (const auto& entry : fs::directory_iterator(fs::path(projectPath).parent_path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".ozbatchlevel", 0), std::string::npos) << entry.path();
}

// With its defaults (as without a screen): the scores of every component
// of both phases; the batch level's model is fitted, the phase models
// record it in the observation level's file, which finds it when opened
// again, and "Batch VIP" of each phase reads the two levels, after either
// of the batch level's components.
TEST_F(TwoPhaseBatchProjectTest, TheDefaultBatchLevelIsLinkedAndGivesTheBatchVariableImportance) {
  const BatchLevelRequest request = DefaultBatchLevelRequest(*document->GetProject());
  EXPECT_EQ(request.models, (std::vector<int>{1, 2}));
  EXPECT_EQ(request.content, BatchLevelRequest::Scores);
  ASSERT_TRUE(BatchLevelCommands::CreateAndOpen(*document, request)) << Written();
  const std::vector<std::string> variables = BatchLevelVariables();
  std::string listed;
  for (const std::string& name : variables) listed += name + " ";
  for (const char* part : {"Duration_P1", "Duration_P2", "t[1]_P1_", "t[2]_P2_"})
    EXPECT_TRUE(HasName(variables, part)) << part << " among " << listed;
  OzmiraProject* level = document->GetSecondaryProject();
  ASSERT_NE(level, nullptr);
  const std::shared_ptr<OzmiraModel> levelModel = level->GetActiveModel();
  ASSERT_TRUE(levelModel);
  EXPECT_GE(levelModel->GetNumComponents(), 1);

  for (const auto& [phase, component] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
    SCOPED_TRACE("phase " + std::to_string(phase) + ", component " + std::to_string(component));
    std::unique_ptr<OzProjectData> vip(OzProjectDataRegistry::Instance().Create("BatchVIP"));
    ASSERT_TRUE(vip);
    vip->miComponent1 = component;
    vip->mIndexes1 = {1, 2, 3, 4};
    vip->mIndexes2 = {phase};
    std::unique_ptr<ProjectData> table;
    try {
      table = vip->GetData();
    } catch (const Exception& e) {
      FAIL() << e.Why().GetString();
    }
    ASSERT_TRUE(table);
    EXPECT_TRUE(vip->mbConnectedProject);
    ASSERT_EQ(table->SizeColumns(), 4);
    for (int j = 1; j <= 4; ++j) {
      EXPECT_TRUE(std::isfinite(table->GetData(1, j))) << j;
      EXPECT_GT(table->GetData(1, j), 0.0f) << j;
    }
  }

  // Opened again, the observation level finds its batch level.
  document->DeleteContents();
  document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(projectPath.c_str()));
  ASSERT_NE(document, nullptr);
  const std::vector<CString> paths = OzmiraDoc::GetBatchLevelProjectPaths(document->GetProject());
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(fs::path(paths[0].GetString()).filename().string(), "phases_BL.otp");
  ASSERT_NE(OzmiraDoc::GetRawDataProject(document), nullptr);
}

// The report's batch-level table shown while the batch level is made names
// it at once: before, the page went on saying there was none until the user
// refreshed the report.
TEST_F(TwoPhaseBatchProjectTest, TheReportsBatchLevelTableNamesTheNewBatchLevelAtOnce) {
  CWnd owner;
  ASSERT_TRUE(owner.Create(nullptr, "owner", 0, CRect(0, 0, 400, 300), nullptr, 0));
  ReportView report;
  ASSERT_TRUE(report.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &owner, 1));
  ASSERT_TRUE(report.LoadHTML("<html><body><div id='level'><span class=\"OvPlaceholder\" "
                              "placeholderid=\"BatchLevelSummary\"></span></div></body></html>",
                              "file:///tmp/batchlevel.htm"));
  report.UpdateContents();
  ASSERT_NE(report.GetHtmlDocument(), nullptr);
  const std::string before = report.GetHtmlDocument()->Serialize();
  EXPECT_NE(before.find("Not using a batch level project."), std::string::npos) << before;

  // The document's report view, as the program's report window is.
  document->AddView(&report);
  const bool made = BatchLevelCommands::CreateAndOpen(*document, DefaultBatchLevelRequest(*document->GetProject()));
  document->RemoveView(&report);
  ASSERT_TRUE(made) << Written();
  const std::string after = report.GetHtmlDocument()->Serialize();
  EXPECT_EQ(after.find("Not using a batch level project."), std::string::npos) << after;
  EXPECT_NE(after.find("phases_BL.otp"), std::string::npos) << after;
  EXPECT_NE(after.find("Project was created using <strong>scores</strong>."), std::string::npos) << after;
  report.DestroyWindow();
  owner.DestroyWindow();
}

// "Batch Variable Importance" of the batch level: a bar series per phase in
// the plot's chart, each with the importance its own request reads, the
// second phase's as well as the first's.
TEST_F(TwoPhaseBatchProjectTest, BatchVariableImportanceDrawsTheBarsOfEveryPhase) {
  ASSERT_TRUE(BatchLevelCommands::CreateAndOpen(*document, DefaultBatchLevelRequest(*document->GetProject())))
      << Written();
  commandtest::CommandRecorder recorder;
  PlotCommands commands;
  commands.OnCmdMsg(PlotCommands::kBatchVariableImportance, static_cast<int>(CN_COMMAND), nullptr, nullptr);
  ASSERT_EQ(recorder.shown.size(), 1u) << Written();
  EXPECT_EQ(recorder.shown[0].title, "Batch Variable Importance");
  const OzDataSeries& asked = *recorder.shown[0].series;
  ASSERT_EQ(asked.GetSeriesCount(0), 2) << recorder.shown[0].text;
  // What each phase's request reads by itself.
  std::vector<std::unique_ptr<ProjectData>> expected;
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<OzProjectData> request(asked.GetSeries(0, i)->Clone());
    expected.push_back(request->GetData());
    ASSERT_TRUE(expected.back()) << i;
  }

  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  OzmiraPlotInfo info(recorder.shown[0].series.release());
  info.CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
  info.UpdatePlot();
  ASSERT_TRUE(info.IsValid()) << info.GetMessage().GetString();
  auto* plot = dynamic_cast<Plot2D*>(info.GetPlot());
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->GetNSeries(), 2);
  for (int series = 1; series <= 2; ++series) {
    SCOPED_TRACE("series " + std::to_string(series));
    const ProjectData& table = *expected[static_cast<std::size_t>(series - 1)];
    EXPECT_NE(std::string(plot->GetSeriesName(series, false).GetString()).find(series == 1 ? "P1" : "P2"),
              std::string::npos)
        << plot->GetSeriesName(series, false).GetString();
    ASSERT_EQ(plot->GetNRows(series), table.SizeColumns());
    for (int j = 1; j <= table.SizeColumns(); ++j) {
      EXPECT_FLOAT_EQ(plot->GetYVal(series, j), table.GetData(1, j)) << j;
      EXPECT_GT(plot->GetYVal(series, j), 0.0) << j;
    }
  }
  parent.DestroyWindow();
}

// A batch level built and fitted that cannot be put at its target (a
// folder of that name holds a file): the phase models keep no link to a
// file that does not exist, no work folder is left and the folder keeps
// its file; made again at a free name, the one link is the new file's.
TEST_F(TwoPhaseBatchProjectTest, ABatchLevelNotPutInPlaceLeavesThePhaseModelsUnlinked) {
  const fs::path taken = PathOf("taken_BL.otp");
  fs::create_directories(taken);
  std::ofstream(taken / "kept.txt") << "kept\n";
  BatchLevelRequest request = DefaultBatchLevelRequest(*document->GetProject());
  request.path = taken.string().c_str();
  std::string why = "(no error)";
  try {
    CreateBatchLevelProject(*document->GetProject(), request);
  } catch (const Exception& e) {
    why = e.Why().GetString();
  }
  EXPECT_NE(why.find("could not be saved as"), std::string::npos) << why;
  for (int number : request.models) {
    SCOPED_TRACE("model " + std::to_string(number));
    const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(number));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->batchLevelProjectIDs.Size(), 0);
    EXPECT_EQ(info->batchLevelProjectPaths.Size(), 0);
    EXPECT_TRUE(info->batchLevelCreationInfos.empty());
  }
  EXPECT_TRUE(OzmiraDoc::GetBatchLevelProjectPaths(document->GetProject()).empty());
  EXPECT_TRUE(fs::exists(taken / "kept.txt"));
  for (const auto& entry : fs::directory_iterator(taken.parent_path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".ozbatchlevel", 0), std::string::npos) << entry.path();

  request.path = PathOf("free_BL.otp").c_str();
  ASSERT_NO_THROW(CreateBatchLevelProject(*document->GetProject(), request)) << Written();
  const std::vector<CString> paths = OzmiraDoc::GetBatchLevelProjectPaths(document->GetProject());
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(fs::path(paths[0].GetString()).filename().string(), "free_BL.otp");
  EXPECT_TRUE(fs::exists(paths[0].GetString()));
}

// Refusals: a request without models, a file name the system cannot take,
// and the observation level's own file as the target leave nothing behind.
TEST_F(TwoPhaseBatchProjectTest, ABatchLevelThatCannotBeMadeSaysWhyAndLeavesNoFile) {
  const struct {
    const char* name;
    std::vector<int> models;
    std::string path;
    const char* error;
  } cases[] = {
      {"no models", {}, PathOf("none_BL.otp"), "at least one fitted batch model"},
      {"no such model", {7}, PathOf("seven_BL.otp"), "Model 7 is no fitted batch model."},
      {"bad name", {1, 2}, PathOf("bad?name.otp"), "not a valid file name"},
      {"own file", {1, 2}, projectPath, "cannot replace its observation level project"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchLevelRequest request;
    request.models = c.models;
    request.path = c.path.c_str();
    std::string why = "(no error)";
    try {
      CreateBatchLevelProject(*document->GetProject(), request);
    } catch (const Exception& e) {
      why = e.Why().GetString();
    }
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
    if (c.path != projectPath) {
      EXPECT_FALSE(fs::exists(c.path));
    }
  }
  EXPECT_TRUE(OzmiraDoc::GetBatchLevelProjectPaths(document->GetProject()).empty());
}

// A phase model's number of components changed through the model commands
// while a batch level is built from it: the question is put once, "Yes" (the
// default, as without a screen) drops the phase model's links, after which
// the batch level says its sources are gone; "No" leaves model and links as
// they were. A model without a batch level is not asked about. Deleting a
// phase model asks the same of its deletion.
struct PhaseModelChangeCase {
  const char* name;
  UINT command;
  bool linked;  // a batch level is made from the phase models first
  int answer;   // UserComm::AnswerYes: the default, answered on stderr
};

void PrintTo(const PhaseModelChangeCase& c, std::ostream* out) { *out << c.name; }

const char kPhaseModelComponentsQuestion[] =
    "The batch level projects will no longer be connected if you change the number of components, do you want to "
    "continue?";
const char kPhaseModelDeleteQuestion[] =
    "The batch level projects will no longer be connected if you delete its source model, do you want to continue?";

class PhaseModelChangeTest : public TwoPhaseBatchProjectTest,
                             public ::testing::WithParamInterface<PhaseModelChangeCase> {
protected:
  void RestoreAnswers() override {
    if (headless) UninstallHeadlessAnswers();
    TwoPhaseBatchProjectTest::RestoreAnswers();
  }
  std::size_t LinksOf(int model) const {
    const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(model));
    if (!info) return 99;
    EXPECT_EQ(info->batchLevelProjectIDs.Size(), info->batchLevelProjectPaths.Size());
    EXPECT_EQ(static_cast<std::size_t>(info->batchLevelProjectIDs.Size()), info->batchLevelCreationInfos.size());
    return info->batchLevelCreationInfos.size();
  }
  int ComponentsOf(int model) const {
    const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(model));
    return info ? info->SizeComponents() : -1;
  }
  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }
  // Makes the batch level of the case, when it has one, and sets up how the
  // questions that follow are answered.
  void Prepare() {
    const PhaseModelChangeCase& c = GetParam();
    if (c.linked) {
      ASSERT_TRUE(BatchLevelCommands::CreateAndOpen(*document, DefaultBatchLevelRequest(*document->GetProject())))
          << Written();
    }
    ASSERT_EQ(LinksOf(1), c.linked ? 1u : 0u);
    ASSERT_EQ(LinksOf(2), c.linked ? 1u : 0u);
    writtenBefore = Written().size();
    if (c.answer == UserComm::AnswerYes) {
      // The questions as without a screen; the dialogs the case opens stay
      // the driver's to script.
      const ui::ModalRunner scriptedDialogs = ui::Context::Get().GetModalRunner();
      InstallHeadlessAnswers();
      ui::Context::Get().SetModalRunner(scriptedDialogs);
      OvSetMessageBoxHandler(&HeadlessMessageBox);
      headless = true;
    } else {
      scripted = new ScriptedUserComm{c.answer};
      previous = UserComm::SetUserComm(scripted);
    }
  }
  void Send(UINT command) {
    ModelCommands commands;
    commands.OnCmdMsg(command, static_cast<int>(CN_COMMAND), nullptr, nullptr);
    said = Written().substr(writtenBefore);
    if (scripted != nullptr) {
      for (const auto& entry : scripted->GetEntries()) scriptedQuestions.push_back(entry.text.GetString());
      delete UserComm::SetUserComm(previous);
      scripted = nullptr;
    }
  }
  // How often question was put, on stderr answered by its default or to
  // the scripted answers.
  int Asked(const char* question) const {
    int scriptedCount = 0;
    for (const std::string& text : scriptedQuestions) scriptedCount += text == question ? 1 : 0;
    return Count(said, question) + scriptedCount;
  }
  // What the batch level's "Batch VIP" of the first phase says.
  std::string BatchLevelImportanceError() {
    std::unique_ptr<OzProjectData> vip(OzProjectDataRegistry::Instance().Create("BatchVIP"));
    if (!vip) return "(no request)";
    vip->miComponent1 = 1;
    vip->mIndexes1 = {1, 2, 3, 4};
    vip->mIndexes2 = {1};
    try {
      vip->GetData();
    } catch (const Exception& e) {
      return e.Why().GetString();
    }
    return "(no error)";
  }

  bool headless = false;
  ScriptedUserComm* scripted = nullptr;
  UserComm* previous = nullptr;
  std::size_t writtenBefore = 0;
  std::string said;
  std::vector<std::string> scriptedQuestions;
};

TEST_P(PhaseModelChangeTest, TheQuestionDecidesWhetherTheBatchLevelStaysLinked) {
  const PhaseModelChangeCase& c = GetParam();
  const int before = ComponentsOf(1);
  ASSERT_NO_FATAL_FAILURE(Prepare());
  Send(c.command);
  const int after = ComponentsOf(1);

  if (!c.linked) {
    EXPECT_EQ(Asked(kPhaseModelComponentsQuestion), 0) << said;
    EXPECT_NE(after, before);
    return;
  }
  EXPECT_EQ(Asked(kPhaseModelComponentsQuestion), 1) << said;
  if (c.answer == UserComm::AnswerYes) {
    EXPECT_EQ(Count(said, std::string(kPhaseModelComponentsQuestion) + " \u2014 answered Yes"), 1) << said;
  }
  const bool changed = c.answer == UserComm::AnswerYes;
  // The automatic fit may end where it began.
  if (c.command != ModelCommands::kAutofit || !changed) {
    EXPECT_EQ(after != before, changed) << before << " -> " << after;
  }
  EXPECT_EQ(LinksOf(1), after != before ? 0u : 1u);
  EXPECT_EQ(LinksOf(2), 1u) << "the other phase's model was not changed";

  // The batch level shown beside it reads its phase models through the
  // links: with one gone it says that its sources are no longer there.
  EXPECT_EQ(BatchLevelImportanceError(), after != before
                                             ? "The source model(s) of the batch level project is no longer valid"
                                             : "(no error)");
  if (after != before) {
    // The plot window of "Batch Variable Importance" has no table to show:
    // its series' failure is left out of the plot, as every series' is.
    commandtest::CommandRecorder recorder;
    PlotCommands plots;
    plots.OnCmdMsg(PlotCommands::kBatchVariableImportance, static_cast<int>(CN_COMMAND), nullptr, nullptr);
    ASSERT_EQ(recorder.shown.size(), 1u) << Written();
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    OzmiraPlotInfo info(recorder.shown[0].series.release());
    info.CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
    info.UpdatePlot();
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(std::string(info.GetMessage().GetString()),
              "The plot could not be displayed. The data are not compatible with the current objective and model.");
    parent.DestroyWindow();
  }

  // A batch project is not saved by the program: its file, opened again,
  // holds the model and the link as they were, the one with the other.
  document->DeleteContents();
  document = dynamic_cast<OzmiraDoc*>(app->OpenDocumentFile(projectPath.c_str()));
  ASSERT_NE(document, nullptr);
  nc = document->GetProject()->GetProject();
  EXPECT_EQ(ComponentsOf(1), before);
  EXPECT_EQ(LinksOf(1), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PhaseModelChangeTest,
    ::testing::Values(PhaseModelChangeCase{"AddYes", ModelCommands::kAddComponent, true, UserComm::AnswerYes},
                      PhaseModelChangeCase{"RemoveYes", ModelCommands::kRemoveComponent, true, UserComm::AnswerYes},
                      PhaseModelChangeCase{"AutofitYes", ModelCommands::kAutofit, true, UserComm::AnswerYes},
                      PhaseModelChangeCase{"AddNo", ModelCommands::kAddComponent, true, UserComm::AnswerNo},
                      PhaseModelChangeCase{"RemoveNo", ModelCommands::kRemoveComponent, true, UserComm::AnswerNo},
                      PhaseModelChangeCase{"AutofitNo", ModelCommands::kAutofit, true, UserComm::AnswerNo},
                      PhaseModelChangeCase{"AddUnlinked", ModelCommands::kAddComponent, false, UserComm::AnswerYes},
                      PhaseModelChangeCase{"RemoveUnlinked", ModelCommands::kRemoveComponent, false,
                                           UserComm::AnswerYes}),
    [](const ::testing::TestParamInfo<PhaseModelChangeCase>& info) { return std::string(info.param.name); });

// "Delete Models" of the second phase's model (the first is the active
// one): with a batch level built from it the deletion asks first; a no
// keeps the model, its report and its link.
class PhaseModelDeleteTest : public PhaseModelChangeTest {};

TEST_P(PhaseModelDeleteTest, TheQuestionDecidesWhetherThePhaseModelGoes) {
  const PhaseModelChangeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Prepare());
  bool offered = false;
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const bool second = std::string(list.GetItemText(i, 0).GetString()).rfind("M2", 0) == 0;
      offered = offered || second;
      if ((list.GetCheck(i) != FALSE) != second) driver.ClickListCheckBox(list, i);
    }
    driver.Click(d, IDOK);
  });
  Send(ModelCommands::kDeleteModels);
  ASSERT_TRUE(offered) << said;
  EXPECT_EQ(Asked(kPhaseModelComponentsQuestion), 0) << said;
  const bool deleted = c.answer == UserComm::AnswerYes;
  EXPECT_EQ(Asked(kPhaseModelDeleteQuestion), c.linked ? 1 : 0) << said;
  EXPECT_EQ(nc->GetModelInfo(2) == nullptr, deleted);
  delete nc->GetModelInfo(2);
  EXPECT_EQ(document->GetProject()->GetActiveModelNumber(), 1);
  if (!c.linked) return;
  EXPECT_EQ(LinksOf(1), 1u);
  if (!deleted) {
    EXPECT_EQ(LinksOf(2), 1u);
  }
  EXPECT_EQ(BatchLevelImportanceError(),
            deleted ? "The source model(s) of the batch level project is no longer valid" : "(no error)");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PhaseModelDeleteTest,
    ::testing::Values(PhaseModelChangeCase{"DeleteYes", ModelCommands::kDeleteModels, true, UserComm::AnswerYes},
                      PhaseModelChangeCase{"DeleteNo", ModelCommands::kDeleteModels, true, UserComm::AnswerNo},
                      PhaseModelChangeCase{"DeleteUnlinked", ModelCommands::kDeleteModels, false,
                                           UserComm::AnswerYes}),
    [](const ::testing::TestParamInfo<PhaseModelChangeCase>& info) { return std::string(info.param.name); });

}  // namespace
