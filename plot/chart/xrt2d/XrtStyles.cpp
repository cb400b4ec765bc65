/*
 * Turns style changes into edits of an XrtDataStyle record and sends the whole record to the
 * control after an edit. Series styles, single chart properties and point styles differ only in
 * where the record goes. A hidden line or symbol is written as 1, while its real pattern or shape
 * waits in m_keptPattern or m_keptShape until it is shown again. Line objects edit the record
 * through a pointer, so the record must stay in place for as long as the line is used.
 */
#include "plot/chart/xrt2d/XrtStyles.h"

#include <cstring>

#include "plot/chart/xrt2d/XrtProperties.h"

namespace xrt {

// Line patterns: model 0..5 are control 2..7, control 1 is "no line".
int LinePatternToControl(int pattern) { return pattern >= 0 && pattern <= 5 ? pattern + 2 : 2; }
// Control 1 also comes out as pattern 0, so callers that care about "no line" test lpat
// themselves.
int LinePatternToModel(int control) { return control >= 2 && control <= 7 ? control - 2 : 0; }
// Symbol shapes: model 0..15 are control 1..16.
int ShapeToControl(int shape) { return shape >= 0 && shape <= 15 ? shape + 1 : 1; }
// Shape 0 and a hidden symbol share control value 1, so the styles below start with the symbol
// hidden when they read it.
int ShapeToModel(int control) { return control >= 1 && control <= 16 ? control - 1 : 0; }
// Fill patterns: model 0..16 are control 1..17.
int FillToControl(int fill) { return fill >= 0 && fill <= 16 ? fill + 1 : 1; }
int FillToModel(int control) { return control >= 1 && control <= 17 ? control - 1 : 0; }

}  // namespace xrt

// A line that starts hidden has no pattern to remember, so it keeps 0 and is written as control 2
// when first shown. Nothing is written here.
XrtRecordLine::XrtRecordLine(XrtDataStyle* record, std::function<void()> write)
    : m_record(record), m_write(std::move(write)), m_visible(record->lpat != 1),
      m_keptPattern(record->lpat == 1 ? 0 : xrt::LinePatternToModel(record->lpat)) {}

void XrtRecordLine::CopyFrom(const Line& other) {
  // Visibility is not copied. On a hidden line the pattern is only remembered, while colour and
  // width still go to the control.
  SetPattern(other.GetPattern());
  SetColor(other.GetColor());
  SetWidth(other.GetWidth());
}

int XrtRecordLine::GetPattern() const {
  if (!m_visible) return m_keptPattern;
  // The control may have been told "no line" behind our back: the line
  // then counts as hidden.
  if (m_record->lpat == 1) {
    // m_visible is mutable so that this const getter can record the change; a later
    // SetVisible(true) then restores the kept pattern.
    m_visible = false;
    return m_keptPattern;
  }
  return xrt::LinePatternToModel(m_record->lpat);
}

void XrtRecordLine::SetPattern(int pattern) {
  // Remembered before the visibility test: on a hidden line, SetPattern(3) writes nothing, and
  // SetVisible(true) later writes 5.
  m_keptPattern = pattern;
  if (!m_visible) return;
  m_record->lpat = xrt::LinePatternToControl(pattern);
  m_write();
}

void XrtRecordLine::SetColor(COLORREF color) {
  m_record->color = color;
  m_write();
}

void XrtRecordLine::SetWidth(int width) {
  m_record->width = width;
  m_write();
}

void XrtRecordLine::SetVisible(bool visible) {
  // Without a change there is no write, and the pattern in the record stays as it is.
  if (visible == m_visible) return;
  m_visible = visible;
  m_record->lpat = visible ? xrt::LinePatternToControl(m_keptPattern) : 1;
  m_write();
}

XrtStyleLine::XrtStyleLine(int chart, XrtDataStyle* record, int group, int index)
    : XrtRecordLine(record, [chart, record, group, index] {
        // Any group other than 2 goes to the first group's call. The lambda keeps the record's
        // address, not a copy, so it sends whatever the record holds at that moment.
        if (group == 2) XrtSetNthDataStyle2(chart, index, record);
        else XrtSetNthDataStyle(chart, index, record);
      }) {}

