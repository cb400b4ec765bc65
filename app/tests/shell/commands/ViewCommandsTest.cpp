// The window and page commands of the main window: closing result windows
// (the report stays), the workspace switches and the title bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/plotviews/OpenSeriesWindow.h"
#include "app/shell/PlainMainFrame.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/dialogs/ChangeModelDialog.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentObjects.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/shell/mainframe/RibbonUpdateRules.h"
#include "app/shell/mainframe/commands/ModelCommands.h"
#include "app/shell/mainframe/commands/ViewCommands.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "app/tests/shell/MainFrameChildrenFixture.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WorksetSpec.h"

// Stand-ins of the program's views: the frame knows them by class name.
namespace viewcommandstest {

// The macros get the unqualified name inside the namespace, so the run-time class name has no
// prefix while the C++ type stays distinct from another class of that name. The body can stay
// empty, since the tests need windows of this kind and not their contents.
class OzmiraPlotView : public CView {
  DECLARE_DYNCREATE(OzmiraPlotView)
};
IMPLEMENT_DYNCREATE(OzmiraPlotView, CView)
class OzmiraListView : public CView {
  DECLARE_DYNCREATE(OzmiraListView)
};
IMPLEMENT_DYNCREATE(OzmiraListView, CView)
class ReportTabbedView : public CView {
  DECLARE_DYNCREATE(ReportTabbedView)
};
IMPLEMENT_DYNCREATE(ReportTabbedView, CView)

}  // namespace viewcommandstest

namespace {

namespace viewcmdviews = viewcommandstest;

// Drives the commands through the frame: Child opens a window of a chosen view class, Send carries
// out a command, Update asks for its state without running it, and Titles shows which windows are
// left.
class ViewCommandsTest : public MainFrameChildrenFixture {
protected:
  ViewCommandsTest() : MainFrameChildrenFixture("OzmiraViewCommandsTest") {}
  // Captions come in the order of GetMDIChildren. The tests compare whole lists, so a changed
  // order fails as well as a missing or extra window.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (CMDIChildWnd* child : frame->GetMDIChildren()) {
      CString text;
      child->GetWindowText(text);
      titles.emplace_back(text.GetString());
    }
    return titles;
  }
  // The id fills the whole first parameter and the second is zero, which is how a menu choice
  // arrives. The idle pass runs before returning, so a test checks the frame after work put off
  // until then.
  void Send(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    driver.Idle();
  }
  // Uses a CCmdUI with no menu item or button behind it, so the handler's answer is only recorded.
  // A command nobody handles is reported with its id, but the call still returns and the test goes
  // on.
  CCmdUI Update(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui;
  }
};

// The report alone gives Close All nothing to do, so it is greyed. With three result windows added
// it is enabled, and running it takes four windows down to "Report".
TEST_F(ViewCommandsTest, CloseAllLeavesTheReportWindowOpen) {
  Child<viewcmdviews::ReportTabbedView>("Report");
  EXPECT_EQ(Update(ViewCommands::kCloseAll).GetEnabledState(), 0) << "nothing to close";
  Child<viewcmdviews::OzmiraPlotView>("Scores");
  Child<viewcmdviews::OzmiraListView>("Dataset");
  Child<viewcmdviews::OzmiraPlotView>("Loadings");
  EXPECT_NE(Update(ViewCommands::kCloseAll).GetEnabledState(), 0);
  Send(ViewCommands::kCloseAll);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Report"}));
  // Any lock on desktop drawing that the command takes must be released by the time it returns.
  EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked());
}

// The window opened last is the active one. With Report, Scores, Dataset and Loadings open,
// Loadings stays because it is active and Report because it is the report, so only Scores and
// Dataset close.
TEST_F(ViewCommandsTest, CloseAllButThisKeepsTheActiveWindow) {
  Child<viewcmdviews::ReportTabbedView>("Report");
  Child<viewcmdviews::OzmiraPlotView>("Scores");
  // With only the active plot open nothing changes.
  Send(ViewCommands::kCloseAllButThis);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Report", "Scores"}));
  Child<viewcmdviews::OzmiraListView>("Dataset");
  Child<viewcmdviews::OzmiraPlotView>("Loadings");
  Send(ViewCommands::kCloseAllButThis);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Report", "Loadings"}));
  // Close takes the active window.
  Send(ViewCommands::kClose);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Report"}));
}

