#pragma once
// Several plots in one window as a grid of columns and rows. Each cell holds
// one plot information or a nested grid; the grid owns both, gives each
// plot an identifier (freed ones are reused), applies commands to all its
// plots (ForEach) and keeps the zoom history of the grid: zooms inside
// plots and the sub-plot zoom, where one plot fills the whole grid.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"
#include "plot/info/PlotInfo.h"

class CDC;
class CWnd;
class GridLayout;
class PlotInfoManip;
class PlotSettingsHandler;

class GridLayoutListener {
public:
  GridLayoutListener() = default;
  GridLayoutListener(const GridLayoutListener&) = delete;
  GridLayoutListener& operator=(const GridLayoutListener&) = delete;
  virtual ~GridLayoutListener();
  virtual void OnAddPlot(PlotInfo*) = 0;
  virtual void OnZoomOutSubPlot(PlotInfo*) = 0;
  virtual void OnZoomSubPlot(PlotInfo*) = 0;
  virtual void DisconnectGridLayout(GridLayout* grid);
  virtual void ConnectGridLayout(GridLayout* grid);

private:
  std::vector<GridLayout*> m_grids;
  bool m_dying = false;
};

class GridLayout {
public:
  enum ZoomType { NoZoom = 0, PlotZoom = 1, SubPlotZoom = 2 };
  enum ZoomClear { ClearNothing = 0, ClearAll = 1, ClearSubPlot = 2, ClearPlotZooms = 3 };
  static constexpr unsigned kNoId = 0xFFFFFFFFu;

  GridLayout() = default;
  GridLayout(unsigned columns, unsigned rows);
  GridLayout(const GridLayout&) = delete;
  GridLayout& operator=(const GridLayout&) = delete;
  virtual ~GridLayout();

  unsigned GetColumns() const { return m_columns; }
  unsigned GetRows() const { return m_rows; }
  CWnd* GetParent() const { return m_parent; }
  const CRect& GetSize() const { return m_rect; }
  GridLayout* GetParentGridLayout() const { return m_parentGrid; }
  GridLayout* GetMainGridLayout();
  bool IsSubGrid() const { return m_parentGrid != nullptr; }

  bool AddPlot(PlotInfo* plot);
  bool AddPlot(unsigned column, unsigned row, PlotInfo* plot);
  bool AddGridLayout(GridLayout* grid);
  bool AddGridLayout(unsigned column, unsigned row, GridLayout* grid);
  bool RemovePlot(unsigned column, unsigned row);
  bool RemoveGridLayout(unsigned column, unsigned row);
  void ClearGridLayout();
  // The occupied cells flow, column by column of the old shape, into the
  // new one in reading order; what no longer fits is deleted.
  void SetLayout(unsigned columns, unsigned rows);

  PlotInfo* GetPlot(unsigned column, unsigned row) const;
  GridLayout* GetGridLayout(unsigned column, unsigned row) const;
  int NumPlots() const;
  int NumPlotsAndSubPlots() const;
  unsigned GetPlotId(const PlotInfo* plot) const;
  // Null for an identifier that is free or was never given.
  PlotInfo* GetPlotFromId(unsigned id) const;
  bool GetPlotIndex(const PlotInfo* plot, unsigned& column, unsigned& row) const;
  GridLayout* GetGridLayoutFromPlotInfo(const PlotInfo* plot);
  bool IsPartOfSubGrid(const PlotInfo* plot);
  PlotInfo* GetPlotFromPixel(const CPoint& point);

  void ForEach(const PlotInfoManip& manip);
  // The previous / next plot in reading order (entering sub-grids where
  // they stand); null at either end.
  PlotInfo* GetLeftPlot(PlotInfo* plot);
  PlotInfo* GetRightPlot(PlotInfo* plot);
  // The plot under the mouse; forgotten when it goes.
  void SetActivePlot(PlotInfo* plot) { m_active.Connect(plot); }
  PlotInfo* GetActivePlot() { return m_active.GetPlotInfo(); }

  void LinkPlots() { m_linked = true; }
  void UnlinkPlots() { m_linked = false; }
  bool IsLinked() const { return m_linked; }

  virtual void ZoomPlot(ZoomType type, PlotInfo* plot);
  virtual ZoomType ZoomOut();
  bool IsZoomed() const { return !m_history.empty(); }
  bool IsSubplotZoomed() const { return m_zoomed != nullptr; }
  void SetZoomedPlot(PlotInfo* plot) { m_zoomed = plot; }
  PlotInfo* GetZoomedPlot() const { return m_zoomed; }
  // Undoes every step, then shows the top grid again.
  void ZoomOutAll();

