#pragma once
// A window whose contents are items rather than child windows (command
// bars, ribbons): it describes them in order and takes the user's acts on
// one of them by id, so the headless driver and the screen peers can reach
// what no child window stands for.
#include <string>
#include <vector>

#include "platform/window/WinDefs.h"

namespace ui {

class ItemHost {
public:
  virtual ~ItemHost();
  // One line per item the user sees, in order; nesting is two blanks of
  // indent per level.
  virtual std::vector<std::string> DescribeItems() const = 0;
  // A click on the item's main part; false when there is no such item or
  // it does not take clicks (hidden, disabled).
  virtual bool PressItem(UINT id) = 0;
  // A click on the item's drop-down arrow (its popup opens).
  virtual bool OpenItem(UINT id) = 0;
  // Picks entry index of the item's list (a combo box entry, a gallery item).
  virtual bool ChooseItem(UINT id, int index) = 0;
  // Selects the item among its siblings (a tab).
  virtual bool SelectItem(UINT id) = 0;
};

}  // namespace ui
