/*
 * Answers the chart's label, contour, plot cube and alarm zone interfaces from a configuration
 * section instead of from a drawn chart. Its classes join such an interface with ConfigValues, so
 * a typical getter reads a named key with a fallback and the matching setter writes the same key.
 * Many members that need a drawn chart, such as label positions and texts, return constants or do
 * nothing. A collection holds its default label or zone as a member and keeps a separate flag
 * telling whether a default was stored, so that flag has to be asked before the member is used.
 */
#pragma once
// The configuration-backed default labels, contour, plot cube, default alarm
// zone, and the stored style of a named limit line. Only the appearance that
// new labels and zones take over is stored; their collections refuse the
// collection operations.
#include "plot/chart/ConfigDataChart.h"

// Adjust, connection, anchor, offset, rotation, border, interior and font have storage here;
// attachment, size, name and text have none. What is passed to the empty setters is dropped, so
// reading it back gives the same constants as before.
class ConfigDataChartLabelImp : public Chart2DLabel::Chart2DLabelImp, public ConfigValues {
public:
  ConfigDataChartLabelImp(const ConfigurationSection& owner, const char* name);
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return true; }
  void SetVisible(bool visible) override;
  // Over a copy of the section: the same stored keys, its own objects.
  ConfigDataChartLabelImp* Clone() const override;
  // The attach calls are dropped and GetAttachType goes on answering 0. After AttachCoord(1.5,
  // 2.0) the type is still 0, where DummyChartLabelImp would report 1.
  void AttachPixel(int, int) override {}
  void AttachCoord(double, double) override {}
  void AttachDataIndex(int, int, int) override {}
  int GetAdjust() const override { return ReadInt("Adjust", 0); }
  // Writes neither output, so a caller must give both variables a value beforehand.
  void GetAttachDataIndex(int*, int*) const override {}
  // The constant 0 leads DummyChartLabelImp::TakeValues into its pixel case, which makes
  // GetAttachPixel the one attachment getter that such a copy calls on this label.
  int GetAttachType() const override { return 0; }
  void GetAttachPixel(int* x, int* y) const override;
  void GetLabelAttachment() override;
  using Chart2DLabelImp::GetBorder;
  // Declaring this override alone would hide the base's other GetBorder overloads; the using
  // declaration above it keeps them callable, for example on a const label. The font and interior
  // getters follow the same pattern.
  Border& GetBorder() override { return *m_border; }
  using Chart2DLabelImp::GetFont;
  Font& GetFont() override { return *m_font; }
  using Chart2DLabelImp::GetInterior;
  Interior& GetInterior() override { return *m_interior; }
  CString GetName() const override { return CString(); }
  CString GetText() const override { return CString(); }
  CString GetUniqueName() const override { return CString(); }
  bool IsConnected() const override { return ReadFlag("Connected", false); }
  bool IsValid() const override;
  void SetAdjust(int adjust) override { WriteInt("Adjust", adjust); }
  void SetAttachType(int) override {}
  void SetName(const char*) override {}
  void SetText(const char*) override {}
  void SetConnected(bool connected) override { WriteFlag("Connected", connected); }
  void SetUniqueName(const char*) override {}
  void SetRepaint(bool repaint) override;
  void CopyFrom(const Chart2DLabel& other) override;
  // The second argument is the value for a label with no stored anchor. Changing it changes the
  // look of each configuration that never stored the key, and the same goes for the other
  // fallbacks.
  int GetAnchor() const override { return ReadInt("Anchor", 3); }
  int GetOffset() const override { return ReadInt("Offset", 5); }
  int GetRotation() const override { return ReadInt("Rotation", 0); }
  // Returns the caller's pointer with its contents untouched, so the size read is whatever the
  // caller had put there.
  SIZE* GetSize(SIZE* out) const override { return out; }
  float* GetAttachCoord(float* x, float* y) const override;
  void SetAnchor(int anchor) override { WriteInt("Anchor", anchor); }
  void SetOffset(int offset) override { WriteInt("Offset", offset); }
  void SetRotation(int rotation) override { WriteInt("Rotation", rotation); }
  void SetSize(const SIZE&) override {}
  // A fixed answer for the single label; the stored choice belongs to the collection, in
  // ConfigDataChartLabels under "UseSymbolColor".
  bool GetUseSymbolColor() const override { return false; }

