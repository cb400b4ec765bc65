/*
 * Keeps the settings of a 3D chart in plain members, so that an area, its plot cube, a chart group
 * and labels can be read, changed and copied with no control behind them. The area embeds its
 * axes, interior, border and cube; the group embeds its elevation but makes its contour on demand.
 * Getters hand out references into these owners, so such a reference lives no longer than the
 * object it came from. Requests that need a drawn chart, such as attaching a label or finding the
 * contour level of a value, do nothing or give a fixed answer.
 */
#pragma once
// Null parts of a 3D chart: area and plot cube, chart group with elevation
// and contour, contour styles, 3D labels.
#include <memory>
#include <vector>

#include "plot/chart/DummyChart2D.h"

// Two independent sets of scales live here, and the contour flag picks the set. After
// SetXScale(true, 2.0), GetXScale(true) gives 2.0 while GetXScale(false) still gives the 0.0 it
// started with, so a caller that wants both changed must set both.
class DummyPlotCube : public PlotCube {
public:
  // The scales, the interior's background colour only, then the switches.
  void CopyFrom(const PlotCube& other) override;
  double GetXScale(bool contour) const override { return contour ? m_contourX : m_x; }
  double GetYScale(bool contour) const override { return contour ? m_contourY : m_y; }
  double GetZScale(bool contour) const override { return contour ? m_contourZ : m_z; }
  using PlotCube::GetInterior;
  // Overriding one overload hides the base's others of the same name; the using-declaration above
  // brings them back, so calls on a const cube still compile.
  Interior& GetInterior() override { return m_interior; }
  bool IsCeilContoured() const override { return m_ceilContoured; }
  bool IsCeilZoned() const override { return m_ceilZoned; }
  bool IsFloorContoured() const override { return m_floorContoured; }
  bool IsFloorZoned() const override { return m_floorZoned; }
  void SetCeilContoured(bool on) override { m_ceilContoured = on; }
  void SetCeilZoned(bool on) override { m_ceilZoned = on; }
  void SetFloorContoured(bool on) override { m_floorContoured = on; }
  void SetFloorZoned(bool on) override { m_floorZoned = on; }
  // The conditional yields the member itself rather than its value, so the assignment writes
  // straight into the chosen scale. The number is stored as given, with no range check.
  void SetXScale(bool contour, double scale) override { (contour ? m_contourX : m_x) = scale; }
  void SetYScale(bool contour, double scale) override { (contour ? m_contourY : m_y) = scale; }
  void SetZScale(bool contour, double scale) override { (contour ? m_contourZ : m_z) = scale; }

private:
  double m_x = 0.0, m_y = 0.0, m_z = 0.0;
  double m_contourX = 0.0, m_contourY = 0.0, m_contourZ = 0.0;
  DummyInterior m_interior;
  // Ceiling and floor each have their own contour and zone flag; setting one leaves the other
  // three as they are.
  bool m_ceilContoured = false, m_ceilZoned = false, m_floorContoured = false, m_floorZoned = false;
};

class DummyChart3DArea : public Chart3DArea {
public:
  // RECT is a plain C structure without starting values, so it has to be filled here before
  // anything can read it.
  DummyChart3DArea() { m_rect = RECT{0, 0, 0, 0}; }
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  // 1 X, 2 Y, any other kind Z.
  Axis& GetAxis(int kind) override;
  using Chart3DArea::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  using Chart3DArea::GetBorder;
  Border& GetBorder() override { return m_border; }
  // Position requests are accepted and dropped, so code written against the interface can place an
  // area without asking which kind it holds.
  void SetLeft(int) override {}
  void SetTop(int) override {}
  void CopyFrom(const Chart3DArea& other) override;
  Bar3D& GetBar() override;
  // The view is written into the caller's storage and the same pointer comes back. A null out is
  // allowed and returns null, so only a caller that passed real storage may use the result.
  View3D* GetView(View3D* out) const override {
    if (out) *out = m_view;
    return out;
  }
  PlotCube& GetPlotCube() override { return m_cube; }
  void SetView(const View3D& view) override { m_view = view; }

private:
  // The axes are members, not allocations: a reference to one stays good for the whole life of the
  // area and must not be deleted.
  DummyAxis m_x, m_y, m_z;
  DummyInterior m_interior;
  DummyBorder m_border;
  DummyPlotCube m_cube;
  View3D m_view;
  RECT m_rect;
  bool m_visible = true;
};

