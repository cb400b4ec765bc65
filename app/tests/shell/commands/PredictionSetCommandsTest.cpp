// The prediction-set commands of the main window through the frame:
// importing a data file as a new prediction set, the refusal of a file
// without common variables, renaming and deleting prediction sets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/lists/ClassificationListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/core/CurrentObjects.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/core/CurrentDocument.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/shell/mainframe/commands/ViewCommands.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/project/ProjectObjectSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CListCtrl.h"
#include "project/core/NCProject.h"
#include "project/tests/ProjectTestSupport.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/resources/FrameworkResources.h"

namespace {

using commandtest::CommandRecorder;

// Drives the commands as the user would: each test queues the answers to the dialogs it expects,
// sends WM_COMMAND to the frame and then reads the result from the project, the program or the
// open windows. Data sets are counted from 1, and number 1 is the training set.
class PredictionSetCommandsTest : public MainFrameProjectFixture {
protected:
  PredictionSetCommandsTest() : MainFrameProjectFixture("OzmiraPredictionSetCommandsTest") {}

  void SetUp() override {
    MainFrameProjectFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so it has to be asked
    // for here. Without this line the frame would be opened over a project that was not set up.
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(OpenFrameOverPcaModel());
  }

  // A comma-separated file of rows under a header, in the test's folder.
  std::string WriteCsv(const char* name, const std::vector<std::string>& lines) {
    // Binary mode writes each "\n" as it stands. The stream closes when the function returns, so
    // the file is complete on disk before a command reads it.
    const std::string file = folder + "/" + name;
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << "\n";
    return file;
  }

  // Makes rows whose names and values follow from i + offset. With offset 20 the first row has v =
  // 21 and reads "p21,21,0,6,0,4" (441 % 7, 105 % 11, 21 % 3, 147 % 13). Files used in one test
  // need offsets far enough apart to keep their names distinct: 3 rows at 20 give p21 to p23, at
  // 40 p41 to p43.
  std::string Csv(const char* name, int rows, int offset) {
    std::vector<std::string> lines = {"Obs,A,B,C,D,E"};
    for (int i = 1; i <= rows; ++i) {
      const int v = i + offset;
      lines.push_back("p" + std::to_string(v) + "," + std::to_string(v) + "," + std::to_string(v * v % 7) + "," +
                      std::to_string(v * 5 % 11) + "," + std::to_string(v % 3) + "," + std::to_string(v * 7 % 13));
    }
    return WriteCsv(name, lines);
  }

  // The Add command with the file chosen in its dialog; the report question
  // (outside the plots workspace) answered No.
  void AddPredictionSet(const std::string& file) {
    // Both answers are queued before the command is sent, because the dialogs run inside the
    // handler. SendMessage returns after the handler has finished, so callers can check the
    // project at once.
    driver.ScriptFileDialog({CString(file.c_str())});
    driver.AnswerMessageBox(IDNO);
    frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  }

  int DataSets() const { return Project()->GetNumDataSets(); }

  // Takes the position of the set, which GetDataSetNumber turns into the number GetDataSet wants.
  // The result -1 means that there is no such data set, which keeps it apart from a set with 0
  // rows.
  int RowsOf(int set) const {
    projecttest::DataSetHold dataSet(Project()->GetDataSet(Project()->GetDataSetNumber(set)));
    return dataSet.Get() ? dataSet->SizeObservations() : -1;
  }

  // Asks for the state the way a menu does, by routing CN_UPDATE_COMMAND_UI through the frame. A
  // command that nobody handles fails the expectation, so it cannot pass unnoticed as enabled or
  // disabled.
  bool Enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui.GetEnabledState() != 0;
  }

  // Gives an empty string when no message box has appeared, since back() on an empty list is
  // undefined. Many assertions stream it, so that a refused import shows its reason in the test
  // output.
  std::string LastMessage() const {
    return driver.MessageBoxes().empty() ? std::string() : driver.MessageBoxes().back().text;
  }
};

