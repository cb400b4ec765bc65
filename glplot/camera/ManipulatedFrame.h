#pragma once
// Frames the user moves with the mouse. This holds their state, sensitivities,
// mouse grabbing and settings; the camera frame adds the revolve-around point
// and flying. The mouse actions themselves arrive with the view's events.

#include "glplot/camera/Frame.h"
#include "glplot/camera/MouseGrabber.h"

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

class ManipulatedFrame : public Frame, public MouseGrabber {
public:
  ManipulatedFrame() = default;

  // Grabs while it keeps grabbing, or when its projected position is less
  // than 10 pixels away in both x and y.
  void CheckIfGrabsMouse(int x, int y, const Camera* camera) override;
  void SetKeepsGrabbingMouse(bool k) { keepsGrabbingMouse_ = k; }

  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  virtual void StopSpinning() { spinning_ = false; }
  virtual void Spin() { Rotate(spinningQuaternion_); }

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

private:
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
  ManipulatedCameraFrame() { RemoveFromMouseGrabberPool(); }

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
  float flySpeed_ = 0.0f;
  Vector3D flyUpVector_{0, 1, 0};
  Vector3D revolveAroundPoint_;
};

}  // namespace OvPlot
