/*
 * Converts points, vectors and poses along a chain of reference frames, and applies changes to a
 * frame's own pose. Toward the world a point is rotated and then translated at each level, in a
 * loop up to the root; the way back recurses to the root first and undoes the levels downward.
 * World setters turn their argument into reference coordinates before storing it. Incremental
 * changes pass through the optional constraint, which may alter them, and the altered value is
 * handed back through the non-const reference arguments. Pose changes are announced through
 * EmitModified, so code that writes translation_ or rotation_ has to call it as well.
 */
#include "glplot/camera/Frame.h"

#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/Constraint.h"
#include "glplot/camera/FrameSignals.h"

#include <cmath>

namespace OvPlot {

namespace {
double g_matrix[16];  // shared by Matrix() and WorldMatrix()

void ToArray(const Vector3D& v, float dst[3]) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
}
Vector3D FromArray(const float src[3]) { return Vector3D(src[0], src[1], src[2]); }
}  // namespace

Frame::Frame() : signals_(std::make_unique<FrameSignals>()) {}

Frame::Frame(const Vector3D& position, const Quaternion& orientation)
    : translation_(position), rotation_(orientation), signals_(std::make_unique<FrameSignals>()) {}

// Delegates to the default constructor because the assignment emits Modified, which needs signals_
// to exist. The copy gets a FrameSignals of its own and does not share the source's.
Frame::Frame(const Frame& other) : Frame() { *this = other; }

Frame& Frame::operator=(const Frame& other) {
  if (this == &other) return *this;
  // The local pose is copied together with the reference, not the world pose. Signals stay with
  // each frame.
  translation_ = other.translation_;
  rotation_ = other.rotation_;
  EmitModified();
  constraint_ = other.constraint_;
  SetReferenceFrame(other.reference_);
  return *this;
}

// Placed here, where FrameSignals is a complete type, as the deletion by unique_ptr requires.
Frame::~Frame() = default;

void Frame::EmitModified() const { signals_->Modified(); }

Frame Frame::Inverse() const {
  // The inverse of x -> R x + t is x -> R^-1 x - R^-1 t, hence the rotated and negated
  // translation. With no rotation, (1, 0, 0) becomes (-1, 0, 0). The result is expressed in the
  // same reference.
  Frame f(-rotation_.InverseRotateVector(translation_), rotation_.Inverse());
  f.SetReferenceFrame(reference_);
  return f;
}

Frame Frame::WorldInverse() const {
  Quaternion o = Orientation();
  // Built from the world pose and left without a reference, so the result stands directly in world
  // coordinates.
  return Frame(-o.InverseRotateVector(Position()), o.Inverse());
}

void Frame::GetTranslation(float& x, float& y, float& z) const {
  x = translation_.x;
  y = translation_.y;
  z = translation_.z;
}

void Frame::GetRotation(double& q0, double& q1, double& q2, double& q3) const {
  q0 = rotation_[0];
  q1 = rotation_[1];
  q2 = rotation_[2];
  q3 = rotation_[3];
}

void Frame::GetPosition(float& x, float& y, float& z) const {
  Vector3D p = Position();
  x = p.x;
  y = p.y;
  z = p.z;
}

Quaternion Frame::Orientation() const {
  Quaternion res = rotation_;
  // Each ancestor multiplies on the left because its rotation acts after those below it. Reversing
  // the product would give a different orientation as soon as the axes differ.
  for (const Frame* f = reference_; f; f = f->reference_) res = f->rotation_ * res;
  return res;
}

void Frame::GetOrientation(double& q0, double& q1, double& q2, double& q3) const {
  Quaternion o = Orientation();
  q0 = o[0];
  q1 = o[1];
  q2 = o[2];
  q3 = o[3];
}

// ---- setters ---------------------------------------------------------------

void Frame::SetTranslation(float x, float y, float z) {
  translation_ = Vector3D(x, y, z);
  EmitModified();
}

void Frame::SetRotation(double q0, double q1, double q2, double q3) {
  rotation_.SetValue(q0, q1, q2, q3);
  EmitModified();
}

void Frame::SetTranslationAndRotation(const Vector3D& t, const Quaternion& q) {
  translation_ = t;
  rotation_ = q;
  EmitModified();
}

void Frame::SetPosition(const Vector3D& p) {
  // CoordinatesOf takes the world point into the reference's system, the one translation_ is
  // expressed in.
  translation_ = reference_ ? reference_->CoordinatesOf(p) : p;
  EmitModified();
}

