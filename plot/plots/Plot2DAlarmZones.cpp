// Alarm zones of a 2D plot: numbered zones of the chart area ("AlarmZone n")
// with caption labels at their centres, their stored looks by style name,
// placement, hit test, the selected zone's inverted outline, and removal
// that keeps the numbers without gaps.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataLabels.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/NamedColors.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

constexpr int kAnchorHome = 10;
constexpr int kNoZonesColour = 108;

// The stored entry of "NamedAlarmZones" whose "Name" is name, or null.
std::unique_ptr<ConfigurationSection> FindStoredZone(const ConfigurationSection* section, const CString& name,
                                                     int* count = nullptr) {
  // On a match count is the number of the entry found; on a miss it is the number of entries
  // walked. With entries 1 to 3 and no match it ends at 3, which lets SaveAlarmZoneStyles create
  // entry 4. A null section leaves it at 0.
  if (count) *count = 0;
  if (!section) return nullptr;
  std::unique_ptr<ConfigurationSection> named(section->CopyAndChangeSubSection("NamedAlarmZones"));
  if (!named) return nullptr;
  // Entries must be numbered from 1 without gaps, because the walk ends at the first missing
  // number.
  for (int k = 1; named->HasSection("AlarmZone", k); ++k) {
    if (count) *count = k;
    std::unique_ptr<ConfigurationSection> entry(named->CopyAndChangeSubSection("AlarmZone", k));
    CString stored;
    if (entry && entry->ReadKey("Name", stored) && stored == name) return entry;
  }
  return nullptr;
}

}  // namespace

// Both the zone and its caption label carry this name; it is the only link between them, so
// renaming one means renaming the other.
CString Plot2DImp::AlarmZoneName(int n) {
  CString name;
  name.Format("AlarmZone %d", n);
  return name;
}

// Fetches the zones on first use and keeps the pointer. Methods that only read or remove test
// m_zones instead, so that asking about zones does not fetch them.
AlarmZones& Plot2DImp::Zones() {
  if (!m_zones) m_zones = &m_xrt->GetChart2DArea().GetAlarmZones();
  return *m_zones;
}

// ---- adding, captions and stored looks -------------------------------------------------

int Plot2DImp::AddAlarmZone(const char* styleName) {
  AlarmZones& zones = Zones();
  // The next number is free only because RemoveAlarmZone closes gaps: with zones 1 to 3 the new
  // one is 4.
  const int n = zones.GetNumZones() + 1;
  AlarmZone& zone = zones.AddZone(AlarmZoneName(n), true);
  zone.SetVisible(false);
  if (styleName && *styleName) {
    // The zone's own text holds the style name, the key under which its look is stored and found
    // again. The caption on the chart is a separate label, set by SetAlarmZoneText.
    zone.SetText(styleName);
    if (auto entry = FindStoredZone(m_settings.get(), styleName)) {
      AlarmZone stored(new ConfigAlarmZoneImp(*entry));
      zone.CopyFrom(stored, true);
      // A stored look does not place the zone: it shows once it has a location.
      zone.SetVisible(false);
    }
  }
  return n;
}

// The caption label exists only while there is text: the first non-empty text creates it, later
// ones change it, and null or empty text removes it.
void Plot2DImp::SetAlarmZoneText(int n, const char* text) {
  ChartDrawingHold hold(*m_xrt);
  ChartLabels& labels = m_xrt->GetChartLabels();
  const CString name = AlarmZoneName(n);
  Chart2DLabel label;
  const int at = labels.FindLabel(name, &label);
  const bool empty = !text || !*text;
  if (at > 0) {
    if (empty) RemoveLabelsByPosition({at});
    else label.SetText(text);
    return;
  }
  if (empty) return;
  AlarmZone& zone = *Zones().GetZone(name);
  label = labels.AddLabel(name, true);
  Chart2DLabel::Chart2DLabelImp& imp = *label.Get2DImp();
  imp.SetOffset(0);
  imp.SetAnchor(kAnchorHome);
  imp.GetInterior().SetBackgroundColor(static_cast<COLORREF>(-1));
  // The font is taken over only when the caption is created; a style applied to the zone later
  // does not reach an existing caption here.
  imp.GetFont().CopyFrom(static_cast<const AlarmZone&>(zone).GetFont());
  imp.SetText(text);
  imp.AttachCoord((zone.GetXMin() + zone.GetXMax()) / 2, (zone.GetYMin() + zone.GetYMax()) / 2);
}

// Returns false only when the zone names a style that section lacks, which tells the caller to try
// another section. A zone without a style name takes the default zone's look and counts as
// settled.
bool Plot2DImp::ApplyAlarmZoneStyle(const ConfigurationSection* section, int i) {
  AlarmZones& zones = Zones();
  AlarmZone& zone = zones.GetZone(i);
  const CString text = zone.GetText();
  // Visibility is set aside and put back after the copy, so a stored look neither shows nor hides
  // a zone.
  const bool visible = zone.IsVisible();
  bool found = false;
  int count = 0;
  std::unique_ptr<ConfigurationSection> entry;
  if (!text.IsEmpty()) entry = FindStoredZone(section, text, &count);
  if (entry) {
    AlarmZone stored(new ConfigAlarmZoneImp(*entry));
    zone.CopyFrom(stored, true);
    found = true;
  } else {
    if (AlarmZone* fallback = zones.GetDefaultZone()) zone.CopyFrom(*fallback, true);
    found = text.IsEmpty();
  }
  zone.SetVisible(visible);
  return found;
}