// The modes seen here are 0 for getting started, 2 for the report and 3 for plots and
// spreadsheets. Closing the plots leads to 2, not back to the 0 the test began with, and the check
// mark moves along with the mode.
TEST_F(ViewCommandsTest, TheWorkspaceCommandsSwitchAndCheckTheirMode) {
  EXPECT_EQ(Update(ViewCommands::kGettingStarted).GetCheckState(), 1);
  EXPECT_EQ(Update(ViewCommands::kPlotsAndSpreadsheets).GetEnabledState(), 0) << "no project";
  // The command is greyed at this point but still switches the mode when sent directly: the update
  // state governs what the user is offered, not what the handler does.
  Send(ViewCommands::kPlotsAndSpreadsheets);
  EXPECT_EQ(frame->GetWorkspaceMode(), 3);
  EXPECT_EQ(Update(ViewCommands::kPlotsAndSpreadsheets).GetCheckState(), 1);
  EXPECT_EQ(Update(ViewCommands::kGettingStarted).GetCheckState(), 0);
  Send(ViewCommands::kClosePlotsAndSpreadsheets);
  EXPECT_EQ(frame->GetWorkspaceMode(), 2);
  EXPECT_EQ(Update(ViewCommands::kReport).GetCheckState(), 1);
  Send(ViewCommands::kGettingStarted);
  EXPECT_EQ(frame->GetWorkspaceMode(), 0);
}

TEST_F(ViewCommandsTest, WithoutAProjectTheTitleBarShowsOnlyTheProgramTitle) {
  struct Case {
    const char* title;
    const char* shown;
  };
  // An empty title falls back to the program's name, and a title of one's own replaces it. With no
  // project open, no " - name" part follows in either case.
  const std::vector<Case> cases = {{"", "Ozmira"}, {"Ozmira", "Ozmira"}, {"Spectra Lab", "Spectra Lab"}};
  for (const Case& c : cases) EXPECT_EQ(std::string(ViewCommands::ComposeFrameTitle(c.title).GetString()), c.shown);
  // Carries the composed title through to the real window, where the loop above checks only the
  // text.
  frame->OnUpdateFrameTitle(TRUE);
  CString text;
  frame->GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "Ozmira");
}

}  // namespace

