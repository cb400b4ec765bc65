/*
 * Paints the icon for a numeric message kind. SetKind stores the kind and requests a repaint;
 * Paint clears the background, then draws either the stock icon StockIconOf names or a loaded icon
 * resource.
 */
#include "winframework/dialogs/StockIconStatic.h"

#include <algorithm>

#include "platform/toolkit/TaskDialog.h"
#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"

void StockIconStatic::SetKind(unsigned int kind) {
  m_kind = kind;
  // Before the window exists there is nothing to invalidate; the first paint uses the stored kind.
  if (GetSafeHwnd() != nullptr) Invalidate();
}

UINT StockIconStatic::StockIconOf(unsigned int kind) {
  switch (kind) {
    case 0x10: return TD_ERROR_ICON;
    case 0x20: return TD_QUESTION_ICON;
    case 0x30: return TD_WARNING_ICON;
    case 0x40: return TD_INFORMATION_ICON;
    default: return 0;
  }
}

void StockIconStatic::Paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  // A square as large as the control allows, at its top left as a
  // dialog's icon item has it.
  const int side = std::min(client.Width(), client.Height());
  // A 48 by 32 control gets a 32-pixel square; one without area gets no icon.
  if (side <= 0) return;
  const CRect square(client.left, client.top, client.left + side, client.top + side);
  UINT stock = StockIconOf(m_kind);
  if (stock == 0) {
    if (HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(m_kind))) {
      DrawIconEx(dc.GetSafeHdc(), square.left, square.top, icon, side, side, 0, nullptr, DI_NORMAL);
      return;
    }
    stock = TD_WARNING_ICON;
  }
  toolkit::DrawStockIcon(dc, square, stock);
}

void StockIconStatic::DrawDefault(CDC& dc) { Paint(dc); }
