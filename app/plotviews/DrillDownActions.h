#pragma once
// The ribbon controls that act on what is marked in the active plot or
// list: the default action (a comparison, contribution or trend plot of the
// marks), the comparison with the average, the observation trend and the
// variable average. Their update handlers set caption, description,
// tooltip, icon and visibility from the marks; the command handlers open
// the plots of DrillDownPlots.h.
class CCmdUI;
class CXTPControl;

void OnDefaultAction();
void OnObservationTrend();
void OnVariableAverage();

void UpdateDefaultAction(CXTPControl* control);
void UpdateAverageComparison(CXTPControl* control);
void UpdateObservationTrend(CXTPControl* control);
// Shows and enables the variable average when variables are marked.
void UpdateVariableAverage(CCmdUI* ui);
