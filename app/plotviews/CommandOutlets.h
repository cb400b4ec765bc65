#pragma once
// Where the main window's commands hand their results: a new data series
// to a 2D plot or list window, a 3D series to the 3D plot window, and the
// report refresh that ends a model change. The program uses the windows of
// app/plotviews and the document's report; a test installs recorders and
// reads what a command asked for without opening windows.
#include <functional>

class OzDataSeries;

struct MainFrameCommandOutlets {
  // Ownership of the series passes.
  std::function<void(OzDataSeries* series, const char* title)> showDataSeries;
  std::function<void(OzDataSeries* series, const char* title)> show3DSeries;
  // text: the wait text of the refresh, or null.
  std::function<void(const char* text)> updateReport;
};

// Installs outlets (empty members use the program's windows and report);
// returns the previous set.
MainFrameCommandOutlets InstallMainFrameCommandOutlets(MainFrameCommandOutlets outlets);

void ShowCommandDataSeries(OzDataSeries* series, const char* title);
void ShowCommandDataSeries3D(OzDataSeries* series, const char* title);
void UpdateCommandReport(const char* text);
