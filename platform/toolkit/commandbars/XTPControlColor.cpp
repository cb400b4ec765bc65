#include "platform/toolkit/commandbars/XTPControlColor.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPControlButtonColor, CXTPControlButton)
IMPLEMENT_DYNCREATE(CXTPControlPopupColor, CXTPControlPopup)
IMPLEMENT_DYNCREATE(CXTPControlColorSelector, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlSlider, CXTPControl)

void CXTPControlButtonColor::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlButton::Copy(from, recursive);
  if (auto* other = dynamic_cast<CXTPControlButtonColor*>(from)) m_colour = other->m_colour;
}

CXTPControlPopupColor::CXTPControlPopupColor() { SetTypeInternal(xtpControlSplitButtonPopup); }

void CXTPControlPopupColor::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlPopup::Copy(from, recursive);
  if (auto* other = dynamic_cast<CXTPControlPopupColor*>(from)) m_colour = other->m_colour;
}

CXTPControlColorSelector::CXTPControlColorSelector() { SetTypeInternal(xtpControlCustom); }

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

void CXTPControlSlider::SetRange(int low, int high) {
  m_low = std::min(low, high);
  m_high = std::max(low, high);
  m_pos = std::clamp(m_pos, m_low, m_high);
}

void CXTPControlSlider::SetPos(int position) { m_pos = std::clamp(position, m_low, m_high); }

void CXTPControlSlider::OnScroll(UINT, int position) {
  SetPos(position);
  OnExecute();
}

bool CXTPControlSlider::ChooseEntry(int index) {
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

std::string CXTPControlSlider::Describe() const {
  return CXTPControl::Describe() + " slider " + std::to_string(m_pos) + " of " + std::to_string(m_low) + "-" +
         std::to_string(m_high);
}
