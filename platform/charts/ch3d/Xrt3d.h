#pragma once
// The 3D chart control's flat interface: a chart handle, numbered properties
// passed as "(handle, id, value, ..., 0)" lists (Xrt3dProperties.def), free
// text areas with their own properties (Xrt3dTextProperties.def), grid and
// point data records the caller makes, edits in place and sets again, the
// contour level table and contour styles. Every call is stored and logged;
// the drawing is described in platform/charts/README.md.
#include <cstdint>

#include "platform/window/WinDefs.h"

extern "C" {

struct Xrt3dPoint {
  double x, y, z;
};

struct Xrt3dSeries {
  int32_t npoints;
  Xrt3dPoint* points;
};

struct Xrt3dGridData {
  int32_t type;  // 1
  int32_t nrows;
  int32_t ncols;
  double hole;
  double row_delta;
  double col_delta;
  double row_origin;
  double col_origin;
  double** values;  // values[row][column], both from 0
};

struct Xrt3dPointData {
  int32_t type;  // 2
  int32_t nseries;
  double hole;
  Xrt3dSeries* series;
};

union Xrt3dData {
  int32_t type;
  Xrt3dGridData grid;
  Xrt3dPointData point;
};

enum { XRT3D_DATA_GRID = 1, XRT3D_DATA_POINT = 2 };

// Contour levels in ascending order.
struct Xrt3dDistnTable {
  int32_t nlevels;
  double* levels;
};

struct Xrt3dContourStyle {
  COLORREF fill_color;
  COLORREF line_color;
  int32_t width;
  int32_t pattern;  // 1 no line, 2 to 7 the patterns
};

// The look of a point series (six words).
struct Xrt3dDataStyle {
  int32_t lpat;
  COLORREF lcolor;
  int32_t width;
  int32_t point;  // 1 no symbol, 2 to 16 the shapes
  COLORREF pcolor;
  int32_t psize;
};

struct Xrt3dValueLabel {
  double value;
  const char* text;  // null removes the label at value
};

struct Xrt3dPickResult {
  int32_t row;     // from 0, -1 when none
  int32_t column;  // from 0, -1 when none
  int32_t distance;
};

// Region codes of Xrt3dMap and Xrt3dPick, as in the 2D control.
enum {
  XRT3D_REGION_DATA = -100,
  XRT3D_REGION_LEGEND = -99,
  XRT3D_REGION_HEADER = -98,
  XRT3D_REGION_FOOTER = -97,
  XRT3D_REGION_NONE = -96,
};
// The notification a 3D chart window sends its parent after each repaint
// (lParam: an XrtRepaintNotice of Xrt2d.h's layout).
enum { XRT3D_NOTIFY_REPAINTED = 5025 };

int Xrt3dCreateWindow(const char* name, int left, int top, int right, int bottom, HWND parent, void* instance);
HWND Xrt3dGetWindow(int chart);
void Xrt3dDestroy(int chart);
int Xrt3dSetValues(int chart, ...);
int Xrt3dGetValues(int chart, ...);
int Xrt3dTextCreate(int chart);
int Xrt3dTextSetValues(int text, ...);
int Xrt3dTextGetValues(int text, ...);
void Xrt3dTextDestroy(int text);
// The window rectangle the text area takes as the chart is drawn now, its
// border included; 0 when it places nothing (no text, or attached to a
// missing point).
int Xrt3dTextGetRect(int text, RECT* out);

Xrt3dData* Xrt3dMakeGridData(int rows, int columns, double hole, double rowDelta, double columnDelta,
                             double rowOrigin, double columnOrigin, int fill);
Xrt3dData* Xrt3dMakePointData(int series, int points, double hole, int pointsGiven);
int Xrt3dMakePointDataSeries(Xrt3dSeries* series, int points);
Xrt3dData* Xrt3dDataCopy(const Xrt3dData* data);
Xrt3dData* Xrt3dDataContours(int chart, int first, int last, int flag);
void Xrt3dDestroyData(Xrt3dData* data, int deep);

Xrt3dDataStyle* Xrt3dGetNthDataStyle(int chart, int n);
int Xrt3dSetNthDataStyle(int chart, int n, const Xrt3dDataStyle* style);
int Xrt3dRemoveNthDataStyle(int chart, int n);
Xrt3dContourStyle* Xrt3dGetNthContourStyle(int chart, int n, int reserved);
int Xrt3dSetNthContourStyle(int chart, int n, const Xrt3dContourStyle* style, int reserved);

Xrt3dDistnTable* Xrt3dGetDistnTable(int chart);
void Xrt3dFreeDistnTable(Xrt3dDistnTable* table);
Xrt3dDistnTable* Xrt3dDistnTableFromFile(const char* path, char* message);
int Xrt3dDistnIndex(int chart, double z);

int Xrt3dSetValueLabel(int chart, int axis, const Xrt3dValueLabel* label);
COLORREF Xrt3dGetXYColor(int chart, int x, int y);
int Xrt3dSetXYColor(int chart, int x, int y, COLORREF color);

int Xrt3dMap(int chart, int x, int y, double* values);
int Xrt3dUnmap(int chart, double x, double y, double z, int* values);
int Xrt3dPick(int chart, int x, int y, Xrt3dPickResult* result);
int Xrt3dUnpick(int chart, int row, int column, int* values);

void Xrt3dRemoveAllActions(int chart);
int Xrt3dSetAction(int chart, UINT message, int modifier, int reserved, int action);

int Xrt3dPrint(int chart, int a, int b, int c, int d, int e, int f);
int Xrt3dDrawToDC(int chart, HDC dc, int format, int scaling, int x, int y, int width, int height);
int Xrt3dDrawToClipboard(int chart, int format);
int Xrt3dDrawToFile(int chart, const char* path, int format);
int Xrt3dSaveImageAsPng(int chart, const char* path, int a);
int Xrt3dSaveImageAsJpeg(int chart, const char* path, int quality, int progressive, int a, int b);
void Xrt3dForceRedraw(int chart);

}  // extern "C"
