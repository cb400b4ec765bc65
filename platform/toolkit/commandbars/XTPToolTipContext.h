#pragma once
// The tooltips of command bars and of the windows that ask the kit for
// theirs: style number (7 is markup), title and description, margins,
// maximum width, font, and the TOOLINFO a window's OnToolHitTest hands back.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

struct TOOLINFO;
class CFont;
class CWnd;
class CXTPControl;

enum XTPToolTipStyle {
  xtpToolTipStandard = 0,
  xtpToolTipBalloon = 1,
  xtpToolTipOffice = 2,
  xtpToolTipRTF = 3,
  xtpToolTipOffice2007 = 4,
  xtpToolTipResource = 5,
  xtpToolTipLuna = 6,
  xtpToolTipMarkup = 7,
};

class CXTPToolTipContext {
public:
  CXTPToolTipContext();
  ~CXTPToolTipContext();
  // Numbers outside 0-7 count as the standard style.
  void SetStyle(int style);
  XTPToolTipStyle GetStyle() const { return m_style; }
  void ModifyToolTipStyle(DWORD remove, DWORD add) { m_styleBits = (m_styleBits & ~remove) | add; }
  DWORD GetToolTipStyle() const { return m_styleBits; }
  void ShowTitleAndDescription(BOOL show = TRUE, int icon = 0) {
    m_titleAndDescription = show;
    m_icon = icon;
  }
  BOOL IsShowTitleAndDescription() const { return m_titleAndDescription; }
  void SetMargin(const CRect& margin) { m_margin = margin; }
  CRect GetMargin() const { return m_margin; }
  void SetMaxTipWidth(int width) { m_maxWidth = width > 0 ? width : 0; }
  int GetMaxTipWidth() const { return m_maxWidth; }
  void SetFont(CFont* font) { m_font = font; }
  CFont* GetFont() const { return m_font; }
  void ShowImage(BOOL show, int baseCommand = 0) {
    m_showImage = show;
    m_imageBase = baseCommand;
  }

  // The tip of a control: its tooltip (its caption when it has none) and,
  // with title and description shown, the description on the next line.
  CString GetTipText(const CXTPControl& control) const;

  // The text a tip of this context shows for a tool's text: in the markup
  // style the page's words, each TextBlock on lines of its own and each
  // LineBreak ending a line, white space collapsed as the markup reads it;
  // text that does not parse, and every other style, as given.
  CString GetDisplayText(const CString& text) const;

  // Sees a message of window before it is dispatched (from its
  // PreTranslateMessage): the tips of the window's tools then read their
  // texts in this context's style.
  void FilterToolTipMessage(CWnd* window, const MSG* msg);

  // Fills info for a window's OnToolHitTest: the tool is identified by the
  // window handle, rect the tool's area, text a copy the tip machinery
  // frees. Returns hit.
  static INT_PTR FillInToolInfo(TOOLINFO* info, HWND window, CRect rect, INT_PTR hit, const CString& text);
  static INT_PTR FillInToolInfo(TOOLINFO* info, HWND window, CRect rect, INT_PTR hit, const CString& title,
                                const CString& description);

private:
  XTPToolTipStyle m_style = xtpToolTipStandard;
  DWORD m_styleBits = 0;
  BOOL m_titleAndDescription = FALSE;
  int m_icon = 0;
  CRect m_margin = CRect(0, 0, 0, 0);
  int m_maxWidth = 0;
  CFont* m_font = nullptr;
  BOOL m_showImage = FALSE;
  int m_imageBase = 0;
};
