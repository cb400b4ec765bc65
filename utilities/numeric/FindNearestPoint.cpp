#include "utilities/numeric/FindNearestPoint.h"

#include <set>

#include "utilities/Exception.h"

namespace {

struct Point {
  float x;
  float y;
  int index;
};

struct ByX {
  bool operator()(const Point& a, const Point& b) const { return a.x < b.x; }
};

}  // namespace

// Equal x keep their order of insertion: a multiset inserts an equal key
// after those already there.
struct FindNearestPoint::Points {
  std::multiset<Point, ByX> set;
};

FindNearestPoint::FindNearestPoint(const float* x, const float* y, int count, double maxDistance,
                                   float xStart, float xStep)
    : m_maxDistance(maxDistance) {
  if (!(maxDistance > 0))
    throw Exception("fMaxDistance must be positive in FindNearestPoint::FindNearestPoint.");
  m_points = std::make_unique<Points>();
  if (!y) return;
  float nextX = xStart;
  for (int i = 0; i < count; ++i) {
    if (x) {
      m_points->set.insert(Point{x[i], y[i], i});
    } else {
      m_points->set.insert(Point{nextX, y[i], i});
      nextX += xStep;
    }
  }
}

FindNearestPoint::~FindNearestPoint() = default;

int FindNearestPoint::Find(float x, float y) const {
  const auto& set = m_points->set;
  const double d = m_maxDistance;
  const double limit = d * d;
  double best = 3.4028234663852886e38;
  int result = -1;
  auto consider = [&](const Point& p) {
    const double dx = static_cast<double>(p.x) - x;
    const double dy = static_cast<double>(p.y) - y;
    const double squared = dx * dx + dy * dy;
    if (squared < limit && squared < best) {
      best = squared;
      result = p.index;
    }
  };
  const auto start = set.lower_bound(Point{x, 0.0f, 0});
  for (auto it = start; it != set.begin();) {
    --it;
    if (static_cast<double>(x) - it->x >= d) break;
    consider(*it);
  }
  for (auto it = start; it != set.end(); ++it) {
    if (static_cast<double>(it->x) - x >= d) break;
    consider(*it);
  }
  return result;
}
