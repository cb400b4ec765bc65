#pragma once
// A document view that shows a page of the toolkit's markup and turns
// clicks on its hyperlinks into the program's commands: a link's tag is
// looked up in the view's link map (filled by the derived view) and the
// mapped command posted to the main window; an unmapped "http://" or
// "https://" tag opens in the desktop's browser; other addresses are
// refused. A page that does not parse shows a red line naming the error.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/toolkit/Markup.h"
#include "platform/window/CDocument.h"

class OvXtpMarkupView : public CView, public CXTPMarkupContext {
  DECLARE_DYNAMIC(OvXtpMarkupView)

public:
  OvXtpMarkupView();
  ~OvXtpMarkupView() override;

  // The new page; false (and the error line shown) when text does not parse.
  bool SetMarkup(const CString& text);
  CXTPMarkupUIElement* GetRoot() const { return m_root.get(); }
  // What a click on a link does (the view's own handling, for the keyboard
  // and tests).
  void OnHyperlinkClick(CXTPMarkupUIElement& link) override;

  // What opens addresses in the browser (default: the desktop's handler);
  // returns the old one. Tests record the addresses instead.
  typedef std::function<void(const CString& address)> AddressOpener;
  static AddressOpener SetAddressOpener(AddressOpener opener);

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

  // Printing and its preview (the standard commands) cover one page on
  // which 96 logical units make an inch, so the page keeps the proportions
  // it has on screen.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::map<std::string, UINT> m_linkMap;

  DECLARE_MESSAGE_MAP()

private:
  std::unique_ptr<CXTPMarkupUIElement> m_root;
  bool m_rendering = false;
};
