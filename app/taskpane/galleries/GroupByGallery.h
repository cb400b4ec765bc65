// The entries of the group-by gallery in the variable selection dialog: one
// per column that can group the observations, with the number of groups it
// gives under the current group-by setting, the first group names as its
// summary and, as its tooltip, how many observations each group holds.
#pragma once

#include <utility>
#include <vector>

#include "platform/classlib/CString.h"

struct GroupBySettings;

struct GroupByGalleryEntry {
  CString Name;
  CString Summary;  // empty when the column gives fewer than two named groups
  CString Details;  // "'A' contains 3 items" lines, at most 20 and "..."
  int Groups = 0;
  // "%s\n(contains %d groups)"
  CString GetCaption() const;
};

class GroupByGallery {
public:
  typedef std::vector<std::pair<CString, int>> Values;  // distinct value, observations
  typedef std::vector<std::pair<CString, Values>> Columns;

  // Lists the columns with two or more distinct values (not "Primary ID")
  // and selects the setting's column (case ignored), else the first with
  // the fewest groups above one, else entry 0.
  void Fill(const Columns& columns, const GroupBySettings& setting);
  // Stores index; the shown text is "%s  (%d groups)" with a summary, else
  // the name alone; empty for an invalid index.
  void SelectEntry(int index);
  const std::vector<GroupByGalleryEntry>& GetEntries() const { return entries_; }
  int GetSelectedEntry() const { return selected_; }
  const CString& GetShownText() const { return shown_; }
  CString GetSelectedColumnName() const;
  // The gallery item of entry i has id 1025 + i.
  static int ItemId(int entry) { return 1025 + entry; }

private:
  std::vector<GroupByGalleryEntry> entries_;
  int selected_ = -1;
  CString shown_;
};
