/*
 * Turns plot commands into data series and opens them in plot or list windows, and handles a few
 * commands that act on the active plot or list. RunPlotCommand is the centre: from the command id
 * and the active model it picks vectors by name, has PlotCmdRequest create a request for each,
 * collects them in a PlotCmdBuilder and hands the finished series over with Show or Show3D. The
 * batch charts, the batch variable importance and the 3D plots have helpers of their own that
 * follow the same path. The update handlers decide separately when items are enabled or visible,
 * so a command's own checks and its update rule have to be kept in agreement.
 */
#include "app/shell/mainframe/commands/PlotCommands.h"

#include "app/core/DialogCommands.h"

#include <list>
#include <memory>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/UserSettings.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/dialogs/AddAndRemoveSeriesDlg.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/ActiveList.h"
#include "app/lists/OzmiraListView.h"
#include "app/plotviews/ActivePlotInfo.h"
#include "app/plotviews/CommandOutlets.h"
#include "app/plotviews/DrillDownActions.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectcreation/FilteredProjectCreation.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/shell/mainframe/SortByControl.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "platform/window/SystemServices.h"
#include "project/core/NCProject.h"
#include "utilities/system/OvSystemInfo.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Null both without a project and without an active model, so callers need one test.
std::shared_ptr<OzmiraModel> PlotCmdActiveModel() {
  OzmiraProject* project = GetCurrentProject(false);
  return project != nullptr ? project->GetActiveModel() : nullptr;
}

// A model that is not fitted counts as having 0 components, which keeps a null pointer from being
// passed on to the utilities.
int PlotCmdComponents(const OzmiraModel& model) {
  return model.GetModel() != nullptr ? OzmiraModelUtilities::GetComponents(model.GetModel()) : 0;
}

// Both levels are tested because the result is a list of rows: there may be no row, or a first row
// without names. RunPlotCommand relies on this before it calls front() to count the responses.
bool PlotCmdHasY(OzmiraModel& model) {
  const OzmiraModel::NameRows& y = model.GetYVariables();
  return !y.empty() && !y.front().empty();
}

// Has no effect when the update request does not come from a command bar control.
void PlotCmdSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// A request of the vector called name with component1 c; null for a name
// the registry does not know.
OzProjectData* PlotCmdRequest(const char* name, int component1 = 0) {
  // The request is returned as a bare pointer for the caller to pass on to the builder. Callers
  // that set further fields have to test for null first; those that pass the result straight to X
  // or Y need not, as both accept null.
  OzProjectData* request = OzProjectDataRegistry::Instance().Create(name);
  if (request != nullptr) request->miComponent1 = component1;
  return request;
}

// The series under construction: X and Y requests go to their group; a
// request the registry does not know is left out.
class PlotCmdBuilder {
public:
  // The builder owns the series until Show or Show3D. If a caller returns early, the unfinished
  // series is deleted with the builder and no window opens.
  explicit PlotCmdBuilder(int kind) : m_series(std::make_unique<OzDataSeries>(kind, nullptr)) {}
  // Must not be used after Show or Show3D, when the builder no longer holds a series.
  OzDataSeries& Series() { return *m_series; }
  // Sets the one X request of a group, whereas Y adds to the group and may be called repeatedly,
  // as the goodness of fit plot does with two Y series over one X.
  void X(OzProjectData* request, int group = 0) {
    if (request != nullptr) m_series->SetXAxisSeries(group, request);
  }
  void Y(OzProjectData* request, int group = 0) {
    if (request != nullptr) m_series->AddSeries(request, group);
  }
  // release() gives the series away and leaves the builder empty, so a builder can be shown once;
  // each further window needs a new builder.
  void Show(const char* title) { ShowCommandDataSeries(m_series.release(), title); }
  void Show3D(const char* title) { ShowCommandDataSeries3D(m_series.release(), title); }

private:
  std::unique_ptr<OzDataSeries> m_series;
};

