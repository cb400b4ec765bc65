#pragma once
// Printing a chart: one page on the default printer of the window layer's
// print service, the chart drawn at its window size and scaled to fit the
// printable area, keeping its aspect, centred.
#include <functional>
#include <string>

typedef struct _cairo cairo_t;

namespace ovch {

// Where a width x height chart lies on a page of pageWidth x pageHeight:
// the scale and the top left corner.
struct PageFit {
  double scale = 0, x = 0, y = 0;
};
PageFit FitOnPage(int width, int height, int pageWidth, int pageHeight);

// Prints one page; false (nothing printed) when there is no printer, the
// chart has no size, or the job fails.
bool PrintChartPage(const std::string& documentName, int width, int height,
                    const std::function<void(cairo_t*)>& draw);

}  // namespace ovch
