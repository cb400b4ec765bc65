/*
 * Translates between positions in the pane's list, entries of a series' prediction-set list and
 * the dataset names that link the two. Reading turns entries into checked items; writing turns
 * items back into entries and hands them to ApplyPredictionSets, which the single choice also goes
 * through.
 */
#include "app/taskpane/settings/PredictionSetChoice.h"

#include <algorithm>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "utilities/Exception.h"

std::vector<CString> GetPredictionSetItems(OzmiraProject& project) {
  std::vector<CString> items;
  items.push_back(project.GetDataSetName(1, false));
  for (int set = 2; set <= project.GetNumPredictionSets(); ++set) items.push_back(project.GetDataSetName(set, false));
  return items;
}

std::vector<int> GetCheckedPredictionItems(const std::list<int>& predictions, const std::vector<int>& active,
                                           const std::vector<CString>& items,
                                           const std::vector<CString>& datasetNames) {
  std::vector<int> entries(predictions.begin(), predictions.end());
  if (entries.empty()) entries = active;
  if (entries.empty()) entries = {0};
  std::vector<int> checked;
  for (int e : entries) {
    int item = -1;
    if (e == 0) {
      item = 0;
    } else {
      // Entry 3 looks up datasetNames[2]; when that name is also items[1], item 1 is checked. An
      // entry beyond the names, or a name that no item has, checks nothing.
      const int set = std::max(e, 1);
      if (set <= static_cast<int>(datasetNames.size()))
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
          if (items[i].Compare(datasetNames[set - 1]) == 0) {
            item = i;
            break;
          }
    }
    // Entries 0 and 1 can both lead to item 0, so an item is taken only once.
    if (item >= 0 && std::find(checked.begin(), checked.end(), item) == checked.end()) checked.push_back(item);
  }
  std::sort(checked.begin(), checked.end());
  return checked;
}

std::list<int> PredictionsFromCheckedItems(const std::vector<int>& checked) {
  std::list<int> predictions;
  // Item 0 gives entry 0 and item 1 gives entry 2, so entry 1 is never written.
  for (int i : checked) predictions.push_back(i == 0 ? 0 : i + 1);
  if (predictions.empty()) predictions.push_back(0);
  return predictions;
}

std::list<int> PredictionsFromSingleItem(int item) { return {item <= 0 ? 0 : item + 1}; }

bool ApplyPredictionSets(OzDataSeriesHolder& holder, const std::list<int>& predictions, CString* error) {
  OzDataSeries* series = holder.GetDataSeries();
  if (!series) return false;
  const std::list<int> old = series->Predictions;
  series->SetPredictions(predictions);
  try {
    holder.Refresh();
  } catch (const Exception& e) {
    // The new list is already in the series when Refresh throws, which is why the old one was
    // copied before SetPredictions.
    series->SetPredictions(old);
    if (error) *error = e.Why();
    return false;
  }
  return true;
}

bool ApplySinglePredictionSet(OzDataSeriesHolder& holder, int item, CString* error) {
  OzDataSeries* series = holder.GetDataSeries();
  if (!series) return false;
  if (OzProjectData* first = series->GetSeries(0, 0))
    if (first->GetName() == "XObs") first->mIndexes1.clear();
  return ApplyPredictionSets(holder, PredictionsFromSingleItem(item), error);
}