void Frame::SetOrientation(const Quaternion& q) {
  // The world orientation is the reference's orientation times rotation_, so solving for rotation_
  // puts the inverse on the left.
  rotation_ = reference_ ? reference_->Orientation().Inverse() * q : q;
  EmitModified();
}

// Stores both parts before one Modified signal, so listeners do not see a new position with the
// old orientation, as they could with two separate setters.
void Frame::SetPositionAndOrientation(const Vector3D& p, const Quaternion& q) {
  if (reference_) {
    translation_ = reference_->CoordinatesOf(p);
    rotation_ = reference_->Orientation().Inverse() * q;
  } else {
    translation_ = p;
    rotation_ = q;
  }
  EmitModified();
}

void Frame::SetFromMatrix(const double m[4][4]) {
  // A homogeneous matrix is scaled by its last element. When that is nearly zero the division is
  // meaningless, so the frame stays unchanged and no signal is sent.
  if (std::fabs(m[3][3]) < 1e-8) return;
  float rot[3][3];
  for (int i = 0; i < 3; ++i) {
    translation_[i] = float(m[3][i] / m[3][3]);
    // The first index of m is the column, so the indices are swapped to fill rot by rows.
    // Everything is divided by m[3][3]: with 2 there and 4 in m[3][0], the x translation is 2.
    for (int j = 0; j < 3; ++j) rot[i][j] = float(m[j][i] / m[3][3]);
  }
  rotation_.SetFromRotationMatrix(rot);
  EmitModified();
}

void Frame::SetFromMatrix(const double m[16]) {
  double mm[4][4];
  // Keeps the memory order, so elements 12 to 14 land in mm[3][0..2], where the other overload
  // reads the translation.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mm[i][j] = m[i * 4 + j];
  SetFromMatrix(mm);
}

// ---- incremental changes ---------------------------------------------------

void Frame::Translate(Vector3D& t) {
  // The constraint changes t in place, so the caller finds in t the step that was really applied.
  // The step is expressed in the reference's axes, like translation_.
  if (constraint_) constraint_->ApplyToTranslation(t, this);
  translation_ += t;
  EmitModified();
}

void Frame::Translate(const Vector3D& t) {
  // The named copy is what selects the non-const overload; passing t on directly would call this
  // same method without end.
  Vector3D copy = t;
  Translate(copy);
}

void Frame::Translate(float& x, float& y, float& z) {
  Vector3D t(x, y, z);
  Translate(t);
  x = t.x;
  y = t.y;
  z = t.z;
}

void Frame::Rotate(Quaternion& q) {
  if (constraint_) constraint_->ApplyToRotation(q, this);
  // Multiplying on the right makes q a turn about the frame's own axes. Normalizing after each
  // step keeps rounding errors from building up over many small rotations.
  rotation_ *= q;
  rotation_.Normalize();
  EmitModified();
}

void Frame::Rotate(const Quaternion& q) {
  Quaternion copy = q;
  Rotate(copy);
}

void Frame::Rotate(double& q0, double& q1, double& q2, double& q3) {
  Quaternion q(q0, q1, q2, q3);
  Rotate(q);
  q0 = q[0];
  q1 = q[1];
  q2 = q[2];
  q3 = q[3];
}

void Frame::RotateAroundPoint(Quaternion& q, const Vector3D& point) {
  if (constraint_) constraint_->ApplyToRotation(q, this);
  rotation_ *= q;
  rotation_.Normalize();
  // The same turn expressed in world axes. rotation_ already includes q here, which does no harm
  // because a rotation leaves its own axis in place. Using q after the constraint keeps the orbit
  // in step with the turn applied.
  Quaternion r(InverseTransformOf(q.Axis()), q.Angle());
  // For a frame without a reference at (1, 0, 0), a quarter turn about z around the origin leads
  // to (0, 1, 0), so t is (-1, 1, 0). The constraint then filters this step too and may stop the
  // orbit while the turn remains.
  Vector3D t = point + r.RotateVector(Position() - point) - translation_;
  if (constraint_) constraint_->ApplyToTranslation(t, this);
  translation_ += t;
  EmitModified();
}

void Frame::RotateAroundPoint(const Quaternion& q, const Vector3D& point) {
  Quaternion copy = q;
  RotateAroundPoint(copy, point);
}

// ---- setters through the constraint ------------------------------------------

void Frame::SetTranslationWithConstraint(Vector3D& t) {
  // The constraint works on increments, so the target becomes a difference first. From (1, 0, 0)
  // toward (3, 2, 0) the step is (2, 2, 0); if the constraint clears y, the frame and t both end
  // at (3, 0, 0).
  Vector3D d = t - translation_;
  if (constraint_) constraint_->ApplyToTranslation(d, this);
  translation_ += d;
  t = translation_;
  EmitModified();
}

