/*
 * Keeps the settings of a 2D chart's parts in plain members, with inline setters that store a
 * value and getters that hand it back, and does no drawing in the code here. An area owns its
 * axes, borders, interiors and alarm zones by value and hands out references to them, so those
 * references last as long as the area. Zones, styles and labels are instead held one by one
 * through unique_ptr, which keeps an element's address fixed while its container grows. Queries by
 * number count from 1. Several operations have empty bodies or fixed answers, so callers must not
 * take a call that returns as proof that something changed.
 */
#pragma once
// Null parts of a 2D chart: axis, area, chart group, labels and alarm zones.
#include <list>
#include <memory>
#include <vector>

#include "plot/chart/DummyChartParts.h"

class DummyAxis : public Axis {
public:
  // RECT is a plain struct whose members start with no defined value, so the constructor zeroes
  // m_rect. A constructor added later has to do the same.
  DummyAxis() { m_rect = RECT{0, 0, 0, 0}; }
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  void CopyFrom(const Axis& other) override;
  int GetAnnotationMethod() const override { return m_annotationMethod; }
  int GetAnnotationPlacement() const override { return m_annotationPlacement; }
  // Two angles are kept side by side: method 2 reads m_valueRotation and every other method reads
  // m_textRotation. With the starting values, method 2 gives 0 degrees and method 1 gives 90.
  double GetAnnotationRotation(int method) const override {
    return method == 2 ? m_valueRotation : m_textRotation;
  }
  // The answer follows the current method. A new axis reports 0 degrees, and after
  // SetAnnotationMethod(1) it reports 90 although no rotation was set.
  double GetAnnotationRotation() const override { return GetAnnotationRotation(GetAnnotationMethod()); }
  int GetDimension() const override { return m_dimension; }
  double GetGridLineSpacing() const override { return m_gridSpacing; }
  using Axis::GetGridLines;
  Line& GetGridLines() override { return m_gridLines; }
  double GetDataMin() const override { return m_dataMin; }
  double GetDataMax() const override { return m_dataMax; }
  double GetMin() const override { return m_min; }
  double GetMax() const override { return m_max; }
  double GetMultiplier() const override { return m_multiplier; }
  int GetOriginPlacement(double* originValue) const override;
  bool IsTickDefault() const override { return m_tickDefault; }
  void SetUseTickDefault() override { m_tickDefault = true; }
  double GetTickSpacing() const override { return m_tickSpacing; }
  CString GetTitle() const override { return m_title; }
  int GetTitleRotation() const override { return m_titleRotation; }
  int GetAxisType() const override { return m_axisType; }
  // Wraps a clone of m_valueFormat, not the member itself. A new format for the axis has to go in
  // through SetValueFormat.
  ValueFormat GetValueFormat() const override { return ValueFormat(m_valueFormat.Clone()); }
  ValueLabels& GetValueLabels() override;
  bool IsShowGridLines() const override { return m_showGridLines; }
  bool IsLogarithmic() const override { return m_logarithmic; }
  bool IsReversed() const override { return m_reversed; }
  bool IsTitleVisible() const override { return m_titleVisible; }
  void SetAnnotationMethod(int method) override { m_annotationMethod = method; }
  void SetAnnotationPlacement(int placement) override { m_annotationPlacement = placement; }
  // The conditional yields the chosen field itself, not its value, so the assignment writes to
  // that field and leaves the other angle alone.
  void SetAnnotationRotation(int method, double degrees) override {
    (method == 2 ? m_valueRotation : m_textRotation) = degrees;
  }
  // Writes the angle of the method in force at the time, so choose the method first. On a new axis
  // SetAnnotationRotation(45) turns m_valueRotation from 0 to 45 while m_textRotation stays 90.
  void SetAnnotationRotation(double degrees) override { SetAnnotationRotation(GetAnnotationMethod(), degrees); }
  void SetGridLineDefaultSpacing() override {}
  void SetGridLineSpacing(double spacing) override { m_gridSpacing = spacing; }
  // The data range and the axis range are separate fields: storing a data limit moves neither
  // m_min nor m_max, and it is not compared with the other data limit.
  void SetDataMin(double value) override { m_dataMin = value; }
  void SetDataMax(double value) override { m_dataMax = value; }
  void SetIsLogarithmic(bool logarithmic) override { m_logarithmic = logarithmic; }
  // The only setters that tell the scaling listeners.
  void SetMin(double value) override;
  void SetMax(double value) override;
  // The placement and its value are stored as a pair with no check, so a caller that changes one
  // must pass the other again.
  void SetOriginPlacement(int placement, double value) override {
    m_originPlacement = placement;
    m_originValue = value;
  }
  int GetPrecision() const override { return m_precision; }
  // An explicit precision ends the default state. The reverse does not erase it: after
  // SetPrecision(3) and SetDefaultPrecision(), GetPrecision() still returns 3, so ask
  // IsDefaultPrecision() before using the number.
  void SetPrecision(int precision) override {
    m_precision = precision;
    m_defaultPrecision = false;
  }
  void SetDefaultPrecision() override { m_defaultPrecision = true; }
  bool IsDefaultPrecision() const override { return m_defaultPrecision; }
  void SetAnnotationFlag(bool flag) override { m_annotationFlag = flag ? 1 : 0; }
  bool GetAnnotationFlag() const override { return m_annotationFlag != 0; }
  void SetDefaultNumberSpacing() override { m_defaultNumberSpacing = true; }
  bool IsDefaultNumberSpacing() const override { return m_defaultNumberSpacing; }
  void SetReversed(bool reversed) override { m_reversed = reversed; }
  void SetTickSpacing(double spacing) override { m_tickSpacing = spacing; }
  void SetTitleRotation(int rotation) override { m_titleRotation = rotation; }
  void SetMultiplier(double multiplier) override { m_multiplier = multiplier; }
  // Works like SetPrecision: giving a spacing clears the default flag, and
  // SetDefaultNumberSpacing() later sets the flag again but leaves the old spacing in
  // m_numberSpacing.
  void SetNumberSpacing(double spacing) override {
    m_numberSpacing = spacing;
    m_defaultNumberSpacing = false;
  }
  // Kind 2 alone is reported as present, yet GetFont does not check the kind, so a caller that
  // cares has to ask here first.
  bool HasFont(int kind) const override { return kind == 2; }
  using Axis::GetFont;
  // One font serves every kind. A change made through the reference for one kind therefore shows
  // up for all the others.
  Font& GetFont(int) override { return m_font; }
  int GetAnnotationFontSize() const override { return m_annotationFontSize; }
  void SetAnnotationFontSize(int size) override { m_annotationFontSize = size; }
  int GetAnnotationFont3DType() const override { return m_annotationFont3DType; }
  void SetAnnotationFont3DType(int type) override { m_annotationFont3DType = type; }
  int GetTitleFontSize() const override { return m_titleFontSize; }
  void SetTitleFontSize(int size) override { m_titleFontSize = size; }
  int GetTitleFont3DType() const override { return m_titleFont3DType; }
  void SetTitleFont3DType(int type) override { m_titleFont3DType = type; }
  double GetNumberSpacing() const override { return m_numberSpacing; }
  // Null is accepted and stored as an empty title. It does not hide the title, which depends on
  // m_titleVisible alone.
  void SetTitle(const char* text) override { m_title = text ? text : ""; }
  void SetTitleVisible(bool visible) override { m_titleVisible = visible; }
  void SetValueFormat(const ValueFormat& format) override;
  void SetShowGridLines(bool show) override { m_showGridLines = show; }
  TimeScale GetTimeScale() const override { return TimeScale(m_timeScale.Clone()); }
  void SetTimeScale(const TimeScale& scale) override;

private:
  DummyFont m_font;
  DummyLine m_gridLines;
  RECT m_rect;
  bool m_visible = true;
  int m_annotationMethod = 2;
  int m_annotationPlacement = 0;
  double m_valueRotation = 0.0;
  double m_textRotation = 90.0;
  int m_dimension = 0;
  double m_gridSpacing = 0.0;
  double m_dataMin = 0.0;
  double m_dataMax = 0.0;
  double m_min = 0.0;
  double m_max = 0.0;
  double m_multiplier = 1.0;
  int m_originPlacement = 0;
  double m_originValue = 0.0;
  double m_tickSpacing = 0.0;
  CString m_title;
  int m_titleRotation = 0;
  int m_axisType = 1;
  DummyValueFormat m_valueFormat;
  DummyTimeScale m_timeScale;
  bool m_showGridLines = false;
  bool m_reversed = false;
  bool m_titleVisible = true;
  double m_numberSpacing = 0.0;
  bool m_logarithmic = false;
  // The four 3D font values have no starting value of their own.
  int m_annotationFontSize = 0;
  int m_annotationFont3DType = 0;
  int m_titleFontSize = 0;
  int m_titleFont3DType = 0;
  int m_precision = 0;
  bool m_defaultPrecision = true;
  int m_annotationFlag = 1;
  bool m_defaultNumberSpacing = true;
  bool m_tickDefault = true;
};