private:
  explicit ConfigDataChartLabelImp(ConfigurationSection* own);
  void MakeParts();

  // The getters dereference these three pointers without a check, so each constructor has to leave
  // them set before the label is handed out.
  std::unique_ptr<ConfigDataBorder> m_border;
  std::unique_ptr<ConfigDataInterior> m_interior;
  std::unique_ptr<ConfigDataFont> m_font;
};

// Of a chart's labels, the default label and the symbol color choice are what this collection has
// inline access to; the label itself sits in m_default and the two flags are keys of the
// collection's own section.
class ConfigDataChartLabels : public ChartLabels, public ConfigValues {
public:
  explicit ConfigDataChartLabels(const ConfigurationSection& chart);
  void CopyFrom(const ChartLabels& other) override;
  Chart2DLabel AddLabel(const char* name, bool flag) override;
  int GetNumLabels() const override;
  bool HasLabel(const char* name) const override;
  // Returns the member whether or not a default was ever stored. HasDefaultLabel tells the two
  // cases apart.
  Chart2DLabel& GetDefaultLabel() override { return m_default; }
  bool GetLabel(int index, Chart2DLabel* out) override;
  int FindLabel(const char* name, Chart2DLabel* out) override;
  bool FindLabel(ChartLabelFinder& finder, Chart2DLabel* out) override;
  void ForEach(ChartLabelFunctor& functor) override;
  // DummyChartLabels::CopyFrom asks this before it calls ApplyDefaultLabel, since that call is
  // refused when the flag is false.
  bool HasDefaultLabel() const override { return ReadFlag("DefaultLabel", false); }
  bool GetRepaint() const override { return true; }
  void RemoveLabel(int index) override;
  bool RemoveLabel(const char* name) override;
  void RemoveAll() override;
  void RemoveIf(ChartLabelFinder& finder) override;
  void RemoveDataPointLabels() override;
  void RemoveLabelsOfSetsAbove(int set) override;
  void SetDefaultLabel(const Chart2DLabel& label) override;
  // Refused while no default label is stored.
  void ApplyDefaultLabel(Chart2DLabel& label) const override;
  void SetRepaint(bool) override {}
  bool GetUseSymbolColor() const override { return ReadFlag("UseSymbolColor", true); }
  void SetUseSymbolColor(bool use) override { WriteFlag("UseSymbolColor", use); }

private:
  Chart2DLabel m_default;
};

