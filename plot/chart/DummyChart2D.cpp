/*
 * Implements the 2D parts of the windowless chart: axes, alarm zones, chart area, chart groups and
 * labels, as plain values in memory. Each part's CopyFrom reads the source through its abstract
 * interface, so a drawn chart, a stored configuration or another dummy can serve as source.
 * Getters that a source may not support are wrapped in CopyIfKept, which leaves the old value in
 * place. Zones, styles and labels are numbered from 1. Calls that need real data or a window throw
 * RuntimeError.
 */
#include "plot/chart/DummyChart2D.h"

#include <algorithm>
#include <cstring>

#include "plot/chart/ChartMessages.h"

namespace {

using chartlayer::CopyIfKept;
using chartlayer::kStyleIndexOutOfRange;

// The comparison is case-sensitive, so "Limit" and "limit" are different names. A null b counts as
// the empty string and matches an unnamed zone or label.
bool SameZoneOrLabelName(const CString& a, const char* b) { return std::strcmp(a, b ? b : "") == 0; }


}  // namespace

// ---- DummyAxis --------------------------------------------------------------

RECT* DummyAxis::GetRect(RECT* out) {
  if (out) *out = m_rect;
  return out;
}

// Delivers two values in one call: the placement as the result and the origin value through the
// pointer, which may be null.
int DummyAxis::GetOriginPlacement(double* originValue) const {
  if (originValue) *originValue = m_originValue;
  return m_originPlacement;
}

ValueLabels& DummyAxis::GetValueLabels() { throw RuntimeError("OleChart3DAxis::GetValueLabels"); }

void DummyAxis::SetMin(double value) {
  m_min = value;
  // Listeners hear of a new limit after it is stored, so a handler that reads the axis sees the
  // new number. The call is made even if the value did not change.
  UpdateListeners();
}

void DummyAxis::SetMax(double value) {
  m_max = value;
  UpdateListeners();
}

void DummyAxis::SetValueFormat(const ValueFormat& format) {
  // A format without an implementation has nothing to read, so the axis keeps its present format.
  if (!format.GetImp()) return;
  m_valueFormat.SetFormatType(format.GetFormatType());
  m_valueFormat.SetDecimals(format.GetDecimals());
  // The raised exponent is read for format type 6 alone; with other types the value already held
  // stays in place.
  if (format.GetFormatType() == 6) m_valueFormat.SetRaisedExponent(format.GetRaisedExponent());
}

void DummyAxis::SetTimeScale(const TimeScale& scale) {
  TimeScale::TimeScaleImp* imp = scale.GetImp();
  // An empty time scale leaves the present one untouched.
  if (!imp) return;
  m_timeScale.SetTimeBase(imp->GetTimeBase());
  m_timeScale.SetTimeFormat(imp->GetTimeFormat());
  m_timeScale.SetAutoFormat(imp->IsAutoFormat());
  m_timeScale.SetTimeUnit(imp->GetTimeUnit());
  m_timeScale.SetTimeStep(imp->GetTimeStep());
}

