#pragma once
// The mouse on a drop-down's list of check boxes: a click on an entry's box
// or on its text toggles that entry, once, and the list stays open. The
// highlight the list gives its first entry as it takes the focus, and one a
// key moves, toggle nothing (a list that toggled on them would change the
// user's choice as it opens); the highlight goes after each click, so that
// the same entry's text answers again.
#include <functional>

class wxCheckListBox;

namespace ui::wx {

// toggle(index) is the model's toggle of the entry (the list shows the
// model's checks again afterwards, which toggle sees to); gone() is true
// once the list's popup has closed, after which nothing is toggled.
void BindCheckListClicks(wxCheckListBox& list, std::function<void(int)> toggle, std::function<bool()> gone);

}  // namespace ui::wx
