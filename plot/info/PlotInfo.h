#pragma once
// The application's hook into the plot layer. The application derives from
// PlotInfo; its CreatePlot builds the plot (through the plot factory) in a
// window the plot layer gives it, and fills it. Views, grid cells, tools and
// commands reach the plot only through it: values under the mouse, marks,
// copies, pictures, prints and the named appearance settings. It formats
// the info label of a point and tells its listeners about new label data
// and new marks.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"
#include "plot/info/InfoLabelFormatter.h"
#include "plot/plots/PlotTypes.h"
#include "winframework/dialogs/PropertyPageHelper.h"

namespace boost::signals2 {
class connection;
}
class CDC;
class CWnd;
class Plot;
class PlotInfo;
class PlotSettingsHandler;

// A safe reference to a PlotInfo: the PlotInfo forgets its listeners'
// pointers when it goes, so IsConnected tells whether the plot still exists.
class PlotInfoListener {
public:
  PlotInfoListener() = default;
  PlotInfoListener(const PlotInfoListener& other);
  PlotInfoListener& operator=(const PlotInfoListener& other);
  virtual ~PlotInfoListener();

  virtual void UpdateInfoLabelData(const InfoLabelFormatter::InfoLabelData*) const {}
  virtual void OnMarkValues(const std::vector<std::pair<int, int>>&) const {}

  void Connect(PlotInfo* info);
  // infoGone: the PlotInfo is being destroyed and is not told.
  void Disconnect(bool infoGone = false);
  bool IsConnected() const { return m_info != nullptr; }
  PlotInfo* GetPlotInfo() { return m_info; }
  const PlotInfo* GetPlotInfo() const { return m_info; }

private:
  friend class PlotInfo;
  PlotInfo* m_info = nullptr;
};

class PlotInfo : public BasePropertyPageHelper, public InfoLabelFormatter {
public:
  enum MarkType { Replace = 0, Add = 1, Intersect = 2 };

  PlotInfo();
  ~PlotInfo() override;
  PlotInfo(const PlotInfo&) = delete;
  PlotInfo& operator=(const PlotInfo&) = delete;

  Plot* GetPlot() { return m_plot; }
  const Plot* GetPlot() const { return m_plot; }

