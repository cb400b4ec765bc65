/*
 * Stores a plot's texts and joins those of several sources. Setting a header or footer stores
 * first and then fires TitlesChanged, so a slot reading back gets the new text. The joining class
 * caches nothing: it asks its children on each call, in the order they were added.
 */
#include "glplot/axes/PlotTitles.h"

namespace OvPlot {

// A negative count gives zero dimensions; labels_ can take its size from axisTitles_ because that
// member is declared earlier.
VectorTitles::VectorTitles(int dimensions)
    : axisTitles_(std::size_t(dimensions > 0 ? dimensions : 0)), labels_(axisTitles_.size()) {}

VectorTitles::VectorTitles(const VectorTitles& o)
    : PlotTitles(o), axisTitles_(o.axisTitles_), header_(o.header_), footer_(o.footer_), labels_(o.labels_) {}

bool VectorTitles::HasAxisLabels(int dimension) const {
  if (dimension < 0 || std::size_t(dimension) >= labels_.size()) return false;
  return !labels_[dimension].empty();
}

void VectorTitles::SetHeader(const std::string& text) {
  header_ = text;
  TitlesChanged();
}

void VectorTitles::SetFooter(const std::string& text) {
  footer_ = text;
  TitlesChanged();
}

std::string CompoundPlotTitles::GetHeader() {
  std::string text;
  for (const auto& child : children_) {
    if (!child) continue;
    const std::string h = child->GetHeader();
    if (h.empty()) continue;
    // "A" and "\nB" join as "A\nB", without a blank line; front() needs the empty check above.
    if (!text.empty() && h.front() != '\n') text += '\n';
    text += h;
  }
  return text;
}

std::string CompoundPlotTitles::GetFooter() {
  std::string text;
  for (const auto& child : children_) {
    if (!child) continue;
    const std::string f = child->GetFooter();
    if (f.empty()) continue;
    if (!text.empty()) text += '\n';
    text += f;
  }
  return text;
}

std::string CompoundPlotTitles::GetAxisTitle(int dimension) {
  std::string text;
  for (const auto& child : children_) {
    if (!child) continue;
    // The dimension is passed on unchecked, and a VectorTitles child indexes with it directly.
    const std::string t = child->GetAxisTitle(dimension);
    if (t.empty()) continue;
    if (!text.empty()) text += ", ";
    text += t;
  }
  return text;
}

}  // namespace OvPlot
