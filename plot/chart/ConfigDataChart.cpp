/*
 * Presents a configuration section as a chart: objects that implement the chart model's interfaces
 * read and write keys in nested sections. ConfigDataChart makes its parts, some in the constructor
 * and others when first asked for, and the parts open their sections under their owner's. Storing
 * the look of a chart means calling CopyFrom with it, which passes down through the parts'
 * CopyFrom methods to their setters. Reading falls back to a default when a key is missing. Many
 * members, such as those for screen rectangles, drawing and data, throw RuntimeError instead.
 */
#include "plot/chart/ConfigDataChart.h"

#include "plot/chart/ChartMessages.h"
#include "plot/chart/ConfigDataLabels.h"
#include "plot/views/NamedColors.h"

namespace {

// The message names the refusing class, written out whole so that a
// message seen in a log leads straight here.
[[noreturn]] void ConfigNotApplicable(const char* message) { throw RuntimeError(message); }

// The title, legend, axis, 2D area and group classes use it too, so its text names the chart and
// not the class that refused. Being noreturn, it lets a refusing member that returns a reference
// or a value go without a return statement.
[[noreturn]] void ConfigChartNotApplicable() { ConfigNotApplicable("ConfigDataChart: Not applicable"); }

COLORREF PaletteWhite() { return OvPlot::GetRGB(OvPlot::White); }
COLORREF PaletteBlack() { return OvPlot::GetRGB(OvPlot::Black); }

}  // namespace

// ---- ConfigValues and sections ----------------------------------------------

ConfigValues::~ConfigValues() = default;

// The section's answer tells whether the key was read, so a stored 0 is returned as 0 and not
// replaced by the default.
int ConfigValues::ReadInt(const char* key, int absent) const {
  int value = 0;
  return m_section->ReadInt(key, value) ? value : absent;
}

// Takes every stored value but 0 as true, so 2 and -1 are true here and false in ReadFlagOne.
bool ConfigValues::ReadFlag(const char* key, bool absent) const {
  int value = 0;
  return m_section->ReadInt(key, value) ? value != 0 : absent;
}

// Stricter than ReadFlag: only a stored 1 is true. The default margin flags of the 2D area are
// read this way.
bool ConfigValues::ReadFlagOne(const char* key, bool absent) const {
  int value = 0;
  return m_section->ReadInt(key, value) ? value == 1 : absent;
}

double ConfigValues::ReadReal(const char* key, double absent) const {
  double value = 0.0;
  return m_section->ReadDouble(key, value) ? value : absent;
}

COLORREF ConfigValues::ReadColor(const char* key, COLORREF absent) const {
  int value = 0;
  return m_section->ReadInt(key, value) ? static_cast<COLORREF>(value) : absent;
}

// A missing key and a stored empty text both come back empty; ask HasKey first where the
// difference matters, as ReadFont3DType does.
CString ConfigValues::ReadText(const char* key) const {
  CString value;
  return m_section->ReadKey(key, value) ? value : CString();
}

// Has three outcomes: a missing key gives absent, a known name gives its type, and any other text
// gives 0 and not absent.
int ConfigValues::ReadFont3DType(const char* key, int absent) const {
  if (!HasKey(key)) return absent;
  const CString text = ReadText(key);
  const int type = Font3DTypeEnum::FromString(text);
  const char* named = Font3DTypeEnum::ToString(type);
  // Turning the type back into its name shows whether the text was really recognised, whatever
  // FromString returns for a name it does not know.
  return named != nullptr && text == named ? type : 0;
}

namespace configchart {

// The caller owns the returned handle; the constructors below pass it straight to ConfigValues.
ConfigurationSection* Open(const ConfigurationSection& parent, const char* name) {
  return parent.CreateSubSection(name);
}

// Sections of one name count from 1, and a lower index is taken as 1. With two sections present
// and index 5, the loop makes 3 and 4 and the last call makes 5. Deleting a returned pointer frees
// the handle and leaves the section in the configuration.
ConfigurationSection* OpenIndexed(const ConfigurationSection& parent, const char* name, int index) {
  if (index < 1) index = 1;
  // A missing section is appended after the others: fill the gap first so
  // that the one made is number index.
  for (int n = parent.NumSubSections(name) + 1; n < index; ++n) delete parent.CreateSubSection(name, n);
  return parent.CreateSubSection(name, index);
}

}  // namespace configchart

using configchart::Open;
using configchart::OpenIndexed;

// ---- Simple parts -----------------------------------------------------------

ConfigDataBorder::ConfigDataBorder(const ConfigurationSection& owner) : ConfigValues(Open(owner, "Border")) {}

void ConfigDataBorder::CopyFrom(const Border& other) {
  SetBorderType(other.GetBorderType());
  SetBorderWidth(other.GetBorderWidth());
}

// The name is a parameter because one owner can hold two interiors: the 2D area has "Interior" and
// "PlotAreaInterior" side by side.
ConfigDataInterior::ConfigDataInterior(const ConfigurationSection& owner, const char* name)
    : ConfigValues(Open(owner, name)) {}

void ConfigDataInterior::CopyFrom(const Interior& other) {
  SetBackgroundColor(other.GetBackgroundColor());
  SetForegroundColor(other.GetForegroundColor());
}

COLORREF ConfigDataInterior::GetBackgroundColor() const { return ReadColor("BackgroundColor", PaletteWhite()); }
COLORREF ConfigDataInterior::GetForegroundColor() const { return ReadColor("ForegroundColor", PaletteBlack()); }
Image& ConfigDataInterior::GetImage() { ConfigChartNotApplicable(); }