  // UpdatePlot; an Exception is shown in a message box and gives false.
  bool Update() override;
  // 0 a bitmap (on the clipboard as a bitmap and as PNG), 1 and 2 the
  // chart's vector picture (SVG); other values do nothing.
  virtual void CopyToClipboard(FileFormat format);
  // Makes the plot's chart window as a child of parent at rect with the
  // control id, stores the plot and returns it.
  virtual Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) = 0;
  virtual bool DefaultAction(const CPoint&) { return false; }
  virtual bool HasDefaultAction() const { return false; }
  // Overlays of the derived class, drawn after the chart.
  virtual void Draw(HDC, const CRect&) {}
  // The notice drawn into exported pictures; empty gives the print footer.
  virtual CString CustomCopyrightNotice() const { return CString(); }
  virtual bool HasProperties() const { return false; }
  // The default configuration over the look the 2D plot had when it was
  // first filled, so that what an earlier configuration changed and the
  // default one does not set (an empty default file) goes back as well.
  virtual bool LoadDefaultPlotSettings();
  // A missing or unreadable named configuration falls back to the default
  // one; only when that fails too is message 12426 shown (false).
  virtual bool LoadPlotSettings(const char* name);
  // The configuration the plot was last saved under or switched to (empty
  // for the default one): the selector opens on it, so that after a save
  // it names the saved configuration rather than "Default".
  virtual void SetConfigName(const std::string& name) { m_configName = name; }
  virtual std::string GetConfigName() const { return m_configName; }
  // Points are (series, point), 1-based; only a 2D plot takes marks.
  virtual void MarkValues(MarkType type, const std::vector<std::pair<int, int>>& points);
  virtual void Print(HDC dc, const CRect& rect, FileFormat format);
  // The extension chooses the format (emf, bmp, jpg, png, any case); false
  // for any other, or when the picture cannot be written.
  virtual bool SavePlot(const CString& path) const;
  virtual void SaveDefaultPlotSettings(bool withTitles) const;
  virtual void SavePlotSettings(const char* name, bool withTitles) const;
  virtual void OnPlotSettingsChanged() {}
  virtual void ShowProperties(CWnd*) {}
  // The settings dialog of the region under the pixel.
  virtual void ShowPlotSettings(const CPoint& pixel);
  virtual void ShowPlotSettings(PlotSettingsEnum::SettingsType type, const CPoint& point);
  virtual void UpdatePlot() {}
  // The coordinates under the pixel as text: brief "x = 1.5, y = 2", full
  // with the axis titles. Null out only asks whether there are any. The text
  // grows as needed: no caller's buffer can be overrun.
  virtual bool GetValue(const CPoint& pixel, CString* out, bool brief) const;

  // The formatting operations tell the listeners about the new label data.
  CString FormatIndexVectorData(const Plot2D* plot, const std::vector<std::pair<int, int>>& points) override;
  CString FormatIndexVector(const Plot2D* plot, const std::vector<OvPlotIndexData>& points) override;
  CString Format(const Plot2D* plot, int series, int point) override;
  CString Format(const Plot3D* plot, const CPoint& pixel) override;
  CString FormatTrigContour(const PlotTrigContour* plot, const CPoint& pixel) override;

  // The plot and the notice drawn into a device context.
  void DrawToDC(CDC& dc, const CRect& rect) const;

  std::shared_ptr<PlotSettingsHandler> GetPlotSettingsHandler(const char* name);
  void SetPlotSettingsHandler(std::shared_ptr<PlotSettingsHandler> handler) { m_handler = std::move(handler); }
  // Needs a plot.
  boost::signals2::connection ConnectToLoadConfig(std::function<void()> callback);
  // Told the configuration name after the plot's settings were saved.
  boost::signals2::connection ConnectToSettingsSaved(std::function<void(std::string)> callback);

  void ConnectListener(PlotInfoListener* listener);
  void DisconnectListener(PlotInfoListener* listener);
  int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

  bool GetSavePlotSettingsOnApply() const { return m_saveOnApply; }
  void SetSavePlotSettingsOnApply(bool on) { m_saveOnApply = on; }

protected:
  void SetPlot(Plot* plot) { m_plot = plot; }
  bool IsShowCopyrightNotice() const { return m_showNotice; }
  void SetShowCopyrightNotice(bool show) { m_showNotice = show; }
  void UpdateInfoLabelDataListeners();
  void UpdateMarkValuesListeners(const std::vector<std::pair<int, int>>& points);
  bool Get2DValue(const Plot2D* plot, const CPoint& pixel, CString* out, bool brief) const;
  bool Get3DValue(const Plot3D* plot, const CPoint& pixel, CString* out, bool brief) const;
  bool GetTrigValue(const PlotTrigContour* plot, const CPoint& pixel, CString* out, bool brief) const;

  Plot* m_plot = nullptr;

private:
  // A white bitmap of the plot window's client size with the plot drawn
  // in, as a packed DIB (freed with GlobalFree); null when none can be made.
  void* CreateDIB() const;
  void MakeDefaultHandler() const;

  // Puts the 2D plot's look aside when it is first filled (and again when
  // its kind changed): the built-in look the default configuration goes on.
  void KeepBuiltInLook();

  struct Signals;
  std::unique_ptr<Signals> m_signals;
  struct BuiltInLook;
  std::unique_ptr<BuiltInLook> m_builtInLook;
  std::string m_configName;
  std::vector<PlotInfoListener*> m_listeners;
  bool m_saveOnApply = false;
  mutable std::shared_ptr<PlotSettingsHandler> m_handler;
  bool m_showNotice = true;
};
