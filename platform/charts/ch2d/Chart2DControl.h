#pragma once
// One 2D chart control behind a handle: its property store, data, series
// styles, labels, text areas, point styles, alarm zones and actions, a log
// of every call made on it, and its child window. The flat Xrt* functions
// find the control by handle and call it; tests reach it through
// FindChart2D to read what was stored and logged.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/charts/ch2d/ChartLayout2D.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/charts/common/ChartControlBase.h"
#include "platform/charts/common/ChartProperty.h"

class CWnd;
typedef struct _cairo cairo_t;

struct XrtDataObject {
  int type = 1;  // 1 array (one x array shared by every set), 2 general
  double hole = -99;
  std::vector<std::vector<float>> x, y;
  std::vector<int> display;  // 1 shown, 2 hidden
};

namespace ovch {

struct ChartImage;
struct LabelGlyphs2D;

const PropertyTable& ChartTable2D();
const PropertyTable& TextAreaTable2D();
const PropertyTable& PointStyleTable2D();

class ChartWindow2D;

struct TextArea2D {
  int handle = 0;
  int chart = 0;
  std::unique_ptr<PropertyStore> values;
  std::shared_ptr<const ChartImage> image;  // of 4102, as last read
  // The size the caller gave (1551, 1552): the least the box takes. The
  // properties themselves read back the size the label is drawn with.
  int givenWidth = 0, givenHeight = 0;
  // What placing and drawing read from the values (the lines, the font, the
  // attachment and look) and the widest line's measured pixels, kept until a
  // value is written: a chart with a label on each of many points repaints
  // without looking every value up and measuring every text again.
  struct Measured {
    uint64_t revision = UINT64_MAX;  // of everything but the width
    bool shown = false;
    int method = 0;                   // 21248: 0 pixel, 1 value, 2 data point
    int group = 1, set = 0, point = 0;  // 17922, 2315, 2316
    int pixelX = 0, pixelY = 0;         // 2830, 2831
    double valueX = 0, valueY = 0;      // 1821, 1822
    int offset = 0, anchor = 256;       // 2317, 16897
    bool connected = false, bordered = false;  // 282, 17669
    int foreground = 0, background = 0, borderWidth = 1, pictureLayout = 0;  // 525, 524, 1553, 22022
    std::vector<std::string> lines;
    int longestLine = 0;  // characters
    std::string face;
    int pixels = 12;
    bool bold = false, italic = false;
    uint64_t widthRevision = UINT64_MAX;
    int width = 0;  // pixels of the widest line
  };
  mutable Measured measured;
  // The glyphs of the lines as last drawn on a picture (the drawing's own).
  mutable std::shared_ptr<LabelGlyphs2D> glyphs;
};

struct PointStyle2D {
  int handle = 0;
  int chart = 0;
  std::unique_ptr<PropertyStore> values;
};

struct AlarmZone2D {
  XrtAlarmZone record{};
  std::string name;
};

struct Action2D {
  UINT message;
  int keyState;
  int action;
};

// What every bar of a group (chart type 2) shares: the point spacing, the
// bar base, the cluster settings, and each set's place in the cluster (-1
// for hidden sets).
struct BarSetup2D {
  double spacing = 1, base = 0, overlap = 0;
  int clusterWidth = 80;
  int shownSets = 0;
  std::vector<int> slot;
};

// The axis scales and layout one drawing or mapping uses.
struct ChartGeometry2D {
  Layout layout;
  AxisScale x, y, y2;
};

class Chart2DControl : public ChartControlBase {
public:
  Chart2DControl(int handle, const RECT& rect, HWND parent);
  ~Chart2DControl();

  HWND Window() const;
  CWnd* WindowObject() const;

  bool SetValues(va_list args);
  bool GetValues(va_list args);

  const XrtDataObject* Data(int group) const;
  XrtDataStyle* Style(int group, int n);  // made with the default look on first use
  const XrtDataStyle* ExistingStyle(int group, int n) const;
  void SetStyle(int group, int n, const XrtDataStyle& style);
  bool RemoveStyle(int group, int n);

  // Series names of a group: the line list of property 3328 (group 1) or
  // 3329 (group 2), which the set-label functions edit.
  std::vector<std::string> SetLabels(int group) const;
  void StoreSetLabels(int group, const std::vector<std::string>& labels);
  const char* SetLabelText(int group, int index) const;
  // What the legend lists, top to bottom: group 1's series, then group
  // 2's, each labelled series the data holds whose first set is shown (a
  // hidden series is no entry, nor a label beyond the data's sets).
  struct LegendEntry {
    int group = 1;
    int series = 0;  // from 0
    std::string name;
  };
  std::vector<LegendEntry> LegendEntries() const;
  std::map<double, std::string>& ValueLabels(int axis) { return m_valueLabels[axis]; }
  std::vector<std::unique_ptr<AlarmZone2D>>& Zones() { return m_zones; }
  const std::vector<std::unique_ptr<AlarmZone2D>>& Zones() const { return m_zones; }
  std::vector<Action2D>& Actions() { return m_actions; }
  // Text areas and point styles live in the flat layer's tables; the chart
  // lists their handles in creation order for drawing (handles only grow).
  // Sets, as labels and marks come and go one per point.
  std::set<int>& TextAreas() { return m_textAreas; }
  const std::set<int>& TextAreas() const { return m_textAreas; }
  std::set<int>& PointStyles() { return m_pointStyles; }
  const std::set<int>& PointStyles() const { return m_pointStyles; }

