#include "platform/ui-wx/WxCheckListClicks.h"

#include <memory>

#include <wx/checklst.h>
#include <wx/renderer.h>

namespace ui::wx {

void BindCheckListClicks(wxCheckListBox& list, std::function<void(int)> toggle, std::function<bool()> gone) {
  struct Press {
    bool pressed = false;  // the mouse was pressed in the list
    bool onText = false;   // right of the entry's check box
    bool keyMoved = false; // the next highlight comes from a key
  };
  auto press = std::make_shared<Press>();
  wxCheckListBox* box = &list;
  list.Bind(wxEVT_CHECKLISTBOX, [toggle](wxCommandEvent& e) { toggle(e.GetInt()); });
  list.Bind(wxEVT_KEY_DOWN, [press](wxKeyEvent& e) {
    press->keyMoved = true;
    e.Skip();
  });
  list.Bind(wxEVT_LEFT_DOWN, [press, box](wxMouseEvent& e) {
    press->keyMoved = false;
    press->pressed = true;
    press->onText = e.GetX() > wxRendererNative::Get().GetCheckBoxSize(box).GetWidth() + 6;
    e.Skip();
  });
  list.Bind(wxEVT_LISTBOX, [press, box, toggle, gone](wxCommandEvent& e) {
    // A key's highlight stays: the keys move through the entries, Space
    // toggles the highlighted one.
    if (press->keyMoved) {
      press->keyMoved = false;
      press->pressed = false;
      return;
    }
    const bool click = press->pressed && press->onText;
    press->pressed = false;
    // After the list's own handling of the press, which would otherwise
    // put the highlight back.
    box->CallAfter([box, toggle, gone, click, index = e.GetInt()] {
      if (gone()) return;
      if (click) toggle(index);
      box->SetSelection(wxNOT_FOUND);
    });
  });
}

}  // namespace ui::wx
