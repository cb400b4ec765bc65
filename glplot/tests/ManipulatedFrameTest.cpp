#include "glplot/camera/Camera.h"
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

namespace {
// The trackball of a frame, open to the test.
class Trackball : public ManipulatedFrame {
public:
  Quaternion Turn(int fromX, int fromY, int x, int y, float cx, float cy, const Camera* camera) {
    prevPos_ = OvPoint(fromX, fromY);
    return DeformedBallQuaternion(x, y, cx, cy, camera);
  }
};
}  // namespace

// From the centre of an 800 x 600 view to 80 pixels right of it: (0, 0)
// lifts to the ball's top, (0.1, 0) to z = sqrt(0.99), and the turn is
// 2 asin(0.1) about -y, the quaternion (0, -0.1, 0, sqrt(0.99)). At 640
// pixels, 0.8 lies beyond the ball (0.64 >= 0.5) and lifts onto the
// hyperbola, z = 0.5 / 0.8 = 0.625: 2 asin(0.788024) about -y.
TEST(ManipulatedFrame, TheTrackballLiftsThePointerOntoTheBallOrItsHyperbola) {
  Camera camera;
  camera.SetScreenWidthAndHeight(800, 600);
  struct Case {
    int x;
    double q1, q3;
  };
  for (const Case c : {Case{480, -0.1, 0.99498743710662}, Case{1040, -0.7880243737245634, 0.6156440419723151}}) {
    Trackball frame;
    const Quaternion q = frame.Turn(400, 300, c.x, 300, 400.0f, 300.0f, &camera);
    EXPECT_NEAR(q[0], 0.0, 1e-6) << c.x;
    EXPECT_NEAR(q[1], c.q1, 1e-6) << c.x;
    EXPECT_NEAR(q[2], 0.0, 1e-6) << c.x;
    EXPECT_NEAR(q[3], c.q3, 1e-6) << c.x;
  }
}