TEST_F(PredictionSetCommandsTest, AFileChosenInTheDialogBecomesDataSetTwoWithItsRows) {
  ASSERT_EQ(DataSets(), 1);
  EXPECT_TRUE(Enabled(PredictionSetCommands::kAddPredictionSet));
  EXPECT_FALSE(Enabled(PredictionSetCommands::kDeletePredictionSet)) << "only the training set";
  // Rows p21 to p25. The name of the set is expected to be the file name without its extension.
  AddPredictionSet(Csv("new_samples.csv", 5, 20));
  ASSERT_EQ(DataSets(), 2) << LastMessage();
  EXPECT_EQ(RowsOf(2), 5);
  EXPECT_EQ(std::string(program->GetDataSetName(2, false).GetString()), "new_samples");
  // Outside the plots workspace the user was asked about the report.
  EXPECT_NE(LastMessage().find("The prediction set \"new_samples\" was successfully imported."), std::string::npos);
  EXPECT_TRUE(Enabled(PredictionSetCommands::kDeletePredictionSet));
}

// The file dialog of Add starts in the project's folder, where its data
// most often are (it started in the home folder).
TEST_F(PredictionSetCommandsTest, TheDialogStartsInTheProjectsFolder) {
  CString startFolder;
  driver.ScriptCommonDialog<CFileDialog>([&](CFileDialog& dialog) {
    // The field may be null, and a CString must not be built into a path from that by accident, so
    // null becomes an empty folder. The text is copied because it is read after the dialog has
    // gone.
    startFolder = dialog.m_ofn.lpstrInitialDir != nullptr ? CString(dialog.m_ofn.lpstrInitialDir) : CString();
  });
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  // Both sides are made canonical, so a symbolic link in the path of the test folder or a trailing
  // separator does not count as a difference.
  EXPECT_EQ(std::filesystem::weakly_canonical(std::filesystem::path(path).parent_path()),
            std::filesystem::weakly_canonical(startFolder.GetString()));
  EXPECT_EQ(DataSets(), 1) << "nothing chosen, nothing added";
}

// Opened by a run whose identifiers start where those of the run that made
// the project did (a run started a moment later): the set's observations
// get identifiers of their own, each naming an observation of the list.
TEST_F(PredictionSetCommandsTest, ASetAddedInARunStartedAMomentLaterHasIdentifiersOfItsOwn) {
  // Read while the project is open, as it serves after Close as the starting point of the
  // identifier counter.
  const unsigned long madeAt = Project()->GetProjectID();
  ASSERT_TRUE(program->Close());
  // The counter is put back between Close and Open. Identifiers handed out from here on start
  // where the project's own did, so a clash with stored ones would show up in the import below.
  SetNextUniqueID(static_cast<DWORD>(madeAt));
  ASSERT_TRUE(program->Open(path.c_str()));
  // The identifiers in the list before the import. They must be collected now, because afterwards
  // the new observations are in the same list.
  std::set<unsigned long> held;
  for (auto it = Project()->GetObservations()->begin(); it != Project()->GetObservations()->end(); ++it)
    held.insert(it->first);
  AddPredictionSet(Csv("moment.csv", 5, 20));
  ASSERT_EQ(DataSets(), 2) << LastMessage();
  projecttest::DataSetHold set(Project()->GetDataSet(Project()->GetDataSetNumber(2)));
  const NCIntegralVector<unsigned long, 0>& ids = *set->GetObservationIDs();
  ASSERT_EQ(ids.Size(), 5);
  std::set<unsigned long> added;
  // The vector is indexed from 1 to Size(). Each identifier has to pass three checks: it was not
  // held before, it does not occur twice in the set, and the project's list has an observation for
  // it.
  for (int i = 1; i <= ids.Size(); ++i) {
    EXPECT_EQ(held.count(ids[i]), 0u) << "observation " << i;
    EXPECT_TRUE(added.insert(ids[i]).second) << "observation " << i;
    // The const reference restricts the lookup to a const subscript operator, so asking for an
    // identifier goes through read access to the list.
    const NCObservations& list = *Project()->GetObservations();
    EXPECT_NE(static_cast<const VarObs&>(list)[ids[i]], nullptr) << "observation " << i << " is in the list";
  }
}

