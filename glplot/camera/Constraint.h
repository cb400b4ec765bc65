#pragma once
// Filter on the increments a frame applies; the system ships no implementation.

namespace OvPlot {

struct Vector3D;
class Quaternion;
class Frame;

class Constraint {
public:
  virtual ~Constraint() = default;
  virtual void ApplyToTranslation(Vector3D& translation, Frame* frame) = 0;
  virtual void ApplyToRotation(Quaternion& rotation, Frame* frame) = 0;
};

}  // namespace OvPlot
