// The report's road to a plot picture: a stored plot description drawn to
// PNG with no screen, no main window and no test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/tests/core/FileSizeLimit.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/window/CWnd.h"
#include "plot/plots/Plot2D.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "utilities/config/XMLSection.h"

namespace {

using dataseriestest::Vector;

class StoredPlotPictureTest : public linnerudtest::LinnerudProjectTest {
protected:
  static OzDataSeries* Scores() {
    auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
    series->AddSeries(Vector("t", 2), 0);
    series->SetXAxisSeries(0, Vector("t", 1));
    series->SetPredictions({0});
    return series;
  }

  // The first row of the lowest band of drawn rows (the notice line).
  static int NoticeTop(const plottest::Pixels& p) {
    auto blank = [&p](int y) {
      for (int x = 0; x < p.width; ++x)
        if (p.At(x, y) != 0xFFFFFFu) return false;
      return true;
    };
    int y = p.height - 1;
    while (y >= 0 && blank(y)) --y;
    while (y >= 0 && !blank(y)) --y;
    return y + 1;
  }

  // A "Plot" element holding the series' description.
  static std::unique_ptr<ConfigurationSection> Stored(XMLSection& document, OzDataSeries* series) {
    std::unique_ptr<ConfigurationSection> plot(document.CreateSubSection("Plot"));
    OzmiraPlotInfo(series).SaveToXml(*plot);
    return plot;
  }
};

TEST_F(StoredPlotPictureTest, TheStoredPlotIsThePictureItsWindowShows) {
  XMLSection document;
  auto plot = Stored(document, Scores());
  const std::string stored = PathOf("stored.png");
  CString error;
  ASSERT_TRUE(SaveStoredPlotPicture(*plot, stored.c_str(), 600, 450, &error)) << error.GetString();
  const plottest::Pixels picture = plottest::ReadPngPixels(stored);
  ASSERT_EQ(picture.width, 600);
  ASSERT_EQ(picture.height, 450);

  // The same description in a window of that size.
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 600, 450), nullptr, 0));
  plottest::Pixels shown;
  uint32_t rgb = 0;
  {
    OzmiraPlotInfo info(Scores());
    info.CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
    info.UpdatePlot();
    ASSERT_TRUE(info.IsValid()) << info.GetMessage().GetString();
    SeriesData look;
    dynamic_cast<Plot2D*>(info.GetPlot())->GetSeriesSymbolStyle(1, look, 1);
    rgb = ((look.symbolColor & 0xFF) << 16) | (look.symbolColor & 0xFF00) | ((look.symbolColor >> 16) & 0xFF);
    const std::string window = PathOf("window.png");
    ASSERT_TRUE(info.SavePlot(window.c_str()));
    shown = plottest::ReadPngPixels(window);
  }
  parent.DestroyWindow();
  // The bottom line is the notice with the time it was drawn, which may
  // tick between the two pictures: everything above it must be the same.
  const int notice = NoticeTop(picture);
  ASSERT_GT(notice, picture.height / 2) << "the notice is the picture's bottom line";
  EXPECT_EQ(notice, NoticeTop(shown));
  const size_t above = static_cast<size_t>(notice) * picture.width;
  ASSERT_EQ(picture.rgb.size(), shown.rgb.size());
  EXPECT_TRUE(std::equal(picture.rgb.begin(), picture.rgb.begin() + above, shown.rgb.begin()));
  // And it shows the score symbols.
  EXPECT_FALSE(plottest::BlobCentres(picture, rgb).empty());
}

TEST_F(StoredPlotPictureTest, AFailingFillIsSavedWithItsRedMessage) {
  // Every group fails (its Y and X share no observation): the plot message,
  // drawn in RGB(240, 0, 0).
  XMLSection document;
  auto* failing = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  for (int g = 0; g < 2; ++g) {
    failing->AddSeries(dataseriestest::Span(1, 5), g);
    failing->SetXAxisSeries(g, dataseriestest::Span(6, 10));
  }
  failing->SetPredictions({0});
  auto plot = Stored(document, failing);
  const std::string path = PathOf("message.png");
  CString error;
  ASSERT_TRUE(SaveStoredPlotPicture(*plot, path.c_str(), 400, 300, &error)) << error.GetString();
  const plottest::Pixels png = plottest::ReadPngPixels(path);
  ASSERT_EQ(png.width, 400);
  EXPECT_FALSE(plottest::BlobCentres(png, 0xF00000).empty());

  // A description whose group holds no series does not read back.
  XMLSection other;
  auto* empty = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  empty->SetXAxisSeries(0, Vector("t", 1));
  auto unreadable = Stored(other, empty);
  EXPECT_FALSE(SaveStoredPlotPicture(*unreadable, path.c_str(), 400, 300, &error));
  EXPECT_EQ(std::string(error), "The plot description cannot be read.");
}

TEST_F(StoredPlotPictureTest, BadRequestsAreRefusedWithAReason) {
  XMLSection document;
  auto plot = Stored(document, Scores());
  struct Case {
    const char* path;
    int width, height;
  };
  const std::string missingFolder = PathOf("no/such/folder/p.png");
  for (const Case& c : {Case{"", 100, 100}, Case{"x.png", 0, 100}, Case{missingFolder.c_str(), 100, 100}}) {
    CString error;
    EXPECT_FALSE(SaveStoredPlotPicture(*plot, c.path, c.width, c.height, &error)) << c.path;
    EXPECT_FALSE(error.IsEmpty()) << c.path;
  }
}

// A picture the disk refuses (a bound on file sizes here, as a full disk
// does) is refused with the system's reason, as a sentence, and leaves no
// part of a picture behind.
TEST_F(StoredPlotPictureTest, APictureTheDiskRefusesIsRefusedWithTheSystemsReason) {
  XMLSection document;
  auto plot = Stored(document, Scores());
  for (const char* name : {"refused.png", "refused.jpg", "refused.bmp"}) {
    SCOPED_TRACE(name);
    const std::string path = PathOf(name);
    CString error;
    bool notWritten = false;
    bool saved = true;
    {
      FileSizeLimit limit(1024);
      ASSERT_TRUE(limit.IsSet());
      saved = SaveStoredPlotPicture(*plot, path.c_str(), 600, 450, &error, nullptr, &notWritten);
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(notWritten);
    const std::string text(error.GetString());
    const std::string reason = std::string(std::strerror(EFBIG)) + ".";
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), reason.size())), reason) << text;
    EXPECT_FALSE(std::ifstream(path).good()) << "no part of a picture is left";
  }
}

}  // namespace