TEST_F(PredictionSetCommandsTest, InThePlotsWorkspaceTheNewSetOpensAsAList) {
  // The workspace is chosen before the command, since it decides whether the user is asked about
  // the report. No message box answer is queued here, as none should be needed.
  frame->SetWorkspaceMode(3, 0);
  driver.ScriptFileDialog({CString(Csv("listed.csv", 4, 50).c_str())});
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  ASSERT_EQ(DataSets(), 2) << LastMessage();
  EXPECT_TRUE(driver.MessageBoxes().empty()) << "no question in this workspace";
  CMDIChildWnd* child = frame->MDIGetActive();
  ASSERT_NE(child, nullptr);
  // The view of a child frame is the window with the identifier AFX_IDW_PANE_FIRST. The cast gives
  // null if another kind of window sits there, and the same holds for the list interface below.
  auto* view = dynamic_cast<OzmiraListView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(view, nullptr);
  auto* list = dynamic_cast<PredictionsetListInterface*>(view->GetListInterface());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetPredictionSet(), 2);
  EXPECT_FALSE(list->IsReadOnly());
}

TEST_F(PredictionSetCommandsTest, ApplyingTheNewSetToTheReportClosesTheOldListsAndMakesItActive) {
  // The list commands are numbered by data set: kListFirst opens set 1, and kListFirst + n - 1
  // opens set n.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst, 0);
  ASSERT_EQ(frame->GetMDIChildren().size(), 1u) << "the training set's list";
  // Set after the list has been opened and before the import, so that the import runs outside the
  // plots workspace and asks its question.
  frame->SetWorkspaceMode(2, 0);
  // Has to exist before the command is sent in order to record the report that answering Yes
  // brings about. One report is expected, not one per closed list.
  CommandRecorder recorder;
  driver.ScriptFileDialog({CString(Csv("applied.csv", 3, 60).c_str())});
  driver.AnswerMessageBox(IDYES);
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  ASSERT_EQ(DataSets(), 2) << LastMessage();
  EXPECT_TRUE(frame->GetMDIChildren().empty());
  // The new set has number 2 and must be among the active sets; the whole vector is compared, so
  // its order counts too.
  EXPECT_EQ(program->GetActivePredictionSets(), (std::vector<int>{0, 2}));
  EXPECT_EQ(recorder.reports.size(), 1u);
}

TEST_F(PredictionSetCommandsTest, AFileWithoutCommonVariablesChangesNothing) {
  // The header names X1 and X2, while the importable files of these tests have A to E. The rows
  // themselves are well formed, which leaves the variable names as the ground for the refusal.
  AddPredictionSet(WriteCsv("other.csv", {"Obs,X1,X2", "q1,1,2", "q2,3,4", "q3,5,7"}));
  EXPECT_EQ(DataSets(), 1);
  EXPECT_EQ(LastMessage(),
            "There were no common variables in the dataset you tried to import. The dataset could not be imported.");
}

// Comma-separated files are read one at a time: two chosen at once are
// refused with the reason, and neither is imported.
TEST_F(PredictionSetCommandsTest, TwoFilesOfAOneAtATimeFormatAreRefusedWithTheReason) {
  // The row names of the two files do not overlap (p21 to p23 and p41 to p43), so duplicate
  // observations cannot be what stops the import.
  driver.ScriptFileDialog({CString(Csv("first.csv", 3, 20).c_str()), CString(Csv("second.csv", 3, 40).c_str())});
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  EXPECT_EQ(DataSets(), 1);
  // The reason comes in a recorded dialog with a main instruction, not in a message box, so
  // LastMessage() would not show it.
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(std::string(dialogs[0].mainInstruction.GetString()), "This file type can only be imported one at a time.");
}

