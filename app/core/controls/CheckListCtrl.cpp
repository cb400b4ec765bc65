/*
 * Vets state-image changes of the list's items before they take effect: a result of TRUE refuses
 * the change, FALSE lets it through.
 */
#include "app/core/controls/CheckListCtrl.h"

#include "platform/win/MessageBox.h"
#include "platform/window/CListCtrl.h"

namespace {
void Beep() { MessageBeep(MB_OK); }
// The image index sits in bits 12 to 15: a state of 0x2000 gives 2, the checked box.
UINT StateImage(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }
}  // namespace

BEGIN_MESSAGE_MAP(CheckListCtrl, CXTPListCtrl)
ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGING, &CheckListCtrl::OnItemChanging)
END_MESSAGE_MAP()

void CheckListCtrl::Initialize() { SetExtendedStyle(GetExtendedStyle() | LVS_EX_CHECKBOXES); }

BOOL CheckListCtrl::OnItemChanging(NMHDR* header, LRESULT* result) {
  *result = FALSE;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (m_suppress || (change->uChanged & LVIF_STATE) == 0) return FALSE;
  const UINT before = StateImage(change->uOldState), after = StateImage(change->uNewState);
  if (before == after) return FALSE;
  auto refuse = [result] {
    Beep();
    *result = TRUE;
    return TRUE;
  };
  if ((before == 3 && after == 4) || (before == 4 && after == 3)) return refuse();
  if (GetItemData(change->iItem) != 0) {
    // A locked item may still take image 3 or 4, and a change from or to image 0 (no box) passes
    // below.
    if (after == 3 || after == 4) return FALSE;
    if (before != 0 && after != 0) return refuse();
  }
  if ((before == 1 && after == 2) || (before == 2 && after == 1)) {
    // The toggle is the control's own, so that no other handler sees it
    // half done.
    m_suppress = true;
    // SetCheck raises this notification again; m_suppress lets that inner change through.
    SetCheck(change->iItem, before == 1);
    m_suppress = false;
    *result = TRUE;
    return TRUE;
  }
  return FALSE;
}