// The axes of the 3D commands: with three or more components w[1], w[2]
// (third axis), w[3]; otherwise Num, w[1] (third axis), w[2].
void PlotCmdShow3D(const char* name, const char* title) {
  // Looks the model up itself and opens nothing without one, unlike the simpler plots, which are
  // built without that check.
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return;
  PlotCmdBuilder plot(OzDataSeries::Default);
  OzProjectData* third = nullptr;
  // A model with 5 components plots components 1, 2 and 3. One with 2 components plots the number
  // axis with components 1 and 2, and one with fewer takes that same branch.
  if (PlotCmdComponents(*model) >= 3) {
    plot.X(PlotCmdRequest(name, 1));
    third = PlotCmdRequest(name, 2);
    plot.Y(PlotCmdRequest(name, 3));
  } else {
    plot.X(PlotCmdRequest("Num", 0));
    third = PlotCmdRequest(name, 1);
    plot.Y(PlotCmdRequest(name, 2));
  }
  // The third axis is not set through X or Y, so the builder's null check does not cover it and
  // the test is made here.
  if (third != nullptr) plot.Series().SetAxis3DSeries(third);
  plot.Show3D(title);
}

// Opens a batch control chart of the named vector over the number axis. The last three arguments
// go unchanged into each request; the batch and the phase are filled in here.
void PlotCmdBatchChart(const char* name, const char* title, int index1, int component1, int component2) {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return;
  const std::vector<int> batches = project->GetBatchIndexes(model->GetModelNumber(), 1);
  // A model without batches has nothing to chart.
  if (batches.empty()) return;
  // The same phase goes into both requests, so the chart stays within the phase of the active
  // model.
  const int phase = model->GetPhaseNumber();
  PlotCmdBuilder plot(OzDataSeries::Line);
  plot.X(PlotCmdRequest("Num", 0));
  // Adds two series that differ in the batch index alone: the first batch of the model, then index
  // 0. batches.front() depends on the test for an empty list above.
  for (int batch : {batches.front(), 0}) {
    OzProjectData* request = PlotCmdRequest(name, component1);
    // An unknown vector name ends the chart; the builder then drops what was collected, so no
    // window with a single series appears.
    if (request == nullptr) return;
    request->miIndex1 = index1;
    request->miComponent2 = component2;
    request->mIndexes1 = {batch};
    request->mIndexes2 = {phase};
    plot.Y(request);
  }
  plot.Show(title);
}

// Builds one column series per matching batch model. If the active model has a mother model, the
// matching models of that mother are used, otherwise just the active model.
void PlotCmdBatchVariableImportance() {
  PlotCmdBuilder plot(OzDataSeries::Column);
  OzmiraProject* project = GetCurrentProject(false);
  OzmiraProject* connected = GetCurrentProject(true);
  // The connected project is looked up for this test alone; the series below are built from the
  // current project.
  if (project == nullptr || connected == nullptr) {
    OvMessageBox(nullptr,
                 "This command is only available when both observation level and batch level projects exists.",
                 OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  const std::shared_ptr<OzmiraModel> model = project->GetActiveModel();
  NCProject* nc = project->GetProject();
  if (model == nullptr || nc == nullptr) return;
  // The returned model information is owned here and freed on every way out, including the early
  // returns.
  const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(model->GetModelNumber()));
  if (!info) return;
  // May be null, which the branch below takes to mean that the model stands on its own.
  const std::unique_ptr<ModelInfo> mother(nc->GetMotherModelInfo(info.get()));
  std::vector<int> models;
  if (mother) {
    const ModelUtilities::ModelList matching =
        ModelUtilities::FindMatchingModels(nc, mother->modelNumber, true, ModelUtilities::BatchClassModels);
    // This list is indexed from 1, so Size() itself is a valid index and 0 is not used.
    for (int i = 1; i <= matching.Size(); ++i) models.push_back(matching[i]);
  } else {
    models.push_back(model->GetModelNumber());
  }
  plot.X(PlotCmdRequest("Num", 0));
  for (int m : models) {
    OzmiraModel::ModelPtr fitted(nc->GetModel(m));
    const std::unique_ptr<ModelInfo> modelInfo(nc->GetModelInfo(m));
    // A model that cannot be fetched is passed over and the others are still plotted.
    if (!fitted.Get() || !modelInfo) continue;
    const ColumnTerms* terms = fitted->GetXTerms();
    // Without X terms the count is 0 and the index list below stays empty.
    const int f = terms != nullptr ? terms->Size() : 0;
    OzProjectData* request = PlotCmdRequest("BatchVIP", -1);
    // Leaves the whole plot, not just this model: the vector name is the same for each model.
    if (request == nullptr) return;
    request->miIndex1 = 1;
    // Asks for every X term by its position, counted from 1: with f = 3 the list becomes {1, 2,
    // 3}.
    for (int k = 1; k <= f; ++k) request->mIndexes1.push_back(k);
    // A stored class or phase of 0 is replaced by 1; other values are passed on as they are.
    request->mIndexes2 = {modelInfo->classOrPhase != 0 ? static_cast<int>(modelInfo->classOrPhase) : 1};
    plot.Y(request);
  }
  plot.Show("Batch Variable Importance");
}

}  // namespace

