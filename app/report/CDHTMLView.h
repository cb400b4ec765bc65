#pragma once
// The base of views whose whole surface is an HTML page: a derived view
// supplies the page, its event map, its "app:" command names and the data
// exchange that fills the page each time it has loaded. Elements are
// reached by id through the page's document (libxml2 without a window,
// the browser's own document on screen). Pages run no script of their
// own: what their small script functions do (hide, show, class changes) the
// view does as edits of the document, and element events reach the event
// map through the view (FireElementEvent), from the backend on screen and
// from tests without one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/html/HtmlView.h"

class CCmdUI;
class HtmlElement;

class CDHTMLView : public HtmlView {
public:
  // How an event-map entry finds its events: by the id, class or tag of the
  // event's source element (events that bubble to the document), or on the
  // named element itself (events that do not bubble: change, blur).
  enum EventKind { ById, ByClass, ByTag, OnElement };
  struct DHtmlEventEntry {
    EventKind kind;
    std::string event;  // "click", "change", "blur", "focusout"
    CString name;
    std::function<void(HtmlElement* source)> handler;
  };

  CDHTMLView();
  ~CDHTMLView() override;

  // The view's event map, in order; the first entry that matches takes an
  // event.
  virtual const std::vector<DHtmlEventEntry>& GetDHtmlEventMap() const;
  // "about:blank".
  virtual CString GetStartUrl() const { return "about:blank"; }

  // Delivers an event of the element with that id; false when the page has
  // no such element or no entry took the event.
  bool FireElementEvent(const char* id, const char* event);

  // Element access by id; every operation does nothing (or answers empty)
  // without a document or element.
  std::shared_ptr<HtmlElement> GetElement(const char* id) const;
  void SetElementText(const char* id, const char* text);
  void SetElementHtml(const char* id, const char* html);
  CString GetElementHtml(const char* id) const;
  CString GetElementValue(const char* id) const;
  void SetElementValue(const char* id, const char* value);
  void ShowElement(const char* id, bool show);
  bool IsElementShown(const char* id) const;
  void SetElementClass(const char* id, const char* className);
  // Replaces the options of a select element: option i has the text of
  // entry i and the value i.
  void FillSelectElement(const char* id, const std::vector<CString>& texts);

  // The page's document as saved HTML (UTF-8); empty without a document.
  std::string SavePage() const;

  // The view's own "app:" commands, installed on the view.
  const std::map<CString, UINT>& GetAppCommands() const { return m_appCommands; }

  // Edit Copy, Cut and Paste pass to the page's engine (its clipboard
  // commands on what the user selected); each is enabled exactly when the
  // engine says it can run. File Print prints the page as the engine does.
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnUpdateEditCopy(CCmdUI* ui);
  void OnUpdateEditCut(CCmdUI* ui);
  void OnUpdateEditPaste(CCmdUI* ui);
  void OnFilePrint();

protected:
  void SetAppCommands(std::map<CString, UINT> commands);
  // The data exchange after a page has loaded.
  virtual void OnPageLoaded(const CString& url);
  void OnDocumentComplete(const CString& url) override;
  // What the user does on screen goes to the event map.
  void OnElementEvent(const CString& id, const CString& event) override { FireElementEvent(id, event); }
  void OnDraw(CDC*) override {}

private:
  void RunEngineCommand(const wchar_t* command);
  void UpdateEngineCommand(CCmdUI* ui, const wchar_t* command);

  std::map<CString, UINT> m_appCommands;
  DECLARE_MESSAGE_MAP()
};

// Text made safe to stand in HTML: & < > " ' become character references.
CString HtmlEscape(const char* text);
