/*
 * Keeps the default looks of chart labels, 3D labels, contours, the plot cube and alarm zones in
 * configuration sections, behind the same interfaces that live chart objects offer. Each object
 * opens a named section under its owner's, and its border, interior and font parts are built on
 * that section in turn. Data moves through CopyFrom or the SetDefault methods, which read a source
 * through its getters and pass the values to this object's own setters, and back out through the
 * ApplyDefault methods. The lists hold a single default entry plus a flag that marks it as set, so
 * operations on individual entries throw instead. Limit line styles are simpler: they save and
 * load themselves as keys that carry the line's name.
 */
#include "plot/chart/ConfigDataLabels.h"

#include "plot/chart/ChartMessages.h"
#include "plot/views/NamedColors.h"

using configchart::Open;

namespace {
// Being [[noreturn]], this lets methods with a return type consist of the refusal alone, with no
// dummy return value. The wrappers further down keep the attribute for the same reason.
[[noreturn]] void Refuse(const char* message) { throw RuntimeError(message); }
}  // namespace

// ---- ConfigDataChartLabelImp ------------------------------------------------

ConfigDataChartLabelImp::ConfigDataChartLabelImp(const ConfigurationSection& owner, const char* name)
    : ConfigValues(Open(owner, name)) {
  // The parts are built on Section(), so this may run only once the ConfigValues base holds its
  // section. Both constructors share it, which gives a clone the same parts as an opened label.
  MakeParts();
}

ConfigDataChartLabelImp::ConfigDataChartLabelImp(ConfigurationSection* own) : ConfigValues(own) { MakeParts(); }

void ConfigDataChartLabelImp::MakeParts() {
  m_border = std::make_unique<ConfigDataBorder>(Section());
  m_interior = std::make_unique<ConfigDataInterior>(Section(), "Interior");
  m_font = std::make_unique<ConfigDataFont>(Section(), "Font");
}

// The clone's border, interior and font are built anew on the copied section rather than shared
// with this label. The caller receives a raw pointer to a new object.
ConfigDataChartLabelImp* ConfigDataChartLabelImp::Clone() const { return new ConfigDataChartLabelImp(Section().Copy()); }

// These refusals name the null interior, as stored plots have always seen them.
RECT* ConfigDataChartLabelImp::GetRect(RECT*) { Refuse("DummyInterior: Not applicable"); }
void ConfigDataChartLabelImp::SetVisible(bool) { Refuse("DummyInterior: Not applicable"); }
void ConfigDataChartLabelImp::GetLabelAttachment() { Refuse("DummyInterior: Not applicable"); }
void ConfigDataChartLabelImp::SetRepaint(bool) { Refuse("DummyInterior: Not applicable"); }
bool ConfigDataChartLabelImp::IsValid() const { Refuse("ConfigDataChartLabelImp: Not applicable"); }

// Unlike the refusals above, asking for the attach position is answered, with fixed values. Either
// pointer may be null and is then skipped.
void ConfigDataChartLabelImp::GetAttachPixel(int* x, int* y) const {
  if (x) *x = -1;
  if (y) *y = -1;
}

float* ConfigDataChartLabelImp::GetAttachCoord(float* x, float* y) const {
  if (x) *x = -99.0f;
  if (y) *y = -99.0f;
  // Hands back the caller's own x pointer, so the result is null when x was null.
  return x;
}

// Reads through the general label interface, so the source need not be stored in a configuration
// itself. A label without a 2D implementation, or one that shares this implementation, changes
// nothing.
void ConfigDataChartLabelImp::CopyFrom(const Chart2DLabel& other) {
  const Chart2DLabelImp* source = other.Get2DImp();
  if (!source || source == this) return;
  SetAnchor(source->GetAnchor());
  SetOffset(source->GetOffset());
  SetRotation(source->GetRotation());
  SetAdjust(source->GetAdjust());
  m_border->CopyFrom(source->GetBorder());
  m_font->CopyFrom(source->GetFont());
  m_interior->CopyFrom(source->GetInterior());
  SetConnected(source->IsConnected());
}

// ---- ConfigDataChartLabels --------------------------------------------------

namespace {
[[noreturn]] void LabelsNotApplicable() { Refuse("ConfigDataChartLabels: Not applicable"); }
}  // namespace

