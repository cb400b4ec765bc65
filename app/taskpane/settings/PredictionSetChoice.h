// The data-source lists of the settings pane: the project's datasets as
// items, the entries of a series' prediction-set list as checked items, and
// the choice written back into the active view's series.
#pragma once

#include <list>
#include <vector>

#include "platform/classlib/CString.h"

class OzDataSeriesHolder;
class OzmiraProject;

// Item 0 is dataset 1 (the workset's dataset), item i dataset i + 1.
std::vector<CString> GetPredictionSetItems(OzmiraProject& project);
// The items to check for a prediction-set list (0 = the workset): entry 0
// checks item 0, entry e the item named like dataset e. An empty list
// checks the active prediction sets, else item 0.
std::vector<int> GetCheckedPredictionItems(const std::list<int>& predictions, const std::vector<int>& active,
                                           const std::vector<CString>& items,
                                           const std::vector<CString>& datasetNames);
// Checked items back to a prediction-set list; never empty.
std::list<int> PredictionsFromCheckedItems(const std::vector<int>& checked);
// One data source: item 0 is the workset.
std::list<int> PredictionsFromSingleItem(int item);

// Gives the holder's series the new list and refreshes the view (which
// announces DataSeriesChanged). When the refresh fails the old list is put
// back and false is returned with the failure's text.
bool ApplyPredictionSets(OzDataSeriesHolder& holder, const std::list<int>& predictions, CString* error);
// The single list's choice; an observation request ("XObs") forgets its
// observations, whose numbers differ between datasets.
bool ApplySinglePredictionSet(OzDataSeriesHolder& holder, int item, CString* error);
