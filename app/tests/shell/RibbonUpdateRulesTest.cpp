#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/shell/mainframe/commands/PredictionSetCommands.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/RibbonUpdateRules.h"
#include "app/shell/PlainMainFrame.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/shell/ClassModelProject.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/core/ShellTestSupport.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "dataset/descriptors/VariableInfo.h"
#include "model/projection/OnionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

enum : int { kScores = 32891, kHotelling = 32881, kObservedVsPredicted = 32887, kSPlot = 32895, kVip = 32899,
             kLoadings = 32885, kSpectrum = 32892 };

// The program's frame over a project that the program's project object
// opened, in mode 3 so that the plots tab is the one the rules run on.
class RibbonUpdateRulesTest : public MainFrameProjectFixture {
protected:
  RibbonUpdateRulesTest() : MainFrameProjectFixture("OzmiraRibbonRulesTest") {}
  void OpenFrame() { MainFrameProjectFixture::OpenFrame(3, 0); }
  CXTPControl* Control(int id) const {
    CXTPRibbonTab* plots = frame->GetRibbonBar()->FindTab(CMainFrame::kTabPlots);
    for (int g = 0; g < plots->GetGroups()->GetCount(); ++g)
      if (CXTPControl* c = plots->GetGroups()->GetAt(g)->FindControl(id)) return c;
    return nullptr;
  }
  // "on", "off" or "hidden".
  std::string State(int id) const {
    CXTPControl* c = Control(id);
    if (c == nullptr) return "missing";
    if (!c->IsVisible()) return "hidden";
    return c->GetEnabled() ? "on" : "off";
  }

};

enum class YBlock { None, E, Classes };

struct Case {
  const char* name;
  ModelTypeE::CombinedType type;
  int components;  // 1: one fitted component
  YBlock y;
  const char* scores;
  const char* hotelling;
  const char* sPlot;
  const char* vip;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PlotRulesByModel : public RibbonUpdateRulesTest, public testing::WithParamInterface<Case> {};

TEST_P(PlotRulesByModel, ThePlotCommandsFollowTheActiveModel) {
  const Case& c = GetParam();
  const std::function<void(WorksetSpec&)> prepare = c.y == YBlock::E ? modeltest::EAsY : nullptr;
  if (c.y == YBlock::Classes) {
    const std::string classesPath = folder + "/classes.otp";
    ASSERT_NO_FATAL_FAILURE(shelltest::WriteClassModelProject(classesPath, folder, c.type));
    program = std::make_unique<OzmiraProject>();
    ASSERT_TRUE(program->Open(classesPath.c_str()));
  } else {
    ASSERT_NO_FATAL_FAILURE(Build([&](modeltest::Builder& b) {
      if (c.components == 1) {
        const int n = b.AddModel(c.type, 0, prepare);
        modeltest::ModelPtr model(b.project.GetModel(n));
        ASSERT_NE(nullptr, model.Get());
        OzmiraModelUtilities::FitNextComponent(model.Get());
      } else {
        b.AddModel(c.type, c.components, prepare);
      }
    }));
  }
  ASSERT_NE(nullptr, Active());
  if (c.y == YBlock::Classes) {
    ASSERT_EQ(c.type, Active()->GetModelType(true)) << "stored as the discriminant type asked for";
    ASSERT_GE(OzmiraModelUtilities::GetComponents(Model(1).Get()), c.components) << "the classes fit";
  }
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  EXPECT_EQ(c.scores, State(kScores));
  EXPECT_EQ(c.scores, State(kLoadings));
  EXPECT_EQ(c.hotelling, State(kHotelling));
  EXPECT_EQ(c.sPlot, State(kSPlot));
  EXPECT_EQ(c.vip, State(kVip));
  EXPECT_EQ(c.vip, State(kObservedVsPredicted));
  EXPECT_EQ("on", State(kSpectrum)) << "a project is open";
}

const Case kCases[] = {
    {"PCAWithOneComponent", ModelTypeE::PCA_X, 1, YBlock::None, "off", "on", "hidden", "hidden"},
    {"PCA", ModelTypeE::PCA_X, 2, YBlock::None, "on", "on", "hidden", "hidden"},
    {"PLS", ModelTypeE::PLSModel, 2, YBlock::E, "on", "on", "hidden", "on"},
    {"OPLS", ModelTypeE::OPLSModel, 2, YBlock::E, "on", "on", "on", "on"},
    {"O2PLS", ModelTypeE::O2PLSModel, 2, YBlock::E, "on", "off", "on", "on"},
    // 82: a PLS model of the class dummies; S-Plot stays hidden, the
    // Y-variable plots show.
    {"PLSDA", ModelTypeE::PLS_DA, 2, YBlock::Classes, "on", "on", "hidden", "on"},
    // 88, the OPLS-DA model, is stored as an O2PLS type: Hotelling's T2 is
    // off by its raw type while S-Plot shows by its reported one.
    {"OPLSDA", ModelTypeE::O2PLS_DA, 2, YBlock::Classes, "on", "off", "on", "on"},
};
INSTANTIATE_TEST_SUITE_P(Models, PlotRulesByModel, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(RibbonUpdateRulesTest, WithoutAProjectThePlotCommandsAreOffAndTheSpectraHidden) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  EXPECT_EQ("off", State(kScores));
  EXPECT_EQ("off", State(kHotelling));
  EXPECT_EQ("off", State(kSPlot)) << "visibility is kept without a model";
  EXPECT_EQ("off", State(kVip));
  EXPECT_EQ("hidden", State(kSpectrum));
}

TEST_F(RibbonUpdateRulesTest, TheTabRowShowsTheGroupsTheModeAndTheModelCallFor) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPRibbonBar* ribbon = frame->GetRibbonBar();
  CXTPRibbonTab* plots = ribbon->FindTab(CMainFrame::kTabPlots);
  // Mode 3: the selected tab gets the group that closes the plots.
  CXTPRibbonGroup* close = plots->FindGroup(32838);
  ASSERT_NE(nullptr, close);
  EXPECT_TRUE(close->IsVisible());
  EXPECT_NE(nullptr, close->FindControl(33021));
  EXPECT_FALSE(plots->FindGroup(32892)->IsVisible()) << "the project has no spectral filter";
  // The Model tab, once selected, shows the Filter group of a plain model.
  ASSERT_TRUE(driver.SelectItem(*ribbon, CMainFrame::kTabModel));
  driver.Idle();
  CXTPRibbonTab* model = ribbon->FindTab(CMainFrame::kTabModel);
  EXPECT_TRUE(model->FindGroup(32793)->IsVisible());
  ASSERT_NE(nullptr, model->FindGroup(32838)) << "each tab has its own copy";
  // Mode 2: the close group goes, the group that opens the plots comes.
  frame->SetWorkspaceMode(2, CMainFrame::kTabModel);
  driver.Idle();
  EXPECT_FALSE(model->FindGroup(32838)->IsVisible());
  ASSERT_NE(nullptr, model->FindGroup(32845));
  EXPECT_TRUE(model->FindGroup(32845)->IsVisible());
  EXPECT_NE(nullptr, model->FindGroup(32845)->FindControl(33033));
}