ConfigDataFont::ConfigDataFont(const ConfigurationSection& owner, const char* name) : ConfigValues(Open(owner, name)) {}

void ConfigDataFont::CopyFrom(const Font& other) {
  SetName(other.GetName());
  SetSize(other.GetSize());
  SetCharSet(other.GetCharSet());
  SetWeight(other.GetWeight());
  SetBold(other.IsBold());
  SetItalic(other.IsItalic());
  SetStrikeThrough(other.IsStrikeThrough());
  SetUnderline(other.IsUnderline());
}

ConfigDataLine::ConfigDataLine(const ConfigurationSection& owner) : ConfigValues(Open(owner, "Line")) {}

void ConfigDataLine::CopyFrom(const Line& other) {
  SetPattern(other.GetPattern());
  SetColor(other.GetColor());
  SetWidth(other.GetWidth());
  SetVisible(other.IsVisible());
}

COLORREF ConfigDataLine::GetColor() const { return ReadColor("LineColor", PaletteBlack()); }

// ---- Title and legend -------------------------------------------------------

ConfigDataTitle::ConfigDataTitle(const ConfigurationSection& owner, const char* name)
    : ConfigValues(Open(owner, name)), m_border(Section()), m_font(Section(), "Font"), m_interior(Section(), "Interior") {}

// Rectangle and text are refused, so a configured title describes only how a title looks, and
// CopyFrom must not try to set them.
RECT* ConfigDataTitle::GetRect(RECT*) { ConfigChartNotApplicable(); }
void ConfigDataTitle::SetText(const char*) { ConfigChartNotApplicable(); }

void ConfigDataTitle::CopyFrom(const Title& other) {
  // The getters for the parts are not const in the interface, hence the cast; the source is only
  // read. The same pattern recurs in other CopyFrom methods here.
  Title& o = const_cast<Title&>(other);
  m_border.CopyFrom(o.GetBorder());
  m_interior.CopyFrom(o.GetInterior());
  m_font.CopyFrom(o.GetFont());
  SetTextAdjust(o.GetTextAdjust());
  SetVisible(o.IsVisible());
}

ConfigDataLegend::ConfigDataLegend(const ConfigurationSection& owner)
    : ConfigValues(Open(owner, "Legend")), m_font(Section(), "Font"), m_interior(Section(), "Interior"),
      m_border(Section()) {}

// The legend's place is not kept as coordinates; anchor and orientation, copied below, are what
// the configuration holds of it.
RECT* ConfigDataLegend::GetRect(RECT*) { ConfigChartNotApplicable(); }
Labels& ConfigDataLegend::GetLabels() { ConfigChartNotApplicable(); }
void ConfigDataLegend::SetLocation(const POINT&) { ConfigChartNotApplicable(); }
void ConfigDataLegend::SetTop(int) { ConfigChartNotApplicable(); }
void ConfigDataLegend::SetLeft(int) { ConfigChartNotApplicable(); }

void ConfigDataLegend::CopyFrom(const Legend& other) {
  Legend& o = const_cast<Legend&>(other);
  m_font.CopyFrom(o.GetFont());
  m_interior.CopyFrom(o.GetInterior());
  m_border.CopyFrom(o.GetBorder());
  SetVisible(o.IsVisible());
  SetAnchor(o.GetAnchor());
  SetOrientation(o.GetOrientation());
}

// ---- Chart styles and groups ------------------------------------------------

ConfigDataChartStyle::ConfigDataChartStyle(ConfigurationSection* section, int kind)
    : ConfigValues(section), m_kind(kind), m_line(Section()) {}

ConfigDataChartStyle::ConfigDataChartStyle(const ConfigurationSection& section, int kind)
    : ConfigDataChartStyle(section.Copy(), kind) {}

// Falls back twice: to the stored symbol colour, then to black. A style with SymbolColor alone
// therefore reports that same colour as its fill.
COLORREF ConfigDataChartStyle::GetFillColor() const {
  return ReadColor("FillColor", ReadColor("SymbolColor", PaletteBlack()));
}

// Kind 2, which the 3D group passes, has its own key and default: 8 where the others use 5. The
// setter must pick the key by the same test, or a size written would not be read back.
int ConfigDataChartStyle::GetSymbolSize() const {
  return m_kind == 2 ? ReadInt("Symbol3DSize", 8) : ReadInt("SymbolSize", 5);
}

void ConfigDataChartStyle::SetSymbolSize(int size) { WriteInt(m_kind == 2 ? "Symbol3DSize" : "SymbolSize", size); }

COLORREF ConfigDataChartStyle::GetSymbolColor() const { return ReadColor("SymbolColor", PaletteBlack()); }

// One call copies one half: line and symbol when symbolPart is true, fill when it is false. A
// caller that wants both calls twice, as ConfigDataChartGroup::CopyFrom does for some chart types.
void ConfigDataChartStyle::CopyFrom(const ChartStyle& other, bool symbolPart) {
  if (symbolPart) {
    m_line.CopyFrom(other.GetLine());
    SetSymbolColor(other.GetSymbolColor());
    SetSymbolShape(other.GetSymbolShape());
    SetSymbolSize(other.GetSymbolSize());
    SetSymbolVisible(other.IsSymbolVisible());
  } else {
    SetFillColor(other.GetFillColor());
    SetFillStyle(other.GetFillStyle());
  }
}