// ON_COMMAND_EX passes the id to the handler, which lets OnPlotCommand serve many commands, and
// its result tells MFC whether the command was handled. A new plot needs both an entry here and a
// case in RunPlotCommand. The update range from kBatchDModX to kBatchVariable depends on the
// numeric order of those ids.
BEGIN_MESSAGE_MAP(PlotCommands, CCmdTarget)
ON_COMMAND_EX(PlotCommands::kScores3D, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kLoadingsComp1, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kLoadings, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kLoadings3D, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kHotellingRange, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBiPlot, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kVariableImportance, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kCoefficientsVsVip, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kSPlot, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kObservedVsPredicted, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kCoefficients, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kGoodnessOfFit, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kOverview, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kVariableTrend, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kRawSpectrum, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kFilteredSpectrum, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kYVariance, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kYResiduals, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kNormalProbability, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBatchDModX, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBatchT2Range, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBatchObservedVsPredicted, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBatchScores, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBatchVariable, &PlotCommands::OnPlotCommand)
ON_COMMAND_EX(PlotCommands::kBatchVariableImportance, &PlotCommands::OnPlotCommand)
ON_COMMAND_RANGE(PlotCommands::kWaveCorrelationFirst, PlotCommands::kWaveCorrelationLast,
                 &PlotCommands::OnWaveCorrelation)
ON_COMMAND(PlotCommands::kContributionTowardsAverage, &PlotCommands::OnContributionTowardsAverage)
ON_COMMAND(PlotCommands::kDefaultAction, &PlotCommands::OnDefaultAction)
ON_COMMAND(PlotCommands::kObservationTrend, &PlotCommands::OnObservationTrend)
ON_COMMAND(PlotCommands::kVariableAverage, &PlotCommands::OnVariableAverage)
ON_UPDATE_COMMAND_UI(PlotCommands::kDefaultAction, &PlotCommands::OnUpdateDefaultAction)
ON_UPDATE_COMMAND_UI(PlotCommands::kObservationTrend, &PlotCommands::OnUpdateObservationTrend)
ON_UPDATE_COMMAND_UI(PlotCommands::kVariableAverage, &PlotCommands::OnUpdateVariableAverage)
ON_COMMAND(PlotCommands::kAddRemoveSeries, &PlotCommands::OnAddRemoveSeries)
ON_UPDATE_COMMAND_UI(PlotCommands::kAddRemoveSeries, &PlotCommands::OnUpdateAddRemoveSeries)
ON_COMMAND(PlotCommands::kAddToReport, &PlotCommands::OnAddToReport)
ON_UPDATE_COMMAND_UI(PlotCommands::kAddToReport, &PlotCommands::OnUpdateAddToReport)
ON_UPDATE_COMMAND_UI(32890, &PlotCommands::OnUpdateAnyComponent)
ON_UPDATE_COMMAND_UI(PlotCommands::kLoadingsComp1, &PlotCommands::OnUpdateAnyComponent)
ON_UPDATE_COMMAND_UI(PlotCommands::kGoodnessOfFit, &PlotCommands::OnUpdateAnyComponent)
ON_UPDATE_COMMAND_UI(PlotCommands::kOverview, &PlotCommands::OnUpdateAnyComponent)
ON_UPDATE_COMMAND_UI(32879, &PlotCommands::OnUpdateModelExists)
ON_UPDATE_COMMAND_UI(PlotCommands::kVariableTrend, &PlotCommands::OnUpdateModelExists)
ON_UPDATE_COMMAND_UI(PlotCommands::kNormalProbability, &PlotCommands::OnUpdateNormalProbability)
ON_UPDATE_COMMAND_UI(PlotCommands::kYVariance, &PlotCommands::OnUpdateYResidualPlots)
ON_UPDATE_COMMAND_UI(PlotCommands::kYResiduals, &PlotCommands::OnUpdateYResidualPlots)
ON_UPDATE_COMMAND_UI(PlotCommands::kWaveCorrelationMenu, &PlotCommands::OnUpdateWaveCorrelation)
ON_UPDATE_COMMAND_UI_RANGE(PlotCommands::kWaveCorrelationFirst, PlotCommands::kWaveCorrelationLast,
                           &PlotCommands::OnUpdateWaveCorrelation)
