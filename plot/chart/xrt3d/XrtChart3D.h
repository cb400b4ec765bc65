#pragma once
// The chart model over one window of the 3D chart control: the chart owns
// its area (axes, plot cube, bar settings), the chart group (data,
// contour, elevation, series styles), header, footer, legend, border,
// interior and the mouse actions, each made on first request. The 2D-only
// parts are refused.
#include <memory>

#include "plot/chart/DummyChart3D.h"
#include "plot/chart/DummyChartParts.h"
#include "platform/window/WinDefs.h"

class CWnd;
class CRect;
class Xrt3DBorder;
class Xrt3DFont;
class Xrt3DInterior;
class XrtChart3DArea;
class XrtChart3DGroup;
class XrtChart3DLabels;

class XrtChart3DActions : public Actions {
public:
  explicit XrtChart3DActions(int chart) : m_chart(chart) {}
  bool IsDefault() const override { return m_default; }
  void RemoveAll() override;
  // Left button down starts a rotation, moving with it held turns the view,
  // up ends it.
  void SetDefault() override;

private:
  int m_chart;
  bool m_default = false;
};

// Header (kind 3) and footer (kind 4); kind 2 has no properties; others
// throw Exception "Chart Region does not have a title.".
class Xrt3DTitle : public DummyTitle {
public:
  Xrt3DTitle(int chart, int kind);
  ~Xrt3DTitle() override;
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override { return m_visible; }
  // Hiding clears the lines in the control; showing writes the text again.
  void SetVisible(bool visible) override;
  void CopyFrom(const Title& other) override;
  int GetTextAdjust() const override;
  void SetTextAdjust(int adjust) override;
  using Title::GetBorder;
  Border& GetBorder() override;
  using Title::GetInterior;
  Interior& GetInterior() override;
  Font& GetFont() override;
  CString GetText() const override { return m_text; }
  // At most 100 lines reach the control; the whole text is kept.
  void SetText(const char* text) override;

private:
  void WriteLines(const char* text);
  int m_chart, m_kind;
  bool m_visible = true;
  CString m_text;
  std::unique_ptr<Xrt3DBorder> m_border;
  std::unique_ptr<Xrt3DInterior> m_interior;
  std::unique_ptr<Xrt3DFont> m_font;
};

class XrtChart3DLegend : public DummyLegend {
public:
  explicit XrtChart3DLegend(int chart);
  ~XrtChart3DLegend() override;
  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  using Legend::GetBorder;
  Border& GetBorder() override;
  using Legend::GetInterior;
  Interior& GetInterior() override;
  Font& GetFont() override;
  int GetOrientation() const override;
  void SetOrientation(int orientation) override;
  CString GetTitle() const override;
  void SetTitle(const char* title) override;
  void SetLocation(const POINT& topLeft) override;
  void SetTop(int y) override;
  void SetLeft(int x) override;
  bool HasLevelTexts() const override;
  void ClearLevelTexts() override;
  void SetLevelTexts(const std::vector<CString>& texts) override;
  void SetDistribRangeAll(bool all) override;
  bool IsDistribRangeAll() const override;
  // The control's anchor of the legend (North for a value it does not know).
  int GetAnchor() const override;
  void SetAnchor(int anchor) override;
  // The texts the legend shows: those the program gave it, else one "%g"
  // per contour level. The list is emptied first.
  void GetLevelTexts(std::vector<CString>& out) const override;

private:
  int m_chart;
  std::unique_ptr<Xrt3DBorder> m_border;
  std::unique_ptr<Xrt3DInterior> m_interior;
  std::unique_ptr<Xrt3DFont> m_font;
};

class XrtChart3D : public Chart {
public:
  // Throws Exception "Failed to create plot window: ..." when the control
  // cannot make its window.
  XrtChart3D(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style);
  XrtChart3D(const XrtChart3D&) = delete;
  XrtChart3D& operator=(const XrtChart3D&) = delete;
  ~XrtChart3D() override;

  int Handle() const { return m_handle; }

  RECT* GetRect(RECT* out) override;
  bool IsVisible() override;
  void SetVisible(bool visible) override;
  void CopyFrom(const Chart& other, bool flag) override;
  bool CopyToClipboard(int format) override;
  int DrawToDC(HDC dc, int format, int x, int y, int width, int height) override;
  Actions& GetActions() override;
  using Chart::GetBorder;
  Border& GetBorder() override;
  ChartArea& GetChartArea() override;
  Chart2DArea& GetChart2DArea() override;
  Chart3DArea& GetChart3DArea() override;
  XrtChart3DArea& Area();
  ChartGroup& GetChartGroup(int n) override;
  Chart3DGroup& GetChart3DGroup() override;
  XrtChart3DGroup& Group();
  ChartLabels& GetChartLabels() override;
  Chart3DLabels& GetChart3DLabels() override;
  int GetDimension() const override { return 2; }
  Title& GetFooter() override;
  Title& GetHeader() override;
  HWND GetWindow() override;
  using Chart::GetInterior;
  Interior& GetInterior() override;
  Legend& GetLegend() override { return GetChart3DLegend(); }
  Chart3DLegend& GetChart3DLegend() override;
  void GetLayout(RECT* out, bool* defaultX, bool* defaultY, bool* defaultWidth, bool* defaultHeight) const override;
  void SetLayout(const RECT& rect, bool defaultX, bool defaultY, bool defaultWidth, bool defaultHeight) override;
  bool HasWindow() const override { return true; }
  bool GetRepaint() const override { return m_update; }
  void Print() override;
  void Redraw() override;
  // ".jpg" anywhere in the name a JPEG, else ".png" a PNG, else ".wmf"
  // (an SVG picture), ".emf" (an enhanced metafile holding the picture as
  // one bitmap), ".svg" or ".bmp"; case matters. False for other names.
  bool SaveImage(const char* path) override;
  void SetRect(const RECT& rect) override;
  void SetAxisProportions(double) override {}
  double GetAxisProportions() const override { return -99.0; }
  // Switches immediate drawing and data sending on or off for the whole chart.
  void SetRepaint(bool repaint) override;
  bool GetUseTrueType() const override;
  void SetUseTrueType(bool use) override;

private:
  int m_handle = 0;
  unsigned int m_id;
  bool m_update = true;
  std::unique_ptr<XrtChart3DActions> m_actions;
  std::unique_ptr<Xrt3DBorder> m_border;
  std::unique_ptr<XrtChart3DArea> m_area;
  std::unique_ptr<Xrt3DInterior> m_interior;
  std::unique_ptr<Xrt3DTitle> m_footer, m_header;
  std::unique_ptr<XrtChart3DGroup> m_group;
  std::unique_ptr<XrtChart3DLabels> m_labels;
  std::unique_ptr<XrtChart3DLegend> m_legend;
};