ConfigDataChartGroup::ConfigDataChartGroup(const ConfigurationSection& chart, int n)
    : ConfigValues(OpenIndexed(chart, "Chartgroup", n)) {
  // Opening a group can write to the configuration: when style sections exist, their number
  // replaces the stored count, so a stored 3 beside five sections becomes 5. With no such sections
  // the stored count stays.
  const int sections = Section().NumSubSections("ChartStyle");
  if (sections > 0) WriteInt("NumChartStyle", sections);
}

namespace {
// The stored count, checked: negative reads as 0, an unbelievable one as the
// number of style sections there are.
int CheckedStyleCount(int stored, int sections) {
  if (stored < 0) return 0;
  return stored > chartlayer::kMaxStoredStyles ? sections : stored;
}
}  // namespace

int ConfigDataChartGroup::GetNumChartStyles() const {
  const int sections = Section().NumSubSections("ChartStyle");
  return CheckedStyleCount(ReadInt("NumChartStyle", sections), sections);
}

// Raises the count but never lowers it: with 5 stored, asking for 3 writes 5 again. Styles can
// thus not be dropped through this setter.
void ConfigDataChartGroup::SetNumChartStyles(int n) {
  const int stored = CheckedStyleCount(ReadInt("NumChartStyle", 0), Section().NumSubSections("ChartStyle"));
  WriteInt("NumChartStyle", n > stored ? n : stored);
}

// Hands out style n, counting from 1, and makes what is missing, so even a caller that only wants
// to read can enlarge the configuration. The map holds each style by pointer, so a returned
// reference stays valid while further styles are added.
ChartStyle& ConfigDataChartGroup::GetChartStyle(int n) {
  if (n < 1) throw OutOfRange(chartlayer::kStyleIndexOutOfRange);
  auto found = m_styles.find(n);
  if (found != m_styles.end()) return *found->second;
  // Raises the stored count to cover n before OpenIndexed makes the sections. With two sections
  // and a count of 2, asking for style 4 stores 4 and then makes sections 3 and 4.
  if (!Section().HasSection("ChartStyle", n) || n > GetNumChartStyles()) SetNumChartStyles(n);
  auto style = std::make_unique<ConfigDataChartStyle>(OpenIndexed(Section(), "ChartStyle", n), 1);
  ChartStyle& result = *style;
  m_styles.emplace(n, std::move(style));
  return result;
}

void ConfigDataChartGroup::CopyFrom(const ChartGroup& other, bool skip) {
  if (skip || &other == this) return;
  ChartGroup& o = const_cast<ChartGroup&>(other);
  const int n = o.GetNumChartStyles();
  const int count = GetNumChartStyles();
  const int type = o.GetChartType();
  // Styles beyond the source's count are kept as they were, since the loop stops at n and the
  // stored count is never lowered.
  for (int i = 1; i <= n; ++i) {
    const ChartStyle& source = o.GetChartStyle(i);
    ChartStyle& target = GetChartStyle(i);
    // Types 0, 4, 5 and 6 take both halves of a style. Of the rest, type 2 takes the fill alone,
    // and any other, 1 or 3 for instance, takes line and symbol alone; the half left out keeps its
    // stored values.
    if (type == 0 || type == 4 || type == 5 || type == 6) {
      target.CopyFrom(source, true);
      target.CopyFrom(source, false);
    } else {
      target.CopyFrom(source, type != 2);
    }
  }
  if (count < n) SetNumChartStyles(n);
}

void ConfigDataChartGroup::Unmap(int, int, int*, int*) { ConfigChartNotApplicable(); }
Labels& ConfigDataChartGroup::GetSeriesLabels() { ConfigChartNotApplicable(); }
Labels& ConfigDataChartGroup::GetPointLabels() { ConfigChartNotApplicable(); }
Data& ConfigDataChartGroup::GetData() { ConfigChartNotApplicable(); }
void ConfigDataChartGroup::SetChartType(int) { ConfigChartNotApplicable(); }
void ConfigDataChartGroup::SetGroupOption(int) { ConfigChartNotApplicable(); }
int ConfigDataChartGroup::Map(int, int, double*, double*) { ConfigChartNotApplicable(); }
int ConfigDataChartGroup::Pick(int, int, int, PickResult*) { ConfigChartNotApplicable(); }
int ConfigDataChartGroup::FindPointsNear(int, int, int, std::vector<PickResult>*) { ConfigChartNotApplicable(); }
int ConfigDataChartGroup::GetRegion(int, int) { ConfigChartNotApplicable(); }
ChartStyle& ConfigDataChartGroup::GetPointStyle(int, int) { ConfigChartNotApplicable(); }
ChartStyle& ConfigDataChartGroup::SetPointStyle(int, int, const ChartStyle&, int) { ConfigChartNotApplicable(); }

// ---- The 3D group -----------------------------------------------------------

namespace {
[[noreturn]] void ConfigGroup3DNotApplicable() { ConfigNotApplicable("ConfigDataChart3DGroup: Not applicable"); }
}  // namespace

// Opens two sections: its own, which holds the contour and the style sections, and the first
// Chartgroup, which holds the number of styles. A ConfigDataChartGroup for group 1 uses that same
// NumChartStyle key, so a change to how one class handles the count reaches the other.
ConfigDataChart3DGroup::ConfigDataChart3DGroup(const ConfigurationSection& chart)
    : ConfigValues(Open(chart, "Chart3DGroup")), m_group1(OpenIndexed(chart, "Chartgroup", 1)),
      m_contour(std::make_unique<ConfigDataContour>(Section())) {}