// Colours and switches sit in two arrays of four, addressed one below the number in the method
// name: GetColor3 reads m_colors[2] and SetOption4 writes m_switches[3]. The meshed flag takes the
// first switch, which is why the numbered options begin at 2. A getter and its setter must keep
// using the same index.
class DummyChartElevation : public Elevation {
public:
  void CopyFrom(const Elevation& other) override;
  COLORREF GetColor1() const override { return m_colors[0]; }
  COLORREF GetColor2() const override { return m_colors[1]; }
  COLORREF GetColor3() const override { return m_colors[2]; }
  COLORREF GetColor4() const override { return m_colors[3]; }
  bool IsMeshed() const override { return m_switches[0]; }
  bool IsOption2() const override { return m_switches[1]; }
  bool IsOption3() const override { return m_switches[2]; }
  bool IsOption4() const override { return m_switches[3]; }
  void SetOption4(bool on) override { m_switches[3] = on; }
  void SetColor1(COLORREF color) override { m_colors[0] = color; }
  void SetColor2(COLORREF color) override { m_colors[1] = color; }
  void SetMeshed(bool on) override { m_switches[0] = on; }
  void SetOption2(bool on) override { m_switches[1] = on; }
  void SetColor3(COLORREF color) override { m_colors[2] = color; }
  void SetColor4(COLORREF color) override { m_colors[3] = color; }
  void SetOption3(bool on) override { m_switches[2] = on; }

private:
  // No starting values of their own; zero.
  COLORREF m_colors[4] = {0, 0, 0, 0};
  bool m_switches[4] = {false, false, false, false};
};

class Dummy3DContourStyle : public ContourStyle {
public:
  COLORREF GetColor() const override { return m_color; }
  void SetColor(COLORREF color) override { m_color = color; }
  Line& GetLine() override { return m_line; }

private:
  COLORREF m_color = 0;
  DummyLine m_line;
};

// The styles are held one by one, so a reference from AddStyle or GetStyle
// stays valid while more styles are added or others removed.
class DummyChart3DContourStyles : public ContourStyles {
public:
  // The count is also the highest valid style number, since styles are numbered from 1.
  int GetNumStyles() const override { return static_cast<int>(m_styles.size()); }
  ContourStyle& AddStyle(int position) override;
  void RemoveStyle(int n) override;
  // Destroys the style objects themselves, so references handed out earlier by AddStyle or
  // GetStyle end here.
  void RemoveAllStyles() override { m_styles.clear(); }
  // Style n (1-based); OutOfRange outside 1..count.
  ContourStyle& GetStyle(int n) override;
  // No value is matched against levels here; the answer is -1 for whatever is passed, so a caller
  // must test for it before using the result as an index.
  int GetLevelIndex(double) override { return -1; }
  // Reports failure without opening the file, and the styles already held stay as they are.
  bool LoadFromFile(const char*) override { return false; }

private:
  std::vector<std::unique_ptr<Dummy3DContourStyle>> m_styles;
};

// Keeps the level count and the level values apart: GetNumLevels reports m_numLevels, while
// GetNumStoredLevels reports how many values are in m_levels. The two need not agree; a new
// contour has default levels switched on, a count of 0 and no stored value.
class Dummy3DContour : public Contour {
public:
  void CopyFrom(const Contour& other) override;
  ContourStyles& GetContourStyles() override { return m_styles; }
  int GetZoneType() const override { return m_zoneType; }
  bool IsContoured() const override { return m_contoured; }
  bool IsZoned() const override { return m_zoned; }
  void SetContoured(bool on) override { m_contoured = on; }
  void SetZoned(bool on) override { m_zoned = on; }
  void SetZoneType(int type) override { m_zoneType = type; }
  int AddLevel(double value) override;
  int GetNumLevels() const override { return m_numLevels; }
  // Stored level n; OutOfRange outside the stored levels.
  double GetLevel(int n) const override;
  bool IsDefaultLevels() const override { return m_defaultLevels; }
  void ClearLevels() override;
  bool RemoveLevel(int n) override;
  void SetNumLevels(int n) override;
  void SetDefaultLevels() override;

