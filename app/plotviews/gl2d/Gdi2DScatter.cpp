/*
 * Reads x and y from the table of a 3D plot, turns them into pixel centres for drawing, and turns
 * a mouse position or rectangle back into point numbers. The data class passes each question on to
 * the table and answers as an empty plot when there is none. The drawable item sends each pair
 * through the axis, and drawing and searching rest on the same centre, so they agree on where a
 * symbol is. A point keeps its table index throughout, and the marking handler is asked by that
 * index too.
 */
#include "app/plotviews/gl2d/Gdi2DScatter.h"

#include <algorithm>
#include <cmath>

#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/base/Interval.h"
#include "glplot/draw/GLContext.h"
#include "glplot/tools/MarkingDataHandler.h"

namespace {

// Must stay equal to kMissing3D in DataSeriesPlot3DData.cpp, because GetValue finds missing points
// by exact comparison.
constexpr float kScatterMissing = -99.0f;

}  // namespace

Gdi2DScatterData::Gdi2DScatterData(const boost::shared_ptr<DataSeriesPlot3DData>& table) : table_(table) {}

unsigned Gdi2DScatterData::size() const { return table_ ? table_->size() : 0; }

// Leaves x and y untouched when it returns false. The z value is not looked at, so a point missing
// only there is still shown.
bool Gdi2DScatterData::GetValue(unsigned index, float& x, float& y) const {
  if (!table_ || index >= table_->size()) return false;
  const float vx = table_->GetXVal(index), vy = table_->GetYVal(index);
  if (vx == kScatterMissing || vy == kScatterMissing) return false;
  x = vx;
  y = vy;
  return true;
}

bool Gdi2DScatterData::HasAnyPointLabels() const { return table_ && table_->HasAnyLabels(); }
std::string Gdi2DScatterData::GetPointLabel(unsigned index) { return table_ ? table_->GetLabel(index) : std::string(); }
bool Gdi2DScatterData::HasLabel(unsigned index) const { return table_ && table_->HasLabel(index); }
std::string Gdi2DScatterData::GetValueTitle(unsigned index) {
  return table_ ? table_->GetValueTitle(index) : std::string();
}

// The handler calls back into this item through a captured this; the scoped connection ends that
// when the item is destroyed.
Gdi2DScatterItem::Gdi2DScatterItem(const boost::shared_ptr<Gdi2DScatterData>& data,
                                   const boost::shared_ptr<OvPlot::MarkingDataHandler>& marking)
    : data_(data), marking_(marking) {
  // New marks are shown at once.
  if (marking_) markedConnection_ = marking_->MarkedPointsChanged.connect([this](const auto&) { RedrawNeeded(); });
}

void Gdi2DScatterItem::DrawToGLContext(OvPlot::GLContext& context, const OvPlot::OvRectF& plotArea,
                                       const boost::shared_ptr<OvPlot::GLAxis2D>& axis,
                                       const boost::shared_ptr<OvPlot::Plot2DLabels>&) {
  if (!data_ || !axis) return;
  context.SetPolygonMode(OvPlot::SymbolDrawStyleEnum::SymbolDrawStyle(0));
  // Marked symbols come last, so that they stay on top.
  for (int pass = 0; pass < 2; ++pass) {
    const bool marked = pass == 1;
    context.SetColor(marked ? kMarkedColour : kSymbolColour, 1.0f);
    for (unsigned i = 0; i < data_->size(); ++i) {
      // Without a marking handler every point counts as unmarked and is drawn in the first pass.
      if ((marking_ && marking_->IsMarked(i)) != marked) continue;
      float vx = 0, vy = 0, px = 0, py = 0;
      if (!data_->GetValue(i, vx, vy) || !axis->GetPixel(plotArea, OvPlot::OvPointF(vx, vy), px, py)) continue;
      context.DrawRectangle(OvPlot::OvRectF(px - kSymbolSide / 2, py - kSymbolSide / 2, kSymbolSide, kSymbolSide));
    }
  }
}

// The first usable point replaces the 0 to 1 default instead of widening it: x values 5 and 8 give
// 5 to 8, not 0 to 8. The default remains only when no point has a value.
std::vector<OvPlot::Interval> Gdi2DScatterItem::GetBoundingRange() {
  OvPlot::Interval x(0, 1), y(0, 1);
  bool any = false;
  for (unsigned i = 0; data_ && i < data_->size(); ++i) {
    float vx = 0, vy = 0;
    if (!data_->GetValue(i, vx, vy)) continue;
    if (!any) {
      x = OvPlot::Interval(vx, vx);
      y = OvPlot::Interval(vy, vy);
      any = true;
      continue;
    }
    x = OvPlot::Interval(std::min(x.min, vx), std::max(x.max, vx));
    y = OvPlot::Interval(std::min(y.min, vy), std::max(y.max, vy));
  }
  return {x, y};
}

void Gdi2DScatterItem::GetPoints(const OvPlot::OvRectF& plotArea, const OvPlot::OvPointF& point,
                                 const boost::shared_ptr<OvPlot::GLAxis2D>& axis,
                                 std::vector<unsigned>& indexes) const {
  // A click at x = 100 searches 96.5 to 103.5, the width of a symbol centred there.
  const float half = kSymbolSide / 2;
  GetPoints(plotArea, OvPlot::OvRectF(point.x - half, point.y - half, kSymbolSide, kSymbolSide), axis, indexes);
}

void Gdi2DScatterItem::GetPoints(const OvPlot::OvRectF& plotArea, const OvPlot::OvRectF& selection,
                                 const boost::shared_ptr<OvPlot::GLAxis2D>& axis,
                                 std::vector<unsigned>& indexes) const {
  if (!data_ || !axis) return;
  for (unsigned i = 0; i < data_->size(); ++i) {
    float vx = 0, vy = 0, px = 0, py = 0;
    if (!data_->GetValue(i, vx, vy) || !axis->GetPixel(plotArea, OvPlot::OvPointF(vx, vy), px, py)) continue;
    // Edges count as inside. The second half leaves out points whose centre lies outside the plot
    // area, even if the selection reaches beyond it. Hits are appended, so indexes keeps what it
    // already held.
    if (px >= selection.Left() && px <= selection.Right() && py >= selection.Top() && py <= selection.Bottom() &&
        px >= plotArea.Left() && px <= plotArea.Right() && py >= plotArea.Top() && py <= plotArea.Bottom())
      indexes.push_back(i);
  }
}
