#include "platform/toolkit/commandbars/XTPToolTipContext.h"

#include <cstdlib>
#include <cstring>

#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/window/CToolTipCtrl.h"

CXTPToolTipContext::CXTPToolTipContext() = default;
CXTPToolTipContext::~CXTPToolTipContext() = default;

void CXTPToolTipContext::SetStyle(int style) {
  m_style = style >= xtpToolTipStandard && style <= xtpToolTipMarkup ? static_cast<XTPToolTipStyle>(style)
                                                                      : xtpToolTipStandard;
}

CString CXTPToolTipContext::GetTipText(const CXTPControl& control) const {
  CString tip = control.GetTooltip().IsEmpty() ? control.GetCaption() : control.GetTooltip();
  tip.Remove('&');
  if (m_titleAndDescription && !control.GetDescription().IsEmpty()) tip += "\n" + control.GetDescription();
  return tip;
}

INT_PTR CXTPToolTipContext::FillInToolInfo(TOOLINFO* info, HWND window, CRect rect, INT_PTR hit, const CString& text) {
  if (info == nullptr) return hit;
  info->uFlags = TTF_IDISHWND;
  info->hwnd = window;
  info->uId = reinterpret_cast<UINT_PTR>(window);
  info->rect = rect;
  // The tip machinery frees the text with free().
  const std::size_t n = static_cast<std::size_t>(text.GetLength());
  auto* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy != nullptr) {
    std::memcpy(copy, static_cast<LPCTSTR>(text), n);
    copy[n] = '\0';
  }
  info->lpszText = copy;
  return hit;
}

INT_PTR CXTPToolTipContext::FillInToolInfo(TOOLINFO* info, HWND window, CRect rect, INT_PTR hit, const CString& title,
                                           const CString& description) {
  return FillInToolInfo(info, window, rect, hit, description.IsEmpty() ? title : title + "\n" + description);
}
