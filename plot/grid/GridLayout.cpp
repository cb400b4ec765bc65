/*
 * Arranges plots and nested grids in cells, creates their chart windows and switches between the
 * full view and a zoomed plot or sub-grid. An occupied cell owns either a plot or a grid, and many
 * operations recurse into nested grids. CreatePlots records the parent window, after which an
 * added plot gets its chart at once. m_zoomed and m_zoomedGrid decide what SetSize lays out and
 * which plot answers a point, while m_history records the steps ZoomOut undoes. Listeners and
 * grids point to each other, so both destructors break the links.
 */
#include "plot/grid/GridLayout.h"
#include "plot/views/PlotSettingsHandler.h"

#include <algorithm>

#include "platform/window/CWnd.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/plots/Plot.h"

GridLayoutListener::~GridLayoutListener() {
  // RemoveListener calls back into DisconnectGridLayout; the flag makes that call return at once,
  // so m_grids is not edited while the links are being undone.
  m_dying = true;
  const auto grids = m_grids;
  for (GridLayout* g : grids) g->RemoveListener(this);
}

void GridLayoutListener::DisconnectGridLayout(GridLayout* grid) {
  if (m_dying) return;
  m_grids.erase(std::remove(m_grids.begin(), m_grids.end(), grid), m_grids.end());
}

void GridLayoutListener::ConnectGridLayout(GridLayout* grid) {
  if (std::find(m_grids.begin(), m_grids.end(), grid) == m_grids.end()) m_grids.push_back(grid);
}

GridLayout::GridLayout(unsigned columns, unsigned rows) : m_rows(rows), m_columns(columns) {
  // Cells are addressed from 1, so each dimension gets one extra slot. With 3 columns and 2 rows
  // there are 12 slots, and the last cell lands at 3 + 2 * 3 = 9.
  m_cells.resize(static_cast<size_t>(rows + 1) * (columns + 1));
}

GridLayout::~GridLayout() {
  const auto listeners = m_listeners;
  for (GridLayoutListener* l : listeners) l->DisconnectGridLayout(this);
  m_zoomed = nullptr;
  // The history goes before the cells, so its plot listeners are destroyed while the plots in the
  // cells still exist.
  m_history.clear();
  m_cells.clear();
}

GridLayout* GridLayout::GetMainGridLayout() {
  GridLayout* g = this;
  while (g->m_parentGrid) g = g->m_parentGrid;
  return g;
}

GridLayout::PlotComponent* GridLayout::GetPlotComponent(unsigned column, unsigned row) const {
  return InRange(column, row) ? m_cells[Index(column, row)].get() : nullptr;
}

PlotInfo* GridLayout::GetPlot(unsigned column, unsigned row) const {
  PlotComponent* cell = GetPlotComponent(column, row);
  return cell ? cell->plot.get() : nullptr;
}

GridLayout* GridLayout::GetGridLayout(unsigned column, unsigned row) const {
  PlotComponent* cell = GetPlotComponent(column, row);
  return cell ? cell->grid.get() : nullptr;
}

// Identifiers are slot positions plus one, and the lowest freed slot is reused first: with 1, 2
// and 3 given and 2 released, the next plot gets 2. DeallocPlotId nulls slots instead of erasing
// them, so the other plots keep their numbers.
unsigned GridLayout::AllocPlotId(PlotInfo* plot) {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (!m_ids[i]) {
      m_ids[i] = plot;
      return static_cast<unsigned>(i + 1);
    }
  m_ids.push_back(plot);
  return static_cast<unsigned>(m_ids.size());
}

void GridLayout::DeallocPlotId(const PlotInfo* plot) {
  for (PlotInfo*& slot : m_ids)
    if (slot == plot) slot = nullptr;
}

unsigned GridLayout::GetPlotId(const PlotInfo* plot) const {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (plot && m_ids[i] == plot) return static_cast<unsigned>(i + 1);
  return kNoId;
}

