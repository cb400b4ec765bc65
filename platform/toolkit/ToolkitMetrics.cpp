/*
 * Measures text and paints icons for owner-drawn windows. The measurer selects a font of the
 * wanted role into its own memory context, lets DrawText work out the rectangle and then puts the
 * former font back, so no font of the set stays selected between calls. Icons go straight into the
 * caller's context.
 */
#include "platform/toolkit/ToolkitMetrics.h"

#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace toolkit {

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

int FontSet::Height(FontRole role) {
  switch (role) {
    case FontRole::MainInstruction:
      return -16;
    case FontRole::CommandLink:
      return -15;
    case FontRole::Caption:
      return -13;
    default:
      return -12;
  }
}

CFont& FontSet::Font(FontRole role) {
  // The role's value is the index of its slot, so a new role also needs a larger array in the
  // header.
  auto& slot = m_fonts[static_cast<int>(role)];
  if (!slot) {
    slot = std::make_unique<CFont>();
    const bool bold = role == FontRole::Bold || role == FontRole::Caption;
    slot->CreateFont(Height(role), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, 0, 0, 0, 0, 0, 0, Face());
  }
  return *slot;
}

TextMeasure::TextMeasure() : m_bitmap(std::make_unique<CBitmap>()), m_dc(std::make_unique<CDC>()) {
  m_bitmap->CreateBitmap(1, 1, 1, 32, nullptr);
  m_dc->CreateCompatibleDC(nullptr);
  m_dc->SelectObject(m_bitmap.get());
}

// Deleting the context here, before the members go, means the bitmap and the fonts are destroyed
// only when no context can still hold them.
TextMeasure::~TextMeasure() { m_dc->DeleteDC(); }

CSize TextMeasure::Line(const CString& text, FontRole role) {
  CFont* old = m_dc->SelectObject(&m_fonts.Font(role));
  CRect r(0, 0, 0, 0);
  // An empty text is measured as one space, which gives the height of a line; the width is then
  // reported as 0.
  m_dc->DrawText(text.IsEmpty() ? CString(" ") : text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
  m_dc->SelectObject(old);
  return CSize(text.IsEmpty() ? 0 : r.Width(), r.Height());
}

CSize TextMeasure::Wrapped(const CString& text, FontRole role, int width) {
  CFont* old = m_dc->SelectObject(&m_fonts.Font(role));
  CRect r(0, 0, width, 0);
  m_dc->DrawText(text.IsEmpty() ? CString(" ") : text, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
  m_dc->SelectObject(old);
  return CSize(r.Width(), r.Height());
}

void DrawStockIcon(CDC& dc, const CRect& rect, UINT icon) {
  COLORREF colour = RGB(0, 102, 204);
  const char* sign = "i";
  switch (icon) {
    case TD_ERROR_ICON:
      colour = RGB(204, 0, 0);
      sign = "x";
      break;
    case TD_WARNING_ICON:
      colour = RGB(230, 170, 0);
      sign = "!";
      break;
    case TD_QUESTION_ICON:
      sign = "?";
      break;
    case TD_SHIELD_ICON:
      colour = RGB(0, 120, 60);
      sign = "";
      break;
    default:
      break;
  }
  CBrush brush(colour);
  CBrush* oldBrush = dc.SelectObject(&brush);
  if (icon == TD_WARNING_ICON) {
    // A rect from (0, 0) to (32, 32) gives the points (16, 0), (32, 32) and (0, 32).
    const POINT triangle[] = {{(rect.left + rect.right) / 2, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    dc.Polygon(triangle, 3);
  } else {
    dc.Ellipse(&rect);
  }
  // The former brush must go back before the local one is destroyed at the end of the function.
  dc.SelectObject(oldBrush);
  CRect r = rect;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText(sign, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace toolkit