ConfigDataChart3DGroup::~ConfigDataChart3DGroup() = default;

// A missing count reads as 0 here even when style sections exist, where the 2D group would fall
// back to the number of sections.
int ConfigDataChart3DGroup::GetNumChartStyles() const {
  int value = 0;
  return m_group1->ReadInt("NumChartStyle", value) ? CheckedStyleCount(value, Section().NumSubSections("ChartStyle"))
                                                   : 0;
}

void ConfigDataChart3DGroup::SetNumChartStyles(int n) {
  const int stored = GetNumChartStyles();
  m_group1->WriteInt("NumChartStyle", n > stored ? n : stored);
}

// Works like the 2D version, but raises the count before looking in the map, so a style already
// handed out is covered again if the shared count has since become smaller than n.
ChartStyle& ConfigDataChart3DGroup::GetChartStyle(int n) {
  if (n < 1) throw OutOfRange(chartlayer::kStyleIndexOutOfRange);
  if (n > GetNumChartStyles()) SetNumChartStyles(n);
  auto found = m_styles.find(n);
  if (found != m_styles.end()) return *found->second;
  if (!Section().HasSection("ChartStyle", n)) SetNumChartStyles(n);
  auto style = std::make_unique<ConfigDataChartStyle>(OpenIndexed(Section(), "ChartStyle", n), 2);
  ChartStyle& result = *style;
  m_styles.emplace(n, std::move(style));
  return result;
}

Contour& ConfigDataChart3DGroup::GetContour() { return *m_contour; }

void ConfigDataChart3DGroup::CopyFrom(const Chart3DGroup& other) {
  if (&other == this) return;
  Chart3DGroup& o = const_cast<Chart3DGroup&>(other);
  m_contour->CopyFrom(o.GetContour());
  // Styles are copied for type 2 only, and of them just line and symbol; other types get the
  // contour alone. The source must answer GetChartType, which ConfigDataChart3DGroup itself
  // refuses.
  if (o.GetChartType() == 2) {
    const int n = o.GetNumChartStyles();
    for (int i = 1; i <= n; ++i) GetChartStyle(i).CopyFrom(o.GetChartStyle(i), true);
  }
}

void ConfigDataChart3DGroup::Unmap(int, int, int, int[2]) { ConfigGroup3DNotApplicable(); }
int ConfigDataChart3DGroup::GetChartType() const { ConfigGroup3DNotApplicable(); }
Labels& ConfigDataChart3DGroup::GetPointLabels() { ConfigGroup3DNotApplicable(); }
Data3D& ConfigDataChart3DGroup::GetGridData() { ConfigGroup3DNotApplicable(); }
int ConfigDataChart3DGroup::GetRegion(const POINT&) { ConfigGroup3DNotApplicable(); }
Labels& ConfigDataChart3DGroup::GetSeriesLabels() { ConfigGroup3DNotApplicable(); }
void ConfigDataChart3DGroup::SetChartType(int) { ConfigGroup3DNotApplicable(); }
int ConfigDataChart3DGroup::Map(const POINT&, double*, double*, double*) { ConfigGroup3DNotApplicable(); }
int ConfigDataChart3DGroup::Pick(const POINT&, int*, int*, int*) { ConfigGroup3DNotApplicable(); }
bool ConfigDataChart3DGroup::Unpick(int, int, POINT*) { ConfigGroup3DNotApplicable(); }
Data3D& ConfigDataChart3DGroup::GetPointData() { ConfigGroup3DNotApplicable(); }
Elevation& ConfigDataChart3DGroup::GetElevation() { ConfigGroup3DNotApplicable(); }

// ---- Axes -------------------------------------------------------------------

ConfigDataAxis::ConfigDataAxis(const ConfigurationSection& area, const char* name, int areaKind)
    : ConfigValues(Open(area, name)), m_areaKind(areaKind), m_font(Section(), "Font"), m_gridLine(Section()),
      m_annotationFont(Section(), "AnnotationFont"), m_titleFont(Section(), "TitleFont") {}

// Method 2 has a key of its own and every other method shares the text key. CopyFrom relies on
// this when it copies methods 2 and 0 to cover both.
double ConfigDataAxis::GetAnnotationRotation(int method) const {
  return ReadReal(method == 2 ? "ValueAnnotationRotation" : "TextAnnotationRotation", 0.0);
}

void ConfigDataAxis::SetAnnotationRotation(int method, double degrees) {
  WriteReal(method == 2 ? "ValueAnnotationRotation" : "TextAnnotationRotation", degrees);
}

// Setting a spacing also switches the default spacing off, so the two keys agree; write the
// spacing through this method and not through its key alone.
void ConfigDataAxis::SetGridLineSpacing(double spacing) {
  WriteReal("GridLineSpacing", spacing);
  WriteFlag("GridDefaultSpacing", false);
}

// Leaves the caller's value alone when none is stored, so preset it. The returned placement is 0
// when its key is missing.
int ConfigDataAxis::GetOriginPlacement(double* originValue) const {
  if (originValue) {
    double value = 0.0;
    if (Section().ReadDouble("OriginPlacementValue", value)) *originValue = value;
  }
  return ReadInt("OriginPlacement", 0);
}

