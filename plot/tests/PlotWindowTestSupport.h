/*
 * Builds the surroundings that plot-window tests run in and turns what the windows draw into
 * numbers. Strings and dialog templates are registered first, since windows look them up by
 * identifier. The data file gives both the values that the scores plot is filled with and the
 * pixels where they are expected. A saved PNG is read into a pixel array, and the centres of its
 * blobs of one colour can then be set against those pixels. Messages meant for the details dialog
 * are caught by a temporary connection instead of being shown.
 */
#pragma once
// Shared pieces of the plot-window tests: the program's resources they use
// (language strings and dialog templates are the program's, looked up by
// identifier), a PlotInfo that draws five scores, reading PNG pixels, and
// what the details dialog was asked to show.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/Resources.h"
#include "platform/window/DialogTemplate.h"
#include "plot/factory/PlotFactory.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot2D.h"
#include "plot/tests/PlotTestSupport.h"
#include "winframework/dialogs/DetailsDialog.h"

namespace plottest {

inline void RegisterPlotWindowResources() {
  // The window texts come with the library; these are the chart texts the
  // tests compare against.
  static const OvStringResource kStrings[] = {
      {12203, "Auto"},
      {12206, "None"},
      {12207, "North"},
      {12290, "RomanDuplex"},
      {12331, "Solid"},
      {12326, "Dash Dot"},
      {12266, "Fill Cross Hatched"},
      {12265, "Fill Cross Hatched"},
  };
  OvRegisterStringResources(kStrings, sizeof kStrings / sizeof kStrings[0]);

  using ui::WidgetKind;
  const DWORD tab = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // The three templates share one layout and differ in their upper controls: 12166 has the two
  // radio buttons and both combo boxes, 12167 both combo boxes, 12168 just combo box 12094.
  for (UINT id : {12166u, 12167u, 12168u}) {
    ui::DialogTemplate t;
    t.id = id;
    t.caption = "Copy to Clipboard";
    t.rect = CRect(0, 0, 200, 120);
    if (id == 12166) {
      // WS_GROUP stands on the first radio button and not on the second, so the two form one group
      // and checking one clears the other.
      t.controls.push_back({WidgetKind::Button, 12143, "&Copy all subplots", CRect(5, 5, 60, 15), tab | BS_AUTORADIOBUTTON | WS_GROUP});
      t.controls.push_back({WidgetKind::Button, 12144, "Copy only the &active subplot", CRect(5, 17, 60, 27), tab | BS_AUTORADIOBUTTON});
    }
    if (id != 12168) t.controls.push_back({WidgetKind::ComboBox, 12090, "", CRect(70, 5, 190, 60), tab | CBS_DROPDOWNLIST});
    t.controls.push_back({WidgetKind::ComboBox, 12094, "", CRect(70, 22, 190, 80), tab | CBS_DROPDOWNLIST});
    t.controls.push_back({WidgetKind::Edit, 12118, "", CRect(70, 40, 120, 52), tab});
    t.controls.push_back({WidgetKind::Edit, 12119, "", CRect(70, 56, 120, 68), tab});
    t.controls.push_back({WidgetKind::Button, 12037, "Keep Aspect Ratio", CRect(5, 72, 120, 82), tab | BS_AUTOCHECKBOX});
    t.controls.push_back({WidgetKind::Button, 12074, "&Don't show this message again during this session",
                          CRect(5, 86, 195, 96), tab | BS_AUTOCHECKBOX});
    t.controls.push_back({WidgetKind::Button, IDOK, "OK", CRect(90, 100, 140, 114), tab | BS_DEFPUSHBUTTON});
    t.controls.push_back({WidgetKind::Button, IDCANCEL, "Cancel", CRect(145, 100, 195, 114), tab});
    ui::DialogTemplates::Register(t);
  }
}

// The five points of tests/data/plotview_pixels.txt.
struct ScoresFixture {
  std::vector<std::pair<double, double>> values;
  std::vector<std::pair<double, double>> pixels;
  int width = 0, height = 0;
};

// Lines are told apart by their first word, and points keep the order of the file. A file that
// cannot be opened gives empty vectors and a size of 0 by 0.
inline ScoresFixture ReadScoresFixture() {
  ScoresFixture out;
  std::ifstream in(DataFile("plotview_pixels.txt"));
  std::string line, tag;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    // On a blank line tag keeps its former value, but the failed stream then reads nothing, so no
    // point is added twice.
    f >> tag;
    int row;
    double a, b;
    if (tag == "window") f >> out.width >> out.height;
    // The row number is read just to get past it; the position in the vector takes its place.
    if (tag == "v" && f >> row >> a >> b) out.values.emplace_back(a, b);
    if (tag == "p" && f >> row >> a >> b) out.pixels.emplace_back(a, b);
  }
  return out;
}

