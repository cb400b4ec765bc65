/*
 * Checks rotation arithmetic and coordinate frames in two ways: against tables of SciPy results,
 * and against identities that must hold for any correct implementation, such as a mapping followed
 * by its inverse. The tables come from one include file that is read four times, each time with a
 * different macro defined to choose the rows. Two helpers do the geometric comparisons with
 * absolute tolerances, since vectors are held in float and quaternions in double. The frame tests
 * build short chains of reference frames from local objects and compare local with world results.
 * Each test makes its own objects, so the order of the tests does not matter.
 */
#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/Constraint.h"
#include "glplot/camera/Frame.h"
#include "glplot/camera/FrameSignals.h"
#include "glplot/base/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OvPlot;

namespace {

// Components are x, y, z and then the scalar, so the identity is {0, 0, 0, 1}. The dot product
// picks the sign: for q = (0, 0, 0, -1) against the identity it is -1, every component is negated,
// and the check passes.
void ExpectQuat(const Quaternion& q, const double (&want)[4], double tol = 1e-6) {
  // q and -q are the same rotation.
  double sign = Quaternion::Dot(q, Quaternion(want[0], want[1], want[2], want[3])) < 0 ? -1.0 : 1.0;
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(sign * q[i], want[i], tol) << "component " << i;
}

// The tolerance is absolute, so callers pass a larger one where coordinates are bigger or several
// float steps add up. A tolerance of 0 demands equal values.
void ExpectVec(const Vector3D& v, const Vector3D& want, float tol = 2e-6f) {
  EXPECT_NEAR(v.x, want.x, tol);
  EXPECT_NEAR(v.y, want.y, tol);
  EXPECT_NEAR(v.z, want.z, tol);
}

// The table rows are aggregate initialisers, so the order of the members here must match the order
// of the values in the include file. The same holds for the other case structs.
struct AxisAngleCase {
  float axis[3];
  double angle;
  double q[4];
};
const AxisAngleCase kAxisAngle[] = {
#define OV_AXIS_ANGLE_CASES
#include "reference/rotations.inc"
#undef OV_AXIS_ANGLE_CASES
};

struct MatrixCase {
  // Row-major: row r, column k is m[r * 3 + k].
  double m[9];
  double q[4];
};
const MatrixCase kMatrices[] = {
#define OV_MATRIX_CASES
#include "reference/rotations.inc"
#undef OV_MATRIX_CASES
};

struct RotateCase {
  double q[4];
  float v[3];
  float rotated[3];
};
const RotateCase kRotates[] = {
#define OV_ROTATE_CASES
#include "reference/rotations.inc"
#undef OV_ROTATE_CASES
};

struct SlerpCase {
  double a[4], b[4];
  double t;
  double q[4];
};
const SlerpCase kSlerps[] = {
#define OV_SLERP_CASES
#include "reference/rotations.inc"
#undef OV_SLERP_CASES
};

// Taking the array by reference to a fixed size makes a table entry of the wrong length a compile
// error.
Quaternion Q(const double (&q)[4]) { return Quaternion(q[0], q[1], q[2], q[3]); }
Vector3D V(const float (&v)[3]) { return Vector3D(v[0], v[1], v[2]); }

}  // namespace

TEST(Quaternion, AxisAngleAndBackAgreeWithScipy) {
  for (const auto& c : kAxisAngle) {
    Quaternion q(V(c.axis), c.angle);
    ExpectQuat(q, c.q);
    // Angle() and Axis() return the inputs only for turns of at most pi; larger ones come back as
    // the shorter turn about the opposite axis, so new table rows must stay within that range.
    EXPECT_NEAR(q.Angle(), c.angle, 1e-6);
    ExpectVec(q.Axis(), V(c.axis).Unit());
  }
  // An axis this short has no usable direction; the result must be the identity, whatever the
  // angle.
  Quaternion id(Vector3D(0, 0, 1e-9f), 1.0);
  ExpectQuat(id, {0, 0, 0, 1});
}

TEST(Quaternion, RotationMatricesBothWaysAgreeWithScipy) {
  for (const auto& c : kMatrices) {
    // The setter takes float, so the table's doubles are narrowed here and the result is held only
    // to 1e-6, while GetMatrix below works in double and is held to 1e-12.
    float m[3][3];
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) m[r][k] = float(c.m[r * 3 + k]);
    Quaternion q;
    q.SetFromRotationMatrix(m);
    ExpectQuat(q, c.q);
    double gl[16];
    Q(c.q).GetMatrix(gl);
    // GetMatrix writes OpenGL's column-major order. For r = 0, k = 1 the element gl[4] is compared
    // with m[1]; swapping the indices would test the inverse rotation.
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(gl[k * 4 + r], c.m[r * 3 + k], 1e-12);
    EXPECT_EQ(gl[15], 1.0);
    EXPECT_EQ(gl[12], 0.0);
  }
}