// A project without a filter of its own is spectra still when its
// document's template filters spectra: the raw data of a filtered project.
TEST_F(RibbonUpdateRulesTest, ADocumentWhoseTemplateFiltersSpectraShowsTheSpectralPlots) {
  app.AddDocTemplate(
      new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(PlainChildFrame), nullptr));
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPRibbonGroup* spectra = frame->GetRibbonBar()->FindTab(CMainFrame::kTabPlots)->FindGroup(32892);
  ASSERT_NE(nullptr, spectra);
  EXPECT_FALSE(spectra->IsVisible());
  OzmiraDoc* document = GetCurrentDocument(true);
  ASSERT_NE(nullptr, document);
  driver.Idle();
  EXPECT_FALSE(spectra->IsVisible()) << "a template without filters";
  std::vector<SpectralFilter>& filters = document->GetTemplateConfiguration().filterSettings.filters;
  filters.push_back(SpectralFilter(kFilterNone));
  driver.Idle();
  EXPECT_FALSE(spectra->IsVisible()) << "a chain that leaves the data as it is";
  filters.back() = SpectralFilter(kFilterSNV);
  driver.Idle();
  EXPECT_TRUE(spectra->IsVisible());
}

// The Tools tab's Select and Zoom take a 2D plot's tools as they take a 3D
// plot's; Zoom out waits until the plot is zoomed. Before the plot the pass
// greys them (no window takes them): the plot brings them back.
TEST_F(RibbonUpdateRulesTest, SelectAndZoomActForA2DPlotAndZoomOutWaitsForAZoom) {
  ASSERT_NO_FATAL_FAILURE(OpenFrameOverPcaModel());
  frame->SetWorkspaceMode(3, CMainFrame::kTabTools);
  driver.Idle();
  CXTPRibbonGroup* zoom = frame->GetRibbonBar()->FindTab(CMainFrame::kTabTools)->FindGroup(12695);
  ASSERT_NE(zoom, nullptr);
  auto state = [zoom](int id) {
    CXTPControl* c = zoom->FindControl(id);
    return c == nullptr ? std::string("missing") : c->GetEnabled() ? std::string("on") : std::string("off");
  };
  EXPECT_EQ(state(12653), "off") << "no plot yet";
  frame->SendMessage(WM_COMMAND, kScores, 0);
  driver.Idle();
  auto* view = dynamic_cast<OzmiraPlotView*>(GetFirstPaneView(frame->MDIGetActive()));
  ASSERT_NE(view, nullptr) << "the scores plot";
  frame->SetWorkspaceMode(3, CMainFrame::kTabTools);
  driver.Idle();
  EXPECT_EQ(state(12653), "on");
  EXPECT_EQ(state(12666), "on");
  EXPECT_EQ(state(12667), "off") << "nothing is zoomed";
}

