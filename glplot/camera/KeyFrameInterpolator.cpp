/*
 * Plays a frame along its key frames. A timer tick runs Update, which places the frame through
 * InterpolateAtTime and then advances time_, wrapping or stopping at the ends. InterpolateAtTime
 * works in a fixed order: UpdateValues derives the tangents, LocateKeys picks the key pair around
 * the time, and UpdateSpline prepares the coefficients for that pair. Validity flags let these
 * stages skip work already done, so a change to keys_ has to clear them. DrawPath samples the same
 * curve into path_ for display.
 */
#include "glplot/camera/KeyFrameInterpolator.h"

#include "glplot/camera/Camera.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/KeyFrameSignals.h"
#include "glplot/context/OvTimer.h"
#include "glplot/context/TimerSignal.h"

#include <GL/gl.h>

#include <algorithm>

namespace OvPlot {

KeyFrameInterpolator::KeyFrameInterpolator(Frame* frame)
    : signals_(std::make_unique<KeyFrameSignals>()), timer_(std::make_unique<OvMMTimer>()) {
  SetFrame(frame);
  // The lambda holds this, so the destructor cuts the connection.
  signals_->timerConnection = timer_->Tick().connect([this] { Update(); });
}

KeyFrameInterpolator::KeyFrameInterpolator(const KeyFrameInterpolator& o) : KeyFrameInterpolator(o.frame_) {
  keys_ = o.keys_;
  period_ = o.period_;
  time_ = o.time_;
  speed_ = o.speed_;
  closedPath_ = o.closedPath_;
  loop_ = o.loop_;
  // The located key pair, the spline coefficients and path_ are not copied and have to be computed
  // again.
  InvalidateAll();
}

KeyFrameInterpolator::~KeyFrameInterpolator() {
  StopInterpolation();
  signals_->timerConnection.disconnect();
}

void KeyFrameInterpolator::SetFrame(Frame* frame) {
  // Cut the old link first: with a null frame no new connection replaces it, and the previous
  // frame would still be told of each step. The lambda keeps a plain pointer, so a frame has to
  // outlive the link or be replaced here before it goes.
  signals_->frameConnection.disconnect();
  frame_ = frame;
  if (frame_) signals_->frameConnection = signals_->Interpolated.connect([frame] { frame->InterpolatedSlot(); });
}

void KeyFrameInterpolator::InvalidateAll() {
  pathValid_ = false;
  valuesValid_ = false;
  currentValid_ = false;
  splineValid_ = false;
}

// Leaves k1_ and k2_ valid, since the key pair depends on the key times alone, while tangents,
// path and spline depend on the poses.
bool KeyFrameInterpolator::InvalidateValues() {
  valuesValid_ = false;
  pathValid_ = false;
  splineValid_ = false;
  return false;
}

void KeyFrameInterpolator::AddKeyFrame(const Frame& frame, float time) {
  // Appending only, never inserting, keeps keys_ in time order, on which LocateKeys and FirstTime
  // rely. An earlier time is not added. An equal one is, and gives a segment of zero length.
  if (keys_.empty() || time >= keys_.back().time) {
    KeyFrame k;
    k.position = frame.Position();
    k.orientation = frame.Orientation();
    k.time = time;
    keys_.push_back(k);
  }
  InvalidateAll();
  ResetInterpolation();
}

void KeyFrameInterpolator::AddKeyFrame(const Frame& frame) {
  AddKeyFrame(frame, keys_.empty() ? 0.0f : keys_.back().time + 1.0f);
}

void KeyFrameInterpolator::DeletePath() {
  StopInterpolation();
  keys_.clear();
  path_.clear();
  InvalidateAll();
}

void KeyFrameInterpolator::StartInterpolation(int period) {
  if (period >= 0) period_ = period;
  if (keys_.empty()) return;
  // Starting at the end in the direction of play begins again from the other end; anywhere else
  // play resumes at time_.
  if (speed_ > 0.0f && time_ >= keys_.back().time) time_ = keys_.front().time;
  if (speed_ < 0.0f && time_ <= keys_.front().time) time_ = keys_.back().time;
  // A zero period would fire on every pass of the timers: take the finest step.
  timer_->Start(unsigned(std::max(period_, 1)));
  started_ = true;
  // The first step comes at once. The timer is already running by then, so a step that reaches the
  // end can stop it.
  Update();
}

void KeyFrameInterpolator::StopInterpolation() {
  timer_->Stop();
  started_ = false;
}

void KeyFrameInterpolator::ResetInterpolation() {
  StopInterpolation();
  time_ = FirstTime();
}

void KeyFrameInterpolator::Update() {
  if (keys_.empty()) return;
  InterpolateAtTime(time_);
  // period_ is in milliseconds and key times are in seconds: 40 at speed 1 advances 0.04, at speed
  // -2 it goes back 0.08.
  time_ += float(period_) * speed_ / 1000.0f;
  const float first = keys_.front().time, last = keys_.back().time;
  if (time_ > last) {
    if (loop_) {
      // Carries the overshoot into the next round: with keys from 0 to 3, a time of 3.02 becomes
      // 0.02.
      time_ += first - last;
    } else {
      // A step seldom lands on the last key, so the frame is put exactly there before play stops.
      InterpolateAtTime(last);
      StopInterpolation();
    }
    signals_->EndReached();
  } else if (time_ < first) {
    if (loop_) {
      time_ += last - first;
    } else {
      InterpolateAtTime(first);
      StopInterpolation();
    }
    signals_->EndReached();
  }
}

void KeyFrameInterpolator::UpdateValues() {
  if (valuesValid_ || keys_.empty()) return;
  // q and -q are the same rotation; the sign nearer the previous key makes the blend take the
  // short way round. This pass has to finish before the tangents are computed, because they read
  // the next key too.
  for (std::size_t i = 1; i < keys_.size(); ++i)
    if (Quaternion::Dot(keys_[i - 1].orientation, keys_[i].orientation) < 0.0) keys_[i].orientation.Negate();
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    // An end key stands in for its own missing neighbour. Positions 0, 10, 30 on one axis give
    // tangents 5, 15, 10.
    const KeyFrame& prev = keys_[i == 0 ? 0 : i - 1];
    const KeyFrame& next = keys_[std::min(i + 1, keys_.size() - 1)];
    keys_[i].tangent = 0.5f * (next.position - prev.position);
    keys_[i].orientationTangent = Quaternion::SquadTangent(prev.orientation, keys_[i].orientation, next.orientation);
  }
  valuesValid_ = true;
}