  // Sub-grid zoom: target fills the parent window (this grid: zoom back to
  // it); ZoomOutGrid goes one level up. ZoomSubGrid lays the cells out in r
  // and shows the plots.
  virtual void ZoomGrid(GridLayout* target);
  virtual void ZoomOutGrid();
  void ZoomSubGrid(const CRect& r);
  bool IsSubGridZoomed() const { return m_zoomedGrid != nullptr; }
  GridLayout* GetZoomedSubGridLayout() const { return m_zoomedGrid; }

  virtual void CreatePlots(CWnd* parent, const CRect& rect);
  // Every plot of the grid tree refills itself.
  virtual void UpdateGridLayout();
  virtual void SetSize(const CRect& rect);
  // The area in which the cells lie: rect less the header band above and
  // the footer and notice bands below.
  virtual CRect CalcSize(const CRect& rect, bool = false) const;

  // Header above the cells; footer and, on the top grid only, a one-line
  // notice below them. Setting a text repaints its band.
  void SetHeader(const char* text);
  CString GetHeader() const { return m_header; }
  void SetFooter(const char* text);
  CString GetFooter() const { return m_footer; }
  bool HasFooter() const { return !m_footer.IsEmpty(); }
  void SetHeaderFont(const LOGFONT& font) { m_headerFont = font; }
  const LOGFONT& GetHeaderFont() const { return m_headerFont; }
  void SetFooterFont(const LOGFONT& font) { m_footerFont = font; }
  const LOGFONT& GetFooterFont() const { return m_footerFont; }
  void SetHeaderAdjustment(int adjustment) { m_headerAdjustment = adjustment; }
  int GetHeaderAdjustment() const { return m_headerAdjustment; }
  void SetFooterAdjustment(int adjustment) { m_footerAdjustment = adjustment; }
  int GetFooterAdjustment() const { return m_footerAdjustment; }
  void SetHeaderBackgroundColor(COLORREF colour) { m_headerBackground = colour; }
  COLORREF GetHeaderBackgroundColor() const { return m_headerBackground; }
  void SetHeaderTextColor(COLORREF colour) { m_headerText = colour; }
  COLORREF GetHeaderTextColor() const { return m_headerText; }
  void SetFooterBackgroundColor(COLORREF colour) { m_footerBackground = colour; }
  COLORREF GetFooterBackgroundColor() const { return m_footerBackground; }
  void SetFooterTextColor(COLORREF colour) { m_footerText = colour; }
  COLORREF GetFooterTextColor() const { return m_footerText; }
  void SetIsHeaderVisible(bool visible) { m_headerVisible = visible; }
  void SetHeaderVisible(bool visible) { m_headerVisible = visible; }
  bool IsHeaderVisible() const { return m_headerVisible; }
  void SetIsFooterVisible(bool visible) { m_footerVisible = visible; }
  void SetFooterVisible(bool visible) { m_footerVisible = visible; }
  bool IsFooterVisible() const { return m_footerVisible; }
  void ShowCopyrightNotice(bool visible) { m_noticeVisible = visible; }
  bool IsCopyrightNoticeVisible() const { return m_noticeVisible; }

  // Header, notice and footer into r, and every sub-grid into its cell;
  // plots are chart windows that paint themselves. A zoomed plot's or
  // sub-grid's grid draws instead.
  virtual void Draw(CDC& dc, const CRect& r);
  // The whole grid as one picture: each plot into its cell (a zoomed plot
  // alone into the cell area), then the bands. r in device units.
  virtual void Print(CDC& dc, const CRect& r, FileFormat format);
  // Fills the header and footer bands and the empty cells of the parent
  // window with the background; plot cells are left to their charts.
  // False without a parent window.
  virtual bool EraseBackground(CDC* dc);
  // The settings dialog of what lies at p (parent window coordinates; with
  // a plot, that plot's chart coordinates): the plot's region, or the
  // grid's header (13) or footer (14) band without a plot.
  void ShowSettings(PlotInfo* plot, const CPoint& p);
  // A properties display of the whole grid, which derived grids of the
  // application may give; this one has none.
  virtual bool HasProperties() const { return false; }
  virtual void ShowProperties(CWnd*) {}
  void OnPrint(CDC& dc, const CRect& r) { Print(dc, r, 2); }
  // Every plot of the grid tree shows (SetBorders) or hides its chart border.
  void SetBorders();
  void ClearBorders();
  // A picture of the parent window's client size by the extension (case
  // ignored): ".bmp", ".jpg", ".png"; false for any other name and when
  // the file cannot be written.
  bool SavePlot(const char* path);
  // The picture on the clipboard (as a bitmap and as PNG: this platform has
  // no metafiles); false only for a format other than 0, 1 and 2.
  bool CopyToClipboard(FileFormat format);