// Value store behind an AlarmZone. A new zone is visible, spans 0 to 0 on both axes, and has no
// name or text until they are set.
class DummyAlarmZoneImp : public AlarmZone::AlarmZoneImp {
public:
  // A zone has no rectangle here: out comes back exactly as it was passed, so a caller must fill
  // the RECT beforehand if it is going to read it.
  RECT* GetRect(RECT* out) override { return out; }
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  // Everything but the text.
  DummyAlarmZoneImp* Clone() const override;
  CString GetName() const override { return m_name; }
  double GetXMin() const override { return m_xMin; }
  double GetXMax() const override { return m_xMax; }
  double GetYMin() const override { return m_yMin; }
  double GetYMax() const override { return m_yMax; }
  COLORREF GetLineColor() const override { return m_lineColor; }
  COLORREF GetFillColor() const override { return m_fillColor; }
  int GetFillStyle() const override { return m_fillStyle; }
  Font& GetFont() override { return m_font; }
  const Font& GetFont() const override { return m_font; }
  CString GetText() const override { return m_text; }
  bool IsTextVisible() const override { return m_textVisible; }
  void SetTextVisible(bool visible) override { m_textVisible = visible; }
  void SetName(const char* name) override { m_name = name ? name : ""; }
  // No limit setter compares minimum with maximum, so the pair can be set in either order. From
  // 0..0, SetXMin(5) gives 5..0 until SetXMax(9) makes it 5..9, and a reader in between sees the
  // reversed range.
  void SetXMin(double value) override { m_xMin = value; }
  void SetXMax(double value) override { m_xMax = value; }
  void SetYMin(double value) override { m_yMin = value; }
  void SetYMax(double value) override { m_yMax = value; }
  void SetLineColor(COLORREF color) override { m_lineColor = color; }
  void SetFillColor(COLORREF color) override { m_fillColor = color; }
  void SetFillStyle(int style) override { m_fillStyle = style; }
  void SetText(const char* text) override { m_text = text ? text : ""; }

private:
  bool m_visible = true;
  CString m_name;
  double m_xMin = 0.0, m_xMax = 0.0, m_yMin = 0.0, m_yMax = 0.0;
  // The cast gives 0xFFFFFFFF. RGB() leaves the top byte 0, so this start value cannot be mistaken
  // for a colour built with it, not even for white, 0x00FFFFFF.
  COLORREF m_lineColor = static_cast<COLORREF>(-1);
  COLORREF m_fillColor = static_cast<COLORREF>(-1);
  int m_fillStyle = -1;
  DummyFont m_font;
  CString m_text;
  bool m_textVisible = true;
};

