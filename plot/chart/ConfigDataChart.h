/*
 * Implements the chart model's interfaces on top of stored keys: many getters are a read of one
 * named key with a fixed default, and the matching setters write that same key. ConfigValues
 * supplies those typed reads and writes and owns the section, while the model base class supplies
 * the interface that chart code sees. Compound objects hold child objects, which are built from
 * the owner's section and work on sections of their own, so the object tree follows the section
 * tree from ConfigDataChart downwards. Values move between charts through the CopyFrom overrides,
 * which take the model interface as their source. Some members are fixed answers or empty bodies,
 * so a value that was set can't be read back everywhere.
 */
#pragma once
// Chart objects over configuration values: every value of a chart is a key
// of a ConfigurationSection, read and written at once on every call. This is
// how a chart's appearance is kept in the plot settings files; a real chart
// takes it over with CopyFrom. Nothing here has a window: operations that
// need one, and things the format does not store, are refused.
#include <map>
#include <memory>

#include "plot/chart/ChartModel.h"
#include "utilities/config/ConfigurationSection.h"

// The typed reads and writes every configuration-backed object shares. Each
// object owns one section handle.
class ConfigValues {
public:
  // Takes ownership: the unique_ptr deletes section together with this object, so pass a heap
  // object that nothing else deletes. It must not be null, because Section() and the write helpers
  // dereference it without a check.
  explicit ConfigValues(ConfigurationSection* section) : m_section(section) {}
  // Values are copied with CopyFrom, not by copying objects. A copied object would need a second
  // handle on the section, and the single-owner pointer can't provide one.
  ConfigValues(const ConfigValues&) = delete;
  ConfigValues& operator=(const ConfigValues&) = delete;
  virtual ~ConfigValues();

  // A const object still hands out a writable section, so const here protects the handle and not
  // the stored values. The reference ends with this object.
  ConfigurationSection& Section() const { return *m_section; }

protected:
  // absent is the result for a key that is not stored. The getters pass it themselves, so the
  // defaults of the settings format stand in the getter bodies, and changing one changes how
  // existing files without that key are read.
  int ReadInt(const char* key, int absent) const;
  bool ReadFlag(const char* key, bool absent) const;
  // True only when the stored value is 1.
  bool ReadFlagOne(const char* key, bool absent) const;
  double ReadReal(const char* key, double absent) const;
  COLORREF ReadColor(const char* key, COLORREF absent) const;
  // Takes no default, unlike the other basic reads; a caller that must tell a missing text from an
  // empty one has to ask HasKey.
  CString ReadText(const char* key) const;
  // A stroke font stored as its display text: absent for no key, 0 for a
  // text that names none (the settings' own rule, where the page lists
  // fall back on RomanDuplex).
  int ReadFont3DType(const char* key, int absent) const;
  // Separates a missing key from a stored value that happens to equal the default, which the Read
  // calls alone can't show.
  bool HasKey(const char* key) const { return m_section->HasKey(key); }
  void WriteInt(const char* key, int value) { m_section->WriteInt(key, value); }
  // Stores exactly 1 or 0, so a flag written here also satisfies the stricter test of ReadFlagOne.
  void WriteFlag(const char* key, bool value) { m_section->WriteInt(key, value ? 1 : 0); }
  void WriteReal(const char* key, double value) { m_section->WriteFloat(key, value); }
  // A COLORREF is an unsigned 32-bit value, so one with the top bit set is stored as a negative
  // number: 0xFFFFFFFF becomes -1. ReadColor has to turn it back.
  void WriteColor(const char* key, COLORREF value) { m_section->WriteInt(key, static_cast<int>(value)); }
  // A null value is stored as an empty text, so setters such as SetName can pass their argument on
  // unchecked. The key exists afterwards either way.
  void WriteText(const char* key, const char* value) { m_section->WriteKey(key, value ? value : ""); }

private:
  // Sits in the base class so that it is ready before the members of a derived class are built and
  // is released after they are gone. Child members can therefore be initialised from Section().
  std::unique_ptr<ConfigurationSection> m_section;
};