  // Layout and axis scales for the current size and settings; writes the
  // automatic values back so that getters read them.
  ChartGeometry2D Geometry();
  // How many times the geometry was worked out from the values and data
  // (the rest were answered from the one kept).
  long GeometryBuilds() const { return m_geometryBuilds; }

  int Map(int group, int px, int py, XrtMapResult* result);
  int Unmap(int group, double x, double y, XrtMapResult* result);
  int Pick(int group, int px, int py, XrtPickResult* result, int focus);
  int Unpick(int group, int set, int point, XrtPickResult* result);

  // The picture of an image property (4096 to 4101) as last read, or null.
  const ChartImage* Image(int id) const;
  // The chart type of a group (20736 / 20737).
  int ChartType(int group) const;
  // Sets per item of a group's chart type: 4 for candles and high-low, 2
  // for bubbles, else 1.
  int SetsPerSeries(int group) const;

  BarSetup2D BarSetup(const ChartGeometry2D& g, int group) const;
  // The rectangle of a bar; false for a hidden set or a hole.
  bool BarOf(const ChartGeometry2D& g, const BarSetup2D& setup, int group, int set, int point, PixelRect* rect) const;
  // The x of a point of a set (its index where the x array is short).
  double XOf(const XrtDataObject& data, size_t set, size_t point) const;
  // The style record a point is drawn with: its set's (or the default) look,
  // replaced by a point style for that point.
  XrtDataStyle LookOf(int group, int set, int point) const;
  // Whether any point of the set has a look of its own.
  bool HasPointStyles(int group, int set) const;
  // The point styles of a group gathered once for a drawing: with many
  // marked points, looking each point up among all the styles made the
  // drawing quadratic.
  struct PointLooks2D {
    using Entry = std::pair<std::pair<int, int>, XrtDataStyle>;
    int group = 1;
    // By (set, point) in order, one a point: a sorted list, as a map's
    // node a marked point cost a large marking's drawing its allocations.
    std::vector<Entry> looks;
    std::set<int> sets;  // sets with any point style
    // The first look of the set, or the end.
    std::vector<Entry>::const_iterator FirstOfSet(int set) const;
    const XrtDataStyle* Find(int set, int point) const;
  };
  PointLooks2D PointLooksOf(int group) const;
  // LookOf through the gathered styles.
  XrtDataStyle LookOf(const PointLooks2D& looks, int set, int point) const;

  // Where a text area stands; false when it is not drawn (hidden, no text,
  // its point not found).
  bool PlaceTextArea(const ChartGeometry2D& g, const TextArea2D& area, LabelPlacement* out);
  // Writes the text area's box (2828, 2829, 1551, 1552) for getters: the
  // whole pixels it covers, all 0 when it is not drawn.
  void ReportTextArea(TextArea2D& area);

  // The annotation of an axis (0 x, 1 y, 2 y2) as drawn: each mark's value
  // and text, by the axis's annotation method (numbers, times, point
  // labels or value labels).
  std::vector<std::pair<double, std::string>> AxisMarks(const ChartGeometry2D& g, int axis) const;

  // Draws the whole chart at width x height onto cr.
  void Draw(cairo_t* cr, int width, int height);
  // Repaints the window (when repainting is on).
  void Redraw();

private:
  ChartGeometry2D BuildGeometry();
  const AxisScale& ScaleOfGroup(const ChartGeometry2D& g, int group) const;
  // Reads the pictures of changed image properties; false when one cannot
  // be read (the interior then stays plain).
  bool AfterSet(const std::vector<int>& ids);
  void DrawSeries(cairo_t* cr, const ChartGeometry2D& g, int group);

  std::set<int> m_fixedByCaller;
  std::vector<std::unique_ptr<XrtDataStyle>> m_styles[2];
  std::map<double, std::string> m_valueLabels[3];
  std::vector<std::unique_ptr<AlarmZone2D>> m_zones;
  std::vector<Action2D> m_actions;
  std::set<int> m_textAreas;
  std::set<int> m_pointStyles;
  std::map<int, std::shared_ptr<const ChartImage>> m_images;
  std::unique_ptr<ChartWindow2D> m_window;
  ChartGeometry2D m_keptGeometry;
  bool m_geometryKept = false;
  uint64_t m_keptRevision = 0;
  uint64_t m_repaintSwitches = 0;  // writes of the repaint switch among the values' revisions
  int m_keptWidth = 0, m_keptHeight = 0;
  long m_geometryBuilds = 0;
};

// The control behind a handle, or null.
Chart2DControl* FindChart2D(int handle);
TextArea2D* FindTextArea2D(int handle);
PointStyle2D* FindPointStyle2D(int handle);

// The default look of series n (from 0): cycling colours and symbols.
XrtDataStyle DefaultDataStyle(int n);

// The pixel size text of a font record (a LOGFONT) is drawn with.
int FontPixelsOfRecord(const unsigned char* record);
// Pixel width of text in a font record (a LOGFONT) as the chart draws it.
int TextWidthOfRecord(const unsigned char* record, const std::string& text);
// The text area's values as placing and drawing read them; with width, its
// widest line measured as well.
const TextArea2D::Measured& MeasuredText(const TextArea2D& area, bool width = false);

// The font every font property starts with: 9-point Arial at 96 pixels per
// inch, as a 60-byte LOGFONT.
void DefaultChartFont(void* logFont);

}  // namespace ovch