PlotInfo* GridLayout::GetPlotFromId(unsigned id) const {
  // An identifier never given answers null rather than reading past the table.
  return id >= 1 && id <= m_ids.size() ? m_ids[id - 1] : nullptr;
}

// Takes ownership of cell and expects an empty slot in range, which both AddPlot overloads check.
// The identifier is allotted first because the chart is created with it. Without a parent window
// the chart is left to CreatePlots, which looks the identifier up again.
void GridLayout::PlaceNew(PlotComponent* cell, unsigned column, unsigned row) {
  m_cells[Index(column, row)].reset(cell);
  if (cell->plot) {
    const unsigned id = AllocPlotId(cell->plot.get());
    if (m_parent) {
      // Both ways of adding share the grid's settings, so that a later
      // load or save of the grid reaches this plot's configuration too.
      if (m_handler) cell->plot->SetPlotSettingsHandler(m_handler);
      CRect r;
      GetPlotPosition(column, row, CalcSize(m_rect), r);
      cell->plot->CreatePlot(m_parent, r, id);
    }
  }
}

// Fills the first free cell, going across each row before the next. On false, for a null plot or a
// full grid, the caller still owns the plot.
bool GridLayout::AddPlot(PlotInfo* plot) {
  if (!plot) return false;
  if (!m_handler) m_handler = std::make_shared<PlotSettingsHandler>();
  for (unsigned r = 1; r <= m_rows; ++r)
    for (unsigned c = 1; c <= m_columns; ++c)
      if (!m_cells[Index(c, r)]) {
        auto* cell = new PlotComponent;
        cell->plot.reset(plot);
        PlaceNew(cell, c, r);
        UpdateListeners(plot);
        return true;
      }
  return false;
}

bool GridLayout::AddPlot(unsigned column, unsigned row, PlotInfo* plot) {
  if (!plot || !InRange(column, row) || m_cells[Index(column, row)]) return false;
  auto* cell = new PlotComponent;
  cell->plot.reset(plot);
  PlaceNew(cell, column, row);
  return true;
}

bool GridLayout::AddGridLayout(GridLayout* grid) {
  if (!grid) return false;
  for (unsigned r = 1; r <= m_rows; ++r)
    for (unsigned c = 1; c <= m_columns; ++c)
      if (!m_cells[Index(c, r)]) return AddGridLayout(c, r, grid);
  return false;
}

bool GridLayout::AddGridLayout(unsigned column, unsigned row, GridLayout* grid) {
  if (!grid || !InRange(column, row) || m_cells[Index(column, row)]) return false;
  auto* cell = new PlotComponent;
  cell->grid.reset(grid);
  grid->m_parentGrid = this;
  grid->m_noticeVisible = false;  // the notice belongs to the top grid
  m_cells[Index(column, row)].reset(cell);
  return true;
}

bool GridLayout::RemovePlot(unsigned column, unsigned row) {
  PlotComponent* cell = GetPlotComponent(column, row);
  if (!cell || !cell->plot) return false;
  // The identifier and any zoom are dropped while the plot still exists: ClearZoom reads through
  // m_zoomed, and both the table and m_zoomed hold plain pointers that would otherwise outlive it.
  DeallocPlotId(cell->plot.get());
  if (cell->plot.get() == m_zoomed) ClearZoom(ClearSubPlot);
  m_cells[Index(column, row)].reset();
  return true;
}

bool GridLayout::RemoveGridLayout(unsigned column, unsigned row) {
  PlotComponent* cell = GetPlotComponent(column, row);
  if (!cell || !cell->grid) return false;
  m_cells[Index(column, row)].reset();
  return true;
}

void GridLayout::ClearGridLayout() {
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r) {
      if (GetPlot(c, r)) {
        RemovePlot(c, r);
      } else if (GridLayout* sub = GetGridLayout(c, r)) {
        sub->ClearZoom(ClearPlotZooms);
        sub->ClearGridLayout();
        RemoveGridLayout(c, r);
      }
    }
}