namespace {
XrtDataStyle* ReadLineRecord(int chart, int property, XrtDataStyle* into) {
  // The control's record is copied, so later edits touch only the line's own copy until it is
  // written. If there is none, the line starts as pattern 0 with width 1.
  if (const void* raw = xrt::GetRecord(chart, property)) std::memcpy(into, raw, sizeof *into);
  else into->lpat = 2, into->width = 1;
  return into;
}
}  // namespace

// The writer captures this and the base holds the address of m_own, so an XrtLine must stay where
// it was constructed.
XrtLine::XrtLine(int chart, int property)
    : XrtRecordLine(ReadLineRecord(chart, property, &m_own),
                    [this, chart, property] { xrt::SetRecord(chart, property, &m_own); }) {}

XrtChartStyle::XrtChartStyle(int chart, const XrtDataStyle& record, int group, int index)
    : m_chart(chart), m_group(group), m_index(index), m_record(record),
      m_symbolVisible(xrt::ShapeToModel(record.point) != 0), m_keptShape(xrt::ShapeToModel(record.point)) {}

void XrtChartStyle::Write() {
  if (m_group == 2) XrtSetNthDataStyle2(m_chart, m_index, &m_record);
  else XrtSetNthDataStyle(m_chart, m_index, &m_record);
}

Line& XrtChartStyle::GetLine() {
  // The line edits this style's own m_record, so a write from either side carries the changes of
  // both.
  if (!m_line) m_line = std::make_unique<XrtStyleLine>(m_chart, &m_record, m_group, m_index);
  return *m_line;
}

void XrtChartStyle::SetFillColor(COLORREF color) {
  // The line's GetColor reads this same field, so fill and line colour of a series are one value.
  m_record.color = color;
  Write();
}

void XrtChartStyle::SetFillStyle(int style) {
  m_record.fpat = xrt::FillToControl(style);
  Write();
}

int XrtChartStyle::GetSymbolShape() const {
  // While hidden, the record holds only the 1 for "no symbol", so the kept shape is the one to
  // report.
  return m_symbolVisible ? xrt::ShapeToModel(m_record.point) : m_keptShape;
}

void XrtChartStyle::SetSymbolShape(int shape) {
  m_keptShape = shape;
  if (!m_symbolVisible) return;
  m_record.point = xrt::ShapeToControl(shape);
  Write();
}

void XrtChartStyle::SetSymbolSize(int size) {
  m_record.psize = size;
  Write();
}

void XrtChartStyle::SetSymbolColor(COLORREF color) {
  m_record.pcolor = color;
  Write();
}

void XrtChartStyle::SetSymbolVisible(bool visible) {
  if (visible != m_symbolVisible) {
    // With shape 4 kept, hiding writes 1 and showing again writes 5.
    m_record.point = visible ? xrt::ShapeToControl(m_keptShape) : 1;
    m_symbolVisible = visible;
    Write();
  }
  m_symbolVisible = visible;
}

void XrtChartStyle::CopyFrom(const ChartStyle& other, bool symbolPart) {
  if (symbolPart) {
    // The line's setters write the record as they go; the symbol fields are set directly and go
    // out with the single Write at the end.
    GetLine().CopyFrom(other.GetLine());
    m_record.pcolor = other.GetSymbolColor();
    m_record.psize = other.GetSymbolSize();
    m_keptShape = other.GetSymbolShape();
    m_symbolVisible = other.IsSymbolVisible();
    m_record.point = m_symbolVisible ? xrt::ShapeToControl(m_keptShape) : 1;
  } else {
    m_record.color = other.GetFillColor();
    m_record.fpat = xrt::FillToControl(other.GetFillStyle());
  }
  Write();
}

// ---- point styles -----------------------------------------------------------------

namespace {
XrtDataStyle ReadPointRecord(int pointStyle) {
  XrtDataStyle record{};
  const void* raw = nullptr;
  XrtPointStyleGetValues(pointStyle, 1024, &raw, 0);
  // With no record from the control everything stays zero, which reads as a hidden symbol and a
  // visible line of pattern 0.
  if (raw) std::memcpy(&record, raw, sizeof record);
  return record;
}
}  // namespace

