#pragma once
// The browser control's role: a view that shows HTML pages from memory, the
// program's HTML resources ("res:" addresses) and local files, hands out the
// page's document (HtmlDocument.h) and reports navigation to overridable
// handlers. It loads nothing from the network: any other address is refused
// as a navigation error. Addresses beginning with "app:" are the program's
// own commands: they are never loaded, and the command text after "app:"
// goes to OnAppCmd, which posts WM_COMMAND with the id the command map
// gives it.
//
// The backend is headless (HeadlessHtmlBackend) unless the toolkit layer has
// set a factory for on-screen views.
#include <map>
#include <memory>
#include <string>

#include "platform/classlib/CString.h"
#include "platform/html/HtmlViewBackend.h"
#include "platform/window/CDocument.h"

class HtmlDocument;

class HtmlView : public CView {
public:
  HtmlView();
  ~HtmlView() override;

  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::HtmlView; }

  // The factory every HtmlView made afterwards takes its backend from; an
  // empty one gives the headless backend.
  static void SetBackendFactory(HtmlViewBackendFactory factory);

  // Goes to an address: "about:blank", "res://<module>/<id>" or "res:<id>"
  // (an HTML resource of the program), "file:///path" or a local path. True
  // when the page was handed to the backend; a refused or failed address
  // calls OnNavigateError and gives false.
  bool Navigate(const CString& url);
  bool LoadFromResource(UINT resourceId);
  // Shows HTML text given in memory under the address url.
  bool LoadHTML(const std::string& html, const CString& url = "about:blank");
  // What a click on a link does: the same as a navigation the page asks for.
  bool FollowLink(const CString& url) { return BeforeNavigate(url.GetString()) && Navigate(url); }

  HtmlDocument* GetHtmlDocument() const;
  HtmlViewBackend& Backend() { return *m_backend; }
  // The user's caret where the view's client point shows the page, as a
  // click there puts it (see HtmlViewBackend::PlaceCaretAtPoint).
  virtual bool PlaceCaretAtPoint(CPoint point) { return m_backend->PlaceCaretAtPoint(point.x, point.y); }
  CString GetLocationURL() const { return m_location; }
  bool GetBusy() const { return m_backend->IsBusy(); }
  long GetReadyState() const { return m_backend->ReadyState(); }
  void SetDesignMode(bool on) { m_backend->SetDesignMode(on); }
  // The view's own style sheet (HtmlViewBackend::SetUserStyleSheet); it
  // stays for every page the view shows afterwards.
  void SetUserStyleSheet(const std::string& css) {
    m_userStyleSheet = css;
    m_backend->SetUserStyleSheet(css);
  }
  const std::string& GetUserStyleSheet() const { return m_userStyleSheet; }

  // Prints the shown page as the engine prints it (on screen its own print
  // dialog). Printing needs a printer the headless layer does not have: the
  // page goes to the print handler when the toolkit layer has set one, else
  // nothing happens.
  void PrintPage();
  using PrintHandler = void (*)(HtmlView& view);
  static void SetPrintHandler(PrintHandler handler);

  // The commands of "app:" links: command text (exact letter case) to
  // command id, and the window the commands go to (null: the main window).
  void SetAppCommandMap(std::map<CString, UINT> map, CWnd* target);

  // The bytes of a local address (resource table or file) for the page or
  // for the backend's scheme handler; false, with error set, for anything
  // else, network addresses included.
  static bool ReadLocalAddress(const std::string& url, std::string& bytes, std::string& error);

  // True when the view shows a context menu of its own, from its
  // PreTranslateMessage (a right button's release, WM_CONTEXTMENU), in place
  // of the engine's: the backend then hands the right click to the view.
  virtual bool HasOwnContextMenu() const { return false; }

  // Called by the backend: an address the page wants to go to. False means
  // cancel. "app:" addresses are always cancelled (after OnAppCmd).
  bool BeforeNavigate(const std::string& url);
  // Called by the backend when the page has loaded.
  void DocumentComplete(const std::string& url);
  // Called by the backend: the user caused event ("click", "change",
  // "blur", "focusout") on the element with id (for an element without
  // one, its nearest parent with one).
  void ElementEvent(const std::string& id, const std::string& event);
  // Called by the backend: the user changed the shown page (typing,
  // pasting, formatting in design mode).
  void PageEdited();

  // Largest local file a view reads.
  static constexpr std::size_t kMaxPageBytes = std::size_t(64) << 20;

protected:
  virtual void OnBeforeNavigate2(const CString& url, bool& cancel);
  virtual void OnNavigateComplete2(const CString& url);
  virtual void OnDocumentComplete(const CString& url);
  virtual void OnNavigateError(const CString& url, const CString& reason, bool& cancel);
  virtual void OnAppCmd(const CString& command);
  virtual void OnElementEvent(const CString& id, const CString& event);
  virtual void OnPageEdited();

private:
  std::unique_ptr<HtmlViewBackend> m_backend;
  CString m_location;
  std::map<CString, UINT> m_appCommands;
  std::string m_userStyleSheet;
  HWND m_appTarget = nullptr;
};
