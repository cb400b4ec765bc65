/*
 * Provides the colour controls and the slider, and lays out, hit-tests and draws a popup made of a
 * colour grid and button rows. One layout serves both hit-testing and drawing, so what is
 * highlighted is what a click chooses. The grid's cells are known by their index in the standard
 * colour table, and its size, cell rectangles and hit test all derive from that index. Choosing a
 * colour or a slider position stores the value first and then executes the control, so the owner
 * can read the new value while it is being notified.
 */
#include "platform/toolkit/commandbars/XTPControlColor.h"

#include <algorithm>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/window/CDC.h"

IMPLEMENT_DYNCREATE(CXTPControlButtonColor, CXTPControlButton)
IMPLEMENT_DYNCREATE(CXTPControlPopupColor, CXTPControlPopup)
IMPLEMENT_DYNCREATE(CXTPControlColorSelector, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlSlider, CXTPControl)

namespace {

const COLORREF kHotFill = RGB(255, 226, 148), kHotFrame = RGB(229, 195, 101), kCellFrame = RGB(128, 128, 128);

}  // namespace

// The source may be of another class: the base part is copied all the same, and the colour fields
// only when the source has them. The other Copy overrides here work the same way.
void CXTPControlButtonColor::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlButton::Copy(from, recursive);
  if (auto* other = dynamic_cast<CXTPControlButtonColor*>(from)) {
    m_colour = other->m_colour;
    m_showColour = other->m_showColour;
  }
}

void CXTPControlButtonColor::DrawRow(CDC& dc, const CRect& row, bool hot) const {
  // A disabled row gets no highlight even when the pointer is over it.
  if (hot && GetEnabled()) {
    dc.FillSolidRect(&row, kHotFill);
    dc.Draw3dRect(&row, kHotFrame, kHotFrame);
  }
  const int side = 14;
  if (m_showColour) {
    // The square is centred in the row's height: in a row 22 high it starts (22 - 14) / 2 = 4
    // below the top and ends at 18.
    const CRect square(row.left + 4, row.top + (row.Height() - side) / 2, row.left + 4 + side,
                       row.top + (row.Height() - side) / 2 + side);
    dc.FillSolidRect(&square, m_colour);
    dc.Draw3dRect(&square, kCellFrame, kCellFrame);
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  CRect text = row;
  // The text starts 4 + 14 + 6 = 24 from the left whether or not a square is drawn, so captions of
  // rows with and without one line up.
  text.left += 4 + side + 6;
  dc.DrawText(GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
}

// As a split button its main part executes on a click instead of opening the popup.
CXTPControlPopupColor::CXTPControlPopupColor() { SetTypeInternal(xtpControlSplitButtonPopup); }

void CXTPControlPopupColor::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlPopup::Copy(from, recursive);
  if (auto* other = dynamic_cast<CXTPControlPopupColor*>(from)) m_colour = other->m_colour;
}

CXTPControlColorSelector::CXTPControlColorSelector() { SetTypeInternal(xtpControlCustom); }

// The order of the table is what gives a cell index its meaning, so moving an entry changes which
// colour an index chooses. It is built on the first call and shared by all selectors.
const std::vector<COLORREF>& CXTPControlColorSelector::StandardColors() {
  // Eight columns of five rows, row by row.
  static const std::vector<COLORREF> colours = {
      RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
      RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
      RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
      RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
      RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
      RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
      RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
      RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
  };
  return colours;
}

CSize CXTPControlColorSelector::GetGridSize() {
  const int count = static_cast<int>(StandardColors().size());
  // Rounds up so that a part-filled last row still gets its height: with eight columns, 40 colours
  // give 47 / 8 = 5 rows and 41 would give 6.
  const int rows = (count + kColumns - 1) / kColumns;
  return CSize(2 * kMargin + kColumns * kCellSize, 2 * kMargin + rows * kCellSize);
}

CRect CXTPControlColorSelector::GetCellRect(int index) {
  if (index < 0 || index >= static_cast<int>(StandardColors().size())) return CRect(0, 0, 0, 0);
  // With eight columns, index 10 falls in column 2 of row 1, both counted from 0. The result is
  // relative to the grid's own corner, so callers have to shift it to where the grid stands.
  const int x = kMargin + (index % kColumns) * kCellSize, y = kMargin + (index / kColumns) * kCellSize;
  return CRect(x, y, x + kCellSize, y + kCellSize);
}

int CXTPControlColorSelector::CellAt(CPoint point) {
  // Needed before dividing: integer division rounds towards zero, so a point just inside the
  // margin would otherwise count as column 0 or row 0.
  if (point.x < kMargin || point.y < kMargin) return -1;
  const int column = (point.x - kMargin) / kCellSize, row = (point.y - kMargin) / kCellSize;
  // Without this test a point right of the last column would be taken for the first cell of the
  // next row. Points below the last row are caught by the index test.
  if (column >= kColumns) return -1;
  const int index = row * kColumns + column;
  return index < static_cast<int>(StandardColors().size()) ? index : -1;
}

void CXTPControlColorSelector::DrawGrid(CDC& dc, const CRect& grid, int hotCell) const {
  const auto& colours = StandardColors();
  for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
    CRect cell = GetCellRect(i);
    cell.OffsetRect(grid.left, grid.top);
    // The highlight takes precedence over the black frame of the chosen colour. In a disabled grid
    // no cell lights up, but the chosen one keeps its frame.
    if (i == hotCell && GetEnabled()) {
      dc.FillSolidRect(&cell, kHotFill);
      dc.Draw3dRect(&cell, kHotFrame, kHotFrame);
    } else if (colours[static_cast<std::size_t>(i)] == m_colour) {
      dc.Draw3dRect(&cell, RGB(0, 0, 0), RGB(0, 0, 0));
    }
    CRect swatch = cell;
    // The inset leaves a ring of the cell uncovered, where the highlight or the chosen frame
    // remains visible around the swatch.
    swatch.DeflateRect(3, 3);
    dc.FillSolidRect(&swatch, colours[static_cast<std::size_t>(i)]);
    dc.Draw3dRect(&swatch, kCellFrame, kCellFrame);
  }
}