  // The bound for a loop over GetLevel. Running to GetNumLevels instead can go past the stored
  // values and end in OutOfRange. It is not part of the Contour interface, so it needs a
  // Dummy3DContour.
  int GetNumStoredLevels() const { return static_cast<int>(m_levels.size()); }

private:
  int m_zoneType = 0;
  bool m_contoured = false;
  bool m_zoned = false;
  bool m_defaultLevels = true;
  int m_numLevels = 0;
  std::vector<double> m_levels;
  DummyChart3DContourStyles m_styles;
};

class DummyChart3DGroup : public Chart3DGroup {
public:
  DummyChart3DGroup() = default;
  // Copying is ruled out because styles and contour are held by unique_ptr; CopyFrom carries
  // values from one group to another instead.
  DummyChart3DGroup(const DummyChart3DGroup&) = delete;
  DummyChart3DGroup& operator=(const DummyChart3DGroup&) = delete;

  // OutOfRange "Chart Style index out of range." outside 1..count.
  ChartStyle& GetChartStyle(int n) override;
  int GetNumChartStyles() const override { return static_cast<int>(m_styles.size()); }
  void CopyFrom(const Chart3DGroup& other) override;
  void Unmap(int x, int y, int z, int out[2]) override;
  int GetChartType() const override { return m_chartType; }
  Labels& GetPointLabels() override;
  Data3D& GetGridData() override;
  int GetRegion(const POINT& point) override;
  Labels& GetSeriesLabels() override;
  void SetChartType(int type) override { m_chartType = type; }
  int Map(const POINT& point, double* x, double* y, double* z) override;
  int Pick(const POINT& point, int* row, int* column, int* distance) override;
  bool Unpick(int row, int column, POINT* out) override;
  Data3D& GetPointData() override;
  // Unlike the contour, the elevation is embedded and exists from the start, so this call
  // allocates nothing.
  Elevation& GetElevation() override { return m_elevation; }
  // Made on the first call.
  Contour& GetContour() override;
  void SetNumChartStyles(int n) override;

private:
  DummyChartElevation m_elevation;
  std::vector<std::unique_ptr<ChartStyle>> m_styles;
  // Null until GetContour is first called, so code inside the class must go through GetContour or
  // test the pointer first.
  std::unique_ptr<Dummy3DContour> m_contour;
  int m_chartType = 0;
};

