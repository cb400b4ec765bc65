/*
 * Builds the colour-by list and finds the entry for a stored colour-by number. ID columns and
 * variables share one number range, with the variables starting at k, the count of ID labels, so
 * both functions must be given the same input. Entries are found by their number, not their
 * position, because some may be left out.
 */
#include "app/taskpane/settings/ColorByChoices.h"

#include <algorithm>

namespace {

int ColorByIndexOfData(const std::vector<ColorByItem>& items, int data) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Data == data) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::vector<ColorByItem> BuildColorByItems(const ColorByListInput& in) {
  std::vector<ColorByItem> items;
  const int k = static_cast<int>(in.ObservationIdLabels.size());
  items.push_back({"Default", 0});
  // Starts at 1: the primary ID is not offered, and number 0 already means "Default".
  for (int i = 1; i < k; ++i) items.push_back({in.ObservationIdLabels[i], i});
  if (!in.ObservationRequest) {
    if (in.HideXVariables) {
      if (!in.ClassModel)
        for (const CString& y : in.YVariableNames) {
          // A Y variable keeps its number from the full name list: with k = 3, the variable at
          // index 3 gets 6, whether or not the X variables are listed.
          const auto at = std::find_if(in.VariableNames.begin(), in.VariableNames.end(),
                                       [&](const CString& n) { return n.Compare(y) == 0; });
          items.push_back({y, k + static_cast<int>(at - in.VariableNames.begin())});
        }
    } else {
      for (size_t i = 0; i < in.VariableNames.size(); ++i)
        items.push_back({in.VariableNames[i], k + static_cast<int>(i)});
    }
  }
  items.push_back({"None", -1});
  return items;
}

int SelectColorByItem(const std::vector<ColorByItem>& items, const ColorByListInput& in, int c, int documentNumber,
                      const char* documentValue) {
  const int none = ColorByIndexOfData(items, -1);
  const int k = static_cast<int>(in.ObservationIdLabels.size());
  if (c == 0) {
    if (documentNumber > 0) return ColorByIndexOfData(items, documentNumber);
    if (documentNumber < 0) return none;
    // Number 0 leaves the choice to the value text; a null text is compared as an empty one.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Text.Compare(documentValue ? documentValue : "") == 0) return static_cast<int>(i);
    return none;
  }
  // With k = 3 and 4 variables the largest number is 2 + 4 = 6. For an observation request only
  // the ID columns, up to 2, count.
  const int largest = k - 1 + static_cast<int>(in.VariableNames.size());
  if (c < 0 || c > largest || (in.ObservationRequest && c > k - 1)) return none;
  return ColorByIndexOfData(items, c);
}
