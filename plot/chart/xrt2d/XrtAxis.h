/*
 * Declares an axis that is mainly a view on the control: its setters write properties of the chart
 * number it was given, and its getters read them back. The number format, value labels and grid
 * line are helper objects the axis owns and creates when first asked for, while time settings are
 * reached through short-lived objects that hold the chart number alone. The format helper works on
 * a code stored inside the axis, so it and its clones depend on the axis staying alive.
 */
#pragma once
// The three axes of a 2D chart (x, y and the second y axis) over the
// control's per-axis properties, with the axis's number format, the chart's
// time settings and the axis's value labels.
#include <map>
#include <memory>

#include "plot/chart/DummyChart2D.h"

class XrtLine;

// The number-format text of a format code (0 none, 1 fixed, 2 and 3
// currency, 4 percent, 5 fraction, 6 scientific) with decimals; raised
// writes the exponent raised.
CString XrtNumberFormatText(int format, int decimals, bool raised);

// Keeps the parts of a number format, because the control receives only the finished text and the
// parts are never read back from it.
class XrtValueFormat : public ValueFormat::ValueFormatImp {
public:
  XrtValueFormat(int chart, int property, int* formatCode);
  XrtValueFormat* Clone() const override;
  int GetFormatType() const override { return *m_format; }
  void SetFormatType(int type) override;
  int GetDecimals() const override { return m_decimals; }
  void SetDecimals(int decimals) override;
  int GetRaisedExponent() const override { return m_raised ? 1 : 0; }
  void SetRaisedExponent(int raised) override;
  void CopyFrom(const ValueFormat::ValueFormatImp& other);

private:
  // Sends the text made from the current code, decimals and exponent flag; each setter calls it
  // after storing its part.
  void Rebuild();

  int m_chart;
  int m_property;
  // Not owned. It points at the axis's m_formatCode and is shared with clones, so a type set
  // through one is seen by all, and none may be used after the axis is gone.
  int* m_format;
  int m_decimals = 2;
  bool m_raised = false;
};

// The chart's time settings: time base 2560, format 3076, automatic format
// 3629, unit 20480, further setting 2318.
class XrtTimeScale : public TimeScale::TimeScaleImp {
public:
  explicit XrtTimeScale(int chart) : m_chart(chart) {}
  // There is no state to copy besides the chart number: a clone reads and writes the same settings
  // as its source.
  XrtTimeScale* Clone() const override { return new XrtTimeScale(m_chart); }
  std::int64_t GetTimeBase() const override;
  CString GetTimeFormat() const override;
  bool IsAutoFormat() const override;
  int GetTimeUnit() const override;
  int GetTimeStep() const override;
  void SetTimeBase(std::int64_t base) override;
  void SetTimeFormat(const char* format) override;
  void SetAutoFormat(bool automatic) override;
  void SetTimeUnit(int unit) override;
  void SetTimeStep(int step) override;
  std::int64_t ValueToTime(double value) const override;
  double TimeToValue(std::int64_t time) const override;

private:
  int m_chart;
};

// Remembers the labels it has put on one axis, since both listing and removing them work from this
// map and not from the control.
class XrtValueLabels : public ValueLabels {
public:
  XrtValueLabels(int chart, int axis) : m_chart(chart), m_axis(axis) {}
  int GetNumLabels() const override { return static_cast<int>(m_labels.size()); }
  void SetLabel(ValueLabel label) override { AddLabel(label.value, label.text); }
  void GetLabels(std::vector<ValueLabel>* out) const override;
  void AddLabel(double value, const char* text);
  // Takes every kept label off the chart.
  void Clear();

private:
  int m_chart;
  int m_axis;
  // Ordered by value, with one text per value: adding a label at 5 twice keeps the second text.
  std::map<double, CString> m_labels;
};

