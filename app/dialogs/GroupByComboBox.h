#pragma once
// The combo box of grouping columns that the group dialogs choose from: one
// entry per column that has values (the primary identifier excepted), each
// labelled with the number of groups its values give under the group-by
// setting, so that a substring or named groups show their effect at once.
// The closed box shows the chosen column; a press opens a gallery of the
// columns, each item's tip telling how many observations each group holds.
// Picking an item sends kGroupColumnChosen to the parent.
#include <map>
#include <memory>
#include <vector>

#include "app/taskpane/galleries/GroupByGallery.h"
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"

struct GroupBySettings;
struct GroupingColumn;
class CXTPCommandBars;
class CXTPControl;
class CXTPPopupBar;

class GroupByComboBox : public CComboBox {
public:
  // Sent to the parent when the user picks an entry; wParam the control id.
  static constexpr UINT kGroupColumnChosen = 2024;
  static constexpr int kGalleryId = 1024;
  static constexpr int kItemHeight = 22;
  static constexpr int kMaxGalleryHeight = 200;

  GroupByComboBox();
  ~GroupByComboBox() override;
  GroupByComboBox(const GroupByComboBox&) = delete;
  GroupByComboBox& operator=(const GroupByComboBox&) = delete;

  // Lists the columns of two or more values in natural order, each with the
  // number of groups its values give, and selects the setting's column
  // (case ignored), else the first entry with the fewest groups above one,
  // else the first entry. The gallery is built anew on the next press.
  void Fill(const std::map<CString, GroupingColumn>& columns, const GroupBySettings& setting);
  // The box's list holds the one shown text: "%s  (%d groups)", or the name
  // alone for a column of fewer than two named groups.
  void SelectEntry(int index);
  // Empty when nothing is selected.
  CString GetSelectedColumn() const;
  // -1 when nothing is selected.
  int GetSelectedGroupCount() const;
  int GetSelectedEntry() const { return m_gallery.GetSelectedEntry(); }
  int GetEntryCount() const { return static_cast<int>(m_gallery.GetEntries().size()); }
  // The tip of entry index: one line "'%s' contains %i %s" per group (the
  // observations of its values added up), at most 20 and "...".
  CString GetEntryTip(int index) const;

  // The popup of the gallery as a press shows it (null without entries).
  CXTPPopupBar* GetGalleryPopup();
  // Shows the popup right-aligned with the box, 2 pixels below it.
  void ShowGalleryPopup();
  // An item of the gallery was picked.
  void OnGalleryExecute(CXTPControl* control);

  // The number of distinct non-empty group names the values give.
  static int CountGroups(const GroupingColumn& column, const GroupBySettings& setting);

  // A press shows the gallery, never the box's own list.
  bool IsListClickAt(CPoint) const override { return false; }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void ReleasePopup();

  GroupByGallery m_gallery;
  std::unique_ptr<CXTPCommandBars> m_bars;
  CXTPPopupBar* m_popup = nullptr;
};