namespace configchart {
// The sub-section name of parent, created when missing.
ConfigurationSection* Open(const ConfigurationSection& parent, const char* name);
// The indexed sub-section; the sections before it are made first, so that
// "ChartStyle" 3 is never the first "ChartStyle" of its parent.
ConfigurationSection* OpenIndexed(const ConfigurationSection& parent, const char* name, int index);
}  // namespace configchart

// The pattern for the classes that follow: the first base is what chart code works with, the
// second holds the storage. The object keeps no copy of a value, so a key changed through
// Section() shows in the next read.
class ConfigDataBorder : public Border, public ConfigValues {
public:
  // Over sub-section "Border" of the owner's section.
  explicit ConfigDataBorder(const ConfigurationSection& owner);
  // The source is the interface type, so the values may come from a chart on screen or from
  // another section. This is the direction that stores an appearance; the opposite one uses the
  // real object's own CopyFrom.
  void CopyFrom(const Border& other) override;
  // With neither key stored, a border reads as type 0 and width 1.
  int GetBorderType() const override { return ReadInt("BorderType", 0); }
  int GetBorderWidth() const override { return ReadInt("BorderWidth", 1); }
  void SetBorderType(int type) override { WriteInt("BorderType", type); }
  void SetBorderWidth(int width) override { WriteInt("BorderWidth", width); }
};

class ConfigDataInterior : public Interior, public ConfigValues {
public:
  // name tells apart several interiors of one owner, as in the chart area, which holds one for
  // itself and one for the plot area.
  ConfigDataInterior(const ConfigurationSection& owner, const char* name);
  void CopyFrom(const Interior& other) override;
  COLORREF GetBackgroundColor() const override;
  COLORREF GetForegroundColor() const override;
  Image& GetImage() override;
  void SetBackgroundColor(COLORREF color) override { WriteColor("BackgroundColor", color); }
  void SetForegroundColor(COLORREF color) override { WriteColor("ForegroundColor", color); }
};

class ConfigDataFont : public Font, public ConfigValues {
public:
  // name is needed because an owner may hold several fonts; an axis has three.
  ConfigDataFont(const ConfigurationSection& owner, const char* name);
  void CopyFrom(const Font& other) override;
  // The key holds an int, but the result is a short, so stored values outside -32768 to 32767
  // don't survive: 70000 comes back as 4464. SetCharSet can't write such a value, though an edited
  // file can contain one. GetWeight narrows in the same way.
  short GetCharSet() const override { return static_cast<short>(ReadInt("FontCharSet", 0)); }
  // -1 means that no size is stored. It is no usable point size, so a caller has to test for it
  // first.
  int GetSize() const override { return ReadInt("FontSize", -1); }
  CString GetName() const override { return ReadText("FontName"); }
  // No length is passed along, so buffer must have room for whatever CopyFaceName writes.
  void GetName(char* buffer) const override { CopyFaceName(ReadText("FontName"), buffer); }
  short GetWeight() const override { return static_cast<short>(ReadInt("FontWeight", 0)); }
  bool IsBold() const override { return ReadFlag("FontIsBold", false); }
  bool IsUnderline() const override { return ReadFlag("FontIsUnderline", false); }
  bool IsItalic() const override { return ReadFlag("FontIsItalic", false); }
  bool IsStrikeThrough() const override { return ReadFlag("FontIsStrikeThrough", false); }
  // Changes the flag alone. FontWeight is a separate key, so after SetWeight(700) on an empty
  // section IsBold() still returns false, and SetBold(true) leaves GetWeight() at 0.
  void SetBold(bool bold) override { WriteFlag("FontIsBold", bold); }
  void SetCharSet(short charSet) override { WriteInt("FontCharSet", charSet); }
  void SetSize(int points) override { WriteInt("FontSize", points); }
  void SetItalic(bool italic) override { WriteFlag("FontIsItalic", italic); }
  void SetName(const char* name) override { WriteText("FontName", name); }
  void SetStrikeThrough(bool strike) override { WriteFlag("FontIsStrikeThrough", strike); }
  void SetUnderline(bool underline) override { WriteFlag("FontIsUnderline", underline); }
  void SetWeight(short weight) override { WriteInt("FontWeight", weight); }
};

