/*
 * Presents one 2D chart control through the chart model's interfaces. The wrappers for border,
 * image and interior hold just the control handle and the property ids they were given, so one
 * class serves several places on the chart; titles, legend and area combine them and add ids of
 * their own. XrtChart creates the control, passes its handle to the parts and owns them, so a
 * reference from a getter is good only while the chart lives. Requests for 3D parts are refused
 * with an exception.
 */
#pragma once
// The chart model over one window of the 2D chart control: the chart owns
// its area with the axes, the two chart groups, header, footer, legend,
// border, interior and the mouse actions, each made on first request.
#include <memory>

#include "plot/chart/DummyChart2D.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt2d/XrtChartLabels.h"
#include "platform/window/WinDefs.h"

class CWnd;
class CRect;
// Forward declarations are enough for the unique_ptr members below only because the owning classes
// define their destructors in the source file, where these types are complete.
class Xrt2DAxis;
class Xrt2DFont;
class XrtMarker;
class XrtChartGroup;
class XrtAlarmZones;

// Keeps no border values: reads and writes go straight to the control, so two wrappers with the
// same ids always show the same border. Both ids are plain ints, type first and width second, and
// the compiler will not notice a swap.
class Xrt2DBorder : public Border {
public:
  Xrt2DBorder(int chart, int typeProperty, int widthProperty)
      : m_chart(chart), m_type(typeProperty), m_width(widthProperty) {}
  void CopyFrom(const Border& other) override;
  int GetBorderType() const override;
  int GetBorderWidth() const override;
  void SetBorderType(int type) override;
  void SetBorderWidth(int width) override;

private:
  int m_chart, m_type, m_width;
};

// Takes the layout id before the image id. The model's layouts run from 0 to 6.
class Xrt2DImage : public Image {
public:
  Xrt2DImage(int chart, int layoutProperty, int imageProperty)
      : m_chart(chart), m_layout(layoutProperty), m_image(imageProperty) {}
  void SetFile(const char* path) override;
  int GetLayout() override;
  void SetLayout(int layout) override;
  bool HasImage() override { return false; }

private:
  int m_chart, m_layout, m_image;
};

// A pair of color properties plus the image wrapper, which is built from the last two ids.
// CopyFrom takes the colors only.
class XrtInterior : public Interior {
public:
  XrtInterior(int chart, int background, int foreground, int layout, int image)
      : m_chart(chart), m_background(background), m_foreground(foreground), m_image(chart, layout, image) {}
  void CopyFrom(const Interior& other) override;
  COLORREF GetBackgroundColor() const override;
  COLORREF GetForegroundColor() const override;
  Image& GetImage() override { return m_image; }
  void SetBackgroundColor(COLORREF color) override;
  void SetForegroundColor(COLORREF color) override;

private:
  int m_chart, m_background, m_foreground;
  Xrt2DImage m_image;
};

// Header (kind 3) and footer (kind 4); kind 2 has no properties.
class XrtTitle : public DummyTitle {
public:
  XrtTitle(int chart, int kind);
  ~XrtTitle() override;
  RECT* GetRect(RECT* out) override;
  // Answers from the flag kept here, because the control is only ever told an empty or a full
  // text.
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override;
  void CopyFrom(const Title& other) override;
  int GetTextAdjust() const override;
  void SetTextAdjust(int adjust) override;
  using Title::GetBorder;
  Border& GetBorder() override;
  using Title::GetInterior;
  Interior& GetInterior() override;
  Font& GetFont() override;
  CString GetText() const override { return m_text; }
  void SetText(const char* text) override;

private:
  // Splits the text into lines and hands them to the control; does nothing for kind 2. It leaves
  // m_text and m_visible alone, so callers update those themselves.
  void WriteLines(const char* text);

  int m_chart;
  int m_kind;
  bool m_visible = true;
  // The full text, kept even while the title is hidden and the control holds an empty one.
  CString m_text;
  // Made in the constructor for kinds 3 and 4 and left null for kind 2, unlike the interior and
  // font, which are made on first request.
  std::unique_ptr<Xrt2DBorder> m_border;
  std::unique_ptr<XrtInterior> m_interior;
  std::unique_ptr<Xrt2DFont> m_font;
};