ON_UPDATE_COMMAND_UI_RANGE(PlotCommands::kBatchDModX, PlotCommands::kBatchVariable, &PlotCommands::OnUpdateBatchChart)
ON_UPDATE_COMMAND_UI(PlotCommands::kBatchVariableImportance, &PlotCommands::OnUpdateBatchVariableImportance)
ON_UPDATE_COMMAND_UI(PlotCommands::kContributionTowardsAverage, &PlotCommands::OnUpdateContribution)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kPlotCommandDialogs{
    {32773, dialogcommands::Needs::Plot},  // Add and Remove Series
};

// Returning FALSE lets MFC offer the command to the next target, so an id that RunPlotCommand does
// not know is not swallowed.
BOOL PlotCommands::OnPlotCommand(UINT id) { return RunPlotCommand(id) ? TRUE : FALSE; }

// Handlers of a command range return nothing, so the result is dropped; ids in this range are
// always handled.
void PlotCommands::OnWaveCorrelation(UINT id) { RunPlotCommand(id); }

// Returns true when the id belongs to a plot command, even if no window was opened, and false for
// other ids. True therefore means handled, not shown.
bool PlotCommands::RunPlotCommand(UINT id) {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  // These values are worked out once for all cases and must hold without a model: hasY is then
  // false and both methods are 0.
  const bool hasY = model != nullptr && PlotCmdHasY(*model);
  // The method is the low four bits of the type. GetModelType is asked twice with a different
  // flag, and the two results are kept apart: the loadings plots use the reported method, the bi
  // plot the raw one.
  const int reportedMethod = model != nullptr ? model->GetModelType(false) & 0x0F : 0;
  const int rawMethod = model != nullptr ? model->GetModelType(true) & 0x0F : 0;

  // Handled before the switch because the ids form a range. The number in the menu is counted from
  // 1: the first id gives n = 1, the third gives n = 3.
  if (id >= kWaveCorrelationFirst && id <= kWaveCorrelationLast) {
    const int n = static_cast<int>(id) - (kWaveCorrelationFirst - 1);
    PlotCmdBuilder plot(OzDataSeries::List);
    plot.X(PlotCmdRequest("Num", 0));
    OzProjectData* request = PlotCmdRequest("WaveCorr");
    // The command is known although its vector is not, so the answer is true and the builder drops
    // the unfinished series.
    if (request == nullptr) return true;
    request->miPredictionSet = n;
    plot.Y(request);
    // The number is set on the series as well as on the request; the two have to agree.
    plot.Series().SetPredictions({n});
    plot.Show("Wavelength Correlation");
    return true;
  }

  switch (id) {
    case kScores3D:
      PlotCmdShow3D("t", "Scores");
      return true;
    case kLoadings3D:
      // Combined weights are used when the model has Y variables and its method is not 8; in the
      // other cases the plot shows p.
      PlotCmdShow3D(hasY && reportedMethod != 8 ? "WStarC" : "p", "Loadings");
      return true;
    case kLoadingsComp1: {
      PlotCmdBuilder plot(OzDataSeries::Default);
      plot.X(PlotCmdRequest("Num", 0));
      // The same choice as for the 3D loadings, but with WStar, as this plot shows the X side
      // alone.
      plot.Y(PlotCmdRequest(hasY && reportedMethod != 8 ? "WStar" : "p", 1));
      plot.Show("Loadings");
      return true;
    }
    case kLoadings: {
      PlotCmdBuilder plot(OzDataSeries::Default);
      // Models without Y, and batch models even if they have Y, get a single group of p. The
      // others get the X side in group 0 and the Y side, c, in group 1.
      if (!hasY || (model != nullptr && model->IsBatchModel())) {
        plot.X(PlotCmdRequest("p", 1));
        plot.Y(PlotCmdRequest("p", 2));
      } else {
        // Method 8 keeps p for the X side but still gets the c group, unlike the loadings without
        // Y.
        const char* w = reportedMethod == 8 ? "p" : "WStar";
        plot.X(PlotCmdRequest(w, 1));
        plot.Y(PlotCmdRequest(w, 2));
        plot.X(PlotCmdRequest("c", 1), 1);
        plot.Y(PlotCmdRequest("c", 2), 1);
      }
      plot.Show("Loadings");
      return true;
    }
    case kHotellingRange: {
      PlotCmdBuilder plot(OzDataSeries::Default);
      plot.X(PlotCmdRequest("Num", 0));
      OzProjectData* range = PlotCmdRequest("T2Range", 1);
      // PlotCmdRequest sets the first component only, so the end of the range is filled in here,
      // after the null check.
      if (range != nullptr) range->miComponent2 = -1;
      plot.Y(range);
      plot.Show("Hotelling's T2 Range");
      return true;
    }
    case kBiPlot: {
      PlotCmdBuilder plot(OzDataSeries::Default);
      // The two axes mirror each other: x is component 1 paired with 2, y is component 2 paired
      // with 1. Each request needs to name both components.
      OzProjectData* x = PlotCmdRequest("TCorr", 1);
      if (x != nullptr) x->miComponent2 = 2;
      OzProjectData* y = PlotCmdRequest("TCorr", 2);
      if (y != nullptr) y->miComponent2 = 1;
      plot.X(x);
      plot.Y(y);
      plot.X(PlotCmdRequest("PCorr", 1), 1);
      plot.Y(PlotCmdRequest("PCorr", 2), 1);
      // The third group holds the Y side and is left out without Y variables or when the raw
      // method is 8.
      if (hasY && rawMethod != 8) {
        plot.X(PlotCmdRequest("CCorr", 1), 2);
        plot.Y(PlotCmdRequest("CCorr", 2), 2);
      }
      plot.Show("Loadings Bi Plot");
      return true;
    }
    case kVariableImportance: {
      PlotCmdBuilder plot(OzDataSeries::Default);
      plot.X(PlotCmdRequest("Num", 0));
      plot.Y(PlotCmdRequest("VIP", -1));
      // Spectra keep their wavelength order.
      if (!OzmiraProject::HasSpectralFilter(project, true)) plot.Series().SortData = 2;
      plot.Show("VIP");
      return true;
    }
    case kCoefficientsVsVip: {
      PlotCmdBuilder plot(OzDataSeries::Scatter);
      OzProjectData* x = PlotCmdRequest("CoeffCS", -1);
      OzProjectData* y = PlotCmdRequest("VIP", -1);
      // Both axes use the same index, 1, so that each point compares values for the same response.
      if (x != nullptr) x->miIndex1 = 1;
      if (y != nullptr) y->miIndex1 = 1;
      plot.X(x);
      plot.Y(y);
      plot.Show("Coefficients vs. VIP");
      return true;
    }
    case kSPlot: {
      PlotCmdBuilder plot(OzDataSeries::Scatter);
      // Both axes are taken from component 1, so there is no number axis here.
      plot.X(PlotCmdRequest("p", 1));
      plot.Y(PlotCmdRequest("PCorr", 1));
      plot.Show("S-Plot");
      return true;
    }
    case kObservedVsPredicted: {
      PlotCmdBuilder plot(OzDataSeries::Default);
      // Predicted values lie on X and observed ones on Y, both for the first response.
      OzProjectData* x = PlotCmdRequest("YPred", -1);
      OzProjectData* y = PlotCmdRequest("YVar");
      if (x != nullptr) x->miIndex1 = 1;
      if (y != nullptr) y->miIndex1 = 1;
      plot.X(x);
      plot.Y(y);
      plot.Show("Observed vs. Predicted");
      return true;
    }
    case kCoefficients: {
      // Ctrl held down: one window per response.
      int n = 1;
      // The high bit of GetKeyState tells that the key is down. The count comes from the first row
      // of Y names, and front() is reached only when hasY holds. With 3 responses, 3 windows open;
      // with Ctrl held and no Y, none does.
      if ((GetKeyState(VK_CONTROL) & 0x8000) != 0)
        n = hasY ? static_cast<int>(model->GetYVariables().front().size()) : 0;
      for (int i = 1; i <= n; ++i) {
        // Created inside the loop because Show empties the builder: each response needs a fresh
        // one.
        PlotCmdBuilder plot(OzDataSeries::Default);
        plot.X(PlotCmdRequest("Num", 0));
        OzProjectData* y = PlotCmdRequest("CoeffCS", -1);
        if (y != nullptr) y->miIndex1 = i;
        plot.Y(y);
        plot.Show("Coefficients");
      }
      return true;
    }
    case kGoodnessOfFit: {
      PlotCmdBuilder plot(OzDataSeries::Column);
      plot.X(PlotCmdRequest("Num", 0));
      plot.Y(PlotCmdRequest("R2XCumOrR2YCum"));
      plot.Y(PlotCmdRequest("Q2Cum"));
      plot.Show("Goodness of Fit");
      return true;
    }
    case kOverview: {
      PlotCmdBuilder plot(OzDataSeries::Column);
      plot.X(PlotCmdRequest("Num", 0));
      // The choice between the Y and the X vectors is made alike for R2 and Q2, so that the two
      // columns describe the same variables.
      plot.Y(PlotCmdRequest(hasY ? "R2VYCum" : "R2VXCum", -1));
      plot.Y(PlotCmdRequest(hasY ? "Q2VYCum" : "Q2VXCum", -1));
      // A label choice that is already set is kept; just a value of 0 or less is replaced by the
      // first column.
      if (plot.Series().VariableLabelChoice.Column <= 0) plot.Series().VariableLabelChoice.Column = 1;
      plot.Show("X/Y Overview");
      return true;
    }
    case kVariableTrend: {
      PlotCmdBuilder plot(OzDataSeries::Line);
      plot.X(PlotCmdRequest("Num", 0));
      OzProjectData* y = PlotCmdRequest("XVar");
      // Starts with the first variable.
      if (y != nullptr) y->miIndex1 = 1;
      plot.Y(y);
      plot.Show("Variable Trend");
      return true;
    }
    case kRawSpectrum: {
      // The raw spectra live in the unfiltered project beside the document's;
      // when its file is gone the user is told which one is looked for.
      OzmiraDoc* document = GetCurrentDocument(false);
      if (document == nullptr || project == nullptr) return true;
      // The first argument is the path of the open document. When nothing is found the command
      // ends here, still as handled.
      if (!FindUnfilteredProject(document->GetPathName(), "")) return true;
      // Finding the project is not enough: the connected project must also be available before a
      // series is built on it.
      if (GetCurrentProject(true) == nullptr) return true;
      PlotCmdBuilder plot(OzDataSeries::Line);
      plot.X(PlotCmdRequest("Num", 0));
      OzProjectData* y = PlotCmdRequest("XObs");
      // The data come from the connected project unless the filter kind is 7, in which case the
      // request stays with the current project.
      if (y != nullptr) y->mbConnectedProject = GetSpectralFilterKind(project) != 7;
      plot.Y(y);
      plot.Series().ColorBy = -1;
      plot.Show("Spectrum");
      return true;
    }
    case kFilteredSpectrum: {
      PlotCmdBuilder plot(OzDataSeries::Line);
      plot.X(PlotCmdRequest("Num", 0));
      OzProjectData* y = PlotCmdRequest("XObs");
      // Differs from the raw spectrum in reading prediction set 1 of the current project instead
      // of the connected one, so no second project is needed.
      if (y != nullptr) y->miPredictionSet = 1;
      plot.Y(y);
      plot.Series().ColorBy = -1;
      plot.Show("Spectrum");
      return true;
    }
    case kYVariance: {
      PlotCmdBuilder plot(OzDataSeries::Column);
      plot.X(PlotCmdRequest("Num", 0));
      plot.Y(PlotCmdRequest("SSY"));
      plot.Show("Y Variance");
      return true;
    }
    case kYResiduals:
    case kNormalProbability: {
      // The two plots share their request for the residuals of the first response; the series
      // kind, the probability flag and the title differ.
      const bool probability = id == kNormalProbability;
      PlotCmdBuilder plot(probability ? OzDataSeries::Scatter : OzDataSeries::Line);
      plot.Series().MakeNormalProbabilityPlot = probability;
      plot.X(PlotCmdRequest("Num", 0));
      OzProjectData* y = PlotCmdRequest("YVarRes");
      if (y != nullptr) y->miIndex1 = 1;
      plot.Y(y);
      plot.Show(probability ? "Normal Probability Plot" : "Residuals");
      return true;
    }
    case kBatchT2Range:
      // The numbers are index1, component1 and component2, in that order. Here index1 is 0,
      // component1 is 1 and component2 is -1; the other batch charts differ in these values, the
      // vector and the title.
      PlotCmdBatchChart("BatchT2Range", "Hotelling's T2 Range Control Chart", 0, 1, -1);
      return true;
    case kBatchScores:
      PlotCmdBatchChart("BatchScores", "Scores Control Chart", 0, 1, 0);
      return true;
    case kBatchDModX:
      PlotCmdBatchChart("BatchDModX", "Distance to Model Control Chart", 0, -1, 0);
      return true;
    case kBatchObservedVsPredicted:
      PlotCmdBatchChart("BatchObsVSTimeMat", "Observed vs. Predicted Time/Maturity Control Chart", 1, -1, -1);
      return true;
    case kBatchVariable:
      PlotCmdBatchChart("BatchVariable", "Variable Trend Control Chart", 1, 0, 0);
      return true;
    case kBatchVariableImportance:
      PlotCmdBatchVariableImportance();
      return true;
    // Tells OnPlotCommand that the id is not a plot command, so that MFC goes on looking for a
    // handler.
    default:
      return false;
  }
}

