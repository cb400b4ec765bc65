/*
 * Keeps the viewpoint in an owned ManipulatedCameraFrame, and the lens, window, scene sphere and
 * stereo settings in plain fields. Conversions between points and pixels work from two stored
 * matrices, so control runs from a setter, through the Compute methods, to the conversions. A
 * conversion called after a change but before a new computation still answers for the earlier
 * view. The virtual methods are where a derived camera can supply its own clipping, matrices or
 * path handling. Numbered key frame paths sit in a map, apart from the single interpolator behind
 * GetInterpolationKfi.
 */
#pragma once
// How a 3D scene is seen in a view: the eye (a camera frame), the projection,
// the clipping planes from the scene's bounding sphere, the matrices loaded
// into OpenGL and the conversions between world points and window pixels.

#include "glplot/base/OvGeometry.h"
#include "glplot/base/Quaternion.h"
#include "glplot/base/Vector3D.h"

#include <map>
#include <memory>

namespace OvPlot {

class ConfigNode;
class Frame;
class KeyFrameInterpolator;
class ManipulatedCameraFrame;

class Camera {
public:
  enum Type { PERSPECTIVE = 0, ORTHOGRAPHIC = 1 };

  Camera();
  // The unique_ptr members rule out a compiler-made copy, so copying is written by hand. A field
  // added to the class has to be considered there too, or copies will not carry it.
  Camera(const Camera& other);
  Camera& operator=(const Camera& other);
  // Defined out of line because ManipulatedCameraFrame and KeyFrameInterpolator are only declared
  // here, and unique_ptr needs the complete types to delete them.
  virtual ~Camera();

  virtual float ZNear() const;
  virtual float ZFar() const;
  virtual void GetOrthoWidthHeight(double& halfWidth, double& halfHeight) const;
  virtual void LoadProjectionMatrix(bool reset = true) const;
  virtual void LoadModelViewMatrix(bool reset = true) const;
  virtual void LoadProjectionMatrixStereo(bool leftBuffer = true) const;
  virtual void LoadModelViewMatrixStereo(bool leftBuffer = true) const;
  virtual void Draw(bool drawFarPlane = true, float scale = 1.0f) const;
  virtual void AddKeyFrameToPath(int i);
  virtual void PlayPath(int i);
  virtual void DeletePath(int i);
  virtual void ResetPath(int i);
  virtual void DrawAllPaths();

  // The casts come before the division: 600 by 400 gives 1.5, where integer division would give 1.
  // The height must not be zero for the ratio to mean anything.
  float AspectRatio() const { return float(screenWidth_) / float(screenHeight_); }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  Type GetType() const { return type_; }
  // The camera keeps ownership; the pointer must not be deleted or used after the camera is gone.
  ManipulatedCameraFrame* GetFrame() const { return frame_.get(); }
  float SceneRadius() const { return sceneRadius_; }
  // Refers to the field itself, so a held reference follows later changes of the center. Copy it
  // to keep the old value.
  const Vector3D& SceneCenter() const { return sceneCenter_; }
  float FieldOfView() const { return fieldOfView_; }
  float ZNearCoefficient() const { return zNearCoef_; }
  float ZClippingCoefficient() const { return zClippingCoef_; }
  void SetZNearCoefficient(float c) { zNearCoef_ = c; }
  void SetZClippingCoefficient(float c) { zClippingCoef_ = c; }
  float OrthoCoefficient() const { return orthoCoef_; }
  float IODistance() const { return ioDistance_; }
  void SetIODistance(float d) { ioDistance_ = d; }
  float PhysicalDistanceToScreen() const { return physicalDistanceToScreen_; }
  void SetPhysicalDistanceToScreen(float d) { physicalDistanceToScreen_ = d; }
  float PhysicalScreenWidth() const { return physicalScreenWidth_; }
  void SetPhysicalScreenWidth(float w) { physicalScreenWidth_ = w; }
  float FocusDistance() const { return focusDistance_; }
  void SetFocusDistance(float d) { focusDistance_ = d; }
  float FlySpeed() const;
  void SetFlySpeed(float s);
  Vector3D RevolveAroundPoint() const;
  void SetScreenWidthAndHeight(int width, int height);
  // Replaces the stored pixel size with one that is 100 high, and cuts the width to a whole
  // number: 1.5 gives 150 by 100, while 1.777 gives 177 by 100 and so reads back as 1.77.
  void SetAspectRatio(float a) { SetScreenWidthAndHeight(int(100.0f * a), 100); }

  Vector3D Position() const;
  Vector3D ViewDirection() const;
  Vector3D UpVector() const;
  Quaternion Orientation() const;
  Vector3D CameraCoordinatesOf(const Vector3D& v) const;
  Vector3D WorldCoordinatesOf(const Vector3D& v) const;
  void GetCameraCoordinatesOf(const float src[3], float dst[3]) const;
  void GetWorldCoordinatesOf(const float src[3], float dst[3]) const;
  void SetPosition(const Vector3D& p);
  void SetOrientation(const Quaternion& q);
  void SetOrientation(float theta, float phi);
  void SetViewDirection(const Vector3D& d);
  // Passes the unnormalized difference: from (0, 0, 5) toward the origin it is (0, 0, -5). A
  // target equal to the camera position yields a zero vector, which holds no direction.
  void LookAt(const Vector3D& p) { SetViewDirection(p - Position()); }
  void SetUpVector(const Vector3D& up, bool noMove = true);

