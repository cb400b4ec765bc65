/*
 * Models the viewer of a 3D scene: eye pose, lens, clipping planes, key frame paths and the OpenGL
 * matrices that follow from them. The pose lives in frame_, which the interpolators also move,
 * while scene radius and centre determine the near and far planes. projection_ and modelView_ are
 * caches filled by the two Compute methods, which the Load and Get matrix methods call.
 * Projecting, unprojecting and billboard coordinates read these caches as they stand, so after a
 * change of eye or lens the matrices must be computed again before they are used. In orthographic
 * mode the visible size is orthoCoef_ times the depth of the revolve-around point, which is why
 * several setters rescale that coefficient.
 */
#include "glplot/camera/Camera.h"

#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/KeyFrameInterpolator.h"
#include "glplot/camera/ManipulatedFrame.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {
// In radians, 45 degrees from the bottom to the top of the view.
const float kDefaultFov = float(M_PI / 4.0);
// The half diagonal of a cube with half side 1. As the clipping coefficient it keeps the corners
// of a cube around the scene sphere between the planes.
const float kSqrt3 = std::sqrt(3.0f);

// |z| of a world point in the camera's coordinates.
float DepthOf(const Camera& c, const Vector3D& p) { return std::fabs(c.CameraCoordinatesOf(p).z); }
}  // namespace

Camera::Camera()
    : frame_(std::make_unique<ManipulatedCameraFrame>()),
      interpolationKfi_(std::make_unique<KeyFrameInterpolator>(nullptr)),
      fieldOfView_(kDefaultFov),
      zClippingCoef_(kSqrt3),
      orthoCoef_(std::tan(kDefaultFov / 2.0f)),
      focusDistance_(1.0f / std::tan(kDefaultFov / 2.0f)) {
  // The interpolator is built without a frame and is connected here, once frame_ exists.
  interpolationKfi_->SetFrame(frame_.get());
  SetSceneRadius(1.0f);
  SetSceneCenter(Vector3D());
  // The zeros matter: ComputeProjectionMatrix writes only elements 0, 5, 10, 11, 14 and 15 and
  // relies on the others staying 0 from here on.
  for (int i = 0; i < 16; ++i) {
    modelView_[i] = (i % 5 == 0) ? 1.0 : 0.0;
    projection_[i] = 0.0;
  }
  ComputeProjectionMatrix();
}

// Delegating first gives the copy its own frame and interpolator, which CopyFrom then fills.
Camera::Camera(const Camera& other) : Camera() { CopyFrom(other); }

Camera& Camera::operator=(const Camera& other) {
  // Copying onto itself would clear paths_ before they are read.
  if (this != &other) CopyFrom(other);
  return *this;
}

Camera::~Camera() {
  // Interpolators first: they point at the frame.
  paths_.clear();
  interpolationKfi_.reset();
}

// The order counts. SetSceneRadius overwrites focus distance and fly speed, while
// SetRevolveAroundPoint and SetType may change orthoCoef_, so the plain copies of these values
// have to come after the setters.
void Camera::CopyFrom(const Camera& o) {
  SetScreenWidthAndHeight(o.screenWidth_, o.screenHeight_);
  SetFieldOfView(o.fieldOfView_);
  SetSceneRadius(o.sceneRadius_);
  SetSceneCenter(o.sceneCenter_);
  SetRevolveAroundPoint(o.RevolveAroundPoint());
  zNearCoef_ = o.zNearCoef_;
  zClippingCoef_ = o.zClippingCoef_;
  SetType(o.type_);
  orthoCoef_ = o.orthoCoef_;
  ioDistance_ = o.ioDistance_;
  physicalDistanceToScreen_ = o.physicalDistanceToScreen_;
  physicalScreenWidth_ = o.physicalScreenWidth_;
  focusDistance_ = o.focusDistance_;
  frame_->SetReferenceFrame(nullptr);
  frame_->SetPositionAndOrientation(o.Position(), o.Orientation());
  frame_->SetFlySpeed(o.frame_->FlySpeed());
  frame_->SetFlyUpVector(o.frame_->FlyUpVector());
  // A fit or zoom animation belongs to its own camera and is dropped rather than copied.
  interpolationKfi_->DeletePath();
  paths_.clear();
  for (const auto& [i, k] : o.paths_) {
    auto copy = std::make_unique<KeyFrameInterpolator>(*k);
    // Connects the copied path to this camera's frame, so that playing it moves this camera and
    // not the source.
    copy->SetFrame(frame_.get());
    paths_[i] = std::move(copy);
  }
  ComputeProjectionMatrix();
  ComputeModelViewMatrix();
}

// ---- paths -----------------------------------------------------------------

KeyFrameInterpolator* Camera::GetKeyFrameInterpolator(int i) const {
  // The pointer stays owned by paths_ and is valid until that path is replaced or deleted; an
  // unknown index gives null.
  auto it = paths_.find(i);
  return it == paths_.end() ? nullptr : it->second.get();
}