// The list's section and the default label's section are both opened directly under the chart, so
// they are siblings and not nested. The name "DefaultLabel" serves twice: as that section's name
// and as the key of the list's flag.
ConfigDataChartLabels::ConfigDataChartLabels(const ConfigurationSection& chart)
    : ConfigValues(Open(chart, "ChartLabels")), m_default(new ConfigDataChartLabelImp(chart, "DefaultLabel")) {}

void ConfigDataChartLabels::SetDefaultLabel(const Chart2DLabel& label) {
  m_default.Get2DImp()->CopyFrom(label);
  // Written even when CopyFrom returned early, for example because the caller passed the list's
  // own default label after editing it in place.
  WriteFlag("DefaultLabel", true);
}

void ConfigDataChartLabels::ApplyDefaultLabel(Chart2DLabel& label) const {
  // Throws while no default is marked as set, so callers have to ask HasDefaultLabel() first.
  if (!HasDefaultLabel()) LabelsNotApplicable();
  Chart2DLabel::Chart2DLabelImp* target = label.Get2DImp();
  const Chart2DLabel::Chart2DLabelImp* source = m_default.Get2DImp();
  if (!target || target == source) return;
  // The same attributes as in ConfigDataChartLabelImp::CopyFrom, in the same order. An attribute
  // added to one list must be added to the other, or it is lost on either the way in or the way
  // out.
  target->SetAnchor(source->GetAnchor());
  target->SetOffset(source->GetOffset());
  target->SetRotation(source->GetRotation());
  target->SetAdjust(source->GetAdjust());
  target->GetBorder().CopyFrom(source->GetBorder());
  target->GetFont().CopyFrom(source->GetFont());
  target->GetInterior().CopyFrom(source->GetInterior());
  target->SetConnected(source->IsConnected());
}

void ConfigDataChartLabels::CopyFrom(const ChartLabels& other) {
  if (&other == this) return;
  if (other.HasDefaultLabel()) {
    WriteFlag("DefaultLabel", true);
    // Copied into the stored label: letting the other apply its default label
    // could swap in an implementation of its own and store nothing.
    m_default.Get2DImp()->CopyFrom(const_cast<ChartLabels&>(other).GetDefaultLabel());
  }
  // Copied whether or not the other list has a default label. Without one, this is the only value
  // that changes, and the flag and stored label stay as they were.
  SetUseSymbolColor(other.GetUseSymbolColor());
}

// The list stores no individual labels, so adding, counting, finding and removing them all throw.
Chart2DLabel ConfigDataChartLabels::AddLabel(const char*, bool) { LabelsNotApplicable(); }
int ConfigDataChartLabels::GetNumLabels() const { LabelsNotApplicable(); }
bool ConfigDataChartLabels::HasLabel(const char*) const { LabelsNotApplicable(); }
bool ConfigDataChartLabels::GetLabel(int, Chart2DLabel*) { LabelsNotApplicable(); }
int ConfigDataChartLabels::FindLabel(const char*, Chart2DLabel*) { LabelsNotApplicable(); }
bool ConfigDataChartLabels::FindLabel(ChartLabelFinder&, Chart2DLabel*) { LabelsNotApplicable(); }
void ConfigDataChartLabels::ForEach(ChartLabelFunctor&) { LabelsNotApplicable(); }
void ConfigDataChartLabels::RemoveLabel(int) { LabelsNotApplicable(); }
bool ConfigDataChartLabels::RemoveLabel(const char*) { LabelsNotApplicable(); }
void ConfigDataChartLabels::RemoveAll() { LabelsNotApplicable(); }
void ConfigDataChartLabels::RemoveIf(ChartLabelFinder&) { LabelsNotApplicable(); }
void ConfigDataChartLabels::RemoveDataPointLabels() { LabelsNotApplicable(); }
void ConfigDataChartLabels::RemoveLabelsOfSetsAbove(int) { LabelsNotApplicable(); }

// ---- ConfigDataChart3DLabel -------------------------------------------------

ConfigDataChart3DLabel::ConfigDataChart3DLabel(const ConfigurationSection& owner, const char* name)
    : ConfigValues(Open(owner, name)), m_border(Section()), m_interior(Section(), "Interior"),
      m_font(Section(), "Font") {}

