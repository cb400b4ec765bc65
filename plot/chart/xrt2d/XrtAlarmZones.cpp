/*
 * Manages the alarm zones of a 2D chart control and keeps names, a default look and a selection
 * beside them. A zone's position, colours and pattern are read and written directly in the
 * control's record, while its font is held on this side. AddZone creates the record in the control
 * and wraps it; when the last owner of the wrapper's record lets go, the zone leaves the control
 * too. The selection is a name that is looked up on each use. The default has to be set before
 * zones are added if they are to take its look.
 */
#include "plot/chart/xrt2d/XrtAlarmZones.h"

#include <algorithm>

#include "platform/charts/ch2d/Xrt2d.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/plots/PlotExceptions.h"

namespace {

// Fill patterns: model 0..16 are control 1..17.
int FillToControl(int fill) { return fill >= 0 && fill <= 16 ? fill + 1 : 1; }
// Numbers outside the range fall back to the first pattern in both directions: a model fill of 20
// is stored as 1 and reads back as 0.
int FillToModel(int control) { return control >= 1 && control <= 17 ? control - 1 : 0; }

void MakeDefaultFont(DummyFont& font) {
  font.SetName("Arial");
  font.SetSize(8);
  font.SetWeight(0);
}

// Being noreturn, it lets GetZone by name end on this call without a return statement.
[[noreturn]] void NoZoneNamed(const char* name) {
  throw OutOfRange(CString("No alarm zone is named \"") + (name ? name : "") + "\".");
}

}  // namespace

// Takes the zone out of the control by name, so the name kept here must follow every rename.
XrtZoneRecord::~XrtZoneRecord() { XrtRemoveAlarmZone(chart, name); }

// ---- one zone -------------------------------------------------------------------------

bool XrtAlarmZoneImp::IsVisible() { return m_record->zone->visible != 0; }
void XrtAlarmZoneImp::SetVisible(bool visible) { m_record->zone->visible = visible ? 1 : 0; }

// The copy works on the same record, so moving or recolouring one zone shows in the other. Only
// the font and the text switch are separate, and a font that was never asked for is not made for
// the copy either.
XrtAlarmZoneImp* XrtAlarmZoneImp::Clone() const {
  auto* copy = new XrtAlarmZoneImp(m_record);
  if (m_font) {
    copy->m_font = std::make_unique<DummyFont>();
    copy->m_font->CopyFrom(*m_font);
  }
  copy->m_textVisible = m_textVisible;
  return copy;
}

double XrtAlarmZoneImp::GetLeft() const { return m_record->zone->left; }
double XrtAlarmZoneImp::GetWidth() const { return m_record->zone->width; }
double XrtAlarmZoneImp::GetTop() const { return m_record->zone->top; }
double XrtAlarmZoneImp::GetHeight() const { return m_record->zone->height; }
// The control stores floats, so a value read back can differ slightly from the double that was
// set.
void XrtAlarmZoneImp::SetLeft(double value) { m_record->zone->left = static_cast<float>(value); }
void XrtAlarmZoneImp::SetWidth(double value) { m_record->zone->width = static_cast<float>(value); }
void XrtAlarmZoneImp::SetTop(double value) { m_record->zone->top = static_cast<float>(value); }
void XrtAlarmZoneImp::SetHeight(double value) { m_record->zone->height = static_cast<float>(value); }

double XrtAlarmZoneImp::GetXMin() const { return GetLeft(); }
double XrtAlarmZoneImp::GetXMax() const { return GetLeft() + GetWidth(); }
// Top is the larger y value and the height reaches downwards: top 10 and height 4 cover 6 to 10.
double XrtAlarmZoneImp::GetYMin() const { return GetTop() - GetHeight(); }
double XrtAlarmZoneImp::GetYMax() const { return GetTop(); }

