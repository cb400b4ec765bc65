#pragma once
// What the active plot or list has marked, as the commands on marks ask
// it: whether variables are marked in a view that shows variables, and
// which data source holds the marked observations of a view that shows
// observations. The marks are those of the project of the active view.
class OzDataSeries;

// True when the series shows variable-wise vectors (without a series: the
// active list is a dataset or prediction-set list) and variables are marked.
bool HasMarkedVariablesInView(const OzDataSeries* series);

// Where the marked observations are.
struct MarkedObservationSource {
  int source = -1;            // 0 the work set, n prediction set n; -1 none
  bool bothGroups = false;    // some source of the series has red and blue marks
  bool severalSources = false;  // a later source has red marks as well
};

// The first source of the series' prediction list ({0} when empty) with
// red marks, for a series of observation-wise vectors; without a series the
// source of the active dataset or prediction-set list when it has red
// marks. False (source -1) otherwise.
bool FindMarkedObservationSource(const OzDataSeries* series, MarkedObservationSource& found);
bool HasMarkedObservationsInView(const OzDataSeries* series);

// The active view's list type ("Dataset", "PredictionList", ...) and its
// prediction set; empty when the active view is no list.
struct ActiveListKind {
  const char* type = "";
  int predictionSet = 0;
  bool connectedProject = false;
};
ActiveListKind GetActiveListKind();
