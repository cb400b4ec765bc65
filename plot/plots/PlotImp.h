/*
 * Base class of the plot implementations, whose virtual operations a derived class overrides where
 * its plot differs, as the box plot does with SetupPlot and SetYVal. Handles share one object by
 * counting references, and ReleaseRef only reports that the last one has gone, so deleting is left
 * to its caller. A LoadPlotSettings override calls FireLoadPlotSettings itself once the settings
 * are in place.
 */
#pragma once
// The implementation shared by the handles of one plot: it owns the chart
// object and gives the default behaviour of every plot operation.
#include <functional>
#include <memory>

#include "plot/plots/PlotTypes.h"
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

namespace boost::signals2 {
class connection;
}
class Chart;
class ConfigurationSection;

class PlotImp {
public:
  explicit PlotImp(Chart* chart = nullptr);
  // A copy would share m_chart and start its own count, so an object is shared through AddRef
  // instead.
  PlotImp(const PlotImp&) = delete;
  PlotImp& operator=(const PlotImp&) = delete;
  // Must be defined where Signal is complete, because m_loadSettings deletes one.
  virtual ~PlotImp();

  virtual void AddLabel(const CPoint& pixel, const char* text, const char* name);
  virtual void ClearZoom();
  virtual void Destroy();
  virtual void Draw(HDC dc, const CRect& rect);
  virtual void CopyToClipboard(FileFormat format);
  virtual CString GetFooter();
  virtual CString GetHeader();
  virtual int GetChartRegion(const CPoint& pixel);
  virtual Chart* GetConfigChart(ConfigurationSection* section);
  virtual PlotSettingsEnum::SettingsType GetRegion(const CPoint& pixel);
  virtual void GetPlotRect(CRect& out);
  virtual void GetPlotAreaRect(CRect& out);
  virtual HWND GetPlotWnd();
  virtual void HideMarker();
  virtual bool IsLegal();
  virtual bool InRotationMode();
  virtual bool IsUpdate();
  virtual bool IsVisible();
  virtual bool IsZoomed();
  virtual bool LoadPlotSettings(ConfigurationSection* section);
  virtual void MaximizePlotArea();
  virtual bool IsMaximizedPlotArea();
  virtual void RestoreMaximizePlotArea();
  virtual void Print(HDC dc, const CRect& rect, FileFormat format);
  virtual bool SaveImage(const char* path);
  virtual bool SavePlotSettings(ConfigurationSection* section, bool flag);
  virtual void SetFooter(const char* text);
  virtual void SetHeader(const char* text, int size);
  virtual bool IsLegendVisible();
  virtual LegendVisibility GetLegendVisibility();
  virtual void ShowAutomaticLegend();
  virtual bool SetLegend(LegendVisibility mode);
  virtual void SetLegendTitle(const char* title);
  virtual void SetPixelLabel(const char* name, const CPoint& pixel, const char* text);
  virtual bool RemovePixelLabel(const char* name);
  virtual void SetPlotSize(const CRect& rect);
  virtual void SetRotationMode(bool on);
  virtual void SetupPlot();
  virtual void SetUpdatePlot(bool on, bool transfer);
  virtual void SetVisible(bool visible);
  virtual void SetXAxis(const char* title);
  virtual void SetXScale(double min, double max, double step);
  virtual void SetYAxis(const char* title);
  virtual void ShowMarker(const CPoint& pixel, MarkerType type);
  virtual void TransferData();
  virtual void ZoomOut();

  // Null when the object was built without a chart, until SetChart is called.
  Chart* GetChart() const { return m_chart; }
  boost::signals2::connection ConnectToLoadPlotSettings(std::function<void()> callback);
  void FireLoadPlotSettings();

  // Plain counting: plots live on the user-interface thread.
  void AddRef() { ++m_refs; }
  // True when this was the last reference.
  bool ReleaseRef() { return --m_refs == 0; }

protected:
  // Only stores the pointer: the chart held before is not deleted here.
  void SetChart(Chart* chart) { m_chart = chart; }

private:
  struct Signal;
  std::unique_ptr<Signal> m_loadSettings;
  Chart* m_chart = nullptr;
  // Starts at 1 for the creator, who therefore calls no AddRef. After one AddRef the count is 2,
  // so the first ReleaseRef returns false and the second true.
  int m_refs = 1;
  LegendVisibility m_legend = LegendAutomatic;
};