// Close Plots and Spreadsheets over a plot and a list leaves the report's
// workspace: no Tools tab, both panes closed, however the windows went.
TEST_F(RibbonUpdateRulesTest, ClosePlotsAndSpreadsheetsLeavesNoToolsTabAndNoPane) {
  ASSERT_NO_FATAL_FAILURE(OpenFrameOverPcaModel());
  frame->SetWorkspaceMode(3, 0);
  driver.Idle();
  frame->SendMessage(WM_COMMAND, kScores, 0);
  driver.Idle();
  frame->SendMessage(WM_COMMAND, 33026, 0);  // the dataset's list
  driver.Idle();
  ASSERT_EQ(frame->GetWorkspaceMode(), 3);
  CXTPRibbonBar* ribbon = frame->GetRibbonBar();
  ASSERT_TRUE(ribbon->FindTab(CMainFrame::kTabTools)->IsVisible());
  // From the Tools tab, whose own copy of the Close group is pressed.
  ASSERT_TRUE(driver.SelectItem(*ribbon, CMainFrame::kTabTools));
  driver.Idle();
  CXTPRibbonGroup* close = ribbon->FindTab(CMainFrame::kTabTools)->FindGroup(32838);
  ASSERT_NE(close, nullptr);
  ASSERT_NE(close->FindControl(33021), nullptr);
  frame->SendMessage(WM_COMMAND, 33021, 0);
  driver.Idle();
  driver.Idle();
  EXPECT_EQ(frame->GetWorkspaceMode(), 2);
  EXPECT_FALSE(ribbon->FindTab(CMainFrame::kTabTools)->IsVisible());
  ASSERT_NE(ribbon->GetSelectedTab(), nullptr);
  EXPECT_EQ(ribbon->GetSelectedTab()->GetID(), CMainFrame::kTabReport) << "the selection falls back to the Report tab";
  for (const UINT id : {CMainFrame::kFindPane, CMainFrame::kSettingsPane}) {
    CXTPDockingPane* pane = frame->GetDockingPaneManager().FindPane(id);
    EXPECT_TRUE(pane == nullptr || pane->IsClosed()) << "pane " << id;
  }
}

TEST_F(RibbonUpdateRulesTest, WithoutAProjectTheFilterGroupIsHidden) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  frame->SetWorkspaceMode(2, CMainFrame::kTabModel);
  driver.Idle();
  EXPECT_FALSE(frame->GetRibbonBar()->FindTab(CMainFrame::kTabModel)->FindGroup(32793)->IsVisible());
}

TEST_F(RibbonUpdateRulesTest, TheFilterItemsCheckTheKindOfTheProjectsFiltering) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  // Unfiltered (32830) is the kind of a project without spectral filters.
  for (int id : {32830, 32834, 32829, 32827, 32833, 32832, 32828, 32825}) {
    CXTPControlButton item;
    item.SetID(id);
    item.SetVisible(FALSE);
    item.SetEnabled(FALSE);
    CXTPControlCmdUI ui(item);
    UpdateFilterItem(&ui);
    EXPECT_TRUE(item.IsVisible()) << id;
    EXPECT_TRUE(item.GetEnabled()) << id;
    EXPECT_EQ(id == 32830 ? 1 : 0, item.GetChecked()) << id;
  }
  EXPECT_EQ(32825, FilterKindCommand(6));
  EXPECT_EQ(0, FilterKindCommand(8)) << "no command for an unknown kind";
}