// The source's getters are not const, hence the cast. Dimension is read early because it decides
// which half of the settings is copied, and the axis type then narrows the first half further.
void DummyAxis::CopyFrom(const Axis& other) {
  Axis& o = const_cast<Axis&>(other);
  if (&o == this) return;
  m_visible = o.IsVisible();
  m_dimension = o.GetDimension();
  m_annotationMethod = o.GetAnnotationMethod();
  m_axisType = o.GetAxisType();
  m_title = o.GetTitle();
  if (m_dimension == 1) {
    m_valueRotation = o.GetAnnotationRotation(2);
    m_textRotation = o.GetAnnotationRotation(0);
    m_font.CopyFrom(o.GetFont(2));
    CopyIfKept([&] { m_dataMin = o.GetDataMin(); });
    CopyIfKept([&] { m_dataMax = o.GetDataMax(); });
    // An axis of type 5 takes over its multiplier and nothing of grid, annotation placement or
    // origin; those members keep their former values. The other types do the reverse.
    if (m_axisType == 5) {
      m_multiplier = o.GetMultiplier();
    } else {
      m_gridSpacing = o.GetGridLineSpacing();
      m_gridLines.CopyFrom(o.GetGridLines());
      m_annotationPlacement = o.GetAnnotationPlacement();
      // Fills both members at once: the result goes to m_originPlacement and the value to
      // m_originValue.
      m_originPlacement = o.GetOriginPlacement(&m_originValue);
      m_showGridLines = o.IsShowGridLines();
    }
    CopyIfKept([&] { m_tickDefault = o.IsTickDefault(); });
    CopyIfKept([&] { m_tickSpacing = o.GetTickSpacing(); });
    m_titleRotation = o.GetTitleRotation();
    m_reversed = o.IsReversed();
    m_titleVisible = true;
    CopyIfKept([&] { m_numberSpacing = o.GetNumberSpacing(); });
    m_logarithmic = o.IsLogarithmic();
    CopyIfKept([&] { m_precision = o.GetPrecision(); });
    CopyIfKept([&] { m_defaultPrecision = o.IsDefaultPrecision(); });
    // The member is a number, so the source's answer is stored as 1 or 0.
    CopyIfKept([&] { m_annotationFlag = o.GetAnnotationFlag() ? 1 : 0; });
    CopyIfKept([&] { m_defaultNumberSpacing = o.IsDefaultNumberSpacing(); });
    // The value format is read from the source for annotation method 2 alone; under other methods
    // the format held here is kept.
    if (m_annotationMethod == 2) {
      CopyIfKept([&] {
        const ValueFormat format = o.GetValueFormat();
        // This return leaves the lambda, not CopyFrom, so the time scale and the limits below are
        // still copied.
        if (!format.GetImp()) return;
        const int type = format.GetFormatType();
        m_valueFormat.SetFormatType(type);
        // Decimals are skipped for type 0. Type 6 passes both tests and takes decimals and the
        // raised exponent; type 3 would take decimals only.
        if (type != 0) m_valueFormat.SetDecimals(format.GetDecimals());
        if (type == 6) m_valueFormat.SetRaisedExponent(format.GetRaisedExponent());
      });
    }
    CopyIfKept([&] { SetTimeScale(o.GetTimeScale()); });
  } else {
    SetAnnotationFontSize(o.GetAnnotationFontSize());
    SetAnnotationFont3DType(o.GetAnnotationFont3DType());
    SetTitleFontSize(o.GetTitleFontSize());
    SetTitleFont3DType(o.GetTitleFont3DType());
    m_gridLines.CopyFrom(o.GetGridLines());
    // Both land in the one font: the annotation font is what remains.
    m_font.CopyFrom(o.GetFont(1));
    m_font.CopyFrom(o.GetFont(0));
  }
  // Stored directly: a copy is not a scale change the listeners follow.
  CopyIfKept([&] { m_min = o.GetMin(); });
  CopyIfKept([&] { m_max = o.GetMax(); });
}

// ---- DummyAlarmZoneImp and DummyAlarmZones ----------------------------------

DummyAlarmZoneImp* DummyAlarmZoneImp::Clone() const {
  // The caller owns the new zone. Fields are copied one by one, so a field added to the class must
  // be added here too or clones will start with its default.
  auto* copy = new DummyAlarmZoneImp;
  copy->m_name = m_name;
  copy->m_xMin = m_xMin;
  copy->m_xMax = m_xMax;
  copy->m_yMin = m_yMin;
  copy->m_yMax = m_yMax;
  copy->m_lineColor = m_lineColor;
  copy->m_fillColor = m_fillColor;
  copy->m_fillStyle = m_fillStyle;
  copy->m_visible = m_visible;
  copy->m_font.CopyFrom(m_font);
  copy->m_textVisible = m_textVisible;
  return copy;
}