TEST(Quaternion, RotatesVectorsAsScipyDoes) {
  for (const auto& c : kRotates) {
    Quaternion q = Q(c.q);
    ExpectVec(q.RotateVector(V(c.v)), V(c.rotated));
    ExpectVec(q.InverseRotateVector(V(c.rotated)), V(c.v));
    // The product applies its right operand first.
    Quaternion twice = q * q;
    ExpectVec(twice.RotateVector(V(c.v)), q.RotateVector(q.RotateVector(V(c.v))), 1e-5f);
  }
}

TEST(Quaternion, SlerpAgreesWithScipy) {
  for (const auto& c : kSlerps) {
    Quaternion s = Quaternion::Slerp(Q(c.a), Q(c.b), float(c.t), true);
    ExpectQuat(s, c.q);
  }
}

TEST(Quaternion, SetFromVectorsTurnsOneIntoTheOther) {
  struct Case {
    // The pairs cover unequal lengths, parallel vectors and exactly opposite ones, where the cross
    // product vanishes and gives no axis.
    Vector3D from, to;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}},  {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 2}, {0, 0, 5}},
               {{1, 0, 0}, {-1, 0, 0}}, {{0, 1, 0}, {0, -3, 0}},    {{0.05f, 0, 1}, {-0.05f, 0, -1}},
               {{1, 1, 0}, {-2, -2, 0}}};
  for (const auto& c : cases) {
    Quaternion q(c.from, c.to);
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0, 1e-7);  // axis length in float
    // Only directions can agree, as a rotation keeps length: (0, 1, 0) cannot become (0, -3, 0),
    // so both sides are reduced to unit vectors.
    ExpectVec(q.RotateVector(c.from.Unit()), c.to.Unit(), 1e-5f);
  }
  // Opposite vectors: half a turn about an axis at right angles to them.
  Quaternion half(Vector3D(1, 0, 0), Vector3D(-1, 0, 0));
  EXPECT_NEAR(half.Angle(), M_PI, 1e-6);
  // Every axis perpendicular to x is a valid answer, so the test asks for a zero dot product and
  // not for a particular axis.
  EXPECT_NEAR(half.Axis() * Vector3D(1, 0, 0), 0.0, 1e-6);
  Quaternion none(Vector3D(0, 0, 0), Vector3D(1, 0, 0));
  ExpectQuat(none, {0, 0, 0, 1});
}

TEST(Quaternion, AngleStaysInRangeAndAxisFlipsWithTheSign) {
  Quaternion q(Vector3D(0, 0, 1), 1.0);
  // The scalar becomes -cos(0.5), about -0.878, which read directly would mean a turn of 2pi - 1.
  // Angle() must fold that back to 1, and Axis() must flip to match.
  Quaternion neg(-q[0], -q[1], -q[2], -q[3]);
  EXPECT_NEAR(neg.Angle(), 1.0, 1e-9);
  ExpectVec(neg.Axis(), Vector3D(0, 0, 1));
  Quaternion big(Vector3D(0, 1, 0), 5.0);  // 5 rad is 2pi - 1.283 the other way
  EXPECT_NEAR(big.Angle(), 2 * M_PI - 5.0, 1e-9);
  ExpectVec(big.Axis(), Vector3D(0, -1, 0));
}

TEST(Quaternion, LogAndExpAreInverse) {
  // Normalizing removes the small length error left by the float axis; Exp() of a pure logarithm
  // gives a unit quaternion, so the error would otherwise show in the comparison.
  Quaternion q = Quaternion(Vector3D(1, -2, 0.5f), 1.3).Normalized();
  Quaternion back = q.Log().Exp();
  ExpectQuat(back, {q[0], q[1], q[2], q[3]}, 1e-7);
  EXPECT_EQ(q.Log()[3], 0.0);
  // The logarithm of a rotation is half its rotation vector.
  Vector3D axis = q.Axis();
  EXPECT_NEAR(q.Log()[0], axis.x * 1.3 / 2, 1e-6);
  // A tangent between equal neighbours is the point itself.
  ExpectQuat(Quaternion::SquadTangent(q, q, q), {q[0], q[1], q[2], q[3]}, 1e-7);
  ExpectQuat(Quaternion::Squad(q, q, q, q, 0.3f), {q[0], q[1], q[2], q[3]}, 1e-7);
}