// The zones of a null area. The selection is kept by the zone's name, so it
// never points at a zone that has moved or gone.
class DummyAlarmZones : public AlarmZones {
public:
  DummyAlarmZones() = default;
  // The zones sit in unique_ptrs, which cannot be copied member by member. Contents pass from one
  // collection to another through CopyFrom.
  DummyAlarmZones(const DummyAlarmZones&) = delete;
  DummyAlarmZones& operator=(const DummyAlarmZones&) = delete;
  ~DummyAlarmZones() override;

  void CopyFrom(const AlarmZones& other) override;
  AlarmZone& AddZone(const char* name, bool applyDefault) override;
  void RemoveZone(int n) override;
  bool RemoveZone(const char* name) override;
  void RemoveAllZones() override;
  // Also the highest number GetZone(int) accepts, since zones count from 1. It is 0 for an empty
  // collection, where no number is valid.
  int GetNumZones() const override { return static_cast<int>(m_zones.size()); }
  using AlarmZones::GetZone;
  // Zone n (1-based); OutOfRange outside 1..count.
  AlarmZone& GetZone(int n) override;
  // OutOfRange naming the zone when no zone has the name.
  AlarmZone* GetZone(const char* name) override;
  using AlarmZones::GetDefaultZone;
  // Null while no default zone is set. The zone stays owned by m_default, so the caller must not
  // delete it or keep the pointer after the default is replaced.
  AlarmZone* GetDefaultZone() override { return m_default.get(); }
  bool HasDefaultZone() const override { return m_default != nullptr; }
  void SetDefaultZone(const AlarmZone& zone) override;
  // Without a default zone the zone is left as it is.
  void ApplyDefaultZone(AlarmZone& zone) const override;
  void SelectZone(const AlarmZone& zone) override;
  // Drops only the remembered name; the zone that was selected stays in the collection unchanged.
  void DeselectZone() override { m_selected.reset(); }
  bool HasSelection() const override;
  using AlarmZones::GetSelectedZone;
  AlarmZone* GetSelectedZone() override;

private:
  AlarmZone* FindZone(const char* name);

