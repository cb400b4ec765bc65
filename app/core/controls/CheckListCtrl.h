#pragma once
// A report list with check boxes whose items may carry two more states (3
// and 4) and be locked (item data not 0). A user cannot switch between the
// two extra states, nor take a locked item out of its state; a refused
// change sounds the desktop's alert (MessageBeep).
#include "platform/toolkit/ToolkitControls.h"

class CheckListCtrl : public CXTPListCtrl {
public:
  // The check-box style (the base's initialisation is the caller's).
  void Initialize();

protected:
  BOOL OnItemChanging(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  bool m_suppress = false;
};