// Each extent moves one edge and keeps the opposite one.
void XrtAlarmZoneImp::SetXMin(double value) {
  // The right edge is computed from left and width, so it must be read before the left one
  // changes. With left 2 and width 3, SetXMin(1) keeps the right edge at 5 and makes the width 4.
  const double right = GetXMax();
  SetLeft(value);
  SetWidth(right - value);
}
void XrtAlarmZoneImp::SetXMax(double value) { SetWidth(value - GetLeft()); }
void XrtAlarmZoneImp::SetYMin(double value) { SetHeight(GetTop() - value); }
void XrtAlarmZoneImp::SetYMax(double value) {
  // Same order for the vertical edges: with top 10 and height 4, SetYMax(12) keeps the bottom at 6
  // and makes the height 6.
  const double bottom = GetYMin();
  SetTop(value);
  SetHeight(value - bottom);
}

COLORREF XrtAlarmZoneImp::GetLineColor() const { return m_record->zone->line_color; }
COLORREF XrtAlarmZoneImp::GetFillColor() const { return m_record->zone->fill_color; }
int XrtAlarmZoneImp::GetFillStyle() const { return FillToModel(m_record->zone->fill_pattern); }
void XrtAlarmZoneImp::SetLineColor(COLORREF color) { m_record->zone->line_color = color; }
void XrtAlarmZoneImp::SetFillColor(COLORREF color) { m_record->zone->fill_color = color; }
void XrtAlarmZoneImp::SetFillStyle(int style) { m_record->zone->fill_pattern = FillToControl(style); }

// The font is made on first use, also when reached through the const overload below, so callers
// always get a usable one.
Font& XrtAlarmZoneImp::GetFont() {
  if (!m_font) {
    m_font = std::make_unique<DummyFont>();
    MakeDefaultFont(*m_font);
  }
  return *m_font;
}
const Font& XrtAlarmZoneImp::GetFont() const { return const_cast<XrtAlarmZoneImp*>(this)->GetFont(); }

void XrtAlarmZoneImp::SetName(const char* name) {
  // The stored name changes only if the control accepted the new one; otherwise the two would
  // differ and the destructor would ask for the wrong zone.
  if (XrtRenameAlarmZone(m_record->chart, m_record->zone, name)) m_record->name = name;
}

// ---- the collection -------------------------------------------------------------------

XrtAlarmZones::~XrtAlarmZones() = default;

// A null name is looked up as the empty one. The result is null when nothing matches, and the
// public callers turn that into their own kind of answer.
AlarmZone* XrtAlarmZones::FindZone(const char* name) {
  const CString wanted = name ? name : "";
  for (auto& zone : m_zones)
    if (zone->GetName() == wanted) return zone.get();
  return nullptr;
}

AlarmZone& XrtAlarmZones::AddZone(const char* name, bool applyDefault) {
  // Names are unique: a second call returns the zone already there, unchanged, and applyDefault
  // has no effect on it.
  if (AlarmZone* existing = FindZone(name)) return *existing;
  XrtAlarmZone* record = nullptr;
  if (XrtAddAlarmZone(m_chart, name)) record = XrtGetAlarmZone(m_chart, name);
  if (!record) throw OutOfRange(CString("The chart cannot add the alarm zone \"") + (name ? name : "") + "\".");
  // From here on the record object owns the control's zone, so if a later step throws, its
  // destructor removes the zone again.
  auto shared = std::make_shared<XrtZoneRecord>(m_chart, record, name);
  auto zone = std::make_unique<AlarmZone>(new XrtAlarmZoneImp(std::move(shared)));
  if (applyDefault && m_hasDefault) ApplyDefaultZone(*zone);
  m_zones.push_back(std::move(zone));
  return *m_zones.back();
}

AlarmZone& XrtAlarmZones::GetZone(int n) {
  if (n < 1 || n > GetNumZones()) throw OutOfRange("XrtAlarmZones::GetZone: no such zone");
  return *m_zones[static_cast<size_t>(n - 1)];
}

AlarmZone* XrtAlarmZones::GetZone(const char* name) {
  if (AlarmZone* zone = FindZone(name)) return zone;
  NoZoneNamed(name);
}

void XrtAlarmZones::RemoveZone(int n) {
  if (n < 1 || n > GetNumZones()) return;
  auto it = m_zones.begin() + (n - 1);
  // The name has to be compared while the zone still exists. Clearing the selection keeps a later
  // zone of the same name from being selected by accident.
  if (m_current && (*it)->GetName() == *m_current) m_current.reset();
  m_zones.erase(it);
}

