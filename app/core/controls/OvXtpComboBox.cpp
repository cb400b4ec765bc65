/*
 * Finds and selects items by their data with scans in list order, so the first match wins.
 */
#include "app/core/controls/OvXtpComboBox.h"

int OvXtpComboBox::AddItem(LPCTSTR text, DWORD_PTR data) {
  const int index = AddString(text);
  if (index >= 0) SetItemData(index, data);
  return index;
}

int OvXtpComboBox::SelectItemByData(DWORD_PTR data) {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemData(i) == data) {
      SetCurSel(i);
      return i;
    }
  SetCurSel(-1);
  return -1;
}

int OvXtpComboBox::SelectNearestItemByData(DWORD_PTR& data) {
  if (GetCount() == 0) return -1;
  int best = 0;
  // Starts at the largest value. For data 15 and items 10 and 20, both 5 away, item 10 stays
  // selected.
  unsigned long long bestDistance = ~0ull;
  for (int i = 0; i < GetCount(); ++i) {
    const DWORD_PTR item = GetItemData(i);
    // The values are unsigned, so the smaller is subtracted from the larger to avoid wrapping.
    const unsigned long long distance = item > data ? item - data : data - item;
    // Strictly nearer only: of equal distances the first stays.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  SetCurSel(best);
  data = GetItemData(best);
  return best;
}
