#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/settings/ConfigObj.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OvPlot;

TEST(ManipulatedFrame, SensitivitiesFromSettings) {
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Frame");
  ManipulatedFrame f;
  f.SetWheelSensitivity(3);
  f.InitFromConfig(n);  // no "ManipulatedParameters": kept
  EXPECT_EQ(f.WheelSensitivity(), 3.0f);
  ConfigNode p = n.AddChild("ManipulatedParameters");
  f.InitFromConfig(n);  // empty element: defaults
  EXPECT_EQ(f.RotationSensitivity(), 1.0f);
  EXPECT_EQ(f.TranslationSensitivity(), 1.0f);
  EXPECT_EQ(f.SpinningSensitivity(), 0.3f);
  EXPECT_EQ(f.WheelSensitivity(), 1.0f);
  p.SetAttribute("spinSens", "x");  // damaged: default
  p.SetFloatAttribute("rotSens", 2.5f);
  f.InitFromConfig(n);
  EXPECT_EQ(f.RotationSensitivity(), 2.5f);
  EXPECT_EQ(f.SpinningSensitivity(), 0.3f);
}

TEST(ManipulatedCameraFrame, SavedFrameRestoresFlySpeedAndUpVector) {
  ManipulatedCameraFrame f;
  f.SetFlySpeed(0.25f);
  f.SetFlyUpVector(Vector3D(1, 0, 0));
  f.SetPosition(Vector3D(1, 2, 3));
  ConfigObj doc;
  ConfigNode n = doc.AddNode("ManipulatedCameraFrame");
  f.SaveToConfig(n);
  EXPECT_TRUE(n.HasChild("flyUpVector"));
  EXPECT_TRUE(n.HasChild("ManipulatedCameraParameters"));
  ManipulatedCameraFrame g;
  g.InitFromConfig(n);
  EXPECT_EQ(g.FlySpeed(), 0.25f);
  EXPECT_EQ(g.FlyUpVector(), Vector3D(1, 0, 0));
  EXPECT_EQ(g.Position(), Vector3D(1, 2, 3));
  // The camera frame's rotation about the revolve-around point.
  ManipulatedCameraFrame h;
  h.SetPosition(Vector3D(2, 0, 0));
  h.SetRevolveAroundPoint(Vector3D(1, 0, 0));
  h.SetSpinningQuaternion(Quaternion(Vector3D(0, 0, 1), M_PI));
  h.Spin();
  EXPECT_NEAR(h.Position().x, 0.0f, 1e-6f);
  EXPECT_NEAR(h.Position().y, 0.0f, 1e-6f);
}