class ConfigDataLine : public Line, public ConfigValues {
public:
  // Over sub-section "Line" of the owner's section.
  explicit ConfigDataLine(const ConfigurationSection& owner);
  void CopyFrom(const Line& other) override;
  // The key names are the file format and need not match the method names: the pattern is kept
  // under "LineStyle". Renaming a key on both sides still makes existing files read as if the
  // value were absent.
  int GetPattern() const override { return ReadInt("LineStyle", 0); }
  void SetPattern(int pattern) override { WriteInt("LineStyle", pattern); }
  COLORREF GetColor() const override;
  void SetColor(COLORREF color) override { WriteColor("LineColor", color); }
  int GetWidth() const override { return ReadInt("LineWidth", 1); }
  void SetWidth(int width) override { WriteInt("LineWidth", width); }
  // The default is true, so hiding a line takes a stored 0; leaving the key out shows it.
  bool IsVisible() const override { return ReadFlag("LineIsVisible", true); }
  void SetVisible(bool visible) override { WriteFlag("LineIsVisible", visible); }
};

class ConfigDataTitle : public Title, public ConfigValues {
public:
  ConfigDataTitle(const ConfigurationSection& owner, const char* name);
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return ReadFlag("IsVisible", true); }
  void SetVisible(bool visible) override { WriteFlag("IsVisible", visible); }
  void CopyFrom(const Title& other) override;
  int GetTextAdjust() const override { return ReadInt("TextAdjust", 0); }
  using Title::GetBorder;
  // The using-declaration above keeps the base's other GetBorder overloads callable on this type,
  // since an override hides the overloads it doesn't replace. The same holds for the other using
  // lines in these classes.
  Border& GetBorder() override { return m_border; }
  Font& GetFont() override { return m_font; }
  using Title::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  // Empty whatever the section holds, so copying a title from here can't bring back a text.
  CString GetText() const override { return CString(); }
  void SetText(const char* text) override;
  void SetTextAdjust(int adjust) override { WriteInt("TextAdjust", adjust); }

private:
  // The parts are built in this order, after the ConfigValues base, and live exactly as long as
  // the title. References from GetBorder, GetFont and GetInterior must not outlive it.
  ConfigDataBorder m_border;
  ConfigDataFont m_font;
  ConfigDataInterior m_interior;
};

// Derives from the 3D legend interface so that one class serves both kinds of chart; the
// distribution range setting is simply one more key.
class ConfigDataLegend : public Chart3DLegend, public ConfigValues {
public:
  explicit ConfigDataLegend(const ConfigurationSection& owner);
  RECT* GetRect(RECT* out) override;
  // Always true, whatever "IsVisible" holds.
  bool IsVisible() override { return true; }
  void SetVisible(bool visible) override { WriteFlag("IsVisible", visible); }
  void CopyFrom(const Legend& other) override;
  int GetAnchor() const override { return ReadInt("AnchorObject", 3); }
  void SetAnchor(int anchor) override { WriteInt("AnchorObject", anchor); }
  using Legend::GetBorder;
  Border& GetBorder() override { return m_border; }
  Font& GetFont() override { return m_font; }
  using Legend::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  Labels& GetLabels() override;
  int GetOrientation() const override { return ReadInt("Orientation", 0); }
  CString GetTitle() const override { return CString(); }
  // Drops the text without failing, so code written for any legend can run against this one.
  // GetTitle stays empty afterwards.
  void SetTitle(const char*) override {}
  void SetOrientation(int orientation) override { WriteInt("Orientation", orientation); }
  void SetLocation(const POINT& topLeft) override;
  void SetTop(int y) override;
  void SetLeft(int x) override;
  bool HasLevelTexts() const override { return false; }
  void ClearLevelTexts() override {}
  void SetLevelTexts(const std::vector<CString>&) override {}
  // Leaves the caller's vector as it was and doesn't clear it, so old entries would remain.
  // HasLevelTexts, fixed at false, tells a caller that there is nothing to fetch.
  void GetLevelTexts(std::vector<CString>&) const override {}
  void SetDistribRangeAll(bool all) override { WriteFlag("DistribRangeAll", all); }
  // Stricter than the usual flag read: a stored 2 counts as false here.
  bool IsDistribRangeAll() const override { return ReadFlagOne("DistribRangeAll", false); }

private:
  ConfigDataFont m_font;
  ConfigDataInterior m_interior;
  ConfigDataBorder m_border;
};