// Takes ownership and destroys an earlier path with this index; null just removes it. The
// interpolator is stored as it is, without being connected to frame_.
void Camera::SetKeyFrameInterpolator(int i, std::unique_ptr<KeyFrameInterpolator> k) {
  if (k)
    paths_[i] = std::move(k);
  else
    paths_.erase(i);
}

void Camera::AddKeyFrameToPath(int i) {
  // The lookup creates an empty entry for a new index, which the next line fills at once, so that
  // paths_ holds no null pointer that DrawAllPaths would follow.
  auto& k = paths_[i];
  if (!k) k = std::make_unique<KeyFrameInterpolator>(frame_.get());
  k->AddKeyFrame(*frame_);
}

void Camera::PlayPath(int i) {
  KeyFrameInterpolator* k = GetKeyFrameInterpolator(i);
  if (!k) return;
  if (k->InterpolationIsStarted())
    k->StopInterpolation();
  else
    k->StartInterpolation();
}

// A running path is only stopped and keeps its place; calling again once it has stopped rewinds
// it.
void Camera::ResetPath(int i) {
  KeyFrameInterpolator* k = GetKeyFrameInterpolator(i);
  if (!k) return;
  if (k->InterpolationIsStarted()) {
    k->StopInterpolation();
  } else {
    k->ResetInterpolation();
    // Evaluates the path at the time left by the reset, so the rewound pose takes effect without
    // starting playback.
    k->InterpolateAtTime(k->InterpolationTime());
  }
}

void Camera::DeletePath(int i) {
  auto it = paths_.find(i);
  if (it == paths_.end()) return;
  it->second->StopInterpolation();
  paths_.erase(it);
}

void Camera::DrawAllPaths() {
  for (auto& [i, k] : paths_) k->DrawPath(3, 5, sceneRadius_);
}

void Camera::InterpolateToFitScene() {
  if (interpolationKfi_->InterpolationIsStarted()) interpolationKfi_->StopInterpolation();
  interpolationKfi_->DeletePath();
  interpolationKfi_->AddKeyFrame(*frame_);
  // Fit on a stand-in frame so that the real one moves only through the
  // interpolator.
  Frame start(*frame_);
  // This moves the real frame. The resulting pose is kept in target and the starting pose is put
  // back before the interpolation begins.
  ShowEntireScene();
  Frame target(frame_->Position(), frame_->Orientation());
  frame_->SetPositionAndOrientation(start.Position(), start.Orientation());
  interpolationKfi_->AddKeyFrame(target);
  interpolationKfi_->StartInterpolation();
}

void Camera::InterpolateToZoomOnPixel(const OvPoint& pixel) {
  bool found = false;
  Vector3D target = PointUnderPixel(pixel, found);
  // With only background under the pixel nothing changes, and a running animation goes on.
  if (!found) return;
  if (interpolationKfi_->InterpolationIsStarted()) interpolationKfi_->StopInterpolation();
  interpolationKfi_->DeletePath();
  interpolationKfi_->AddKeyFrame(*frame_);
  const Vector3D eye = Position();
  const Quaternion o = Orientation();
  // Goes 70 percent of the way without turning, then 90 percent while looking at the target. From
  // a distance of 10 the eye stops at 3 and then at 1.
  interpolationKfi_->AddKeyFrame(Frame(0.3f * eye + 0.7f * target, o), 0.4f);
  frame_->SetPosition(0.9f * target + 0.1f * eye);
  LookAt(target);
  Frame last(frame_->Position(), frame_->Orientation());
  // The frame was moved only to let LookAt work out the last orientation; the original pose has to
  // be back before playback.
  frame_->SetPositionAndOrientation(eye, o);
  interpolationKfi_->AddKeyFrame(last, 1.0f);
  interpolationKfi_->StartInterpolation();
}

// ---- plain accessors -------------------------------------------------------

float Camera::FlySpeed() const { return frame_->FlySpeed(); }
void Camera::SetFlySpeed(float s) { frame_->SetFlySpeed(s); }
Vector3D Camera::RevolveAroundPoint() const { return frame_->RevolveAroundPoint(); }

void Camera::SetScreenWidthAndHeight(int width, int height) {
  // A collapsed window still needs a finite aspect ratio.
  screenWidth_ = width > 0 ? width : 1;
  screenHeight_ = height > 0 ? height : 1;
}

// ---- eye -------------------------------------------------------------------

