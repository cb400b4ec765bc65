#pragma once
// The model edits that act on what the user marked in a plot or list:
// "Exclude and Refit" removes the marked observations or variables from
// the active model and fits it again, "Group Differences" turns the marked
// observations into classes of a new discriminant model, "Re-include
// observations" puts every excluded observation back. The model is rebuilt
// through a ModelChange (progress and break are its own); the marks of the
// project are cleared once the model changed, since they are numbered by
// model. User-interface thread only.
class CCmdUI;
class OzDataSeries;

// The commands of the main window; they take the active view's series.
void ExcludeAndRefit();
void ShowGroupDifferences();
void ReincludeObservations();

// The road of ExcludeAndRefit for a given series (null: the active view is
// a list; datasetList tells whether it is a dataset list).
void ExcludeAndRefitMarks(OzDataSeries* series, bool datasetList);

// Update handlers of the three ribbon controls.
void UpdateExcludeAndRefit(CCmdUI* ui);
void UpdateGroupDifferences(CCmdUI* ui);
void UpdateReincludeObservations(CCmdUI* ui);
