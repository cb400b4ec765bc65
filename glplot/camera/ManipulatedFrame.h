#pragma once
// Frames the user moves with the mouse. This holds their state, sensitivities,
// mouse grabbing and settings; the camera frame adds the revolve-around point
// and flying. The mouse actions arrive with the view's events: the view
// starts an action on a press or wheel step and hands on the events.

#include "glplot/base/OvGeometry.h"
#include "glplot/camera/Frame.h"
#include "glplot/camera/MouseGrabber.h"

#include <memory>

namespace OvPlot {

enum MouseAction {
  MouseActionNone = 0,
  MouseActionRotate = 1,
  MouseActionZoom = 2,
  MouseActionTranslate = 3,
  MouseActionFlyForward = 4,
  MouseActionTurn = 5,
  MouseActionFlyBackward = 6,
  MouseActionRotateInScreen = 7,
  MouseActionRoll = 8,
  MouseActionTranslateInScreen = 9,
  MouseActionZoomOnRegion = 10
};

struct ManipulatedFrameTimers;  // the spinning and fly timers, private to the frames

class ManipulatedFrame : public Frame, public MouseGrabber {
public:
  ManipulatedFrame();
  // The copy takes the frame values and sensitivities; it is idle, not
  // spinning, and has its own timers.
  ManipulatedFrame(const ManipulatedFrame& other);
  ManipulatedFrame& operator=(const ManipulatedFrame& other);
  ~ManipulatedFrame() override;

  // Mouse actions (the view's events). A constraint is put aside for the
  // action when withConstraint is false.
  virtual void StartAction(int action, bool withConstraint = true);
  bool MousePressEvent(OvMouseEvent* e, Camera* camera) override;
  bool MouseMoveEvent(OvMouseEvent* e, Camera* camera) override;
  bool MouseReleaseEvent(OvMouseEvent* e, Camera* camera) override;
  bool MouseDoubleClickEvent(OvMouseEvent* e, Camera* camera) override;
  bool WheelEvent(OvWheelEvent* e, Camera* camera) override;
  MouseAction GetAction() const { return action_; }
  bool IsManipulated() const { return action_ != MouseActionNone; }
  const OvPoint& GetPressPos() const { return pressPos_; }
  const OvPoint& GetPrevPos() const { return prevPos_; }
  // Spins every updateInterval ms through a timer of the event's window.
  virtual void StartSpinning(OvMouseEvent* e, int updateInterval);

  // Grabs while it keeps grabbing, or when its projected position is less
  // than 10 pixels away in both x and y.
  void CheckIfGrabsMouse(int x, int y, const Camera* camera) override;
  void SetKeepsGrabbingMouse(bool k) { keepsGrabbingMouse_ = k; }

  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  virtual void StopSpinning();
  // A view whose picture of a step takes longer than the spinning period
  // paces the spin by its pictures, so that the steps never fill the whole
  // time between them: HoldSpinning after a step keeps the next one back
  // until the view has drawn; ResumeSpinning(drawMs) then lets it come one
  // period, or the drawing's own time when that is longer, later. Both do
  // nothing while the frame does not spin (ResumeSpinning also while it is
  // not held).
  void HoldSpinning();
  void ResumeSpinning(unsigned drawMs);
  bool IsSpinningHeld() const;
  virtual void Spin() { Rotate(spinningQuaternion_); }
  // One spinning step: Spin, then the Spun signal.
  void SpinUpdate();

  float RotationSensitivity() const { return rotSens_; }
  float TranslationSensitivity() const { return transSens_; }
  float SpinningSensitivity() const { return spinSens_; }
  float WheelSensitivity() const { return wheelSens_; }
  void SetRotationSensitivity(float s) { rotSens_ = s; }
  void SetTranslationSensitivity(float s) { transSens_ = s; }
  void SetSpinningSensitivity(float s) { spinSens_ = s; }
  void SetWheelSensitivity(float s) { wheelSens_ = s; }
  bool IsSpinning() const { return spinning_; }
  const Quaternion& SpinningQuaternion() const { return spinningQuaternion_; }
  void SetSpinningQuaternion(const Quaternion& q) { spinningQuaternion_ = q; }

protected:
  // The trackball rotation from the previous to the current pointer about
  // the projected centre (cx, cy).
  Quaternion DeformedBallQuaternion(int x, int y, float cx, float cy, const Camera* camera) const;
  void ComputeMouseSpeed(const OvMouseEvent* e);
  // 0 while undecided, +1 horizontal, -1 vertical (TranslateInScreen).
  int MouseOriginalDirection(const OvMouseEvent* e);
  // Puts back a constraint that StartAction put aside.
  void RestoreConstraint();
  void EmitManipulated() const;
  MouseAction action_ = MouseActionNone;
  OvPoint prevPos_;
  OvPoint pressPos_;
  std::unique_ptr<ManipulatedFrameTimers> timers_;

private:
  Constraint* previousConstraint_ = nullptr;
  long long lastSpeedTime_ = 0;
  float mouseSpeed_ = 0.0f;
  int delay_ = 0;
  bool directionFixed_ = false;
  float rotSens_ = 1.0f;
  float transSens_ = 1.0f;
  float spinSens_ = 0.3f;
  float wheelSens_ = 1.0f;
  bool spinning_ = false;
  Quaternion spinningQuaternion_;
  bool keepsGrabbingMouse_ = false;
};

class ManipulatedCameraFrame : public ManipulatedFrame {
public:
  // The camera's frame never grabs the mouse.
  ManipulatedCameraFrame();
  ManipulatedCameraFrame(const ManipulatedCameraFrame& other);
  ManipulatedCameraFrame& operator=(const ManipulatedCameraFrame& other) = default;

  void StartAction(int action, bool withConstraint = true) override;
  bool MouseReleaseEvent(OvMouseEvent* e, Camera* camera) override;
  bool MouseMoveEvent(OvMouseEvent* e, Camera* camera) override;
  bool WheelEvent(OvWheelEvent* e, Camera* camera) override;
  // One fly step (the fly timer's tick).
  virtual void FlyUpdate();

  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  void Spin() override { RotateAroundPoint(SpinningQuaternion(), revolveAroundPoint_); }

  float FlySpeed() const { return flySpeed_; }
  void SetFlySpeed(float s) { flySpeed_ = s; }
  const Vector3D& FlyUpVector() const { return flyUpVector_; }
  void SetFlyUpVector(const Vector3D& v) { flyUpVector_ = v; }
  // The fly up vector becomes the frame's current up direction.
  void UpdateFlyUpVector() { flyUpVector_ = InverseTransformOf(Vector3D(0, 1, 0)); }
  const Vector3D& RevolveAroundPoint() const { return revolveAroundPoint_; }
  void SetRevolveAroundPoint(const Vector3D& p) { revolveAroundPoint_ = p; }

private:
  Quaternion Turn(const OvMouseEvent* e, const Camera* camera) const;
  float flySpeed_ = 0.0f;
  Vector3D flyUpVector_{0, 1, 0};
  Vector3D revolveAroundPoint_;
};

}  // namespace OvPlot