class ConfigDataChartStyle : public ChartStyle, public ConfigValues {
public:
  // Over the style's own section (taken over); kind 1 for 2D groups, 2 for
  // the 3D group.
  ConfigDataChartStyle(ConfigurationSection* section, int kind);
  // Over a copy of section.
  ConfigDataChartStyle(const ConfigurationSection& section, int kind);
  void CopyFrom(const ChartStyle& other, bool symbolPart) override;
  COLORREF GetFillColor() const override;
  int GetFillStyle() const override { return ReadInt("FillStyle", 1); }
  // Reports that the key exists and not what it holds. Once SetFillColor has run this is true,
  // even for a colour equal to the one GetFillColor gives by default. HasSymbolColor works the
  // same way for "SymbolColor".
  bool HasFillColor() const override { return HasKey("FillColor"); }
  void SetFillColor(COLORREF color) override { WriteColor("FillColor", color); }
  void SetFillStyle(int style) override { WriteInt("FillStyle", style); }
  using ChartStyle::GetLine;
  Line& GetLine() override { return m_line; }
  int GetSymbolShape() const override { return ReadInt("SymbolStyle", 3); }
  void SetSymbolShape(int shape) override { WriteInt("SymbolStyle", shape); }
  int GetSymbolSize() const override;
  void SetSymbolSize(int size) override;
  COLORREF GetSymbolColor() const override;
  bool HasSymbolColor() const override { return HasKey("SymbolColor"); }
  void SetSymbolColor(COLORREF color) override { WriteColor("SymbolColor", color); }
  bool IsSymbolVisible() const override { return ReadFlag("SymbolVisible", true); }
  void SetSymbolVisible(bool visible) override { WriteFlag("SymbolVisible", visible); }

private:
  int m_kind;
  ConfigDataLine m_line;
};

class ConfigDataChartGroup : public ChartGroup, public ConfigValues {
public:
  // Over "Chartgroup" [n] of the chart section.
  ConfigDataChartGroup(const ConfigurationSection& chart, int n);
  // Style n over "ChartStyle" [n], made on first use; OutOfRange below 1.
  ChartStyle& GetChartStyle(int n) override;
  int GetNumChartStyles() const override;
  void CopyFrom(const ChartGroup& other, bool skip) override;
  void Unmap(int x, int y, int* set, int* point) override;
  // A fixed answer that is not read from the section, so no caller can learn a stored type through
  // this getter.
  int GetChartType() const override { return 0; }
  Labels& GetSeriesLabels() override;
  Labels& GetPointLabels() override;
  Data& GetData() override;
  // Writes neither output, so the caller's variables keep their earlier values; set them before
  // the call.
  void Unpick(int, int, int*, int*) override {}
  void SetChartType(int type) override;
  void SetGroupOption(int option) override;
  int Map(int x, int y, double* dataX, double* dataY) override;
  int Pick(int x, int y, int focus, PickResult* out) override;
  int FindPointsNear(int x, int y, int maxDistance, std::vector<PickResult>* out) override;
  int GetRegion(int x, int y) override;
  ChartStyle& GetPointStyle(int set, int point) override;
  // Point styles are not kept here. With this fixed at false, a loop that copies only existing
  // point styles finds none, and the clear, remove, restore and apply calls around it have nothing
  // to do.
  bool HasPointStyle(int, int) const override { return false; }
  void ClearPointStyles() override {}
  void RemovePointStyle(int, int) override {}
  ChartStyle& SetPointStyle(int set, int point, const ChartStyle& style, int part) override;
  void RestorePointStyle(int, int) override {}
  void ApplyPointStyles() override {}
  // Writes the larger of n and the stored count: the count never shrinks.
  void SetNumChartStyles(int n) override;

private:
  // The styles made so far, by number; a growable container whatever
  // "NumChartStyle" says.
  std::map<int, std::unique_ptr<ConfigDataChartStyle>> m_styles;
};