TEST_F(PredictionSetCommandsTest, ACancelledFileChoiceImportsNothing) {
  // An empty list of files stands for leaving the dialog without a choice.
  driver.ScriptFileDialog({});
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kAddPredictionSet, 0);
  EXPECT_EQ(DataSets(), 1);
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST_F(PredictionSetCommandsTest, RenamingToANameInUseIsRefusedAndDeleteNeverOffersTheTrainingSet) {
  // The order of the imports fixes the numbers used below: "first" becomes data set 2 and "second"
  // data set 3.
  AddPredictionSet(Csv("first.csv", 3, 30));
  AddPredictionSet(Csv("second.csv", 4, 40));
  ASSERT_EQ(DataSets(), 3) << LastMessage();
  // The list of data set 3 is the active window; its name is offered.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst + 2, 0);
  EXPECT_TRUE(Enabled(PredictionSetCommands::kRename));
  CString offered;
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [&](CDialog& d) {
    // The offered name is read before ReplaceText overwrites it. If the edit field is missing,
    // offered stays empty and the comparison with "second" fails.
    if (CWnd* edit = ui::test::Driver::Find(d, OvInputDialog::kEditId)) edit->GetWindowText(offered);
    driver.ReplaceText(d, OvInputDialog::kEditId, "first");
    driver.Click(d, IDOK);
  });
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kRename, 0);
  EXPECT_EQ(std::string(offered.GetString()), "second");
  EXPECT_EQ(LastMessage(), "There's already a prediction set called first.");
  // The refusal must leave the old name in place, and not just show the message.
  EXPECT_EQ(std::string(program->GetDataSetName(3, false).GetString()), "second");
  // A free name is taken under the wait popup, which ends with "Done".
  frame->ShowWindow(SW_SHOW);
  driver.ScriptModal(OvFrameworkIds::kInputDialog, [&](CDialog& d) {
    driver.ReplaceText(d, OvInputDialog::kEditId, "third");
    driver.Click(d, IDOK);
  });
  // Holding the earlier popup, if there is one, keeps its object alive. A new popup can then not
  // be given the same address, which makes the comparison of the two pointers below reliable.
  const std::shared_ptr<OzmiraWaitPopupControl> before = GetCurrentWaitPopup();
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kRename, 0);
  EXPECT_EQ(std::string(program->GetDataSetName(3, false).GetString()), "third");
  const std::shared_ptr<OzmiraWaitPopupControl> popup = GetCurrentWaitPopup();
  ASSERT_NE(nullptr, popup);
  EXPECT_NE(before, popup);
  // The texts after the popup's picture.
  std::vector<std::string> lines;
  for (int i = 0; i < popup->GetItemCount(); ++i)
    if (!popup->GetItem(i)->GetCaption().IsEmpty()) lines.push_back(popup->GetItem(i)->GetCaption().str());
  EXPECT_EQ(lines, (std::vector<std::string>{"Please wait while the prediction set is renamed. ", "Done"}));
  // Closed here so that the popup is not left open while the remaining commands of this test run.
  popup->Close();
  // The training set's list cannot be renamed.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst, 0);
  EXPECT_FALSE(Enabled(PredictionSetCommands::kRename));

  std::vector<std::string> offeredSets;
  driver.ScriptModal(GuiDialogIds::kSelectItems, [&](CDialog& d) {
    auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
    // The names are collected in a pass of their own, since the next loop looks them up by row
    // index. They are checked after the dialog has closed.
    for (int i = 0; i < list.GetItemCount(); ++i) offeredSets.push_back(list.GetItemText(i, 0).GetString());
    // A click on a check box toggles it. The test of GetCheck therefore keeps a row that is
    // already ticked from being cleared.
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (offeredSets[static_cast<size_t>(i)] == "first" && list.GetCheck(i) == FALSE) driver.ClickListCheckBox(list, i);
    driver.Click(d, IDOK);
  });
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kDeletePredictionSet, 0);
  EXPECT_EQ(offeredSets, (std::vector<std::string>{"first", "third"}));
  // Deleting data set 2 moves the later one down: "third" was number 3 and is now found under
  // number 2. A number kept from before a deletion can name another set afterwards.
  ASSERT_EQ(DataSets(), 2);
  EXPECT_EQ(std::string(program->GetDataSetName(2, false).GetString()), "third");
}

