#pragma once
// Alarm zones of the 2D control: named rectangles in data coordinates that
// the control draws with their own line colour, fill colour and pattern.
// The control owns each zone's record; every wrapper on one zone shares the
// record here, and the zone leaves the control with the last of them.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"

struct XrtAlarmZone;

// What every implementation object on one zone shares.
struct XrtZoneRecord {
  XrtZoneRecord(int chart, XrtAlarmZone* zone, const char* name) : chart(chart), zone(zone), name(name) {}
  ~XrtZoneRecord();
  XrtZoneRecord(const XrtZoneRecord&) = delete;
  XrtZoneRecord& operator=(const XrtZoneRecord&) = delete;
  int chart;
  XrtAlarmZone* zone;  // the control's record
  CString name;        // kept here: the control may be gone before the last wrapper
  CString text;
  bool movable = true;
};

// One zone. The location goes to the control as left, width, top and
// height; the model's extents read x from left to left + width and y from
// top - height to top.
class XrtAlarmZoneImp : public AlarmZone::AlarmZoneImp {
public:
  explicit XrtAlarmZoneImp(std::shared_ptr<XrtZoneRecord> record) : m_record(std::move(record)) {}

  RECT* GetRect(RECT* out) override { return out; }
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  // A new object on the same zone, with its own copy of the font.
  XrtAlarmZoneImp* Clone() const override;
  CString GetName() const override { return m_record->name; }
  double GetXMin() const override;
  double GetXMax() const override;
  double GetYMin() const override;
  double GetYMax() const override;
  COLORREF GetLineColor() const override;
  COLORREF GetFillColor() const override;
  // Model patterns 0..16; a control value out of range reads 0.
  int GetFillStyle() const override;
  // 8-point Arial until changed.
  Font& GetFont() override;
  const Font& GetFont() const override;
  CString GetText() const override { return m_record->text; }
  bool IsTextVisible() const override { return m_textVisible; }
  void SetTextVisible(bool visible) override { m_textVisible = visible; }
  // Renames the zone on the control; a name another zone has is refused.
  void SetName(const char* name) override;
  void SetXMin(double value) override;
  void SetXMax(double value) override;
  void SetYMin(double value) override;
  void SetYMax(double value) override;
  void SetLineColor(COLORREF color) override;
  void SetFillColor(COLORREF color) override;
  // Out of range writes the control's first pattern.
  void SetFillStyle(int style) override;
  void SetText(const char* text) override { m_record->text = text ? text : ""; }
  bool IsMovable() const override { return m_record->movable; }
  void SetMovable(bool movable) override { m_record->movable = movable; }

  // The control's four location numbers.
  double GetLeft() const;
  double GetWidth() const;
  double GetTop() const;
  double GetHeight() const;
  void SetLeft(double value);
  void SetWidth(double value);
  void SetTop(double value);
  void SetHeight(double value);

private:
  std::shared_ptr<XrtZoneRecord> m_record;
  mutable std::unique_ptr<DummyFont> m_font;
  bool m_textVisible = true;
};

// The zones of the chart area in the order added, a default zone whose look
// new zones can take, and one current (selected) zone, kept by name so that
// removing an earlier zone never makes it point elsewhere.
class XrtAlarmZones : public AlarmZones {
public:
  explicit XrtAlarmZones(int chart) : m_chart(chart) {}
  XrtAlarmZones(const XrtAlarmZones&) = delete;
  XrtAlarmZones& operator=(const XrtAlarmZones&) = delete;
  ~XrtAlarmZones() override;

  // The other's default and zones (added by name, default applied, then
  // their look); the current zone follows the other's.
  void CopyFrom(const AlarmZones& other) override;
  // The zone of that name when there is one; otherwise a new zone on the
  // control. OutOfRange when the control refuses the name.
  AlarmZone& AddZone(const char* name, bool applyDefault) override;
  void RemoveZone(int n) override;
  bool RemoveZone(const char* name) override;
  void RemoveAllZones() override;
  int GetNumZones() const override { return static_cast<int>(m_zones.size()); }
  using AlarmZones::GetZone;
  // OutOfRange outside 1..count.
  AlarmZone& GetZone(int n) override;
  // OutOfRange naming the zone when none has the name.
  AlarmZone* GetZone(const char* name) override;
  using AlarmZones::GetDefaultZone;
  // An in-memory zone; made on first request when none was set, so that
  // callers always find colours to start from.
  AlarmZone* GetDefaultZone() override;
  bool HasDefaultZone() const override { return m_hasDefault; }
  // A new default over an in-memory zone with the given zone's line and
  // fill colours, fill pattern and font.
  void SetDefaultZone(const AlarmZone& zone) override;
  void ApplyDefaultZone(AlarmZone& zone) const override;
  void SelectZone(const AlarmZone& zone) override;
  void DeselectZone() override { m_current.reset(); }
  bool HasSelection() const override;
  using AlarmZones::GetSelectedZone;
  AlarmZone* GetSelectedZone() override;

private:
  AlarmZone* FindZone(const char* name);

  int m_chart;
  std::vector<std::unique_ptr<AlarmZone>> m_zones;
  std::unique_ptr<AlarmZone> m_default;
  bool m_hasDefault = false;
  std::unique_ptr<CString> m_current;
};
