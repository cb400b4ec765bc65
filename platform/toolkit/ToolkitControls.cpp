#include "platform/toolkit/ToolkitControls.h"

void CXTPListCtrl::SetSortImage(int column, BOOL ascending) {
  m_sortColumn = column;
  m_ascending = ascending != FALSE;
  if (GetSafeHwnd()) Invalidate(FALSE);
}