TEST_F(RibbonUpdateRulesTest, MarkedVariablesBringTheMarkedPointsTabWithTheirCount) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPRibbonBar* ribbon = frame->GetRibbonBar();
  CXTPRibbonTab* marked = ribbon->FindTab(CMainFrame::kTabMarkedPoints);
  EXPECT_FALSE(marked->IsVisible()) << "nothing is marked";
  program->GetMarkedItems().SetMarkedVariables({1, 2});
  driver.Idle();
  ASSERT_TRUE(marked->IsVisible());
  EXPECT_TRUE(marked->IsSelected());
  EXPECT_EQ("Marked Points (2)", marked->GetCaption());
  program->GetMarkedItems().ClearMarkedVariables();
  driver.Idle();
  EXPECT_FALSE(marked->IsVisible());
  ASSERT_NE(nullptr, ribbon->GetSelectedTab());
  EXPECT_EQ(CMainFrame::kTabPlots, ribbon->GetSelectedTab()->GetID()) << "the plots take over";
  // Outside mode 3 marks do not bring it.
  program->GetMarkedItems().SetMarkedVariables({1});
  frame->SetWorkspaceMode(2, 0);
  driver.Idle();
  EXPECT_FALSE(marked->IsVisible());
}

// The Marked Points tab over a prediction set's list: the list's own marks
// bring the tab, and the model group goes, since a prediction set's points
// cannot be left out of the model; over the dataset's list it is back.
TEST_F(RibbonUpdateRulesTest, APredictionSetsListBringsTheMarkedPointsTabWithoutTheModelGroup) {
  ASSERT_NO_FATAL_FAILURE(OpenFrameOverPcaModel());
  frame->SetWorkspaceMode(3, 0);
  driver.Idle();
  AddPredictionSet();
  ASSERT_EQ(Project()->GetNumDataSets(), 2);
  frame->SendMessage(WM_COMMAND, PredictionSetCommands::kListFirst + 1, 0);
  auto* view = dynamic_cast<OzmiraListView*>(GetFirstPaneView(frame->MDIGetActive()));
  ASSERT_NE(nullptr, view);
  const int set = view->GetListInterface()->GetPredictionSet();
  ASSERT_NE(0, set);
  CXTPRibbonBar* ribbon = frame->GetRibbonBar();
  CXTPRibbonTab* marked = ribbon->FindTab(CMainFrame::kTabMarkedPoints);
  driver.Idle();
  ASSERT_FALSE(marked->IsVisible());
  int model = 0;
  program->GetMarkedItems().SetMarkedObservations(set, {1, 2}, model);
  driver.Idle();
  ASSERT_TRUE(marked->IsVisible()) << "the prediction set's own marks";
  ASSERT_TRUE(marked->IsSelected());
  driver.Idle();
  ASSERT_NE(nullptr, marked->FindGroup(33005));
  EXPECT_FALSE(marked->FindGroup(33005)->IsVisible());
  // The dataset's list, with marks of its own.
  model = 0;
  program->GetMarkedItems().SetMarkedObservations(0, {1}, model);
  frame->SendMessage(WM_COMMAND, 33026, 0);
  driver.Idle();
  ASSERT_TRUE(marked->IsVisible());
  if (!marked->IsSelected()) marked->Select();
  driver.Idle();
  EXPECT_TRUE(marked->FindGroup(33005)->IsVisible());
}

// The main frame over a batch project with its batch model active: the
// model's objective, transform and scaling stay as the batch level made
// them, and the Filter group is not offered.
class BatchProjectRibbonTest : public linnerudtest::BatchPLSProjectTest {
protected:
  void TearDown() override {
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OvSetAppName(nullptr);
    linnerudtest::BatchPLSProjectTest::TearDown();
  }
  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;
};

TEST_F(BatchProjectRibbonTest, ABatchProjectGreysTransformAndScalingAndHidesTheFilterGroup) {
  ASSERT_TRUE(project.GetActiveModel());
  ASSERT_TRUE(project.GetActiveModel()->IsBatchModel());
  ASSERT_TRUE(project.IsBatchProject());
  ASSERT_EQ(&project, GetCurrentProject(false)) << "the frame's rules read this project";
  app.SetRegistryKey("OzmiraBatchRibbonTest");
  OvSetAppName("Ozmira");
  frame = new CMainFrame;
  ASSERT_TRUE(frame->LoadFrame(128));
  app.m_pMainWnd = frame;
  frame->SetWorkspaceMode(2, CMainFrame::kTabModel);
  driver.Idle();
  CXTPRibbonTab* model = frame->GetRibbonBar()->FindTab(CMainFrame::kTabModel);
  ASSERT_NE(nullptr, model);
  ASSERT_TRUE(model->IsSelected());
  EXPECT_FALSE(model->FindGroup(32793)->IsVisible()) << "no filter for a batch model";
  CXTPRibbonGroup* modify = model->FindGroup(32795);
  ASSERT_NE(nullptr, modify);
  for (int id : {32856, 32855}) {
    CXTPControl* control = modify->FindControl(id);
    ASSERT_NE(nullptr, control) << id;
    EXPECT_FALSE(control->GetEnabled()) << id;
  }
}

}  // namespace