// The value is written for placement 4 only. An earlier value stays stored under other placements
// and GetOriginPlacement still delivers it, so look at the returned placement before using it.
void ConfigDataAxis::SetOriginPlacement(int placement, double value) {
  if (placement == 4) WriteReal("OriginPlacementValue", value);
  WriteInt("OriginPlacement", placement);
}

// Kind 0 is the annotation font and 1 the title font; any other kind, 2 included, gives the
// general one.
Font& ConfigDataAxis::GetFont(int kind) {
  if (kind == 0) return m_annotationFont;
  if (kind == 1) return m_titleFont;
  return m_font;
}

int ConfigDataAxis::GetAnnotationFont3DType() const {
  return ReadFont3DType("AnnotationFont3DType", Font3DTypeEnum::RomanSimplex);
}

// Stored by name and not by number. ReadFont3DType checks against the same ToString, so renaming a
// type there makes names already stored read as 0.
void ConfigDataAxis::SetAnnotationFont3DType(int type) {
  WriteText("AnnotationFont3DType", Font3DTypeEnum::ToString(type));
}

int ConfigDataAxis::GetTitleFont3DType() const {
  return ReadFont3DType("TitleFont3DType", Font3DTypeEnum::RomanSimplex);
}

void ConfigDataAxis::SetTitleFont3DType(int type) { WriteText("TitleFont3DType", Font3DTypeEnum::ToString(type)); }