void ConfigDataChart3DLabel::GetLabelAttachment() { Refuse("ConfigDataChart3DLabel: Not applicable"); }

// A key that is missing leaves its coordinate untouched, so whatever the caller put into out
// beforehand acts as the default. A null out is returned unchanged.
POINT* ConfigDataChart3DLabel::GetOffset(POINT* out) const {
  if (!out) return out;
  int value = 0;
  if (Section().ReadInt("OffsetX", value)) out->x = value;
  if (Section().ReadInt("OffsetY", value)) out->y = value;
  return out;
}

void ConfigDataChart3DLabel::SetOffset(const POINT& offset) {
  WriteInt("OffsetX", offset.x);
  WriteInt("OffsetY", offset.y);
}

// The type is stored as text through Font3DTypeEnum, not as a number, with RomanSimplex given as
// the default for reading.
int ConfigDataChart3DLabel::GetFont3DType() const {
  return ReadFont3DType("Font3DType", Font3DTypeEnum::RomanSimplex);
}

void ConfigDataChart3DLabel::SetFont3DType(int type) { WriteText("Font3DType", Font3DTypeEnum::ToString(type)); }

void ConfigDataChart3DLabel::CopyFrom(const Chart3DLabel& other) {
  const Chart3DLabelImp* source = other.Get3DImp();
  if (!source || source == this) return;
  m_border.CopyFrom(source->GetBorder());
  m_interior.CopyFrom(source->GetInterior());
  SetConnected(source->IsConnected());
  m_font.CopyFrom(source->GetFont());
  // Must be zeroed first, because GetOffset may leave coordinates unset. If the source stores just
  // OffsetX = 12, the offset becomes (12, 0) and both keys are written here.
  POINT offset{0, 0};
  source->GetOffset(&offset);
  SetOffset(offset);
}

// ---- ConfigDataChart3DLabels ------------------------------------------------

ConfigDataChart3DLabels::ConfigDataChart3DLabels(const ConfigurationSection& chart)
    : ConfigValues(Open(chart, "Chart3DLabels")), m_default(new ConfigDataChart3DLabel(chart, "Chart3DLabels")) {}

Chart3DLabel ConfigDataChart3DLabels::AddLabel() { Refuse("ConfigDataChart3DGroup: Not applicable"); }

void ConfigDataChart3DLabels::SetDefaultLabel(const Chart3DLabel& label) {
  // Passing the list's own default skips the copy but still sets the flag below.
  if (&label != &m_default) m_default.Get3DImp()->CopyFrom(label);
  // Marked as the 2D list marks it: a stored look that no load reads back
  // would be lost with the next save.
  WriteFlag("HasDefaultLabel", true);
}

// Does not consult the flag, unlike the 2D list, which throws when no default is set. A label
// without a 3D implementation is left alone.
void ConfigDataChart3DLabels::ApplyDefaultLabel(Chart3DLabel& label) const {
  if (label.Get3DImp() && &label != &m_default) label.Get3DImp()->CopyFrom(m_default);
}

// Here the other list does the copying, by applying its default to the label stored in this one.
// If it has no default, nothing is written, and an earlier look and its flag remain.
void ConfigDataChart3DLabels::CopyFrom(const Chart3DLabels& other) {
  if (&other == this) return;
  if (!other.HasDefaultLabel()) return;
  WriteFlag("HasDefaultLabel", true);
  other.ApplyDefaultLabel(m_default);
}

// ---- ConfigDataContour ------------------------------------------------------

namespace {
[[noreturn]] void ContourNotApplicable() { Refuse("ConfigDataContour: Not applicable"); }
}  // namespace

ConfigDataContour::ConfigDataContour(const ConfigurationSection& group) : ConfigValues(Open(group, "Contour")) {}

void ConfigDataContour::CopyFrom(const Contour& other) {
  if (&other == this) return;
  // A count of zero is not copied: if 10 levels are stored here and the other contour reports 0,
  // the 10 stay. The remaining settings are always taken over.
  if (other.GetNumLevels() > 0) SetNumLevels(other.GetNumLevels());
  SetContoured(other.IsContoured());
  SetZoned(other.IsZoned());
  SetZoneType(other.GetZoneType());
}

