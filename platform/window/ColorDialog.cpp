/*
 * Runs the colour choice as a modal dialog: DoModal hands the object to the UI context, the
 * backend answers through ChooseColorValue or ends the dialog, and the chosen colour is left in
 * m_cc. ChooseColor wraps this and copies the colour back on IDOK.
 */
#include "platform/window/ColorDialog.h"

#include <algorithm>

#include "platform/window/UiContext.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) {
  m_pParentWnd = parent;
  m_cc.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  m_cc.rgbResult = initial;
  // A colour of 0 (black) does not set CC_RGBINIT here, so opening on black needs the flag from
  // the caller; otherwise DoModal starts from white.
  m_cc.Flags = flags | (initial != 0 ? CC_RGBINIT : 0);
  m_cc.lpCustColors = GetSavedCustomColors();
}

CColorDialog::~CColorDialog() = default;

COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return colors;
}

INT_PTR CColorDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  EndDialogReset();
  if (m_cc.lpCustColors == nullptr) m_cc.lpCustColors = GetSavedCustomColors();
  m_initial = (m_cc.Flags & CC_RGBINIT) ? (m_cc.rgbResult & 0xFFFFFF) : 0xFFFFFF;
  ctx.RunModal(*this);
  // A modal run that returns without an answer counts as Cancel, so GetResult has a value to
  // report.
  if (!IsEnded()) EndDialog(IDCANCEL);
  return GetResult();
}

void CColorDialog::ChooseColorValue(COLORREF color, const COLORREF* customColors) {
  m_cc.rgbResult = color & 0xFFFFFF;
  if (customColors != nullptr && m_cc.lpCustColors != nullptr)
    std::copy(customColors, customColors + 16, m_cc.lpCustColors);
  EndDialog(IDOK);
}

BOOL ChooseColor(LPCHOOSECOLOR request) {
  if (request == nullptr) return FALSE;
  CColorDialog dialog(request->rgbResult, request->Flags, CWnd::FromHandle(request->hwndOwner));
  // Replaces the flags the constructor worked out: the request's own CC_RGBINIT bit decides
  // whether its colour is the starting one.
  dialog.m_cc.Flags = request->Flags;
  if (request->lpCustColors) dialog.m_cc.lpCustColors = request->lpCustColors;
  if (dialog.DoModal() != IDOK) return FALSE;
  request->rgbResult = dialog.m_cc.rgbResult;
  return TRUE;
}
