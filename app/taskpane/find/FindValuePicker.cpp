/*
 * Prepares the choices of the value picker and turns a slider position back into text. SetValues
 * has to come first, as Build and PickValue work on its ascending list and offer nothing when it
 * is empty. PickValue remembers percentage and count positions, and Build puts the sliders back
 * there the next time.
 */
#include "app/taskpane/find/FindValuePicker.h"

#include <algorithm>
#include <cmath>

#include "utilities/strings/OvString.h"

namespace {

void SortFindTexts(std::vector<CString>& texts) {
  std::stable_sort(texts.begin(), texts.end(), [](const CString& a, const CString& b) {
    return OvString::ovstrnumbericmp(a, b) < 0;
  });
}

CString FindFormatG(float value) { return OvString::Format("%g", static_cast<double>(value)); }

}  // namespace

std::vector<CString> SortFindIdValues(std::vector<CString> texts) {
  SortFindTexts(texts);
  // unique compares neighbours only, hence the sort before it. Compare minds case, so "a1" and
  // "A1" both stay.
  texts.erase(std::unique(texts.begin(), texts.end(),
                          [](const CString& a, const CString& b) { return a.Compare(b) == 0; }),
              texts.end());
  return texts;
}

std::vector<CString> SortFindRowValues(std::vector<CString> texts) {
  SortFindTexts(texts);
  return texts;
}

int DefaultFindCount(int n) {
  if (n < 20) return 5;
  if (n <= 1000) return 10;
  if (n <= 10000) return 100;
  return 1000;
}

int FindValuePosition(float value, float min, float max) {
  if (!(max > min)) return 0;
  const double position = (static_cast<double>(value) - min) / (static_cast<double>(max) - min) * 100.0;
  if (!(position > 0)) return 0;
  // The result is cut to a whole step: 1 between 0 and 3 is 33.3 and gives 33. Values outside the
  // range end at 0 or 100.
  return position >= 100 ? 100 : static_cast<int>(position);
}

// Position 25 on a 0 to 100 slider from 10 to 20 gives 10 + 0.25 * 10 = 12.5.
float FindMappedValue(int position, int rangeMin, int rangeMax, float lower, float upper) {
  if (rangeMax == rangeMin) return lower;
  return lower + static_cast<float>(position) / static_cast<float>(rangeMax - rangeMin) * (upper - lower);
}

void FindValueSliders::SetValues(const std::vector<float>& values) {
  Sorted.clear();
  // NaN has no place in an order, and std::sort needs a consistent one to work.
  for (float v : values)
    if (v != -99.0f && !std::isnan(v)) Sorted.push_back(v);
  std::sort(Sorted.begin(), Sorted.end());
}

FindSliderPlan FindValueSliders::Build(int op, const CString& currentText) {
  FindSliderPlan plan;
  const int n = static_cast<int>(Sorted.size());
  if (n == 0) return plan;
  if (TopPercent < 0) {
    TopPercent = BottomPercent = 10;
    TopCount = BottomCount = DefaultFindCount(n);
  }
  const float min = Sorted.front(), max = Sorted.back();
  const bool top = op != 4 && op != 5, bottom = op != 2 && op != 3;
  plan.Headings.push_back(OvString::Format("Select by value (min: %g, max: %g)", double(min), double(max)));
  float typed = 0;
  if (!OvString::ToFloat(currentText, typed)) typed = 0;
  FindSliderRow value;
  value.Id = FindSliderValue;
  value.Format = "Value: %g";
  value.Position = typed == 0 ? 0 : FindValuePosition(typed, min, max);
  value.Lower = min;
  value.Upper = max;
  plan.Rows.push_back(value);
  plan.Headings.push_back("Select by percentage");
  auto add = [&](int id, const char* format, int rangeMin, int rangeMax, int position) {
    FindSliderRow row;
    row.Id = id;
    row.Format = format;
    row.RangeMin = rangeMin;
    row.RangeMax = rangeMax;
    // A remembered or default count can exceed the range: with 3 values the default of 5 is shown
    // as 3.
    row.Position = std::max(rangeMin, std::min(rangeMax, position));
    plan.Rows.push_back(row);
  };
  if (top) add(FindSliderTopPercent, "Top %d%%", 0, 100, TopPercent);
  if (bottom) add(FindSliderBottomPercent, "Bottom %d%%", 0, 100, BottomPercent);
  plan.Headings.push_back(OvString::Format("Select by number of $(Observation;pl) (count: %d)", n));
  if (top) add(FindSliderTopCount, "Top %d $(Observation;pl)", 1, n, TopCount);
  if (bottom) add(FindSliderBottomCount, "Bottom %d $(Observation;pl)", 1, n, BottomCount);
  return plan;
}

bool FindValueSliders::PickValue(int id, int position, CString& text) {
  const int n = static_cast<int>(Sorted.size());
  if (n == 0) return false;
  // A caption id stands for its slider: 1035 becomes 1025.
  if (id >= FindSliderTopPercent + FindCaptionOffset && id <= FindSliderValue + FindCaptionOffset)
    id -= FindCaptionOffset;
  int index = -1;
  const int p = position;
  switch (id) {
    case FindSliderTopPercent:
      // Counts down from the largest value. With 11 values and 10 percent, 10 * 10 / 100 is 1 and
      // the index 9, the second largest; 0 gives the largest and 100 the smallest.
      index = (n - 1) - static_cast<int>(std::floor((n - 1) * std::max(0, std::min(100, p)) / 100.0));
      TopPercent = p;
      break;
    case FindSliderBottomPercent:
      index = static_cast<int>(std::floor((n - 1) * std::max(0, std::min(100, p)) / 100.0));
      BottomPercent = p;
      break;
    case FindSliderTopCount:
      // Clamping to 1..n keeps the index inside the list: of 11 values the top 3 gives index 8,
      // the third largest.
      index = n - std::max(1, std::min(n, p));
      TopCount = p;
      break;
    case FindSliderBottomCount:
      index = std::max(1, std::min(n, p)) - 1;
      BottomCount = p;
      break;
    case FindSliderValue:
      // Interpolates between the smallest and largest value, so the text need not be one of the
      // values.
      text = FindFormatG(FindMappedValue(p, 0, 100, Sorted.front(), Sorted.back()));
      return true;
    default:
      return false;
  }
  text = FindFormatG(Sorted[index]);
  return true;
}