// Just the number of levels is kept, not their values or styles, so access to single levels
// throws.
ContourStyles& ConfigDataContour::GetContourStyles() { ContourNotApplicable(); }
int ConfigDataContour::AddLevel(double) { ContourNotApplicable(); }
double ConfigDataContour::GetLevel(int) const { ContourNotApplicable(); }
bool ConfigDataContour::IsDefaultLevels() const { ContourNotApplicable(); }
void ConfigDataContour::ClearLevels() { ContourNotApplicable(); }
bool ConfigDataContour::RemoveLevel(int) { ContourNotApplicable(); }
void ConfigDataContour::SetDefaultLevels() { ContourNotApplicable(); }

// ---- ConfigDataPlotCube -----------------------------------------------------

ConfigDataPlotCube::ConfigDataPlotCube(const ConfigurationSection& area)
    : ConfigValues(Open(area, "PlotCube")), m_interior(Section(), "Interior") {}

void ConfigDataPlotCube::CopyFrom(const PlotCube& other) {
  if (&other == this) return;
  // The scales exist once for each value of the contour flag, so three axes give six values to
  // copy.
  for (bool contour : {false, true}) {
    SetXScale(contour, other.GetXScale(contour));
    SetYScale(contour, other.GetYScale(contour));
    SetZScale(contour, other.GetZScale(contour));
  }
  // Of the interior, the background colour alone is carried over.
  m_interior.SetBackgroundColor(other.GetInterior().GetBackgroundColor());
  SetCeilContoured(other.IsCeilContoured());
  SetCeilZoned(other.IsCeilZoned());
  SetFloorContoured(other.IsFloorContoured());
  SetFloorZoned(other.IsFloorZoned());
}

// ---- ConfigAlarmZoneImp and ConfigAlarmZones --------------------------------

namespace {
[[noreturn]] void ZoneNotApplicable() { Refuse("ConfigAlarmZoneImp: Not applicable"); }
[[noreturn]] void ZonesNotApplicable() { Refuse("ConfigAlarmZones: Not applicable"); }
}  // namespace

// Works on a copy of the given section, whereas the constructor below opens a named section under
// its owner.
ConfigAlarmZoneImp::ConfigAlarmZoneImp(const ConfigurationSection& section)
    : ConfigValues(section.Copy()), m_font(Section(), "Font") {}

ConfigAlarmZoneImp::ConfigAlarmZoneImp(const ConfigurationSection& owner, const char* name)
    : ConfigValues(Open(owner, name)), m_font(Section(), "Font") {}

COLORREF ConfigAlarmZoneImp::GetLineColor() const { return ReadColor("LineColor", OvPlot::GetRGB(OvPlot::Black)); }
COLORREF ConfigAlarmZoneImp::GetFillColor() const { return ReadColor("FillColor", OvPlot::GetRGB(OvPlot::PaleGreen)); }
// A default zone describes appearance, so its name and its X and Y limits can be neither read nor
// set.
CString ConfigAlarmZoneImp::GetName() const { ZoneNotApplicable(); }
double ConfigAlarmZoneImp::GetXMin() const { ZoneNotApplicable(); }
double ConfigAlarmZoneImp::GetXMax() const { ZoneNotApplicable(); }
double ConfigAlarmZoneImp::GetYMin() const { ZoneNotApplicable(); }
double ConfigAlarmZoneImp::GetYMax() const { ZoneNotApplicable(); }
void ConfigAlarmZoneImp::SetName(const char*) { ZoneNotApplicable(); }
void ConfigAlarmZoneImp::SetXMin(double) { ZoneNotApplicable(); }
void ConfigAlarmZoneImp::SetXMax(double) { ZoneNotApplicable(); }
void ConfigAlarmZoneImp::SetYMin(double) { ZoneNotApplicable(); }
void ConfigAlarmZoneImp::SetYMax(double) { ZoneNotApplicable(); }

ConfigAlarmZones::ConfigAlarmZones(const ConfigurationSection& area)
    : ConfigValues(Open(area, "AlarmZones")), m_default(new ConfigAlarmZoneImp(Section(), "DefaultAlarmZone")) {}

