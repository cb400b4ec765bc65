/*
 * Declares the interpolator and the data it derives on demand. Changing the keys only clears
 * validity flags; the next InterpolateAtTime or DrawPath recomputes what it needs. The setters for
 * time, speed, period and looping just store a value, so they neither move the frame nor touch the
 * timer. The moved frame belongs to the caller, while the signals, the timer and the key frames
 * belong to this object.
 */
#pragma once
// Moves a frame through timed key frames: positions on a cubic Hermite
// spline, orientations by squad. Ticks come from an OvMMTimer, so every step
// runs on the user-interface thread.

#include "glplot/camera/Frame.h"
#include "glplot/base/Quaternion.h"
#include "glplot/base/Vector3D.h"

#include <memory>
#include <vector>

namespace OvPlot {

// Incomplete here, so the constructors and the destructor, which need the full types behind the
// unique_ptr members, are defined in the .cpp.
class ConfigNode;
class OvMMTimer;
struct KeyFrameSignals;  // "glplot/camera/KeyFrameSignals.h": EndReached, Interpolated

class KeyFrameInterpolator {
public:
  explicit KeyFrameInterpolator(Frame* frame = nullptr);
  // A copy has the same key frames and settings, moves the same frame and is
  // stopped.
  KeyFrameInterpolator(const KeyFrameInterpolator& other);
  KeyFrameInterpolator& operator=(const KeyFrameInterpolator&) = delete;
  virtual ~KeyFrameInterpolator();

  KeyFrameSignals& Signals() const { return *signals_; }

  virtual void InterpolateAtTime(float time);
  virtual void DrawPath(int mask = 1, int nbFrames = 6, float scale = 1.0f);
  virtual void Update();
  virtual bool InvalidateValues();

  void SetFrame(Frame* frame);
  Frame* GetFrame() const { return frame_; }
  void AddKeyFrame(const Frame& frame, float time);
  void AddKeyFrame(const Frame& frame);
  void DeletePath();
  void StartInterpolation(int period = -1);
  void StopInterpolation();
  void ResetInterpolation();

  bool InterpolationIsStarted() const { return started_; }
  float InterpolationTime() const { return time_; }
  void SetInterpolationTime(float t) { time_ = t; }
  float InterpolationSpeed() const { return speed_; }
  void SetInterpolationSpeed(float s) { speed_ = s; }
  int InterpolationPeriod() const { return period_; }
  // Update advances by the new value at once; the timer's interval follows at the next
  // StartInterpolation.
  void SetInterpolationPeriod(int p) { period_ = p; }
  bool LoopInterpolation() const { return loop_; }
  void SetLoopInterpolation(bool l) { loop_ = l; }
  bool ClosedPath() const { return closedPath_; }
  void SetClosedPath(bool c) { closedPath_ = c; }
  int NumberOfKeyFrames() const { return int(keys_.size()); }
  // The index is not checked: it must be from 0 to NumberOfKeyFrames() - 1.
  float KeyFrameTime(int i) const { return keys_[std::size_t(i)].time; }
  Vector3D KeyFramePosition(int i) const { return keys_[std::size_t(i)].position; }
  Quaternion KeyFrameOrientation(int i) const { return keys_[std::size_t(i)].orientation; }
  float FirstTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float LastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  // The drawn path, rebuilt by DrawPath.
  const std::vector<Frame>& Path() const { return path_; }

  void SaveToConfig(ConfigNode& node) const;
  void InitFromConfig(const ConfigNode& node);

private:
  // Both tangents are derived by UpdateValues and are not saved.
  struct KeyFrame {
    Vector3D position;
    Vector3D tangent;
    Quaternion orientation;
    Quaternion orientationTangent;
    float time = 0.0f;
  };

  void UpdateValues();
  void LocateKeys(float time);
  void UpdateSpline();
  void InvalidateAll();

  std::unique_ptr<KeyFrameSignals> signals_;
  std::vector<KeyFrame> keys_;
  // The keys around the last located time, meaningful only while currentValid_ is set.
  std::size_t k1_ = 0, k2_ = 0;
  std::vector<Frame> path_;
  Frame* frame_ = nullptr;
  std::unique_ptr<OvMMTimer> timer_;
  int period_ = 40;
  float time_ = 0.0f;
  // Key time per real second; a negative value plays backwards.
  float speed_ = 1.0f;
  bool started_ = false;
  bool closedPath_ = false;
  bool loop_ = false;
  bool pathValid_ = false;
  // Starts true because there are no keys yet to derive tangents from.
  bool valuesValid_ = true;
  bool currentValid_ = false;
  bool splineValid_ = false;
  Vector3D s1_, s2_;
};

}  // namespace OvPlot