  // Zones are held by pointer so that references handed out by AddZone and
  // GetZone stay valid when more zones are added.
  std::vector<std::unique_ptr<AlarmZone>> m_zones;
  std::unique_ptr<AlarmZone> m_default;
  // Null means that nothing is selected. Holding the name through a pointer keeps that state apart
  // from the selection of a zone whose name is empty.
  std::unique_ptr<CString> m_selected;
};

// Holds the area's settings and owns its parts. The axes, interiors, border and zones are members,
// so a reference from a getter must not outlive the area.
class DummyChartArea : public Chart2DArea {
public:
  // Marked explicit so that a bare int is not silently turned into an area where one is expected.
  explicit DummyChartArea(int chartType = 1);
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  // 1 X, 2 Y, any other kind Y2.
  Axis& GetAxis(int kind) override;
  using Chart2DArea::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  using Chart2DArea::GetBorder;
  Border& GetBorder() override { return m_border; }
  // Moves the left edge alone, so the width changes with it: a rectangle from 10 to 110 is 100
  // wide, and after SetLeft(30) it is 80 wide. SetTop does the same to the height.
  void SetLeft(int x) override { m_rect.left = x; }
  void SetTop(int y) override { m_rect.top = y; }
  void CopyFrom(const Chart2DArea& other) override;
  Marker* GetMarker(bool create) override;
  bool* GetAreaSwitches(bool out[3]) const override;
  // The [3] in the parameter is only a pointer to the compiler, so a shorter array is not
  // rejected. The caller has to supply three elements, and the same goes for out in
  // GetAreaSwitches.
  void SetAreaSwitches(const bool switches[3]) override;
  // A null out is ignored. Otherwise the whole structure is copied, so later edits to it reach the
  // area only through SetBubbleSettings.
  void GetBubbleSettings(BubbleSettings* out) const override {
    if (out) *out = m_bubble;
  }
  void SetBubbleSettings(const BubbleSettings& settings) override { m_bubble = settings; }
  void SetBarSettings(int overlap, int clusterWidth) override {
    m_barOverlap = overlap;
    m_barClusterWidth = clusterWidth;
  }
  void GetBarSettings(int* overlap, int* clusterWidth) const override;
  void SetShowOutlines(bool show) override { m_showOutlines = show; }
  bool GetShowOutlines() const override { return m_showOutlines; }
  void GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                  bool* bottomDefault) const override;
  void SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                  bool bottomDefault) override;
  bool IsBoxed() const override { return m_boxed; }
  void SetBoxed(bool boxed) override { m_boxed = boxed; }
  // The plot area is reported as the whole area: m_margins is not taken off, whatever SetMargins
  // stored.
  RECT* GetPlotAreaRect(RECT* out) override { return GetRect(out); }
  using Chart2DArea::GetPlotAreaInterior;
  // Separate from the interior that GetInterior returns, so a colour set on one does not show on
  // the other.
  Interior& GetPlotAreaInterior() override { return m_plotAreaInterior; }
  using Chart2DArea::GetAlarmZones;
  AlarmZones& GetAlarmZones() override { return m_zones; }

  int GetChartType() const { return m_chartType; }
  // This is the area's own type. A DummyChartGroup keeps another m_chartType, and setting either
  // one leaves the other as it was.
  void SetChartType(int type) { m_chartType = type; }

