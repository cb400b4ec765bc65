/*
 * Feeds hand-made wheel and mouse events to manipulated frames and checks how the frame or the
 * camera moves. StartAction selects what the following events do; a press gives the starting
 * point, moves apply the action, and a release or a wheel step ends it. The camera looks straight
 * down the z axis, so its axes match the world's and expected values can be worked out by hand.
 */
#include "glplot/camera/Camera.h"
#include "glplot/camera/Constraint.h"
#include "glplot/camera/FrameSignals.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/events/OvEvents.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OvPlot;

namespace {

// A camera 10 units up the z axis looking at the origin.
struct CameraAtTen : ::testing::Test {
  void SetUp() override {
    camera.SetScreenWidthAndHeight(400, 300);
    camera.SetPosition(Vector3D(0, 0, 10));
    camera.SetOrientation(Quaternion());
    camera.GetFrame()->SetRevolveAroundPoint(Vector3D(0, 0, 0));
    // The matrices come last because they are computed from the screen size and placement set
    // above.
    camera.ComputeModelViewMatrix();
    camera.ComputeProjectionMatrix();
  }
  // The test framework builds a new fixture for each test, so a camera moved by one test is back
  // at 10 in the next.
  Camera camera;
};

}  // namespace

TEST_F(CameraAtTen, WheelNotchZoomsTheCameraTowardsTheRevolvePoint) {
  ManipulatedCameraFrame* f = camera.GetFrame();
  int manipulated = 0;
  f->Signals().Manipulated.connect([&] { ++manipulated; });
  f->StartAction(MouseActionZoom, true);
  OvWheelEvent notch(200, 150, 0, NoModifier, 120);
  EXPECT_TRUE(f->WheelEvent(&notch, &camera));
  // The step is proportional to the distance from the revolve point: 10 * 120 * 0.0008 = 0.96
  // towards the origin.
  EXPECT_NEAR(camera.Position().z, 10.0f - 0.96f, 1e-4);
  EXPECT_EQ(manipulated, 1);
  EXPECT_FALSE(f->IsManipulated());  // a wheel step ends the action
}

TEST_F(CameraAtTen, ObjectWheelZoomMovesAlongTheCameraAxis) {
  ManipulatedFrame object;
  object.StartAction(MouseActionZoom, true);
  OvWheelEvent notch(200, 150, 0, NoModifier, 120);
  object.WheelEvent(&notch, &camera);
  // d = 10: (0, 0, 10 * -120 * 0.0008) in camera space, which is world here.
  EXPECT_NEAR(object.Position().z, -0.96f, 1e-4);
}

TEST_F(CameraAtTen, ScreenTranslationWaitsForADirectionAndKeepsIt) {
  ManipulatedFrame object;
  object.StartAction(MouseActionTranslateInScreen, true);
  OvMouseEvent press(100, 100, OvMouseEvent::LeftButton, NoModifier);
  object.MousePressEvent(&press, &camera);
  // Equal steps of 5 in x and y favour neither axis, so nothing may move yet.
  OvMouseEvent diagonal(105, 105, OvMouseEvent::LeftButton, NoModifier);
  object.MouseMoveEvent(&diagonal, &camera);
  EXPECT_EQ(object.Position(), Vector3D(0, 0, 0));  // undecided
  // Now x clearly leads, with 15 against 6 counted from the press, and the action settles on the
  // horizontal axis.
  OvMouseEvent sideways(115, 106, OvMouseEvent::LeftButton, NoModifier);
  object.MouseMoveEvent(&sideways, &camera);
  const Vector3D afterX = object.Position();
  EXPECT_GT(afterX.x, 0.0f);
  EXPECT_FLOAT_EQ(afterX.y, 0.0f);
  // Straight down by 54 pixels with no change in x, so any movement at all would mean that the
  // chosen axis was dropped.
  OvMouseEvent down(115, 160, OvMouseEvent::LeftButton, NoModifier);
  object.MouseMoveEvent(&down, &camera);
  EXPECT_EQ(object.Position(), afterX);  // stays horizontal
  object.MouseReleaseEvent(&down, &camera);
  EXPECT_FALSE(object.IsManipulated());
}