// Packs the occupied cells into the new shape without gaps, reading the old cells down each column
// and filling the new ones across each row. From 2 by 2 to 2 columns and 1 row, the contents of
// (1,1) and (1,2) end at (1,1) and (2,1), and those of column 2 are removed. Moved plots keep
// their identifiers.
void GridLayout::SetLayout(unsigned columns, unsigned rows) {
  std::vector<std::unique_ptr<PlotComponent>> cells(static_cast<size_t>(rows + 1) * (columns + 1));
  unsigned nc = 1, nr = 1;
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r) {
      if (!m_cells[Index(c, r)]) continue;
      if (nr <= rows && columns > 0) {
        cells[nc + static_cast<size_t>(nr) * columns] = std::move(m_cells[Index(c, r)]);
        if (++nc > columns) nc = 1, ++nr;
      } else if (GetPlot(c, r)) {
        RemovePlot(c, r);
      } else {
        RemoveGridLayout(c, r);
      }
    }
  m_cells = std::move(cells);
  m_columns = columns;
  m_rows = rows;
}

int GridLayout::NumPlots() const {
  int n = 0;
  for (const auto& cell : m_cells) n += cell && cell->plot ? 1 : 0;
  return n;
}

int GridLayout::NumPlotsAndSubPlots() const {
  int n = 0;
  for (const auto& cell : m_cells)
    if (cell) n += cell->plot ? 1 : cell->grid->NumPlotsAndSubPlots();
  return n;
}

bool GridLayout::GetPlotIndex(const PlotInfo* plot, unsigned& column, unsigned& row) const {
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r)
      if (plot && GetPlot(c, r) == plot) {
        column = c;
        row = r;
        return true;
      }
  return false;
}

GridLayout* GridLayout::GetGridLayoutFromPlotInfo(const PlotInfo* plot) {
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r) {
      if (plot && GetPlot(c, r) == plot) return this;
      if (GridLayout* sub = GetGridLayout(c, r))
        if (GridLayout* found = sub->GetGridLayoutFromPlotInfo(plot)) return found;
    }
  return nullptr;
}

bool GridLayout::IsPartOfSubGrid(const PlotInfo* plot) {
  GridLayout* holder = GetGridLayoutFromPlotInfo(plot);
  return holder && holder->IsSubGrid();
}

// A zoomed plot answers for every point, even one outside the grid. Otherwise the cells are
// searched row by row, and a point in an empty cell or outside the area gives null.
PlotInfo* GridLayout::GetPlotFromPixel(const CPoint& point) {
  if (m_zoomed) return m_zoomed;
  if (m_zoomedGrid) return m_zoomedGrid->GetPlotFromPixel(point);
  const CRect area = CalcSize(m_rect);
  for (unsigned r = 1; r <= m_rows; ++r)
    for (unsigned c = 1; c <= m_columns; ++c) {
      CRect cell;
      GetPlotPosition(c, r, area, cell);
      if (!cell.PtInRect(point)) continue;
      if (PlotInfo* plot = GetPlot(c, r)) return plot;
      if (GridLayout* sub = GetGridLayout(c, r))
        if (PlotInfo* found = sub->GetPlotFromPixel(point)) return found;
    }
  return nullptr;
}

void GridLayout::SetBorders() { ForEach(ShowBorderPlotManip(true)); }
void GridLayout::ClearBorders() { ForEach(ShowBorderPlotManip(false)); }

// Runs manip on this grid first, then on its cells row by row; a nested grid is handled the same
// way in its turn, so manip reaches every grid and plot below this one.
void GridLayout::ForEach(const PlotInfoManip& manip) {
  manip(this);
  for (unsigned r = 1; r <= m_rows; ++r)
    for (unsigned c = 1; c <= m_columns; ++c) {
      if (PlotInfo* plot = GetPlot(c, r))
        manip(plot);
      else if (GridLayout* sub = GetGridLayout(c, r))
        sub->ForEach(manip);
    }
}

