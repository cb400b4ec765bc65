/*
 * Decides when a manipulated frame grabs the mouse, and stores and loads the settings of both
 * frame classes. Each class first lets its base handle the node and then uses child nodes of its
 * own, so the camera frame's node also holds everything of the plain frame.
 */
#include "glplot/camera/ManipulatedFrame.h"

#include "glplot/camera/Camera.h"
#include "glplot/settings/ConfigObj.h"

#include <cmath>

namespace OvPlot {

void ManipulatedFrame::CheckIfGrabsMouse(int x, int y, const Camera* camera) {
  // Without a camera there is no projection, and the grabbing state stays as it was.
  if (!camera) return;
  const Vector3D p = camera->ProjectedCoordinatesOf(Position());
  SetGrabsMouse(keepsGrabbingMouse_ || (std::fabs(x - p.x) < 10.0f && std::fabs(y - p.y) < 10.0f));
}

void ManipulatedFrame::SaveToConfig(ConfigNode& node) const {
  Frame::SaveToConfig(node);
  ConfigNode p = GetOrAddChild(node, "ManipulatedParameters");
  p.SetFloatAttribute("rotSens", rotSens_);
  p.SetFloatAttribute("transSens", transSens_);
  p.SetFloatAttribute("spinSens", spinSens_);
  p.SetFloatAttribute("wheelSens", wheelSens_);
}

void ManipulatedFrame::InitFromConfig(const ConfigNode& node) {
  Frame::InitFromConfig(node);
  // A spin still running would turn the loaded orientation away again.
  StopSpinning();
  ConfigNode p = node.GetChild("ManipulatedParameters");
  // Without the child node the sensitivities keep their present values.
  if (!p.IsValid()) return;
  // A missing or damaged attribute gives its default.
  auto read = [&](const char* name, float def) {
    float v = def;
    return p.TryGetFloat(name, v) ? v : def;
  };
  rotSens_ = read("rotSens", 1.0f);
  transSens_ = read("transSens", 1.0f);
  spinSens_ = read("spinSens", 0.3f);
  wheelSens_ = read("wheelSens", 1.0f);
}

void ManipulatedCameraFrame::SaveToConfig(ConfigNode& node) const {
  ManipulatedFrame::SaveToConfig(node);
  ConfigNode p = GetOrAddChild(node, "ManipulatedCameraParameters");
  p.SetFloatAttribute("flySpeed", flySpeed_);
  ConfigNode up = GetOrAddChild(node, "flyUpVector");
  SaveVector3DToConfig(up, flyUpVector_);
}

void ManipulatedCameraFrame::InitFromConfig(const ConfigNode& node) {
  ManipulatedFrame::InitFromConfig(node);
  ConfigNode p = node.GetChild("ManipulatedCameraParameters");
  if (!p.IsValid()) return;
  p.TryGetFloat("flySpeed", flySpeed_);
  ConfigNode up = node.GetChild("flyUpVector");
  Vector3D v;
  // Read into a local first, so a vector that fails to load leaves flyUpVector_ unchanged.
  if (up.IsValid() && InitVector3DFromConfig(up, v)) flyUpVector_ = v;
}

}  // namespace OvPlot