Vector3D Camera::Position() const { return frame_->Position(); }
// The camera looks along its own -z axis with y up. InverseTransformOf turns a direction to world
// axes, while the CoordinatesOf methods also account for the eye position.
Vector3D Camera::ViewDirection() const { return frame_->InverseTransformOf(Vector3D(0, 0, -1)); }
Vector3D Camera::UpVector() const { return frame_->InverseTransformOf(Vector3D(0, 1, 0)); }
Quaternion Camera::Orientation() const { return frame_->Orientation(); }
Vector3D Camera::CameraCoordinatesOf(const Vector3D& v) const { return frame_->CoordinatesOf(v); }
Vector3D Camera::WorldCoordinatesOf(const Vector3D& v) const { return frame_->InverseCoordinatesOf(v); }
void Camera::GetCameraCoordinatesOf(const float src[3], float dst[3]) const { frame_->GetCoordinatesOf(src, dst); }
void Camera::GetWorldCoordinatesOf(const float src[3], float dst[3]) const {
  frame_->GetInverseCoordinatesOf(src, dst);
}

void Camera::SetPosition(const Vector3D& p) { frame_->SetPosition(p); }

void Camera::SetOrientation(const Quaternion& q) {
  frame_->SetOrientation(q);
  frame_->UpdateFlyUpVector();
}

// Angles are in radians and q2 is applied before q1. With theta 0, phi = pi/2 looks along
// (0,-1,0); with phi 0, theta = pi/2 looks along (-1,0,0).
void Camera::SetOrientation(float theta, float phi) {
  Quaternion q1(Vector3D(0, 1, 0), theta);
  Quaternion q2(Vector3D(-std::cos(theta), 0, std::sin(theta)), phi);
  SetOrientation(q1 * q2);
}

void Camera::SetViewDirection(const Vector3D& d) {
  if (d.SquaredNorm() < 1e-10f) return;
  Vector3D x = Cross(d, UpVector());
  // Looking straight along the up vector leaves no sideways direction, so the camera's present x
  // axis is used instead.
  if (x.SquaredNorm() < 1e-10f) x = frame_->InverseTransformOf(Vector3D(1, 0, 0));
  Quaternion q;
  // The three axes may have different lengths, since SetFromRotatedBasis normalises each one.
  q.SetFromRotatedBasis(x, Cross(x, d), -d);
  frame_->SetOrientationWithConstraint(q);
}

void Camera::SetUpVector(const Vector3D& up, bool noMove) {
  // The new up vector is taken in camera axes, so q is a turn within the camera frame and is
  // multiplied on the right of the orientation.
  Quaternion q(Vector3D(0, 1, 0), frame_->TransformOf(up));
  if (!noMove) {
    Vector3D rap = RevolveAroundPoint();
    // Places the eye so that the revolve-around point keeps its camera coordinates, and thus its
    // spot on the screen, after the turn. It needs the old orientation and therefore comes before
    // Rotate.
    frame_->SetPosition(rap - (frame_->Orientation() * q).RotateVector(frame_->CoordinatesOf(rap)));
  }
  frame_->Rotate(q);
  frame_->UpdateFlyUpVector();
}

// ---- scene -----------------------------------------------------------------

void Camera::SetSceneRadius(float r) {
  // Written as a negation so that NaN is rejected along with zero and negative radii.
  if (!(r > 0.0f)) return;
  sceneRadius_ = r;
  focusDistance_ = r / std::tan(fieldOfView_ / 2.0f);
  // Replaces a fly speed set earlier by 1 percent of the radius, so a custom speed has to be set
  // afterwards.
  frame_->SetFlySpeed(0.01f * r);
}

void Camera::SetSceneCenter(const Vector3D& c) {
  sceneCenter_ = c;
  // Also moves the point the camera turns about, which can rescale orthoCoef_.
  SetRevolveAroundPoint(c);
}

void Camera::SetSceneBoundingBox(const Vector3D& min, const Vector3D& max) {
  SetSceneCenter((min + max) / 2.0f);
  // Half the diagonal: the box from (0,0,0) to (2,2,2) gives radius 1.732. A box shrunk to a point
  // moves the centre but keeps the old radius.
  SetSceneRadius(0.5f * (max - min).Norm());
}

bool Camera::SetSceneCenterFromPixel(const OvPoint& pixel) {
  bool found = false;
  Vector3D p = PointUnderPixel(pixel, found);
  if (found) SetSceneCenter(p);
  return found;
}

bool Camera::SetRevolveAroundPointFromPixel(const OvPoint& pixel) {
  bool found = false;
  Vector3D p = PointUnderPixel(pixel, found);
  if (found) SetRevolveAroundPoint(p);
  return found;
}

// Depth along the view axis, not the straight distance: a centre 4 ahead and 3 to the side gives
// 4.
float Camera::DistanceToSceneCenter() const { return DepthOf(*this, sceneCenter_); }

// ---- projection ------------------------------------------------------------

void Camera::SetType(Type t) {
  // With this coefficient the orthographic view shows the same height at the revolve-around point
  // as the perspective view did. It is set only on a real switch, so a repeated call keeps a
  // rescaled value.
  if (t == ORTHOGRAPHIC && type_ == PERSPECTIVE) orthoCoef_ = std::tan(fieldOfView_ / 2.0f);
  type_ = t;
}