  void SetSceneRadius(float r);
  void SetSceneCenter(const Vector3D& c);
  void SetSceneBoundingBox(const Vector3D& min, const Vector3D& max);
  bool SetSceneCenterFromPixel(const OvPoint& pixel);
  bool SetRevolveAroundPointFromPixel(const OvPoint& pixel);
  float DistanceToSceneCenter() const;

  void SetType(Type t);
  void SetFieldOfView(float f);
  float HorizontalFieldOfView() const;
  void SetHorizontalFieldOfView(float h);
  void SetFOVToFitScene();
  void SetRevolveAroundPoint(const Vector3D& p);

  void ComputeProjectionMatrix() const;
  void ComputeModelViewMatrix() const;
  // The double and float forms are chosen by the array type. The 16 is not checked by the
  // compiler, so the caller must provide that much room.
  void GetProjectionMatrix(double m[16]) const;
  void GetModelViewMatrix(double m[16]) const;
  void GetProjectionMatrix(float m[16]) const;
  void GetModelViewMatrix(float m[16]) const;
  void GetViewport(int v[4]) const;

  // Window position (x, y from the top, depth 0..1) of p, given in `frame`'s
  // coordinates (world when null), with the matrices last computed.
  Vector3D ProjectedCoordinatesOf(const Vector3D& p, const Frame* frame = nullptr) const;
  Vector3D UnprojectedCoordinatesOf(const Vector3D& s, const Frame* frame = nullptr) const;
  void GetProjectedCoordinatesOf(const float src[3], float dst[3], const Frame* frame = nullptr) const;
  void GetUnprojectedCoordinatesOf(const float src[3], float dst[3], const Frame* frame = nullptr) const;
  float PixelGLRatio(const Vector3D& p) const;
  // Needs the view's context current: reads the depth buffer.
  Vector3D PointUnderPixel(const OvPoint& pixel, bool& found) const;
  void ConvertClickToLine(const OvPoint& pixel, Vector3D& origin, Vector3D& direction) const;
  Vector3D GetBillboardedCoordinates(const Vector3D& p) const;

  void FitSphere(const Vector3D& center, float radius);
  void FitBoundingBox(const Vector3D& min, const Vector3D& max);
  void ShowEntireScene() { FitSphere(sceneCenter_, sceneRadius_); }
  void CenterScene();
  void FitScreenRegion(const OvRect& rect);
  // An array parameter is really a pointer, so the caller must make sure that twelve floats are
  // there.
  void SetFromProjectionMatrix(const float m[12]);

  // Numbered paths. The camera owns their interpolators (a copy of the camera
  // gets copies bound to its own frame); setting null deletes the entry.
  KeyFrameInterpolator* GetKeyFrameInterpolator(int i) const;
  // Taken by value, so the caller hands over ownership with std::move. After null has been set for
  // a number, a pointer obtained earlier for that number is dangling.
  void SetKeyFrameInterpolator(int i, std::unique_ptr<KeyFrameInterpolator> k);
  KeyFrameInterpolator* GetInterpolationKfi() const { return interpolationKfi_.get(); }
  void InterpolateToFitScene();
  void InterpolateToZoomOnPixel(const OvPoint& pixel);

  static void DrawCamera(float scale, float aspectRatio, float fieldOfView);

  void SaveToConfig(ConfigNode& node) const;
  void InitFromConfig(const ConfigNode& node);

private:
  void CopyFrom(const Camera& other);

  // Keys need not be contiguous, and iteration goes in ascending path number.
  std::map<int, std::unique_ptr<KeyFrameInterpolator>> paths_;
  std::unique_ptr<ManipulatedCameraFrame> frame_;
  std::unique_ptr<KeyFrameInterpolator> interpolationKfi_;
  int screenWidth_ = 600;
  int screenHeight_ = 400;
  // This field, zClippingCoef_, orthoCoef_, focusDistance_ and both matrices have no initializer
  // here. A constructor must give them values before they are read.
  float fieldOfView_;
  Vector3D sceneCenter_;
  float sceneRadius_ = 1.0f;
  float zNearCoef_ = 0.005f;
  float zClippingCoef_;
  float orthoCoef_;
  Type type_ = PERSPECTIVE;
  // Mutable so that the const Compute methods can refresh the matrices. A const camera can
  // therefore still change inside, which matters if threads share one.
  mutable double modelView_[16];
  mutable double projection_[16];
  float ioDistance_ = 0.062f;
  float physicalDistanceToScreen_ = 0.5f;
  float physicalScreenWidth_ = 0.4f;
  float focusDistance_;
};

// Pushes the model-view matrix and drops its rotation, so that what is drawn
// next faces the viewer; the caller pops it.
void BeginBillboard();

}  // namespace OvPlot
