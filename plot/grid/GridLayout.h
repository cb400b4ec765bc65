#pragma once
// Several plots in one window as a grid of columns and rows. Each cell holds
// one plot information or a nested grid; the grid owns both, gives each
// plot an identifier (freed ones are reused), applies commands to all its
// plots (ForEach) and keeps the zoom history of the grid: zooms inside
// plots and the sub-plot zoom, where one plot fills the whole grid.
#include <list>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"
#include "plot/info/PlotInfo.h"

class CWnd;
class GridLayout;
class PlotInfoManip;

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

  void LinkPlots() { m_linked = true; }
  void UnlinkPlots() { m_linked = false; }
  bool IsLinked() const { return m_linked; }

  virtual void ZoomPlot(ZoomType type, PlotInfo* plot);
  virtual ZoomType ZoomOut();
  bool IsZoomed() const { return !m_history.empty(); }
  bool IsSubplotZoomed() const { return m_zoomed != nullptr; }
  void SetZoomedPlot(PlotInfo* plot) { m_zoomed = plot; }
  PlotInfo* GetZoomedPlot() const { return m_zoomed; }

  virtual void CreatePlots(CWnd* parent, const CRect& rect);
  virtual void SetSize(const CRect& rect);
  // The area in which the cells lie (the header and footer bands are the
  // multi-plot view's; none are laid out here yet).
  virtual CRect CalcSize(const CRect& rect, bool = false) const { return rect; }

  // The title the grid draws above (header) or below (footer) its plots:
  // text, shown or not, adjustment (0 left, 1 right, 2 centre), text and
  // background colour (-1: none) and font.
  CString GetHeader() const { return m_header.text; }
  void SetHeader(const char* text) { m_header.text = text ? text : ""; }
  CString GetFooter() const { return m_footer.text; }
  void SetFooter(const char* text) { m_footer.text = text ? text : ""; }
  bool IsHeaderVisible() const { return m_header.visible; }
  void SetHeaderVisible(bool visible) { m_header.visible = visible; }
  bool IsFooterVisible() const { return m_footer.visible; }
  void SetFooterVisible(bool visible) { m_footer.visible = visible; }
  int GetHeaderAdjustment() const { return m_header.adjust; }
  void SetHeaderAdjustment(int adjust) { m_header.adjust = adjust; }
  int GetFooterAdjustment() const { return m_footer.adjust; }
  void SetFooterAdjustment(int adjust) { m_footer.adjust = adjust; }
  COLORREF GetHeaderTextColor() const { return m_header.textColour; }
  void SetHeaderTextColor(COLORREF colour) { m_header.textColour = colour; }
  COLORREF GetFooterTextColor() const { return m_footer.textColour; }
  void SetFooterTextColor(COLORREF colour) { m_footer.textColour = colour; }
  COLORREF GetHeaderBackgroundColor() const { return m_header.background; }
  void SetHeaderBackgroundColor(COLORREF colour) { m_header.background = colour; }
  COLORREF GetFooterBackgroundColor() const { return m_footer.background; }
  void SetFooterBackgroundColor(COLORREF colour) { m_footer.background = colour; }
  LOGFONT GetHeaderFont() const { return m_header.font; }
  void SetHeaderFont(const LOGFONT& font) { m_header.font = font; }
  LOGFONT GetFooterFont() const { return m_footer.font; }
  void SetFooterFont(const LOGFONT& font) { m_footer.font = font; }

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
  size_t Index(unsigned column, unsigned row) const { return column + static_cast<size_t>(row) * m_columns; }
  bool InRange(unsigned column, unsigned row) const {
    return column >= 1 && row >= 1 && column <= m_columns && row <= m_rows;
  }
  unsigned AllocPlotId(PlotInfo* plot);
  void DeallocPlotId(const PlotInfo* plot);
  void PlaceNew(PlotComponent* cell, unsigned column, unsigned row);

  struct ZoomEntry {
    ZoomType type;
    PlotInfoListener plot;
  };

  struct GridTitle {
    CString text;
    bool visible = false;
    int adjust = 2;
    COLORREF textColour = 0xFFFFFFFFu;
    COLORREF background = 0xFFFFFFFFu;
    LOGFONT font{};
  };
  GridTitle m_header;
  GridTitle m_footer;
  CRect m_rect;
  CWnd* m_parent = nullptr;
  GridLayout* m_parentGrid = nullptr;
  unsigned m_rows = 0, m_columns = 0;
  std::vector<std::unique_ptr<PlotComponent>> m_cells;
  std::vector<PlotInfo*> m_ids;
  std::list<ZoomEntry> m_history;
  PlotInfo* m_zoomed = nullptr;
  bool m_linked = false;
  std::vector<GridLayoutListener*> m_listeners;
};
