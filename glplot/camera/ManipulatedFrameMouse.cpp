// The mouse actions of the manipulated frames: what a drag or a wheel step
// does to an object's frame and, inverted, to the camera's frame.
#include "glplot/camera/Camera.h"
#include "glplot/camera/FrameSignals.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/context/OvTimer.h"
#include "glplot/context/TimerSignal.h"
#include "glplot/events/OvEvents.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace OvPlot {

// Window timer ids of the spinning frames: the view's animation has id 1, so
// the spinning of an object and of the camera each tick on their own.
constexpr unsigned kFrameSpinTimerId = 2;
constexpr unsigned kCameraFrameSpinTimerId = 3;

// Defined here so that the header needs neither the timers nor Signals2. Each connection is
// declared after its timer and is therefore destroyed, and cut, before it.
struct ManipulatedFrameTimers {
  OvWndTimer spinning{nullptr, kFrameSpinTimerId};
  boost::signals2::scoped_connection spinConnection;
  // Milliseconds, at least 1; kept so that ResumeSpinning can start the timer again at the same
  // pace.
  unsigned spinInterval = 1;
  bool spinHeld = false;
  // Serves two purposes in the camera frame: repeated fly steps, and a single late tick after a
  // wheel step.
  OvMMTimer fly;
  boost::signals2::scoped_connection flyConnection;
};