void Plot2DImp::ApplyAlarmZoneStyles() {
  if (!m_zones) return;
  std::unique_ptr<ConfigurationSection> defaults;
  for (int i = 1; i <= m_zones->GetNumZones(); ++i) {
    // The plot's own settings come first. The default settings are consulted only for a style not
    // found there, and not at all when m_defaultSettings is set; they are fetched when first
    // needed and then reused for the remaining zones.
    if (ApplyAlarmZoneStyle(m_settings.get(), i) || m_defaultSettings) continue;
    if (!defaults) defaults.reset(DefaultPlot2DSettings::Instance()->GetPlotConfig());
    if (defaults) ApplyAlarmZoneStyle(defaults.get(), i);
  }
}

// Entries are keyed by style name, not by zone number. When several zones use one stored style,
// each writes into the same entry and the highest-numbered zone's look remains.
void Plot2DImp::SaveAlarmZoneStyles() {
  if (!m_zones || m_zones->GetNumZones() == 0 || !m_settings) return;
  std::unique_ptr<ConfigurationSection> named(m_settings->CreateSubSection("NamedAlarmZones"));
  if (!named) return;
  for (int i = 1; i <= m_zones->GetNumZones(); ++i) {
    AlarmZone& zone = m_zones->GetZone(i);
    const CString text = zone.GetText();
    if (text.IsEmpty()) continue;
    int count = 0;
    std::unique_ptr<ConfigurationSection> entry = FindStoredZone(m_settings.get(), text, &count);
    if (!entry) {
      entry.reset(named->CreateSubSection("AlarmZone", count + 1));
      if (!entry) continue;
      entry->WriteKey("Name", text.GetString());
    }
    AlarmZone stored(new ConfigAlarmZoneImp(*entry));
    stored.CopyFrom(zone, true);
  }
}

// ---- placement and look ------------------------------------------------------------------

void Plot2DImp::SetAlarmZoneLocation(int n, double x, double width, double y, double height) {
  // Negative extents are turned round so that x is the left edge and y the top. For example x 5
  // with width -2 becomes x 3, width 2; y 5 with height -2 becomes y 7, height 2, covering 5 to 7.
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y -= height;
    height = -height;
  }
  AlarmZone& zone = *Zones().GetZone(AlarmZoneName(n));
  zone.SetVisible(true);
  // Left and top first: each extent keeps the opposite edge.
  zone.SetXMin(x);
  zone.SetXMax(x + width);
  zone.SetYMax(y);
  zone.SetYMin(y - height);
  Chart2DLabel label;
  if (m_xrt->GetChartLabels().FindLabel(AlarmZoneName(n), &label) > 0)
    label.Get2DImp()->AttachCoord(x + width / 2, y - height / 2);
}

// Gives the left edge and the top edge with positive extents, as SetAlarmZoneLocation stores them.
// Without zones the four outputs stay as they were.
void Plot2DImp::GetAlarmZoneLocation(int n, double& x, double& width, double& y, double& height) {
  if (!m_zones) return;
  const AlarmZone& zone = *m_zones->GetZone(AlarmZoneName(n));
  x = zone.GetXMin();
  width = zone.GetXMax() - zone.GetXMin();
  y = zone.GetYMax();
  height = zone.GetYMax() - zone.GetYMin();
}

CString Plot2DImp::GetAlarmZoneText(int n) {
  if (!m_zones) return CString();
  Chart2DLabel label;
  if (m_xrt->GetChartLabels().FindLabel(AlarmZoneName(n), &label) == 0) return CString();
  return label.GetText();
}

void Plot2DImp::SetAlarmZoneFillColor(int n, COLORREF colour) { Zones().GetZone(AlarmZoneName(n))->SetFillColor(colour); }

COLORREF Plot2DImp::GetAlarmZoneFillColor(int n) {
  if (!m_zones) return OvPlot::GetRGB(static_cast<OvPlot::Color>(kNoZonesColour));
  return m_zones->GetZone(AlarmZoneName(n))->GetFillColor();
}

int Plot2DImp::GetNumAlarmZones() { return m_zones ? m_zones->GetNumZones() : 0; }

void Plot2DImp::SetAlarmZoneMovable(int n, bool movable) { Zones().GetZone(AlarmZoneName(n))->SetMovable(movable); }

