// What the settings pane's lists write into a data series: the X-axis
// quantity of an S-plot, component numbers per axis, batches, phases (one
// group or two per phase), observations and variables of the first group,
// and the default marks of an S-plot. Each works on the series alone; the
// lists find the active view's series and refresh the view afterwards.
#pragma once

#include <vector>

#include "platform/classlib/CString.h"

class OzDataSeries;
class OzProjectData;

struct AxisChoice {
  CString Name;
  int Number = 0;
};

// A series whose first group holds one "PCorr" request against "CoeffCS",
// "WStar" or "p" offers ("CoeffCS", -1), ("WStar", 1), ("p", 1); any other
// series none.
bool OffersXAxisChoices(const OzDataSeries& series);
std::vector<AxisChoice> GetXAxisChoices(const OzDataSeries& series);
// "w* (Covariance)", "CoeffCS (X Effects)", "p (Loadings)", else the name.
CString AxisChoiceText(const CString& name);
// A new X-axis request of group 0 by the choice's name with Index1 1 and
// the choice's number as its component; false for an unknown name.
bool ApplyAxisChoice(OzDataSeries& series, const AxisChoice& choice);

// The TCorr/PCorr correlation pair: the first request and the X-axis
// request of group 0 are these two, in either order.
bool IsCorrelationPair(const OzDataSeries& series);
// Component modes: 0 the X-axis request, 1 component1 of every request,
// 2 component2 of every request, 3 the third-axis request.
enum ComponentMode { ComponentOfXAxis = 0, FirstComponent = 1, SecondComponent = 2, ComponentOf3DAxis = 3 };
// The current value the list shows for mode; 0 when the request is missing.
int GetComponentOfMode(const OzDataSeries& series, int mode);
void ApplyComponentChoice(OzDataSeries& series, int mode, int component);

// Ascending intersection of two ascending lists.
std::vector<int> IntersectAscending(const std::vector<int>& a, const std::vector<int>& b);
// Every group whose first request lists batches (first entry > 0) shows
// the chosen batches.
void ApplyBatchChoice(OzDataSeries& series, const std::vector<int>& batches);

// One group per chosen phase against "Num" for aligned requests, two (the
// phase and its aligned twin, Indexes1 {0}) for unaligned ones; "BatchVIP"
// puts every phase into group 0. Components above limit (-1 none) are
// lowered to it. False when the first request is missing or a request
// cannot be made.
bool ApplyPhaseChoice(OzDataSeries& series, const std::vector<int>& phases, int limit);
// The "Aligned" box: per phase a request with the box's state and its
// aligned twin, in one group when aligned, in two when not.
bool ApplyAlignedChoice(OzDataSeries& series, const std::vector<int>& phases, bool aligned);

// The observation list: group 0 becomes one "XObs" request of the chosen
// observations (1-based) with the old request's data source; with none
// chosen the old request stays.
bool ApplyObservationChoice(OzDataSeries& series, const std::vector<int>& observations);

// The variable list's items: nX X variables, nY Y variables, nY predicted
// Y, then the scores components.
struct VariableListCounts {
  int X = 0;
  int Y = 0;
  int Components = 0;
};
// The checked items (0-based) for the requests of group 0; components of
// "t" requests resolve through resolve (the model's count for -1).
std::vector<int> GetCheckedVariableItems(const OzDataSeries& series, const VariableListCounts& counts, int lastComponent);
// Group 0 becomes one request per checked item ("XVar", "YVar", "YPred",
// "t"); none checked keeps the old request.
bool ApplyVariableChoice(OzDataSeries& series, const std::vector<int>& checked, const VariableListCounts& counts);

// The S-plot's default marks: the 1-based positions j whose x lies outside
// 0.666 x (min, max) of x and whose y lies outside 0.666 x (min, max) of
// y, all in float. With dropFirstX ("CoeffCS" on the X axis) the first x
// value is left out so that x and y pair by position.
std::vector<int> SPlotDefaultMarks(std::vector<float> x, const std::vector<float>& y, bool dropFirstX);
