#pragma once
// The chart group of a 3D chart: its two data objects (1536, 1537), the
// data styles of the point series, the two label lists (3844, 3845), the
// contour and the surface display settings; map, pick and their inverses
// over the control. Parts are made on first request and kept.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "platform/charts/ch3d/Xrt3d.h"

class Xrt3DContour;
class Xrt3DElevation;
class XrtData3D;

// A string list of the control (a text list property), sent while its
// update flag is on.
class Xrt3DLabels : public Labels {
public:
  Xrt3DLabels(int chart, int property, bool update) : m_chart(chart), m_property(property), m_update(update) {}
  int GetNumLabels() const override { return static_cast<int>(m_texts.size()); }
  // The control receives the longer list once, not once per text.
  void AddLabels(const Labels& other) override;
  void RemoveLabel(int n) override;
  void ClearLabels() override;
  CString GetLabel(int n) const override;
  void SetLabel(int n, const char* text) override;
  void AddLabel(const char* text) override;
  // Switching on sends the strings.
  void SetUpdate(bool update);
  bool IsUpdate() const { return m_update; }

private:
  void Send();

  int m_chart, m_property;
  bool m_update;
  std::vector<CString> m_texts;
};

class Xrt3DStyleLine : public Line {
public:
  Xrt3DStyleLine(int chart, int index, Xrt3dDataStyle* record);
  void CopyFrom(const Line& other) override;
  int GetPattern() const override { return m_style; }
  void SetPattern(int pattern) override;
  COLORREF GetColor() const override { return m_record->lcolor; }
  void SetColor(COLORREF color) override;
  int GetWidth() const override { return m_record->width; }
  void SetWidth(int width) override;
  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool visible) override;

private:
  void Write();
  int m_chart, m_index;
  Xrt3dDataStyle* m_record;
  bool m_visible;
  int m_style;
};

// Every change writes the whole record back with Xrt3dSetNthDataStyle.
class Xrt3DChartStyle : public ChartStyle {
public:
  Xrt3DChartStyle(int chart, int index, const Xrt3dDataStyle& record);
  void CopyFrom(const ChartStyle& other, bool symbolPart) override;
  // 3D series have no fill: the fill operations throw RuntimeError.
  COLORREF GetFillColor() const override;
  int GetFillStyle() const override;
  bool HasFillColor() const override { return false; }
  void SetFillColor(COLORREF color) override;
  void SetFillStyle(int style) override;
  using ChartStyle::GetLine;
  Line& GetLine() override { return m_line; }
  int GetSymbolShape() const override;
  void SetSymbolShape(int shape) override;
  int GetSymbolSize() const override { return m_record.psize; }
  void SetSymbolSize(int size) override;
  COLORREF GetSymbolColor() const override { return m_record.pcolor; }
  bool HasSymbolColor() const override { return true; }
  void SetSymbolColor(COLORREF color) override;
  bool IsSymbolVisible() const override { return m_symbolVisible; }
  void SetSymbolVisible(bool visible) override;

private:
  void Write();
  int m_chart, m_index;
  Xrt3dDataStyle m_record;
  Xrt3DStyleLine m_line;
  bool m_symbolVisible = true;
  int m_shape;
};

class XrtChart3DGroup : public Chart3DGroup {
public:
  explicit XrtChart3DGroup(int chart, bool update = true);
  XrtChart3DGroup(const XrtChart3DGroup&) = delete;
  XrtChart3DGroup& operator=(const XrtChart3DGroup&) = delete;
  ~XrtChart3DGroup() override;

  // n from 1, up to GetNumChartStyles(); OutOfRange outside.
  ChartStyle& GetChartStyle(int n) override;
  int GetNumChartStyles() const override { return static_cast<int>(m_styles.size()); }
  void CopyFrom(const Chart3DGroup& other) override;
  void Unmap(int x, int y, int z, int out[2]) override;
  int GetChartType() const override;
  Labels& GetPointLabels() override;
  Data3D& GetGridData() override;
  int GetRegion(const POINT& point) override;
  Labels& GetSeriesLabels() override;
  void SetChartType(int type) override;
  // True only on the data; x, y and z -99 elsewhere.
  int Map(const POINT& point, double* x, double* y, double* z) override;
  // 1 when a node lies nearer than 6 pixels; row and column from 1.
  int Pick(const POINT& point, int* row, int* column, int* distance) override;
  bool Unpick(int row, int column, POINT* out) override;
  Data3D& GetPointData() override;
  Elevation& GetElevation() override;
  Contour& GetContour() override;
  void SetNumChartStyles(int n) override;

  XrtData3D& Data();
  XrtData3D& SecondData();
  Xrt3DLabels& FirstLabelList();
  Xrt3DLabels& SecondLabelList();
  bool IsUpdate() const { return m_update; }
  // Passes the flag to the two data objects and the second label list.
  void SetUpdate(bool update);

private:
  int m_chart;
  std::unique_ptr<Xrt3DLabels> m_labels1, m_labels2;
  std::unique_ptr<XrtData3D> m_data2, m_data;
  std::unique_ptr<Xrt3DElevation> m_elevation;
  std::unique_ptr<Xrt3DContour> m_contour;
  std::vector<std::unique_ptr<Xrt3DChartStyle>> m_styles;
  bool m_update;
};