TEST_F(PredictionSetCommandsTest, TheDatasetAndStatisticsListsOpenUnderTheirCaptions) {
  CCmdUI statistics;
  statistics.m_nID = ViewCommands::kDescriptiveStatistics;
  ASSERT_TRUE(frame->OnCmdMsg(statistics.m_nID, CN_UPDATE_COMMAND_UI, &statistics, nullptr));
  EXPECT_NE(statistics.GetEnabledState(), 0) << "an active model";
  // The casts give both constants the one type that a braced list in a range-based for needs. Each
  // command must leave its own list as the active child window.
  for (UINT id : {static_cast<UINT>(ViewCommands::kDataset), static_cast<UINT>(ViewCommands::kDescriptiveStatistics)}) {
    frame->SendMessage(WM_COMMAND, id, 0);
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr) << id;
    auto* view = dynamic_cast<OzmiraListView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr) << id;
    CString title;
    child->GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), id == ViewCommands::kDataset ? "Dataset" : "Descriptive Statistics");
  }
  EXPECT_TRUE(driver.MessageBoxes().empty()) << LastMessage();
  // Opening these lists brings the frame to workspace mode 3, the one in which an imported set
  // opens as a list.
  EXPECT_EQ(frame->GetWorkspaceMode(), 3);
}

TEST_F(PredictionSetCommandsTest, ARefitClosesThePredictionSetListsOfTheOldModelAndKeepsTheDatasetList) {
  // The training set's list counts as a prediction set list too, and so must close on the refit,
  // while the dataset list opened next must stay.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst, 0);
  frame->SendMessage(WM_COMMAND, ViewCommands::kDataset, 0);
  ASSERT_EQ(frame->GetMDIChildren().size(), 2u) << LastMessage();
  // The model change reaches the frame's windows through the hook the
  // program installs at start-up; the fixture's project hooks stay.
  const CurrentObjectHooks before = InstallCurrentObjectHooks(CurrentObjectHooks());
  CurrentObjectHooks hooks = before;
  hooks.closeResultWindows = [](bool keepPlots) { CloseResultWindows(keepPlots); };
  InstallCurrentObjectHooks(hooks);
  frame->SendMessage(WM_COMMAND, ModelCommands::kScaleCenter, 0);
  const std::vector<CMDIChildWnd*> left = frame->GetMDIChildren();
  // The hooks are restored before the assertions. A failing ASSERT leaves the function at once,
  // and the changed hooks would then stay in force for later tests.
  InstallCurrentObjectHooks(before);
  ASSERT_EQ(left.size(), 1u) << LastMessage();
  CString title;
  left.front()->GetWindowText(title);
  EXPECT_EQ(std::string(title.GetString()), "Dataset") << "a dataset list shows no model result";
}

}  // namespace

