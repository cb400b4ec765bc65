/*
 * Collects the node texts of the settings dialog's tree by following sibling links, either for the
 * top level or for the children of a named top-level node. The strings are copies, so they survive
 * a rebuild of the tree.
 */
#pragma once
// The node texts of the settings dialog's tree, as the tests read them.
#include <string>
#include <vector>

#include "glplotviews/dialog/OvSettingsDialog.h"
#include "platform/window/CTreeCtrl.h"

namespace settingstree {

inline std::vector<std::string> TopLevelNodes(OvSettingsDialog& dialog) {
  std::vector<std::string> out;
  CTreeCtrl& tree = dialog.GetTree();
  for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
    out.emplace_back(tree.GetItemText(item));
  return out;
}

inline std::vector<std::string> ChildNodes(OvSettingsDialog& dialog, const std::string& parent) {
  std::vector<std::string> out;
  CTreeCtrl& tree = dialog.GetTree();
  for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
    // Top-level nodes with equal texts contribute together, and an unknown parent gives an empty
    // list.
    if (std::string(tree.GetItemText(item)) != parent) continue;
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
      out.emplace_back(tree.GetItemText(child));
  }
  return out;
}

}  // namespace settingstree