bool XrtAlarmZones::RemoveZone(const char* name) {
  const CString wanted = name ? name : "";
  auto it = std::find_if(m_zones.begin(), m_zones.end(), [&](const auto& zone) { return zone->GetName() == wanted; });
  if (it == m_zones.end()) return false;
  if (m_current && *m_current == wanted) m_current.reset();
  m_zones.erase(it);
  return true;
}

void XrtAlarmZones::RemoveAllZones() {
  m_zones.clear();
  m_current.reset();
}

// Builds a template on first use, with a red line and a light red fill in COLORREF order. This
// does not set m_hasDefault, so merely looking at the default does not make AddZone apply it.
AlarmZone* XrtAlarmZones::GetDefaultZone() {
  if (!m_default) {
    auto zone = std::make_unique<AlarmZone>(new DummyAlarmZoneImp);
    zone->SetLineColor(0x0000FF);
    zone->SetFillColor(0xC0C0FF);
    zone->SetFillStyle(1);
    DummyFont font;
    MakeDefaultFont(font);
    zone->GetFont().CopyFrom(font);
    m_default = std::move(zone);
  }
  return m_default.get();
}

void XrtAlarmZones::SetDefaultZone(const AlarmZone& zone) {
  // The caller may have edited the object returned by GetDefaultZone and now passes it back; its
  // values are already in place, so only the flag is needed.
  if (&zone == m_default.get()) {
    m_hasDefault = true;
    return;
  }
  auto fresh = std::make_unique<AlarmZone>(new DummyAlarmZoneImp);
  fresh->SetLineColor(zone.GetLineColor());
  fresh->SetFillColor(zone.GetFillColor());
  fresh->SetFillStyle(zone.GetFillStyle());
  fresh->GetFont().CopyFrom(zone.GetFont());
  m_default = std::move(fresh);
  m_hasDefault = true;
}

void XrtAlarmZones::ApplyDefaultZone(AlarmZone& zone) const {
  // Without a default that was explicitly set, the zone keeps its look; applying the default to
  // itself is skipped.
  if (!m_hasDefault || !m_default || &zone == m_default.get()) return;
  zone.SetLineColor(m_default->GetLineColor());
  zone.SetFillColor(m_default->GetFillColor());
  zone.SetFillStyle(m_default->GetFillStyle());
  zone.GetFont().CopyFrom(static_cast<const AlarmZone&>(*m_default).GetFont());
}

void XrtAlarmZones::SelectZone(const AlarmZone& zone) {
  const CString name = zone.GetName();
  // Checked before m_current is replaced, so an unknown zone throws and the earlier selection
  // stays.
  if (!FindZone(name)) NoZoneNamed(name);
  m_current = std::make_unique<CString>(name);
}

// A stored name alone is not enough; a zone with that name must exist at the time of the call.
bool XrtAlarmZones::HasSelection() const { return m_current && const_cast<XrtAlarmZones*>(this)->FindZone(*m_current); }

AlarmZone* XrtAlarmZones::GetSelectedZone() { return m_current ? FindZone(*m_current) : nullptr; }

void XrtAlarmZones::CopyFrom(const AlarmZones& other) {
  if (&other == this) return;
  AlarmZones& o = const_cast<AlarmZones&>(other);
  m_default.reset();
  m_hasDefault = false;
  // HasDefaultZone is asked first because GetDefaultZone can build a template on demand, which
  // would then be taken for a real default.
  if (o.HasDefaultZone() && o.GetDefaultZone()) SetDefaultZone(*o.GetDefaultZone());
  const int count = o.GetNumZones();
  for (int n = 1; n <= count; ++n) {
    const AlarmZone& source = o.GetZone(n);
    // Zones already here are not removed first; one with the same name is reused and takes the
    // source's values. The default goes on before the copy, so the source's own values win.
    AddZone(source.GetName(), true).CopyFrom(source, false);
  }
  // Done last because SelectZone throws unless a zone of that name is already in this collection.
  if (o.HasSelection() && o.GetSelectedZone()) SelectZone(*o.GetSelectedZone());
  else DeselectZone();
}
