#pragma once
// The flat header of the report lists: painted flicker-free with engraved
// column dividers, titles optionally bold, and an engraved triangle as the
// sort mark of the sorted column. It keeps itself as wide as its parent's
// client area.
//
// It either stands alone (created as a header of its own) or takes over the
// painting and sizing of a list's existing header window (AttachTo): the
// list keeps that header's items, and this object draws them.
#include "platform/window/CHeaderCtrl.h"
#include "platform/window/GdiObjects.h"

class CFlatHeaderCtrl : public CHeaderCtrl {
public:
  CFlatHeaderCtrl();
  ~CFlatHeaderCtrl() override;

  // Takes over the window of header (a list's header): its paint, erase and
  // size messages come here first. False when header has no window.
  bool AttachTo(CHeaderCtrl* header);
  bool IsAttached() const { return m_target != nullptr && m_target->GetSafeHwnd() != nullptr; }

  virtual void InitializeHeader(bool bold);
  virtual void SetFontBold(int bold) { m_bold = bold; }
  // Stores the column and direction of the mark; returns the previous
  // column. An item without a bitmap becomes owner-drawn (and stays so).
  virtual int SetSortImage(int column, int ascending);
  virtual void DrawFlatBorder(CDC* dc);
  virtual void ResizeWindow();
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);

  int GetSortColumn() const { return m_sortColumn; }
  int GetSpacing() const { return m_spacing; }
  // Paints the whole header into dc (client coordinates of the header).
  void PaintInto(CDC& dc);

protected:
  void PreSubclassWindow() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  CHeaderCtrl& Target() { return m_target != nullptr ? *m_target : *this; }
  static LRESULT HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultPaint(CDC& dc);

  int m_bold = 0;
  int m_sortAscending = 1;
  CFont m_font;
  int m_spacing = 6;
  int m_sortColumn = -1;
  CWnd* m_parent = nullptr;
  CHeaderCtrl* m_target = nullptr;
  WNDPROC m_oldProc = nullptr;
  bool m_resizing = false;
};
