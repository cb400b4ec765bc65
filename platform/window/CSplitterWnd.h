#pragma once
// The static splitter: a grid of panes, each a child window with the id
// AFX_IDW_PANE_FIRST + 16 * row + column, separated by split bars the user
// drags. Each row and column has an ideal, a minimum and a current size;
// the layout gives every column but the last its ideal width (none at all
// when that is below the minimum) and the last one the rest, and the same
// for rows.
#include <functional>
#include <memory>
#include <vector>

#include "platform/window/CWnd.h"

struct CCreateContext;

class CDocument;

constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

struct CRowColInfo {
  int nMinSize = 0;
  int nIdealSize = 0;
  int nCurSize = 0;
};

namespace ui {
// Makes the view of a pane (what the class library's run-time class does
// for CreateView); the splitter owns what it returns.
using ViewFactory = std::function<CWnd*()>;
}  // namespace ui

class CSplitterWnd : public CWnd {
public:
  CSplitterWnd();
  ~CSplitterWnd() override;
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Splitter; }

  // A fixed grid of rows x columns (1 to 16 each) filling the parent.
  virtual BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                            UINT id = AFX_IDW_PANE_FIRST);
  // The pane's view, size its first ideal size; doc, when given, gets the
  // view among its views. FALSE when the pane is taken or outside the grid.
  virtual BOOL CreateView(int row, int column, const ui::ViewFactory& factory, SIZE initialSize,
                          CDocument* doc = nullptr);
  // The same with a view of a run-time class (DECLARE_DYNCREATE) and the
  // frame's creation context, whose current document gets the view. FALSE
  // also when the class makes no window.
  virtual BOOL CreateView(int row, int column, CRuntimeClass* viewClass, SIZE initialSize, CCreateContext* context);
  virtual void DeleteView(int row, int column);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  CWnd* GetPane(int row, int column) const;
  int IdFromRowCol(int row, int column) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + column; }
  BOOL IsChildPane(CWnd* window, int* row, int* column) const;

  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int column, int& current, int& minimum) const;
  void SetColumnInfo(int column, int ideal, int minimum);
  virtual void RecalcLayout();

  virtual CWnd* GetActivePane(int* row = nullptr, int* column = nullptr);
  virtual void SetActivePane(int row, int column, CWnd* window = nullptr);

  // Hit codes of the split bars: vSplitterBar1 + c is the bar right of
  // column c, hSplitterBar1 + r the bar below row r.
  enum HitTestValue {
    noHit = 0,
    hSplitterBar1 = 101,
    vSplitterBar1 = 201,
    splitterIntersection1 = 225,
  };
  int HitTest(CPoint point) const;
  // A drag of a bar: starts at a hit code, follows the mouse, ends with
  // the new sizes (accept) or none.
  virtual void StartTracking(int hit);
  virtual void StopTracking(BOOL accept);
  BOOL IsTracking() const { return m_bTracking; }
  void TrackColumnSize(int x, int column);
  void TrackRowSize(int y, int row);

  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
  virtual void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect);

protected:
  void DrawDefault(CDC& dc) override;
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nMaxRows = 0;
  int m_nMaxCols = 0;
  int m_nRows = 0;
  int m_nCols = 0;
  int m_cxSplitter = 7;
  int m_cySplitter = 7;
  int m_cxBorder = 2;
  int m_cyBorder = 2;
  int m_cxSplitterGap = 7;
  int m_cySplitterGap = 7;
  CRowColInfo* m_pColInfo = nullptr;
  CRowColInfo* m_pRowInfo = nullptr;
  BOOL m_bTracking = FALSE;
  int m_htTrack = noHit;
  CRect m_rectTracker;
  CPoint m_ptTrackOffset;
  CRect m_rectLimit;

private:
  static void Layout(CRowColInfo* info, int count, int total, int gap);
  // Left (top) edge of column (row) i after the layout.
  int ColumnStart(int column) const;
  int RowStart(int row) const;
  CRect BarRect(int hit) const;

  std::vector<CRowColInfo> m_columns;
  std::vector<CRowColInfo> m_rows;
  std::vector<std::unique_ptr<CWnd>> m_ownedViews;
  int m_activeRow = -1;
  int m_activeCol = -1;
};