// Limits, ticks, precision, number spacing, value labels and the title text are refused, so
// CopyFrom must not set them on this object.
RECT* ConfigDataAxis::GetRect(RECT*) { ConfigChartNotApplicable(); }
double ConfigDataAxis::GetDataMin() const { ConfigChartNotApplicable(); }
double ConfigDataAxis::GetDataMax() const { ConfigChartNotApplicable(); }
double ConfigDataAxis::GetMin() const { ConfigChartNotApplicable(); }
double ConfigDataAxis::GetMax() const { ConfigChartNotApplicable(); }
bool ConfigDataAxis::IsTickDefault() const { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetUseTickDefault() { ConfigChartNotApplicable(); }
double ConfigDataAxis::GetTickSpacing() const { ConfigChartNotApplicable(); }
ValueFormat ConfigDataAxis::GetValueFormat() const { ConfigChartNotApplicable(); }
ValueLabels& ConfigDataAxis::GetValueLabels() { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetDataMin(double) { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetDataMax(double) { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetMin(double) { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetMax(double) { ConfigChartNotApplicable(); }
int ConfigDataAxis::GetPrecision() const { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetPrecision(int) { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetDefaultPrecision() { ConfigChartNotApplicable(); }
bool ConfigDataAxis::IsDefaultPrecision() const { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetAnnotationFlag(bool) { ConfigChartNotApplicable(); }
bool ConfigDataAxis::GetAnnotationFlag() const { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetDefaultNumberSpacing() { ConfigChartNotApplicable(); }
bool ConfigDataAxis::IsDefaultNumberSpacing() const { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetTickSpacing(double) { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetNumberSpacing(double) { ConfigChartNotApplicable(); }
double ConfigDataAxis::GetNumberSpacing() const { ConfigChartNotApplicable(); }
void ConfigDataAxis::SetTitle(const char*) { ConfigChartNotApplicable(); }
// It reads the axis's own format first, which is refused.
void ConfigDataAxis::SetValueFormat(const ValueFormat&) { ConfigChartNotApplicable(); }
TimeScale ConfigDataAxis::GetTimeScale() const { throw RuntimeError("XrtChart3DAxis::GetTimeScale"); }
void ConfigDataAxis::SetTimeScale(const TimeScale&) { throw RuntimeError("XrtChart3DAxis::GetTimeScale"); }

void ConfigDataAxis::CopyFrom(const Axis& other) {
  if (&other == this) return;
  Axis& o = const_cast<Axis&>(other);
  // A source with font 2 supplies that one alone. Without it the annotation and title fonts are
  // copied, each only if the source has it; fonts not copied keep what is stored.
  if (o.HasFont(2)) {
    m_font.CopyFrom(o.GetFont(2));
  } else {
    if (o.HasFont(0)) m_annotationFont.CopyFrom(o.GetFont(0));
    if (o.HasFont(1)) m_titleFont.CopyFrom(o.GetFont(1));
  }
  // Dimension 2 means a 3D chart, as in ConfigDataChart's constructor. Such an axis takes its grid
  // lines and 3D font settings and returns before the settings meant for 2D axes.
  if (o.GetDimension() == 2) {
    m_gridLine.CopyFrom(o.GetGridLines());
    SetShowGridLines(o.IsShowGridLines());
    SetAnnotationFontSize(o.GetAnnotationFontSize());
    SetAnnotationFont3DType(o.GetAnnotationFont3DType());
    SetTitleFontSize(o.GetTitleFontSize());
    SetTitleFont3DType(o.GetTitleFont3DType());
    return;
  }
  SetVisible(o.IsVisible());
  SetTitleRotation(o.GetTitleRotation());
  SetTitleVisible(o.IsTitleVisible());
  SetAnnotationMethod(o.GetAnnotationMethod());
  // Both rotations are copied whichever annotation method is current, so a later switch of method
  // finds its own angle.
  SetAnnotationRotation(2, o.GetAnnotationRotation(2));
  SetAnnotationRotation(0, o.GetAnnotationRotation(0));
  // Type 5 takes the multiplier in place of the grid lines; grid line settings already stored for
  // it stay as they were.
  if (o.GetAxisType() == 5) {
    SetMultiplier(o.GetMultiplier());
    return;
  }
  m_gridLine.CopyFrom(o.GetGridLines());
  SetShowGridLines(o.IsShowGridLines());
}

// ---- 2D area ----------------------------------------------------------------

ConfigDataChartArea::ConfigDataChartArea(const ConfigurationSection& chart, int areaKind)
    : ConfigValues(Open(chart, "ChartArea")), m_areaKind(areaKind) {}

ConfigDataChartArea::~ConfigDataChartArea() = default;

RECT* ConfigDataChartArea::GetRect(RECT*) { ConfigChartNotApplicable(); }
void ConfigDataChartArea::SetVisible(bool) { ConfigChartNotApplicable(); }
Marker* ConfigDataChartArea::GetMarker(bool) { ConfigChartNotApplicable(); }
bool* ConfigDataChartArea::GetAreaSwitches(bool[3]) const { ConfigChartNotApplicable(); }
void ConfigDataChartArea::SetAreaSwitches(const bool[3]) { ConfigChartNotApplicable(); }
RECT* ConfigDataChartArea::GetPlotAreaRect(RECT*) { ConfigChartNotApplicable(); }

// Axes are made when first asked for, which also opens their sections. Kinds 1, 2 and 5 exist
// here; any other raises an error, so slot and name are always set once the switch is passed.
Axis& ConfigDataChartArea::GetAxis(int kind) {
  std::unique_ptr<ConfigDataAxis>* slot = nullptr;
  const char* name = nullptr;
  switch (kind) {
    case 1: slot = &m_x, name = "X"; break;
    case 2: slot = &m_y, name = "Y"; break;
    case 5: slot = &m_y2, name = "Y2"; break;
    default: ConfigChartNotApplicable();
  }
  if (!*slot) *slot = std::make_unique<ConfigDataAxis>(Section(), name, m_areaKind);
  return **slot;
}

// Made on first use and kept, so the reference stays good for the life of the area. The border,
// plot area interior and alarm zones below work the same way.
Interior& ConfigDataChartArea::GetInterior() {
  if (!m_interior) m_interior = std::make_unique<ConfigDataInterior>(Section(), "Interior");
  return *m_interior;
}

Border& ConfigDataChartArea::GetBorder() {
  if (!m_border) m_border = std::make_unique<ConfigDataBorder>(Section());
  return *m_border;
}

Interior& ConfigDataChartArea::GetPlotAreaInterior() {
  if (!m_plotAreaInterior) m_plotAreaInterior = std::make_unique<ConfigDataInterior>(Section(), "PlotAreaInterior");
  return *m_plotAreaInterior;
}

AlarmZones& ConfigDataChartArea::GetAlarmZones() {
  if (!m_zones) m_zones = std::make_unique<ConfigAlarmZones>(Section());
  return *m_zones;
}

// Only fields with a stored key are overwritten, so the caller's settings serve as defaults. Any
// type other than 0 becomes 1, on writing as well.
void ConfigDataChartArea::GetBubbleSettings(BubbleSettings* out) const {
  if (!out) return;
  double value = 0.0;
  if (Section().ReadDouble("BubbleMin", value)) out->minimumSize = value;
  if (Section().ReadDouble("BubbleMax", value)) out->maximumSize = value;
  int type = 0;
  if (Section().ReadInt("BubbleType", type)) out->type = type != 0 ? 1 : 0;
}

void ConfigDataChartArea::SetBubbleSettings(const BubbleSettings& settings) {
  WriteReal("BubbleMin", settings.minimumSize);
  WriteReal("BubbleMax", settings.maximumSize);
  WriteInt("BubbleType", settings.type != 0 ? 1 : 0);
}

void ConfigDataChartArea::SetBarSettings(int overlap, int clusterWidth) {
  WriteInt("BarOverlap", overlap);
  WriteInt("BarClusterWidth", clusterWidth);
}

void ConfigDataChartArea::GetBarSettings(int* overlap, int* clusterWidth) const {
  int value = 0;
  if (overlap && Section().ReadInt("BarOverlap", value)) *overlap = value;
  if (clusterWidth && Section().ReadInt("BarClusterWidth", value)) *clusterWidth = value;
}

// Any of the pointers may be null. Edges without a stored key stay as the caller set them, but the
// flags are always assigned: a missing flag is true, and a stored one is true only if it is 1.
void ConfigDataChartArea::GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                                     bool* bottomDefault) const {
  int value = 0;
  if (margins) {
    if (Section().ReadInt("LeftMargin", value)) margins->left = value;
    if (Section().ReadInt("RightMargin", value)) margins->right = value;
    if (Section().ReadInt("TopMargin", value)) margins->top = value;
    if (Section().ReadInt("BottomMargin", value)) margins->bottom = value;
  }
  if (leftDefault) *leftDefault = ReadFlagOne("LeftDefaultMargin", true);
  if (rightDefault) *rightDefault = ReadFlagOne("RightDefaultMargin", true);
  if (topDefault) *topDefault = ReadFlagOne("TopDefaultMargin", true);
  if (bottomDefault) *bottomDefault = ReadFlagOne("BottomDefaultMargin", true);
}

void ConfigDataChartArea::SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                                     bool bottomDefault) {
  WriteInt("LeftMargin", margins.left);
  WriteInt("RightMargin", margins.right);
  WriteInt("TopMargin", margins.top);
  WriteInt("BottomMargin", margins.bottom);
  WriteFlag("LeftDefaultMargin", leftDefault);
  WriteFlag("RightDefaultMargin", rightDefault);
  WriteFlag("TopDefaultMargin", topDefault);
  WriteFlag("BottomDefaultMargin", bottomDefault);
}

void ConfigDataChartArea::CopyFrom(const Chart2DArea& other) {
  if (&other == this) return;
  Chart2DArea& o = const_cast<Chart2DArea&>(other);
  GetBorder().CopyFrom(o.GetBorder());
  GetInterior().CopyFrom(o.GetInterior());
  GetAxis(1).CopyFrom(o.GetAxis(1));
  GetAxis(2).CopyFrom(o.GetAxis(2));
  GetAxis(5).CopyFrom(o.GetAxis(5));
  GetPlotAreaInterior().CopyFrom(o.GetPlotAreaInterior());
  GetAlarmZones().CopyFrom(o.GetAlarmZones());
  SetBoxed(o.IsBoxed());
  // These presets stand when the source leaves a value alone, as ConfigDataChartArea does for
  // missing keys; 0 and 75 are then what gets written.
  int overlap = 0, clusterWidth = 75;
  o.GetBarSettings(&overlap, &clusterWidth);
  SetBarSettings(overlap, clusterWidth);
  RECT margins{0, 0, 0, 0};
  bool left = true, right = true, top = true, bottom = true;
  o.GetMargins(&margins, &left, &right, &top, &bottom);
  SetMargins(margins, left, right, top, bottom);
  BubbleSettings bubble;
  o.GetBubbleSettings(&bubble);
  SetBubbleSettings(bubble);
  SetShowOutlines(o.GetShowOutlines());
}

// ---- 3D area ----------------------------------------------------------------

namespace {
[[noreturn]] void ConfigArea3DNotApplicable() { ConfigNotApplicable("ConfigDataChart3DArea: Not applicable"); }
}  // namespace

// The base is built first, so Section() already refers to ChartArea when the parts open their own
// sections under it. All parts are made at once, where the 2D area waits until they are asked for.
ConfigDataChart3DArea::ConfigDataChart3DArea(const ConfigurationSection& chart)
    : ConfigValues(Open(chart, "ChartArea")), m_border(Section()), m_interior(Section(), "Interior"),
      m_x(Section(), "Axis3DX", 1), m_y(Section(), "Axis3DY", 2), m_z(Section(), "Axis3DZ", 3),
      m_cube(std::make_unique<ConfigDataPlotCube>(Section())) {}

ConfigDataChart3DArea::~ConfigDataChart3DArea() = default;

RECT* ConfigDataChart3DArea::GetRect(RECT*) { ConfigArea3DNotApplicable(); }
bool ConfigDataChart3DArea::IsVisible() { ConfigArea3DNotApplicable(); }
void ConfigDataChart3DArea::SetVisible(bool) { ConfigArea3DNotApplicable(); }
Bar3D& ConfigDataChart3DArea::GetBar() { throw RuntimeError("ConfigDataChart3DArea::GetBar"); }
PlotCube& ConfigDataChart3DArea::GetPlotCube() { return *m_cube; }

// Kind 5, valid in the 2D area, raises an error here. The default branch does not return, so
// nothing is needed after the switch.
Axis& ConfigDataChart3DArea::GetAxis(int kind) {
  switch (kind) {
    case 1: return m_x;
    case 2: return m_y;
    case 3: return m_z;
    default: ConfigChartNotApplicable();
  }
}

// A missing key yields -99.0, which marks the value as not set and overwrites what the caller had,
// unlike the bar and bubble getters of the 2D area. A null pointer is handed back as it is.
View3D* ConfigDataChart3DArea::GetView(View3D* out) const {
  if (!out) return out;
  out->perspective = ReadReal("Perspective", -99.0);
  out->rotationX = ReadReal("XRotation", -99.0);
  out->rotationY = ReadReal("YRotation", -99.0);
  out->rotationZ = ReadReal("ZRotation", -99.0);
  return out;
}

void ConfigDataChart3DArea::SetView(const View3D& view) {
  WriteReal("Perspective", view.perspective);
  WriteReal("XRotation", view.rotationX);
  WriteReal("YRotation", view.rotationY);
  WriteReal("ZRotation", view.rotationZ);
}

void ConfigDataChart3DArea::CopyFrom(const Chart3DArea& other) {
  if (&other == this) return;
  Chart3DArea& o = const_cast<Chart3DArea&>(other);
  m_border.CopyFrom(o.GetBorder());
  m_interior.CopyFrom(o.GetInterior());
  m_x.CopyFrom(o.GetAxis(1));
  m_y.CopyFrom(o.GetAxis(2));
  m_z.CopyFrom(o.GetAxis(3));
  m_cube->CopyFrom(o.GetPlotCube());
  View3D view;
  o.GetView(&view);
  // A perspective of -99.0 stands for a source without a stored view; this section's own view is
  // then kept.
  if (view.perspective != -99.0) SetView(view);
}

// ---- The chart --------------------------------------------------------------

ConfigDataChart::ConfigDataChart(const ConfigurationSection& section, int kind, int areaKind)
    : ConfigValues(section.Copy()), m_kind(kind), m_areaKind(areaKind) {
  m_border = std::make_unique<ConfigDataBorder>(Section());
  m_header = std::make_unique<ConfigDataTitle>(Section(), "Header");
  m_footer = std::make_unique<ConfigDataTitle>(Section(), "Footer");
  m_interior = std::make_unique<ConfigDataInterior>(Section(), "Interior");
  m_area = std::make_unique<ConfigDataChartArea>(Section(), areaKind);
  // The 2D area is made for every kind, the 3D parts only for kind 2. Their accessors test the
  // pointers and not m_kind, which CopyFrom can change later without adding or removing parts.
  if (kind == 2) {
    m_area3D = std::make_unique<ConfigDataChart3DArea>(Section());
    m_labels3D = std::make_unique<ConfigDataChart3DLabels>(Section());
    m_group3D = std::make_unique<ConfigDataChart3DGroup>(Section());
  }
  m_legend = std::make_unique<ConfigDataLegend>(Section());
}

ConfigDataChart::~ConfigDataChart() = default;

// The copy is built from the section and not from the part objects, and belongs to the caller. It
// uses the present m_kind, so a chart made with kind 1 that has since copied a source of dimension
// 2 clones into one with 3D parts.
ConfigDataChart* ConfigDataChart::Clone() const { return new ConfigDataChart(Section(), m_kind, m_areaKind); }

RECT* ConfigDataChart::GetRect(RECT*) { ConfigChartNotApplicable(); }
bool ConfigDataChart::IsVisible() { ConfigChartNotApplicable(); }
void ConfigDataChart::SetVisible(bool) { ConfigChartNotApplicable(); }
bool ConfigDataChart::CopyToClipboard(int) { ConfigChartNotApplicable(); }
int ConfigDataChart::DrawToDC(HDC, int, int, int, int, int) { ConfigChartNotApplicable(); }
Actions& ConfigDataChart::GetActions() { ConfigChartNotApplicable(); }
ChartArea& ConfigDataChart::GetChartArea() { ConfigChartNotApplicable(); }
HWND ConfigDataChart::GetWindow() { ConfigChartNotApplicable(); }
void ConfigDataChart::GetLayout(RECT*, bool*, bool*, bool*, bool*) const { ConfigChartNotApplicable(); }
void ConfigDataChart::SetLayout(const RECT&, bool, bool, bool, bool) { ConfigChartNotApplicable(); }
bool ConfigDataChart::GetRepaint() const { ConfigChartNotApplicable(); }
void ConfigDataChart::Print() { ConfigChartNotApplicable(); }
void ConfigDataChart::Redraw() { ConfigChartNotApplicable(); }
bool ConfigDataChart::SaveImage(const char*) { ConfigChartNotApplicable(); }
void ConfigDataChart::SetRect(const RECT&) { ConfigChartNotApplicable(); }
void ConfigDataChart::Reserved36(int) { ConfigChartNotApplicable(); }
void ConfigDataChart::SetRepaint(bool) { ConfigChartNotApplicable(); }

Chart3DArea& ConfigDataChart::GetChart3DArea() {
  if (!m_area3D) ConfigChartNotApplicable();
  return *m_area3D;
}

Chart3DGroup& ConfigDataChart::GetChart3DGroup() {
  if (!m_group3D) ConfigChartNotApplicable();
  return *m_group3D;
}

Chart3DLabels& ConfigDataChart::GetChart3DLabels() {
  if (!m_labels3D) ConfigChartNotApplicable();
  return *m_labels3D;
}

ChartGroup& ConfigDataChart::GetChartGroup(int n) {
  // Any n other than 1 means the second group, so 0 and 3 do too. The group is made on first use,
  // which can add its section and rewrite its stored style count.
  std::unique_ptr<ConfigDataChartGroup>& group = n == 1 ? m_group1 : m_group2;
  if (!group) group = std::make_unique<ConfigDataChartGroup>(Section(), n == 1 ? 1 : 2);
  return *group;
}

ChartLabels& ConfigDataChart::GetChartLabels() {
  if (!m_labels) m_labels = std::make_unique<ConfigDataChartLabels>(Section());
  return *m_labels;
}

void ConfigDataChart::CopyFrom(const Chart& other, bool flag) {
  if (&other == this) return;
  Chart& o = other.Self();
  m_border->CopyFrom(o.GetBorder());
  m_header->CopyFrom(o.GetHeader());
  m_footer->CopyFrom(o.GetFooter());
  m_interior->CopyFrom(o.GetInterior());
  m_kind = o.GetDimension();
  m_legend->CopyFrom(o.GetLegend());
  // Kinds other than 0 and 1 take this branch and return, so the 2D groups, area and labels keep
  // what is stored, and flag has no effect.
  if (m_kind != 0 && m_kind != 1) {
    SetUseTrueType(o.GetUseTrueType());
    // A chart made for 2D has no 3D parts to copy into.
    if (m_group3D) m_group3D->CopyFrom(o.GetChart3DGroup());
    if (m_area3D) m_area3D->CopyFrom(o.GetChart3DArea());
    if (m_labels3D) m_labels3D->CopyFrom(o.GetChart3DLabels());
    return;
  }
  // The flag becomes the group's skip argument: true leaves the stored styles of both groups alone
  // while the area and labels are still handled.
  GetChartGroup(1).CopyFrom(o.GetChartGroup(1), flag);
  m_area->CopyFrom(o.GetChart2DArea());
  // Tested first because GetChartLabels makes the part on demand; a source without a default label
  // leaves this chart's labels untouched.
  if (o.GetChartLabels().HasDefaultLabel()) GetChartLabels().CopyFrom(o.GetChartLabels());
  GetChartGroup(2).CopyFrom(o.GetChartGroup(2), flag);
}