void Frame::SetRotationWithConstraint(Quaternion& q) {
  // The increment d satisfies rotation_ * d = q, which matches the right multiplication used
  // below.
  Quaternion d = rotation_.Inverse() * q;
  if (constraint_) constraint_->ApplyToRotation(d, this);
  d.Normalize();
  rotation_ *= d;
  EmitModified();
  rotation_.Normalize();
  q = rotation_;
}

void Frame::SetTranslationAndRotationWithConstraint(Vector3D& t, Quaternion& q) {
  Vector3D dt = t - translation_;
  Quaternion dq = rotation_.Inverse() * q;
  // Both increments are filtered before either is applied, so the constraint sees the frame in its
  // old pose in both calls.
  if (constraint_) {
    constraint_->ApplyToTranslation(dt, this);
    constraint_->ApplyToRotation(dq, this);
  }
  dq.Normalize();
  translation_ += dt;
  rotation_ *= dq;
  rotation_.Normalize();
  t = translation_;
  q = rotation_;
  EmitModified();
}

void Frame::SetPositionWithConstraint(Vector3D& p) {
  // p is overwritten with reference coordinates, and on return holds the translation reached in
  // that system.
  if (reference_) p = reference_->CoordinatesOf(p);
  SetTranslationWithConstraint(p);
}

void Frame::SetOrientationWithConstraint(Quaternion& q) {
  if (reference_) q = reference_->Orientation().Inverse() * q;
  SetRotationWithConstraint(q);
}

void Frame::SetPositionAndOrientationWithConstraint(Vector3D& p, Quaternion& q) {
  if (reference_) {
    p = reference_->CoordinatesOf(p);
    q = reference_->Orientation().Inverse() * q;
  }
  SetTranslationAndRotationWithConstraint(p, q);
}

// ---- reference frame ---------------------------------------------------------

bool Frame::SettingAsReferenceFrameWillCreateALoop(const Frame* f) const {
  // Climbs from f through its ancestors; meeting this frame, or f being this frame, means a loop.
  // Null gives false.
  for (const Frame* c = f; c; c = c->reference_)
    if (c == this) return true;
  return false;
}

void Frame::SetReferenceFrame(const Frame* f) {
  // A request that would close a loop is ignored without notice, since the walks along the chain
  // would never end. Translation and rotation keep their values, so a new reference usually moves
  // the frame in the world.
  if (SettingAsReferenceFrameWillCreateALoop(f)) return;
  if (reference_ == f) return;
  reference_ = f;
  EmitModified();
}

// ---- conversions -------------------------------------------------------------

Vector3D Frame::LocalCoordinatesOf(const Vector3D& v) const { return rotation_.InverseRotateVector(v - translation_); }
Vector3D Frame::LocalInverseCoordinatesOf(const Vector3D& v) const { return rotation_.RotateVector(v) + translation_; }
Vector3D Frame::LocalTransformOf(const Vector3D& v) const { return rotation_.InverseRotateVector(v); }
Vector3D Frame::LocalInverseTransformOf(const Vector3D& v) const { return rotation_.RotateVector(v); }

Vector3D Frame::CoordinatesOf(const Vector3D& v) const {
  // The reference converts first, down from the root. With translations (0, 2, 0) in the reference
  // and (1, 0, 0) here, and no rotation, world (1, 2, 0) becomes (1, 0, 0) and then (0, 0, 0).
  return LocalCoordinatesOf(reference_ ? reference_->CoordinatesOf(v) : v);
}

Vector3D Frame::InverseCoordinatesOf(const Vector3D& v) const {
  Vector3D res = v;
  for (const Frame* f = this; f; f = f->reference_) res = f->LocalInverseCoordinatesOf(res);
  return res;
}

// Vectors are only rotated; the translations of the chain play no part.
Vector3D Frame::TransformOf(const Vector3D& v) const {
  return LocalTransformOf(reference_ ? reference_->TransformOf(v) : v);
}

Vector3D Frame::InverseTransformOf(const Vector3D& v) const {
  Vector3D res = v;
  for (const Frame* f = this; f; f = f->reference_) res = f->LocalInverseTransformOf(res);
  return res;
}