// The 3D counterpart uses its own key names and fallbacks, so the two label classes cannot share a
// section layout. Adjust is "TextAdjust" here and "Adjust" in the 2D label.
class ConfigDataChart3DLabel : public Chart3DLabel::Chart3DLabelImp, public ConfigValues {
public:
  ConfigDataChart3DLabel(const ConfigurationSection& owner, const char* name);
  // Leaves the rectangle as the caller passed it in; no position is computed for a stored label.
  RECT* GetRect(RECT* out) override { return out; }
  bool IsVisible() override { return true; }
  void SetVisible(bool) override {}
  // A stored label cannot be cloned: null.
  ConfigDataChart3DLabel* Clone() const override { return nullptr; }
  void AttachPixel(int, int) override {}
  void AttachCoord(double, double) override {}
  void AttachDataIndex(int, int, int) override {}
  int GetAdjust() const override { return ReadInt("TextAdjust", 0); }
  void GetAttachDataIndex(int*, int*) const override {}
  int GetAttachType() const override { return 0; }
  void GetAttachPixel(int*, int*) const override {}
  void GetLabelAttachment() override;
  using Chart3DLabelImp::GetBorder;
  Border& GetBorder() override { return m_border; }
  using Chart3DLabelImp::GetFont;
  Font& GetFont() override { return m_font; }
  using Chart3DLabelImp::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  CString GetName() const override { return CString(); }
  CString GetText() const override { return CString(); }
  CString GetUniqueName() const override { return CString(); }
  // An unset connection reads as true here, but as false in the 2D label, which also uses the key
  // "Connected".
  bool IsConnected() const override { return ReadFlag("IsConnected", true); }
  // A stored label never counts as valid, whatever its section holds, so code that skips invalid
  // labels passes over it.
  bool IsValid() const override { return false; }
  void SetAdjust(int adjust) override { WriteInt("TextAdjust", adjust); }
  void SetAttachType(int) override {}
  void SetName(const char*) override {}
  void SetText(const char*) override {}
  void SetConnected(bool connected) override { WriteFlag("IsConnected", connected); }
  void SetUniqueName(const char*) override {}
  void SetRepaint(bool) override {}
  void CopyFrom(const Chart3DLabel& other) override;
  void GetAttachGridPoint(int*, int*) const override {}
  void GetAttachCoord3D(double*, double*, double*) const override {}
  void AttachCoord3D(double, double, double) override {}
  void AttachGridPoint(int, int) override {}
  POINT* GetOffset(POINT* out) const override;
  void SetOffset(const POINT& offset) override;
  int GetTextOrientation() const override { return 0; }
  void SetTextOrientation(int) override {}
  // Without a stored size the label reads as 50. SetFont3DSize writes the number as given, with no
  // range check at this level.
  int GetFont3DSize() const override { return ReadInt("Font3DSize", 50); }
  void SetFont3DSize(int size) override { WriteInt("Font3DSize", size); }
  int GetFont3DType() const override;
  void SetFont3DType(int type) override;

private:
  // The parts are plain members, unlike the pointers of the 2D label, so they live exactly as long
  // as the label and references from the getters end with it.
  ConfigDataBorder m_border;
  ConfigDataInterior m_interior;
  ConfigDataFont m_font;
};

// Apart from the default label this collection presents itself as empty: searches fail without
// writing their output, loops visit nothing and removals do nothing.
class ConfigDataChart3DLabels : public Chart3DLabels, public ConfigValues {
public:
  explicit ConfigDataChart3DLabels(const ConfigurationSection& chart);
  void CopyFrom(const Chart3DLabels& other) override;
  Chart3DLabel AddLabel() override;
  // Stays consistent with the searches and ForEach below; a loop from 1 to this count runs zero
  // times.
  int GetNumLabels() const override { return 0; }
  bool FindLabel(Chart3DLabelFinder&, Chart3DLabel*) override { return false; }
  bool FindLabel(const char*, Chart3DLabel*) override { return false; }
  void ForEach(Chart3DLabelFunctor&) override {}
  void RemoveIf(Chart3DLabelFilter&) override {}
  void RemoveLabel(int) override {}
  bool RemoveLabel(const char*) override { return false; }
  void RemoveAll() override {}
  bool GetRepaint() const override { return false; }
  void SetRepaint(bool) override {}
  // The key differs from the "DefaultLabel" that the 2D collection reads, so the flag of one is
  // not seen by the other.
  bool HasDefaultLabel() const override { return ReadFlag("HasDefaultLabel", false); }
  void SetDefaultLabel(const Chart3DLabel& label) override;
  void ApplyDefaultLabel(Chart3DLabel& label) const override;
  Chart3DLabel& GetDefaultLabel() override { return m_default; }

private:
  Chart3DLabel m_default;
};

