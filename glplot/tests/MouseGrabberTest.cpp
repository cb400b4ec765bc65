/*
 * Exercises the static pool that grabbers join on construction and leave on destruction, and the
 * distance test by which a manipulated frame grabs the mouse. The pool outlives a single test, so
 * each test first empties it without deletion; leftovers would upset the sizes and indices
 * expected here.
 */
#include "glplot/camera/Camera.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/camera/MouseGrabber.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OvPlot;

namespace {

// Shared by the tests, so it has to be reset before the objects to be counted are made.
int g_deleted = 0;

class Grabber : public MouseGrabber {
public:
  ~Grabber() override { ++g_deleted; }
  void CheckIfGrabsMouse(int x, int, const Camera*) override { SetGrabsMouse(x == 1); }
};

}  // namespace

TEST(MouseGrabber, PoolKeepsCreationOrderWithoutDuplicates) {
  MouseGrabber::ClearMouseGrabberPool(false);
  auto a = std::make_unique<Grabber>();
  Grabber b;
  ASSERT_EQ(MouseGrabber::MouseGrabberPool().size(), 2u);
  EXPECT_EQ(MouseGrabber::MouseGrabberPool()[0], a.get());
  a->AddInMouseGrabberPool();
  EXPECT_EQ(MouseGrabber::MouseGrabberPool().size(), 2u);
  // Destruction takes the object out of the pool, so b moves up to index 0.
  a.reset();
  ASSERT_EQ(MouseGrabber::MouseGrabberPool().size(), 1u);
  EXPECT_EQ(MouseGrabber::MouseGrabberPool()[0], &b);
  b.RemoveFromMouseGrabberPool();
  b.RemoveFromMouseGrabberPool();
  EXPECT_FALSE(b.IsInMouseGrabberPool());
  b.CheckIfGrabsMouse(1, 0, nullptr);
  EXPECT_TRUE(b.GrabsMouse());
}

TEST(MouseGrabber, ClearingWithAndWithoutDeletion) {
  MouseGrabber::ClearMouseGrabberPool(false);
  g_deleted = 0;
  // These are not deleted here: clearing with true deletes them through the pool.
  new Grabber;
  new Grabber;
  new Grabber;
  MouseGrabber::ClearMouseGrabberPool(true);
  EXPECT_EQ(g_deleted, 3);
  EXPECT_TRUE(MouseGrabber::MouseGrabberPool().empty());
  {
    Grabber kept;
    MouseGrabber::ClearMouseGrabberPool(false);
    EXPECT_TRUE(MouseGrabber::MouseGrabberPool().empty());
  }  // its destructor finds nothing to remove
  EXPECT_TRUE(MouseGrabber::MouseGrabberPool().empty());
}

TEST(MouseGrabber, FramesGrabNearTheirProjectionAndTheCameraFrameNever) {
  MouseGrabber::ClearMouseGrabberPool(false);
  Camera camera;
  EXPECT_FALSE(camera.GetFrame()->IsInMouseGrabberPool());
  ManipulatedFrame f;
  EXPECT_TRUE(f.IsInMouseGrabberPool());
  camera.SetPosition(Vector3D(0, 0, 5));
  camera.ComputeProjectionMatrix();
  camera.ComputeModelViewMatrix();
  // The origin projects to the view centre (300, 200).
  f.CheckIfGrabsMouse(309, 191, &camera);
  EXPECT_TRUE(f.GrabsMouse());
  // 10 pixels off in x no longer grabs, while 9 off on both axes did above, so the limit itself is
  // outside.
  f.CheckIfGrabsMouse(310, 200, &camera);
  EXPECT_FALSE(f.GrabsMouse());
  f.SetKeepsGrabbingMouse(true);
  f.CheckIfGrabsMouse(0, 0, &camera);
  EXPECT_TRUE(f.GrabsMouse());
}
