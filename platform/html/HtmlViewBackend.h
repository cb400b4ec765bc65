#pragma once
// What shows an HtmlView's page. The headless backend here holds a libxml2
// document; the toolkit layer supplies one over its web engine through
// HtmlView::SetBackendFactory. Pages always arrive as bytes from memory: the
// view reads them itself (resource table, local files) and never lets a
// backend fetch anything.
//
// A backend reports to its view: HtmlView::BeforeNavigate for every address
// the page itself wants to go to (a clicked link, a form, a script; the
// backend cancels when it answers false), HtmlView::DocumentComplete when a
// page given to LoadPage has loaded.
#include <functional>
#include <memory>
#include <string>

class HtmlDocument;
class HtmlView;

class HtmlViewBackend {
public:
  virtual ~HtmlViewBackend();
  // Shows the page (bytes as read; url is where it came from). A backend
  // may finish asynchronously; it then calls DocumentComplete later.
  virtual bool LoadPage(const std::string& bytes, const std::string& url) = 0;
  // The document of the shown page, null before the first.
  virtual HtmlDocument* Document() = 0;
  virtual bool IsBusy() const = 0;
  // 0 uninitialised, 1 loading, 4 complete (the engine's ready states).
  virtual long ReadyState() const = 0;
  // Editing mode: the user edits the page in place.
  virtual void SetDesignMode(bool on) = 0;
  // The program's script bridge: runs the program's own script in the page
  // and gives its result as JSON text. Scripts of pages never run; a
  // backend without a script engine answers false.
  virtual bool RunScript(const std::string& script, std::string& json) = 0;
  // The view's own style sheet over every page it shows (user level: it
  // never enters the page's tree, its document or a saved copy). A backend
  // that shows nothing has nothing to do with it.
  virtual void SetUserStyleSheet(const std::string& css) { (void)css; }
  // Puts the user's caret where the page shows the view's point (x, y), in
  // the view's own pixels, as a click there would have put it once the
  // engine has handled it; on a read-only part of an editable page (a
  // placeholder) the caret goes right after that part. False when the
  // backend lays nothing out or nothing lies there: the selection stays.
  virtual bool PlaceCaretAtPoint(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
};

// Loads synchronously into a libxml2 document; pages are parsed, never run.
class HeadlessHtmlBackend : public HtmlViewBackend {
public:
  explicit HeadlessHtmlBackend(HtmlView& view);
  ~HeadlessHtmlBackend() override;
  bool LoadPage(const std::string& bytes, const std::string& url) override;
  HtmlDocument* Document() override { return m_document.get(); }
  bool IsBusy() const override { return false; }
  long ReadyState() const override { return m_document ? 4 : 0; }
  void SetDesignMode(bool on) override;
  bool RunScript(const std::string& script, std::string& json) override;
  // Why the last page did not load ("" after a success).
  const std::string& LastError() const { return m_error; }

private:
  HtmlView& m_view;
  std::unique_ptr<HtmlDocument> m_document;
  bool m_designMode = false;
  std::string m_error;
};

using HtmlViewBackendFactory = std::function<std::unique_ptr<HtmlViewBackend>(HtmlView&)>;