namespace {

// The class-models project (model 1 PLS-DA of three classes, model 3 PCA)
// under a main frame with the document template.
class ClassificationCommandsTest : public projectobjecttest::ProjectFolderTest {
protected:
  // The order matters: the document template is registered before the frame is loaded with the
  // same resource, and the project is open and reachable through the hook before the frame exists.
  // No program object takes part; the commands find the project through getCurrentProject.
  void SetUp() override {
    app.SetRegistryKey("OzmiraClassificationCommandsTest");
    app.AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
    OvSetAppName("Ozmira");
    ProjectFolderTest::SetUp();
    path = PathOf("classes.otp");
    linnerudtest::WriteClassModelsProject(path, folder, 1, {"K1", "K2"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(project.Open(path.c_str()));
    // Set once Open has succeeded, so that TearDown does not close a project that was never
    // opened.
    open = true;
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    // Requests for the secondary project get null, so that the commands find a single project. The
    // lambda hands out a pointer to a member of the fixture, not a copy.
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : &project; };
    InstallCurrentObjectHooks(hooks);
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(kOzmiraDocResource));
    app.m_pMainWnd = frame;
  }
  void TearDown() override {
    // The frame goes before the project is closed, because its list windows show that project. No
    // delete follows, since an MFC frame window deletes itself when it is destroyed. The pointer
    // is null if SetUp stopped early.
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    if (open) project.Close();
    ProjectFolderTest::TearDown();
    OvSetAppName(nullptr);
  }
  // Returns the whole CCmdUI after the handlers have filled it in. As in the other fixture, a
  // command without a handler fails the expectation.
  CCmdUI Update(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui;
  }
  static std::string LastMessageText() {
    const auto& texts = projectobjecttest::MessageBoxTexts();
    return texts.empty() ? std::string() : std::string(texts.back());
  }

  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;
  std::string path;
  OzmiraProject project;
  bool open = false;
};

TEST_F(ClassificationCommandsTest, AModelWithoutItsClassVariableIsToldToBeRecreated) {
  // The fixture's discriminant models take their classes from the workset,
  // with no class variable stored for them.
  ASSERT_TRUE(project.SetActiveModel(1));
  ASSERT_TRUE(project.GetActiveModel()->GetDAVariableName().IsEmpty());
  // The menu is enabled for a discriminant model even without a class variable; the refusal comes
  // when the command runs.
  EXPECT_NE(Update(PredictionSetCommands::kClassificationMenu).GetEnabledState(), 0);
  projectobjecttest::MessageBoxTexts().clear();
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kClassificationFirst, 0);
  ASSERT_EQ(projectobjecttest::MessageBoxTexts().size(), 1u);
  // rfind with position 0 can match at the start alone, so the result 0 means that the message
  // begins with this text.
  EXPECT_EQ(projectobjecttest::MessageBoxTexts()[0].rfind("This PLS-DA model seems to have been created with", 0), 0u);
  EXPECT_TRUE(frame->GetMDIChildren().empty());
  // A PCA model has no classification list.
  ASSERT_TRUE(project.SetActiveModel(3));
  EXPECT_EQ(Update(PredictionSetCommands::kClassificationMenu).GetEnabledState(), 0);
  projectobjecttest::MessageBoxTexts().clear();
  // Sending WM_COMMAND goes past the disabled menu, so the handler itself is shown to open nothing
  // and say nothing for a PCA model.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kClassificationFirst, 0);
  EXPECT_TRUE(projectobjecttest::MessageBoxTexts().empty());
  EXPECT_TRUE(frame->GetMDIChildren().empty());
}

// A PLS-DA model that the program makes from a grouping column (the
// "Group Differences" objective, a discriminant template, Change Model)
// names that column as its class variable, so its classification list opens.
TEST_F(ClassificationCommandsTest, AProgramMadeModelOfAGroupingColumnOpensItsClassificationList) {
  // Observations 1 to 8 are "North" and 9 to 20 "South", so the column has two classes of 8 and
  // 12.
  std::vector<CString> teams;
  for (int i = 1; i <= 20; ++i) teams.emplace_back(i <= 8 ? "North" : "South");
  ASSERT_GT(project.SetObservationIDColumn(1, "Team", teams), 0);
  ASSERT_TRUE(project.SetActiveModel(3));
  {
    // The inner block drops this pointer to the old model before the rebuilt one is fetched. The
    // number 82 passed to the rebuild is the model type checked below.
    std::shared_ptr<OzmiraModel> pca = project.GetActiveModel();
    ASSERT_TRUE(modeltest::RebuildGroupedBy(*pca, "Team", 82)) << LastMessageText();
  }
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_TRUE(model);
  ASSERT_EQ(model->GetModelType(true), 82);
  EXPECT_EQ(std::string(model->GetDAVariableName()), "Team");
  EXPECT_EQ(model->GetClasses(false), (std::vector<CString>{"North", "South"}));

  projectobjecttest::MessageBoxTexts().clear();
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kClassificationFirst, 0);
  EXPECT_TRUE(projectobjecttest::MessageBoxTexts().empty()) << LastMessageText();
  ASSERT_EQ(frame->GetMDIChildren().size(), 1u);

  // Binding the object to a model of the workset's own classes again
  // leaves the grouping column behind.
  ASSERT_TRUE(project.SetActiveModel(1));
  // Checks that the class variable follows the active model: "Team" belonged to the rebuilt model
  // and must not be carried over to model 1.
  EXPECT_TRUE(project.GetActiveModel()->GetDAVariableName().IsEmpty());
}

