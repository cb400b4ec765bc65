#pragma once
// The volume GL keeps of what is drawn under the current projection and
// model view, as six planes in model coordinates. Under a pick matrix it is
// the pick region's volume, so the naming pass can leave out what cannot be
// hit before GL is asked to draw it.

namespace OvPlot {

class ClipVolume {
public:
  // Reads the current matrices; the context must be current.
  ClipVolume();
  // From column-major matrices, as GL stores them.
  ClipVolume(const double projection[16], const double modelView[16]);

  // False only when a ball of the radius about the model point lies wholly
  // outside: GL would clip all of it away.
  bool MayReach(float x, float y, float z, float radius) const;

private:
  void SetPlanes(const double projection[16], const double modelView[16]);
  // a x + b y + c z + d >= 0 inside; (a, b, c) of unit length.
  double planes_[6][4];
};

}  // namespace OvPlot