// Searches from the highest number down, so the later zone wins where zones overlap. Only visible,
// movable zones can be hit, their edges included; n is written only on a hit.
bool Plot2DImp::GetAlarmZone(double x, double y, int& n) {
  if (!m_zones) return false;
  for (int i = m_zones->GetNumZones(); i >= 1; --i) {
    AlarmZone* zone = nullptr;
    try {
      zone = m_zones->GetZone(AlarmZoneName(i));
    } catch (const Exception&) {
      continue;
    }
    if (!zone->IsMovable() || !zone->IsVisible()) continue;
    const AlarmZone& z = *zone;
    if (x >= z.GetXMin() && x <= z.GetXMax() && y >= z.GetYMin() && y <= z.GetYMax()) {
      n = i;
      return true;
    }
  }
  return false;
}

// ---- selection --------------------------------------------------------------------------

void Plot2DImp::DrawZoneOutline(CDC& dc, AlarmZone& zone) {
  const AlarmZone& z = zone;
  // The outline is cut to the axis ranges: a zone from 2 to 12 on an axis from 0 to 10 is drawn
  // from 2 to 10.
  const double left = std::max(z.GetXMin(), GetXMin());
  const double right = std::min(z.GetXMax(), GetXMax());
  const double top = std::min(z.GetYMax(), GetYMax());
  const double bottom = std::max(z.GetYMin(), GetYMin());
  CPoint a, b;
  if (!GetPixel(left, top, a) || !GetPixel(right, bottom, b)) return;
  if (a.x == -1 || a.y == -1 || b.x == -1 || b.y == -1) return;
  // Pixel corners are sorted because a reversed axis swaps them.
  const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  // R2_NOT inverts the pixels, so drawing the same outline a second time restores them.
  // SelectAlarmZone and DeselectAlarmZone rely on this to erase.
  const int mode = dc.SetROP2(R2_NOT);
  CGdiObject* brush = dc.SelectStockObject(NULL_BRUSH);
  // Rectangle leaves out its right and bottom edges, hence the added 1.
  dc.Rectangle(x0, y0, x1 + 1, y1 + 1);
  if (brush) dc.SelectObject(brush);
  dc.SetROP2(mode);
}

void Plot2DImp::SelectAlarmZone(int n) {
  if (!m_zones) return;
  CWnd* window = CWnd::FromHandle(m_xrt->GetWindow());
  if (!window) return;
  CClientDC dc(window);
  // The old outline must be erased while its zone is still the selected one. Selecting the same
  // zone again erases and redraws it, so it stays visible.
  if (AlarmZone* current = m_zones->GetSelectedZone()) DrawZoneOutline(dc, *current);
  AlarmZone& zone = *m_zones->GetZone(AlarmZoneName(n));
  m_zones->SelectZone(zone);
  DrawZoneOutline(dc, zone);
}

void Plot2DImp::DeselectAlarmZone() {
  if (!m_zones) return;
  if (AlarmZone* current = m_zones->GetSelectedZone()) {
    if (CWnd* window = CWnd::FromHandle(m_xrt->GetWindow())) {
      CClientDC dc(window);
      DrawZoneOutline(dc, *current);
    }
  }
  // The selection is dropped even when there is no window to erase the outline from.
  m_zones->DeselectZone();
}

void Plot2DImp::Draw(HDC dc, const CRect&) {
  if (!m_zones || !dc) return;
  AlarmZone* current = m_zones->GetSelectedZone();
  if (!current) return;
  if (CDC* target = CDC::FromHandle(dc)) DrawZoneOutline(*target, *current);
}

// ---- removal ----------------------------------------------------------------------------

void Plot2DImp::RemoveAlarmZone(int n) {
  if (!m_zones) return;
  ChartDrawingHold hold(*m_xrt);
  // Taken before the removal, since the renumbering below has to reach the old highest number.
  const int count = m_zones->GetNumZones();
  m_zones->RemoveZone(AlarmZoneName(n));
  ChartLabels& labels = m_xrt->GetChartLabels();
  const int at = labels.FindLabel(AlarmZoneName(n), nullptr);
  if (at > 0) RemoveLabelsByPosition({at});
  // Ascending order keeps each target name free: removing 2 of 4 renames 3 to 2, then 4 to 3.
  // Captions move along with their zones.
  for (int i = n + 1; i <= count; ++i) {
    const CString from = AlarmZoneName(i), to = AlarmZoneName(i - 1);
    try {
      m_zones->GetZone(from)->SetName(to);
    } catch (const Exception&) {
      // No zone of that number: nothing to move down.
    }
    Chart2DLabel caption;
    if (labels.FindLabel(from, &caption) > 0) caption.SetName(to);
  }
}

void Plot2DImp::RemoveAlarmZones() {
  if (!m_zones) return;
  ChartDrawingHold hold(*m_xrt);
  ChartLabels& labels = m_xrt->GetChartLabels();
  // All positions are looked up before any label goes, since removing one could shift the others.
  // This also has to precede RemoveAllZones, as the loop needs the zone count.
  std::vector<int> positions;
  for (int n = 1; n <= m_zones->GetNumZones(); ++n) {
    const int at = labels.FindLabel(AlarmZoneName(n), nullptr);
    if (at > 0) positions.push_back(at);
  }
  RemoveLabelsByPosition(positions);
  m_zones->RemoveAllZones();
}
