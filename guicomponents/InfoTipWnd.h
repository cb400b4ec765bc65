#pragma once
// A tooltip-like popup with an optional icon, a bold title and a body
// wrapped to 60 characters a line: a hover tip of an owner window, or a
// message box shown in a tip near the cursor.
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"

struct HICON__;
typedef HICON__* HICON;

class InfoTipWnd : public CWnd {
public:
  static constexpr UINT_PTR kDisplayTimer = 1001;
  static constexpr UINT_PTR kHideTimer = 1002;

  InfoTipWnd();
  ~InfoTipWnd() override;

  BOOL Create(CWnd* owner, bool askOwner, bool topmost);
  void SetTipText(const char* body, const char* title, HICON icon, bool redraw);
  // The icon kind of the message-box form (MB_ICON...); 0 for none.
  void SetIconType(unsigned type) { m_iconType = type; }
  void SetTipColors(COLORREF background, COLORREF text, int redraw);
  void SetTimeout(unsigned ms) {
    m_timeout = ms;
    if (ms != 0) m_closeAfterTimeout = true;
  }
  void SetRoundedEdges(bool rounded) { m_rounded = rounded; }
  void SetMargins(CSize margins);
  void SetLineSpace(int space) { m_lineSpace = space < 2 ? 2 : space; }
  virtual bool ShowTipWindow(CPoint screenPoint);
  void Pop();
  void RelayEvent(const MSG* msg);

  static void InfoTipMessageBox(CWnd* owner, CPoint* point, const char* text, int timeoutMs, const char* title,
                                unsigned iconType, bool topmost);
  static void InfoTipMessageBox(CPoint point, const char* text, int timeoutMs, const char* title, unsigned iconType,
                                bool topmost);
  static void InfoTipMessageBox(const char* text, int timeoutMs, const char* title, unsigned iconType, bool topmost);
  // The process's message-box tip, null before the first one.
  static InfoTipWnd* CurrentMessageTip();
  static void DestroyMessageTip();

  CRect GetTipRect() const { return m_windowRect; }
  CRect GetBodyRect() const { return m_bodyRect; }
  const CString& GetBodyText() const { return m_body; }
  const CString& GetTitleText() const { return m_title; }
  // The texts of the last showing (the owner's answer split, the body wrapped).
  const CString& GetShownTitle() const { return m_shownTitle; }
  const CString& GetShownBody() const { return m_shownBody; }
  CSize GetMargins() const { return CSize(m_marginX, m_marginY); }
  int GetLineSpace() const { return m_lineSpace; }
  bool IsPopped() const { return m_popped; }
  // Draws the tip as its paint handler does, into dc at the client origin.
  void Paint(CDC& dc);

protected:
  void SetCloseAfterTimeout(bool close) { m_closeAfterTimeout = close; }
  void OnPaint();
  void OnTimer(UINT_PTR id);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  LRESULT OnMouseActivate(WPARAM, LPARAM);
  LRESULT OnSysColorChange(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  void ComputeTexts(CString& body, CString& title, bool& icon);
  void Layout(CPoint point, const CString& body, const CString& title, bool icon);
  void DrawIcon(CDC& dc, int x, int y, int size) const;

  CWnd* m_owner = nullptr;
  bool m_askOwner = false;
  bool m_explicit = false;
  CString m_body;
  CString m_title;
  CString m_shownBody;
  CString m_shownTitle;
  bool m_shownIcon = false;
  HICON m_icon = nullptr;
  unsigned m_iconType = 0;
  COLORREF m_background;
  COLORREF m_text;
  CFont m_bodyFont;
  CFont m_titleFont;
  unsigned m_timeout = 0;
  bool m_closeAfterTimeout = false;
  unsigned m_displayDelay = 500;
  unsigned m_elapsed = 0;
  int m_lineSpace = 8;
  int m_marginX = 8;
  int m_marginY = 8;
  bool m_rounded = false;
  CRect m_windowRect;
  CRect m_bodyRect;
  CPoint m_shownCursor;
  bool m_popped = false;
};