// Works on the plot or list that is active now and does nothing if it holds no series.
void PlotCommands::OnContributionTowardsAverage() {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  if (series != nullptr) OpenContributionPlot(series, true, holder);
}

// Enabled once the active model has at least one component; an unfitted model counts as 0.
void PlotCommands::OnUpdateAnyComponent(CCmdUI* ui) {
  const std::shared_ptr<OzmiraModel> model = PlotCmdActiveModel();
  ui->Enable(model != nullptr && PlotCmdComponents(*model) > 0);
}

void PlotCommands::OnUpdateModelExists(CCmdUI* ui) { ui->Enable(PlotCmdActiveModel() != nullptr); }

namespace {
// The residual plots of a model with Y that can show them: not a batch
// model unless the project is the batch level.
bool PlotCmdShowsYResiduals() {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return false;
  // The project pointer can be used here because a non-null model was obtained from it.
  NCProject* nc = project->GetProject();
  // A model that is not a batch model passes at once. A batch model passes only in an upper level
  // project, and a missing project object counts as not upper level.
  const bool levelOk = !model->IsBatchModel() || (nc != nullptr && nc->IsUpperLevel());
  return levelOk && PlotCmdHasY(*model);
}
}  // namespace

// Combines two rules: the component count decides whether the item is enabled, the presence of Y
// residuals whether it is visible.
void PlotCommands::OnUpdateNormalProbability(CCmdUI* ui) {
  OnUpdateAnyComponent(ui);
  PlotCmdSetVisible(ui, PlotCmdShowsYResiduals());
}

