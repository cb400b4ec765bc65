#pragma once
// The update rules of the ribbon's plot commands: what the open project
// and its active model allow, read afresh on every idle pass (the ribbon's
// state is never pushed). Each rule sets the enabled state and, where the
// rule says so, the visibility of the control it updates.
class CCmdUI;

// Scores, Scores 3D, Loadings 3D, Loadings Bi Plot and Loadings: a project
// with an active model of at least 2 components.
void UpdateTwoComponentPlot(CCmdUI* ui);
// Hotelling's T2 Range: an active model of at least 1 component that is not
// an O2PLS model (raw type).
void UpdateHotellingRange(CCmdUI* ui);
// S-Plot: with an active model enabled and shown exactly for OPLS and O2PLS
// (an OPLS-DA model reports 88); without one disabled, visibility kept.
void UpdateSPlot(CCmdUI* ui);
// With an active model: shown exactly when the model has a Y variable;
// without one unchanged. Visibility only.
void UpdateVisibleWhenModelHasY(CCmdUI* ui);
// The plots of a model with Y (VIP, Coefficients, Observed vs. Predicted):
// shown as UpdateVisibleWhenModelHasY says, enabled with an active model
// of at least one component.
void UpdateYPlot(CCmdUI* ui);
// Raw and Filtered Spectrum: shown exactly when a project is open.
void UpdateSpectrumPlot(CCmdUI* ui);
// Change Spectral Filter: with a document, shown exactly when it has a
// project, enabled when the project is not a batch project and the
// document's template is not locked; its image is that of the template's
// filter (one filter), of Chained Filters (more), of Unfiltered (none).
void UpdateChangeSpectralFilter(CCmdUI* ui);
// The filter items of its menu: shown and enabled, checked for the kind of
// the open project's filtering.
void UpdateFilterItem(CCmdUI* ui);
// The command of a filter kind (0 SNV ... 6 chained, 7 none); 0 for
// another kind.
int FilterKindCommand(int kind);

class CString;
class OzDataSeries;
class OzmiraProject;
// Whether the Marked Points tab is wanted in mode 3: the active view's
// series (null: a list without one) concerns points the project has
// marked. caption gets the tab's caption with the counts of marked
// variables and observations of the active model. listSource is the data
// source a list without a series shows (0 the work set, n prediction set n).
bool IsMarkedPointsTabWanted(OzmiraProject* project, const OzDataSeries* series, CString& caption,
                             int listSource = 0);
