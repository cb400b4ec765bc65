/*
 * Keeps the marked rows with their levels and the highlighted rows in two vectors sorted by row
 * number, with no row twice in either. Lookups are binary searches, so whatever changes the
 * vectors has to keep that order. Marking and highlighting finish their update before they emit
 * their signal, while clearing, setting points at a level and changing the level limit emit none.
 */
#include "glplot/tools/MarkingDataHandler.h"

#include <algorithm>

namespace OvPlot {

namespace {

bool PointLess(const std::pair<unsigned, int>& a, unsigned p) { return a.first < p; }

}  // namespace

// Gives the place where the point belongs, even if it is not there; callers must compare the row
// before using the entry.
MarkingDataHandler::Marked::iterator MarkingDataHandler::Find(unsigned point) {
  return std::lower_bound(marked_.begin(), marked_.end(), point, PointLess);
}

MarkingDataHandler::Marked::const_iterator MarkingDataHandler::Find(unsigned point) const {
  return std::lower_bound(marked_.begin(), marked_.end(), point, PointLess);
}

void MarkingDataHandler::DropLevelsFrom(int level) {
  // remove_if keeps the order of the remaining entries, so the vector stays sorted.
  marked_.erase(std::remove_if(marked_.begin(), marked_.end(), [level](auto& m) { return m.second >= level; }),
                marked_.end());
}

int MarkingDataHandler::GetMarkedIndex(unsigned point) const {
  auto it = Find(point);
  return it != marked_.end() && it->first == point ? it->second : -1;
}

// Gives -1 when nothing is marked.
int MarkingDataHandler::GetMaxMarkingIndex() const {
  int m = -1;
  for (const auto& p : marked_) m = std::max(m, p.second);
  return m;
}

void MarkingDataHandler::GetMarkedPoints(int markingIndex, std::vector<unsigned>& out) const {
  out.reserve(out.size() + marked_.size());
  for (const auto& p : marked_)
    if (markingIndex == -1 || p.second == markingIndex) out.push_back(p.first);
}

void MarkingDataHandler::ClearMarkedPoints(int markingIndex) {
  if (markingIndex == -1) {
    marked_.clear();
    return;
  }
  marked_.erase(std::remove_if(marked_.begin(), marked_.end(),
                               [markingIndex](auto& m) { return m.second == markingIndex; }),
                marked_.end());
}

void MarkingDataHandler::SetMaxLevels(unsigned levels) {
  DropLevelsFrom(int(levels) - 1);
  maxLevels_ = levels;
}

void MarkingDataHandler::SetMarkedPoints(int markingIndex, const std::vector<unsigned>& points) {
  ClearMarkedPoints(markingIndex);
  for (unsigned p : points) {
    auto it = Find(p);
    if (it != marked_.end() && it->first == p)
      it->second = markingIndex;
    else
      marked_.insert(it, {p, markingIndex});
  }
}

void MarkingDataHandler::MarkValues(MarkType type, const std::vector<unsigned>& points) {
  if (type == MarkIntersect) {
    Marked kept;
    kept.reserve(points.size());
    for (unsigned p : points) {
      // A mark at any level counts, and survivors move to level 0. With 2 at level 0 and 5 at
      // level 1, the points 5 and 7 leave only 5, at level 0.
      if (GetMarkedIndex(p) < 0) continue;
      auto it = std::lower_bound(kept.begin(), kept.end(), p, PointLess);
      if (it == kept.end() || it->first != p) kept.insert(it, {p, 0});
    }
    marked_.swap(kept);
  } else {
    if (type == MarkNew) {
      // Make room before shifting. With two levels, level 1 is dropped, level 0 becomes 1, and the
      // new points enter at 0.
      DropLevelsFrom(int(maxLevels_) - 1);
      for (auto& m : marked_) ++m.second;
    }
    for (unsigned p : points) {
      auto it = Find(p);
      if (it == marked_.end() || it->first != p)
        marked_.insert(it, {p, 0});
      else if (it->second != 0)
        it->second = 0;
      else
        marked_.erase(it);
    }
  }
  MarkedPointsChanged(*this);
}

bool MarkingDataHandler::IsHighlighted(unsigned point) const {
  return std::binary_search(highlighted_.begin(), highlighted_.end(), point);
}

void MarkingDataHandler::HighlightPoint(unsigned point) {
  ClearHighlightedPoints();
  highlighted_.push_back(point);
  HighlightedPointsChanged(highlighted_);
}

void MarkingDataHandler::HighlightPoints(const std::vector<unsigned>& points) {
  // Clearing emits nothing, so listeners get a single signal with the final set.
  ClearHighlightedPoints();
  for (unsigned p : points) {
    auto it = std::lower_bound(highlighted_.begin(), highlighted_.end(), p);
    if (it != highlighted_.end() && *it == p)
      highlighted_.erase(it);
    else
      highlighted_.insert(it, p);
  }
  HighlightedPointsChanged(highlighted_);
}

}  // namespace OvPlot
