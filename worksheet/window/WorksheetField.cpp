#include "worksheet/window/WorksheetField.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "winframework/colors/StandardColor.h"

VWS_UpdateControlTag VWS_UpdateControl;

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

COLORREF WorksheetBlend(COLORREF a, COLORREF b, int weight) {
  auto channel = [&](int shift) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    return static_cast<COLORREF>(std::min(255, (weight * ca + (255 - weight) * cb) / 255)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

// ---- pens ----

WorksheetButtonPens::~WorksheetButtonPens() { DealocatePens(); }

void WorksheetButtonPens::DealocatePens() {
  delete m_shadowPen;
  delete m_highlightPen;
  delete m_facePen;
  m_shadowPen = m_highlightPen = m_facePen = nullptr;
}

void WorksheetButtonPens::SetPens(COLORREF shadow, COLORREF face, COLORREF highlight) {
  DealocatePens();
  m_shadow = shadow;
  m_face = face;
  m_highlight = highlight;
  m_shadowPen = new CPen(PS_SOLID, 1, shadow);
  m_highlightPen = new CPen(PS_SOLID, 1, highlight);
  m_facePen = new CPen(PS_SOLID, 1, face);
}

// ---- WorksheetField ----

WorksheetField::WorksheetField(int column, int row, const char* text, int x, int y, int width, int height)
    : m_width(width), m_height(height), m_x(x), m_y(y), m_column(column), m_row(row), m_text(text ? text : "") {}

WorksheetField& WorksheetField::operator=(const WorksheetField& other) {
  if (this == &other) return *this;
  m_text = other.m_text;
  m_font = other.m_font;
  m_adjustment = other.m_adjustment;
  m_horizontal = other.m_horizontal;
  m_vertical = other.m_vertical;
  m_selected = other.m_selected;
  m_active = other.m_active;
  m_textHeight = other.m_textHeight;
  m_textColor = other.m_textColor;
  m_marked = other.m_marked;
  return *this;
}

void WorksheetField::GetFieldRect(CRect* rect) const {
  rect->SetRect(m_x, m_y, m_x + m_width - 1, m_y + m_height - 1);
}

bool WorksheetField::MayDraw() {
  if (!m_visible || VWS_UpdateControl.bNoUpdates) return false;
  if (!VWS_UpdateControl.bDrawNow) {
    m_pending = true;
    return false;
  }
  return true;
}

void WorksheetField::Redraw(CWnd* window) {
  if (!m_visible || VWS_UpdateControl.bNoUpdates) return;
  if (!VWS_UpdateControl.bDrawNow) {
    m_pending = true;
    return;
  }
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return;
  CClientDC dc(window);
  Show(&dc);
}

void WorksheetField::SetData(const char* text, CWnd* window) {
  m_text = text ? text : "";
  Redraw(window);
}

void WorksheetField::SetActive(bool active, CWnd* window) {
  if (active == m_active && !m_pending) return;
  m_active = active;
  Redraw(window);
}

void WorksheetField::SetState(bool selected, int borderFlags, CWnd* window) {
  if (selected == m_selected && borderFlags == m_borderFlags) return;
  m_selected = selected;
  m_borderFlags = borderFlags;
  Redraw(window);
}

void WorksheetField::SetVisibility(bool visible) {
  m_selected = false;
  m_active = false;
  m_visible = visible;
  if (visible && !VWS_UpdateControl.bNoUpdates && !VWS_UpdateControl.bDrawNow) m_pending = true;
}

void WorksheetField::MoveField(const CRect& rect, CWnd* window) {
  m_x = rect.left;
  m_y = rect.top;
  m_width = rect.Width();
  m_height = rect.Height();
  Redraw(window);
}

bool WorksheetField::CanShowAllText(CDC* dc, bool* fitsWidth) {
  CFont* font = CFont::FromHandle(StandardFont::GetFont(m_font));
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  const CSize size = dc->GetTextExtent(m_text);
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  if (old) dc->SelectObject(old);
  const bool fits = size.cx < m_width - 3;
  if (fitsWidth) *fitsWidth = fits;
  return fits && metrics.tmHeight < m_height;
}

void WorksheetField::DoPendingUpdates(CDC* dc) {
  if (!m_pending) return;
  m_pending = false;
  Show(dc);
}

void WorksheetField::ShowBase(CDC* dc, COLORREF background) {
  CFont* font = CFont::FromHandle(StandardFont::GetFont(m_font));
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  const CSize textSize = dc->GetTextExtent(m_text);
  if (m_textHeight == 0) {
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    m_textHeight = static_cast<int>(metrics.tmHeight);
  }
  int offset = 0;
  if (m_adjustment == FieldDef::AdjustLeft) {
    offset = 4;
  } else if (m_adjustment == FieldDef::AdjustRight || m_adjustment == FieldDef::AdjustCenter) {
    const int reserved = m_type == FieldDef::ComboField ? WorksheetCell::GetDropDownWidth()
                         : m_type == FieldDef::DropDownButtonField ? WorksheetButton::GetDropDownWidth()
                                                                  : 0;
    offset = m_adjustment == FieldDef::AdjustCenter ? (m_width - reserved - textSize.cx - 1) / 2
                                                    : m_width - reserved - textSize.cx - 5;
    offset = std::max(offset, 4);
  }
  const int vertical = std::max(0, (m_height - m_textHeight - 1) / 2);
  COLORREF textColor = m_textColor;
  if (m_marked) {
    const COLORREF orange = StandardColor::GetColorOrange();
    background = WorksheetBlend(background, orange, 127);
    textColor = WorksheetBlend(textColor, orange, 127);
  }
  const COLORREF oldBk = dc->SetBkColor(background);
  const COLORREF oldText = dc->SetTextColor(textColor);
  const CRect whole(m_x, m_y, m_x + m_width, m_y + m_height);
  dc->ExtTextOut(m_x + offset, m_y + vertical, ETO_OPAQUE | ETO_CLIPPED, &whole, m_text);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBk);
  if (oldFont) dc->SelectObject(oldFont);

  // Grid lines: bottom, then right; a thick line is drawn from its middle.
  CPen* oldPen = dc->SelectObject(CPen::FromHandle(StandardPen::GetPen(m_horizontal)));
  if (m_horizontal == StandardPen::Thick) {
    dc->MoveTo(m_x + m_width / 2, m_y + m_height - 1);
    dc->LineTo(m_x, m_y + m_height - 1);
    dc->MoveTo(m_x + m_width / 2 - 1, m_y + m_height - 1);
    dc->LineTo(m_x + m_width - 1, m_y + m_height - 1);
  } else {
    dc->MoveTo(m_x, m_y + m_height - 1);
    dc->LineTo(m_x + m_width, m_y + m_height - 1);
  }
  if (m_vertical != m_horizontal) dc->SelectObject(CPen::FromHandle(StandardPen::GetPen(m_vertical)));
  if (m_vertical == StandardPen::Thick) {
    dc->MoveTo(m_x + m_width - 1, m_y + m_height / 2);
    dc->LineTo(m_x + m_width - 1, m_y);
    dc->MoveTo(m_x + m_width - 1, m_y + m_height / 2 - 1);
    dc->LineTo(m_x + m_width - 1, m_y + m_height - 1);
  } else {
    dc->MoveTo(m_x + m_width - 1, m_y);
    dc->LineTo(m_x + m_width - 1, m_y + m_height);
  }

  // Focus outline and selection edges.
  const bool focused = m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr && CWnd::GetFocus() == m_owner;
  if (focused) dc->SelectStockObject(BLACK_PEN);
  else dc->SelectObject(CPen::FromHandle(StandardPen::GetPen(StandardPen::LightGray)));
  if (m_active) {
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Rectangle(m_x, m_y, m_x + m_width - 1, m_y + m_height - 1);
    dc->Rectangle(m_x + 1, m_y + 1, m_x + m_width - 2, m_y + m_height - 2);
    if (oldBrush) dc->SelectObject(oldBrush);
  }
  const int right = (m_borderFlags & 8) ? m_width - 1 : m_width;
  const int bottom = (m_borderFlags & 2) ? m_height - 1 : m_height;
  if (m_borderFlags & 1) {
    dc->MoveTo(m_x, m_y);
    dc->LineTo(m_x + right, m_y);
  }
  if (m_borderFlags & 2) {
    dc->MoveTo(m_x, m_y + m_height - 2);
    dc->LineTo(m_x + right, m_y + m_height - 2);
  }
  if (m_borderFlags & 4) {
    dc->MoveTo(m_x, m_y);
    dc->LineTo(m_x, m_y + bottom);
  }
  if (m_borderFlags & 8) {
    dc->MoveTo(m_x + m_width - 2, m_y);
    dc->LineTo(m_x + m_width - 2, m_y + bottom);
  }
  if (oldPen) dc->SelectObject(oldPen);
}

// ---- WorksheetCell ----

WorksheetCell::WorksheetCell(int column, int row, const char* text, int x, int y, int width, int height)
    : WorksheetField(column, row, text, x, y, width, height), m_background(kBlue) {}

WorksheetCell& WorksheetCell::operator=(const WorksheetCell& other) {
  WorksheetField::operator=(other);
  m_background = other.m_background;
  m_type = other.m_type;
  return *this;
}

void WorksheetCell::SetCellProperties(const FieldDef* def, CWnd* window) {
  if (def == nullptr) return;
  const bool changed = def->GetType() != m_type || def->IsMarked() != m_marked || def->GetFont() != m_font ||
                       def->GetAdjustment() != m_adjustment || def->GetColor() != m_background ||
                       def->GetTextColor() != m_textColor || def->GetHorizontalLineStyle() != m_horizontal ||
                       def->GetVerticalLineStyle() != m_vertical;
  m_type = def->GetType();
  m_marked = def->IsMarked();
  if (def->GetFont() != m_font) SetFont(def->GetFont());
  m_adjustment = def->GetAdjustment();
  m_background = static_cast<COLORREF>(def->GetColor());
  m_textColor = static_cast<COLORREF>(def->GetTextColor());
  m_horizontal = def->GetHorizontalLineStyle();
  m_vertical = def->GetVerticalLineStyle();
  if (changed) Redraw(window);
}

void WorksheetCell::Show(CDC* dc) {
  if (!MayDraw()) return;
  m_pending = false;
  if (m_active && m_type == FieldDef::ComboField) return;  // the combo box covers it
  const COLORREF background =
      (m_active || !m_selected) ? m_background : WorksheetBlend(m_background, GetSysColor(COLOR_HIGHLIGHT), 127);
  ShowBase(dc, background);
  if (m_type == FieldDef::ComboField) {
    // The drop-down mark at the right edge.
    const int w = GetDropDownWidth(), h = std::min(GetDropDownHeight(), m_height - 1);
    CRect mark(m_x + m_width - w - 1, m_y, m_x + m_width - 1, m_y + h);
    dc->DrawFrameControl(&mark, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    return;
  }
  bool fitsWidth = true;
  CanShowAllText(dc, &fitsWidth);
  if (!fitsWidth) {
    COLORREF c = 0;
    if (CPen* vertical = CPen::FromHandle(StandardPen::GetPen(m_vertical))) c = vertical->m_color;
    const COLORREF m = WorksheetBlend(background, c, 127);
    const int x0 = m_x + m_width - 2, y0 = m_y;
    for (int i = 0; i <= 4; ++i) dc->SetPixel(x0 - i, y0, c);
    dc->SetPixel(x0, y0 + 1, c);
    dc->SetPixel(x0 - 1, y0 + 1, c);
    dc->SetPixel(x0 - 2, y0 + 1, m);
    dc->SetPixel(x0, y0 + 2, c);
    dc->SetPixel(x0 - 1, y0 + 2, m);
    dc->SetPixel(x0, y0 + 3, c);
    dc->SetPixel(x0, y0 + 4, c);
  }
}

// ---- WorksheetButton ----

WorksheetButton::WorksheetButton(int column, int row, const char* text, int x, int y, int width, int height,
                                 WorksheetButtonPens* pens)
    : WorksheetField(column, row, text, x, y, width, height), m_pens(pens) {
  m_adjustment = FieldDef::AdjustCenter;
  m_font = StandardFont::Message;
}

bool WorksheetButton::HitMenuButton(CPoint p) const {
  return m_x + m_width - 18 <= p.x && p.x < m_x + m_width && m_y <= p.y && p.y < m_y + m_height;
}

void WorksheetButton::Show(CDC* dc) {
  if (!MayDraw()) return;
  m_pending = false;
  const COLORREF background = m_selected ? m_pens->ShadowColor() : m_pens->FaceColor();
  ShowBase(dc, background);
  CPen* old = dc->SelectObject(m_selected ? m_pens->FacePen() : m_pens->HighlightPen());
  dc->MoveTo(m_x, m_y + m_height - 2);
  dc->LineTo(m_x, m_y);
  dc->LineTo(m_x + m_width - 1, m_y);
  if (m_active) {
    dc->MoveTo(m_x + 1, m_y + m_height - 3);
    dc->LineTo(m_x + 1, m_y + 1);
    dc->LineTo(m_x + m_width - 2, m_y + 1);
  }
  dc->SelectObject(m_selected ? m_pens->HighlightPen() : m_pens->ShadowPen());
  dc->MoveTo(m_x, m_y + m_height - 2);
  dc->LineTo(m_x + m_width - 2, m_y + m_height - 2);
  dc->LineTo(m_x + m_width - 2, m_y);
  if (m_active) {
    dc->MoveTo(m_x + 2, m_y + m_height - 3);
    dc->LineTo(m_x + m_width - 3, m_y + m_height - 3);
    dc->LineTo(m_x + m_width - 3, m_y + 1);
  }
  if (old) dc->SelectObject(old);
  if (m_type == FieldDef::DropDownButtonField) DrawArrow(dc);
}

void WorksheetButton::DrawArrow(CDC* dc) {
  CRect area(m_x + m_width - 18, m_y + 3, m_x + m_width - 2, m_y + m_height - 3);
  CRect clip(m_x + 2, m_y + 2, m_x + m_width - 2, m_y + m_height - 2);
  area.IntersectRect(&area, &clip);
  dc->FillSolidRect(&area, m_selected ? m_pens->ShadowColor() : m_pens->FaceColor());
  if (m_width > 18) {
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen* old = dc->SelectObject(&shadow);
    dc->MoveTo(m_x + m_width - 18, m_y + 3);
    dc->LineTo(m_x + m_width - 18, m_y + m_height - 4);
    dc->SelectObject(&light);
    dc->MoveTo(m_x + m_width - 17, m_y + 3);
    dc->LineTo(m_x + m_width - 17, m_y + m_height - 4);
    dc->SelectObject(old);
  }
  const int e = m_x + (m_width >= 15 ? m_width - 10 : 5);
  const int g = m_y + m_height / 2 + 1;
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  dc->SetPixel(e, g, text);
  for (int row = 1; row <= 3; ++row)
    for (int dx = -row; dx <= row; ++dx) dc->SetPixel(e + dx, g - row, text);
}