DummyAlarmZones::~DummyAlarmZones() = default;

AlarmZone* DummyAlarmZones::FindZone(const char* name) {
  // With duplicate names the zone added first wins.
  for (auto& zone : m_zones)
    if (SameZoneOrLabelName(zone->GetName(), name)) return zone.get();
  return nullptr;
}

// Never returns null: an unknown name throws OutOfRange with the name in the message. FindZone is
// the variant for callers that want null.
AlarmZone* DummyAlarmZones::GetZone(const char* name) {
  if (AlarmZone* zone = FindZone(name)) return zone;
  CString message;
  message.Format("No alarm zone is named \"%s\".", name ? name : "");
  throw OutOfRange(message);
}

AlarmZone& DummyAlarmZones::GetZone(int n) {
  // Valid numbers run from 1 to the count. With three zones, 3 gives m_zones[2], while 0 and 4
  // throw.
  if (n < 1 || n > GetNumZones()) throw OutOfRange("Alarm zone index out of range.");
  return *m_zones[static_cast<std::size_t>(n - 1)];
}

AlarmZone& DummyAlarmZones::AddZone(const char* name, bool applyDefault) {
  auto zone = std::make_unique<AlarmZone>(new DummyAlarmZoneImp);
  zone->SetName(name);
  // The default sets colors, fill style and font, so the name given just before survives.
  if (applyDefault && m_default) ApplyDefaultZone(*zone);
  m_zones.push_back(std::move(zone));
  // Adding a zone drops the selection, which is why CopyFrom selects only after its last AddZone.
  m_selected.reset();
  // The vector holds pointers, so this reference stays good when later zones make the vector grow;
  // it ends when the zone is removed.
  return *m_zones.back();
}

void DummyAlarmZones::RemoveZone(int n) {
  // A number out of range is ignored here, while GetZone throws for it.
  if (n < 1 || n > GetNumZones()) return;
  auto position = m_zones.begin() + (n - 1);
  // The name is compared before the erase, as the zone is gone afterwards. The selection is kept
  // by name, so removing a zone that shares the selected name clears it as well.
  if (m_selected && SameZoneOrLabelName((*position)->GetName(), *m_selected)) m_selected.reset();
  m_zones.erase(position);
}

// Removes the first match and returns at once, since the iterator is invalid after the erase.
// False means that no zone had the name.
bool DummyAlarmZones::RemoveZone(const char* name) {
  for (auto it = m_zones.begin(); it != m_zones.end(); ++it) {
    if (!SameZoneOrLabelName((*it)->GetName(), name)) continue;
    if (m_selected && SameZoneOrLabelName(*m_selected, name)) m_selected.reset();
    m_zones.erase(it);
    return true;
  }
  return false;
}

void DummyAlarmZones::RemoveAllZones() {
  m_zones.clear();
  m_selected.reset();
}

void DummyAlarmZones::SetDefaultZone(const AlarmZone& zone) {
  // The new default is complete before it replaces the old one, so the argument may be the current
  // default itself. Name, limits and text are not taken over.
  auto fresh = std::make_unique<AlarmZone>(new DummyAlarmZoneImp);
  fresh->SetLineColor(zone.GetLineColor());
  fresh->SetFillColor(zone.GetFillColor());
  fresh->SetFillStyle(zone.GetFillStyle());
  fresh->GetFont().CopyFrom(zone.GetFont());
  m_default = std::move(fresh);
}

void DummyAlarmZones::ApplyDefaultZone(AlarmZone& zone) const {
  // Without a default the zone keeps its appearance; this is not an error.
  if (!m_default) return;
  zone.SetLineColor(m_default->GetLineColor());
  zone.SetFillColor(m_default->GetFillColor());
  zone.SetFillStyle(m_default->GetFillStyle());
  zone.GetFont().CopyFrom(static_cast<const AlarmZone&>(*m_default).GetFont());
}