Vector3D Frame::CoordinatesOfFrom(const Vector3D& v, const Frame* from) const {
  if (this == from) return v;
  // Stops early when from is an ancestor, which avoids a round trip through the world. Otherwise
  // the recursion reaches the root, where the next line first takes v from its frame to the world;
  // null means v is already there.
  if (reference_) return LocalCoordinatesOf(reference_->CoordinatesOfFrom(v, from));
  return LocalCoordinatesOf(from ? from->InverseCoordinatesOf(v) : v);
}

Vector3D Frame::CoordinatesOfIn(const Vector3D& v, const Frame* in) const {
  const Frame* f = this;
  Vector3D res = v;
  while (f && f != in) {
    res = f->LocalInverseCoordinatesOf(res);
    f = f->reference_;
  }
  // The loop ends at in, or past the root with world coordinates in res. Only in the second case,
  // and with a non-null target, is a descent into in needed.
  if (f != in && in) res = in->CoordinatesOf(res);
  return res;
}

Vector3D Frame::TransformOfFrom(const Vector3D& v, const Frame* from) const {
  if (this == from) return v;
  if (reference_) return LocalTransformOf(reference_->TransformOfFrom(v, from));
  return LocalTransformOf(from ? from->InverseTransformOf(v) : v);
}

Vector3D Frame::TransformOfIn(const Vector3D& v, const Frame* in) const {
  const Frame* f = this;
  Vector3D res = v;
  while (f && f != in) {
    res = f->LocalInverseTransformOf(res);
    f = f->reference_;
  }
  if (f != in && in) res = in->TransformOf(res);
  return res;
}

// Generates the array forms by pasting Get before the method name. The result is complete before
// dst is written, so src and dst may be the same array.
#define OV_FRAME_ARRAY_FORM(Name)                                         \
  void Frame::Get##Name(const float src[3], float dst[3]) const {         \
    ToArray(Name(FromArray(src)), dst);                                   \
  }
OV_FRAME_ARRAY_FORM(LocalCoordinatesOf)
OV_FRAME_ARRAY_FORM(LocalInverseCoordinatesOf)
OV_FRAME_ARRAY_FORM(LocalTransformOf)
OV_FRAME_ARRAY_FORM(LocalInverseTransformOf)
OV_FRAME_ARRAY_FORM(CoordinatesOf)
OV_FRAME_ARRAY_FORM(InverseCoordinatesOf)
OV_FRAME_ARRAY_FORM(TransformOf)
OV_FRAME_ARRAY_FORM(InverseTransformOf)
#undef OV_FRAME_ARRAY_FORM

void Frame::GetCoordinatesOfFrom(const float src[3], float dst[3], const Frame* from) const {
  ToArray(CoordinatesOfFrom(FromArray(src), from), dst);
}
void Frame::GetCoordinatesOfIn(const float src[3], float dst[3], const Frame* in) const {
  ToArray(CoordinatesOfIn(FromArray(src), in), dst);
}
void Frame::GetTransformOfFrom(const float src[3], float dst[3], const Frame* from) const {
  ToArray(TransformOfFrom(FromArray(src), from), dst);
}
void Frame::GetTransformOfIn(const float src[3], float dst[3], const Frame* in) const {
  ToArray(TransformOfIn(FromArray(src), in), dst);
}

// ---- matrices ----------------------------------------------------------------

void Frame::GetMatrix(double m[16]) const {
  // Only elements 12 to 14, the translation column, are written here; the others come from the
  // quaternion's own matrix.
  rotation_.GetMatrix(m);
  m[12] = translation_.x;
  m[13] = translation_.y;
  m[14] = translation_.z;
}

void Frame::GetMatrix(double m[4][4]) const { GetMatrix(&m[0][0]); }

const double* Frame::Matrix() const {
  GetMatrix(g_matrix);
  return g_matrix;
}

void Frame::GetWorldMatrix(double m[16]) const {
  if (!reference_) {
    GetMatrix(m);
    return;
  }
  // A temporary frame without a reference holds the world pose, so its local matrix is the world
  // matrix.
  Frame world(Position(), Orientation());
  world.GetMatrix(m);
}

void Frame::GetWorldMatrix(double m[4][4]) const { GetWorldMatrix(&m[0][0]); }

const double* Frame::WorldMatrix() const {
  GetWorldMatrix(g_matrix);
  return g_matrix;
}

// ---- others ------------------------------------------------------------------

void Frame::InterpolatedSlot() { signals_->Interpolated(); }

