/*
 * Edits centre and semi-axes of the selected ellipses in three stages. Typed numbers go into
 * m_values, Keep merges them into a pending geometry per ellipse, and OnApply writes the pending
 * geometries to the plot. Changing the selection runs Keep before Load, so edits of the former
 * selection survive.
 */
#include "plot/pages/EllipsePage.h"

#include <cmath>

#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/views/CompareDoubles.h"
#include "utilities/strings/OvString.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// The index order x, y, width, height is shared with m_values and the edit fields; the three must
// stay in step.
double& Quantity(EllipsePage::Geometry& g, int field) {
  switch (field) {
    case 0: return g.x;
    case 1: return g.y;
    case 2: return g.width;
    default: return g.height;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(EllipsePage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(12755, &EllipsePage::OnX)
  ON_EN_CHANGE(12756, &EllipsePage::OnY)
  ON_EN_CHANGE(12757, &EllipsePage::OnWidth)
  ON_EN_CHANGE(12758, &EllipsePage::OnHeight)
END_MESSAGE_MAP()

EllipsePage::EllipsePage(Plot2DImp* imp)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kEllipsePage)), m_imp(imp) {}

// A pending edit wins over the plot. Otherwise the extremes become semi-axes: a right extreme of 7
// with centre x 5 gives width 2.
EllipsePage::Geometry EllipsePage::GeometryOf(int n) const {
  auto it = m_pending.find(n);
  if (it != m_pending.end()) return it->second;
  Geometry g;
  // The plot reports the right and top extremes, not the semi-axes.
  double right = 0, top = 0;
  if (m_imp && m_imp->GetEllipse(n, right, top, g.x, g.y)) {
    g.width = right - g.x;
    g.height = top - g.y;
  }
  return g;
}

BOOL EllipsePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  Load();
  AddAnchor(12743, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void EllipsePage::Load() {
  for (auto& value : m_values) value.reset();
  if (!m_ellipses.empty()) {
    Geometry first = GeometryOf(m_ellipses.front());
    bool common[4] = {true, true, true, true};
    for (int n : m_ellipses) {
      Geometry g = GeometryOf(n);
      // A field is filled only when all selected ellipses hold exactly the same number; otherwise
      // its value stays unset and Keep leaves that quantity alone.
      for (int f = 0; f < 4; ++f) common[f] = common[f] && Quantity(g, f) == Quantity(first, f);
    }
    for (int f = 0; f < 4; ++f)
      if (common[f]) m_values[f] = Quantity(first, f);
  }
  if (m_hWnd == nullptr) return;
  // Setting the texts triggers OnField, which must not take them for typing.
  m_loading = true;
  for (int f = 0; f < 4; ++f)
    SetItemText(*this, kEllipseFields[f], m_values[f] ? Format("%g", *m_values[f]) : CString());
  m_loading = false;
  Unchanged();
}

void EllipsePage::OnField(int field) {
  if (m_loading) return;
  const CString text = ItemText(*this, kEllipseFields[field]);
  double value = 0;
  // Text that is empty or no number leaves the last value in place, and a number within the 2^-23
  // tolerance is no edit.
  if (text.IsEmpty() || !OvString::ToDouble(text, value)) return;
  if (m_values[field] && CompareDoubles(value, *m_values[field], std::ldexp(1.0, -23)) == 0) return;
  m_values[field] = value;
  Changed();
}

// The typed values join the pending geometry of every selected ellipse.
void EllipsePage::Keep() {
  if (!IsChanged()) return;
  // With x at 1 and 5 and a typed width of 2, both ellipses get width 2 and keep their own x.
  for (int n : m_ellipses) {
    Geometry g = GeometryOf(n);
    for (int f = 0; f < 4; ++f)
      if (m_values[f]) Quantity(g, f) = *m_values[f];
    m_pending[n] = g;
  }
}

void EllipsePage::SetEllipses(const std::vector<int>& ellipses) {
  // Must come before m_ellipses is replaced, as the typed values belong to the old selection. The
  // changed state is read before Load, which resets it.
  Keep();
  const bool changed = IsChanged() || !m_pending.empty();
  m_ellipses = ellipses;
  Load();
  // Edits of the ellipses selected before still wait for Apply.
  if (changed) Changed();
}

BOOL EllipsePage::OnApply() {
  if (IsChanged()) {
    Keep();
    for (const auto& [n, g] : m_pending)
      if (m_imp) m_imp->SetEllipse(n, g.width, g.height, g.x, g.y, nullptr);
    // A smaller or moved ellipse may leave room the scales no longer need:
    // the data's ranges are found again.
    if (m_imp && !m_pending.empty()) m_imp->ClearDataRanges();
    // Once written, the plot is again the source for GeometryOf.
    m_pending.clear();
  }
  return OvPropertyPage::OnApply();
}