XrtPointStyle::XrtPointStyle(int chart, int pointStyle) : XrtPointStyle(chart, pointStyle, ReadPointRecord(pointStyle)) {}

// m_record is declared before the two symbol members, so it is already filled when they are
// computed from it.
XrtPointStyle::XrtPointStyle(int chart, int pointStyle, const XrtDataStyle& written)
    : m_chart(chart), m_handle(pointStyle), m_record(written),
      m_symbolVisible(xrt::ShapeToModel(m_record.point) != 0), m_keptShape(xrt::ShapeToModel(m_record.point)) {}

XrtPointStyle::~XrtPointStyle() { XrtPointStyleDestroy(m_handle); }

// The full record is passed each time and the property number varies: 1026 after line edits, 1025
// for the fill style, 1027 for the symbol shape, 1024 for the rest, including a full copy.
void XrtPointStyle::Write(int property) { XrtPointStyleSetValues(m_handle, property, &m_record, 0); }

Line& XrtPointStyle::GetLine() {
  if (!m_line) m_line = std::make_unique<XrtRecordLine>(&m_record, [this] { Write(1026); });
  return *m_line;
}

void XrtPointStyle::SetFillColor(COLORREF color) {
  m_record.color = color;
  Write(1024);
}
void XrtPointStyle::SetFillStyle(int style) {
  m_record.fpat = xrt::FillToControl(style);
  Write(1025);
}
int XrtPointStyle::GetSymbolShape() const { return m_symbolVisible ? xrt::ShapeToModel(m_record.point) : m_keptShape; }
void XrtPointStyle::SetSymbolShape(int shape) {
  m_keptShape = shape;
  if (!m_symbolVisible) return;
  m_record.point = xrt::ShapeToControl(shape);
  Write(1027);
}
void XrtPointStyle::SetSymbolSize(int size) {
  m_record.psize = size;
  Write(1024);
}
void XrtPointStyle::SetSymbolColor(COLORREF color) {
  m_record.pcolor = color;
  Write(1024);
}
void XrtPointStyle::SetSymbolVisible(bool visible) {
  if (visible != m_symbolVisible) {
    m_record.point = visible ? xrt::ShapeToControl(m_keptShape) : 1;
    m_symbolVisible = visible;
    Write(1027);
  }
}

// Works on a copy of start and touches no point style. Fields outside the chosen part keep their
// start values: without linePart, lpat and width pass through unchanged.
XrtDataStyle XrtPointStyle::RecordFrom(const ChartStyle& other, bool linePart, const XrtDataStyle& start) {
  XrtDataStyle record = start;
  const Line& line = other.GetLine();
  if (linePart) {
    record.lpat = line.IsVisible() ? xrt::LinePatternToControl(line.GetPattern()) : 1;
    record.color = line.GetColor();
    record.width = line.GetWidth();
  } else {
    record.color = other.GetFillColor();
    record.fpat = xrt::FillToControl(other.GetFillStyle());
  }
  record.pcolor = other.GetSymbolColor();
  record.psize = other.GetSymbolSize();
  record.point = other.IsSymbolVisible() ? xrt::ShapeToControl(other.GetSymbolShape()) : 1;
  return record;
}

void XrtPointStyle::CopyFrom(const ChartStyle& other, bool linePart) {
  // Must be read before m_record is replaced, since RecordFrom sets lpat from the other line's
  // visibility.
  const bool lineShown = m_line ? m_line->IsVisible() : m_record.lpat != 1;
  m_record = RecordFrom(other, linePart, m_record);
  if (linePart) {
    // The line takes the other's pattern; a hidden line stays hidden.
    if (!lineShown) m_record.lpat = 1;
    // The old line object still holds its earlier visibility and pattern, so a new one is built
    // from the new record. References from an earlier GetLine end here.
    m_line = std::make_unique<XrtRecordLine>(&m_record, [this] { Write(1026); });
  }
  m_keptShape = other.GetSymbolShape();
  m_symbolVisible = other.IsSymbolVisible();
  Write(1024);
}