private:
  DummyBorder m_border;
  DummyInterior m_interior;
  DummyInterior m_plotAreaInterior;
  DummyAxis m_x, m_y, m_y2;
  RECT m_rect;
  bool m_switches[3] = {false, false, false};
  int m_chartType;
  int m_barOverlap = 0;
  int m_barClusterWidth = 75;
  bool m_boxed = true;
  bool m_visible = true;
  DummyAlarmZones m_zones;
  RECT m_margins;
  bool m_leftDefault = true, m_rightDefault = true, m_topDefault = true, m_bottomDefault = true;
  BubbleSettings m_bubble;
  bool m_showOutlines = true;
};

// Owns the chart styles and series labels of one group. It keeps no style for single points, which
// is why the calls that clear, remove, restore or apply point styles have nothing to do.
class DummyChartGroup : public ChartGroup {
public:
  DummyChartGroup() = default;
  DummyChartGroup(const DummyChartGroup&) = delete;
  DummyChartGroup& operator=(const DummyChartGroup&) = delete;

  // OutOfRange "Chart Style index out of range." outside 1..count.
  ChartStyle& GetChartStyle(int n) override;
  int GetNumChartStyles() const override { return static_cast<int>(m_styles.size()); }
  void CopyFrom(const ChartGroup& other, bool typeAndLabelsOnly) override;
  void Unmap(int x, int y, int* set, int* point) override;
  int GetChartType() const override { return m_chartType; }
  Labels& GetSeriesLabels() override { return m_seriesLabels; }
  Labels& GetPointLabels() override;
  Data& GetData() override;
  // Writes neither output, so the caller's variables keep whatever they held before the call.
  void Unpick(int, int, int*, int*) override {}
  void SetChartType(int type) override { m_chartType = type; }
  void SetGroupOption(int) override {}
  int Map(int x, int y, double* dataX, double* dataY) override;
  int Pick(int x, int y, int focus, PickResult* out) override;
  int FindPointsNear(int x, int y, int maxDistance, std::vector<PickResult>* out) override;
  int GetRegion(int x, int y) override;
  ChartStyle& GetPointStyle(int set, int point) override;
  // False for each set and point, in line with the empty bodies of the point style calls below.
  bool HasPointStyle(int, int) const override { return false; }
  void ClearPointStyles() override {}
  void RemovePointStyle(int, int) override {}
  ChartStyle& SetPointStyle(int set, int point, const ChartStyle& style, int part) override;
  void RestorePointStyle(int, int) override {}
  void ApplyPointStyles() override {}
  // Appends default styles or removes the styles after the n-th.
  void SetNumChartStyles(int n) override;

private:
  // Held by pointer so that a reference from GetChartStyle survives the vector's growth. It ends
  // when SetNumChartStyles removes that style.
  std::vector<std::unique_ptr<ChartStyle>> m_styles;
  DummyLabels m_seriesLabels;
  int m_chartType = 1;
};

// Value store behind a Chart2DLabel. The attachment is spread over a type and three groups of
// fields, for a pixel, a data coordinate and a data index.
class DummyChartLabelImp : public Chart2DLabel::Chart2DLabelImp {
public:
  DummyChartLabelImp() = default;
  // A label with the defaults that then takes label's values (CopyFrom).
  explicit DummyChartLabelImp(const Chart2DLabel& label);

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  DummyChartLabelImp* Clone() const override;
  void AttachPixel(int x, int y) override;
  void AttachCoord(double x, double y) override;
  void AttachDataIndex(int set, int point, int group) override;
  int GetAdjust() const override { return m_adjust; }
  void GetAttachDataIndex(int* set, int* point) const override;
  int GetAttachType() const override { return m_attachType; }
  void GetAttachPixel(int* x, int* y) const override;
  void GetLabelAttachment() override;
  using Chart2DLabelImp::GetBorder;
  Border& GetBorder() override { return m_border; }
  using Chart2DLabelImp::GetFont;
  Font& GetFont() override { return m_font; }
  using Chart2DLabelImp::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  CString GetName() const override { return m_name; }
  CString GetText() const override { return m_text; }
  CString GetUniqueName() const override { return m_uniqueName; }
  bool IsConnected() const override { return m_connected; }
  bool IsValid() const override;
  void SetAdjust(int adjust) override { m_adjust = adjust; }
  // Changes the type alone. The stored pixel, coordinate and index keep their values, so switching
  // the type does not by itself give the label a new position.
  void SetAttachType(int type) override { m_attachType = type; }
  void SetName(const char* name) override { m_name = name ? name : ""; }
  void SetText(const char* text) override { m_text = text ? text : ""; }
  void SetConnected(bool connected) override { m_connected = connected; }
  void SetUniqueName(const char* name) override { m_uniqueName = name ? name : ""; }
  void SetRepaint(bool repaint) override;
  void CopyFrom(const Chart2DLabel& other) override;
  int GetAnchor() const override { return m_anchor; }
  int GetOffset() const override { return m_offset; }
  int GetRotation() const override { return m_rotation; }
  // No size is kept: out is returned untouched and SetSize drops its argument, so a size that was
  // set cannot be read back here.
  SIZE* GetSize(SIZE* out) const override { return out; }
  float* GetAttachCoord(float* x, float* y) const override;
  void SetAnchor(int anchor) override { m_anchor = anchor; }
  void SetOffset(int offset) override { m_offset = offset; }
  void SetRotation(int rotation) override { m_rotation = rotation; }
  void SetSize(const SIZE&) override {}
  bool GetUseSymbolColor() const override { return m_useSymbolColor; }

private:
  // Copies every value of source (used by Clone and CopyFrom).
  void TakeValues(const Chart2DLabelImp& source, bool visible);