void GridLayout::CollectPlots(std::vector<PlotInfo*>& out) {
  for (unsigned r = 1; r <= m_rows; ++r)
    for (unsigned c = 1; c <= m_columns; ++c) {
      if (PlotInfo* plot = GetPlot(c, r))
        out.push_back(plot);
      else if (GridLayout* sub = GetGridLayout(c, r))
        sub->CollectPlots(out);
    }
}

// The neighbour is the next plot in reading order, with a nested grid's plots listed in place of
// its cell. There is no wrap: the last plot, or one not found, gives null.
PlotInfo* GridLayout::GetRightPlot(PlotInfo* plot) {
  std::vector<PlotInfo*> plots;
  CollectPlots(plots);
  auto it = std::find(plots.begin(), plots.end(), plot);
  return it == plots.end() || it + 1 == plots.end() ? nullptr : *(it + 1);
}

PlotInfo* GridLayout::GetLeftPlot(PlotInfo* plot) {
  std::vector<PlotInfo*> plots;
  CollectPlots(plots);
  auto it = std::find(plots.begin(), plots.end(), plot);
  return it == plots.end() || it == plots.begin() ? nullptr : *(it - 1);
}

// Divides area into whole pixels and hands the remainder, one pixel each, to the first columns and
// rows, so neighbours meet without gaps. A width of 100 over 3 columns gives w = 33 and rx = 1,
// and the cells span 0 to 34, 34 to 67 and 67 to 100.
void GridLayout::GetPlotPosition(unsigned column, unsigned row, const CRect& area, CRect& cell) const {
  if (m_columns == 0 || m_rows == 0) {
    cell = area;
    return;
  }
  const int w = area.Width() / static_cast<int>(m_columns), h = area.Height() / static_cast<int>(m_rows);
  const int rx = area.Width() - static_cast<int>(m_columns) * w, ry = area.Height() - static_cast<int>(m_rows) * h;
  const int c = static_cast<int>(column), r = static_cast<int>(row);
  cell.left = area.left + std::min(rx, c - 1) + w * (c - 1);
  cell.right = area.left + std::min(rx, c - 1) + w * c + (c <= rx ? 1 : 0);
  cell.top = area.top + std::min(ry, r - 1) + h * (r - 1);
  cell.bottom = area.top + std::min(ry, r - 1) + h * r + (r <= ry ? 1 : 0);
}

void GridLayout::CreatePlots(CWnd* parent, const CRect& rect) {
  m_rect = rect;
  m_parent = parent;
  // A configuration name that no longer exists leaves the grid on the
  // default settings rather than without any.
  if (!m_handler) m_handler.reset(PlotSettingsHandler::CreateCustomHandler(GetConfigName()));
  if (!m_handler) m_handler = std::make_shared<PlotSettingsHandler>();
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r) {
      CRect cell;
      GetPlotPosition(c, r, rect, cell);
      if (PlotInfo* plot = GetPlot(c, r)) {
        plot->SetPlotSettingsHandler(m_handler);
        plot->CreatePlot(parent, cell, GetPlotId(plot));
      } else if (GridLayout* sub = GetGridLayout(c, r)) {
        // The nested grid receives this handler first, so its own CreatePlots skips the lookup by
        // configuration name.
        sub->SetPlotSettingsHandler(m_handler);
        sub->CreatePlots(parent, cell);
      }
    }
  // Settings are loaded last, once the plots here and in nested grids have been through
  // CreatePlot.
  LoadGridPlotSettings();
}

void GridLayout::UpdateGridLayout() {
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r) {
      if (PlotInfo* plot = GetPlot(c, r))
        plot->Update();
      else if (GridLayout* sub = GetGridLayout(c, r))
        sub->UpdateGridLayout();
    }
}