void Camera::SetFieldOfView(float f) {
  fieldOfView_ = f;
  focusDistance_ = sceneRadius_ / std::tan(f / 2.0f);
}

float Camera::HorizontalFieldOfView() const {
  // The aspect ratio scales the tangent, not the angle: 45 degrees at aspect ratio 2 gives 79.3
  // degrees, not 90.
  return 2.0f * std::atan(std::tan(fieldOfView_ / 2.0f) * AspectRatio());
}

void Camera::SetHorizontalFieldOfView(float h) { SetFieldOfView(2.0f * std::atan(std::tan(h / 2.0f) / AspectRatio())); }

void Camera::SetFOVToFitScene() {
  float d = DistanceToSceneCenter();
  // The view cone touches the scene sphere at asin(radius / distance), so a distance of 2 radii
  // gives 60 degrees. At sqrt(2) radii the result reaches 90 degrees, where it stays for closer
  // eyes; this also keeps the asin argument below 1.
  if (d > std::sqrt(2.0f) * sceneRadius_)
    SetFieldOfView(2.0f * std::asin(sceneRadius_ / d));
  else
    SetFieldOfView(float(M_PI / 2.0));
}

void Camera::SetRevolveAroundPoint(const Vector3D& p) {
  // The old depth must be read before the frame receives the new point.
  float d0 = DepthOf(*this, RevolveAroundPoint());
  frame_->SetRevolveAroundPoint(p);
  float d1 = DepthOf(*this, p);
  // Keeps depth times orthoCoef_, the visible size, unchanged: moving from depth 4 to 8 halves the
  // coefficient. Depths near zero are left out because they would make it zero or infinite.
  if (d0 > 0.00001f && d1 > 0.00001f) orthoCoef_ *= d0 / d1;
}

float Camera::ZFar() const { return DistanceToSceneCenter() + zClippingCoef_ * sceneRadius_; }

float Camera::ZNear() const {
  float zNear = DistanceToSceneCenter() - zClippingCoef_ * sceneRadius_;
  float zMin = zNearCoef_ * zClippingCoef_ * sceneRadius_;
  // The near plane must stay in front of a perspective eye even when the eye is inside the scene.
  // Radius 1 with coefficients 0.005 and 1.732 gives a minimum of 0.0087. An orthographic view can
  // start at 0.
  if (zNear < zMin) {
    switch (type_) {
      case PERSPECTIVE: return zMin;
      case ORTHOGRAPHIC: return 0.0f;
    }
  }
  return zNear;
}

void Camera::GetOrthoWidthHeight(double& halfWidth, double& halfHeight) const {
  double d = double(DepthOf(*this, RevolveAroundPoint())) * orthoCoef_;
  double a = AspectRatio();
  // The shorter side of the window gets d and the longer one is stretched: aspect ratio 2 gives 2d
  // by d, aspect ratio 0.5 gives d by 2d.
  halfWidth = d * std::max(a, 1.0);
  halfHeight = a >= 1.0 ? d : d / a;
}

void Camera::ComputeProjectionMatrix() const {
  double* P = projection_;
  double zn = ZNear(), zf = ZFar();
  switch (type_) {
    case PERSPECTIVE: {
      double f = 1.0 / std::tan(fieldOfView_ / 2.0);
      P[0] = f / AspectRatio();
      P[5] = f;
      // Maps the near plane to -1 and the far plane to 1 after division by w. With zn = 1 and zf =
      // 3, P[10] = -2 and P[14] = -3: z = -1 gives -1/1, and z = -3 gives 3/3.
      P[10] = (zn + zf) / (zn - zf);
      P[11] = -1.0;
      P[14] = 2.0 * zn * zf / (zn - zf);
      P[15] = 0.0;
      break;
    }
    case ORTHOGRAPHIC: {
      double w, h;
      GetOrthoWidthHeight(w, h);
      P[0] = 1.0 / w;
      P[5] = 1.0 / h;
      P[10] = -2.0 / (zf - zn);
      // Elements 11 and 15 are written in both cases, as a change of type would otherwise leave
      // the other type's values in the cache.
      P[11] = 0.0;
      P[14] = -(zf + zn) / (zf - zn);
      P[15] = 1.0;
      break;
    }
  }
}

void Camera::ComputeModelViewMatrix() const {
  Quaternion q = frame_->Orientation();
  double r[16];
  q.GetMatrix(r);
  double* M = modelView_;
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) M[c * 4 + k] = r[k * 4 + c];  // transpose: the inverse rotation
  M[3] = M[7] = M[11] = 0.0;
  // The eye position in camera axes; its negative as translation brings the eye to the origin.
  Vector3D t = q.InverseRotateVector(frame_->Position());
  M[12] = -t.x;
  M[13] = -t.y;
  M[14] = -t.z;
  M[15] = 1.0;
}

