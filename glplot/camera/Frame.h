/*
 * Stores a pose relative to an optional reference and derives world values on demand by walking
 * the chain, so a moved ancestor is taken into account at the next query. Methods named
 * Translation and Rotation deal with the stored local values, while Position and Orientation deal
 * with the world. Plain setters bypass the constraint; Translate, Rotate, RotateAroundPoint and
 * the WithConstraint setters go through it. Pose changes end in the Modified signal of the frame
 * that was changed.
 */
#pragma once
// A rigid coordinate system (translation and rotation) that may be expressed
// in a reference frame. Frames never own one another.

#include "glplot/base/Quaternion.h"
#include "glplot/base/Vector3D.h"

#include <memory>

namespace OvPlot {

class ConfigNode;
class Constraint;
// Only declared here, which is why the destructor and the constructors are defined in the source
// file.
struct FrameSignals;

class Frame {
public:
  Frame();
  Frame(const Vector3D& position, const Quaternion& orientation);
  Frame(const Frame& other);
  Frame& operator=(const Frame& other);
  virtual ~Frame();

  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;

  // Modified and Interpolated; include "glplot/camera/FrameSignals.h" to connect.
  FrameSignals& Signals() const { return *signals_; }

  Frame Inverse() const;
  Frame WorldInverse() const;

  // Relative to the reference frame, and equal to the world value only without one. The reference
  // returned follows later changes.
  const Vector3D& Translation() const { return translation_; }
  const Quaternion& Rotation() const { return rotation_; }
  void GetTranslation(float& x, float& y, float& z) const;
  void GetRotation(double& q0, double& q1, double& q2, double& q3) const;
  // The local origin carried up to the world. The chain is walked at each call, so keep the result
  // when using it repeatedly.
  Vector3D Position() const { return InverseCoordinatesOf(Vector3D()); }
  void GetPosition(float& x, float& y, float& z) const;
  Quaternion Orientation() const;
  void GetOrientation(double& q0, double& q1, double& q2, double& q3) const;
  const Frame* ReferenceFrame() const { return reference_; }
  Constraint* GetConstraint() const { return constraint_; }
  // The frame does not take ownership: the constraint must outlive its use here, and null removes
  // it. The current pose is not filtered again.
  void SetConstraint(Constraint* c) { constraint_ = c; }

  void SetTranslation(float x, float y, float z);
  void SetTranslation(const Vector3D& t) { SetTranslation(t.x, t.y, t.z); }
  void SetRotation(double q0, double q1, double q2, double q3);
  void SetRotation(const Quaternion& q) { SetRotation(q[0], q[1], q[2], q[3]); }
  void SetTranslationAndRotation(const Vector3D& t, const Quaternion& q);
  void SetPosition(const Vector3D& p);
  void SetPosition(float x, float y, float z) { SetPosition(Vector3D(x, y, z)); }
  void SetOrientation(const Quaternion& q);
  void SetOrientation(double q0, double q1, double q2, double q3) { SetOrientation(Quaternion(q0, q1, q2, q3)); }
  void SetPositionAndOrientation(const Vector3D& p, const Quaternion& q);
  // The first index is the column, as in OpenGL, so m[3] holds the translation. Scaling other than
  // the common factor m[3][3] is not taken out before the quaternion is set.
  void SetFromMatrix(const double m[4][4]);
  void SetFromMatrix(const double m[16]);

  // A non-const variable selects this overload and may come back changed by the constraint; a
  // temporary or const value selects the next one and the caller's value stays as it was.
  void Translate(Vector3D& t);
  void Translate(const Vector3D& t);
  void Translate(float& x, float& y, float& z);
  void Translate(float x, float y, float z) { Translate(Vector3D(x, y, z)); }
  void Rotate(Quaternion& q);
  void Rotate(const Quaternion& q);
  void Rotate(double& q0, double& q1, double& q2, double& q3);
  void Rotate(double q0, double q1, double q2, double q3) { Rotate(Quaternion(q0, q1, q2, q3)); }
  // The point is in world coordinates, while q is expressed in the frame's own axes.
  void RotateAroundPoint(Quaternion& q, const Vector3D& point);
  void RotateAroundPoint(const Quaternion& q, const Vector3D& point);