// The rectangle is stored even while zoomed, so that ZoomOut can lay out the full grid at the
// current size. A zoomed plot is the only one resized, and it gets its holder's area computed from
// the whole rectangle, not from its cell.
void GridLayout::SetSize(const CRect& rect) {
  m_rect = rect;
  if (m_zoomed) {
    GridLayout* holder = GetGridLayoutFromPlotInfo(m_zoomed);
    if (m_zoomed->GetPlot()) m_zoomed->GetPlot()->SetPlotSize(holder ? holder->CalcSize(rect) : rect);
    return;
  }
  if (m_zoomedGrid) {
    m_zoomedGrid->SetSize(rect);
    return;
  }
  const CRect area = CalcSize(rect);
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned r = 1; r <= m_rows; ++r) {
      CRect cell;
      GetPlotPosition(c, r, area, cell);
      if (PlotInfo* plot = GetPlot(c, r)) {
        if (plot->GetPlot()) plot->GetPlot()->SetPlotSize(cell);
      } else if (GridLayout* sub = GetGridLayout(c, r)) {
        sub->SetSize(cell);
      }
    }
}

void GridLayout::ZoomOutAll() {
  while (ZoomOut() != NoZoom) {
  }
  GridLayout* top = GetMainGridLayout();
  top->ZoomGrid(top);
}

void GridLayout::ZoomSubGrid(const CRect& r) {
  m_rect = r;
  const CRect area = CalcSize(r);
  for (unsigned c = 1; c <= m_columns; ++c)
    for (unsigned row = 1; row <= m_rows; ++row) {
      CRect cell;
      GetPlotPosition(c, row, area, cell);
      if (PlotInfo* plot = GetPlot(c, row)) {
        if (Plot* p = plot->GetPlot()) {
          p->SetPlotSize(cell);
          p->SetVisible(true);
          p->Repaint();
        }
      } else if (GridLayout* sub = GetGridLayout(c, row)) {
        sub->ZoomSubGrid(cell);
      }
    }
}

void GridLayout::ZoomGrid(GridLayout* target) {
  ForEach(HideShowPlotsManip(false, nullptr));
  CRect client = m_rect;
  if (m_parent && m_parent->GetSafeHwnd()) m_parent->GetClientRect(&client);
  if (target == this || !target) {
    m_zoomedGrid = nullptr;
    ZoomSubGrid(client);
  } else {
    m_zoomedGrid = target;
    target->ZoomSubGrid(client);
  }
}

// Goes up one step per call. With a plot zoomed inside the sub-grid, the call shows that sub-grid
// again; without one, it moves to the parent grid, and when that is this grid ZoomGrid clears
// m_zoomedGrid.
void GridLayout::ZoomOutGrid() {
  if (!m_zoomedGrid) return;
  if (m_zoomed) {
    m_zoomedGrid->SetZoomedPlot(nullptr);
    ZoomOut();
    ZoomGrid(m_zoomedGrid);
    return;
  }
  GridLayout* up = m_zoomedGrid->GetParentGridLayout();
  ZoomGrid(up ? up : this);
}

