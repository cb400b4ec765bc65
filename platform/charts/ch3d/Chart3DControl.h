#pragma once
// One 3D chart control behind a handle: its property store (fonts, data
// records, level table and contour styles copied in), data styles, value
// labels, bar colours, text areas, actions and a log of every call. The
// flat Xrt3d* functions find it by handle; tests read it through
// FindChart3D.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/charts/ch2d/ChartLayout2D.h"
#include "platform/charts/ch3d/ChartProjection3D.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/charts/common/ChartControlBase.h"
#include "platform/charts/common/ChartProperty.h"

class CWnd;
typedef struct _cairo cairo_t;

namespace ovch {

const PropertyTable& ChartTable3D();
const PropertyTable& TextTable3D();

class ChartWindow3D;
struct ChartImage;

struct TextArea3D {
  int handle = 0;
  int chart = 0;
  std::unique_ptr<PropertyStore> values;
};

struct Action3D {
  UINT message;
  int modifier;
  int action;
};

class Chart3DControl : public ChartControlBase {
public:
  Chart3DControl(int handle, const RECT& rect, HWND parent);
  ~Chart3DControl();

  HWND Window() const;
  CWnd* WindowObject() const;

  bool SetValues(va_list args);
  bool GetValues(va_list args);

  Xrt3dDataStyle* Style(int n);
  bool RemoveStyle(int n);
  int StyleCount() const { return static_cast<int>(m_styles.size()); }
  std::map<double, std::string>& ValueLabels(int axis) { return m_valueLabels[axis]; }
  std::map<std::pair<int, int>, COLORREF>& BarColours() { return m_barColours; }
  std::vector<Action3D>& Actions() { return m_actions; }
  std::vector<int>& Texts() { return m_texts; }
  // The level table in force: the one set, or levels spread evenly over the
  // data's z range (0 to 1 without data) in the number of levels set.
  std::vector<double> Levels() const;

  void Draw(cairo_t* cr, int width, int height);
  // The grid node nearest a pixel (within maxDistance pixels): row and
  // column from 0, its data coordinates and distance; false without one.
  // Where data coordinates appear in the window.
  Projected3D Project(double x, double y, double z) const;
  // Where a text area of this chart lies in the window as it is drawn now,
  // its border included; false for a text that places nothing.
  bool TextRect(int handle, RECT* out) const;
  bool NearestNode(int px, int py, int maxDistance, int* row, int* column, double xyz[3], int* distance) const;
  void Redraw();
  // The header, footer or legend band under a pixel (the bands lie as in
  // the 2D layout: header lines on top, footer lines at the bottom, the
  // shown legend's texts at the right), else XRT3D_REGION_NONE.
  int BandAt(int px, int py) const;
  // The view of the current settings and data for a window of this size:
  // the cube fills what the header, footer and legend bands leave.
  ViewSettings3D View(int width, int height) const;
  // The header, footer and legend bands and the view area between them.
  Layout BandLayout(int width, int height) const;
  // The legend's entry texts, one per level: the legend texts set (3842),
  // else the levels as numbers.
  std::vector<std::string> LegendEntries() const;
  // Mouse input through the bound actions: 1 starts a rotation, 4 turns
  // the view by the motion since the last message (kDegreesPerPixel3D per
  // pixel: right spins the Z rotation up, down raises the X rotation), 2
  // ends it. True when an action ran.
  bool MouseMessage(UINT message, WPARAM keys, int x, int y);
  bool Rotating() const { return m_rotating; }
  // Interior pictures as last read (5376 chart, 5377 area, 5378 header,
  // 5379 footer, 5380 legend), null without one.
  const ChartImage* Image(int id) const;

private:
  std::vector<std::unique_ptr<Xrt3dDataStyle>> m_styles;
  std::map<double, std::string> m_valueLabels[3];
  std::map<std::pair<int, int>, COLORREF> m_barColours;
  std::vector<Action3D> m_actions;
  std::vector<int> m_texts;
  std::unique_ptr<ChartWindow3D> m_window;
  std::map<int, std::shared_ptr<const ChartImage>> m_images;
  bool m_rotating = false;
  int m_lastX = 0, m_lastY = 0;
};

// Action codes of Xrt3dSetAction.
enum { kAction3DStartRotate = 1, kAction3DEndRotate = 2, kAction3DRotate = 4 };
constexpr double kDegreesPerPixel3D = 0.5;

Chart3DControl* FindChart3D(int handle);
TextArea3D* FindText3D(int handle);

// Deep copies and frees of the 3D records (the flat functions and the
// property store share them).
Xrt3dData* CopyData3D(const Xrt3dData* data);
void FreeData3D(Xrt3dData* data);
Xrt3dDistnTable* MakeDistnTable(const std::vector<double>& levels);
Xrt3dContourStyle** CopyContourStyles(Xrt3dContourStyle* const* list);
void FreeContourStyles(Xrt3dContourStyle** list);

}  // namespace ovch