void DummyAlarmZones::SelectZone(const AlarmZone& zone) {
  const CString name = zone.GetName();
  // Throws before m_selected changes, so a refused call leaves the earlier selection standing.
  GetZone(name);  // refuses a name no zone has
  m_selected = std::make_unique<CString>(name);
}

bool DummyAlarmZones::HasSelection() const { return m_selected != nullptr; }

// Looks the name up on each call. The result is null when nothing is selected or when no zone
// bears the selected name any longer.
AlarmZone* DummyAlarmZones::GetSelectedZone() { return m_selected ? FindZone(*m_selected) : nullptr; }

void DummyAlarmZones::CopyFrom(const AlarmZones& other) {
  if (&other == this) return;
  AlarmZones& o = const_cast<AlarmZones&>(other);
  m_default.reset();
  // The flag is asked before the pointer is used, because ConfigAlarmZones returns a non-null
  // default even when none was stored.
  if (o.HasDefaultZone()) SetDefaultZone(*o.GetDefaultZone());
  const int count = o.GetNumZones();
  for (int n = 1; n <= count; ++n) {
    const AlarmZone& source = o.GetZone(n);
    // The default goes on first and the source zone's own values after it, so the latter prevail.
    AlarmZone& added = AddZone(source.GetName(), true);
    added.CopyFrom(source, false);
  }
  // Both questions are needed: a selection is held by name, so a source can report one and still
  // return null for its zone.
  if (o.HasSelection() && o.GetSelectedZone())
    SelectZone(*o.GetSelectedZone());
  else
    DeselectZone();
}

// ---- DummyChartArea ---------------------------------------------------------

DummyChartArea::DummyChartArea(int chartType) : m_chartType(chartType) {
  m_rect = RECT{0, 0, 0, 0};
  m_margins = RECT{0, 0, 0, 0};
}

RECT* DummyChartArea::GetRect(RECT* out) {
  if (out) *out = m_rect;
  return out;
}

// Numbers 1 and 2 give the x and y axes; any other number, including the 5 that CopyFrom asks a
// source for, gives the second y axis.
Axis& DummyChartArea::GetAxis(int kind) {
  if (kind == 1) return m_x;
  if (kind == 2) return m_y;
  return m_y2;
}

Marker* DummyChartArea::GetMarker(bool) { throw RuntimeError("DummyChartArea: Not applicable"); }

bool* DummyChartArea::GetAreaSwitches(bool out[3]) const {
  // A null array is skipped and returned as null; otherwise the caller must provide room for three
  // flags.
  if (out) std::copy(m_switches, m_switches + 3, out);
  return out;
}

void DummyChartArea::SetAreaSwitches(const bool switches[3]) {
  if (switches) std::copy(switches, switches + 3, m_switches);
}

void DummyChartArea::GetBarSettings(int* overlap, int* clusterWidth) const {
  if (overlap) *overlap = m_barOverlap;
  if (clusterWidth) *clusterWidth = m_barClusterWidth;
}

void DummyChartArea::GetMargins(RECT* margins, bool* leftDefault, bool* rightDefault, bool* topDefault,
                                bool* bottomDefault) const {
  if (margins) *margins = m_margins;
  if (leftDefault) *leftDefault = m_leftDefault;
  if (rightDefault) *rightDefault = m_rightDefault;
  if (topDefault) *topDefault = m_topDefault;
  if (bottomDefault) *bottomDefault = m_bottomDefault;
}

void DummyChartArea::SetMargins(const RECT& margins, bool leftDefault, bool rightDefault, bool topDefault,
                                bool bottomDefault) {
  m_margins = margins;
  m_leftDefault = leftDefault;
  m_rightDefault = rightDefault;
  m_topDefault = topDefault;
  m_bottomDefault = bottomDefault;
}

