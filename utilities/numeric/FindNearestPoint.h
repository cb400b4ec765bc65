#pragma once
// The point of a plotted point set nearest to a position, within a maximum
// distance.
#include <memory>

class FindNearestPoint {
public:
  // Points (x[i], y[i], i) for i below count; with x null the x values run
  // from xStart in steps of xStep. Throws Exception when maxDistance is not
  // positive.
  FindNearestPoint(const float* x, const float* y, int count, double maxDistance,
                   float xStart = 0.0f, float xStep = 1.0f);
  ~FindNearestPoint();
  FindNearestPoint(const FindNearestPoint&) = delete;
  FindNearestPoint& operator=(const FindNearestPoint&) = delete;

  // Index of the nearest point strictly closer than the maximum distance,
  // or -1. Among equally near points the one with the smaller x wins.
  // Safe to call from several threads at once.
  int Find(float x, float y) const;

private:
  struct Points;
  std::unique_ptr<Points> m_points;
  double m_maxDistance;
};