TEST(CompareDoubles, ToleranceScalesWithTheLargerOperand) {
  const double eps = 1.1920928955078125e-7;
  EXPECT_EQ(CompareDoubles(1.0, 1.0 + 1e-8, eps), 0);
  EXPECT_EQ(CompareDoubles(1.0, 1.001, eps), -1);
  // The difference of 1e-4 is within 1000 * eps, about 1.19e-4, though far above eps itself.
  EXPECT_EQ(CompareDoubles(1000.0, 1000.0001, eps), 0);
  EXPECT_EQ(CompareDoubles(2.0, 1.0, eps), 1);
  // Difference and scaled tolerance are both zero here, and the operands must still count as
  // equal.
  EXPECT_EQ(CompareDoubles(0.0, 0.0, eps), 0);
}

// ---- frames -------------------------------------------------------------------

TEST(Frame, SetPositionThroughARotatedTranslatedReferenceReturnsThePoint) {
  Frame ref(Vector3D(1, 2, 3), Quaternion(Vector3D(1, 1, 0), 0.7));
  Frame top(Vector3D(-2, 0, 1), Quaternion(Vector3D(0, 0, 1), -1.1));
  ref.SetReferenceFrame(&top);
  Frame f;
  f.SetReferenceFrame(&ref);
  Vector3D p(0.5f, -4, 2);
  f.SetPosition(p);
  ExpectVec(f.Position(), p, 1e-5f);
  // Guards the test itself: if the local translation equalled the world point, the reference chain
  // would have no effect and the check above would prove little.
  EXPECT_GT((f.Translation() - p).Norm(), 0.1f);
  Quaternion o(Vector3D(2, -1, 0.3f), 2.2);
  f.SetOrientation(o);
  ExpectQuat(f.Orientation(), {o[0], o[1], o[2], o[3]});
  // World point -> frame -> world.
  Vector3D w(3, -1, 7);
  ExpectVec(f.InverseCoordinatesOf(f.CoordinatesOf(w)), w, 1e-5f);
  ExpectVec(f.InverseTransformOf(f.TransformOf(w)), w, 1e-5f);
  // Hand-computed: the top frame's rotation about z by -1.1 applied to (1,0,0) plus its translation.
  Frame g;
  g.SetReferenceFrame(&top);
  ExpectVec(g.InverseCoordinatesOf(Vector3D(1, 0, 0)),
            Vector3D(float(-2 + std::cos(-1.1)), float(std::sin(-1.1)), 1), 1e-6f);
}

TEST(Frame, ReferenceLoopsAreRefusedSilently) {
  Frame a, b, c;
  int modified = 0;
  // Connected to a alone, before the chain c -> b -> a is built, so the count shows whether a
  // refused change to a still raises its signal.
  a.Signals().Modified.connect([&] { ++modified; });
  b.SetReferenceFrame(&a);
  c.SetReferenceFrame(&b);
  a.SetReferenceFrame(&a);
  a.SetReferenceFrame(&c);
  EXPECT_EQ(a.ReferenceFrame(), nullptr);
  EXPECT_EQ(modified, 0);
  // Following c's references leads through b to a, so a may not refer to c. The opposite direction
  // is allowed, because a's chain does not contain c.
  EXPECT_TRUE(a.SettingAsReferenceFrameWillCreateALoop(&c));
  EXPECT_FALSE(c.SettingAsReferenceFrameWillCreateALoop(&a));
  b.SetReferenceFrame(&a);  // unchanged: no signal
  a.SetTranslation(1, 2, 3);
  EXPECT_EQ(modified, 1);
}