namespace {

// The document with an open project file, "pls.otp".
class ViewCommandsDocumentTest : public opendocumenttest::OpenDocumentTest {};

// The file name loses its extension and follows the title after " - ": "pls.otp" gives "Ozmira -
// pls". The fallback for an empty title works as it does without a project.
TEST_F(ViewCommandsDocumentTest, TheTitleBarNamesTheOpenProjectFile) {
  EXPECT_EQ(std::string(ViewCommands::ComposeFrameTitle("").GetString()), "Ozmira - pls");
  EXPECT_EQ(std::string(ViewCommands::ComposeFrameTitle("Spectra Lab").GetString()), "Spectra Lab - pls");
}

// A locked template keeps the spectral filter as it is: the command shows,
// greyed, with the picture of the document's filter chain.
TEST_F(ViewCommandsDocumentTest, ALockedTemplateGreysChangeSpectralFilter) {
  // A password that is not empty is what locks the template, so the two rows are the unlocked and
  // the locked case.
  struct Row {
    const char* password;
    bool enabled;
  };
  for (const Row& row : {Row{"", true}, Row{"secret", false}}) {
    document->GetTemplateConfiguration().password = row.password;
    CXTPControlButton item;
    item.SetID(32826);
    // The button starts hidden and with the opposite of the expected enabled state, so the update
    // has to set both. For "secret" it starts enabled and must end greyed; a handler that did
    // nothing would fail in both rows.
    item.SetVisible(FALSE);
    item.SetEnabled(!row.enabled);
    CXTPControlCmdUI ui(item);
    UpdateChangeSpectralFilter(&ui);
    EXPECT_TRUE(item.IsVisible()) << row.password;
    EXPECT_EQ(row.enabled, static_cast<bool>(item.GetEnabled())) << row.password;
    EXPECT_EQ(32830, item.GetIconId()) << "no filter in the chain";
  }
  // The loop ends on the locked row, so the lock is taken off before the fixture puts the document
  // away.
  document->GetTemplateConfiguration().password = "";
}

// Only the configuration is changed here, not the model, so the checks are shown to read the
// document's template. With Pareto set, Pareto gives 1 and centring 0, while both stay enabled.
TEST_F(ViewCommandsDocumentTest, ScalingChecksFollowTheDocumentsTemplate) {
  document->GetTemplateConfiguration().scaling.kind = ScalingSettings::Pareto;
  for (UINT id : {static_cast<UINT>(ModelCommands::kScalePareto), static_cast<UINT>(ModelCommands::kScaleCenter)}) {
    // A new object for each id has no state from earlier calls, so the answer must come from the
    // current document.
    ModelCommands probe;
    CCmdUI ui;
    ui.m_nID = id;
    ASSERT_TRUE(probe.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_NE(ui.GetEnabledState(), 0) << id;
    EXPECT_EQ(ui.GetCheckState(), id == ModelCommands::kScalePareto ? 1 : 0) << id;
  }
}

}  // namespace

namespace {

// Sends the commands straight to a ModelCommands object instead of through a main window, and
// plays the user in the Change Model dialog.
class ModelCommandsDocumentTest : public opendocumenttest::OpenDocumentTest {
protected:
  // The document's project is the current one, as in the program.
  void SetUp() override {
    OpenDocumentTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is tested here
    // before document is used.
    if (HasFatalFailure()) return;
    // Installing an empty set returns the hooks in place. One of them is replaced and the set
    // installed again, so the others keep working. The lambda asks the document at each call and
    // so follows a project that is opened later.
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? nullptr : document->GetProject(); };
    InstallCurrentObjectHooks(hooks);
  }
  CCmdUI Update(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(commands.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr)) << id;
    return ui;
  }
  // Runs Change Model, whose dialog is closed with button (after checking
  // "Create new model" when asked); whether the dialog was shown.
  bool ChangeModel(int button, bool createNew = false) {
    bool shown = false;
    // The script must be in place before the command runs, because a modal dialog holds the
    // command until it closes. If no dialog opens, the script never runs and shown stays false.
    // The box is ticked first, since the button ends the dialog.
    driver.ScriptModal(ChangeModelDialog::kTemplateId, [&](CDialog& d) {
      shown = true;
      if (createNew) driver.Click(d, ChangeModelDialog::kCreateNewId);
      driver.Click(d, button);
    });
    EXPECT_TRUE(commands.OnCmdMsg(ModelCommands::kChangeModel, CN_COMMAND, nullptr, nullptr));
    return shown;
  }
  ModelCommands commands;
};

TEST_F(ModelCommandsDocumentTest, ChangeModelOpensItsDialogUnlessTheTemplateIsLocked) {
  EXPECT_NE(Update(ModelCommands::kChangeModel).GetEnabledState(), 0);
  EXPECT_NE(Update(ModelCommands::kChangeTitle).GetEnabledState(), 0);
  EXPECT_TRUE(ChangeModel(IDCANCEL));
  document->GetTemplateConfiguration().password = "secret";
  EXPECT_EQ(Update(ModelCommands::kChangeModel).GetEnabledState(), 0);
  EXPECT_EQ(Update(ModelCommands::kChangeTitle).GetEnabledState(), 0);
}