// Contour settings are split between plain keys, read and written inline, and a list of levels
// with a count of its own.
class ConfigDataContour : public Contour, public ConfigValues {
public:
  // Over sub-section "Contour" of the 3D group's section.
  explicit ConfigDataContour(const ConfigurationSection& group);
  void CopyFrom(const Contour& other) override;
  ContourStyles& GetContourStyles() override;
  int GetZoneType() const override { return ReadInt("ZoneType", 0); }
  // Contours and zones are both on until something is stored, whereas the matching floor and
  // ceiling flags of ConfigDataPlotCube start off.
  bool IsContoured() const override { return ReadFlag("IsContoured", true); }
  bool IsZoned() const override { return ReadFlag("IsZoned", true); }
  void SetContoured(bool on) override { WriteFlag("IsContoured", on); }
  void SetZoned(bool on) override { WriteFlag("IsZoned", on); }
  void SetZoneType(int type) override { WriteInt("ZoneType", type); }
  int AddLevel(double value) override;
  // A count that was never stored reads as -1, which differs from a stored 0. Code that sizes or
  // indexes by this number has to deal with the negative value first.
  int GetNumLevels() const override { return ReadInt("NumLevels", -1); }
  double GetLevel(int n) const override;
  bool IsDefaultLevels() const override;
  void ClearLevels() override;
  bool RemoveLevel(int n) override;
  // Writes the count key alone and does not check the number; a negative argument comes back from
  // GetNumLevels as it is.
  void SetNumLevels(int n) override { WriteInt("NumLevels", n); }
  void SetDefaultLevels() override;
};

// Keeps two independent sets of scales, one for the contour view and one for the other, plus four
// floor and ceiling flags and the interior.
class ConfigDataPlotCube : public PlotCube, public ConfigValues {
public:
  // Over sub-section "PlotCube" of the area's section.
  explicit ConfigDataPlotCube(const ConfigurationSection& area);
  void CopyFrom(const PlotCube& other) override;
  // The flag picks the key: after SetXScale(true, 50.0), GetXScale(true) reads "ContourXScale" and
  // gives 50, while GetXScale(false) still reads "XScale" and gives 100 if that was never set.
  double GetXScale(bool contour) const override { return ReadReal(contour ? "ContourXScale" : "XScale", 100.0); }
  double GetYScale(bool contour) const override { return ReadReal(contour ? "ContourYScale" : "YScale", 100.0); }
  double GetZScale(bool contour) const override { return ReadReal(contour ? "ContourZScale" : "ZScale", 100.0); }
  using PlotCube::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  bool IsCeilContoured() const override { return ReadFlag("CeilContoured", false); }
  bool IsCeilZoned() const override { return ReadFlag("CeilZoned", false); }
  bool IsFloorContoured() const override { return ReadFlag("FloorContoured", false); }
  bool IsFloorZoned() const override { return ReadFlag("FloorZoned", false); }
  void SetCeilContoured(bool on) override { WriteFlag("CeilContoured", on); }
  void SetCeilZoned(bool on) override { WriteFlag("CeilZoned", on); }
  void SetFloorContoured(bool on) override { WriteFlag("FloorContoured", on); }
  void SetFloorZoned(bool on) override { WriteFlag("FloorZoned", on); }
  // Must choose between the same two keys as GetXScale; if the pair drifted apart, a written scale
  // would not be read back.
  void SetXScale(bool contour, double scale) override { WriteReal(contour ? "ContourXScale" : "XScale", scale); }
  void SetYScale(bool contour, double scale) override { WriteReal(contour ? "ContourYScale" : "YScale", scale); }
  void SetZScale(bool contour, double scale) override { WriteReal(contour ? "ContourZScale" : "ZScale", scale); }

private:
  ConfigDataInterior m_interior;
};