  int m_anchor = 3;
  int m_offset = 3;
  int m_rotation = 0;
  int m_adjust = 0;
  DummyBorder m_border;
  DummyFont m_font;
  DummyInterior m_interior;
  bool m_connected = false;
  bool m_useSymbolColor = true;
  bool m_visible = true;
  CString m_name;
  CString m_uniqueName;
  CString m_text;
  int m_attachType = 0;
  int m_pixelX = -1, m_pixelY = -1;
  // Float although AttachCoord takes doubles, so about seven significant digits remain: 16777217
  // would be held as 16777216.
  float m_dataX = 0.0f, m_dataY = 0.0f;
  // Starts at -1, which lies outside any count that begins at 0 or 1, so an unset index differs
  // from a real one.
  int m_set = -1, m_point = -1, m_group = -1;
};

// Works with labels by name, finder or functor. Access by number is closed: GetLabel(int) finds
// nothing and RemoveLabel(int) removes nothing.
class DummyChartLabels : public ChartLabels {
public:
  DummyChartLabels();
  DummyChartLabels(const DummyChartLabels&) = delete;
  DummyChartLabels& operator=(const DummyChartLabels&) = delete;

  void CopyFrom(const ChartLabels& other) override;
  Chart2DLabel AddLabel(const char* name, bool flag) override;
  int GetNumLabels() const override { return static_cast<int>(m_labels.size()); }
  bool HasLabel(const char* name) const override;
  Chart2DLabel& GetDefaultLabel() override { return m_default; }
  // Returns false without writing to the output label, so callers must test the result before they
  // use it.
  bool GetLabel(int, Chart2DLabel*) override { return false; }
  int FindLabel(const char* name, Chart2DLabel* out) override;
  bool FindLabel(ChartLabelFinder& finder, Chart2DLabel* out) override;
  void ForEach(ChartLabelFunctor& functor) override;
  // The default label is a member and not an optional pointer, so there is one for the whole life
  // of the collection.
  bool HasDefaultLabel() const override { return true; }
  bool GetRepaint() const override { return true; }
  void RemoveLabel(int) override {}
  bool RemoveLabel(const char* name) override;
  // Destroys the held labels, which ends any pointer or reference to them. m_default and the
  // symbol colour flag stay as they are.
  void RemoveAll() override { m_labels.clear(); }
  // This and the two removals after it leave the list alone. Labels go by name or all at once
  // through RemoveAll.
  void RemoveIf(ChartLabelFinder&) override {}
  void RemoveDataPointLabels() override {}
  void RemoveLabelsOfSetsAbove(int) override {}
  void SetDefaultLabel(const Chart2DLabel& label) override;
  void ApplyDefaultLabel(Chart2DLabel& label) const override;
  void SetRepaint(bool) override {}
  bool GetUseSymbolColor() const override { return m_useSymbolColor; }
  // Sets the flag of the collection only; labels already in the list are not visited and keep
  // their own m_useSymbolColor.
  void SetUseSymbolColor(bool use) override { m_useSymbolColor = use; }

private:
  std::list<std::unique_ptr<Chart2DLabel>> m_labels;
  Chart2DLabel m_default;
  bool m_useSymbolColor = true;
};
