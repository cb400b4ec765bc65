/*
 * Lists a model's components under running numbers and maps a requested component back to its list
 * position. The text may restart its count for orthogonal components, but the stored number does
 * not, and the lookup relies on that.
 */
#include "app/taskpane/settings/ComponentItems.h"

#include "utilities/strings/OvString.h"

int ComponentItems::IndexOf(int component) const {
  if (component == -1) return Items.empty() ? -1 : DefaultIndex;
  // With First = 0 component 2 is at index 2, with First = 1 at index 1.
  const int index = component - First;
  return index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
}

ComponentItems BuildComponentItems(const ComponentModelFacts& model, bool allowZero, bool allowLast,
                                   bool allowOrthogonal, int limit) {
  ComponentItems list;
  const int last = limit != -1 ? limit : model.Components;
  list.First = allowZero ? 0 : 1;
  const bool classModel = model.TypeCode >= 80 && model.TypeCode <= 95;
  // Independent of the class range: 88 is 0x58, so it is both a class model and O2PLS.
  const bool o2pls = (model.TypeCode & 0xF) == 8;
  const int a = model.Predictive;
  const int ox = o2pls ? model.XSideOrthogonal : 0;
  const int oy = o2pls ? model.YSideOrthogonal : 0;
  for (int i = list.First; i <= last; ++i) {
    CString text;
    if (ox + oy < 1) {
      text = OvString::Format("%d", i);
    } else {
      // Numbers rise through the predictive components first, so the first one past them ends the
      // list.
      if (!allowOrthogonal && i > a) break;
      // With 2 predictive, 1 X-side and 1 Y-side component, 3 becomes "1 Orthogonal" and 4 becomes
      // "1 (Y-side)".
      if (i <= a)
        text = OvString::Format(classModel ? "%d Predictive (between class)" : "%d Predictive", i);
      else if (i <= a + ox)
        text = OvString::Format(classModel ? "%d Orthogonal (within class)" : "%d Orthogonal", i - a);
      else
        text = OvString::Format("%d (Y-side)", i - a - ox);
    }
    list.Items.push_back({text, i});
  }
  if (allowLast) list.Items.push_back({"Last component", -1});
  list.DefaultIndex = list.Items.empty() ? 0 : static_cast<int>(list.Items.size()) - 1;
  return list;
}