// Name, limits, colors, fill style and font form the zone's interface to its section. Text and
// visibility are fixed: the zone is visible, its text is empty and the text is not shown.
class ConfigAlarmZoneImp : public AlarmZone::AlarmZoneImp, public ConfigValues {
public:
  // Over a copy of section.
  explicit ConfigAlarmZoneImp(const ConfigurationSection& section);
  // Over the sub-section name of owner.
  ConfigAlarmZoneImp(const ConfigurationSection& owner, const char* name);
  RECT* GetRect(RECT* out) override { return out; }
  bool IsVisible() override { return true; }
  void SetVisible(bool) override {}
  // The new object belongs to the caller and is built from this zone's section.
  ConfigAlarmZoneImp* Clone() const override { return new ConfigAlarmZoneImp(Section()); }
  CString GetName() const override;
  double GetXMin() const override;
  double GetXMax() const override;
  double GetYMin() const override;
  double GetYMax() const override;
  COLORREF GetLineColor() const override;
  COLORREF GetFillColor() const override;
  // A zone without a stored style reads as fill style 1, so this fallback decides how such zones
  // look.
  int GetFillStyle() const override { return ReadInt("FillStyle", 1); }
  Font& GetFont() override { return m_font; }
  const Font& GetFont() const override { return m_font; }
  CString GetText() const override { return CString(); }
  bool IsTextVisible() const override { return false; }
  void SetTextVisible(bool) override {}
  void SetName(const char* name) override;
  void SetXMin(double value) override;
  void SetXMax(double value) override;
  void SetYMin(double value) override;
  void SetYMax(double value) override;
  void SetLineColor(COLORREF color) override { WriteColor("LineColor", color); }
  void SetFillColor(COLORREF color) override { WriteColor("FillColor", color); }
  void SetFillStyle(int style) override { WriteInt("FillStyle", style); }
  void SetText(const char*) override {}

private:
  ConfigDataFont m_font;
};

// Serves as a source of one default zone. When DummyAlarmZones::CopyFrom reads it, the count of 0
// and the missing selection leave nothing but that default to take over.
class ConfigAlarmZones : public AlarmZones, public ConfigValues {
public:
  // Over sub-section "AlarmZones" of the area's section.
  explicit ConfigAlarmZones(const ConfigurationSection& area);
  void CopyFrom(const AlarmZones& other) override;
  AlarmZone& AddZone(const char* name, bool applyDefault) override;
  void RemoveZone(int n) override;
  bool RemoveZone(const char* name) override;
  void RemoveAllZones() override;
  // Zones are numbered from 1 in DummyAlarmZones, so with a count of 0 no index is in range.
  int GetNumZones() const override { return 0; }
  using AlarmZones::GetZone;
  AlarmZone& GetZone(int n) override;
  AlarmZone* GetZone(const char* name) override;
  using AlarmZones::GetDefaultZone;
  // Never null, even when no default was stored, so a null test proves nothing here;
  // HasDefaultZone is the test.
  AlarmZone* GetDefaultZone() override { return &m_default; }
  // The flag lives under the key "DefaultLabel" in the zones' section. Renaming the key would make
  // configurations already stored read as having no default zone.
  bool HasDefaultZone() const override { return ReadFlag("DefaultLabel", false); }
  void SetDefaultZone(const AlarmZone& zone) override;
  void ApplyDefaultZone(AlarmZone& zone) const override;
  void SelectZone(const AlarmZone& zone) override;
  void DeselectZone() override;
  bool HasSelection() const override { return false; }
  using AlarmZones::GetSelectedZone;
  AlarmZone* GetSelectedZone() override;

private:
  AlarmZone m_default;
};

// The style of a named limit line, kept under keys that end in its name.
struct LimitLineStyle {
  LimitLineStyle() = default;
  // A null name becomes the empty string, so the record holds a usable name either way.
  explicit LimitLineStyle(const char* lineName) : name(lineName ? lineName : "") {}

  void Save(ConfigurationSection& section) const;
  // False, leaving the record as it is, when the section holds no pattern
  // key for this name.
  bool Load(const ConfigurationSection& section);

  // Has to be set before Save or Load, because it is part of the keys; lines with different names
  // can thereby share one section.
  CString name;
  // These starting values describe a visible black line of width 1 and pattern 0, and they are
  // what remains after a failed Load on a new record.
  COLORREF color = 0;
  int pattern = 0;
  int width = 1;
  bool visible = true;
};
