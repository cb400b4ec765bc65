#pragma once
// The 2D chart control's flat interface: a chart is an integer handle, its
// settings are numbered properties passed as "(handle, id, value, ..., 0)"
// lists (the identifiers and their value kinds are in Xrt2dProperties.def),
// its data is a separate data object, and it draws itself into its child
// window, a device context or a picture file.
#include <cstdint>

#include "platform/window/WinDefs.h"

extern "C" {

// The look of a series, a point or a line (36 bytes).
struct XrtDataStyle {
  int32_t lpat;       // line pattern: 1 no line, 2 to 7 the patterns
  int32_t fpat;       // fill pattern 1 to 17
  COLORREF color;     // line and fill colour
  int32_t width;      // line width
  int32_t point;      // symbol shape: 1 none, 2 to 16 the shapes
  COLORREF pcolor;    // symbol colour
  int32_t psize;      // symbol size in pixels
  int32_t reserved1;  // the control's own, copied unchanged
  int32_t reserved2;
};

// What lies under a pixel (XrtMap) or where a value lies (XrtUnmap).
struct XrtMapResult {
  int32_t pix_x;
  int32_t pix_y;
  int32_t region;  // the code XrtMap returns
  float x;
  float y;
};

// The data point nearest a pixel (XrtPick) or a point's pixel (XrtUnpick).
struct XrtPickResult {
  int32_t set;    // from 0; -1 when none
  int32_t point;  // from 0; -1 when none
  int32_t distance;
  int32_t pix_x;
  int32_t pix_y;
};

struct XrtValueLabel {
  float value;
  const char* text;  // null removes the label at value
};

// An alarm zone: a rectangle in data coordinates, x from left to
// left + width and y from top - height to top. The control owns it.
struct XrtAlarmZone {
  unsigned char visible;
  float left;
  float width;
  float top;
  float height;
  COLORREF line_color;
  COLORREF fill_color;
  int32_t fill_pattern;
  char* name;
};

typedef struct XrtDataObject* XrtDataHandle;

// Region codes of XrtMap (the chart layer turns -100 .. -96 into its
// region numbers 1 .. 4 and 0).
enum {
  XRT_REGION_PLOT = -100,
  XRT_REGION_LEGEND = -99,
  XRT_REGION_HEADER = -98,
  XRT_REGION_FOOTER = -97,
  XRT_REGION_NONE = -96,
  XRT_REGION_AREA = -95,
};

// Pictures: XrtDrawToFile, XrtDrawToDC and XrtDrawToClipboard formats.
// The enhanced metafile format 4 is written as an enhanced metafile holding
// the picture as one bitmap; the old metafile format 3 as SVG, this
// platform's vector picture; 5 and 6 name PDF and SVG directly, 7 JPEG and
// 8 PNG. Clipboard copies of either metafile format are SVG.
enum {
  XRT_FORMAT_BMP = 1,
  XRT_FORMAT_WMF = 3,
  XRT_FORMAT_EMF = 4,
  XRT_FORMAT_PDF = 5,
  XRT_FORMAT_SVG = 6,
  XRT_FORMAT_JPEG = 7,
  XRT_FORMAT_PNG = 8,
};

// The notification a chart window sends its parent after each repaint:
// wParam the chart window, lParam the address of an XrtRepaintNotice that
// stays valid until the next repaint or the chart's destruction.
enum { XRT_NOTIFY_REPAINTED = 4025 };
struct XrtRepaintNotice {
  int32_t handle;
  RECT rect;
};

int XrtCreateWindow(const char* name, int left, int top, int right, int bottom, HWND parent, void* instance);
HWND XrtGetWindow(int chart);
void XrtDestroy(int chart);
int XrtSetValues(int chart, ...);
int XrtGetValues(int chart, ...);

int XrtTextAreaCreate(int chart);
int XrtTextAreaSetValues(int text, ...);
int XrtTextAreaGetValues(int text, ...);
void XrtTextAreaDestroy(int text);

int XrtPointStyleCreate(int chart);
int XrtPointStyleSetValues(int style, ...);
int XrtPointStyleGetValues(int style, ...);
void XrtPointStyleDestroy(int style);

void XrtForceRedraw(int chart);
int XrtPrint(int chart, int a, int b, int c, int d, int e, int f);
int XrtDrawToClipboard(int chart, int format);
int XrtDrawToFile(int chart, const char* path, int format);
int XrtDrawToDC(int chart, HDC dc, int format, int scaling, int x, int y, int width, int height);
int XrtSaveImageAsJpeg(int chart, const char* path, int quality, int progressive, int a, int b);
int XrtSaveImageAsPng(int chart, const char* path, int a);

int XrtSetAction(int chart, UINT message, int keyState, int reserved, int action);
void XrtRemoveAllActions(int chart);

XrtDataHandle XrtDataCreate(int type, int sets, int points);
void XrtDataDestroy(XrtDataHandle data);
int XrtDataGetType(XrtDataHandle data);
int XrtDataSetType(XrtDataHandle data, int type);
int XrtDataGetNSets(XrtDataHandle data);
int XrtDataSetNSets(XrtDataHandle data, int sets);
int XrtDataGetNPoints(XrtDataHandle data, int set);
int XrtDataSetNPoints(XrtDataHandle data, int set, int points);
double XrtDataGetHole(XrtDataHandle data);
int XrtDataSetHole(XrtDataHandle data, double hole);
float XrtDataGetXElement(XrtDataHandle data, int set, int point);
float XrtDataGetYElement(XrtDataHandle data, int set, int point);
int XrtDataSetXElement(XrtDataHandle data, int set, int point, double value);
int XrtDataSetYElement(XrtDataHandle data, int set, int point, double value);
float* XrtDataGetXData(XrtDataHandle data, int set);
float* XrtDataGetYData(XrtDataHandle data, int set);
void XrtDataRelease(XrtDataHandle data);
int XrtDataSetXData(XrtDataHandle data, int set, const float* values, int count, int offset);
int XrtDataSetYData(XrtDataHandle data, int set, const float* values, int count, int offset);
int XrtDataGetDisplay(XrtDataHandle data, int set);
int XrtDataSetDisplay(XrtDataHandle data, int set, int display);

XrtDataStyle* XrtGetNthDataStyle(int chart, int n);
XrtDataStyle* XrtGetNthDataStyle2(int chart, int n);
int XrtSetNthDataStyle(int chart, int n, const XrtDataStyle* style);
int XrtSetNthDataStyle2(int chart, int n, const XrtDataStyle* style);
int XrtRemoveNthDataStyle(int chart, int n, int group);

int XrtInsertSetLabel(int chart, int index, const char* text);
int XrtSetNthSetLabel(int chart, int index, const char* text);
const char* XrtGetNthSetLabel(int chart, int index);
int XrtDeleteSetLabel(int chart, int index);
int XrtDeleteSetLabel2(int chart, int index);
int XrtSetValueLabel(int chart, int axis, const XrtValueLabel* label);

int XrtPick(int chart, int group, int x, int y, XrtPickResult* result, int focus);
int XrtUnpick(int chart, int group, int set, int point, XrtPickResult* result);
int XrtMap(int chart, int group, int x, int y, XrtMapResult* result);
int XrtUnmap(int chart, int group, double x, double y, XrtMapResult* result);

int XrtAddAlarmZone(int chart, const char* name);
XrtAlarmZone* XrtGetAlarmZone(int chart, const char* name);
int XrtRemoveAlarmZone(int chart, const char* name);
int XrtRenameAlarmZone(int chart, XrtAlarmZone* zone, const char* name);

long long XrtValueToTime(int chart, double value);
double XrtTimeToValue(int chart, int32_t low, int32_t high);

}  // extern "C"
