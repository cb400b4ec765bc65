/*
 * Finds what lies under a window point by drawing named objects in OpenGL's selection mode. Select
 * runs one pass as begin, draw and end, then hands the hit count to ProcessHits; subclasses supply
 * the drawing and may read the records in their own way. The buffer, hit count and pick size
 * belong to the selector and carry over to its next pass. Plot3D::GetArea turns the nearest name
 * into a plot part and falls back on the rectangles of legend, header and footer.
 */
#include "glplot/plots/GLSelector.h"

#include "glplot/axes/GLAxis3D.h"
#include "glplot/base/OvGeometry.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <utility>

namespace OvPlot {

namespace {

constexpr int kInitialBuffer = 4000;
// Far beyond any plot: a pass that still overflows reports nothing.
constexpr std::size_t kLargestBuffer = std::size_t(1) << 26;

}  // namespace

GLSelector::GLSelector(Camera* camera) : buffer_(kInitialBuffer), camera_(camera) {}

GLSelector::~GLSelector() = default;

// The select buffer must be set before GL_SELECT is entered, and glInitNames is ignored outside
// that mode. The pick matrix goes onto the cleared projection ahead of the camera's, so that it
// narrows the view to the pick region.
void GLSelector::BeginSelection(float x, float y) {
  glSelectBuffer(GLsizei(buffer_.size()), buffer_.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  int viewport[4];
  camera_->GetViewport(viewport);
  gluPickMatrix(x, y, pickWidth_, pickHeight_, viewport);
  camera_->LoadProjectionMatrix(false);
  camera_->LoadModelViewMatrix(true);
}

void GLSelector::EndSelection(float, float) {
  glFlush();
  // Leaving selection mode returns the number of records, or -1 when the buffer overflowed.
  hits_ = glRenderMode(GL_RENDER);
}

void GLSelector::Select(float x, float y) {
  for (;;) {
    BeginSelection(x, y);
    DrawObjects();
    EndSelection(x, y);
    // From 4000 entries the buffer can double 14 times, to 65536000; one more step would pass the
    // limit, and ProcessHits then receives -1.
    if (hits_ >= 0 || buffer_.size() * 2 > kLargestBuffer) break;
    buffer_.assign(buffer_.size() * 2, 0u);
  }
  ProcessHits(hits_);
}

void GLSelector::SelectArea(const OvRectF& rect) {
  // The new pick size stays in force for later Select calls.
  pickWidth_ = rect.Width();
  pickHeight_ = rect.Height();
  Select(rect.Left() + rect.Width() / 2, rect.Top() + rect.Height() / 2);
}

void GLSelector::ProcessHits(int hits) {
  selected_ = -1;
  if (hits <= 0) return;
  // Every name drawer keeps one name on the stack: four entries a record.
  unsigned best = 0;
  // The record with the smallest minimum depth wins; on a tie the earlier one stays.
  for (int h = 0; h < hits; ++h) {
    const unsigned* r = &buffer_[std::size_t(h) * 4];
    if (h == 0 || r[1] < best) {
      best = r[1];
      selected_ = int(r[3]);
    }
  }
}

GLPlotObjectSelector::GLPlotObjectSelector(Camera* camera, const boost::shared_ptr<Plot3D>& plot)
    : GLSelector(camera), plot_(plot) {}

void GLPlotObjectSelector::DrawObjects() { plot_->DrawDataWithNames(); }

// An overflow sends no signal, while zero hits send an empty list.
void GLPlotObjectSelector::ProcessHits(int hits) {
  if (hits < 0) return;
  std::vector<std::pair<float, unsigned>> sorted;
  const unsigned* b = Buffer();
  for (int h = 0; h < hits; ++h) {
    const unsigned* r = b + std::size_t(h) * 4;
    // The key is the middle of the depth range, and only its order matters: depths 1073741824 and
    // 2147483648 scale to 0.5 and 1.0 and give 0.75.
    const double zmin = double(r[1]) / 2147483648.0, zmax = double(r[2]) / 2147483648.0;
    const std::pair<float, unsigned> key(float(zmin + (zmax - zmin) * 0.5), r[3]);
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key);
    if (it == sorted.end() || *it != key) sorted.insert(it, key);
  }
  std::vector<unsigned> names;
  names.reserve(sorted.size());
  for (const auto& k : sorted) names.push_back(k.second);
  ObjectsPicked(names);
}

GLAreaSelector::GLAreaSelector(Camera* camera, const Plot3D* plot, const boost::shared_ptr<GLAxis3D>& axes,
                               PlotTitles* titles)
    : GLSelector(camera), plot_(plot), axes_(axes), titles_(titles) {}

void GLAreaSelector::DrawObjects() {
  // Each range starts at the name returned by the drawer before it: returns of 4 and 6 put labels
  // below 4, regions at 4 and 5, and axes from 6.
  glPushName(0);
  firstRegionName_ = plot_->DrawLabelsWithNames(1);
  firstAxesName_ = plot_->DrawRegionsWithNames(firstRegionName_);
  axes_->DrawWithNames(titles_, firstAxesName_);
  glPopName();
}

PlotPartEnum::Part Plot3D::GetArea(const OvPoint& point) const {
  GLAreaSelector selector(camera_, this, axes_, data_ ? data_->GetTitles().get() : nullptr);
  selector.Select(float(point.x), float(point.y));
  const int n = selector.GetSelectedName();
  const unsigned L = selector.GetFirstRegionName(), R = selector.GetFirstAxesName();
  // -1 has to be ruled out before the cast, which would make it the largest unsigned value and so
  // an axis name.
  if (n != -1) {
    const unsigned u = unsigned(n);
    if (u >= L && u >= R) {
      const PlotPartEnum::Part part = axes_->GetPickedPart(R, u);
      if (part != PlotPartEnum::Nothing) return part;
    } else if (u < L) {
      return PlotPartEnum::Labels;
    } else {
      return PlotPartEnum::Region;
    }
  }
  ScreenCoordinatesGuard window;
  const OvRectF area(0, 0, float(camera_->ScreenWidth()), float(camera_->ScreenHeight()));
  OvRectF r;
  legend_->GetRect(r, LegendArea(area));
  if (r.Contains(point)) return PlotPartEnum::Legend;
  header_->GetRect(r, area);
  if (r.Contains(point)) return PlotPartEnum::Header;
  footer_->GetRect(r, area);
  if (r.Contains(point)) return PlotPartEnum::Footer;
  return PlotPartEnum::Nothing;
}

}  // namespace OvPlot
