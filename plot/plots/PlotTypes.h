#pragma once
// Small value types shared by the plot handles.

// Legend of a plot: 0 the plot decides, 1 hidden, 2 shown.
enum LegendVisibility { LegendAutomatic = 0, LegendHidden = 1, LegendShown = 2 };

// Picture format of copies, prints and exports: 0 bitmap, 1 Windows
// metafile, 2 enhanced metafile.
typedef int FileFormat;

// Which crosshair lines ShowMarker shows: 0 x, 1 y, any other both.
enum MarkerType { MarkerX = 0, MarkerY = 1, MarkerBoth = 2 };

// 0 scatter/line, 1 bar, 2 high-low, 3 bubble.
enum Plot2DTypes { Plot2DScatter = 0, Plot2DBar = 1, Plot2DHighLow = 2, Plot2DBubble = 3 };

// How series values are stored: 0 unchanged, 1 every data set with its own
// x values, any other one x vector shared by every set.
typedef int PlotValueType;

namespace PlotSettingsEnum {
// The plot region under a pixel; chooses the settings dialog.
typedef int SettingsType;
}  // namespace PlotSettingsEnum

struct OvPlotIndexData {
  int series = 0;
  int row = 0;
  int distance = 0;
};