class ConfigDataContour;

// Takes no number, unlike the 2D group, because a chart holds a single 3D group. Its styles are
// the same ConfigDataChartStyle class, made with kind 2.
class ConfigDataChart3DGroup : public Chart3DGroup, public ConfigValues {
public:
  explicit ConfigDataChart3DGroup(const ConfigurationSection& chart);
  // ConfigDataContour is only declared at this point, and unique_ptr needs the full type to delete
  // it. The destructor must therefore be defined where that class is complete; making it inline or
  // implicit here would not compile.
  ~ConfigDataChart3DGroup() override;
  ChartStyle& GetChartStyle(int n) override;
  // "NumChartStyle" of chart group 1's section.
  int GetNumChartStyles() const override;
  void CopyFrom(const Chart3DGroup& other) override;
  void Unmap(int x, int y, int z, int out[2]) override;
  int GetChartType() const override;
  Labels& GetPointLabels() override;
  Data3D& GetGridData() override;
  int GetRegion(const POINT& point) override;
  Labels& GetSeriesLabels() override;
  void SetChartType(int type) override;
  int Map(const POINT& point, double* x, double* y, double* z) override;
  int Pick(const POINT& point, int* row, int* column, int* distance) override;
  bool Unpick(int row, int column, POINT* out) override;
  Data3D& GetPointData() override;
  Elevation& GetElevation() override;
  Contour& GetContour() override;
  void SetNumChartStyles(int n) override;

private:
  // A second handle beside the group's own section, needed because the number of styles is stored
  // with chart group 1.
  std::unique_ptr<ConfigurationSection> m_group1;
  std::unique_ptr<ConfigDataContour> m_contour;
  // Style objects by number. Both the map nodes and the separately allocated styles keep their
  // addresses, so a reference from GetChartStyle stays good when more styles are added.
  std::map<int, std::unique_ptr<ConfigDataChartStyle>> m_styles;
};

