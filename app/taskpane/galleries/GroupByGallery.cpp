/*
 * Turns each column's distinct values into groups under the current setting and keeps one gallery
 * entry per usable column. Fill rebuilds the entries and then picks one through SelectEntry, which
 * also sets the shown text. The selection is an index into the entries, so it is only meaningful
 * until the next Fill.
 */
#include "app/taskpane/galleries/GroupByGallery.h"

#include <map>
#include <string>

#include "app/templates/ModelSettings.h"
#include "utilities/strings/OvString.h"

CString GroupByGalleryEntry::GetCaption() const {
  return OvString::Format("%s\n(contains %d groups)", Name.GetString(), Groups);
}

void GroupByGallery::Fill(const Columns& columns, const GroupBySettings& setting) {
  entries_.clear();
  int matched = -1;
  for (const auto& [name, values] : columns) {
    if (values.size() < 2 || name.Compare("Primary ID") == 0) continue;
    // The entry is appended at the end of this pass, so the present size is the index it will get.
    if (name.CompareNoCase(setting.column) == 0) matched = static_cast<int>(entries_.size());
    // Case-sensitive ordering of the group names.
    std::map<std::string, int> groups;
    // Values that map to the same group name add up: counts 3 and 2 under one name give a group of
    // 5.
    for (const auto& [value, count] : values) groups[setting.GetGroupName(value).GetString()] += count;
    GroupByGalleryEntry entry;
    entry.Name = name;
    entry.Groups = static_cast<int>(groups.size());
    std::vector<CString> names;
    bool emptyName = false;
    int n = 0;
    for (const auto& [group, count] : groups) {
      if (group.empty()) emptyName = true;
      else names.push_back(group.c_str());
      // Twenty groups get a line, the 21st adds "..." and later ones nothing. The loop still runs
      // on, because names is filled before this test.
      if (++n > 20) {
        if (n == 21) entry.Details += "...";
        continue;
      }
      entry.Details += OvString::Format("'%s' contains %i %s\n", group.empty() ? "<empty>" : group.c_str(), count,
                                        count == 1 ? "item" : "items");
    }
    // The empty name sorts first in the map but goes last in the summary, and only beside a named
    // group: "A, <empty>".
    if (emptyName && !names.empty()) names.push_back("<empty>");
    entry.Details.TrimRight("\n");
    if (names.size() >= 2) {
      for (size_t i = 0; i < names.size() && i < 4; ++i) {
        if (i) entry.Summary += ", ";
        entry.Summary += names[i];
      }
      if (names.size() > 4) entry.Summary += ", ...";
    }
    entries_.push_back(entry);
  }
  int chosen = matched;
  if (chosen < 0) {
    // The strict comparison keeps the first of equal columns: group counts 5, 2, 2 choose index 1.
    // Columns with a single group are passed over.
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
      if (entries_[i].Groups > 1 && (chosen < 0 || entries_[i].Groups < entries_[chosen].Groups)) chosen = i;
  }
  SelectEntry(chosen < 0 ? 0 : chosen);
}

void GroupByGallery::SelectEntry(int index) {
  selected_ = index;
  shown_ = CString();
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  const GroupByGalleryEntry& e = entries_[index];
  shown_ = e.Summary.IsEmpty() ? e.Name : OvString::Format("%s  (%d groups)", e.Name.GetString(), e.Groups);
}

CString GroupByGallery::GetSelectedColumnName() const {
  if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size())) return CString();
  return entries_[selected_].Name;
}