void KeyFrameInterpolator::LocateKeys(float time) {
  std::size_t k1 = 0;
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].time <= time) k1 = i;
  // With key times 0, 1, 3, time 1.5 gives keys 1 and 2, and time 3 gives key 2 twice.
  std::size_t k2 = std::min(k1 + 1, keys_.size() - 1);
  if (!currentValid_ || k1 != k1_ || k2 != k2_) splineValid_ = false;
  k1_ = k1;
  k2_ = k2;
  currentValid_ = true;
}

void KeyFrameInterpolator::UpdateSpline() {
  if (splineValid_) return;
  const KeyFrame& a = keys_[k1_];
  const KeyFrame& b = keys_[k2_];
  Vector3D delta = b.position - a.position;
  // The factors of alpha squared and alpha cubed, such that the curve arrives at b.position with
  // b.tangent when alpha is 1.
  s1_ = 3.0f * delta - 2.0f * a.tangent - b.tangent;
  s2_ = -2.0f * delta + a.tangent + b.tangent;
  splineValid_ = true;
}

void KeyFrameInterpolator::InterpolateAtTime(float time) {
  time_ = time;
  // Without keys or a frame only the time is kept, and nothing is signalled.
  if (keys_.empty() || !frame_) return;
  UpdateValues();
  LocateKeys(time);
  UpdateSpline();
  const KeyFrame& a = keys_[k1_];
  const KeyFrame& b = keys_[k2_];
  float dt = b.time - a.time;
  // Two keys at one time, or the last key paired with itself, would divide by zero; alpha 0 gives
  // the pose of a.
  float alpha = dt == 0.0f ? 0.0f : (time - a.time) / dt;
  Vector3D pos = a.position + alpha * (a.tangent + alpha * (s1_ + alpha * s2_));
  Quaternion q = Quaternion::Squad(a.orientation, a.orientationTangent, b.orientationTangent, b.orientation, alpha);
  frame_->SetPositionAndOrientationWithConstraint(pos, q);
  signals_->Interpolated();
}