void PlotCommands::OnUpdateYResidualPlots(CCmdUI* ui) { PlotCmdSetVisible(ui, PlotCmdShowsYResiduals()); }

// Serves the menu and each entry in it, so they appear and disappear together with the project.
void PlotCommands::OnUpdateWaveCorrelation(CCmdUI* ui) {
  const bool open = GetCurrentProject(false) != nullptr;
  PlotCmdSetVisible(ui, open);
  ui->Enable(open);
}

// Matches what PlotCmdBatchChart needs except for the batches themselves: a batch model without
// any batch still enables the item, and the command then opens nothing.
void PlotCommands::OnUpdateBatchChart(CCmdUI* ui) {
  const std::shared_ptr<OzmiraModel> model = PlotCmdActiveModel();
  ui->Enable(model != nullptr && model->IsBatchModel());
}

// Visibility and enabling follow different rules: the item is visible in batch projects, and
// enabled at the upper level or while the active model is a batch model.
void PlotCommands::OnUpdateBatchVariableImportance(CCmdUI* ui) {
  CXTPControl* control = CXTPControl::FromUI(ui);
  // Without a command bar control the handler ends here, before the enabled state is touched.
  if (control == nullptr) return;
  OzmiraProject* project = GetCurrentProject(false);
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  control->SetVisible(nc != nullptr && nc->IsBatchProject());
  ui->Enable(nc != nullptr && (nc->IsUpperLevel() || (model != nullptr && model->IsBatchModel())));
}