void ConfigAlarmZones::SetDefaultZone(const AlarmZone& zone) {
  if (&zone != &m_default) {
    // Limited to the line colour, fill colour, fill style and font. Copying the name or limits as
    // well would throw, since ConfigAlarmZoneImp refuses those setters.
    m_default.SetLineColor(zone.GetLineColor());
    m_default.SetFillColor(zone.GetFillColor());
    m_default.SetFillStyle(zone.GetFillStyle());
    m_default.GetFont().CopyFrom(zone.GetFont());
  }
  // The flag's key is "DefaultLabel" although it marks a zone. CopyFrom clears the same key, so
  // the two must stay in step.
  WriteFlag("DefaultLabel", true);
}

void ConfigAlarmZones::ApplyDefaultZone(AlarmZone& zone) const {
  // Throws when no default zone is set, and this check comes before the one for the list's own
  // zone.
  if (!HasDefaultZone()) ZonesNotApplicable();
  if (&zone == &m_default) return;
  zone.SetLineColor(m_default.GetLineColor());
  zone.SetFillColor(m_default.GetFillColor());
  zone.SetFillStyle(m_default.GetFillStyle());
  zone.GetFont().CopyFrom(m_default.GetFont());
}

void ConfigAlarmZones::CopyFrom(const AlarmZones& other) {
  if (&other == this) return;
  // Cleared first so that a source without a default zone leaves this list without one too.
  // SetDefaultZone sets the flag again when there is something to copy. The old zone's stored
  // values are not erased, just no longer marked.
  WriteFlag("DefaultLabel", false);
  if (other.HasDefaultZone() && other.GetDefaultZone()) SetDefaultZone(*other.GetDefaultZone());
}

AlarmZone& ConfigAlarmZones::AddZone(const char*, bool) { ZonesNotApplicable(); }
void ConfigAlarmZones::RemoveZone(int) { ZonesNotApplicable(); }
bool ConfigAlarmZones::RemoveZone(const char*) { ZonesNotApplicable(); }
void ConfigAlarmZones::RemoveAllZones() { ZonesNotApplicable(); }
AlarmZone& ConfigAlarmZones::GetZone(int) { ZonesNotApplicable(); }
AlarmZone* ConfigAlarmZones::GetZone(const char*) { ZonesNotApplicable(); }
void ConfigAlarmZones::SelectZone(const AlarmZone&) { ZonesNotApplicable(); }
void ConfigAlarmZones::DeselectZone() { ZonesNotApplicable(); }
AlarmZone* ConfigAlarmZones::GetSelectedZone() { ZonesNotApplicable(); }

// ---- LimitLineStyle ---------------------------------------------------------

namespace {
// Puts the line's name behind the prefix, so several lines can share one section: "LimitLine" and
// "Upper" give "LimitLineUpper".
CString LimitKey(const char* prefix, const CString& name) {
  CString key(prefix);
  key += name;
  return key;
}
}  // namespace

void LimitLineStyle::Save(ConfigurationSection& section) const {
  section.WriteInt(LimitKey("LimitLine", name), pattern);
  // The colour is stored as a plain integer and cast back in Load. RGB(255, 0, 0), for instance,
  // is written as 255.
  section.WriteInt(LimitKey("LimitColor", name), static_cast<int>(color));
  section.WriteInt(LimitKey("LimitLineWidth", name), width);
  section.WriteBool(LimitKey("LimitLineVisible", name), visible);
}

// The name must be set beforehand, because the keys are built from it and it is not read from the
// section. The pattern key decides whether the style exists: without it the result is false and
// the fields keep their values. Other missing keys fall back to black, width 1 and visible.
bool LimitLineStyle::Load(const ConfigurationSection& section) {
  const CString patternKey = LimitKey("LimitLine", name);
  if (!section.HasKey(patternKey)) return false;
  // Shared by the reads below. Each one uses it only if ReadInt succeeded, so a number left from
  // an earlier read cannot slip into another field.
  int value = 0;
  color = section.ReadInt(LimitKey("LimitColor", name), value) ? static_cast<COLORREF>(value)
                                                               : OvPlot::GetRGB(OvPlot::Black);
  pattern = section.ReadInt(patternKey, value) ? value : 0;
  width = section.ReadInt(LimitKey("LimitLineWidth", name), value) ? value : 1;
  bool shown = true;
  visible = section.ReadBool(LimitKey("LimitLineVisible", name), shown) ? shown : true;
  return true;
}