// Border and interior are plain members, ready from construction; only the font is made on
// request. Visibility, title and position are read from the control each time, with no copy here.
class XrtLegend : public DummyLegend {
public:
  explicit XrtLegend(int chart);
  ~XrtLegend() override;
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void CopyFrom(const Legend& other) override;
  int GetAnchor() const override;
  void SetAnchor(int anchor) override;
  using Legend::GetBorder;
  Border& GetBorder() override { return m_border; }
  using Legend::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  // Always throws RuntimeError, so code that walks all parts of a legend has to expect it.
  Labels& GetLabels() override;
  Font& GetFont() override;
  int GetOrientation() const override;
  void SetOrientation(int orientation) override;
  CString GetTitle() const override;
  void SetTitle(const char* title) override;
  void SetLocation(const POINT& topLeft) override;
  void SetTop(int y) override;
  void SetLeft(int x) override;

private:
  int m_chart;
  Xrt2DBorder m_border;
  XrtInterior m_interior;
  std::unique_ptr<Xrt2DFont> m_font;
};

class XrtChart2DArea : public DummyChartArea {
public:
  explicit XrtChart2DArea(int chart);
  ~XrtChart2DArea() override;
  RECT* GetRect(RECT* out) override;
  // The area has no visibility of its own: it always counts as visible and SetVisible does
  // nothing.
  bool IsVisible() override { return true; }
  void SetVisible(bool) override {}
  Axis& GetAxis(int id) override;
  // Same axis as GetAxis, but with its concrete type. Ids 2 and 5 have their own slots; every
  // other id gives the first axis.
  Xrt2DAxis& Axis2D(int id);
  using Chart2DArea::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  using Chart2DArea::GetBorder;
  Border& GetBorder() override { return m_border; }
  void SetLeft(int x) override;
  void SetTop(int y) override;
  void CopyFrom(const Chart2DArea& other) override;
  // false: the x marker, true: the y marker.
  Marker* GetMarker(bool which) override;
  bool* GetAreaSwitches(bool out[3]) const override;
  void SetAreaSwitches(const bool switches[3]) override;
  void GetBubbleSettings(BubbleSettings* out) const override;
  void SetBubbleSettings(const BubbleSettings& settings) override;
  void SetBarSettings(int overlap, int clusterWidth) override;
  // Either pointer may be null if that value is not wanted.
  void GetBarSettings(int* overlap, int* clusterWidth) const override;
  void SetShowOutlines(bool show) override;
  bool GetShowOutlines() const override;
  // Null pointers are skipped, so a caller can ask for the margins alone, as GetPlotAreaRect does.
  void GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                  bool* bottomDefault) const override;
  // A side whose default flag is true ignores its number in margins.
  void SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                  bool bottomDefault) override;
  bool IsBoxed() const override;
  void SetBoxed(bool boxed) override;
  // The area's rectangle shrunk by its margins; a null out is returned as null.
  RECT* GetPlotAreaRect(RECT* out) override;
  using Chart2DArea::GetPlotAreaInterior;
  Interior& GetPlotAreaInterior() override { return m_plotInterior; }
  using Chart2DArea::GetAlarmZones;
  // The control's zones, made on first request.
  AlarmZones& GetAlarmZones() override;

private:
  int m_chart;
  std::unique_ptr<XrtAlarmZones> m_zones;
  XrtInterior m_interior;
  Xrt2DBorder m_border;
  XrtInterior m_plotInterior;
  // Indexed by Axis2D's slot, not by axis id: slot 1 is id 2, slot 2 is id 5, slot 0 all others.
  std::unique_ptr<Xrt2DAxis> m_axes[3];
  std::unique_ptr<XrtMarker> m_markers[2];
  // Shared because one font object is passed to all the axes. It is made with the first axis
  // requested.
  std::shared_ptr<Xrt2DFont> m_axisFont;
};