// Serves 2D and 3D areas alike; name selects the axis within the area's section. Apart from the
// plain keys it owns a grid line and three fonts.
class ConfigDataAxis : public Axis, public ConfigValues {
public:
  // areaKind is handed down from the chart through the 2D area. The 3D area's constructor receives
  // none, so it has to supply a value itself.
  ConfigDataAxis(const ConfigurationSection& area, const char* name, int areaKind);
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return ReadFlag("IsVisible", true); }
  void SetVisible(bool visible) override { WriteFlag("IsVisible", visible); }
  void CopyFrom(const Axis& other) override;
  int GetAnnotationMethod() const override { return ReadInt("AnnotationMethod", 2); }
  int GetAnnotationPlacement() const override { return ReadInt("AnnotationPlacement", 0); }
  double GetAnnotationRotation(int method) const override;
  double GetAnnotationRotation() const override { return ReadReal("AnnotationRotation", 0.0); }
  int GetDimension() const override { return 1; }
  // Without the key this gives -99.0, as do GetMultiplier and the chart's GetAxisProportions. A
  // caller has to test for that value before calculating with the result.
  double GetGridLineSpacing() const override { return ReadReal("GridLineSpacing", -99.0); }
  using Axis::GetGridLines;
  Line& GetGridLines() override { return m_gridLine; }
  double GetDataMin() const override;
  double GetDataMax() const override;
  double GetMin() const override;
  double GetMax() const override;
  double GetMultiplier() const override { return ReadReal("Multiplier", -99.0); }
  int GetOriginPlacement(double* originValue) const override;
  bool IsTickDefault() const override;
  void SetUseTickDefault() override;
  double GetTickSpacing() const override;
  CString GetTitle() const override { return CString(); }
  int GetTitleRotation() const override { return ReadInt("TitleRotation", 0); }
  int GetAxisType() const override { return 0; }
  ValueFormat GetValueFormat() const override;
  ValueLabels& GetValueLabels() override;
  bool IsShowGridLines() const override { return ReadFlag("ShowGridLines", true); }
  bool IsLogarithmic() const override { return false; }
  // An axis without this key reads as reversed, so storing the normal direction needs an explicit
  // SetReversed(false). Grid lines and the title are likewise on unless a stored 0 turns them off.
  bool IsReversed() const override { return ReadFlag("IsReversed", true); }
  bool IsTitleVisible() const override { return ReadFlag("TitleVisible", true); }
  void SetAnnotationMethod(int method) override { WriteInt("AnnotationMethod", method); }
  void SetAnnotationPlacement(int placement) override { WriteInt("AnnotationPlacement", placement); }
  void SetAnnotationRotation(int method, double degrees) override;
  void SetAnnotationRotation(double degrees) override { WriteReal("AnnotationRotation", degrees); }
  // Sets only the flag and leaves "GridLineSpacing" alone: if 5.0 is stored there,
  // GetGridLineSpacing() still returns 5.0.
  void SetGridLineDefaultSpacing() override { WriteFlag("GridDefaultSpacing", true); }
  void SetGridLineSpacing(double spacing) override;
  void SetDataMin(double value) override;
  void SetDataMax(double value) override;
  // Ignored without failing, in step with IsLogarithmic: after SetIsLogarithmic(true) it still
  // returns false.
  void SetIsLogarithmic(bool) override {}
  void SetMin(double value) override;
  void SetMax(double value) override;
  void SetOriginPlacement(int placement, double value) override;
  int GetPrecision() const override;
  void SetPrecision(int precision) override;
  void SetDefaultPrecision() override;
  bool IsDefaultPrecision() const override;
  void SetAnnotationFlag(bool flag) override;
  bool GetAnnotationFlag() const override;
  void SetDefaultNumberSpacing() override;
  bool IsDefaultNumberSpacing() const override;
  void SetReversed(bool reversed) override { WriteFlag("IsReversed", reversed); }
  void SetTickSpacing(double spacing) override;
  void SetTitleRotation(int rotation) override { WriteInt("TitleRotation", rotation); }
  void SetMultiplier(double multiplier) override { WriteReal("Multiplier", multiplier); }
  void SetNumberSpacing(double spacing) override;
  // True for any number, because GetFont falls back to the general font for kinds it doesn't know
  // and so always has one to return.
  bool HasFont(int) const override { return true; }
  using Axis::GetFont;
  // 0 the annotation font, 1 the title font, any other kind "Font".
  Font& GetFont(int kind) override;
  // A key of the axis itself, separate from the "FontSize" that the annotation font object keeps.
  // Setting one leaves the other unchanged, and the defaults differ too: 50 here, -1 there. The
  // title font size follows the same rule.
  int GetAnnotationFontSize() const override { return ReadInt("AnnotationFontSize", 50); }
  void SetAnnotationFontSize(int size) override { WriteInt("AnnotationFontSize", size); }
  int GetAnnotationFont3DType() const override;
  void SetAnnotationFont3DType(int type) override;
  int GetTitleFontSize() const override { return ReadInt("TitleFontSize", 50); }
  void SetTitleFontSize(int size) override { WriteInt("TitleFontSize", size); }
  int GetTitleFont3DType() const override;
  void SetTitleFont3DType(int type) override;
  double GetNumberSpacing() const override;
  void SetTitle(const char* text) override;
  void SetTitleVisible(bool visible) override { WriteFlag("TitleVisible", visible); }
  void SetValueFormat(const ValueFormat& format) override;
  void SetShowGridLines(bool show) override { WriteFlag("ShowGridLines", show); }
  TimeScale GetTimeScale() const override;
  void SetTimeScale(const TimeScale& scale) override;

private:
  int m_areaKind;
  ConfigDataFont m_font;
  ConfigDataLine m_gridLine;
  ConfigDataFont m_annotationFont;
  ConfigDataFont m_titleFont;
};

class ConfigAlarmZones;
class ConfigDataPlotCube;

