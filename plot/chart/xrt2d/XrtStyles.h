#pragma once
// Series styles and lines over the control's 36-byte style record: each
// object keeps its own copy of the record, changes a field and writes the
// record back, and keeps what the record cannot hold while a part is hidden
// (the symbol shape, the line pattern).
#include <functional>
#include <memory>

#include "plot/chart/ChartModel.h"
#include "platform/charts/ch2d/Xrt2d.h"

namespace xrt {
// Model enumerations against the record's values.
int LinePatternToControl(int pattern);
int LinePatternToModel(int control);
int ShapeToControl(int shape);
int ShapeToModel(int control);
int FillToControl(int fill);
int FillToModel(int control);
}  // namespace xrt

// The line part of a record. write is called after each change; the
// holder decides where the record goes.
class XrtRecordLine : public Line {
public:
  XrtRecordLine(XrtDataStyle* record, std::function<void()> write);
  void CopyFrom(const Line& other) override;
  int GetPattern() const override;
  void SetPattern(int pattern) override;
  COLORREF GetColor() const override { return m_record->color; }
  void SetColor(COLORREF color) override;
  int GetWidth() const override { return m_record->width; }
  void SetWidth(int width) override;
  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool visible) override;

private:
  XrtDataStyle* m_record;
  std::function<void()> m_write;
  mutable bool m_visible;
  int m_keptPattern;
};

// The line of series n's style.
class XrtStyleLine : public XrtRecordLine {
public:
  XrtStyleLine(int chart, XrtDataStyle* record, int group, int index);
};

// The record an XrtLine edits; a base of its own so that it exists before
// the line reads it.
struct XrtLineRecord {
  XrtDataStyle m_own{};
};

// A line held in one chart property (grid lines, marker lines).
class XrtLine : private XrtLineRecord, public XrtRecordLine {
public:
  XrtLine(int chart, int property);
};

// The look of one data point: a point style of the control, destroyed
// with this object.
class XrtPointStyle : public ChartStyle {
public:
  // Reads the record the control holds for the point style.
  XrtPointStyle(int chart, int pointStyle);
  // The record just written to the point style (a new one, made for a
  // marked point).
  XrtPointStyle(int chart, int pointStyle, const XrtDataStyle& written);
  XrtPointStyle(const XrtPointStyle&) = delete;
  XrtPointStyle& operator=(const XrtPointStyle&) = delete;
  ~XrtPointStyle() override;
  // linePart: the line, else the fill; the symbol in both cases.
  void CopyFrom(const ChartStyle& other, bool linePart) override;
  COLORREF GetFillColor() const override { return m_record.color; }
  int GetFillStyle() const override { return xrt::FillToModel(m_record.fpat); }
  bool HasFillColor() const override { return true; }
  void SetFillColor(COLORREF color) override;
  void SetFillStyle(int style) override;
  using ChartStyle::GetLine;
  Line& GetLine() override;
  int GetSymbolShape() const override;
  void SetSymbolShape(int shape) override;
  int GetSymbolSize() const override { return m_record.psize; }
  void SetSymbolSize(int size) override;
  COLORREF GetSymbolColor() const override { return m_record.pcolor; }
  bool HasSymbolColor() const override { return true; }
  void SetSymbolColor(COLORREF color) override;
  bool IsSymbolVisible() const override { return m_symbolVisible; }
  void SetSymbolVisible(bool visible) override;
  int Handle() const { return m_handle; }
  // The record another style gives (steps shared with a new point style).
  static XrtDataStyle RecordFrom(const ChartStyle& other, bool linePart, const XrtDataStyle& start);

private:
  void Write(int property);

  int m_chart;
  int m_handle;
  XrtDataStyle m_record{};
  std::unique_ptr<XrtRecordLine> m_line;
  bool m_symbolVisible;
  int m_keptShape;
};

// Series index (from 0) of a chart group's styles.
class XrtChartStyle : public ChartStyle {
public:
  XrtChartStyle(int chart, const XrtDataStyle& record, int group, int index);
  void CopyFrom(const ChartStyle& other, bool symbolPart) override;
  COLORREF GetFillColor() const override { return m_record.color; }
  int GetFillStyle() const override { return xrt::FillToModel(m_record.fpat); }
  bool HasFillColor() const override { return true; }
  void SetFillColor(COLORREF color) override;
  void SetFillStyle(int style) override;
  using ChartStyle::GetLine;
  Line& GetLine() override;
  int GetSymbolShape() const override;
  void SetSymbolShape(int shape) override;
  int GetSymbolSize() const override { return m_record.psize; }
  void SetSymbolSize(int size) override;
  COLORREF GetSymbolColor() const override { return m_record.pcolor; }
  bool HasSymbolColor() const override { return true; }
  void SetSymbolColor(COLORREF color) override;
  bool IsSymbolVisible() const override { return m_symbolVisible; }
  void SetSymbolVisible(bool visible) override;
  const XrtDataStyle& Record() const { return m_record; }

private:
  void Write();

  int m_chart;
  int m_group;
  int m_index;
  XrtDataStyle m_record;
  std::unique_ptr<XrtStyleLine> m_line;
  bool m_symbolVisible;
  int m_keptShape;
};
