#pragma once
// The static splitter of the program's frames: one column and one row can be
// hidden and shown again without losing their views, a pane's view can be
// switched to another existing view or replaced by a new one, one column or
// row keeps a fixed size when the splitter is resized, and the bars are
// drawn flat.
#include "platform/window/CSplitterWnd.h"

class CView;

class OvSplitterWnd : public CSplitterWnd {
public:
  OvSplitterWnd();
  ~OvSplitterWnd() override;

  void HideColumn(int column);
  void ShowColumn();
  void HideRow(int row);
  void ShowRow();
  bool IsColumnHidden(int column) const { return column == m_hiddenCol; }
  bool IsRowHidden(int row) const { return row == m_hiddenRow; }
  bool HasHidden() const { return m_hiddenCol != -1 || m_hiddenRow != -1; }

  BOOL SwitchView(int row, int column, CView* view);
  BOOL ReplaceView(int row, int column, CRuntimeClass* viewClass);

  void TrackColumn(int column, int width) {
    m_trackedCol = column;
    m_trackedColWidth = width;
  }
  void TrackRow(int row, int height) {
    m_trackedRow = row;
    m_trackedRowHeight = height;
  }
  int GetTrackedColumnWidth() const { return m_trackedColWidth; }
  int GetTrackedRowHeight() const { return m_trackedRowHeight; }

  int GetColumnSplitterGap() const { return m_cxSplitter + 2 * m_cxBorder; }
  int GetRowSplitterGap() const { return m_cySplitter + 2 * m_cyBorder; }
  void DisableFlatStyle(bool disable) { m_flat = !disable; }
  bool IsFlatStyle() const { return m_flat; }

  void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;
  void StopTracking(BOOL accept) override;

protected:
  // The size change keeps the tracked column or row at its size.
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  // Gives the tracked column (row) its kept size from a new total.
  static void KeepTracked(CRowColInfo* info, int tracked, int count, int& keptSize, int gap, int total);

  bool m_flat = true;
  int m_hiddenCol = -1;
  int m_hiddenRow = -1;
  int m_trackedColWidth = -1;
  int m_trackedCol = -1;
  int m_trackedRowHeight = -1;
  int m_trackedRow = -1;
  bool m_laidOut = false;
};