class ConfigDataChartArea : public Chart2DArea, public ConfigValues {
public:
  ConfigDataChartArea(const ConfigurationSection& chart, int areaKind);
  // Defined where ConfigAlarmZones is complete, since m_zones has to delete one.
  ~ConfigDataChartArea() override;
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return true; }
  void SetVisible(bool visible) override;
  Axis& GetAxis(int kind) override;
  using Chart2DArea::GetInterior;
  Interior& GetInterior() override;
  using Chart2DArea::GetBorder;
  Border& GetBorder() override;
  void SetLeft(int x) override { WriteInt("Left", x); }
  void SetTop(int y) override { WriteInt("Top", y); }
  void CopyFrom(const Chart2DArea& other) override;
  // Returns a pointer where the other part getters return references, so a caller has to allow for
  // null.
  Marker* GetMarker(bool create) override;
  // The 3 in the parameter is not enforced by the language, which passes a plain pointer; out must
  // have room for three values. SetAreaSwitches likewise needs three to read.
  bool* GetAreaSwitches(bool out[3]) const override;
  void SetAreaSwitches(const bool switches[3]) override;
  void GetBubbleSettings(BubbleSettings* out) const override;
  void SetBubbleSettings(const BubbleSettings& settings) override;
  void SetBarSettings(int overlap, int clusterWidth) override;
  void GetBarSettings(int* overlap, int* clusterWidth) const override;
  void SetShowOutlines(bool show) override { WriteFlag("ShowOutlines", show); }
  bool GetShowOutlines() const override { return ReadFlag("ShowOutlines", true); }
  void GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                  bool* bottomDefault) const override;
  // The flags run left, right, top, bottom, while the fields of RECT run left, top, right, bottom.
  // Four bools in the wrong order compile without a warning, so check the order at each call.
  // GetMargins uses the same order.
  void SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                  bool bottomDefault) override;
  bool IsBoxed() const override { return ReadFlag("IsBoxed", true); }
  void SetBoxed(bool boxed) override { WriteFlag("IsBoxed", boxed); }
  RECT* GetPlotAreaRect(RECT* out) override;
  using Chart2DArea::GetPlotAreaInterior;
  Interior& GetPlotAreaInterior() override;
  using Chart2DArea::GetAlarmZones;
  AlarmZones& GetAlarmZones() override;

private:
  int m_areaKind;
  std::unique_ptr<ConfigDataBorder> m_border;
  std::unique_ptr<ConfigDataInterior> m_interior;
  std::unique_ptr<ConfigDataInterior> m_plotAreaInterior;
  std::unique_ptr<ConfigDataAxis> m_x, m_y, m_y2;
  std::unique_ptr<ConfigAlarmZones> m_zones;
};

// Border, interior and axes are direct members and so exist for the whole life of the area; only
// the plot cube sits behind a pointer, as its class is merely declared in this header.
class ConfigDataChart3DArea : public Chart3DArea, public ConfigValues {
public:
  explicit ConfigDataChart3DArea(const ConfigurationSection& chart);
  ~ConfigDataChart3DArea() override;
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  Axis& GetAxis(int kind) override;
  using Chart3DArea::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  using Chart3DArea::GetBorder;
  Border& GetBorder() override { return m_border; }
  void SetLeft(int x) override { WriteInt("Left", x); }
  void SetTop(int y) override { WriteInt("Top", y); }
  void CopyFrom(const Chart3DArea& other) override;
  Bar3D& GetBar() override;
  View3D* GetView(View3D* out) const override;
  PlotCube& GetPlotCube() override;
  void SetView(const View3D& view) override;

private:
  ConfigDataBorder m_border;
  ConfigDataInterior m_interior;
  // Built in the order x, y, z, after the ConfigValues base, so their initialisers may use
  // Section().
  ConfigDataAxis m_x, m_y, m_z;
  std::unique_ptr<ConfigDataPlotCube> m_cube;
};

class ConfigDataChartLabels;
class ConfigDataChart3DLabels;