// The grouping column of a discriminant model is most often an observation
// identifier (a template's or the objective's class column): a prediction
// set that carries it opens its classification list with a row per class,
// counted against those true classes, not as a set without classes.
TEST_F(ClassificationCommandsTest, APredictionSetCarryingTheGroupingIdentifierIsCountedByItsClasses) {
  std::vector<CString> teams;
  for (int i = 1; i <= 20; ++i) teams.emplace_back(i <= 8 ? "North" : "South");
  // The label is kept, because the observations of the new set must receive their classes under
  // this same identifier further down.
  const int label = project.SetObservationIDColumn(1, "Team", teams);
  ASSERT_GT(label, 0);
  ASSERT_TRUE(project.SetActiveModel(3));
  {
    std::shared_ptr<OzmiraModel> pca = project.GetActiveModel();
    ASSERT_TRUE(modeltest::RebuildGroupedBy(*pca, "Team", 82)) << LastMessageText();
  }
  ASSERT_LT(project.FindVariable("Team"), 1) << "the class column is an identifier, not a variable";
  // New observations (names of their own), the exercises and the body
  // measurements of six men.
  auto parts = projecttest::Parts(
      "Again", {{"Chins", {}}, {"Situps", {}}, {"Jumps", {}}, {"Weight", {}}, {"Waist", {}}, {"Pulse", {}}},
      {{"n1"}, {"n2"}, {"n3"}, {"n4"}, {"n5"}, {"n6"}},
      {{5, 162, 60, 191, 36, 50}, {2, 110, 60, 189, 37, 52}, {12, 101, 101, 193, 38, 58},
       {12, 105, 37, 162, 35, 62}, {13, 155, 58, 189, 35, 46}, {4, 101, 42, 182, 36, 56}});
  ASSERT_TRUE(project.ImportPredictionSet(parts.get(), "Again"));
  NCProject* nc = project.GetProject();
  // The imported set is the last one, so the number of data sets is also its number.
  NCDataSet* set = project.GetDataSet(nc->GetNumDataSets());
  ASSERT_NE(set, nullptr);
  const int setNumber = nc->GetNumDataSets();
  // The imported table has no team column, so the classes are written straight to the project's
  // observations: 1 to 3 become "North", 4 to 6 "South". Positions start at 1, and GetObsIDs leads
  // from a position to the observation.
  for (int i = 1; i <= set->GetObsIDs()->Size(); ++i)
    (*nc->GetObservations())[(*set->GetObsIDs())[i]]->SetUserID(i <= 3 ? "North" : "South", label,
                                                                 nc->GetObservations());
  // The identifiers were changed behind the back of OzmiraProject, so its caches are reset first.
  // The predictions are made after that, when the classes are in place.
  project.ResetObservationCaches();
  project.CreatePredictions(setNumber, 0, true);

  projectobjecttest::MessageBoxTexts().clear();
  // Numbered like the list commands: kClassificationFirst belongs to data set 1, so set n is
  // reached by adding n - 1.
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kClassificationFirst + setNumber - 1, 0);
  EXPECT_TRUE(projectobjecttest::MessageBoxTexts().empty()) << LastMessageText();
  ASSERT_EQ(frame->GetMDIChildren().size(), 1u);
  CFrameWnd* child = frame->GetMDIChildren().front();
  auto* view = dynamic_cast<OzmiraListView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(view, nullptr);
  auto* list = dynamic_cast<ClassificationListInterface*>(view->GetListInterface());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->ClassesKnown());
  ASSERT_EQ(list->GetCols(), 5);
  ASSERT_EQ(list->GetRows(), 3);
  // GetData takes the column first and then the row, both from 1. Rows 2 and 3 hold the classes,
  // with the name in column 1 and the count in column 2, here 3 each from the six observations.
  EXPECT_EQ(std::string(list->GetData(1, 2)), "North");
  EXPECT_EQ(std::string(list->GetData(2, 2)), "3");
  EXPECT_EQ(std::string(list->GetData(1, 3)), "South");
  EXPECT_EQ(std::string(list->GetData(2, 3)), "3");

  // Renaming the set renames its classification list's window too.
  ASSERT_TRUE(RenamePredictionSet("Again", "Later")) << LastMessageText();
  CString title;
  view->GetTitle(title);
  EXPECT_EQ(std::string(title), "Classification List - Later");
}

}  // namespace
