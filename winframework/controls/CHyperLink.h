#pragma once
// A static text that works as a link: underlined, in a link colour that
// changes while the pointer is over it and after the link was followed,
// with a hand cursor and a tool tip showing the target. A click opens the
// target through the shell (local files and the http, https, mailto and
// file schemes only; no command line is ever built from it). A target that
// is a whole number is not opened but posted to the parent as a window
// message with that number.
#include "platform/classlib/CString.h"
#include "platform/win/Module.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

class CHyperLink : public CStatic {
public:
  CHyperLink();
  ~CHyperLink() override;

  void SetURL(const CString& url);
  CString GetURL() const { return m_url; }
  // A hover colour of -1 is the system's highlight colour.
  void SetColours(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
  COLORREF GetLinkColour() const { return m_linkColour; }
  COLORREF GetVisitedColour() const { return m_visitedColour; }
  COLORREF GetHoverColour() const { return m_hoverColour; }
  void SetVisited(BOOL visited);
  BOOL GetVisited() const { return m_visited; }
  void SetLinkCursor(HCURSOR cursor);
  HCURSOR GetLinkCursor() const { return m_linkCursor; }
  void SetUnderline(BOOL underline);
  BOOL GetUnderline() const { return m_underline; }
  void SetAutoSize(BOOL autoSize);
  BOOL GetAutoSize() const { return m_autoSize; }
  void SetTooltip(const CString& text);
  CString GetTooltipText() const { return m_tooltipText; }
  bool IsOverControl() const { return m_overControl != FALSE; }
  // The colour the text is drawn in now.
  COLORREF GetTextColour() const;

  // Opens url with the shell; the shell's result (above 32 on success).
  static HINSTANCE GotoURL(const char* url, int showCommand);
  // The message of the shell's error code ("Unable to open hyperlink:" and
  // the code's text).
  static CString ErrorText(int code);

  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(void* msg) override;
  // What a click does (the static's click notification).
  void OnClicked();

protected:
  void DrawDefault(CDC& dc) override;
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

private:
  void BuildFont();
  void PositionWindow();
  void ReportError(int code);

  COLORREF m_linkColour;
  COLORREF m_visitedColour;
  COLORREF m_hoverColour;
  BOOL m_overControl = FALSE;
  BOOL m_visited = FALSE;
  BOOL m_underline = TRUE;
  BOOL m_autoSize = TRUE;
  CString m_url;
  CFont m_font;
  HCURSOR m_linkCursor = nullptr;
  CToolTipCtrl m_toolTip;
  CString m_tooltipText;
};