void GridLayout::ZoomPlot(ZoomType type, PlotInfo* plot) {
  // Switching from one zoomed plot to another adds no history entry, so the switch is not a step
  // of its own for ZoomOut.
  if (type == SubPlotZoom && m_zoomed && plot) {
    if (m_zoomed->GetPlot()) m_zoomed->GetPlot()->SetVisible(false);
    m_zoomed = plot;
    if (plot->GetPlot()) plot->GetPlot()->SetVisible(true);
    SetSize(m_rect);
    UpdateZoomListeners(nullptr);
    return;
  }
  // A grid with a single plot enters this branch for any zoom type. The entry keeps its own type,
  // so ZoomOut still undoes a zoom inside the plot on the plot itself.
  if (!m_zoomed && plot && (type == SubPlotZoom || NumPlotsAndSubPlots() < 2)) {
    m_zoomed = plot;
    ForEach(HideShowPlotsManip(false, plot->GetPlot()));
    if (Plot* p = plot->GetPlot()) {
      if (CWnd* chart = CWnd::FromHandle(p->GetPlotWnd()))
        if (CWnd* parent = chart->GetParent()) parent->GetClientRect(&m_rect);
    }
    SetSize(m_rect);
    UpdateZoomListeners(nullptr);
  } else if (m_zoomed) {
    UpdateZoomListeners(nullptr);
  }
  ZoomEntry entry{type, PlotInfoListener()};
  // The entry is copied in unconnected and connected afterwards, so the link belongs to the stored
  // listener and not to the local one.
  m_history.push_back(entry);
  if (plot) m_history.back().plot.Connect(plot);
}

GridLayout::ZoomType GridLayout::ZoomOut() {
  if (m_history.empty()) return NoZoom;
  ZoomEntry& entry = m_history.back();
  const ZoomType type = entry.type;
  if (type == SubPlotZoom && m_zoomed) {
    ForEach(HideShowPlotsManip(true, m_zoomed->GetPlot()));
    // Cleared before SetSize, which would otherwise resize just this plot instead of all cells.
    m_zoomed = nullptr;
    UpdateZoomOutListeners(nullptr);
    SetSize(m_rect);
  } else if (type != SubPlotZoom && entry.plot.IsConnected()) {
    PlotInfo* plot = entry.plot.GetPlotInfo();
    if (plot->GetPlot()) plot->GetPlot()->ZoomOut();
    UpdateZoomListeners(plot);
  } else if (type != SubPlotZoom) {
    // With no plot connected to the entry, as when ZoomPlot was given null, the step is undone on
    // all plots.
    ForEach(ZoomOutManip());
  }
  m_history.pop_back();
  return type;
}

// ClearSubPlot ends only the sub-plot zoom, ClearPlotZooms only the zooms inside plots, and any
// other value but ClearNothing does both. m_zoomed is nulled after ForEach because its plot is
// needed to restore visibility.
void GridLayout::ClearZoom(ZoomClear how) {
  if (how == ClearNothing) return;
  if (how != ClearPlotZooms && m_zoomed) {
    ForEach(HideShowPlotsManip(true, m_zoomed->GetPlot()));
    for (auto it = m_history.begin(); it != m_history.end(); ++it)
      if (it->type == SubPlotZoom) {
        m_history.erase(it);
        break;
      }
    m_zoomed = nullptr;
    UpdateZoomOutListeners(nullptr);
  }
  if (how != ClearSubPlot && !m_history.empty()) {
    ForEach(ClearZoomManip());
    m_history.remove_if([](const ZoomEntry& e) { return e.type == PlotZoom; });
  }
}

void GridLayout::AddListener(GridLayoutListener* listener) {
  if (!listener) return;
  // Adding the same listener twice leaves one entry on each side, so it is notified once per
  // event.
  if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
  listener->ConnectGridLayout(this);
}

void GridLayout::RemoveListener(GridLayoutListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
  if (listener) listener->DisconnectGridLayout(this);
}

void GridLayout::UpdateListeners(PlotInfo* plot) {
  // The copy lets a callback add or remove listeners without disturbing this loop; the two zoom
  // notifiers below do the same.
  const auto listeners = m_listeners;
  for (GridLayoutListener* l : listeners) l->OnAddPlot(plot);
}

void GridLayout::UpdateZoomOutListeners(PlotInfo* plot) {
  const auto listeners = m_listeners;
  for (GridLayoutListener* l : listeners) l->OnZoomOutSubPlot(plot);
}

void GridLayout::UpdateZoomListeners(PlotInfo* plot) {
  const auto listeners = m_listeners;
  for (GridLayoutListener* l : listeners) l->OnZoomSubPlot(plot);
}
