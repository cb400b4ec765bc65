// What the find pane's value picker offers: the sorted identifier texts of
// its gallery and the sliders over a variable's values, percentages and
// counts, with the values they pick.
#pragma once

#include <vector>

#include "platform/classlib/CString.h"

// Control ids of the picker's popup.
enum FindPickerControlId {
  FindPickerGallery = 1074,
  FindSliderTopPercent = 1025,
  FindSliderBottomPercent = 1026,
  FindSliderTopCount = 1027,
  FindSliderBottomCount = 1028,
  FindSliderValue = 1029,
  FindCaptionOffset = 10,  // caption row id = slider id + 10
};

// Identifier texts sorted with numeric runs compared by value, case
// ignored, exact duplicates listed once ("A9", "A10", "B1").
std::vector<CString> SortFindIdValues(std::vector<CString> texts);
// The texts of an observation row, sorted alike, duplicates kept.
std::vector<CString> SortFindRowValues(std::vector<CString> texts);

// The count sliders start at 5, 10, 100 or 1000 by the number of values.
int DefaultFindCount(int n);

struct FindSliderRow {
  int Id = 0;          // slider id
  CString Format;      // caption format
  int RangeMin = 0;
  int RangeMax = 100;
  int Position = 0;
  float Lower = -99;   // value range the position maps to; -99 none
  float Upper = -99;
};

struct FindSliderPlan {
  std::vector<CString> Headings;  // in row order: value, percentage, count
  std::vector<FindSliderRow> Rows;
};

// The slider popup of a quantitative variable.
class FindValueSliders {
public:
  // Sorts the values and drops the missing ones; remembered positions
  // start at -1 and get their defaults on the first build.
  void SetValues(const std::vector<float>& values);
  const std::vector<float>& GetSortedValues() const { return Sorted; }
  // The rows for the operator (no bottom sliders for > and >=, no top
  // sliders for < and <=) with the current text placed on the value slider.
  // Without values there are no sliders.
  FindSliderPlan Build(int op, const CString& currentText);
  // The value a slider at `position` picks, as "%g"; false for an unknown id
  // or without values. Percentage and count positions are remembered.
  bool PickValue(int id, int position, CString& text);

  int TopPercent = -1, BottomPercent = -1, TopCount = -1, BottomCount = -1;

private:
  std::vector<float> Sorted;
};

// The value slider's position of a value: 0 when the values are all equal.
int FindValuePosition(float value, float min, float max);
// lower + position / (rangeMax - rangeMin) * (upper - lower).
float FindMappedValue(int position, int rangeMin, int rangeMax, float lower, float upper);