// The root of the tree: it owns the chart-wide parts and passes its section to them when they are
// built. The kind given to the constructor decides whether the 3D parts exist.
class ConfigDataChart : public Chart, public ConfigValues {
public:
  // Over a copy of section. kind 0 or 1: a 2D chart; 2: a 3D chart.
  ConfigDataChart(const ConfigurationSection& section, int kind, int areaKind = 1);
  // Has to be defined where the two label classes are complete, because this header only declares
  // them and the chart's pointers delete them.
  ~ConfigDataChart() override;
  // A chart over the same stored keys with its own section handle.
  ConfigDataChart* Clone() const;

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void CopyFrom(const Chart& other, bool flag) override;
  bool CopyToClipboard(int format) override;
  int DrawToDC(HDC dc, int format, int x, int y, int width, int height) override;
  Actions& GetActions() override;
  using Chart::GetBorder;
  // Dereferences without a check, as do the getters for the header, footer, interior, legend and
  // 2D area. The constructor must therefore fill these pointers for each kind.
  Border& GetBorder() override { return *m_border; }
  ChartArea& GetChartArea() override;
  // Doesn't look at the kind, so a 3D chart needs its 2D area object as well.
  Chart2DArea& GetChart2DArea() override { return *m_area; }
  // The 3D parts exist only for kind 2; other kinds refuse them.
  Chart3DArea& GetChart3DArea() override;
  ChartGroup& GetChartGroup(int n) override;
  Chart3DGroup& GetChart3DGroup() override;
  ChartLabels& GetChartLabels() override;
  Chart3DLabels& GetChart3DLabels() override;
  // Returns the constructor's kind unchanged, so a 2D chart made with kind 0 answers 0 and one
  // made with kind 1 answers 1. Test for 2 to recognise a 3D chart.
  int GetDimension() const override { return m_kind; }
  Title& GetFooter() override { return *m_footer; }
  Title& GetHeader() override { return *m_header; }
  HWND GetWindow() override;
  using Chart::GetInterior;
  Interior& GetInterior() override { return *m_interior; }
  Legend& GetLegend() override { return *m_legend; }
  // The same object that GetLegend returns, seen through the wider interface; a change made
  // through one shows in the other. It is available for 2D charts too.
  Chart3DLegend& GetChart3DLegend() override { return *m_legend; }
  void GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const override;
  void SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) override;
  // Lets code that handles any chart find out, before it asks for a window or draws, that this one
  // has none.
  bool HasWindow() const override { return false; }
  bool GetRepaint() const override;
  void Print() override;
  void Redraw() override;
  bool SaveImage(const char* path) override;
  void SetRect(const RECT& rect) override;
  void SetAxisProportions(double ratio) override { WriteReal("AxisProportions", ratio); }
  double GetAxisProportions() const override { return ReadReal("AxisProportions", -99.0); }
  void Reserved36(int) override;
  void SetRepaint(bool repaint) override;
  bool GetUseTrueType() const override { return ReadFlagOne("UseTrueType", false); }
  void SetUseTrueType(bool use) override { WriteInt("UseTrueType", use ? 1 : 0); }

private:
  // Set at construction with no setter, so the set of parts can't fall out of step with the kind
  // during the chart's life.
  int m_kind;
  int m_areaKind;
  std::unique_ptr<ConfigDataBorder> m_border;
  std::unique_ptr<ConfigDataTitle> m_header;
  std::unique_ptr<ConfigDataTitle> m_footer;
  std::unique_ptr<ConfigDataInterior> m_interior;
  std::unique_ptr<ConfigDataChartArea> m_area;
  // Empty unless the kind is 2, like the 3D labels and the 3D group that follow. Code inside the
  // class must check the kind before it dereferences them.
  std::unique_ptr<ConfigDataChart3DArea> m_area3D;
  std::unique_ptr<ConfigDataChart3DLabels> m_labels3D;
  std::unique_ptr<ConfigDataChart3DGroup> m_group3D;
  std::unique_ptr<ConfigDataLegend> m_legend;
  std::unique_ptr<ConfigDataChartGroup> m_group1;
  std::unique_ptr<ConfigDataChartGroup> m_group2;
  std::unique_ptr<ConfigDataChartLabels> m_labels;
};
