#pragma once
// Views larger than their window: the scroll view keeps a total size in
// pixels and a scroll position, shown by the window's scroll bars; the form
// view is a scroll view holding the controls of a dialog template, its
// total size the template's.
#include "platform/window/CDC.h"
#include "platform/window/CDocument.h"

inline const CSize sizeDefault(0, 0);

class CScrollView : public CView {
public:
  // Only MM_TEXT: one logical unit is a pixel. A page and line of
  // sizeDefault are a tenth and a hundredth of the total.
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
  CSize GetTotalSize() const { return m_total; }
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const { return GetScrollPosition(); }
  void ScrollToPosition(POINT position);

protected:
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

private:
  void UpdateBars();
  void Scroll(int bar, UINT code, UINT pos);
  CSize m_total;
  CSize m_page;
  CSize m_line;
};

class CFormView : public CScrollView {
public:
  explicit CFormView(UINT templateId);
  explicit CFormView(LPCTSTR templateName);
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* context = nullptr) override;
  UINT GetTemplateId() const { return m_templateId; }
  // Makes the template's controls in the window and takes the template's
  // size as the total (Create does; a host that makes the window itself,
  // as a tab control does, calls it); false without the template.
  BOOL CreateFormControls();
  // Fills the controls from the members (UpdateData(FALSE)).
  void OnInitialUpdate() override;

private:
  UINT m_templateId = 0;
};
