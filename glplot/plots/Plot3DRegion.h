#pragma once
// Boxes in data space that a 3D plot shows besides its points (for example
// a confidence ellipsoid around a group), each drawn as a solid symbol
// stretched to its box with the region style of the same index.

#include "glplot/base/Interval.h"

#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class Plot3DRegion {
public:
  Plot3DRegion() = default;
  Plot3DRegion(const Plot3DRegion&) = delete;
  Plot3DRegion& operator=(const Plot3DRegion&) = delete;
  virtual ~Plot3DRegion() = default;

  virtual Plot3DRegion* copy() const = 0;
  virtual unsigned size() const = 0;
  virtual std::string GetTitle(unsigned n) = 0;
  // False when region n has no box now; else its centre and full extents,
  // -99 marking a missing value.
  virtual bool GetRegion(unsigned n, float& x, float& y, float& z, float& sizeX, float& sizeY,
                         float& sizeZ) const = 0;
  virtual std::vector<Interval> GetBoundingRange() const;

  bool empty() const { return size() == 0; }

  boost::signals2::signal<void(const std::vector<Interval>&)> BoundingRangeChanged;
};

}  // namespace OvPlot