TEST(Frame, CoordinatesOfInAndFrom) {
  Frame top(Vector3D(1, 0, 0), Quaternion(Vector3D(0, 1, 0), 0.5));
  Frame mid(Vector3D(0, 2, 0), Quaternion(Vector3D(1, 0, 0), -0.3));
  mid.SetReferenceFrame(&top);
  Frame f(Vector3D(0, 0, 3), Quaternion(Vector3D(0, 0, 1), 1.0));
  f.SetReferenceFrame(&mid);
  Frame other(Vector3D(5, 5, 5), Quaternion(Vector3D(1, 2, 3), 0.9));
  Vector3D v(1, -1, 2);
  // A null frame stands for the world.
  ExpectVec(f.CoordinatesOfIn(v, nullptr), f.InverseCoordinatesOf(v), 1e-5f);
  ExpectVec(f.CoordinatesOfIn(v, &other), other.CoordinatesOf(f.InverseCoordinatesOf(v)), 1e-5f);
  // Here mid is f's direct reference, so the general conversion must agree with the single local
  // step.
  ExpectVec(f.CoordinatesOfIn(v, &mid), f.LocalInverseCoordinatesOf(v), 1e-5f);
  ExpectVec(f.CoordinatesOfFrom(v, &other), f.CoordinatesOf(other.InverseCoordinatesOf(v)), 1e-5f);
  ExpectVec(f.TransformOfFrom(v, &other), f.TransformOf(other.InverseTransformOf(v)), 1e-5f);
  ExpectVec(f.TransformOfIn(v, &other), other.TransformOf(f.InverseTransformOf(v)), 1e-5f);
  float src[3] = {1, -1, 2}, dst[3];
  f.GetInverseCoordinatesOf(src, dst);
  // Zero tolerance: the array overload must give the same values as the vector one.
  ExpectVec(Vector3D(dst[0], dst[1], dst[2]), f.InverseCoordinatesOf(v), 0);
}

TEST(Frame, MatricesInverseAndSetFromMatrix) {
  Frame top(Vector3D(1, 0, 0), Quaternion(Vector3D(0, 1, 0), 0.5));
  Frame f(Vector3D(0, 2, 3), Quaternion(Vector3D(1, 1, 1), 1.0));
  f.SetReferenceFrame(&top);
  double m[16];
  f.GetWorldMatrix(m);
  Vector3D v(0.5f, 1, -2);
  Vector3D w = f.InverseCoordinatesOf(v);
  // Multiplies by the column-major matrix by hand, with the translation in elements 12 to 14.
  ExpectVec(Vector3D(float(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]),
                     float(m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]),
                     float(m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14])),
            w, 1e-5f);
  Frame g;
  g.SetFromMatrix(m);
  ExpectVec(g.Position(), f.Position(), 1e-5f);
  Quaternion o = f.Orientation();
  // g has no reference frame, so its local rotation is its world orientation and can be compared
  // with that of f.
  ExpectQuat(g.Rotation(), {o[0], o[1], o[2], o[3]});
  // A vanishing homogeneous coordinate is ignored.
  double zero[16] = {};
  // m[15] is zero, so the position cannot be divided by it; g must keep the pose taken from the
  // previous matrix.
  g.SetFromMatrix(zero);
  ExpectVec(g.Position(), f.Position(), 1e-5f);

  // Inverse() undoes only f's own step relative to top, hence the Local calls; WorldInverse()
  // undoes the whole chain and therefore has no reference.
  Frame inv = f.Inverse();
  ExpectVec(inv.LocalInverseCoordinatesOf(f.LocalInverseCoordinatesOf(v)), v, 1e-5f);
  Frame winv = f.WorldInverse();
  EXPECT_EQ(winv.ReferenceFrame(), nullptr);
  ExpectVec(winv.InverseCoordinatesOf(w), v, 1e-5f);
}

namespace {
// Keeps translations on the x axis and rotations about z.
class PlaneConstraint : public Constraint {
public:
  void ApplyToTranslation(Vector3D& t, Frame*) override { t.y = t.z = 0; }
  void ApplyToRotation(Quaternion& q, Frame*) override {
    // Dropping x and y shortens the quaternion, so it must be normalized again. The turn of 0.8
    // about (1, 0, 1) used below becomes about (0, 0, 0.286, 0.958), a turn of roughly 0.58 about
    // z.
    q[0] = q[1] = 0;
    q.Normalize();
  }
};
}  // namespace