void Camera::LoadProjectionMatrix(bool reset) const {
  glMatrixMode(GL_PROJECTION);
  // Without reset the matrix is multiplied onto the loaded one, for example a pick matrix. The
  // matrix mode stays at GL_PROJECTION afterwards.
  if (reset) glLoadIdentity();
  ComputeProjectionMatrix();
  glMultMatrixd(projection_);
}

void Camera::LoadModelViewMatrix(bool reset) const {
  glMatrixMode(GL_MODELVIEW);
  ComputeModelViewMatrix();
  if (reset)
    glLoadMatrixd(modelView_);
  else
    glMultMatrixd(modelView_);
}

void Camera::LoadProjectionMatrixStereo(bool leftBuffer) const {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // An orthographic camera gets the identity here. projection_ is not updated in either case, so
  // projecting points still uses the last ordinary projection.
  if (type_ != PERSPECTIVE) return;
  float zn = ZNear();
  float t = std::tan(HorizontalFieldOfView() / 2.0f);
  float halfWidth = zn * t;
  float halfHeight = halfWidth / AspectRatio();
  // The eye offset s of LoadModelViewMatrixStereo, scaled from the focus distance down to the near
  // plane. The two shifts cancel at focusDistance_, so points at that depth fall on the same place
  // in both buffers.
  float shift = zn * (ioDistance_ * focusDistance_ * t / physicalScreenWidth_) / focusDistance_;
  if (leftBuffer) shift = -shift;
  glFrustum(shift - halfWidth, shift + halfWidth, -halfHeight, halfHeight, zn, ZFar());
}

void Camera::LoadModelViewMatrixStereo(bool leftBuffer) const {
  glMatrixMode(GL_MODELVIEW);
  float s = focusDistance_ * std::tan(HorizontalFieldOfView() / 2.0f) * ioDistance_ / physicalScreenWidth_;
  ComputeModelViewMatrix();
  // Recomputing first keeps the offsets of successive calls from adding up. The offset remains in
  // modelView_ until the next computation.
  modelView_[12] += leftBuffer ? -s : s;
  glLoadMatrixd(modelView_);
}

void Camera::GetProjectionMatrix(double m[16]) const {
  ComputeProjectionMatrix();
  std::copy(projection_, projection_ + 16, m);
}

void Camera::GetModelViewMatrix(double m[16]) const {
  ComputeModelViewMatrix();
  std::copy(modelView_, modelView_ + 16, m);
}

void Camera::GetProjectionMatrix(float m[16]) const {
  ComputeProjectionMatrix();
  for (int i = 0; i < 16; ++i) m[i] = float(projection_[i]);
}

void Camera::GetModelViewMatrix(float m[16]) const {
  ComputeModelViewMatrix();
  for (int i = 0; i < 16; ++i) m[i] = float(modelView_[i]);
}

void Camera::GetViewport(int v[4]) const {
  v[0] = 0;
  v[1] = screenHeight_;
  v[2] = screenWidth_;
  // The negative height turns y around, so window coordinates count down from the top like mouse
  // pixels: at height 600 the top edge is 0 and the bottom edge 600.
  v[3] = -screenHeight_;
}

// p is in the coordinates of frame, or in world coordinates when frame is null. The z of the
// result is the depth value that UnprojectedCoordinatesOf takes back.
Vector3D Camera::ProjectedCoordinatesOf(const Vector3D& p, const Frame* frame) const {
  Vector3D w = frame ? frame->InverseCoordinatesOf(p) : p;
  int vp[4];
  GetViewport(vp);
  double x = 0, y = 0, z = 0;
  gluProject(w.x, w.y, w.z, modelView_, projection_, vp, &x, &y, &z);
  return Vector3D(float(x), float(y), float(z));
}

Vector3D Camera::UnprojectedCoordinatesOf(const Vector3D& s, const Frame* frame) const {
  int vp[4];
  GetViewport(vp);
  double x = 0, y = 0, z = 0;
  gluUnProject(s.x, s.y, s.z, modelView_, projection_, vp, &x, &y, &z);
  Vector3D w{float(x), float(y), float(z)};
  return frame ? frame->CoordinatesOf(w) : w;
}

void Camera::GetProjectedCoordinatesOf(const float src[3], float dst[3], const Frame* frame) const {
  Vector3D r = ProjectedCoordinatesOf(Vector3D(src[0], src[1], src[2]), frame);
  dst[0] = r.x;
  dst[1] = r.y;
  dst[2] = r.z;
}

void Camera::GetUnprojectedCoordinatesOf(const float src[3], float dst[3], const Frame* frame) const {
  Vector3D r = UnprojectedCoordinatesOf(Vector3D(src[0], src[1], src[2]), frame);
  dst[0] = r.x;
  dst[1] = r.y;
  dst[2] = r.z;
}

