#pragma once
// Which rows of a plot are marked, in marking levels (0 the current marking,
// higher ones older), and which are highlighted. Shared by plots, mappers,
// tools and views; listeners hear of changes through the two signals.

#include <boost/signals2/signal.hpp>

#include <utility>
#include <vector>

namespace OvPlot {

class MarkingDataHandler {
public:
  enum MarkType { MarkNew = 1, MarkToggle = 2, MarkIntersect = 3 };

  MarkingDataHandler() = default;
  MarkingDataHandler(const MarkingDataHandler&) = delete;
  MarkingDataHandler& operator=(const MarkingDataHandler&) = delete;
  virtual ~MarkingDataHandler() = default;

  virtual bool HasMarked() const { return !marked_.empty(); }
  virtual void MarkValues(MarkType type, const std::vector<unsigned>& points);
  virtual void ClearHighlightedPoints() { highlighted_.clear(); }
  // -1 clears every level.
  virtual void ClearMarkedPoints(int markingIndex);
  virtual const std::vector<unsigned>& GetHighlightedPoints() const { return highlighted_; }
  virtual int GetMarkedIndex(unsigned point) const;
  // Appends; -1 gives every marked point.
  virtual void GetMarkedPoints(int markingIndex, std::vector<unsigned>& out) const;
  virtual void HighlightPoint(unsigned point);
  // A point given an even number of times ends up not highlighted.
  virtual void HighlightPoints(const std::vector<unsigned>& points);
  virtual bool IsHighlighted(unsigned point) const;
  virtual bool IsMarked(unsigned point) const { return GetMarkedIndex(point) >= 0; }

  int GetMaxMarkingIndex() const;
  void SetMaxLevels(unsigned levels);
  unsigned GetMaxLevels() const { return maxLevels_; }

  boost::signals2::signal<void(const std::vector<unsigned>&)> HighlightedPointsChanged;
  boost::signals2::signal<void(const MarkingDataHandler&)> MarkedPointsChanged;

protected:
  void SetMarkedPoints(int markingIndex, const std::vector<unsigned>& points);

private:
  using Marked = std::vector<std::pair<unsigned, int>>;
  Marked::iterator Find(unsigned point);
  Marked::const_iterator Find(unsigned point) const;
  void DropLevelsFrom(int level);

  Marked marked_;
  std::vector<unsigned> highlighted_;
  unsigned maxLevels_ = 2;
};

}  // namespace OvPlot
