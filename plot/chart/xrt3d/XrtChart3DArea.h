#pragma once
// The chart area of a 3D chart over the 3D control: its three axes, the
// plot cube (scales, floor and ceiling switches), the bar settings, the
// view (rotations and perspective) and the decorations (borders,
// interiors, pictures, axis grid lines) the area and the chart hand out.
#include <map>
#include <memory>
#include <vector>

#include "plot/chart/DummyChart2D.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt3d/Xrt3DFont.h"

class Xrt3DBorder : public Border {
public:
  Xrt3DBorder(int chart, int typeProperty, int widthProperty)
      : m_chart(chart), m_type(typeProperty), m_width(widthProperty) {}
  void CopyFrom(const Border& other) override;
  int GetBorderType() const override;
  int GetBorderWidth() const override;
  void SetBorderType(int type) override;
  void SetBorderWidth(int width) override;

private:
  int m_chart, m_type, m_width;
};

class Xrt3DImage : public Image {
public:
  Xrt3DImage(int chart, int layoutProperty, int fileProperty)
      : m_chart(chart), m_layout(layoutProperty), m_file(fileProperty) {}
  void SetFile(const char* path) override;
  int GetLayout() override;
  void SetLayout(int layout) override;
  bool HasImage() override { return false; }

private:
  int m_chart, m_layout, m_file;
};

class Xrt3DInterior : public Interior {
public:
  // layout: the picture layout property; file: the picture file property.
  Xrt3DInterior(int chart, int background, int foreground, int layout, int file)
      : m_chart(chart), m_background(background), m_foreground(foreground), m_image(chart, layout, file) {}
  void CopyFrom(const Interior& other) override;
  COLORREF GetBackgroundColor() const override;
  COLORREF GetForegroundColor() const override;
  Image& GetImage() override { return m_image; }
  void SetBackgroundColor(COLORREF color) override;
  void SetForegroundColor(COLORREF color) override;

private:
  int m_chart, m_background, m_foreground;
  Xrt3DImage m_image;
};

// An axis grid line: the record {pattern, colour, width} of its property.
class XrtChart3DLine : public Line {
public:
  XrtChart3DLine(int chart, int property);
  void CopyFrom(const Line& other) override;
  // A shown line reads its pattern back from the chart, which may have been
  // given another record since; pattern 1 there hides it.
  int GetPattern() const override;
  void SetPattern(int pattern) override;
  COLORREF GetColor() const override;
  void SetColor(COLORREF color) override;
  int GetWidth() const override;
  void SetWidth(int width) override;
  bool IsVisible() const override { return m_visible; }
  void SetVisible(bool visible) override;

private:
  struct Record {
    int32_t pattern;
    COLORREF color;
    int32_t width;
  };
  Record Read() const;
  void Write(const Record& record);

  int m_chart, m_property;
  mutable bool m_visible;
  int m_pattern;
};

// The value labels of one axis (0 X, 1 Y, 2 Z), set on the control one by
// one; a label with an empty text removes the label at its value.
class Xrt3DValueLabels : public ValueLabels {
public:
  Xrt3DValueLabels(int chart, int axis) : m_chart(chart), m_axis(axis) {}
  int GetNumLabels() const override { return static_cast<int>(m_labels.size()); }
  void SetLabel(ValueLabel label) override;
  void GetLabels(std::vector<ValueLabel>* out) const override;

private:
  int m_chart, m_axis;
  std::map<double, CString> m_labels;
};

// Axis 1 X, 2 Y, 3 Z; operations the 3D control has no counterpart for
// throw RuntimeError (or Exception) naming the operation.
class XrtChart3DAxis : public DummyAxis {
public:
  // Throws RuntimeError "XrtChart3DAxis: Illegal Axis Type" for other types.
  // The fonts are shared by the axes of one chart (the control holds one
  // annotation font, 2052, and one title font, 2053); null: own ones.
  XrtChart3DAxis(int chart, int type, std::shared_ptr<Xrt3DFont> annotationFont = nullptr,
                 std::shared_ptr<Xrt3DFont> titleFont = nullptr);
  RECT* GetRect(RECT* out) override { return out; }
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void CopyFrom(const Axis& other) override;
  int GetDimension() const override { return 2; }
  int GetAxisType() const override { return m_type; }
  double GetMin() const override;
  double GetMax() const override;
  void SetMin(double value) override;
  void SetMax(double value) override;
  int GetOriginPlacement(double* originValue) const override;
  void SetOriginPlacement(int placement, double value) override;
  bool IsShowGridLines() const override;
  void SetShowGridLines(bool show) override;
  bool IsLogarithmic() const override { return false; }
  bool IsReversed() const override { return false; }
  CString GetTitle() const override;
  void SetTitle(const char* text) override;
  bool IsTitleVisible() const override { return m_titleVisible; }
  void SetTitleVisible(bool visible) override;
  int GetAnnotationMethod() const override;
  void SetAnnotationMethod(int method) override;
  bool HasFont(int kind) const override { return kind == 0 || kind == 1; }
  using Axis::GetFont;
  // 0 annotation, 1 title; RuntimeError "XrtChart3DAxis::GetFont" otherwise.
  Font& GetFont(int kind) override;
  int GetAnnotationFontSize() const override;
  void SetAnnotationFontSize(int size) override;
  int GetTitleFontSize() const override;
  void SetTitleFontSize(int size) override;
  int GetAnnotationFont3DType() const override;
  void SetAnnotationFont3DType(int type) override;
  int GetTitleFont3DType() const override;
  void SetTitleFont3DType(int type) override;
  using Axis::GetGridLines;
  Line& GetGridLines() override;
  ValueLabels& GetValueLabels() override { return m_valueLabels; }