TEST_F(CameraAtTen, TranslateFollowsThePointerAtTheObjectsDepth) {
  ManipulatedFrame object;
  object.StartAction(MouseActionTranslate, true);
  // The object sits at the origin, which projects to the centre of the 400 x 300 screen, so the
  // press lands right on it and a drag of 30 pixels should leave it near x = 230.
  OvMouseEvent press(200, 150, OvMouseEvent::LeftButton, NoModifier);
  object.MousePressEvent(&press, &camera);
  OvMouseEvent move(230, 150, OvMouseEvent::LeftButton, NoModifier);
  object.MouseMoveEvent(&move, &camera);
  // The pointer and the object's projection move together.
  camera.ComputeModelViewMatrix();
  EXPECT_NEAR(camera.ProjectedCoordinatesOf(object.Position()).x, 230.0f, 0.5f);
}

TEST_F(CameraAtTen, DoubleClickWithAModifierDoesNothing) {
  ManipulatedFrame object;
  object.SetOrientation(Quaternion(Vector3D(0, 0, 1), 0.3));
  const Quaternion before = object.Orientation();
  OvMouseEvent e(10, 10, OvMouseEvent::LeftButton, ControlModifier);
  // The event still counts as handled although the modifier keeps the object from being aligned.
  EXPECT_TRUE(object.MouseDoubleClickEvent(&e, &camera));
  // Component 3 is the scalar part, about cos(0.15) = 0.989 for this turn of 0.3; after aligning
  // it is 1 or -1, both of which mean no rotation.
  EXPECT_EQ(object.Orientation()[3], before[3]);
  OvMouseEvent plain(10, 10, OvMouseEvent::LeftButton, NoModifier);
  object.MouseDoubleClickEvent(&plain, &camera);  // aligned with the camera axes
  EXPECT_NEAR(std::fabs(object.Orientation()[3]), 1.0, 1e-6);
}

TEST_F(CameraAtTen, ActionWithoutConstraintPutsItAsideUntilRelease) {
  // Cancels every translation, so the object can only move while this constraint is set aside. It
  // is declared before the object, which keeps a plain pointer to it, and so outlives it.
  struct Locked : Constraint {
    void ApplyToTranslation(Vector3D& t, Frame*) override { t = Vector3D(); }
    void ApplyToRotation(Quaternion&, Frame*) override {}
  } locked;
  ManipulatedFrame object;
  object.SetConstraint(&locked);
  object.StartAction(MouseActionTranslate, false);
  EXPECT_EQ(object.GetConstraint(), nullptr);
  OvMouseEvent press(200, 150, OvMouseEvent::LeftButton, NoModifier);
  object.MousePressEvent(&press, &camera);
  OvMouseEvent move(230, 150, OvMouseEvent::LeftButton, NoModifier);
  object.MouseMoveEvent(&move, &camera);
  EXPECT_GT(object.Position().x, 0.0f);
  object.MouseReleaseEvent(&move, &camera);
  // The release puts back the very same constraint, so the next action is restricted again unless
  // it too is started with false.
  EXPECT_EQ(object.GetConstraint(), &locked);
}

TEST(ManipulatedFrameCopy, CopyIsIdleAndKeepsTheSensitivities) {
  Camera camera;
  ManipulatedFrame object;
  object.SetWheelSensitivity(2.5f);
  // Puts the source in the middle of an action, which the copy must not take over: no release
  // event would ever reach the copy to end it.
  object.StartAction(MouseActionRotate, true);
  ManipulatedFrame copy(object);
  EXPECT_FALSE(copy.IsManipulated());
  EXPECT_FALSE(copy.IsSpinning());
  EXPECT_EQ(copy.WheelSensitivity(), 2.5f);
  ManipulatedCameraFrame cameraFrame;
  ManipulatedCameraFrame cameraCopy(cameraFrame);
  EXPECT_FALSE(cameraCopy.IsInMouseGrabberPool());  // camera frames never grab the mouse
}
