#pragma once
// A response over a three-component mixture as a contour plot inside a
// triangle: each corner is one component at its high value, the side
// opposite it that component at its low value. The chart shows the grid
// from above (contoured, axes hidden); the plot draws the triangle, its
// side ticks and the component texts over it.
//
// Grid cells and components: with u = row / (n - 1) and v = column / (n - 1)
// over an n x n grid, the triangle has its apex (X1 high) at u = 0.5, v = 1,
// X2 high at u = 0, v = 0 and X3 high at u = 1, v = 0; the shares are
// b1 = v, b3 = u - v / 2, b2 = 1 - b1 - b3, and component i is
// low_i + b_i * (high_i - low_i). A cell lies inside when no share is
// below zero.
#include <functional>
#include <string>
#include <vector>

#include "plot/plots/Plot3D.h"

struct TrigCell {
  int row, column;  // from 0
};

// Supplied by the caller.
class FunctionTrig {
public:
  virtual ~FunctionTrig() = default;
  // The cells of an n x n grid inside the mixture region and their
  // components; the number of points.
  virtual int GetGridPoints(int n, std::vector<TrigCell>& cells, std::vector<double>& x1, std::vector<double>& x2,
                            std::vector<double>& x3) = 0;
  // Whether a cell found from component values is one to use.
  virtual bool CheckCell(const TrigCell&) { return true; }
  // Whether components found from a grid cell lie inside the region.
  virtual bool CheckComponents(double x1, double x2, double x3) = 0;
  virtual void Evaluate(int count, const double* x1, const double* x2, const double* x3, double* z) = 0;
};

// What the overlay draws for a plot-area rectangle, with text sizes from
// measure.
struct TrigOverlay {
  struct Text {
    std::string text;
    int x, y;
    int escapement;  // tenths of a degree
  };
  bool drawn = false;
  double side = 0, tick = 0, fontScale = 1;
  POINT triangle[4] = {};
  POINT ticks[3][2] = {};
  std::vector<Text> texts;
};

struct TrigComponent {
  double low = 0, high = 1, displayLow = 0, displayHigh = 1;
};

TrigOverlay LayoutTrigOverlay(const RECT& area, const TrigComponent components[3], const std::string names[3],
                              const std::function<SIZE(const std::string&)>& measure);

class PlotTrigContourImp : public Plot3DImp {
public:
  PlotTrigContourImp(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  ~PlotTrigContourImp() override;

  void SetupPlot() override;
  void TransferData() override;
  void FillPlotMatrix() override;
  // One "cntlev<n>" label per level crossed on the straight line from the
  // grid's lowest to its highest value, both moved 5 % of their display
  // range off the triangle's border first.
  void UpdateContourLabels() override;
  // The overlay over the chart's picture on dc; rect's top left shifts it.
  void Draw(HDC dc, const CRect& rect) override;
  // The chart's picture with the overlay on it: printed, copied and saved
  // pictures show the triangle, its ticks and the component texts too.
  void Print(HDC dc, const CRect& rect, FileFormat format) override;
  // 0: a bitmap (and PNG); 1 and 2: a vector picture (SVG). Others: nothing.
  void CopyToClipboard(FileFormat format) override;
  // By the extension after the last dot, any case: ".png", ".bmp", ".jpg",
  // ".emf", ".svg" or ".pdf" at the plot's size; false for any other name.
  bool SaveImage(const char* path) override;

  void SetComponent(int n, double low, double high, double displayLow, double displayHigh);
  const TrigComponent& Component(int n) const { return m_components[n - 1]; }
  void SetAxisText(int n, const char* text) { m_texts[n - 1] = text ? text : ""; }
  void SetAxisName(int n, const char* name) { m_names[n - 1] = name ? name : ""; }
  const char* GetAxisText(int n) const { return m_texts[n - 1].c_str(); }
  void SetFunctionTrig(FunctionTrig* function);
  FunctionTrig* GetFunctionTrig() const { return m_trig.get(); }
  bool GetTrigCoord(const CPoint& pixel, double& x1, double& x2, double& x3, double& z);
  // Components of a cell (from 0); false outside the triangle.
  bool CellToComponents(int row, int column, double& x1, double& x2, double& x3) const;
  // The nearest grid cell (from 0) of component values; false without a
  // grid or a component range.
  bool ComponentsToCell(double x1, double x2, double x3, TrigCell& cell) const;
  // A label at the cell of the components; the function's cell check
  // decides whether it is placed there.
  void AddTrigLabel(const char* name, double x1, double x2, double x3, const char* text);
  TrigOverlay Overlay(const RECT& area, const std::function<SIZE(const std::string&)>& measure) const;

private:
  TrigComponent m_components[3];
  std::string m_texts[3], m_names[3];
  std::unique_ptr<FunctionTrig> m_trig;
};

class PlotTrigContour : public Plot3D {
public:
  PlotTrigContour(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  PlotTrigContour(PlotTrigContour& other);
  ~PlotTrigContour() override;

  PlotTrigContourImp* TrigImp() const { return m_trig; }
  // -99 for a display value: the low or high value itself.
  void SetX1(double low, double high, double displayLow, double displayHigh) { m_trig->SetComponent(1, low, high, displayLow, displayHigh); }
  void SetX2(double low, double high, double displayLow, double displayHigh) { m_trig->SetComponent(2, low, high, displayLow, displayHigh); }
  void SetX3(double low, double high, double displayLow, double displayHigh) { m_trig->SetComponent(3, low, high, displayLow, displayHigh); }
  void SetX1AxisBottom(const char* text) { m_trig->SetAxisText(1, text); }
  void SetX2AxisBottom(const char* text) { m_trig->SetAxisText(2, text); }
  void SetX3AxisBottom(const char* text) { m_trig->SetAxisText(3, text); }
  void SetX1AxisTop(const char* name) { m_trig->SetAxisName(1, name); }
  void SetX2AxisTop(const char* name) { m_trig->SetAxisName(2, name); }
  void SetX3AxisTop(const char* name) { m_trig->SetAxisName(3, name); }
  const char* GetX1Axis() { return m_trig->GetAxisText(1); }
  const char* GetX2Axis() { return m_trig->GetAxisText(2); }
  const char* GetX3Axis() { return m_trig->GetAxisText(3); }
  void SetFunctionTrig(FunctionTrig* function) { m_trig->SetFunctionTrig(function); }
  FunctionTrig* GetFunctionTrig() { return m_trig->GetFunctionTrig(); }
  bool GetTrigCoord(const CPoint& pixel, double& x1, double& x2, double& x3, double& z) {
    return m_trig->GetTrigCoord(pixel, x1, x2, x3, z);
  }
  double GetTrigZValue(double, double, double) { return -99; }
  void AddTrigLabel(const char* name, double x1, double x2, double x3, const char* text) {
    m_trig->AddTrigLabel(name, x1, x2, x3, text);
  }

private:
  explicit PlotTrigContour(PlotTrigContourImp* imp);
  PlotTrigContourImp* m_trig;
};