void PlotCommands::OnUpdateContribution(CCmdUI* ui) {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  ui->Enable(holder != nullptr && holder->GetDataSeries() != nullptr);
  // The control is handed on after the item has been enabled or disabled, so
  // UpdateAverageComparison has the last word on it.
  if (CXTPControl* control = CXTPControl::FromUI(ui)) UpdateAverageComparison(control);
}

// The leading :: picks the free function. Without it each of these three methods would call itself
// without end.
void PlotCommands::OnDefaultAction() { ::OnDefaultAction(); }
void PlotCommands::OnObservationTrend() { ::OnObservationTrend(); }
void PlotCommands::OnVariableAverage() { ::OnVariableAverage(); }

void PlotCommands::OnUpdateDefaultAction(CCmdUI* ui) {
  CXTPControl* control = CXTPControl::FromUI(ui);
  // The control has to be updated first, because the line below reads the visibility that this
  // call may have changed. Without a control the command stays enabled.
  if (control != nullptr) UpdateDefaultAction(control);
  ui->Enable(control == nullptr || control->IsVisible());
}

void PlotCommands::OnUpdateObservationTrend(CCmdUI* ui) {
  CXTPControl* control = CXTPControl::FromUI(ui);
  // Same order as for the default action: update first, then derive the enabled state from the
  // visibility.
  if (control != nullptr) UpdateObservationTrend(control);
  ui->Enable(control == nullptr || control->IsVisible());
}