void KeyFrameInterpolator::DrawPath(int mask, int nbFrames, float scale) {
  const int kSteps = 30;
  if (!pathValid_) {
    path_.clear();
    if (keys_.empty()) return;
    UpdateValues();
    if (keys_.size() == 1) {
      path_.emplace_back(keys_[0].position, keys_[0].orientation);
    } else {
      for (std::size_t i = 0; i + 1 < keys_.size(); ++i) {
        const KeyFrame& a = keys_[i];
        const KeyFrame& b = keys_[i + 1];
        Vector3D delta = b.position - a.position;
        Vector3D s1 = 3.0f * delta - 2.0f * a.tangent - b.tangent;
        Vector3D s2 = -2.0f * delta + a.tangent + b.tangent;
        for (int step = 0; step < kSteps; ++step) {
          // alpha stops short of 1 because the next segment starts with that key. The last key is
          // added after the loop, so three keys give 61 samples.
          float alpha = float(step) / kSteps;
          path_.emplace_back(a.position + alpha * (a.tangent + alpha * (s1 + alpha * s2)),
                             Quaternion::Squad(a.orientation, a.orientationTangent, b.orientationTangent,
                                               b.orientation, alpha));
        }
      }
      path_.emplace_back(keys_.back().position, keys_.back().orientation);
    }
    pathValid_ = true;
  }
  // A zero mask brings path_ up to date without any OpenGL call.
  if (mask == 0) return;
  glDisable(GL_LIGHTING);
  glLineWidth(2.0f);
  if (mask & 1) {
    glBegin(GL_LINE_STRIP);
    for (const Frame& f : path_) {
      Vector3D p = f.Position();
      glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
  }
  if (mask & 6) {
    int count = 0;
    float goal = 0.0f;
    // Distance between drawn frames, in samples: nbFrames 6 gives every fifth one, 4 gives 7.5 and
    // so samples 0, 8, 15, 23, 30.
    const float advance = float(kSteps) / float(std::max(1, std::min(nbFrames, kSteps)));
    for (const Frame& f : path_) {
      if (float(count) >= goal) {
        goal += advance;
        glPushMatrix();
        glMultMatrixd(f.Matrix());
        if (mask & 2) Camera::DrawCamera(scale, 1.33f, 0.7853982f);
        glPopMatrix();
      }
      ++count;
    }
  }
}

void KeyFrameInterpolator::SaveToConfig(ConfigNode& node) const {
  // Saving again into the same node must not pile up the old keys.
  node.RemoveChildren("KeyFrame");
  for (const KeyFrame& k : keys_) {
    ConfigNode c = node.AddChild("KeyFrame");
    c.SetFloatAttribute("time", k.time);
    ConfigNode pos = c.AddChild("position");
    SaveVector3DToConfig(pos, k.position);
    ConfigNode ori = c.AddChild("orientation");
    SaveQuaternionToConfig(ori, k.orientation);
  }
  node.SetFloatAttribute("time", time_);
  node.SetFloatAttribute("speed", speed_);
  node.SetIntAttribute("period", period_);
  node.SetBoolAttribute("closedPath", closedPath_);
  node.SetBoolAttribute("loop", loop_);
}

void KeyFrameInterpolator::InitFromConfig(const ConfigNode& node) {
  keys_.clear();
  for (auto it = node.BeginNodes(); it != node.EndNodes(); ++it) {
    if (it->GetName() != "KeyFrame") continue;
    float t = 0.0f;
    if (!it->TryGetFloat("time", t)) continue;
    Frame f;
    f.InitFromConfig(*it);
    AddKeyFrame(f, t);
  }
  float t = 0.0f;
  // Read after the keys, since each AddKeyFrame sets time_ back to the first key.
  time_ = node.TryGetFloat("time", t) ? t : 0.0f;
  float s = 1.0f;
  speed_ = node.TryGetFloat("speed", s) ? s : 1.0f;
  int p = 40;
  period_ = node.TryGetInt("period", p) ? p : 40;
  // A stored period of 0 or less would tick without advancing (or backwards).
  if (period_ <= 0) period_ = 1;
  int b = 0;
  closedPath_ = node.TryGetInt("closedPath", b) ? b != 0 : false;
  b = 0;
  loop_ = node.TryGetInt("loop", b) ? b != 0 : false;
  InvalidateAll();
  StopInterpolation();
}

}  // namespace OvPlot