// The chart type is used but not changed here, so the caller must set it beforehand, as
// DummyChart::CopyFrom does.
void DummyChartArea::CopyFrom(const Chart2DArea& other) {
  if (&other == this) return;
  Chart2DArea& o = const_cast<Chart2DArea&>(other);
  m_x.CopyFrom(o.GetAxis(1));
  m_y.CopyFrom(o.GetAxis(2));
  m_y2.CopyFrom(o.GetAxis(5));
  m_interior.CopyFrom(o.GetInterior());
  m_border.CopyFrom(o.GetBorder());
  m_plotAreaInterior.CopyFrom(o.GetPlotAreaInterior());
  m_zones.CopyFrom(o.GetAlarmZones());
  // Picks the settings by this area's own type: 2 reads the bar settings, 4 to 6 the three
  // switches and 7 the bubble settings. For other types the source is not asked and all three keep
  // their values.
  switch (m_chartType) {
    case 2: o.GetBarSettings(&m_barOverlap, &m_barClusterWidth); break;
    case 4:
    case 5:
    case 6: CopyIfKept([&] { o.GetAreaSwitches(m_switches); }); break;
    case 7: o.GetBubbleSettings(&m_bubble); break;
    default: break;
  }
  m_boxed = o.IsBoxed();
  m_showOutlines = o.GetShowOutlines();
  o.GetMargins(&m_margins, &m_leftDefault, &m_rightDefault, &m_topDefault, &m_bottomDefault);
}

// ---- DummyChartGroup --------------------------------------------------------

ChartStyle& DummyChartGroup::GetChartStyle(int n) {
  if (n < 1 || n > GetNumChartStyles()) throw OutOfRange(kStyleIndexOutOfRange);
  return *m_styles[static_cast<std::size_t>(n - 1)];
}

void DummyChartGroup::SetNumChartStyles(int n) {
  // A negative count is treated as 0, which also keeps the conversion below from turning it into a
  // huge unsigned number.
  if (n < 0) n = 0;
  const auto wanted = static_cast<std::size_t>(n);
  while (m_styles.size() < wanted) m_styles.push_back(std::make_unique<DummyChartStyle>());
  // Shrinking drops styles from the end: going from 5 to 2 keeps styles 1 and 2 and ends
  // references to the others. Growing leaves existing styles where they are, as the vector holds
  // pointers.
  if (m_styles.size() > wanted) m_styles.resize(wanted);
}

void DummyChartGroup::CopyFrom(const ChartGroup& other, bool typeAndLabelsOnly) {
  if (&other == this) return;
  ChartGroup& o = const_cast<ChartGroup&>(other);
  m_chartType = o.GetChartType();
  CopyIfKept([&] {
    Labels& labels = o.GetSeriesLabels();
    StringList list;
    for (int i = 1; i <= labels.GetNumLabels(); ++i) list.Add(labels.GetLabel(i));
    // The list is complete before it is stored, so a getter that throws halfway leaves the former
    // labels whole.
    m_seriesLabels.SetLabels(list);
  });
  // In this mode the styles already held remain; otherwise they are all replaced, and references
  // obtained from GetChartStyle end.
  if (typeAndLabelsOnly) return;
  SetNumChartStyles(0);
  const int count = o.GetNumChartStyles();
  for (int n = 1; n <= count; ++n) {
    auto style = std::make_unique<DummyChartStyle>();
    style->CopyFrom(o.GetChartStyle(n), true);
    m_styles.push_back(std::move(style));
  }
}

namespace {
// The noreturn mark lets the functions below that declare a result consist of this call alone,
// without a return statement.
[[noreturn]] void GroupNotApplicable() { throw RuntimeError("DummyChartGroup: Not applicable"); }
}  // namespace

