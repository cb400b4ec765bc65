/*
 * Checks where a 2D label's rectangle lands around its point for several attach points and a
 * quarter turn, and that its settings survive saving and loading. The text is measured with the
 * context's real font and the expected rectangles are built from that size, so the font's metrics
 * do not matter.
 */
#include "glplot/base/OvGeometry.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/OvLabel2D.h"

#include "glplot/tests/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OvPlot;

TEST(OvLabel2D, RectanglesByAttachPointAndRotation) {
  CurrentBitmapGL gl(64, 64);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  OpenGLContext context;
  FontInfo f;
  f.name = FTHandler::GetDefaultFontName();
  f.type = Pixmap;
  f.size = 12;
  context.SetFont(f);
  float w = 0, h = 0;
  const_cast<OvFont&>(context.GetFont()).GetTextSize("Label", w, h);
  ASSERT_GT(w, 0);
  // The default distance, which the labels below leave unchanged. Corner labels are moved by s,
  // about 7.07, along both axes.
  const float d = 5, s = d * std::sqrt(2.0f);
  struct Case {
    AttachEnum::AttachPoint attach;
    float rotation;
    OvRectF expected;  // relative to the point
  };
  // The attach point names the part of the label that faces the point: Left puts the text 5 to the
  // right of it, centred vertically. Turned by 90, width and height change places and the label
  // ends 5 above the point.
  const Case cases[] = {
      {AttachEnum::Left, 0, OvRectF(d, -h / 2, w, h)},
      {AttachEnum::Right, 0, OvRectF(-d - w, -h / 2, w, h)},
      {AttachEnum::Center, 0, OvRectF(-w / 2, -h / 2, w, h)},
      {AttachEnum::BottomLeft, 0, OvRectF(s, -s - h, w, h)},
      {AttachEnum::TopRight, 0, OvRectF(-s - w, s, w, h)},
      // Turned by 270 degrees in the y-down window frame.
      {AttachEnum::Left, 90, OvRectF(-h / 2, -d - w, h, w)},
  };
  const OvPointF point(100, 50);
  for (const Case& c : cases) {
    OvLabel2D label;
    label.SetAttachPoint(c.attach);
    label.SetRotation(c.rotation);
    OvRectF r;
    label.GetLabelRect(context, point, "Label", r);
    EXPECT_NEAR(r.Left(), point.x + c.expected.Left(), 1e-3) << c.attach << " " << c.rotation;
    EXPECT_NEAR(r.Top(), point.y + c.expected.Top(), 1e-3) << c.attach << " " << c.rotation;
    EXPECT_NEAR(r.Width(), c.expected.Width(), 1e-3) << c.attach << " " << c.rotation;
    EXPECT_NEAR(r.Height(), c.expected.Height(), 1e-3) << c.attach << " " << c.rotation;
  }
}

TEST(OvLabel2D, TheSavedConnectorFlagIsTheOneDrawnBy) {
  OvLabel2D label;
  label.SetConnected(true);
  label.SetRotation(30);
  label.GetLineStyle().SetLineWidth(3);
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Label");
  label.SaveToConfig(n);
  EXPECT_TRUE(n.GetBoolAttribute("Connected"));
  OvLabel2D back;
  back.InitFromConfig(n);
  EXPECT_TRUE(back.IsConnected());
  EXPECT_FLOAT_EQ(back.GetRotation(), 30);
  EXPECT_FLOAT_EQ(back.GetLineStyle().GetLineWidth(), 3);
  // The distance was never set, so the default has to come through the round trip.
  EXPECT_FLOAT_EQ(back.GetDistance(), 5);
}
