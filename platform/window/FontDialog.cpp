/*
 * Runs a modal font dialog and moves a backend's answer into the fields callers read. ChooseFont
 * checks the answer, parks it as pending, shows it in the two combo boxes and calls OnOK; only
 * OnOK copies the pending values into m_lf and m_cf and ends the loop in DoModal. Sizes pass
 * between pixels at 96 per inch and tenths of a point on the way.
 */
#include "platform/window/FontDialog.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/window/BasicControls.h"
#include "platform/window/UiContext.h"

CFontDialog::CFontDialog(LOGFONT* initial, DWORD flags, CDC*, CWnd* parent) : m_lf{} {
  m_pParentWnd = parent;
  m_cf.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  m_cf.Flags = flags | (initial ? CF_INITTOLOGFONTSTRUCT : 0);
  // Works on a copy, and m_cf.lpLogFont points at that copy, so the caller's record is not
  // written.
  if (initial) m_lf = *initial;
  m_cf.lpLogFont = &m_lf;
}

CFontDialog::~CFontDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

void CFontDialog::GetCurrentFont(LOGFONT* font) const {
  if (font) *font = m_lf;
}

INT_PTR CFontDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  EndDialogReset();
  // An answer left from an earlier run must not let OnOK succeed in this one.
  m_hasPending = false;
  CWnd* owner = m_pParentWnd;
  if (!CreateEx(0, "OvFontDialog", "Font", WS_POPUP | WS_CAPTION, CRect(0, 0, 430, 300), owner, 0)) return -1;
  // The boxes a derived dialog reads; the framework owns them.
  const HWND self = m_hWnd;
  auto* face = new CComboBox;
  face->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 20, 160, 200), this, kFontDialogFaceBox);
  face->SetWindowText(m_lf.lfFaceName[0] ? m_lf.lfFaceName : "");
  auto* size = new CComboBox;
  size->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(300, 20, 360, 200), this, kFontDialogSizeBox);
  // The sign of the height is dropped, as both signs are in use: -11 gives 11 * 72 / 96 = 8.25 and
  // shows "8".
  if (m_lf.lfHeight != 0)
    size->SetWindowText(std::to_string(static_cast<int>(std::lround(std::abs(m_lf.lfHeight) * 72.0 / 96))).c_str());
  ctx.PushModal(self);
  ctx.RunModal(*this);
  if (!IsEnded()) EndDialog(IDCANCEL);
  ctx.PopModal(self);
  if (CWnd::FromHandle(self) == this) DestroyWindow();
  delete face;
  delete size;
  return GetResult();
}

bool CFontDialog::ChooseFont(const LOGFONT& font, int pointSizeTenths, COLORREF color) {
  if (std::memchr(font.lfFaceName, '\0', sizeof font.lfFaceName) == nullptr) return false;
  int tenths = pointSizeTenths;
  // Without a size, the height gives it: 16 pixels are 16 * 720 / 96 = 120 tenths, or 12 points.
  if (tenths <= 0) tenths = static_cast<int>(std::lround(std::abs(font.lfHeight) * 720.0 / 96));
  // The limits are whole points, the size tenths, hence the factor 10. A maximum of 0 sets no
  // upper limit.
  if ((m_cf.Flags & CF_LIMITSIZE) && (tenths < m_cf.nSizeMin * 10 || (m_cf.nSizeMax > 0 && tenths > m_cf.nSizeMax * 10)))
    return false;
  m_pending = font;
  // The negative sign asks for a character height, as in a LOGFONT: 120 tenths become -16.
  if (pointSizeTenths > 0) m_pending.lfHeight = -static_cast<LONG>(std::lround(pointSizeTenths * 96.0 / 720));
  m_pendingSize = tenths;
  m_pendingColor = color & 0xFFFFFF;
  m_hasPending = true;
  if (CWnd* face = GetDlgItem(kFontDialogFaceBox)) face->SetWindowText(m_pending.lfFaceName);
  if (CWnd* size = GetDlgItem(kFontDialogSizeBox)) {
    // Whole sizes show no decimals: 120 gives "12", 105 gives "10.5".
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10) text += "." + std::to_string(tenths % 10);
    size->SetWindowText(text.c_str());
  }
  // The call is virtual, so a derived dialog can read the boxes filled above and refuse; the
  // result therefore depends on whether the dialog really ended.
  OnOK();
  return IsEnded() && GetResult() == IDOK;
}

void CFontDialog::OnOK() {
  if (!m_hasPending) return;
  m_lf = m_pending;
  m_cf.iPointSize = m_pendingSize;
  if (m_cf.Flags & CF_EFFECTS) m_cf.rgbColors = m_pendingColor;
  EndDialog(IDOK);
}
