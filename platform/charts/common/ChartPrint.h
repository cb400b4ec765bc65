#pragma once
// Printing a chart: one page on the default printer of the window layer's
// print service, the chart drawn at its window size and scaled to fit the
// printable area, keeping its aspect, centred.
#include <functional>
#include <string>

typedef struct _cairo cairo_t;
class CDC;

namespace ovch {

// Where a width x height chart lies on a page of pageWidth x pageHeight:
// the scale and the top left corner.
struct PageFit {
  double scale = 0, x = 0, y = 0;
};
PageFit FitOnPage(int width, int height, int pageWidth, int pageHeight);

// A chart's fonts, lines, symbols and margins are screen pixels (96 to the
// inch). Drawn into a rectangle of a printer's page (device units at the
// printer's resolution) the chart is laid out in the screen pixels that
// rectangle spans and each of them drawn as the device units of one 96th
// of an inch, so that a 9-point text is 9 points on the paper. Calls draw
// with the cairo context so scaled and the layout's width and height; on
// any other device context the rectangle's own size at scale 1.
void DrawAtPageResolution(CDC& target, int x, int y, int width, int height,
                          const std::function<void(cairo_t*, int, int)>& draw);

// Prints one page; false (nothing printed) when there is no printer, the
// chart has no size, or the job fails.
bool PrintChartPage(const std::string& documentName, int width, int height,
                    const std::function<void(cairo_t*)>& draw);

}  // namespace ovch
