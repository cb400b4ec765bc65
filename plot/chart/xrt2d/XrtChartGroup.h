#pragma once
// A chart group of the 2D control (1 or 2): its data object, series styles,
// series names and point labels, and the conversions between pixels and
// data values.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "plot/chart/DummyChart2D.h"
#include "plot/chart/DummyChartParts.h"

class XrtChartGroup;
class XrtChartStyle;
class XrtPointStyle;
struct XrtDataObject;

class Xrt2DData : public Data {
public:
  Xrt2DData(int chart, int group, XrtChartGroup* owner);
  ~Xrt2DData() override;

  double GetHoleValue() const override;
  bool IsArrayData() const override;
  int GetNumPoints(int set) const override;
  int GetNumSets() const override;
  double GetX(int set, int point) const override;
  void GetXData(int set, float* dest) const override;
  double GetY(int set, int point) const override;
  void GetYData(int set, float* dest) const override;
  bool IsSetDisplayed(int set) const override;
  // 1 array data (one x vector for every set), any other the general layout.
  void SetDataType(int type) override;
  void SetHoleValue(double value) override;
  void SetNumPoints(int set, int n) override;
  void SetNumSets(int n) override;
  void SetSetDisplayed(int set, bool displayed) override;
  void SetX(int set, int point, double value) override;
  void SetXData(int set, const float* values, int n) override;
  void SetY(int set, int point, double value) override;
  void SetYData(int set, const float* values, int n) override;
  void SetAutoUpdate(bool update) override;
  bool GetAutoUpdate() const { return m_update; }

  // Hands the data object to the control.
  void Send();

private:
  void Changed();
  XrtDataObject* Object();

  int m_chart;
  int m_group;
  XrtDataObject* m_data = nullptr;
  bool m_update = true;
  // Changed since the control last had the data: turning the updates back
  // on sends the data only then (the control copies all of it and works its
  // scales out again, which a million points make slow after every marking).
  bool m_unsent = true;
  XrtChartGroup* m_owner;
};

// Point labels: the group's line list 3330 (group 1) or 3331 (group 2).
class XrtLabels : public Labels {
public:
  XrtLabels(int chart, int property) : m_chart(chart), m_property(property) {}
  int GetNumLabels() const override { return static_cast<int>(m_texts.size()); }
  void RemoveLabel(int n) override;
  void ClearLabels() override;
  CString GetLabel(int n) const override;
  void SetLabel(int n, const char* text) override;
  void AddLabel(const char* text) override;
  void SetUpdate(bool on);

private:
  void Write();

  int m_chart;
  int m_property;
  std::vector<CString> m_texts;
  bool m_update = true;
};

// Series names, kept by the control; a second text per series beside them.
class XrtSeriesLabels : public Labels {
public:
  XrtSeriesLabels(int chart, int group) : m_chart(chart), m_group(group) {}
  int GetNumLabels() const override { return m_count; }
  void RemoveLabel(int n) override;
  void ClearLabels() override;
  CString GetLabel(int n) const override;
  void SetLabel(int n, const char* text) override;
  void AddLabel(const char* text) override;
  CString GetLabel(int n, bool second) const;
  void SetLabel(int n, const char* text, const char* second);

private:
  int m_chart;
  int m_group;
  int m_count = 0;
  std::map<int, CString> m_second;
};

class XrtChartGroup : public DummyChartGroup {
public:
  XrtChartGroup(int chart, int group);
  ~XrtChartGroup() override;

  ChartStyle& GetChartStyle(int n) override;
  int GetNumChartStyles() const override { return static_cast<int>(m_styles.size()); }
  // The style count follows the data: refused from outside.
  void SetNumChartStyles(int n) override;
  // Grows the style list with empty places or drops (and removes from the
  // control) the styles above n.
  void SetStyleCount(int n);
  void CopyFrom(const ChartGroup& other, bool keepStyles) override;
  // Data value (x, y) to pixel; the model passes whole numbers, UnmapValue
  // keeps the fractions.
  void Unmap(int x, int y, int* px, int* py) override { UnmapValue(x, y, px, py); }
  void UnmapValue(double x, double y, int* px, int* py);
  int GetChartType() const override;
  void SetChartType(int type) override;
  void SetGroupOption(int value) override;
  Labels& GetSeriesLabels() override { return SeriesLabels(); }
  XrtSeriesLabels& SeriesLabels();
  Labels& GetPointLabels() override;
  Data& GetData() override { return Data2D(); }
  Xrt2DData& Data2D();
  void Unpick(int set, int point, int* px, int* py) override;
  int Map(int px, int py, double* x, double* y) override;
  int Pick(int px, int py, int focus, PickResult* out) override;
  int FindPointsNear(int px, int py, int maxDistance, std::vector<PickResult>* out) override;
  int GetRegion(int px, int py) override;
  // Whether the pixel lies in the plot area, where GetRegion says 1 or 9:
  // without the pick over every point that tells 9 from 1.
  bool InPlotArea(int px, int py);

  // Point styles, keyed by (set, point) from 1. A temporary style (a marked
  // point, say) keeps the style it covers and can be taken off again.
  ChartStyleIterator* GetChartStyleIterator() override;
  int GetNumPointStyles() const override { return static_cast<int>(m_points.size()); }
  ChartStyle& GetPointStyle(int set, int point) override;
  bool HasPointStyle(int set, int point) const override;
  void ClearPointStyles() override;
  void RemovePointStyle(int set, int point) override;
  ChartStyle& SetPointStyle(int set, int point, const ChartStyle& style, int part) override;
  void RestorePointStyle(int set, int point) override;
  // Restores every point style (RestorePointStyle for each).
  void ApplyPointStyles() override;

  void SetUpdate(bool on);
  bool HasData() const { return m_data != nullptr; }

  struct PointEntry {
    bool temporary = false;
    std::shared_ptr<ChartStyle> saved;
    std::shared_ptr<XrtPointStyle> live;
  };

private:
  int m_chart;
  int m_group;
  bool m_update = true;
  std::vector<std::unique_ptr<XrtChartStyle>> m_styles;
  std::unique_ptr<XrtSeriesLabels> m_seriesLabels;
  std::unique_ptr<XrtLabels> m_pointLabels;
  std::unique_ptr<Xrt2DData> m_data;
  std::map<std::pair<int, int>, PointEntry> m_points;

  std::shared_ptr<XrtPointStyle> NewPointStyle(int set, int point);
  // Restores one entry; true when it is to be removed.
  bool Restore(PointEntry& entry);
  void WithRepaintOff(const std::function<void()>& pass);
};
