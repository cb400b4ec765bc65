/*
 * Checks the label style's defaults and screen positions, and the label's settings, font and
 * choice of quadrant. Settings are tested by saving, loading and saving again, and then by loading
 * numbers that are out of range.
 */
#include "glplot/base/OvGeometry.h"
#include "glplot/camera/Camera.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLabel.h"

#include <gtest/gtest.h>

using namespace OvPlot;

TEST(OvLabelStyle, Defaults) {
  OvLabelStyle s;
  EXPECT_TRUE(s.IsVisible());
  EXPECT_EQ(s.GetAttachPoint(), AttachEnum::BottomLeft);
  EXPECT_EQ(s.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(s.GetDistance().x, 0.0f);
  EXPECT_FALSE(s.IsConnected());
  EXPECT_EQ(s.GetTextAdjust(), OvLabelStyle::AdjustLeft);
}

TEST(OvLabelStyle, ScreenPositionByAttachPoint) {
  OvLabelStyle s;
  const OvRectF rect(10, 20, 101, 50);
  Vector3D pos(0, 0, 7);
  s.SetAttachPoint(AttachEnum::Center);
  // The centre ignores the distance: 10 + 101 / 2 = 60.5 comes out as 61, and 20 + 50 / 2 = 45.
  // The z passed in is left alone.
  s.GetScreenPos(pos, rect, Vector3D(5, 7, 0));
  EXPECT_EQ(pos.x, 61.0f);
  EXPECT_EQ(pos.y, 45.0f);
  EXPECT_EQ(pos.z, 7.0f);
  s.SetAttachPoint(AttachEnum::BottomRight);
  // The distance leads inwards from the chosen corner: 10 + 101 - 5 = 106 and 20 + 50 - 7 = 63
  // here, 10 + 5 and 20 + 7 for the top left.
  s.GetScreenPos(pos, rect, Vector3D(5, 7, 0));
  EXPECT_EQ(pos.x, 106.0f);
  EXPECT_EQ(pos.y, 63.0f);
  s.SetAttachPoint(AttachEnum::TopLeft);
  s.GetScreenPos(pos, rect, Vector3D(5, 7, 0));
  EXPECT_EQ(pos.x, 15.0f);
  EXPECT_EQ(pos.y, 27.0f);
}

TEST(OvLabel, SettingsRoundTripAndHostileValues) {
  OvLabel l;
  l.SetAttachPoint(AttachEnum::Right);
  l.SetColor(0x00FF00);
  l.SetDistance(Vector3D(0.5f, 1.5f, -2));
  l.SetConnected(true);
  l.SetTextAdjust(OvLabelStyle::AdjustCenter);
  l.SetXRotation(OvLabel::Rotation90);
  FontInfo f = l.GetFontInfo();
  f.name = "Arial";
  f.size = 14;
  f.type = Polygonal;
  l.SetFontInfo(f);
  ConfigObj a, b;
  ConfigNode na = a.AddNode("Label");
  l.SaveToConfig(na);
  OvLabel r;
  r.InitFromConfig(na);
  EXPECT_EQ(r.GetAttachPoint(), AttachEnum::Right);
  EXPECT_EQ(r.GetXRotation(), OvLabel::Rotation90);
  EXPECT_EQ(r.GetDistance().y, 1.5f);
  EXPECT_EQ(r.GetFontInfo().size, 14);
  ConfigNode nb = b.AddNode("Label");
  r.SaveToConfig(nb);
  // Comparing the two texts also covers saved settings that are not checked singly above.
  EXPECT_EQ(a.ToString(), b.ToString());

  ConfigObj bad;
  ConfigNode n = bad.AddNode("Label");
  n.SetIntAttribute("AttachPoint", 42);
  n.SetIntAttribute("Adjust", -3);
  n.SetIntAttribute("ZRotation", 9);
  // r still holds Right and AdjustCenter from the first load. Finding them again shows that bad
  // numbers keep the current setting and do not reset it to the style's defaults.
  r.InitFromConfig(n);
  EXPECT_EQ(r.GetAttachPoint(), AttachEnum::Right);
  EXPECT_EQ(r.GetTextAdjust(), OvLabelStyle::AdjustCenter);
  EXPECT_EQ(r.GetZRotation(), OvLabel::Rotation0);
}

TEST(OvLabel, UnknownFontFallsBackButKeepsItsName) {
  OvLabel l;
  FontInfo f;
  f.name = "No Such Family";
  f.type = Pixmap;
  f.size = 12;
  l.SetFontInfo(f);
  auto font = l.GetFont();
  ASSERT_TRUE(font) << "the default font is missing";
  EXPECT_EQ(l.GetFontInfo().name, "No Such Family");
  EXPECT_EQ(l.GetFont(), font);  // made once
  OvLabel copy(l);
  // A copied label makes its own font object and does not share the original's.
  EXPECT_NE(copy.GetFont(), font);
}

TEST(OvLabel, QuadrantTurnsAwayFromTheCentre) {
  Camera cam;
  cam.SetScreenWidthAndHeight(200, 200);
  cam.SetSceneCenter(Vector3D(0, 0, 0));
  cam.SetPosition(Vector3D(0, 0, 5));
  cam.LookAt(Vector3D(0, 0, 0));
  // The matrices follow from the camera's placement, so they are computed after it.
  cam.ComputeProjectionMatrix();
  cam.ComputeModelViewMatrix();
  // The corner facing the centre is attached, so the text extends outwards: a point at the upper
  // right gets BottomLeft, one straight below the centre gets Top.
  EXPECT_EQ(OvLabel::CalculateQuadrant(&cam, Vector3D(1, 1, 0)), AttachEnum::BottomLeft);
  EXPECT_EQ(OvLabel::CalculateQuadrant(&cam, Vector3D(-1, -1, 0)), AttachEnum::TopRight);
  EXPECT_EQ(OvLabel::CalculateQuadrant(&cam, Vector3D(0, -1, 0)), AttachEnum::Top);
}