// A COLORREF holds red in its lowest byte, while Pixels holds it in the third: this colour is
// 0x00C80000 when looked for in a PNG.
constexpr COLORREF kScoreColour = 0x000000C8;  // RGB(200, 0, 0)

// The application's side: a scores plot of five observations.
class ScoresInfo : public PlotInfo {
public:
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    const ScoresFixture fixture = ReadScoresFixture();
    // Updates stay off while the series is set up and are turned on again once the last value is
    // in.
    plot->SetUpdatePlot(false, false);
    plot->SetValuesAsVector(1);
    plot->SetNumSeries(1);
    // The row count comes from the fixture before the values are set. Rows count from 1, so
    // fixture value 0 goes to row 1.
    plot->SetNumRows(1, static_cast<int>(fixture.values.size()));
    plot->SetSeriesColor(1, kScoreColour);
    plot->SetSeriesSymbolStyle(1, 2, 8);
    plot->SetSeriesLineVisible(1, false);
    plot->SetLegend(LegendHidden);
    for (size_t i = 0; i < fixture.values.size(); ++i) {
      plot->SetXVal(1, static_cast<int>(i + 1), fixture.values[i].first);
      plot->SetYVal(1, static_cast<int>(i + 1), fixture.values[i].second);
    }
    plot->SetUpdatePlot(true, true);
    return plot;
  }
  // Counts the calls of UpdatePlot, which does nothing else here, so a test can tell whether an
  // update was asked for.
  int updates = 0;
  void UpdatePlot() override { ++updates; }
  using PlotInfo::SetShowCopyrightNotice;
};

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB
  // Rows lie one after another: with a width of 10, At(3, 2) reads element 23. The caller keeps x
  // and y inside the image, as nothing is checked.
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// A file that cannot be read gives an image of 0 by 0 with no pixels, so a test should check the
// size before using At.
inline Pixels ReadPngPixels(const std::string& path) {
  Pixels out;
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    // Cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(image);
    out.width = cairo_image_surface_get_width(image);
    out.height = cairo_image_surface_get_height(image);
    // Rows are stepped by the stride in bytes, which may exceed four times the width. The mask
    // drops the top byte, so that colours compare without alpha.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        out.rgb.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFFu);
  }
  // Cairo returns a surface object even on failure, so it is destroyed on both paths.
  cairo_surface_destroy(image);
  return out;
}

// Centres of the 4-connected blobs of one colour.
inline std::vector<std::pair<double, double>> BlobCentres(const Pixels& png, uint32_t rgb) {
  std::vector<std::pair<double, double>> out;
  std::vector<char> seen(png.rgb.size(), 0);
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      // The scan runs row by row, so blobs come out in the order of their topmost, then leftmost
      // pixel, not in the order of the data points.
      const size_t at = static_cast<size_t>(y) * png.width + x;
      if (seen[at] || png.rgb[at] != rgb) continue;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[at] = 1;
      double sx = 0, sy = 0;
      int n = 0;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        // Half a pixel is added to reach the pixel's centre: columns 3, 4 and 5 average to 4.5.
        sx += cx + 0.5;
        sy += cy + 0.5;
        ++n;
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nx = cx + dx[k], ny = cy + dy[k];
          if (nx < 0 || ny < 0 || nx >= png.width || ny >= png.height) continue;
          const size_t nat = static_cast<size_t>(ny) * png.width + nx;
          if (!seen[nat] && png.rgb[nat] == rgb) {
            // Marked when pushed, not when popped, so a pixel with several neighbours in the blob
            // is counted once.
            seen[nat] = 1;
            stack.emplace_back(nx, ny);
          }
        }
      }
      out.emplace_back(sx / n, sy / n);
    }
  return out;
}

// The message and the details the program's details dialog was asked to
// show while act ran, the dialog kept from showing meanwhile.
inline std::vector<std::string> DetailsShownWhile(const std::function<void()>& act) {
  // Stays empty when the dialog was not asked for; after several requests it holds the last one.
  std::vector<std::string> said;
  MuteDetailsDialog::Instance()->Mute(true);
  const int connection = MuteDetailsDialog::Instance()->Connect(
      [&](const char* message, const char* details, const char*) { said = {message, details}; });
  act();
  // The handler refers to the local vector, so it must be disconnected before the function
  // returns.
  MuteDetailsDialog::Instance()->Disconnect(connection);
  MuteDetailsDialog::Instance()->Mute(false);
  return said;
}

}  // namespace plottest