// The body behind a Chart3DLabel handle: text, names, offset and styling are kept, but no
// attachment to a point, pixel or coordinate is made. A label therefore remembers its attach type
// without having a place that goes with it.
class DummyChart3DLabel : public Chart3DLabel::Chart3DLabelImp {
public:
  DummyChart3DLabel() { m_rect = RECT{0, 0, 0, 0}; }
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  DummyChart3DLabel* Clone() const override;
  void AttachPixel(int, int) override {}
  void AttachCoord(double, double) override {}
  void AttachDataIndex(int, int, int) override {}
  int GetAdjust() const override { return m_adjust; }
  void GetAttachDataIndex(int* set, int* point) const override;
  int GetAttachType() const override { return m_attachType; }
  void GetAttachPixel(int* x, int* y) const override;
  void GetLabelAttachment() override;
  using Chart3DLabelImp::GetBorder;
  Border& GetBorder() override { return m_border; }
  using Chart3DLabelImp::GetFont;
  Font& GetFont() override { return m_font; }
  using Chart3DLabelImp::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  CString GetName() const override { return m_name; }
  CString GetText() const override { return m_text; }
  CString GetUniqueName() const override { return m_uniqueName; }
  bool IsConnected() const override { return m_connected; }
  // There is no control that could drop the label, so it counts as valid for as long as it exists.
  bool IsValid() const override { return true; }
  void SetAdjust(int adjust) override { m_adjust = adjust; }
  void SetAttachType(int type) override { m_attachType = type; }
  // A null name is stored as the empty text, since a CString should not be assigned from a null
  // character pointer without care; SetText and SetUniqueName do the same.
  void SetName(const char* name) override { m_name = name ? name : ""; }
  void SetText(const char* text) override { m_text = text ? text : ""; }
  void SetConnected(bool connected) override { m_connected = connected; }
  void SetUniqueName(const char* name) override { m_uniqueName = name ? name : ""; }
  void SetRepaint(bool) override {}
  void CopyFrom(const Chart3DLabel& other) override;
  // The outputs are not written, here or in GetAttachCoord3D, so a caller must give its variables
  // a value before the call.
  void GetAttachGridPoint(int*, int*) const override {}
  void GetAttachCoord3D(double*, double*, double*) const override {}
  void AttachCoord3D(double, double, double) override {}
  void AttachGridPoint(int, int) override {}
  POINT* GetOffset(POINT* out) const override {
    if (out) *out = m_offset;
    return out;
  }
  void SetOffset(const POINT& offset) override { m_offset = offset; }
  int GetTextOrientation() const override { return m_orientation; }
  void SetTextOrientation(int orientation) override { m_orientation = orientation; }
  int GetFont3DSize() const override { return m_font3DSize; }
  void SetFont3DSize(int size) override { m_font3DSize = size; }
  int GetFont3DType() const override { return m_font3DType; }
  void SetFont3DType(int type) override { m_font3DType = type; }

private:
  DummyBorder m_border;
  DummyInterior m_interior;
  CString m_name;
  CString m_uniqueName;
  CString m_text;
  int m_adjust = 0;
  int m_attachType = 0;
  POINT m_offset{0, 0};
  DummyFont m_font;
  bool m_connected = false;
  // A label starts hidden, unlike the area above, which starts visible; code that builds one from
  // scratch has to call SetVisible(true) to have it reported as visible.
  bool m_visible = false;
  RECT m_rect;
  int m_orientation = 0;
  int m_font3DType = 12;
  int m_font3DSize = 50;
};

// A collection that only holds a default label. The count is fixed at 0, searches fail and
// removals have nothing to act on, so code that loops over labels runs through it without a
// special case.
class DummyChart3DLabels : public Chart3DLabels {
public:
  DummyChart3DLabels();
  void CopyFrom(const Chart3DLabels& other) override;
  // The label is returned by value and GetNumLabels still says 0 afterwards, so the caller has to
  // hold on to the result; FindLabel will not bring it back.
  Chart3DLabel AddLabel() override;
  int GetNumLabels() const override { return 0; }
  // False also means that the label pointer was not written to, so the caller's variable keeps
  // what it had.
  bool FindLabel(Chart3DLabelFinder&, Chart3DLabel*) override { return false; }
  bool FindLabel(const char*, Chart3DLabel*) override { return false; }
  // The functor is never called, so a result it gathers stays at its starting value.
  void ForEach(Chart3DLabelFunctor&) override {}
  void RemoveIf(Chart3DLabelFilter&) override {}
  void RemoveLabel(int) override {}
  bool RemoveLabel(const char*) override { return false; }
  void RemoveAll() override {}
  // Fixed at true: SetRepaint(false) is ignored, and code that saves and restores this flag reads
  // true both times.
  bool GetRepaint() const override { return true; }
  void SetRepaint(bool) override {}
  bool HasDefaultLabel() const override { return true; }
  void SetDefaultLabel(const Chart3DLabel& label) override;
  void ApplyDefaultLabel(Chart3DLabel& label) const override;
  // Gives the held label itself, so changes made through the reference alter the default that
  // stays in this collection.
  Chart3DLabel& GetDefaultLabel() override { return m_default; }

private:
  Chart3DLabel m_default;
};