  // On return the argument holds what was actually reached, which can differ from the request.
  void SetTranslationWithConstraint(Vector3D& t);
  void SetRotationWithConstraint(Quaternion& q);
  void SetTranslationAndRotationWithConstraint(Vector3D& t, Quaternion& q);
  void SetPositionWithConstraint(Vector3D& p);
  void SetOrientationWithConstraint(Quaternion& q);
  void SetPositionAndOrientationWithConstraint(Vector3D& p, Quaternion& q);

  bool SettingAsReferenceFrameWillCreateALoop(const Frame* f) const;
  void SetReferenceFrame(const Frame* f);

  // The Local conversions cross one level, between the reference and this frame. The forms without
  // Local go all the way to or from the world.
  Vector3D LocalCoordinatesOf(const Vector3D& v) const;
  Vector3D LocalInverseCoordinatesOf(const Vector3D& v) const;
  Vector3D LocalTransformOf(const Vector3D& v) const;
  Vector3D LocalInverseTransformOf(const Vector3D& v) const;
  Vector3D CoordinatesOf(const Vector3D& v) const;
  Vector3D InverseCoordinatesOf(const Vector3D& v) const;
  Vector3D TransformOf(const Vector3D& v) const;
  Vector3D InverseTransformOf(const Vector3D& v) const;
  // From names the frame v is given in and In the frame the result is wanted in; null stands for
  // the world in both.
  Vector3D CoordinatesOfFrom(const Vector3D& v, const Frame* from) const;
  Vector3D CoordinatesOfIn(const Vector3D& v, const Frame* in) const;
  Vector3D TransformOfFrom(const Vector3D& v, const Frame* from) const;
  Vector3D TransformOfIn(const Vector3D& v, const Frame* in) const;

  void GetLocalCoordinatesOf(const float src[3], float dst[3]) const;
  void GetLocalInverseCoordinatesOf(const float src[3], float dst[3]) const;
  void GetLocalTransformOf(const float src[3], float dst[3]) const;
  void GetLocalInverseTransformOf(const float src[3], float dst[3]) const;
  void GetCoordinatesOf(const float src[3], float dst[3]) const;
  void GetInverseCoordinatesOf(const float src[3], float dst[3]) const;
  void GetTransformOf(const float src[3], float dst[3]) const;
  void GetInverseTransformOf(const float src[3], float dst[3]) const;
  void GetCoordinatesOfFrom(const float src[3], float dst[3], const Frame* from) const;
  void GetCoordinatesOfIn(const float src[3], float dst[3], const Frame* in) const;
  void GetTransformOfFrom(const float src[3], float dst[3], const Frame* from) const;
  void GetTransformOfIn(const float src[3], float dst[3], const Frame* in) const;

  // Column-order 4x4 matrices. Matrix() and WorldMatrix() share one buffer:
  // copy the values before the next call.
  const double* Matrix() const;
  void GetMatrix(double m[4][4]) const;
  void GetMatrix(double m[16]) const;
  const double* WorldMatrix() const;
  void GetWorldMatrix(double m[4][4]) const;
  void GetWorldMatrix(double m[16]) const;

  // Relays the end of an interpolation step as the Interpolated signal, without touching the pose.
  void InterpolatedSlot();
  void ProjectOnLine(const Vector3D& origin, const Vector3D& direction);
  // The threshold is compared with the cosine between axes: 0.85 lets them snap when they are
  // within about 32 degrees.
  void AlignWithFrame(const Frame* other, bool move = false, float threshold = 0.85f);

protected:
  void EmitModified() const;

private:
  Vector3D translation_;
  Quaternion rotation_;
  Constraint* constraint_ = nullptr;
  // Not owned, so it must stay alive while set. A change in the reference moves this frame in the
  // world without this frame emitting Modified.
  const Frame* reference_ = nullptr;
  // Created by every constructor and kept through assignment, so EmitModified uses it without a
  // null check.
  std::unique_ptr<FrameSignals> signals_;
};

}  // namespace OvPlot