float Camera::PixelGLRatio(const Vector3D& p) const {
  switch (type_) {
    case PERSPECTIVE:
      // World length covered by one pixel at the depth of p: depth 10, 45 degrees and 600 rows
      // give 0.0138. In the orthographic case it is the same for every p.
      return 2.0f * std::fabs(CameraCoordinatesOf(p).z) * std::tan(fieldOfView_ / 2.0f) / float(screenHeight_);
    case ORTHOGRAPHIC: {
      double w, h;
      GetOrthoWidthHeight(w, h);
      return float(2.0 * h / screenHeight_);
    }
  }
  return 1.0f;
}

Vector3D Camera::PointUnderPixel(const OvPoint& pixel, bool& found) const {
  float depth = 1.0f;
  // Needs a current OpenGL context and the depth buffer of the drawn scene. OpenGL counts rows
  // from the bottom, hence the subtraction, whereas the unprojection below takes the pixel's y as
  // it is.
  glReadPixels(pixel.x, screenHeight_ - pixel.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  // Depth 1 is the far plane, the usual clear value, so such a pixel counts as background and the
  // returned point should not be used.
  found = depth < 1.0f;
  return UnprojectedCoordinatesOf(Vector3D(float(pixel.x), float(pixel.y), depth));
}

void Camera::ConvertClickToLine(const OvPoint& pixel, Vector3D& origin, Vector3D& direction) const {
  const float w = float(screenWidth_), h = float(screenHeight_);
  switch (type_) {
    case PERSPECTIVE: {
      origin = Position();
      float t = std::tan(fieldOfView_ / 2.0f);
      // The pixel's place on the plane one unit in front of the eye. The middle pixel gives
      // (0,0,-1), and so the view direction.
      Vector3D c((2.0f * pixel.x / w - 1.0f) * t * w / h, (2.0f * (h - pixel.y) / h - 1.0f) * t, -1.0f);
      direction = (WorldCoordinatesOf(c) - origin).Unit();
      break;
    }
    case ORTHOGRAPHIC: {
      double hw, hh;
      GetOrthoWidthHeight(hw, hh);
      // Parallel rays share one direction, so the pixel shifts the origin within the plane through
      // the eye instead.
      origin = WorldCoordinatesOf(
          Vector3D(float((2.0 * pixel.x / w - 1.0) * hw), float(-(2.0 * pixel.y / h - 1.0) * hh), 0.0f));
      direction = ViewDirection();
      break;
    }
  }
}

Vector3D Camera::GetBillboardedCoordinates(const Vector3D& p) const {
  double mv[16];
  std::copy(modelView_, modelView_ + 16, mv);
  // Works on a copy with the rotation removed and the translation kept, so p is an offset along
  // the screen axes. BeginBillboard does the same to the OpenGL matrix.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) mv[c * 4 + r] = (c == r) ? 1.0 : 0.0;
  int vp[4];
  GetViewport(vp);
  double x = 0, y = 0, z = 0;
  gluProject(p.x, p.y, p.z, mv, projection_, vp, &x, &y, &z);
  return Vector3D(float(x), float(y), float(z));
}

// ---- fitting ---------------------------------------------------------------

void Camera::FitSphere(const Vector3D& center, float radius) {
  float d = 0.0f;
  switch (type_) {
    case PERSPECTIVE: {
      // Uses the sine because the view's sides touch the sphere itself, not a disc through its
      // centre: radius 1 at 45 degrees needs distance 2.61. The narrower direction gives the
      // larger distance and decides.
      float yView = radius / std::sin(fieldOfView_ / 2.0f);
      float xView = radius / std::sin(HorizontalFieldOfView() / 2.0f);
      d = std::max(xView, yView);
      break;
    }
    case ORTHOGRAPHIC:
      // The eye ends at depth radius / orthoCoef_ from the revolve-around point, not from center,
      // because that depth sets the orthographic size.
      d = (center - RevolveAroundPoint()) * ViewDirection() + radius / orthoCoef_;
      break;
  }
  Vector3D eye = center - d * ViewDirection();
  frame_->SetPositionWithConstraint(eye);
}

void Camera::FitBoundingBox(const Vector3D& min, const Vector3D& max) {
  Vector3D d = max - min;
  // The longest side, not the diagonal, is the diameter: a box of 4 by 2 by 2 is fitted as a
  // sphere of radius 2, which its corners exceed.
  float diameter = std::max(std::fabs(d.x), std::max(std::fabs(d.y), std::fabs(d.z)));
  FitSphere((min + max) / 2.0f, diameter / 2.0f);
}

void Camera::CenterScene() { frame_->ProjectOnLine(sceneCenter_, ViewDirection()); }

void Camera::FitScreenRegion(const OvRect& rect) {
  const Vector3D vd = ViewDirection();
  const float dist = DistanceToSceneCenter();
  auto hit = [&](int x, int y) {
    Vector3D o, dir;
    ConvertClickToLine(OvPoint(x, y), o, dir);
    // Stretches the ray until its depth along the view direction equals dist, so that all three
    // points lie in the plane of the scene centre facing the viewer.
    return o + (dist / (dir * vd)) * dir;
  };
  const int cx = rect.Left() + rect.Width() / 2, cy = rect.Top() + rect.Height() / 2;
  Vector3D newCenter = hit(cx, cy);
  Vector3D pointX = hit(rect.Left(), cy);
  Vector3D pointY = hit(cx, rect.Top());
  float d = 0.0f;
  switch (type_) {
    case PERSPECTIVE:
      d = std::max((pointX - newCenter).Norm() / std::sin(HorizontalFieldOfView() / 2.0f),
                   (pointY - newCenter).Norm() / std::sin(fieldOfView_ / 2.0f));
      break;
    case ORTHOGRAPHIC: {
      float a = AspectRatio();
      // Solves GetOrthoWidthHeight backwards, once for the half width and once for the half height
      // of the region, and takes the larger depth.
      d = (newCenter - RevolveAroundPoint()) * vd +
          std::max((pointX - newCenter).Norm() / orthoCoef_ / std::max(a, 1.0f),
                   (pointY - newCenter).Norm() / orthoCoef_ / (a < 1.0f ? 1.0f / a : 1.0f));
      break;
    }
  }
  Vector3D eye = newCenter - d * vd;
  frame_->SetPositionWithConstraint(eye);
}

void Camera::SetFromProjectionMatrix(const float m[12]) {
  // m holds three rows of four values, with the translation in the last column.
  Vector3D l0(m[0], m[1], m[2]), l1(m[4], m[5], m[6]), l2(m[8], m[9], m[10]);
  l0.Normalize();
  l1.Normalize();
  l2.Normalize();
  auto det3 = [&](int a, int b, int c) {
    double A[3][3];
    int cols[3] = {a, b, c};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) A[r][k] = m[r * 4 + cols[k]];
    return A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) - A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
           A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
  };
  double D0 = det3(0, 1, 2), D1 = det3(1, 2, 3), D2 = det3(0, 2, 3), D3 = det3(0, 1, 3);
  if (std::fabs(D0) < 1e-20) return;  // no finite eye
  // The eye is the point the matrix maps to zero, found by Cramer's rule. For an identity part
  // with last column (0,0,-5), D0 = 1 and D3 = -5, so the eye is (0,0,5).
  Vector3D eye(float(D1 / -D0), float(-D2 / -D0), float(D3 / -D0));
  Vector3D z = -l2;
  // The double cross product keeps the part of the row at right angles to z, so the axes are
  // perpendicular to z even when the rows are not. The y axis is negated because the second row
  // points down the image.
  Vector3D x = Cross(Cross(z, l0), z).Unit();
  Vector3D y = (-Cross(Cross(z, l1), z)).Unit();
  float rot[3][3];
  for (int r = 0; r < 3; ++r) {
    rot[r][0] = x[r];
    rot[r][1] = y[r];
    rot[r][2] = z[r];
  }
  Quaternion q;
  q.SetFromRotationMatrix(rot);
  SetOrientation(q);
  SetPosition(eye);
  float c = std::clamp(z * Cross(x, l1).Unit(), -1.0f, 1.0f);
  fieldOfView_ = 2.0f * std::acos(c);
  focusDistance_ = sceneRadius_ / std::tan(fieldOfView_ / 2.0f);
}