bool CXTPControlColorSelector::ChooseEntry(int index) {
  const auto& colours = StandardColors();
  if (!GetEnabled() || index < 0 || index >= static_cast<int>(colours.size())) return false;
  m_colour = colours[static_cast<std::size_t>(index)];
  OnExecute();
  return true;
}

void CXTPControlColorSelector::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControl::Copy(from, recursive);
  if (auto* other = dynamic_cast<CXTPControlColorSelector*>(from)) m_colour = other->m_colour;
}

CXTPControlSlider::CXTPControlSlider() { SetTypeInternal(xtpControlCustom); }

// The limits may come in either order: 10 and 0 give the range 0 to 10, and a position of 25 is
// pulled back to 10. Keeping low at or below high is also what std::clamp requires.
void CXTPControlSlider::SetRange(int low, int high) {
  m_low = std::min(low, high);
  m_high = std::max(low, high);
  m_pos = std::clamp(m_pos, m_low, m_high);
}

void CXTPControlSlider::SetPos(int position) { m_pos = std::clamp(position, m_low, m_high); }

// Executes on each call, even if the position has not changed; the scroll code plays no part.
void CXTPControlSlider::OnScroll(UINT, int position) {
  SetPos(position);
  OnExecute();
}

bool CXTPControlSlider::ChooseEntry(int index) {
  // The index is the position itself, not a count from the low end. A value outside the range is
  // refused here rather than clamped: in a range of 10 to 20, 5 returns false, while SetPos would
  // settle on 10.
  if (!GetEnabled() || index < m_low || index > m_high) return false;
  OnScroll(4 /* SB_THUMBPOSITION */, index);
  return true;
}

void CXTPControlSlider::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControl::Copy(from, recursive);
  if (auto* other = dynamic_cast<CXTPControlSlider*>(from)) {
    m_low = other->m_low;
    m_high = other->m_high;
    m_pos = other->m_pos;
  }
}