// Takes the CCmdUI itself rather than the control, so the free function sets the whole state.
void PlotCommands::OnUpdateVariableAverage(CCmdUI* ui) { UpdateVariableAverage(ui); }

namespace {
// A 2D plot or a list with a series (3D plots keep their series as they are).
OzDataSeriesHolder* PlotCmdEditableHolder() {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  if (holder == nullptr || holder->GetDataSeries() == nullptr) return nullptr;
  // The holder is an interface that several views implement, so its real type is tested by
  // dynamic_cast. A view that is neither of these two gives null, which both disables the command
  // and stops the handler.
  if (dynamic_cast<OzmiraPlotView*>(holder) == nullptr && dynamic_cast<OzmiraListView*>(holder) == nullptr)
    return nullptr;
  return holder;
}
}  // namespace

void PlotCommands::OnAddRemoveSeries() {
  OzmiraProject* project = GetCurrentProject(false);
  OzDataSeriesHolder* holder = PlotCmdEditableHolder();
  // Applies the same holder test as the update handler and also requires a project, which the
  // dialog is given.
  if (project == nullptr || holder == nullptr) return;
  AddAndRemoveSeriesDlg dialog(holder, project, AfxGetMainWnd());
  dialog.DoModal();
}

void PlotCommands::OnUpdateAddRemoveSeries(CCmdUI* ui) {
  // A user setting decides whether the item appears at all; the active window only decides whether
  // it is enabled.
  PlotCmdSetVisible(ui, UserSettings::Instance().GetEnableAddAndRemoveSeriesCommand() != 0);
  ui->Enable(PlotCmdEditableHolder() != nullptr);
}

// Takes no argument, as the helper finds the active view by itself; the update handler below
// decides when there is one to add.
void PlotCommands::OnAddToReport() { OzmiraReportHelper::AddActiveViewToReport(); }

void PlotCommands::OnUpdateAddToReport(CCmdUI* ui) {
  // A plot or a list may be shown by a window that holds no series of its
  // own: a plot description in a plain plot view, any worksheet's list.
  ui->Enable(GetCurrentDocument(false) != nullptr &&
             (GetActiveDataSeriesHolder() != nullptr || GetActiveListInterface(nullptr) != nullptr ||
              GetActivePlotInfo(nullptr) != nullptr));
}