TEST_F(ModelCommandsDocumentTest, AChosenScalingIsWhatTheChecksShowAndWhatChangeModelKeepsAlsoAfterReopening) {
  // Whether every X term of the active model is centred and not scaled (the
  // Y terms keep unit variance).
  const auto xCentred = [this] {
    OzmiraModel::WorksetPtr workset = document->GetProject()->GetActiveModel()->GetWorksetSpec();
    // No workset or no X terms counts as not centred; otherwise a loop over nothing would report
    // success.
    if (!workset.Get() || workset->SizeX(-1) < 1) return false;
    const ScaleStruct center(0, 2, 1.0f, 0, 0, -99.0f);
    // Terms are numbered from 1, so the last one is SizeX itself. The comparison leaves the offset
    // out, and one differing term is enough for false.
    for (int n = 1; n <= workset->SizeX(-1); ++n)
      if (workset->GetScale(n) == nullptr || !workset->GetScale(n)->IsEqualExceptOffset(center)) return false;
    return true;
  };
  // The model must not be centred to begin with, or the checks after the command would prove
  // nothing.
  ASSERT_FALSE(xCentred());
  ASSERT_TRUE(commands.OnCmdMsg(ModelCommands::kScaleCenter, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(xCentred());
  EXPECT_EQ(document->GetTemplateConfiguration().scaling.kind, ScalingSettings::Center);
  EXPECT_EQ(Update(ModelCommands::kScaleCenter).GetCheckState(), 1);
  EXPECT_EQ(Update(ModelCommands::kScaleUnitVariance).GetCheckState(), 0);
  // The Change Model dialog applies the document's scaling again on OK:
  // the model keeps the one chosen.
  ASSERT_TRUE(ChangeModel(IDOK));
  EXPECT_TRUE(xCentred());

  // The transform is chosen on top of the scaling, which has to outlast it: the centring is looked
  // at again after the reopening below.
  ASSERT_TRUE(commands.OnCmdMsg(ModelCommands::kTransformAutomatic, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(document->GetTemplateConfiguration().transform.kind, TransformSettings::Automatic);
  EXPECT_EQ(Update(ModelCommands::kTransformAutomatic).GetCheckState(), 1);
  EXPECT_EQ(Update(ModelCommands::kTransformNone).GetCheckState(), 0);

  // Saved and opened again in the window, the configuration starts from the
  // active model: not the default unit variance, and Change Model keeps the
  // centring.
  const CString path = document->GetPathName();
  // The path was copied first, so it is still at hand once the document has been emptied.
  ASSERT_TRUE(document->OnSaveDocument(path));
  document->DeleteContents();
  const bool headless = IsHeadlessRun();
  SetHeadlessRun(false);
  // The result is kept and asserted only after the headless setting is restored, because a failed
  // ASSERT returns at once and would leave the changed setting to later tests.
  const bool opened = document->OnOpenDocument(path);
  SetHeadlessRun(headless);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(xCentred());
  EXPECT_NE(document->GetTemplateConfiguration().scaling.kind, ScalingSettings::UnitVariance);
  EXPECT_EQ(Update(ModelCommands::kScaleUnitVariance).GetCheckState(), 0);
  ASSERT_TRUE(ChangeModel(IDOK));
  EXPECT_TRUE(xCentred());
}

TEST_F(ModelCommandsDocumentTest, ChoosingAnotherModelBringsItsScalingToTheChecks) {
  const int first = document->GetProject()->GetActiveModel()->GetModelNumber();
  // A second model: a copy of the first made by Change Model, then centred.
  ASSERT_TRUE(ChangeModel(IDOK, true));
  ASSERT_NE(document->GetProject()->GetActiveModel()->GetModelNumber(), first);
  // Centring applies to the active model, now the copy, so the first model keeps its unit variance
  // and the two can be told apart by their checks.
  ASSERT_TRUE(commands.OnCmdMsg(ModelCommands::kScaleCenter, CN_COMMAND, nullptr, nullptr));
  const int centred = document->GetProject()->GetActiveModel()->GetModelNumber();
  ASSERT_NE(centred, first);
  EXPECT_EQ(Update(ModelCommands::kScaleCenter).GetCheckState(), 1);
  // Chosen in the model chooser, the first model brings its unit variance
  // back to the checks, and the centred one, chosen again, its own.
  ModelControlButton(first).OnExecute();
  ASSERT_EQ(document->GetProject()->GetActiveModel()->GetModelNumber(), first);
  EXPECT_EQ(Update(ModelCommands::kScaleUnitVariance).GetCheckState(), 1);
  EXPECT_EQ(Update(ModelCommands::kScaleCenter).GetCheckState(), 0);
  ModelControlButton(centred).OnExecute();
  ASSERT_EQ(document->GetProject()->GetActiveModel()->GetModelNumber(), centred);
  EXPECT_EQ(Update(ModelCommands::kScaleUnitVariance).GetCheckState(), 0);
}

// Of the three objectives only relationships is checked for a PLS model. Overview is unchecked but
// enabled, so it can still be chosen.
TEST_F(ModelCommandsDocumentTest, TheObjectiveOfTheActiveModelIsChecked) {
  // A PLS model: relationships.
  EXPECT_EQ(Update(ModelCommands::kOverviewTemplate).GetCheckState(), 0);
  EXPECT_EQ(Update(ModelCommands::kRelationshipsTemplate).GetCheckState(), 1);
  EXPECT_EQ(Update(ModelCommands::kGroupDifferencesTemplate).GetCheckState(), 0);
  EXPECT_NE(Update(ModelCommands::kOverviewTemplate).GetEnabledState(), 0);
}

}  // namespace