namespace {

long long NowMs() {
  using namespace std::chrono;
  // A steady clock, so that setting the system time cannot distort a mouse speed.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Pixels to scene units at camera depth z, for x and y.
void ScreenScale(const Camera* camera, float z, float& sx, float& sy) {
  // A camera of neither type below keeps one scene unit per pixel.
  sx = sy = 1.0f;
  if (camera->GetType() == Camera::PERSPECTIVE) {
    // The view is 2 * tan(fov / 2) * z high at depth z. With a field of view of 90 degrees, z 5
    // and 500 pixels, one pixel is 0.02 units.
    sx = sy = 2.0f * std::tan(camera->FieldOfView() / 2.0f) * z / float(camera->ScreenHeight());
  } else if (camera->GetType() == Camera::ORTHOGRAPHIC) {
    double hw = 0, hh = 0;
    camera->GetOrthoWidthHeight(hw, hh);
    // hw and hh are half sizes, hence the factor 2.
    sx = float(2.0 * hw / camera->ScreenWidth());
    sy = float(2.0 * hh / camera->ScreenHeight());
  }
}

// Height of a point above the screen plane: a unit sphere near the centre, a hyperbola further
// out. Both give 0.7071 at d = 0.5, so the surface has no jump, and the root never gets a negative
// argument however far out the pointer is.
float ProjectOnBall(float x, float y) {
  const float d = x * x + y * y;
  return d < 0.5f ? std::sqrt(1.0f - d) : 0.5f / std::sqrt(d);
}

// Shared by all frames, as the direction test of a screen translation is
// one per drag.
bool g_horizontal = true;

}  // namespace

ManipulatedFrame::ManipulatedFrame() : timers_(std::make_unique<ManipulatedFrameTimers>()) {}

// Members not listed take their defaults, so a drag in progress, the put-aside constraint and a
// running spin stay with the original.
ManipulatedFrame::ManipulatedFrame(const ManipulatedFrame& other)
    : Frame(other),
      MouseGrabber(other),
      timers_(std::make_unique<ManipulatedFrameTimers>()),
      rotSens_(other.rotSens_),
      transSens_(other.transSens_),
      spinSens_(other.spinSens_),
      wheelSens_(other.wheelSens_),
      spinningQuaternion_(other.spinningQuaternion_) {}

ManipulatedFrame& ManipulatedFrame::operator=(const ManipulatedFrame& other) {
  // Assigning a frame to itself must not end its drag or its spin, as the lines below would.
  if (this == &other) return *this;
  Frame::operator=(other);
  // A spin left running would turn the newly assigned orientation further.
  StopSpinning();
  rotSens_ = other.rotSens_;
  transSens_ = other.transSens_;
  spinSens_ = other.spinSens_;
  wheelSens_ = other.wheelSens_;
  spinningQuaternion_ = other.spinningQuaternion_;
  action_ = MouseActionNone;
  directionFixed_ = false;
  keepsGrabbingMouse_ = false;
  return *this;
}

// Defined here because the unique_ptr has to see the complete ManipulatedFrameTimers.
ManipulatedFrame::~ManipulatedFrame() = default;

void ManipulatedFrame::EmitManipulated() const { Signals().Manipulated(); }

void ManipulatedFrame::StartAction(int action, bool withConstraint) {
  action_ = static_cast<MouseAction>(action);
  if (!withConstraint) {
    // MouseReleaseEvent and WheelEvent put it back through RestoreConstraint. That has to come
    // before another start without constraint, which would record the null set here.
    previousConstraint_ = GetConstraint();
    SetConstraint(nullptr);
  } else {
    previousConstraint_ = nullptr;
  }
  if (action_ == MouseActionRotate || action_ == MouseActionRotateInScreen) {
    // A press and release without a move then leaves the speed at 0, below any positive spinning
    // sensitivity, and starts no spin.
    mouseSpeed_ = 0.0f;
    // Speeds are measured from here, not from whenever the last drag ended.
    lastSpeedTime_ = NowMs();
    StopSpinning();
  } else if (action_ == MouseActionTranslateInScreen) {
    // Each drag chooses its axis anew.
    directionFixed_ = false;
  }
}

void ManipulatedFrame::RestoreConstraint() {
  // With nothing put aside, the frame's present constraint stays.
  if (previousConstraint_) SetConstraint(previousConstraint_);
  previousConstraint_ = nullptr;
}

// Also fine on a frame that does not spin; StartAction and the assignment call it without asking.
void ManipulatedFrame::StopSpinning() {
  timers_->spinConnection.disconnect();
  timers_->spinning.Stop();
  timers_->spinHeld = false;
  spinning_ = false;
}

void ManipulatedFrame::StartSpinning(OvMouseEvent* e, int updateInterval) {
  spinning_ = true;
  timers_->spinHeld = false;
  // The interval comes from the last mouse delay, which can be 0 ms; that becomes 1.
  timers_->spinInterval = unsigned(std::max(updateInterval, 1));
  timers_->spinning.SetWnd(e ? e->window : nullptr);
  // Assigning to the scoped connection cuts the former one, so starting twice does not give two
  // steps per tick.
  timers_->spinConnection = timers_->spinning.Tick().connect([this] { SpinUpdate(); });
  timers_->spinning.Start(timers_->spinInterval);
}

void ManipulatedFrame::HoldSpinning() {
  if (!spinning_) return;
  // Only the timer stops. The connection and spinning_ stay, so IsSpinning still answers true and
  // ResumeSpinning needs nothing but a new start.
  timers_->spinning.Stop();
  timers_->spinHeld = true;
}

void ManipulatedFrame::ResumeSpinning(unsigned drawMs) {
  if (!spinning_ || !timers_->spinHeld) return;
  timers_->spinHeld = false;
  // Started anew from now: the steps missed while the view drew are dropped,
  // not made up for one after another.
  timers_->spinning.Start(std::max(timers_->spinInterval, drawMs));
}

bool ManipulatedFrame::IsSpinningHeld() const { return spinning_ && timers_->spinHeld; }

// Spin is virtual: an object's frame turns by its spinning quaternion, the camera's frame goes
// around the revolve point.
void ManipulatedFrame::SpinUpdate() {
  Spin();
  Signals().Spun();
}

// Has to run before prevPos_ moves on to the event's position. delay_ is also the interval of a
// spin started on release: the last drag step, repeated at the rate at which it was made.
void ManipulatedFrame::ComputeMouseSpeed(const OvMouseEvent* e) {
  const float dx = float(e->x - prevPos_.x), dy = float(e->y - prevPos_.y);
  const float distance = std::sqrt(dx * dx + dy * dy);
  const long long now = NowMs();
  delay_ = int(now - lastSpeedTime_);
  lastSpeedTime_ = now;
  // Pixels per millisecond: a move of 3 and 4 pixels in 10 ms gives 0.5, enough to spin at the
  // default sensitivity of 0.3. Under 1 ms the distance itself is taken, which avoids a division
  // by zero.
  mouseSpeed_ = delay_ < 1 ? distance : distance / float(delay_);
}

// Measured from the press, not from the last move. From (100, 100) to (104, 101) the drag becomes
// horizontal and stays so until StartAction clears directionFixed_. While both distances are equal
// the answer is 0 and the callers move nothing.
int ManipulatedFrame::MouseOriginalDirection(const OvMouseEvent* e) {
  if (!directionFixed_) {
    const int ax = std::abs(e->x - pressPos_.x), ay = std::abs(e->y - pressPos_.y);
    g_horizontal = ay < ax;
    directionFixed_ = ax != ay;
    if (!directionFixed_) return 0;
  }
  return g_horizontal ? 1 : -1;
}

Quaternion ManipulatedFrame::DeformedBallQuaternion(int x, int y, float cx, float cy, const Camera* camera) const {
  const float r = rotSens_;
  const float w = float(camera->ScreenWidth()), h = float(camera->ScreenHeight());
  // Offsets from the centre as fractions of the window size, with y turned to point up.
  const float px = r * (float(prevPos_.x) - cx) / w, py = r * (cy - float(prevPos_.y)) / h;
  const float qx = r * (float(x) - cx) / w, qy = r * (cy - float(y)) / h;
  const Vector3D p(px, py, ProjectOnBall(px, py)), q(qx, qy, ProjectOnBall(qx, qy));
  const Vector3D axis = Cross(q, p);
  // The length of the cross product over both lengths is the sine of the angle between the two
  // points on the ball.
  const float s = std::sqrt(axis.SquaredNorm() / p.SquaredNorm() / q.SquaredNorm());
  // The ball turns by twice that angle. With rotSens_ 1, a drag from the centre across half the
  // width gives a sine of 0.5, so 30 degrees, and turns by 60. Rounding can lift s just above 1,
  // where asin has no result, hence the limit.
  const float angle = 2.0f * std::asin(std::min(s, 1.0f));
  return Quaternion(axis, angle);
}

// StartAction has to come before the press event for the result to be true. Keeping the grab holds
// on to the frame when a fast drag leaves the 10 pixels around it.
bool ManipulatedFrame::MousePressEvent(OvMouseEvent* e, Camera*) {
  if (GrabsMouse()) keepsGrabbingMouse_ = true;
  pressPos_ = prevPos_ = OvPoint(e->x, e->y);
  return IsManipulated();
}

bool ManipulatedFrame::MouseMoveEvent(OvMouseEvent* e, Camera* camera) {
  const int dx = e->x - prevPos_.x, dy = e->y - prevPos_.y;
  // Takes a vector from camera axes to world axes and, if there is a reference frame, on to its
  // axes, in which the translation is applied.
  auto toFrame = [this, camera](const Vector3D& cameraVector) {
    Vector3D t = camera->GetFrame()->Orientation().RotateVector(cameraVector);
    if (ReferenceFrame()) t = ReferenceFrame()->TransformOf(t);
    return t;
  };
  switch (action_) {
    // Leaves before prevPos_ and the signal are touched: nothing moved.
    case MouseActionNone:
      return true;
    case MouseActionRotate: {
      const Vector3D c = camera->ProjectedCoordinatesOf(Position());
      Quaternion q = DeformedBallQuaternion(e->x, e->y, c.x, c.y, camera);
      // The axis is reversed because here the object turns, not the camera, and is then taken from
      // camera axes through the world into this frame's own axes. The angle part q[3] stays as it
      // is.
      const Vector3D axis =
          TransformOf(camera->GetFrame()->Orientation().RotateVector(Vector3D(float(-q[0]), float(-q[1]), float(-q[2]))));
      q = Quaternion(axis.x, axis.y, axis.z, q[3]);
      ComputeMouseSpeed(e);
      // The drag step itself goes through Spin, so a spin after release repeats exactly the last
      // step.
      SetSpinningQuaternion(q);
      Spin();
      break;
    }
    case MouseActionZoom: {
      // The step grows with the distance: at distance 10, a drag of 50 pixels down in a window of
      // 500 moves the object 1 unit towards the viewer.
      const float d = (camera->Position() - Position()).Norm();
      Translate(toFrame(Vector3D(0, 0, d * float(dy) / float(camera->ScreenHeight()))));
      break;
    }
    case MouseActionTranslate: {
      float sx, sy;
      // Taken at the object's own depth, so that with sensitivity 1 it keeps up with the pointer.
      ScreenScale(camera, std::fabs(camera->GetFrame()->CoordinatesOf(Position()).z), sx, sy);
      // Window y grows downwards and camera y upwards, hence -dy.
      Translate(toFrame(Vector3D(float(dx) * sx, float(-dy) * sy, 0) * transSens_));
      break;
    }
    case MouseActionRotateInScreen: {
      const Vector3D c = camera->ProjectedCoordinatesOf(Position());
      // The angle swept around the projected centre. Where atan2 jumps between pi and -pi the
      // difference is off by a full turn, which is still the same rotation.
      const float angle =
          std::atan2(float(e->y) - c.y, float(e->x) - c.x) - std::atan2(float(prevPos_.y) - c.y, float(prevPos_.x) - c.x);
      const Vector3D axis = TransformOf(camera->GetFrame()->InverseTransformOf(Vector3D(0, 0, -1)));
      const Quaternion q(axis, angle);
      ComputeMouseSpeed(e);
      SetSpinningQuaternion(q);
      Spin();
      break;
    }
    case MouseActionTranslateInScreen: {
      const int dir = MouseOriginalDirection(e);
      Vector3D t;
      if (dir == 1) t = Vector3D(float(dx), 0, 0);
      if (dir == -1) t = Vector3D(0, float(-dy), 0);
      float sx, sy;
      ScreenScale(camera, std::fabs(camera->GetFrame()->CoordinatesOf(Position()).z), sx, sy);
      Translate(toFrame(Vector3D(t.x * sx, t.y * sy, 0) * transSens_));
      break;
    }
    default:
      break;
  }
  // Last, because the cases above measure from the previous pointer position.
  prevPos_ = OvPoint(e->x, e->y);
  EmitManipulated();
  return true;
}

bool ManipulatedFrame::MouseReleaseEvent(OvMouseEvent* e, Camera*) {
  keepsGrabbingMouse_ = false;
  RestoreConstraint();
  // Tests action_, so it has to come before the reset below. A pointer that was fast enough in its
  // last move goes over into a spin.
  if ((action_ == MouseActionRotate || action_ == MouseActionRotateInScreen) && mouseSpeed_ >= spinSens_)
    StartSpinning(e, delay_);
  action_ = MouseActionNone;
  return true;
}

bool ManipulatedFrame::MouseDoubleClickEvent(OvMouseEvent* e, Camera* camera) {
  if (e->modifiers != NoModifier) return true;
  // Left aligns the frame with the camera's axes, right moves it onto the line of sight through
  // the camera's position.
  if (e->button == OvMouseEvent::LeftButton)
    AlignWithFrame(camera->GetFrame(), false, 0.85f);
  else if (e->button == OvMouseEvent::RightButton)
    ProjectOnLine(camera->Position(), camera->ViewDirection());
  return true;
}

bool ManipulatedFrame::WheelEvent(OvWheelEvent* e, Camera* camera) {
  if (action_ == MouseActionZoom) {
    const float d = (camera->Position() - Position()).Norm();
    // For distance 10, delta 120 and sensitivity 1 this is -0.96 along the camera's z axis, so
    // away from the viewer.
    Vector3D t = camera->GetFrame()->Orientation().RotateVector(
        Vector3D(0, 0, d * float(-e->delta) * wheelSens_ * 0.0008f));
    if (ReferenceFrame()) t = ReferenceFrame()->TransformOf(t);
    Translate(t);
    EmitManipulated();
  }
  // A wheel step has no release event, so the action ends here.
  RestoreConstraint();
  action_ = MouseActionNone;
  return true;
}

// ---- the camera's frame -----------------------------------------------------

ManipulatedCameraFrame::ManipulatedCameraFrame() {
  RemoveFromMouseGrabberPool();
  // The base constructor gives the timer the id for object frames; a camera frame must have its
  // own.
  timers_->spinning.SetTimerID(kCameraFrameSpinTimerId);
}

ManipulatedCameraFrame::ManipulatedCameraFrame(const ManipulatedCameraFrame& other)
    : ManipulatedFrame(other),
      flySpeed_(other.flySpeed_),
      flyUpVector_(other.flyUpVector_),
      revolveAroundPoint_(other.revolveAroundPoint_) {
  // The base copy makes new timers with the object id, so both steps are needed here as well.
  RemoveFromMouseGrabberPool();
  timers_->spinning.SetTimerID(kCameraFrameSpinTimerId);
}

void ManipulatedCameraFrame::StartAction(int action, bool withConstraint) {
  ManipulatedFrame::StartAction(action, withConstraint);
  if (action == MouseActionFlyForward || action == MouseActionFlyBackward) {
    // Flying goes on while the mouse rests, so it needs a timer beside the move events.
    timers_->flyConnection = timers_->fly.Tick().connect([this] { FlyUpdate(); });
    // WheelEvent leaves this same timer in single-shot mode.
    timers_->fly.SetSingleShot(false);
    timers_->fly.Start(10);
  }
}

void ManipulatedCameraFrame::FlyUpdate() {
  static Vector3D flyDisplacement;
  // After a wheel step action_ is already cleared, and the tick only emits Manipulated.
  if (action_ == MouseActionFlyForward || action_ == MouseActionFlyBackward) {
    flyDisplacement = Vector3D(0, 0, action_ == MouseActionFlyForward ? -flySpeed_ : flySpeed_);
    Translate(LocalInverseTransformOf(flyDisplacement));
  }
  EmitManipulated();
}

Quaternion ManipulatedCameraFrame::Turn(const OvMouseEvent* e, const Camera* camera) const {
  const float r = RotationSensitivity();
  // Sideways turning goes about the fly up vector, which keeps the horizon level; up and down goes
  // about the frame's own x axis. A drag across the whole window turns by r radians.
  const Quaternion turnUp(TransformOf(flyUpVector_), r * float(prevPos_.x - e->x) / float(camera->ScreenWidth()));
  const Quaternion turnX(Vector3D(1, 0, 0), r * float(prevPos_.y - e->y) / float(camera->ScreenHeight()));
  return turnUp * turnX;
}

bool ManipulatedCameraFrame::MouseMoveEvent(OvMouseEvent* e, Camera* camera) {
  const int dx = e->x - prevPos_.x, dy = e->y - prevPos_.y;
  // Depth of the revolve point as seen from this frame. It scales the translations so that the
  // point keeps up with the pointer.
  const float rapDepth = std::fabs(CoordinatesOf(revolveAroundPoint_).z);
  switch (action_) {
    case MouseActionNone:
      return true;
    // The camera stays still until the release, so no Manipulated is sent.
    case MouseActionZoomOnRegion:
      prevPos_ = OvPoint(e->x, e->y);
      return true;
    case MouseActionRotate: {
      const Vector3D c = camera->ProjectedCoordinatesOf(revolveAroundPoint_);
      // Used as it is, without the reversal an object's frame needs, because here the camera
      // itself turns.
      const Quaternion q = DeformedBallQuaternion(e->x, e->y, c.x, c.y, camera);
      ComputeMouseSpeed(e);
      SetSpinningQuaternion(q);
      Spin();
      break;
    }
    case MouseActionZoom: {
      // The lower limit keeps the zoom from stalling near the revolve point: with a scene radius
      // of 10 and a depth of 0.5, k is 2.
      const float k = std::max(rapDepth, 0.2f * camera->SceneRadius());
      Translate(InverseTransformOf(Vector3D(0, 0, -k * float(dy) / float(camera->ScreenHeight()))));
      break;
    }
    case MouseActionTranslate: {
      float sx, sy;
      ScreenScale(camera, rapDepth, sx, sy);
      // Signs are opposite to those of an object's frame: the camera moves left so that the scene
      // follows the pointer to the right.
      Translate(InverseTransformOf(Vector3D(float(-dx) * sx, float(dy) * sy, 0) * TranslationSensitivity()));
      break;
    }
    case MouseActionFlyForward:
    case MouseActionFlyBackward:
    case MouseActionTurn: {
      // Turned first, so that the fly step below goes in the new direction.
      Rotate(Turn(e, camera));
      if (action_ == MouseActionFlyForward) Translate(InverseTransformOf(Vector3D(0, 0, -flySpeed_)));
      if (action_ == MouseActionFlyBackward) Translate(InverseTransformOf(Vector3D(0, 0, flySpeed_)));
      break;
    }
    case MouseActionRotateInScreen: {
      const Vector3D c = camera->ProjectedCoordinatesOf(revolveAroundPoint_);
      const float angle =
          std::atan2(float(e->y) - c.y, float(e->x) - c.x) - std::atan2(float(prevPos_.y) - c.y, float(prevPos_.x) - c.x);
      const Quaternion q(Vector3D(0, 0, 1), angle);
      ComputeMouseSpeed(e);
      SetSpinningQuaternion(q);
      Spin();
      // Rolling tilts the horizon; Turn has to use the new up direction, or the next turn would go
      // about the old one.
      UpdateFlyUpVector();
      break;
    }
    case MouseActionRoll: {
      // A drag across the whole window is half a turn.
      const float angle = float(M_PI) * float(dx) / float(camera->ScreenWidth());
      const Quaternion q(Vector3D(0, 0, 1), angle);
      Rotate(q);
      SetSpinningQuaternion(q);
      UpdateFlyUpVector();
      break;
    }
    case MouseActionTranslateInScreen: {
      const int dir = MouseOriginalDirection(e);
      Vector3D t;
      if (dir == 1) t = Vector3D(float(-dx), 0, 0);
      if (dir == -1) t = Vector3D(0, float(dy), 0);
      float sx, sy;
      ScreenScale(camera, rapDepth, sx, sy);
      Translate(InverseTransformOf(Vector3D(t.x * sx, t.y * sy, 0) * TranslationSensitivity()));
      break;
    }
    default:
      break;
  }
  prevPos_ = OvPoint(e->x, e->y);
  EmitManipulated();
  return true;
}

bool ManipulatedCameraFrame::MouseReleaseEvent(OvMouseEvent* e, Camera* camera) {
  if (action_ == MouseActionFlyForward || action_ == MouseActionFlyBackward) {
    // Stopped before the base class clears action_, which is what tells a flight from other drags.
    timers_->fly.Stop();
    timers_->flyConnection.disconnect();
  }
  // The region runs from the press to the release position, and also has to be handled while
  // action_ is still set.
  if (action_ == MouseActionZoomOnRegion)
    camera->FitScreenRegion(OvRect::CreateRect(pressPos_, OvPoint(e->x, e->y)));
  return ManipulatedFrame::MouseReleaseEvent(e, camera);
}

bool ManipulatedCameraFrame::WheelEvent(OvWheelEvent* e, Camera* camera) {
  if (action_ == MouseActionZoom) {
    const float k = std::max(std::fabs(CoordinatesOf(revolveAroundPoint_).z), 0.2f * camera->SceneRadius());
    Translate(InverseTransformOf(Vector3D(0, 0, WheelSensitivity() * float(-e->delta) * k * 0.0008f)));
    EmitManipulated();
  } else if (action_ == MouseActionFlyForward || action_ == MouseActionFlyBackward) {
    // The wheel moves a flying camera along its z axis: fly speed 0.01 and delta 120 give 0.24
    // units backwards.
    Translate(InverseTransformOf(Vector3D(0, 0, 0.2f * flySpeed_ * float(e->delta))));
    EmitManipulated();
  }
  RestoreConstraint();
  // One more Manipulated after the last wheel step, so a view that lowered
  // its detail while the wheel turned draws it in full again.
  timers_->flyConnection = timers_->fly.Tick().connect([this] { FlyUpdate(); });
  timers_->fly.SetSingleShot(true);
  // Each wheel step starts the 400 ms again, so the tick comes once after the last of a series.
  timers_->fly.Start(400);
  action_ = MouseActionNone;
  return true;
}

}  // namespace OvPlot
