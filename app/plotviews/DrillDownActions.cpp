/*
 * Works out from the current marks what the drill-down controls should say and whether they show,
 * and runs the commands behind them. Three of the update handlers fill a look step by step and
 * hand it to ApplyLook at the end; a look that nothing has filled hides the control. The command
 * handlers read the marks again when they run and rely on nothing the update handlers found.
 * Throughout, a holder without a series is taken as an active list instead of a plot.
 */
#include "app/plotviews/DrillDownActions.h"

#include <set>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/plotviews/DrillDownPlots.h"
#include "app/plotviews/MarksInView.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// What an update handler gives its control.
struct ActionLook {
  CString caption;
  CString description;
  // Zero leaves the icon the control already has.
  int icon = 0;
  // Starts hidden, so a handler that finds no usable marks can apply the look as it is.
  bool visible = false;
};

// Accepts a null control, so the handlers can end with this call unconditionally. Captions and
// descriptions may contain $(...) terms, which are expanded here and must not be expanded earlier.
void ApplyLook(CXTPControl* control, const ActionLook& look) {
  if (control == nullptr) return;
  const CString caption = ExpandLingo(look.caption);
  // The icon is only set when it changes, so the control is redrawn then.
  if (control->GetIconId() != look.icon && look.icon != 0) control->SetIconId(look.icon);
  control->SetCaption(caption);
  control->SetDescription(ExpandLingo(look.description));
  control->SetTooltip(caption);
  control->SetVisible(look.visible);
}

// Gives back two things: the series as the result and its holder through the parameter. The result
// is null both without a holder and for a holder that has no series, so callers that must tell
// these apart test the holder too.
OzDataSeries* ActionSeries(OzDataSeriesHolder*& holder) {
  holder = GetActiveDataSeriesHolder();
  return holder != nullptr ? holder->GetDataSeries() : nullptr;
}

// Counts the red marks of a source, or the blue ones when secondary is set. The captions use it to
// choose between "Point" and "Group".
int ActionCount(SelectedItems& marks, int source, bool secondary) {
  int model = 0;
  return static_cast<int>((secondary ? marks.GetSecondaryMarkedObservations(source, model)
                                     : marks.GetMarkedObservations(source, model))
                              .size());
}

// The name of marked variable position p of the active model; empty when
// the position is beyond both lists.
CString ActionVariableName(OzmiraModel& model, int p) {
  // Positions are 1-based and run through the X variables first, then the Y variables. With 5 X
  // and 2 Y variables, position 5 is x.front()[4], position 6 is y.front()[0] and position 8 gives
  // an empty name.
  const std::vector<std::vector<CString>>& x = model.GetXVariables();
  const std::vector<std::vector<CString>>& y = model.GetYVariables();
  const int nx = CountTerms(x), ny = CountTerms(y);
  if (p >= 1 && p <= nx) return x.front()[static_cast<size_t>(p - 1)];
  if (p > nx && p - nx <= ny) return y.front()[static_cast<size_t>(p - nx - 1)];
  return CString();
}

bool ActionHasSpectralFilter(OzmiraProject* project) {
  return project != nullptr && project->HasSpectralFilter();
}

}  // namespace

void UpdateDefaultAction(CXTPControl* control) {
  OzDataSeriesHolder* holder = nullptr;
  OzDataSeries* series = ActionSeries(holder);
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  ActionLook look;
  // Without a project or holder the control is only hidden; its caption and icon stay as they
  // were.
  if (project == nullptr || holder == nullptr) {
    if (control != nullptr) control->SetVisible(FALSE);
    return;
  }
  SelectedItems& marks = project->GetMarkedItems();
  if (HasMarkedVariablesInView(series)) {
    look.caption = "Variable Trend";
    int model = 0;
    const std::set<int> marked = marks.GetMarkedVariables(model);
    // Up to nine marked variables are listed by name; from ten on the description stays general,
    // so it cannot grow without limit.
    if (marked.size() < 10) {
      std::vector<CString> names;
      if (const std::shared_ptr<OzmiraModel> active = project->GetActiveModel())
        for (int p : marked) {
          // Positions that have no name are left out, so the sentence may list fewer variables
          // than are marked.
          const CString name = ActionVariableName(*active, p);
          if (!name.IsEmpty()) names.push_back(name);
        }
      CString text = "Create a trend plot for ";
      // The last name is joined with "and", the earlier ones with commas: A, B and C become
      // "Create a trend plot for A, B and C."
      for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
      }
      look.description = text + ".";
    } else {
      look.description = "Create a trend plot of the selected points.";
    }
    look.icon = marked.size() == 1 ? 32792 : 32793;
    look.visible = true;
  }
  // This runs after the variable part and overwrites caption, description and icon, so marked
  // observations decide the look when both kinds are marked.
  MarkedObservationSource found;
  if (FindMarkedObservationSource(series, found)) {
    const int red = ActionCount(marks, found.source, false);
    const int blue = ActionCount(marks, found.source, true);
    if (found.bothGroups) {
      // The first vector's name decides whether two groups can be offered here. For names
      // containing DModX or T2Range the control is hidden and the handler leaves at once, which
      // also discards a look set for marked variables.
      const OzProjectData* first = series != nullptr ? series->GetSeries(0, 0) : nullptr;
      const std::string name = first != nullptr ? static_cast<const char*>(first->GetName()) : "";
      if (name.find("DModX") != std::string::npos || name.find("T2Range") != std::string::npos) {
        if (control != nullptr) control->SetVisible(FALSE);
        return;
      }
      // One red and four blue marks give "Point to Group Comparison"; four red and one blue give
      // "Group to Point Comparison".
      look.caption = red == 1 && blue == 1   ? "Point to Point Comparison"
                     : red == 1              ? "Point to Group Comparison"
                     : blue == 1             ? "Group to Point Comparison"
                                             : "Group to Group Comparison";
      look.description =
          "Compare the $(Observation;pl) marked with red squares with the $(Observation;pl) marked with blue squares.";
      look.icon = 32786;
    } else if (series != nullptr) {
      look.caption = red == 1 ? "Point to Average Comparison" : "Group to Average Comparison";
      look.description = "Compare the selected $(Observation;pl) (marked with red squares) with the average "
                         "$(Observation;lc).";
      look.icon = 32774;
    } else {
      // A list has no series, so a trend of the observations is offered in place of a comparison.
      look.caption = red == 1 ? "$(Observation;sc) Trend" : "$(Observation;sc) Trends";
      look.description = "Create a trend plot of the selected $(Observation;pl). The plot will only show the "
                         "$(XVariable;lc) part of the dataset.";
      look.icon = ActionHasSpectralFilter(project) ? 32892 : 32793;
    }
    look.visible = true;
  }
  ApplyLook(control, look);
}