// ---- drawing ---------------------------------------------------------------

void Camera::DrawCamera(float scale, float aspectRatio, float fieldOfView) {
  // Lighting stays off, the line width at 1 and the polygon mode at fill after the call; a caller
  // that needs other values must set them again.
  glDisable(GL_LIGHTING);
  glLineWidth(1.0f);
  const float hh = 0.07f * scale, hw = hh * aspectRatio, z = -hh / std::tan(fieldOfView / 2.0f);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  // The apex lies at the eye and z makes the opening equal fieldOfView. The two strips together
  // draw the four edges and the four sides of the base once each.
  glBegin(GL_LINE_STRIP);
  glVertex3f(-hw, hh, z);
  glVertex3f(-hw, -hh, z);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(hw, -hh, z);
  glVertex3f(-hw, -hh, z);
  glEnd();
  glBegin(GL_LINE_STRIP);
  glVertex3f(hw, -hh, z);
  glVertex3f(hw, hh, z);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(-hw, hh, z);
  glVertex3f(hw, hh, z);
  glEnd();
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // This quad and the triangle below form an arrow above the frame that marks the up direction.
  glBegin(GL_QUADS);
  glVertex3f(-0.3f * hw, hh, z);
  glVertex3f(0.3f * hw, hh, z);
  glVertex3f(0.3f * hw, 1.2f * hh, z);
  glVertex3f(-0.3f * hw, 1.2f * hh, z);
  glEnd();
  glBegin(GL_TRIANGLES);
  glVertex3f(0.0f, 1.5f * hh, z);
  glVertex3f(-0.5f * hw, 1.2f * hh, z);
  glVertex3f(0.5f * hw, 1.2f * hh, z);
  glEnd();
}