void DummyChartGroup::Unmap(int, int, int*, int*) { GroupNotApplicable(); }
Labels& DummyChartGroup::GetPointLabels() { GroupNotApplicable(); }
Data& DummyChartGroup::GetData() { GroupNotApplicable(); }
int DummyChartGroup::Map(int, int, double*, double*) { GroupNotApplicable(); }
int DummyChartGroup::Pick(int, int, int, PickResult*) { GroupNotApplicable(); }
int DummyChartGroup::FindPointsNear(int, int, int, std::vector<PickResult>*) { GroupNotApplicable(); }
int DummyChartGroup::GetRegion(int, int) { GroupNotApplicable(); }
ChartStyle& DummyChartGroup::GetPointStyle(int, int) { GroupNotApplicable(); }
ChartStyle& DummyChartGroup::SetPointStyle(int, int, const ChartStyle&, int) { GroupNotApplicable(); }

// ---- DummyChartLabelImp -----------------------------------------------------

namespace {
// Even IsValid and GetRect end here, so code that handles labels in general must not call them on
// a dummy label.
[[noreturn]] void LabelNotApplicable() { throw RuntimeError("DummyChartLabelImp: Not applicable"); }
}  // namespace

DummyChartLabelImp::DummyChartLabelImp(const Chart2DLabel& label) { CopyFrom(label); }

RECT* DummyChartLabelImp::GetRect(RECT*) { LabelNotApplicable(); }
void DummyChartLabelImp::GetLabelAttachment() { LabelNotApplicable(); }
bool DummyChartLabelImp::IsValid() const { LabelNotApplicable(); }
void DummyChartLabelImp::SetRepaint(bool) { LabelNotApplicable(); }

void DummyChartLabelImp::AttachPixel(int x, int y) {
  m_attachType = 0;
  m_pixelX = x;
  m_pixelY = y;
}

void DummyChartLabelImp::AttachCoord(double x, double y) {
  m_attachType = 1;
  // Coordinates are kept as float, so a double loses precision: 0.1 comes back as about
  // 0.10000000149.
  m_dataX = static_cast<float>(x);
  m_dataY = static_cast<float>(y);
}

void DummyChartLabelImp::AttachDataIndex(int set, int point, int group) {
  m_attachType = 2;
  m_set = set;
  m_point = point;
  m_group = group;
}

void DummyChartLabelImp::GetAttachDataIndex(int* set, int* point) const {
  // Indexes are reported for attach type 2 only; under another type both outputs become -1, even
  // if older indexes are still stored.
  const bool attached = m_attachType == 2;
  if (set) *set = attached ? m_set : -1;
  if (point) *point = attached ? m_point : -1;
}

void DummyChartLabelImp::GetAttachPixel(int* x, int* y) const {
  const bool attached = m_attachType == 0;
  if (x) *x = attached ? m_pixelX : -1;
  if (y) *y = attached ? m_pixelY : -1;
}

float* DummyChartLabelImp::GetAttachCoord(float* x, float* y) const {
  const bool attached = m_attachType == 1;
  // As in the other attachment getters, a label attached in another way gets a fixed marker, here
  // -99, instead of stale coordinates. The result is the x pointer, which may be null.
  if (x) *x = attached ? m_dataX : -99.0f;
  if (y) *y = attached ? m_dataY : -99.0f;
  return x;
}

// Visibility comes as a parameter because IsVisible is not const and the source is; Clone passes
// its own member and CopyFrom asks IsVisibleOf.
void DummyChartLabelImp::TakeValues(const Chart2DLabelImp& source, bool visible) {
  m_anchor = source.GetAnchor();
  m_offset = source.GetOffset();
  m_rotation = source.GetRotation();
  m_adjust = source.GetAdjust();
  // Of the border, type and width are taken over and nothing else, unlike font and interior, which
  // are copied whole.
  m_border.SetBorderType(source.GetBorder().GetBorderType());
  m_border.SetBorderWidth(source.GetBorder().GetBorderWidth());
  m_font.CopyFrom(source.GetFont());
  m_interior.CopyFrom(source.GetInterior());
  m_connected = source.IsConnected();
  m_useSymbolColor = source.GetUseSymbolColor();
  m_visible = visible;
  m_attachType = source.GetAttachType();
  // Reads only the attachment that matches the type, since the other getters of a dummy label
  // would deliver their -1 or -99 markers. Fields of the other kinds keep their old values.
  switch (m_attachType) {
    case 0: source.GetAttachPixel(&m_pixelX, &m_pixelY); break;
    case 1: source.GetAttachCoord(&m_dataX, &m_dataY); break;
    case 2: source.GetAttachDataIndex(&m_set, &m_point); break;
    default: break;
  }
  m_name = source.GetName();
  m_text = source.GetText();
  m_uniqueName = source.GetUniqueName();
}

