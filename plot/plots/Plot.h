#pragma once
// The handle of every plot drawn by a chart control. Handles are small and
// copyable; they share one implementation through a plain reference count
// (plots live on the user-interface thread), and the last handle released
// destroys the implementation with its chart window.
#include <functional>

#include "plot/plots/PlotTypes.h"
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

namespace boost::signals2 {
class connection;
}
class ConfigurationSection;
class PlotImp;

class Plot {
public:
  Plot(Plot& other);
  Plot& operator=(Plot& other);
  virtual ~Plot();
  // A new handle of the same kind on the same plot; null for a plain Plot.
  virtual Plot* copy();

  void AddLabel(const CPoint& pixel, const char* text, const char* name);
  void ClearZoom();
  void Destroy();
  void Draw(HDC dc, const CRect& rect);
  void CopyToClipboard(FileFormat format);
  CString GetFooter();
  CString GetHeader();
  PlotSettingsEnum::SettingsType GetRegion(const CPoint& pixel);
  void GetPlotRect(CRect& out);
  void GetPlotAreaRect(CRect& out);
  HWND GetPlotWnd();
  void HideMarker();
  bool IsLegal();
  bool InRotationMode();
  bool IsUpdate();
  bool IsVisible();
  bool IsZoomed();
  bool LoadPlotSettings(ConfigurationSection* section);
  void MaximizePlotArea();
  bool IsMaximizedPlotArea();
  void RestoreMaximizePlotArea();
  void Print(HDC dc, const CRect& rect, FileFormat format);
  // Writes the picture; the name's extension chooses the format. False
  // when the name has no known extension or the file cannot be written.
  bool SaveImage(const char* path);
  bool SavePlotSettings(ConfigurationSection* section, bool flag);
  void SetFooter(const char* text);
  // Never changes the header's font size.
  void SetHeader(const char* text);
  bool IsLegendVisible();
  LegendVisibility GetLegendVisibility();
  bool SetLegend(LegendVisibility mode);
  void SetLegendTitle(const char* title);
  void SetPixelLabel(const char* name, const CPoint& pixel, const char* text);
  bool RemovePixelLabel(const char* name);
  void SetPlotSize(const CRect& rect);
  void SetRotationMode(bool on);
  void SetUpdatePlot(bool on, bool transfer);
  void SetVisible(bool visible);
  void ShowMarker(const CPoint& pixel, MarkerType type);
  void TransferData();
  void ZoomOut();
  void SetXAxis(const char* title);
  void SetYAxis(const char* title);

  void ShowBorder(bool show);
  bool IsHeaderVisible();
  bool IsFooterVisible();
  void ShowHeader(bool show);
  void ShowFooter(bool show);
  void Repaint();

  // The callback runs whenever plot settings have been loaded into the plot.
  boost::signals2::connection ConnectToLoadPlotSettings(std::function<void()> callback);

  // The picture every plot created afterwards shows behind its chart.
  static void SetDefaultBackgroundImage(const char* path);
  static CString GetDefaultBackgroundImage();

  PlotImp* GetImp() const { return m_imp; }

protected:
  // A bare implementation without chart.
  Plot();
  // Adopts a new implementation (its count is already 1).
  explicit Plot(PlotImp* imp);
  void Attach(PlotImp* imp);
  void SetupPlot();

private:
  void Release();

  PlotImp* m_imp;
};