void Camera::Draw(bool drawFarPlane, float /*scale*/) const {
  glPushMatrix();
  glColor3f(0.0f, 0.0f, 0.0f);
  glMultMatrixd(frame_->WorldMatrix());
  // With drawFarPlane the scale cancels the 0.07 in DrawCamera and puts the base exactly on the
  // near plane; otherwise the half height is 7 percent of the scene radius.
  float s = drawFarPlane ? ZNear() * std::tan(fieldOfView_ / 2.0f) / 0.07f : sceneRadius_;
  DrawCamera(s, AspectRatio(), fieldOfView_);
  glPopMatrix();
}

// Objects drawn after this face the viewer at the current model-view origin; rotation and scaling
// are dropped. The caller must end with glPopMatrix in model-view mode.
void BeginBillboard() {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  float m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c * 4 + r] = (c == r) ? 1.0f : 0.0f;
  glLoadMatrixf(m);
}

// ---- settings --------------------------------------------------------------

void Camera::SaveToConfig(ConfigNode& node) const {
  ConfigNode p = GetOrAddChild(node, "Parameters");
  p.SetFloatAttribute("fieldOfView", fieldOfView_);
  p.SetFloatAttribute("zNearCoefficient", zNearCoef_);
  p.SetFloatAttribute("zClippingCoefficient", zClippingCoef_);
  p.SetFloatAttribute("orthoCoef", orthoCoef_);
  p.SetAttribute("Type", type_ == PERSPECTIVE ? "PERSPECTIVE" : "ORTHOGRAPHIC");
  ConfigNode rap = GetOrAddChild(node, "RevolveAroundPoint");
  SaveVector3DToConfig(rap, RevolveAroundPoint());
  ConfigNode f = GetOrAddChild(node, "ManipulatedCameraFrame");
  frame_->SaveToConfig(f);
  // The other children are reused by name, but paths are added anew, so old ones must go first or
  // each save would add duplicates. Scene radius and centre are not written.
  node.RemoveChildren("KeyFrameInterpolator");
  for (const auto& [i, k] : paths_) {
    ConfigNode kn = node.AddChild("KeyFrameInterpolator");
    kn.SetIntAttribute("index", i);
    k->SaveToConfig(kn);
  }
}

void Camera::InitFromConfig(const ConfigNode& node) {
  paths_.clear();
  // The stored orthographic coefficient belongs to the stored eye and
  // revolve-around point: it is applied last and as read, so that switching
  // the type or moving the point on the way in does not rescale it.
  float orthoCoef = orthoCoef_;
  bool haveOrthoCoef = false;
  ConfigNode p = node.GetChild("Parameters");
  if (p.IsValid()) {
    float v = kDefaultFov;
    SetFieldOfView(p.TryGetFloat("fieldOfView", v) ? v : kDefaultFov);
    v = 0.005f;
    zNearCoef_ = p.TryGetFloat("zNearCoefficient", v) ? v : 0.005f;
    v = kSqrt3;
    zClippingCoef_ = p.TryGetFloat("zClippingCoefficient", v) ? v : kSqrt3;
    // A missing type counts as perspective, and another text than PERSPECTIVE as orthographic.
    if (!p.HasAttribute("Type") || p.GetAttribute("Type") == "PERSPECTIVE")
      SetType(PERSPECTIVE);
    else
      SetType(ORTHOGRAPHIC);
    v = std::tan(fieldOfView_ / 2.0f);
    orthoCoef = p.TryGetFloat("orthoCoef", v) ? v : std::tan(fieldOfView_ / 2.0f);
    haveOrthoCoef = true;
  }
  ConfigNode f = node.GetChild("ManipulatedCameraFrame");
  // The eye is read before the revolve-around point, since SetRevolveAroundPoint below measures
  // depths from it.
  if (f.IsValid()) frame_->InitFromConfig(f);
  ConfigNode rap = node.GetChild("RevolveAroundPoint");
  if (rap.IsValid()) {
    Vector3D r;
    InitVector3DFromConfig(rap, r);
    // Setting the point directly on the frame bypasses the rescaling of orthoCoef_, which is only
    // wanted when no Parameters node supplies a coefficient.
    if (haveOrthoCoef)
      frame_->SetRevolveAroundPoint(r);
    else
      SetRevolveAroundPoint(r);
  }
  if (haveOrthoCoef) orthoCoef_ = orthoCoef;
  for (auto it = node.BeginNodes(); it != node.EndNodes(); ++it) {
    int index = 0;
    // Paths without a readable index are skipped; if an index occurs twice, the later one replaces
    // the earlier.
    if (it->GetName() != "KeyFrameInterpolator" || !it->TryGetInt("index", index)) continue;
    auto k = std::make_unique<KeyFrameInterpolator>(frame_.get());
    k->InitFromConfig(*it);
    paths_[index] = std::move(k);
  }
}

}  // namespace OvPlot