void Frame::ProjectOnLine(const Vector3D& origin, const Vector3D& direction) {
  Vector3D s = origin - Position();
  float dd = direction * direction;
  // A zero direction defines no line, so the frame stays put. Dividing by dd lets the direction
  // have any other length.
  if (dd <= 0.0f) return;
  Vector3D p = ((s * direction) / dd) * direction;
  // Removing the part along the line leaves the shortest step to it. Without a reference, from (0,
  // 3, 0), with origin (1, 0, 0) and direction (2, 0, 0), s is (1, -3, 0), p is (1, 0, 0) and the
  // step is (0, -3, 0).
  Translate(s - p);
}

// Snaps the closest pair of axes together, then a second pair, each only if already close enough.
// A null other means the world axes.
void Frame::AlignWithFrame(const Frame* other, bool move, float threshold) {
  Vector3D A[3], B[3];
  for (int i = 0; i < 3; ++i) {
    Vector3D e = UnitVectorOfAxis(i);
    A[i] = other ? other->InverseTransformOf(e) : e;
    B[i] = InverseTransformOf(e);
  }
  float best = 0.0f;
  int bi = 0, bj = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The absolute value lets opposite axes match too, so a frame may snap to a reversed
      // direction.
      float v = std::fabs(A[i] * B[j]);
      if (v >= best) {
        best = v;
        bi = i;
        bj = j;
      }
    }
  // Keeps the pose from before the rotations, which the move at the end needs.
  Frame old(*this);
  float coef = A[bi] * B[bj];
  if (std::fabs(coef) >= threshold) {
    Vector3D axis = Cross(A[bi], B[bj]);
    // Rounding can push the length of the cross product slightly above 1, where asin returns NaN.
    double angle = std::asin(std::min(1.0, double(axis.Norm())));
    // A positive turn about A x B leads away from A, so it is reversed when the axes agree. When
    // they oppose, the positive turn brings B onto -A, the nearer direction.
    if (coef >= 0.0f) angle = -angle;
    // Without a reference this turns a rotation about a world axis into the increment in the
    // frame's own axes that Rotate expects.
    Rotate(rotation_.Inverse() * Quaternion(axis, angle) * Orientation());

    int k = (bj + 1) % 3;
    // Read again after the first rotation. This axis is perpendicular to the one just aligned, so
    // the second turn goes about that axis and keeps the first alignment, provided no constraint
    // altered it.
    Vector3D d = InverseTransformOf(UnitVectorOfAxis(k));
    float max = 0.0f;
    int ii = 0;
    for (int i = 0; i < 3; ++i) {
      float v = std::fabs(A[i] * d);
      if (v > max) {
        max = v;
        ii = i;
      }
    }
    if (max >= threshold) {
      Vector3D axis2 = Cross(A[ii], d);
      double angle2 = std::asin(std::min(1.0, double(axis2.Norm())));
      if (A[ii] * d >= 0.0f) angle2 = -angle2;
      Rotate(rotation_.Inverse() * Quaternion(axis2, angle2) * Orientation());
    }
  }
  if (move) {
    Vector3D c = other ? other->Position() : Vector3D();
    // Without a reference, this puts the frame where c has the same local coordinates as before
    // the rotations, so the frame appears to have turned about c.
    Translate(c - Orientation().RotateVector(old.CoordinatesOf(c)) - translation_);
  }
}

// ---- settings ----------------------------------------------------------------

void Frame::SaveToConfig(ConfigNode& node) const {
  // World values are stored, and neither the reference nor the constraint is.
  ConfigNode pos = GetOrAddChild(node, "position");
  SaveVector3DToConfig(pos, Position());
  ConfigNode ori = GetOrAddChild(node, "orientation");
  SaveQuaternionToConfig(ori, Orientation());
}

void Frame::InitFromConfig(const ConfigNode& node) {
  ConfigNode pos = node.GetChild("position");
  Vector3D p;
  // A missing or unreadable entry leaves that part of the pose as it was. SetPosition takes world
  // coordinates, so a reference has to be set before loading to be accounted for.
  if (pos.IsValid() && InitVector3DFromConfig(pos, p)) SetPosition(p);
  ConfigNode ori = node.GetChild("orientation");
  Quaternion q;
  if (ori.IsValid() && InitQuaternionFromConfig(ori, q)) {
    // Six significant digits leave a unit quaternion a few 1e-7 off unit
    // length; renormalizing that would change the digits on the next save.
    double norm = std::sqrt(Quaternion::Dot(q, q));
    // For example, 0.707107 twice with two zeros has norm 1.0000003 and is kept as read, while a
    // quaternion of length 2 is normalized.
    SetOrientation(std::fabs(norm - 1.0) > 1e-5 ? q.Normalized() : q);
  }
}

}  // namespace OvPlot