class XrtActions : public Actions {
public:
  explicit XrtActions(int chart) : m_chart(chart) {}
  // Reports what was last done through this object; the control is not asked.
  bool IsDefault() const override { return m_default; }
  void RemoveAll() override;
  // Replaces whatever actions are set, since it calls RemoveAll first.
  void SetDefault() override;

private:
  int m_chart;
  bool m_default = false;
};

class XrtChart : public Chart {
public:
  // Throws Exception "Failed to create plot window: ..." when the control
  // cannot make its window.
  XrtChart(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style);
  // Not copyable, as two owners of one handle would both destroy it. CopyFrom transfers the look
  // between two living charts instead.
  XrtChart(const XrtChart&) = delete;
  XrtChart& operator=(const XrtChart&) = delete;
  ~XrtChart() override;

  int Handle() const { return m_handle; }

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void CopyFrom(const Chart& other, bool keepStyles) override;
  bool CopyToClipboard(int format) override;
  int DrawToDC(HDC dc, int format, int x, int y, int width, int height) override;
  Actions& GetActions() override;
  using Chart::GetBorder;
  Border& GetBorder() override;
  ChartArea& GetChartArea() override { return Area(); }
  Chart2DArea& GetChart2DArea() override { return Area(); }
  XrtChart2DArea& Area();
  Chart3DArea& GetChart3DArea() override;
  ChartGroup& GetChartGroup(int n) override;
  // Takes 1 or 2 and throws for any other number. GetChartGroup is the same call seen through the
  // base type.
  XrtChartGroup& Group(int n);
  Chart3DGroup& GetChart3DGroup() override;
  // Needs no null check, because the constructor makes the labels before any caller can get here.
  ChartLabels& GetChartLabels() override { return *m_labels; }
  Chart3DLabels& GetChart3DLabels() override;
  int GetDimension() const override { return 1; }
  Title& GetFooter() override;
  Title& GetHeader() override;
  HWND GetWindow() override;
  using Chart::GetInterior;
  Interior& GetInterior() override;
  Legend& GetLegend() override;
  Chart3DLegend& GetChart3DLegend() override;
  void GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const override;
  void SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) override;
  bool HasWindow() const override { return true; }
  // Returns the chart's own flag, which ApplyProportions leaves alone while it holds repainting
  // off for a moment.
  bool GetRepaint() const override { return m_update; }
  void Print() override;
  void Redraw() override;
  // The extension chooses the format: ".jpg" anywhere in the name a JPEG,
  // else ".png" a PNG, else ".wmf" (an SVG picture), ".emf" (an enhanced
  // metafile holding the picture as one bitmap), ".svg" or ".bmp"; case
  // matters. False for any other name and when the file cannot be written.
  bool SaveImage(const char* path) override;
  void SetRect(const RECT& rect) override;
  // Keeps the plot at the given width to height ratio, also after SetRect; -99.0 ends this.
  void SetAxisProportions(double ratio) override;
  double GetAxisProportions() const override { return m_proportions; }
  void SetRepaint(bool repaint) override;
  bool GetUseTrueType() const override { return true; }
  // Ignored: the chart always reports TrueType as in use.
  void SetUseTrueType(bool) override {}

private:
  // Fits width or height of the area to m_proportions, starting each time from the control's
  // defaults.
  void ApplyProportions();

  // Zero until the control has made its window. The parts hold copies of this number, so it must
  // not change while they exist.
  int m_handle = 0;
  unsigned int m_id;
  // The repaint state the caller asked for. It is also handed to groups created later and decides
  // whether a temporary stop is lifted.
  bool m_update = true;
  // Plot width divided by plot height, or -99.0 when none is set.
  double m_proportions = -99.0;
  std::unique_ptr<XrtActions> m_actions;
  std::unique_ptr<Xrt2DBorder> m_border;
  std::unique_ptr<XrtChart2DArea> m_area;
  // Slot 0 holds group 1 and slot 1 group 2.
  std::unique_ptr<XrtChartGroup> m_groups[2];
  std::unique_ptr<XrtTitle> m_footer, m_header;
  std::unique_ptr<XrtInterior> m_interior;
  std::unique_ptr<XrtLegend> m_legend;
  // Chart labels, one text area of the control each.
  std::unique_ptr<XrtChartLabels> m_labels;
};
