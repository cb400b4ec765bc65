/*
 * Records key frames from a moving camera and checks how the resulting paths play, copy, and
 * survive saving and loading. One helper builds the camera with paths 1 and 4 that most of the
 * tests start from. Tests that play a path create a headless driver first and advance its clock by
 * hand, so no real time passes.
 */
#include "glplot/camera/Camera.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/KeyFrameInterpolator.h"
#include "glplot/camera/ManipulatedFrame.h"

#include "platform/window/headless/Driver.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <unistd.h>

using namespace OvPlot;

namespace {

// Path 1 gets two key frames and path 4 three, the last two with the same pose. The camera is left
// at the end of path 4.
Camera CameraWithTwoPaths() {
  Camera c;
  c.SetPosition(Vector3D(0, 0, 5));
  c.AddKeyFrameToPath(1);
  c.SetPosition(Vector3D(1, 2, 6));
  c.SetOrientation(0.3f, 0.1f);
  c.AddKeyFrameToPath(1);
  c.SetPosition(Vector3D(-3, 0, 4));
  c.AddKeyFrameToPath(4);
  c.SetPosition(Vector3D(-3, 1, 2));
  c.LookAt(Vector3D(0, 0, 0));
  c.AddKeyFrameToPath(4);
  c.AddKeyFrameToPath(4);
  return c;
}

// Decimal comma, as a German locale writes numbers.
struct DecimalCommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(CameraPaths, KeyFramesAreOneSecondApartAndPathsAreIndependent) {
  Camera c = CameraWithTwoPaths();
  ASSERT_NE(c.GetKeyFrameInterpolator(1), nullptr);
  ASSERT_NE(c.GetKeyFrameInterpolator(4), nullptr);
  EXPECT_EQ(c.GetKeyFrameInterpolator(2), nullptr);
  EXPECT_EQ(c.GetKeyFrameInterpolator(1)->NumberOfKeyFrames(), 2);
  EXPECT_EQ(c.GetKeyFrameInterpolator(4)->NumberOfKeyFrames(), 3);
  // Frames sit at 0, 1 and 2 seconds, so the third has time 2.
  EXPECT_EQ(c.GetKeyFrameInterpolator(4)->KeyFrameTime(2), 2.0f);
  EXPECT_EQ(c.GetKeyFrameInterpolator(1)->KeyFramePosition(1), Vector3D(1, 2, 6));
  c.PlayPath(7);  // no such path: nothing
  c.ResetPath(1);  // jumps to the start
  EXPECT_EQ(c.Position(), Vector3D(0, 0, 5));
  c.DeletePath(1);
  EXPECT_EQ(c.GetKeyFrameInterpolator(1), nullptr);
  // Deleting a path that is already gone has no effect.
  c.DeletePath(1);
}

TEST(CameraPaths, PlayingMovesTheCameraToTheEnd) {
  ui::test::Driver driver;
  Camera c = CameraWithTwoPaths();
  // The helper left the camera on path 4, so it is brought to the start of path 1 first.
  c.ResetPath(1);
  c.PlayPath(1);
  EXPECT_TRUE(c.GetKeyFrameInterpolator(1)->InterpolationIsStarted());
  // Path 1 is one second long, so this runs past its end and the camera must rest exactly on the
  // last key frame.
  driver.AdvanceClock(2000);
  EXPECT_FALSE(c.GetKeyFrameInterpolator(1)->InterpolationIsStarted());
  EXPECT_EQ(c.Position(), Vector3D(1, 2, 6));
}

TEST(CameraPaths, CopiesOwnTheirPaths) {
  // Held on the heap so that the source can be destroyed before the copy is used.
  auto a = std::make_unique<Camera>(CameraWithTwoPaths());
  Camera b(*a);
  ASSERT_NE(b.GetKeyFrameInterpolator(4), nullptr);
  EXPECT_NE(b.GetKeyFrameInterpolator(4), a->GetKeyFrameInterpolator(4));
  // The copied path must move the copy's own frame; one still tied to the source would be left
  // dangling by the reset below.
  EXPECT_EQ(b.GetKeyFrameInterpolator(4)->GetFrame(), b.GetFrame());
  a.reset();  // b's paths stay usable
  b.ResetPath(4);
  EXPECT_EQ(b.Position(), Vector3D(-3, 0, 4));
}

TEST(CameraPaths, InterpolateToFitSceneEndsWhereShowEntireSceneGoes) {
  ui::test::Driver driver;
  Camera c;
  c.SetPosition(Vector3D(0, 0, 20));
  c.SetSceneRadius(2);
  // A second camera jumps straight to the goal and gives the expected end position.
  Camera reference(c);
  reference.ShowEntireScene();
  c.InterpolateToFitScene();
  EXPECT_TRUE(c.GetInterpolationKfi()->InterpolationIsStarted());
  EXPECT_LT((c.Position() - Vector3D(0, 0, 20)).Norm(), 1.0f);  // the first step only
  driver.AdvanceClock(2000);
  EXPECT_NEAR((c.Position() - reference.Position()).Norm(), 0.0f, 1e-4f);
}

TEST(CameraPaths, TwoPathsSurviveSaveLoadSaveInACommaLocale) {
  // The locale object takes ownership of the facet. Both saves and the load run under it before
  // the previous locale is put back.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalCommaPunct));
  Camera c = CameraWithTwoPaths();
  ConfigObj doc;
  ConfigNode node = GetPlotConfigNode(&doc).AddChild("Camera");
  c.SaveToConfig(node);
  std::string first = doc.ToString();

  ConfigObj doc2;
  ASSERT_TRUE(doc2.Parse(first));
  Camera d;
  d.AddKeyFrameToPath(9);  // replaced by what is read
  d.InitFromConfig(GetPlotConfigNode(&doc2).GetChild("Camera"));
  EXPECT_EQ(d.GetKeyFrameInterpolator(9), nullptr);
  ASSERT_NE(d.GetKeyFrameInterpolator(1), nullptr);
  ASSERT_NE(d.GetKeyFrameInterpolator(4), nullptr);
  EXPECT_EQ(d.GetKeyFrameInterpolator(4)->NumberOfKeyFrames(), 3);
  EXPECT_EQ(d.GetKeyFrameInterpolator(4)->GetFrame(), d.GetFrame());

  ConfigObj doc3;
  ConfigNode n3 = GetPlotConfigNode(&doc3).AddChild("Camera");
  d.SaveToConfig(n3);
  std::locale::global(previous);
  EXPECT_EQ(doc3.ToString(), first);
  // A single decimal comma in the numbers would show here, as the text has no other use for one.
  EXPECT_EQ(first.find(','), std::string::npos);
  EXPECT_NE(first.find("<KeyFrameInterpolator index=\"1\""), std::string::npos);

  // The process number keeps test runs going on at the same time from sharing a file.
  std::string path = std::string("/tmp/ovplot_camera_") + std::to_string(::getpid()) + ".xml";
  ASSERT_TRUE(doc3.SaveFile(path));
  // The outside check runs only where xmllint is installed; with --noout it prints no document and
  // reports through its exit status.
  if (::access("/usr/bin/xmllint", X_OK) == 0) {
    EXPECT_EQ(std::system(("/usr/bin/xmllint --noout '" + path + "'").c_str()), 0);
  }
  std::remove(path.c_str());
}