void UpdateAverageComparison(CXTPControl* control) {
  OzDataSeriesHolder* holder = nullptr;
  OzDataSeries* series = ActionSeries(holder);
  ActionLook look;
  // The comparison needs a plot, so the control is hidden for lists.
  if (series == nullptr) {
    if (control != nullptr) control->SetVisible(FALSE);
    return;
  }
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  MarkedObservationSource found;
  const OzProjectData* first = series->GetSeries(0, 0);
  // Offered when a second group is marked too. With red marks alone in a plot, the default action
  // already carries this caption.
  if (project != nullptr && FindMarkedObservationSource(series, found) &&
      project->GetMarkedItems().HasSecondaryMarkedObservations(found.source)) {
    look.caption = ActionCount(project->GetMarkedItems(), found.source, false) == 1 ? "Point to Average Comparison"
                                                                                    : "Group to Average Comparison";
    look.description =
        "Compare the selected $(Observation;pl) (marked with red squares) with the average $(Observation;lc).";
    look.icon = 32774;
    // The prefix test covers names such as ContScores and ContDModX; the vector must also read the
    // connected project.
    look.visible = true;
  } else if (first != nullptr && first->GetName().Left(4) == "Cont" && first->mbConnectedProject) {
    look.caption = "Resolve Batch Level Contribution";
    look.description = "Create observation level contribution plot from selected batch level contribution.";
    look.icon = 32774;
    look.visible = true;
  }
  ApplyLook(control, look);
}

void UpdateObservationTrend(CXTPControl* control) {
  OzDataSeriesHolder* holder = nullptr;
  OzDataSeries* series = ActionSeries(holder);
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  ActionLook look;
  MarkedObservationSource found;
  // A list has no series to search, so its marks are not tested here. The source found below may
  // then be -1, which is why it is checked before ActionCount uses it.
  const bool marked = series == nullptr || FindMarkedObservationSource(series, found);
  if (project != nullptr && holder != nullptr && marked && ActionHasSpectralFilter(project)) {
    // With a null series the selection returns before it could open its dialog, so it can be
    // called from an update handler.
    const int source = series != nullptr ? found.source : SelectContributionSource(nullptr);
    look.caption = source >= 0 && ActionCount(project->GetMarkedItems(), source, false) == 1
                       ? "$(Observation;sc) Trend"
                       : "$(Observation;sc) Trends";
    look.description = "Create a trend plot of the selected $(Observation;pl). The plot will only show the "
                       "$(XVariable;lc) part of the dataset.";
    look.icon = 32892;
    look.visible = true;
  }
  ApplyLook(control, look);
}

// Takes the general command object, which must not be null. It may have no toolkit control behind
// it, so the visibility is set only when there is one, while Enable is called in either case.
void UpdateVariableAverage(CCmdUI* ui) {
  OzDataSeriesHolder* holder = nullptr;
  const bool marked = HasMarkedVariablesInView(ActionSeries(holder));
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(marked);
  ui->Enable(marked);
}

namespace {
// A plot that cannot be made says why in a message box.
template <typename Open>
void ActionGuarded(Open open) {
  // Catches what the plot makers throw, for example for an unknown series name. A maker that
  // returns null because there is nothing to plot opens no window and shows no message. Other
  // exception types pass through.
  try {
    open();
  } catch (const Exception& error) {
    OvMessageBox(AfxGetMainWnd(), error.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  }
}
}  // namespace

void OnDefaultAction() {
  OzDataSeriesHolder* holder = nullptr;
  OzDataSeries* series = ActionSeries(holder);
  if (series != nullptr) {
    OpenContributionPlot(series, false, holder);
    return;
  }
  // The null series tells the trend functions to take their marks and source from the active list.
  ActionGuarded([holder] {
    if (HasMarkedVariablesInView(nullptr)) ShowVariableTrend(nullptr, holder);
    else ShowObservationTrend(nullptr, holder);
  });
}

void OnObservationTrend() {
  OzDataSeriesHolder* holder = nullptr;
  OzDataSeries* series = ActionSeries(holder);
  // For a list the holder is withheld, so the new series and the view are both created with a null
  // holder.
  ActionGuarded([series, holder] { ShowObservationTrend(series, series != nullptr ? holder : nullptr); });
}

void OnVariableAverage() {
  // Needs no arguments, because ShowVariableAverage looks up the marks and the holder itself.
  ActionGuarded([] { ShowVariableAverage(); });
}