DummyChartLabelImp* DummyChartLabelImp::Clone() const {
  auto* copy = new DummyChartLabelImp;
  copy->TakeValues(*this, m_visible);
  // GetAttachDataIndex delivers set and point but no group, so TakeValues cannot copy it. Clone
  // has a label of its own class at hand and adds it here.
  copy->m_group = m_group;
  return copy;
}

void DummyChartLabelImp::CopyFrom(const Chart2DLabel& other) {
  const Chart2DLabelImp* source = other.Get2DImp();
  // A label without an implementation, or one that shares this very implementation, changes
  // nothing.
  if (!source || source == this) return;
  TakeValues(*source, source->IsVisibleOf());
}

// ---- DummyChartLabels -------------------------------------------------------

DummyChartLabels::DummyChartLabels() : m_default(new DummyChartLabelImp) {}

Chart2DLabel DummyChartLabels::AddLabel(const char* name, bool) {
  auto label = std::make_unique<Chart2DLabel>(new DummyChartLabelImp(m_default));
  // The name is set after the default was copied, because the copy brings the default label's name
  // along.
  label->SetName(name);
  Chart2DLabel copy(*label);
  m_labels.push_back(std::move(label));
  return copy;
}

bool DummyChartLabels::HasLabel(const char* name) const {
  return std::any_of(m_labels.begin(), m_labels.end(),
                     [&](const std::unique_ptr<Chart2DLabel>& label) { return SameZoneOrLabelName(label->GetName(), name); });
}

// Returns the position counted from 1, so 0 can mean not found; out is then left alone. For labels
// "a", "b", "b" the name "b" gives 2.
int DummyChartLabels::FindLabel(const char* name, Chart2DLabel* out) {
  int position = 1;
  for (auto& label : m_labels) {
    if (SameZoneOrLabelName(label->GetName(), name)) {
      if (out) *out = *label;
      return position;
    }
    ++position;
  }
  return 0;
}

bool DummyChartLabels::FindLabel(ChartLabelFinder& finder, Chart2DLabel* out) {
  for (auto& label : m_labels) {
    // Stops at the first label the finder accepts, so a finder that counts its calls does not see
    // the rest.
    if (finder(*label)) {
      if (out) *out = *label;
      return true;
    }
  }
  return false;
}

void DummyChartLabels::ForEach(ChartLabelFunctor& functor) {
  // The functor gets the stored labels themselves and must not add or remove labels, which would
  // invalidate the iterator of this loop.
  for (auto& label : m_labels) functor(*label);
}

bool DummyChartLabels::RemoveLabel(const char* name) {
  for (auto it = m_labels.begin(); it != m_labels.end(); ++it) {
    if (SameZoneOrLabelName((*it)->GetName(), name)) {
      m_labels.erase(it);
      return true;
    }
  }
  return false;
}

void DummyChartLabels::SetDefaultLabel(const Chart2DLabel& label) {
  if (&label != &m_default) m_default = label;
}

void DummyChartLabels::ApplyDefaultLabel(Chart2DLabel& label) const {
  if (&label != &m_default) label = m_default;
}

void DummyChartLabels::CopyFrom(const ChartLabels& other) {
  if (&other == this) return;
  // The default is taken through ApplyDefaultLabel because that method is const, while
  // GetDefaultLabel is not. If the source has no default, the present one stays.
  if (other.HasDefaultLabel()) other.ApplyDefaultLabel(m_default);
  m_useSymbolColor = other.GetUseSymbolColor();
}
