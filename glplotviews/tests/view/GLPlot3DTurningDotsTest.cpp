// The dots a large 3D plot draws while the camera turns are gathered once
// for the frames of a turn: data changed during the turn are drawn by the
// next frame, not the dots of before.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <vector>

#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/styles/SymbolStyle.h"
#include "glplot/tests/ViewTestSupport.h"
#include "glplotviews/view/GLPlot3DView.h"
#include "platform/window/headless/Driver.h"

using namespace OvPlot;

namespace {

// The mean column of the picture's pixels in the series' green; -1 without any.
double GreenColumn(const OvGLDib& picture) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t p = picture.Pixel(x, y);
      const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
      if (g > r + 60 && g > b + 60) {
        sum += x;
        ++n;
      }
    }
  return n > 0 ? sum / n : -1;
}

// More points than a turning frame draws as symbols, all at one place but
// for two that hold the cube's range.
void Fill(Series3DData& data, unsigned n, float at) {
  data.BeginUpdate();
  data.SetNumPoints(0, n);
  for (unsigned i = 0; i < n; ++i) data.SetValue(0, i, at, at, at);
  data.SetValue(0, 0, 0, 0, 0);
  data.SetValue(0, n - 1, 10, 10, 10);
  data.EndUpdate();
}

TEST(GLPlot3DTurningDots, DataChangedDuringATurnAreDrawnByItsNextFrame) {
  UseOffScreenGL();
  {
    CurrentBitmapGL probe(8, 8);
    if (!probe.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  }
  ui::test::Driver driver;
  GLPlot3DView view;
  ASSERT_TRUE(view.CreateEx(0, "", "", WS_CHILD, CRect(0, 0, 200, 200), nullptr, 1));
  view.SendMessage(WM_PAINT);
  ASSERT_TRUE(view.IsUpdateGLOK()) << "no off-screen GL: " << OvGL::LastError();
  const unsigned n = Plot3D::kFastDrawPoints + 1;
  boost::shared_ptr<Series3DData> data(new Series3DData);
  data->AddSeries("Points");
  Fill(*data, n, 1);
  data->GetStyleIndex(0)->SetScale(0.1f);
  boost::shared_ptr<SeriesToStyleMapper> mapper(new SeriesToStyleMapper);
  mapper->SetData(data);
  boost::shared_ptr<Plot3D> plot(new Plot3D(view.GetCamera()));
  plot->SetData(data);
  plot->SetStyles(data);
  plot->SetDataToStyleMapper(mapper);
  view.SetPlot(plot);
  view.SendMessage(WM_PAINT);

  int x = 100;
  const auto turn = [&] {
    x += 2;
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, (100 << 16) | x);
    view.SendMessage(WM_PAINT);
    EXPECT_NE(view.ShownPicture(), nullptr);
    return view.ShownPicture() ? GreenColumn(*view.ShownPicture()) : -1.0;
  };
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, (100 << 16) | x);
  const double first = turn(), second = turn();
  ASSERT_GE(first, 0) << "no dots while turning";
  EXPECT_NEAR(second, first, 8) << "a small turn moved the dots far";
  // The points move across the cube while the button is still down.
  Fill(*data, n, 9);
  const double moved = turn();
  view.SendMessage(WM_LBUTTONUP, 0, (100 << 16) | x);
  ASSERT_GE(moved, 0);
  EXPECT_GT(std::abs(moved - second), 20) << "the frame after the change drew the dots of before";
}

}  // namespace