  int GetPrecision() const override;
  void SetPrecision(int precision) override;
  void SetDefaultPrecision() override;
  bool IsDefaultPrecision() const override;
  void SetAnnotationFlag(bool flag) override;
  bool GetAnnotationFlag() const override;
  void SetDefaultNumberSpacing() override;
  bool IsDefaultNumberSpacing() const override;
  int GetAnnotationPlacement() const override;
  double GetAnnotationRotation(int method) const override;
  double GetAnnotationRotation() const override;
  double GetGridLineSpacing() const override;
  double GetDataMin() const override;
  double GetDataMax() const override;
  double GetMultiplier() const override;
  double GetNumberSpacing() const override;
  bool IsTickDefault() const override;
  void SetUseTickDefault() override;
  double GetTickSpacing() const override;
  int GetTitleRotation() const override;
  ValueFormat GetValueFormat() const override;
  TimeScale GetTimeScale() const override;
  void SetAnnotationPlacement(int placement) override;
  void SetAnnotationRotation(int method, double degrees) override;
  void SetAnnotationRotation(double degrees) override;
  void SetGridLineDefaultSpacing() override;
  void SetGridLineSpacing(double spacing) override;
  void SetDataMin(double value) override;
  void SetDataMax(double value) override;
  void SetIsLogarithmic(bool logarithmic) override;
  void SetMultiplier(double multiplier) override;
  void SetNumberSpacing(double spacing) override;
  void SetReversed(bool reversed) override;
  void SetTickSpacing(double spacing) override;
  void SetTitleRotation(int rotation) override;
  void SetValueFormat(const ValueFormat& format) override;
  void SetTimeScale(const TimeScale& scale) override;

private:
  struct Ids {
    int method, minimum, maximum, grid, gridMask, gridBit, title, shown;
  };
  int m_chart, m_type;
  Ids m_ids;
  CString m_title;
  bool m_titleVisible = true;
  std::unique_ptr<XrtChart3DLine> m_gridLine;
  std::shared_ptr<Xrt3DFont> m_annotationFont, m_titleFont;
  Xrt3DValueLabels m_valueLabels;
};

class XrtChartBar3D : public Bar3D {
public:
  explicit XrtChartBar3D(int chart) : m_chart(chart) {}
  COLORREF GetBarColor(int row, int column) override;
  bool IsOption1() override;
  bool IsOption2() override;
  double GetBarWidth2() override;
  double GetBarWidth1() override;
  void SetBarColor(int row, int column, COLORREF color) override;
  void SetOption1(bool on) override;
  void SetOption2(bool on) override;
  void SetBarWidth2(double width) override;
  void SetBarWidth1(double width) override;

private:
  int m_chart;
};

// The control holds one of each axis's two scales (normal and contour): the
// normal one while the surface is meshed (260), else the contour one; the
// other is kept here.
class Xrt3DPlotCube : public PlotCube {
public:
  explicit Xrt3DPlotCube(int chart);
  void CopyFrom(const PlotCube& other) override;
  double GetXScale(bool contour) const override { return Scale(0, contour); }
  double GetYScale(bool contour) const override { return Scale(1, contour); }
  double GetZScale(bool contour) const override { return Scale(2, contour); }
  using PlotCube::GetInterior;
  Interior& GetInterior() override { return m_interior; }
  bool IsCeilContoured() const override;
  bool IsCeilZoned() const override;
  bool IsFloorContoured() const override;
  bool IsFloorZoned() const override;
  void SetCeilContoured(bool on) override;
  void SetCeilZoned(bool on) override;
  void SetFloorContoured(bool on) override;
  void SetFloorZoned(bool on) override;
  void SetXScale(bool contour, double scale) override { SetScale(0, contour, scale); }
  void SetYScale(bool contour, double scale) override { SetScale(1, contour, scale); }
  void SetZScale(bool contour, double scale) override { SetScale(2, contour, scale); }

private:
  double Scale(int axis, bool contour) const;
  void SetScale(int axis, bool contour, double scale);
  void SetBit(int property, int bit, bool on);

  int m_chart;
  Xrt3DInterior m_interior;
  double m_kept[2][3] = {{100, 100, 100}, {100, 100, 100}};
};

class XrtChart3DArea : public Chart3DArea {
public:
  explicit XrtChart3DArea(int chart);
  ~XrtChart3DArea() override;
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return true; }
  void SetVisible(bool) override {}
  // 1 X, 2 Y, 3 Z; OutOfRange for others.
  Axis& GetAxis(int kind) override;
  // Null for kinds other than 1, 2 and 3.
  XrtChart3DAxis* FindAxis(int kind);
  using ChartArea::GetInterior;
  Interior& GetInterior() override;
  using ChartArea::GetBorder;
  Border& GetBorder() override;
  void SetLeft(int x) override;
  void SetTop(int y) override;
  void CopyFrom(const Chart3DArea& other) override;
  Bar3D& GetBar() override;
  View3D* GetView(View3D* out) const override;
  PlotCube& GetPlotCube() override;
  void SetView(const View3D& view) override;

private:
  int m_chart;
  std::unique_ptr<XrtChartBar3D> m_bar;
  std::unique_ptr<Xrt3DPlotCube> m_cube;
  std::shared_ptr<Xrt3DFont> m_annotationFont, m_titleFont;
  std::unique_ptr<XrtChart3DAxis> m_axes[3];
  std::unique_ptr<Xrt3DInterior> m_interior;
  std::unique_ptr<Xrt3DBorder> m_border;
};
