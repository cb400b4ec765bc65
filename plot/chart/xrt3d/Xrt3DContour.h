#pragma once
// The contour levels, the contour style list and the surface display
// settings of a 3D chart, over the 3D control's level table (1280, with
// 18176 telling whether the table or evenly spread levels apply), its style
// list (768) and its switches. Levels, styles and lines count from 1 here
// and from 0 in the control.
#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"

class Xrt3DContourLine : public Line {
public:
  Xrt3DContourLine(int chart, int index);
  void CopyFrom(const Line& other) override;
  int GetPattern() const override;
  void SetPattern(int pattern) override;
  COLORREF GetColor() const override;
  void SetColor(COLORREF color) override;
  int GetWidth() const override;
  void SetWidth(int width) override;
  bool IsVisible() const override;
  void SetVisible(bool visible) override;
  void SetIndex(int index) { m_index = index; }

private:
  int m_chart;
  int m_index;
  mutable bool m_visible = true;
  mutable int m_pattern = 0;  // the line style shown when the line is made visible again
};

class Xrt3DContourStyle : public ContourStyle {
public:
  Xrt3DContourStyle(int chart, int index) : m_chart(chart), m_index(index) {}
  COLORREF GetColor() const override;
  void SetColor(COLORREF color) override;
  Line& GetLine() override;
  int Index() const { return m_index; }
  void SetIndex(int index);

private:
  int m_chart;
  int m_index;
  std::unique_ptr<Xrt3DContourLine> m_line;
};

class XrtChart3DContourStyles : public ContourStyles {
public:
  explicit XrtChart3DContourStyles(int chart) : m_chart(chart) {}
  int GetNumStyles() const override { return m_count; }
  // A new style {fill -1, line -1, width 1, solid} at position (from 1; -1
  // after the last inserted one).
  ContourStyle& AddStyle(int position) override;
  void RemoveStyle(int n) override;
  // Back to the control's own styles.
  void RemoveAllStyles() override;
  ContourStyle& GetStyle(int n) override;
  int GetLevelIndex(double value) override;
  bool LoadFromFile(const char* path) override;

private:
  int m_chart;
  int m_count = 0;
  std::vector<std::unique_ptr<Xrt3DContourStyle>> m_views;
};

class Xrt3DContour : public Contour {
public:
  explicit Xrt3DContour(int chart) : m_chart(chart) {}
  void CopyFrom(const Contour& other) override;
  ContourStyles& GetContourStyles() override;
  int GetZoneType() const override;
  bool IsContoured() const override;
  bool IsZoned() const override;
  void SetContoured(bool on) override;
  void SetZoned(bool on) override;
  void SetZoneType(int type) override;
  int AddLevel(double value) override;
  int GetNumLevels() const override;
  // Level n of the table in force; -99 outside it.
  double GetLevel(int n) const override;
  bool IsDefaultLevels() const override;
  void ClearLevels() override;
  bool RemoveLevel(int n) override;
  void SetNumLevels(int n) override;
  void SetDefaultLevels() override;

private:
  void SetTable(const std::vector<double>& levels);
  std::vector<double> ReadTable() const;

  int m_chart;
  std::unique_ptr<XrtChart3DContourStyles> m_styles;
};

class Xrt3DElevation : public Elevation {
public:
  explicit Xrt3DElevation(int chart) : m_chart(chart) {}
  void CopyFrom(const Elevation& other) override;
  COLORREF GetColor1() const override;
  COLORREF GetColor2() const override;
  COLORREF GetColor3() const override;
  COLORREF GetColor4() const override;
  bool IsMeshed() const override;
  bool IsOption2() const override;
  bool IsOption3() const override;
  bool IsOption4() const override;
  void SetOption4(bool on) override;
  void SetColor1(COLORREF color) override;
  void SetColor2(COLORREF color) override;
  void SetMeshed(bool on) override;
  void SetOption2(bool on) override;
  void SetColor3(COLORREF color) override;
  void SetColor4(COLORREF color) override;
  void SetOption3(bool on) override;

private:
  int m_chart;
};