  // Named plot settings. The grid shares one settings handler with all its
  // plots (and sub-grids); the header and footer of the grid are kept in
  // the same configuration as the plots' own styles.
  void SetPlotSettingsHandler(std::shared_ptr<PlotSettingsHandler> handler);
  std::shared_ptr<PlotSettingsHandler> GetPlotSettingsHandler() const { return m_handler; }
  // The configuration the grid was last saved under or switched to (empty
  // for the default one); the selector opens on it.
  virtual void SetConfigName(const std::string& name) { m_configName = name; }
  virtual std::string GetConfigName() const { return m_configName; }
  virtual bool LoadDefaultPlotSettings();
  // Every plot loads the named configuration ("" the default one), then the
  // grid reads its bands; true when every plot loaded.
  virtual bool LoadPlotSettings(const char* name);
  // The active plot saves its settings, then the grid its bands.
  virtual void SavePlotSettings(const char* name, bool withTitles);
  virtual void LoadGridPlotSettings();
  // False when the settings file could not be written.
  virtual bool SaveGridPlotSettings();

  virtual void AddListener(GridLayoutListener* listener);
  virtual void RemoveListener(GridLayoutListener* listener);
  virtual void UpdateListeners(PlotInfo* plot);
  virtual void UpdateZoomOutListeners(PlotInfo* plot);
  virtual void UpdateZoomListeners(PlotInfo* plot);

  // The cell (c, r) of area: left-over pixels go one each to the first
  // columns and rows, so the cells fill the area without gaps.
  void GetPlotPosition(unsigned column, unsigned row, const CRect& area, CRect& cell) const;

protected:
  struct PlotComponent {
    std::unique_ptr<PlotInfo> plot;
    std::unique_ptr<GridLayout> grid;
  };
  PlotComponent* GetPlotComponent(unsigned column, unsigned row) const;
  void ClearZoom(ZoomClear how);

private:
  std::string m_configName;
  size_t Index(unsigned column, unsigned row) const { return column + static_cast<size_t>(row) * m_columns; }
  bool InRange(unsigned column, unsigned row) const {
    return column >= 1 && row >= 1 && column <= m_columns && row <= m_rows;
  }
  unsigned AllocPlotId(PlotInfo* plot);
  void DeallocPlotId(const PlotInfo* plot);
  void PlaceNew(PlotComponent* cell, unsigned column, unsigned row);
  int CalcHeaderHeight() const;
  int CalcFooterHeight() const;
  // Measured on the parent window's client context (the screen's without one).
  CSize MeasureBand(const CString& text, const LOGFONT& font, int topMargin) const;
  CSize MeasureNotice() const;
  void InternalDraw(CDC& dc, const CRect& r);
  // The picture of the client size as a device-independent bitmap; null
  // without a parent window.
  void* CreateDIB();

  struct ZoomEntry {
    ZoomType type;
    PlotInfoListener plot;
  };

  CRect m_rect;
  CWnd* m_parent = nullptr;
  GridLayout* m_parentGrid = nullptr;
  unsigned m_rows = 0, m_columns = 0;
  std::vector<std::unique_ptr<PlotComponent>> m_cells;
  std::vector<PlotInfo*> m_ids;
  std::list<ZoomEntry> m_history;
  PlotInfo* m_zoomed = nullptr;
  GridLayout* m_zoomedGrid = nullptr;
  bool m_linked = false;
  std::vector<GridLayoutListener*> m_listeners;
  CString m_header, m_footer;
  LOGFONT m_headerFont = DefaultBandFont(), m_footerFont = DefaultBandFont();
  int m_headerAdjustment = 0, m_footerAdjustment = 0;
  COLORREF m_headerBackground = 0xFFFFFFFFu, m_headerText = 0;
  COLORREF m_footerBackground = 0xFFFFFFFFu, m_footerText = 0;
  bool m_headerVisible = true, m_footerVisible = true, m_noticeVisible = true;
  PlotInfoListener m_active;
  std::shared_ptr<PlotSettingsHandler> m_handler;
  void CollectPlots(std::vector<PlotInfo*>& out);
  static LOGFONT DefaultBandFont();
};