class Xrt2DAxis : public DummyAxis {
public:
  // kind 0 x, 1 y, 2 y2; font is the axis font the three axes share.
  Xrt2DAxis(int chart, int kind, std::shared_ptr<Font> font = nullptr);
  ~Xrt2DAxis() override;

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void CopyFrom(const Axis& other) override;
  int GetAnnotationMethod() const override;
  void SetAnnotationMethod(int method) override;
  int GetAnnotationPlacement() const override;
  void SetAnnotationPlacement(int placement) override;
  double GetAnnotationRotation(int method) const override;
  double GetAnnotationRotation() const override { return GetAnnotationRotation(GetAnnotationMethod()); }
  void SetAnnotationRotation(int method, double degrees) override;
  // Applies to the method in use, so the angle goes to the control and is remembered as well.
  void SetAnnotationRotation(double degrees) override { SetAnnotationRotation(GetAnnotationMethod(), degrees); }
  int GetDimension() const override { return 1; }
  // Gives 1, 2 or 5 for x, y and second y, not the constructor's kind 0, 1 or 2.
  int GetAxisType() const override { return m_id; }
  double GetGridLineSpacing() const override;
  void SetGridLineSpacing(double spacing) override;
  void SetGridLineDefaultSpacing() override;
  using Axis::GetGridLines;
  Line& GetGridLines() override;
  bool IsShowGridLines() const override;
  void SetShowGridLines(bool show) override;
  double GetDataMin() const override;
  double GetDataMax() const override;
  void SetDataMin(double value) override;
  void SetDataMax(double value) override;
  double GetMin() const override;
  double GetMax() const override;
  void SetMin(double value) override;
  void SetMax(double value) override;
  double GetMultiplier() const override;
  void SetMultiplier(double multiplier) override;
  int GetOriginPlacement(double* originValue) const override;
  void SetOriginPlacement(int placement, double value) override;
  bool IsTickDefault() const override;
  void SetUseTickDefault() override;
  double GetTickSpacing() const override;
  void SetTickSpacing(double spacing) override;
  double GetNumberSpacing() const override;
  void SetNumberSpacing(double spacing) override;
  bool IsDefaultNumberSpacing() const override;
  void SetDefaultNumberSpacing() override;
  int GetPrecision() const override;
  void SetPrecision(int precision) override;
  bool IsDefaultPrecision() const override;
  void SetDefaultPrecision() override;
  bool GetAnnotationFlag() const override;
  void SetAnnotationFlag(bool flag) override;
  // Returns the stored text even while the title is hidden and the control has an empty one.
  CString GetTitle() const override { return m_title; }
  void SetTitle(const char* text) override;
  bool IsTitleVisible() const override { return m_titleVisible; }
  void SetTitleVisible(bool visible) override;
  int GetTitleRotation() const override;
  void SetTitleRotation(int rotation) override;
  bool IsLogarithmic() const override;
  void SetIsLogarithmic(bool logarithmic) override;
  bool IsReversed() const override;
  void SetReversed(bool reversed) override;
  ValueFormat GetValueFormat() const override;
  void SetValueFormat(const ValueFormat& format) override;
  ValueLabels& GetValueLabels() override { return Labels(); }
  XrtValueLabels& Labels();
  // A new object on each call, yet a change made through it acts on the chart's settings and so
  // shows on the other axes too.
  TimeScale GetTimeScale() const override { return TimeScale(new XrtTimeScale(m_chart)); }
  void SetTimeScale(const TimeScale& scale) override;
  // CopyFrom asks the source this before it copies a font, and kind 2 is the one it asks for.
  bool HasFont(int kind) const override { return kind == 2; }
  using Axis::GetFont;
  Font& GetFont(int kind) override;

  // The axis's property identifiers.
  struct Ids;

private:
  XrtValueFormat& Format() const;

  int m_chart;
  int m_id;
  const Ids* m_ids;
  // Rotation remembered for annotation method 2; m_rotationOther serves the remaining methods.
  // SetAnnotationMethod writes the matching one when the method changes.
  double m_rotationMethod2 = 0;
  double m_rotationOther = 0;
  std::unique_ptr<XrtLine> m_gridLine;
  std::unique_ptr<XrtValueLabels> m_valueLabels;
  CString m_title;
  bool m_titleVisible = true;
  // May be null, in which case GetFont falls back to the base class.
  std::shared_ptr<Font> m_font;
  // Mutable because Format, a const method, passes its address to the format object, which writes
  // the code through it.
  mutable int m_formatCode = 0;
  mutable std::unique_ptr<XrtValueFormat> m_format;
};
