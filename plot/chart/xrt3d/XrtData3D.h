#pragma once
// The values of a 3D chart over the control's data records: a grid of z
// values (rows x columns over origins and steps) or point series of x, y, z.
// The object owns its record, edits it in place and sets it on the control
// under its property (1536 or 1537; -1: never sent) whenever it changes
// and updating is on. Grid operations take the column first, then the row,
// both from 1; indexes outside the grid are ignored.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"

union Xrt3dData;
class XrtChart3DGroup;
class XrtData3D;

class Xrt3DPointSeries : public PointSeries::PointSeriesImp {
public:
  struct Shared {
    Xrt3dData* data;
    int series;  // from 0
    int uses;
    XrtData3D* owner;
  };
  explicit Xrt3DPointSeries(Shared* shared);
  ~Xrt3DPointSeries() override;
  PointSeriesImp* Clone() const override;
  void GetPoint(int n, double* x, double* y, double* z) const override;
  void SetPoint(int n, double x, double y, double z) override;
  void RemovePoint(int index) override;
  void Clear() override;
  int GetNumPoints() const override;
  void SetNumPoints(int n) override;
  int Uses() const { return m_shared->uses; }

private:
  Shared* m_shared;
};

class XrtData3D : public Data3D {
public:
  XrtData3D(int chart, XrtChart3DGroup* group, int property);
  // Over a record the control made (a copy of its data, or contour lines);
  // the object owns it.
  XrtData3D(int chart, Xrt3dData* record, XrtChart3DGroup* group, int property);
  XrtData3D(const XrtData3D&) = delete;
  XrtData3D& operator=(const XrtData3D&) = delete;
  ~XrtData3D() override;

  Data3D* GetContours(int first, int last) override;
  double GetHoleValue() const override { return m_hole; }
  double GetColumnDelta() const override { return m_columnDelta; }
  // 0 grid, 1 point series.
  int GetDataType() const override { return m_points ? 1 : 0; }
  void SetDataType(int type) override;
  double GetRowOrigin() const override { return m_rowOrigin; }
  int GetNumColumns() const override { return m_columns; }
  int GetNumRows() const override { return m_rows; }
  double GetColumnOrigin() const override { return m_columnOrigin; }
  double GetRowDelta() const override { return m_rowDelta; }
  // values[row][column]; nothing when a record of another row count exists;
  // stops at the first row of another column count. Nothing is sent.
  bool SetGridValues(const std::vector<std::vector<double>>& values) override;
  // (column, row) from 1; the hole value without a record.
  double GetValue(int column, int row) const override;
  void SetHoleValue(double value) override;
  void SetColumnDelta(double delta) override;
  void SetRowOrigin(double origin) override;
  // A new count drops the values (the record is rebuilt on the next access).
  void SetNumColumns(int n) override;
  void SetNumRows(int n) override;
  void SetColumnOrigin(double origin) override;
  void SetRowDelta(double delta) override;
  // (column, row) from 1. Nothing is sent.
  void SetValue(int column, int row, double value) override;
  // Row r from values[r * columns] on, for every row; nothing is sent.
  void SetValues(const double* values) override;
  // Sends the record now.
  void ApplyToSeries() override { Send(); }
  // One inner vector per series: x, y, z of each point in turn.
  void SetPointValues(const std::vector<std::vector<double>>& values) override;
  void SetAutoUpdate(bool update) override;
  void SetNumSeries(int n) override;
  int AddSeries() override;
  int GetNumSeries() const override { return static_cast<int>(m_views.size()); }
  PointSeries GetSeries(int n) override;

  bool GetValues(std::vector<std::vector<double>>& out) const override;
  bool IsAutoUpdate() const { return m_update; }
  const Xrt3dData* Record() const { return m_record; }
  void Send();

private:
  void Build();
  void DropRecord();
  void DropViews();

  int m_chart;
  Xrt3dData* m_record = nullptr;
  std::vector<std::unique_ptr<Xrt3DPointSeries>> m_views;
  bool m_points = false;
  double m_hole = -99.0;
  double m_rowDelta = 1.0, m_columnDelta = 1.0;
  double m_rowOrigin = 0.0, m_columnOrigin = 0.0;
  int m_rows = -1, m_columns = -1;
  bool m_update = true;
  XrtChart3DGroup* m_group;
  int m_property;
};