TEST(Frame, IncrementsPassTheConstraintAndAreWrittenBack) {
  PlaneConstraint c;
  Frame f;
  f.SetConstraint(&c);
  // The argument is a named variable because Translate changes it to the part the constraint let
  // through; Rotate and SetTranslationWithConstraint do likewise.
  Vector3D t(1, 2, 3);
  f.Translate(t);
  EXPECT_EQ(t, Vector3D(1, 0, 0));
  EXPECT_EQ(f.Translation(), Vector3D(1, 0, 0));
  Quaternion q(Vector3D(1, 0, 1), 0.8);
  f.Rotate(q);
  EXPECT_EQ(q[0], 0.0);
  EXPECT_NEAR(f.Rotation()[0], 0.0, 1e-12);
  Vector3D target(4, 4, 4);
  f.SetTranslationWithConstraint(target);
  EXPECT_EQ(target, Vector3D(4, 0, 0));

  // Rotating about a point keeps the distance to it.
  Frame g(Vector3D(2, 0, 0), Quaternion());
  // The offset from the centre, (1, 0, 0), turns a quarter to (0, 1, 0), and adding the centre
  // gives (1, 1, 0).
  g.RotateAroundPoint(Quaternion(Vector3D(0, 0, 1), M_PI / 2), Vector3D(1, 0, 0));
  ExpectVec(g.Position(), Vector3D(1, 1, 0), 1e-6f);

  Frame h(Vector3D(3, 4, 0), Quaternion());
  // The direction need not have unit length: (3, 4, 0) * (2, 0, 0) / 4 = 1.5, and 1.5 times the
  // direction is (3, 0, 0).
  h.ProjectOnLine(Vector3D(0, 0, 0), Vector3D(2, 0, 0));
  ExpectVec(h.Position(), Vector3D(3, 0, 0), 1e-6f);
}

TEST(Frame, AlignWithFrameSnapsNearAxes) {
  Frame f(Vector3D(0, 0, 0), Quaternion(Vector3D(0, 0, 1), 0.2));
  f.AlignWithFrame(nullptr, false, 0.85f);
  ExpectQuat(f.Orientation(), {0, 0, 0, 1}, 1e-6);
  Frame g(Vector3D(0, 0, 0), Quaternion(Vector3D(1, 2, 3), 0.2));
  Quaternion before = g.Rotation();
  // With the threshold at 1.0 a tilted frame does not qualify for snapping, and the rotation must
  // stay as it was to within 1e-12.
  g.AlignWithFrame(nullptr, false, 1.0f);
  ExpectQuat(g.Rotation(), {before[0], before[1], before[2], before[3]}, 1e-12);
}

TEST(Frame, SettingsRoundTripRestoresWorldPositionAndOrientation) {
  Frame ref(Vector3D(1, 2, 3), Quaternion(Vector3D(1, 1, 0), 0.7));
  Frame f(Vector3D(-1, 0.5f, 2), Quaternion(Vector3D(0, 1, 0), 1.4));
  f.SetReferenceFrame(&ref);
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Frame");
  f.SaveToConfig(n);
  Frame g;
  // The test sets the reference itself, before loading, so that both frames resolve their values
  // through the same ref.
  g.SetReferenceFrame(&ref);
  g.InitFromConfig(n);
  ExpectVec(g.Position(), f.Position(), 1e-4f);
  Quaternion o = f.Orientation();
  ExpectQuat(g.Orientation(), {o[0], o[1], o[2], o[3]}, 1e-5);

  // A child missing an attribute is ignored whole; a damaged one too.
  n.GetChild("position").RemoveAttribute("y");
  n.GetChild("orientation").SetAttribute("q2", "abc");
  Frame h(Vector3D(9, 9, 9), Quaternion());
  h.InitFromConfig(n);
  // x and z are still present, but using them alone would give a mixed position, so h keeps all
  // three of its old coordinates.
  EXPECT_EQ(h.Position(), Vector3D(9, 9, 9));
  ExpectQuat(h.Orientation(), {0, 0, 0, 1});
}

TEST(Frame, CopyTakesValuesConstraintAndReference) {
  Frame ref(Vector3D(1, 0, 0), Quaternion());
  PlaneConstraint c;
  Frame f(Vector3D(0, 1, 0), Quaternion(Vector3D(0, 0, 1), 0.3));
  f.SetReferenceFrame(&ref);
  f.SetConstraint(&c);
  Frame g(f);
  // The copy shares the pointers: it refers to the same reference and constraint objects, which
  // must therefore outlive both frames' use of them.
  EXPECT_EQ(g.ReferenceFrame(), &ref);
  EXPECT_EQ(g.GetConstraint(), &c);
  ExpectVec(g.Position(), Vector3D(1, 1, 0));
  int interpolated = 0;
  g.Signals().Interpolated.connect([&] { ++interpolated; });
  g.InterpolatedSlot();
  EXPECT_EQ(interpolated, 1);
}