// For id 7 without a caption, at 30 in a range of 0 to 100, this gives "custom 7 slider 30 of
// 0-100".
std::string CXTPControlSlider::Describe() const {
  return CXTPControl::Describe() + " slider " + std::to_string(m_pos) + " of " + std::to_string(m_low) + "-" +
         std::to_string(m_high);
}

namespace {

// Decides which controls the popup layout has room for: visible grids and colour buttons. Others
// are passed over and leave no gap.
bool TakesPlaceInColorPopup(CXTPControl* c) {
  return c != nullptr && c->IsVisible() &&
         (dynamic_cast<CXTPControlColorSelector*>(c) != nullptr || dynamic_cast<CXTPControlButtonColor*>(c) != nullptr);
}

}  // namespace

// One visible colour grid is enough, whatever else the popup holds; a hidden grid does not count.
bool XTPIsColorPopup(CXTPPopupBar& popup) {
  CXTPControls* controls = popup.GetControls();
  for (int i = 0; controls != nullptr && i < controls->GetCount(); ++i)
    if (controls->GetAt(i)->IsVisible() && dynamic_cast<CXTPControlColorSelector*>(controls->GetAt(i)) != nullptr)
      return true;
  return false;
}

XTPColorPopupLayout XTPLayoutColorPopup(CXTPPopupBar& popup) {
  XTPColorPopupLayout layout;
  CXTPControls* controls = popup.GetControls();
  // The popup is never narrower than the grid, but a larger width set on the bar is kept and
  // applies to every place.
  const int width = std::max<int>(CXTPControlColorSelector::GetGridSize().cx, popup.GetWidth());
  int y = 0;
  for (int i = 0; controls != nullptr && i < controls->GetCount(); ++i) {
    CXTPControl* c = controls->GetAt(i);
    if (!TakesPlaceInColorPopup(c)) continue;
    const int height = dynamic_cast<CXTPControlColorSelector*>(c) != nullptr ? CXTPControlColorSelector::GetGridSize().cy
                                                                            : static_cast<int>(kXTPColorPopupRowHeight);
    // The places are stacked without gaps, each starting where the last one ended. They hold plain
    // pointers to the controls, so a layout must be made again once the popup's list has changed.
    layout.places.push_back({c, CRect(0, y, width, y + height)});
    y += height;
  }
  layout.size = CSize(width, y);
  return layout;
}

XTPColorPopupHit XTPHitColorPopup(const XTPColorPopupLayout& layout, CPoint point) {
  XTPColorPopupHit hit;
  for (const XTPColorPopupLayout::Place& place : layout.places) {
    // PtInRect leaves out the bottom edge, so a point on the border between two places belongs to
    // the lower one.
    if (!place.rect.PtInRect(point)) continue;
    if (dynamic_cast<CXTPControlColorSelector*>(place.control) != nullptr) {
      hit.cell = CXTPControlColorSelector::CellAt(CPoint(point.x - place.rect.left, point.y - place.rect.top));
      // The grid's margin, or the space beside it in a wider popup, belongs to no colour, so it
      // counts as a miss instead of a hit on the grid as a whole.
      if (hit.cell < 0) return XTPColorPopupHit{};
    }
    hit.control = place.control;
    return hit;
  }
  return hit;
}

void XTPDrawColorPopup(CDC& dc, const XTPColorPopupLayout& layout, const XTPColorPopupHit& hot) {
  const CRect all(0, 0, layout.size.cx, layout.size.cy);
  dc.FillSolidRect(&all, RGB(255, 255, 255));
  for (const XTPColorPopupLayout::Place& place : layout.places) {
    if (auto* grid = dynamic_cast<CXTPControlColorSelector*>(place.control)) {
      // Index -1 equals no cell, so a grid that is not under the pointer is drawn without a
      // highlight.
      grid->DrawGrid(dc, place.rect, hot.control == grid ? hot.cell : -1);
    } else if (auto* button = dynamic_cast<CXTPControlButtonColor*>(place.control)) {
      button->DrawRow(dc, place.rect, hot.control == button);
    }
  }
}
