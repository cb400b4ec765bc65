#include "platform/ui-wx/WxHtmlView.h"
#include "platform/ui-wx/WxHtmlEngine.h"

#include <cairo.h>
#include <glib/gstdio.h>
#include <webkit2/webkit2.h>
#include <wx/webview.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/html/CHtmlView.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/ui-wx/WxPeers.h"
#include "platform/ui-wx/WxToolkit.h"
#include "platform/window/InputDelivery.h"

namespace ui::wx {

namespace {

// The program's scripts (bridge, read-back, editing commands) run in a world
// of their own: pages have no scripts, and a page could not reach these
// even if it had.
constexpr const char kProgramWorld[] = "ozmira";
// Subresources of pages read from files are asked for under this scheme and
// served by the view's reader; "res" is served as it stands.
constexpr const char kFileScheme[] = "ozfile";
constexpr const char kResourceScheme[] = "res";
// The engine answers within milliseconds; the cap only keeps a hung web
// process from hanging the program.
constexpr int kEngineCapMs = 30000;

// Counts changes of the page's tree from the moment it has been parsed, so
// that reading the page back is needed only after the user (or a script of
// the program) changed it.
// The first change after a read tells the program, so that an edit the
// engine makes after the program last looked is not missed.
constexpr const char kChangeCounterScript[] =
    "window.__ozChanges = 0;"
    "document.addEventListener('DOMContentLoaded', function () {"
    "  new MutationObserver(function () {"
    "    if (window.__ozChanges++ === 0) {"
    "      try { window.webkit.messageHandlers.ozChanged.postMessage(0); } catch (e) {}"
    "    }"
    "  }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});"
    "});";

// The user's events on the page's elements, for the view's event map: the
// type and the id of the element (or of its nearest parent with one). The
// texts typed into fields first become their value attributes, so the
// program reads what the user sees when it reads the page back.
constexpr const char kElementEventsScript[] =
    "document.addEventListener('DOMContentLoaded', function () {"
    "  ['click', 'change', 'blur', 'focusout'].forEach(function (type) {"
    "    document.addEventListener(type, function (e) {"
    "      var fields = document.querySelectorAll('input, textarea');"
    "      for (var i = 0; i < fields.length; ++i) {"
    "        var f = fields[i];"
    "        if (f.tagName === 'INPUT' && f.type !== 'text' && f.type !== 'search') continue;"
    "        if (f.getAttribute('value') !== f.value) f.setAttribute('value', f.value);"
    "      }"
    "      var t = e.target;"
    "      while (t && (t.nodeType !== 1 || !t.id)) t = t.parentNode;"
    "      if (!t || !t.id) return;"
    "      try { window.webkit.messageHandlers.ozEvent.postMessage(type + '\\n' + t.id); } catch (x) {}"
    "    }, true);"
    "  });"
    "});";

// Parts of an editable page that the view's style sheet makes read-only
// (an element whose computed user-modify is read-only below a body that is
// read-write) stay whole: typing, pasting and deleting into them is
// refused, and a caret or selection that ends inside one takes the whole
// element.
constexpr const char kReadOnlyPartsScript[] =
    "(function () {"
    "  function lockedOf(node) {"
    "    var body = document.body;"
    "    if (!body || getComputedStyle(body).webkitUserModify !== 'read-write') return null;"
    "    var locked = null;"
    "    for (var n = node && node.nodeType === 1 ? node : node && node.parentElement; n && n !== body;"
    "         n = n.parentElement)"
    "      if (getComputedStyle(n).webkitUserModify === 'read-only') locked = n;"
    "    return locked;"
    "  }"
    "  function touchesLocked(range) {"
    "    if (lockedOf(range.startContainer) || lockedOf(range.endContainer)) return true;"
    "    var all = document.body ? document.body.querySelectorAll('*') : [];"
    "    for (var i = 0; i < all.length; ++i)"
    "      if (range.intersectsNode(all[i]) && lockedOf(all[i]) === all[i] &&"
    "          !(range.collapsed)) return true;"
    "    return false;"
    "  }"
    "  document.addEventListener('beforeinput', function (e) {"
    "    var ranges = e.getTargetRanges ? e.getTargetRanges() : [];"
    "    var selection = getSelection();"
    "    var list = [];"
    "    for (var i = 0; i < ranges.length; ++i) {"
    "      var r = document.createRange(); r.setStart(ranges[i].startContainer, ranges[i].startOffset);"
    "      r.setEnd(ranges[i].endContainer, ranges[i].endOffset); list.push(r);"
    "    }"
    "    if (selection.rangeCount) list.push(selection.getRangeAt(0));"
    "    for (var k = 0; k < list.length; ++k) if (touchesLocked(list[k])) { e.preventDefault(); return; }"
    "  }, true);"
    "  document.addEventListener('selectionchange', function () {"
    "    var selection = getSelection();"
    "    if (!selection.rangeCount) return;"
    "    var locked = lockedOf(selection.anchorNode) || lockedOf(selection.focusNode);"
    "    if (!locked) return;"
    "    var r = selection.getRangeAt(0);"
    "    if (r.startContainer === locked.parentNode && r.endContainer === locked.parentNode) return;"
    "    var whole = document.createRange(); whole.selectNode(locked);"
    "    selection.removeAllRanges(); selection.addRange(whole);"
    "  });"
    "})();";

// The page as HTML when it changed since the last read, else null.
constexpr const char kReadBackScript[] =
    "(function () {"
    "  if (!window.__ozChanges) return null;"
    "  window.__ozChanges = 0;"
    "  var d = document.doctype;"
    "  return (d ? new XMLSerializer().serializeToString(d) : '') + document.documentElement.outerHTML;"
    "})()";

// The user's selection: "kind|atEnd|path|text" with kind none, caret, text
// or control, path the element-child indices from the document element to
// the innermost element holding the selection. A read-only part of an
// editable page selected whole (as a click into it selects it, above) is a
// control, as a picture is. A caret between elements (beside a table, after
// a placeholder) is told as the end of the element before it, else the
// start of the one after: told as its container it stood for that
// container's start, and an insertion there went to the top of the page.
constexpr const char kSelectionScript[] =
    "(function () {"
    "  function lockedWhole(c) {"
    "    var body = document.body;"
    "    if (!body || c === body || getComputedStyle(body).webkitUserModify !== 'read-write') return false;"
    "    var up = c.parentElement;"
    "    return getComputedStyle(c).webkitUserModify === 'read-only' &&"
    "           !!up && getComputedStyle(up).webkitUserModify !== 'read-only';"
    "  }"
    "  var s = window.getSelection();"
    "  if (!s || s.rangeCount === 0) return 'none|0||';"
    "  var r = s.getRangeAt(0);"
    "  var n = r.commonAncestorContainer;"
    "  var kind = r.collapsed ? 'caret' : 'text';"
    "  if (!r.collapsed && r.startContainer === r.endContainer && r.endOffset === r.startOffset + 1) {"
    "    var c = r.startContainer.childNodes[r.startOffset];"
    "    if (c && c.nodeType === 1 && (/^(IMG|HR|TABLE|INPUT|OBJECT)$/.test(c.tagName) || lockedWhole(c))) {"
    "      n = c; kind = 'control';"
    "    }"
    "  }"
    "  var atEnd = 0;"
    "  if (kind === 'caret' && n.nodeType === 1 && r.startContainer === n) {"
    "    var before = null, after = null;"
    "    for (var i = 0; i < n.childNodes.length; ++i) {"
    "      var child = n.childNodes[i];"
    "      if (child.nodeType !== 1) continue;"
    "      if (i < r.startOffset) before = child; else if (!after) after = child;"
    "    }"
    "    if (before) { n = before; atEnd = 1; } else if (after) n = after;"
    "  }"
    "  if (n.nodeType !== 1) n = n.parentElement;"
    "  if (r.collapsed && r.endContainer.nodeType === 3 && r.endOffset === r.endContainer.length &&"
    "      r.endContainer === n.lastChild) atEnd = 1;"
    "  var path = [];"
    "  for (var e = n; e && e !== document.documentElement; e = e.parentElement)"
    "    path.unshift(Array.prototype.indexOf.call(e.parentElement.children, e) + '.' + e.tagName);"
    "  return kind + '|' + atEnd + '|' + path.join(',') + '|' + s.toString();"
    "})()";

// The caret where the page shows the point (%d, %d in the page's pixels),
// as a click there puts it; on a read-only part of an editable page, right
// after its outermost read-only element (a placeholder is not to be broken
// nor taken whole by what goes in at the caret).
constexpr const char kCaretAtPointScript[] =
    "(function (x, y) {"
    "  var r = document.caretRangeFromPoint(x, y);"
    "  var body = document.body;"
    "  if (!r || !body) return false;"
    "  function lockedOf(node) {"
    "    var locked = null;"
    "    if (getComputedStyle(body).webkitUserModify !== 'read-write') return null;"
    "    for (var n = node.nodeType === 1 ? node : node.parentElement; n && n !== body; n = n.parentElement)"
    "      if (getComputedStyle(n).webkitUserModify === 'read-only') locked = n;"
    "    return locked;"
    "  }"
    "  var locked = lockedOf(r.startContainer);"
    // Beside a read-only part (right of its table) the engine puts the
    // caret before it, in the container: the part at the click's height
    // is the one clicked.
    "  if (!locked && r.startContainer.nodeType === 1)"
    "    for (var k = r.startContainer.firstElementChild; k; k = k.nextElementSibling) {"
    "      var b = k.getBoundingClientRect();"
    "      if (b.top <= y && y < b.bottom && lockedOf(k)) locked = lockedOf(k);"
    "    }"
    "  if (locked) { r = document.createRange(); r.setStartAfter(locked); r.collapse(true); }"
    "  var s = getSelection();"
    "  s.removeAllRanges();"
    "  s.addRange(r);"
    "  return true;"
    "})(%d, %d)";

// Every load is refused except the program's own schemes: navigation and
// subresources (images, style sheets, fonts, frames, media) alike.
constexpr const char kNetworkRules[] =
    "[{\"trigger\":{\"url-filter\":\".*\"},\"action\":{\"type\":\"block\"}},"
    "{\"trigger\":{\"url-filter\":\"^ozfile:\"},\"action\":{\"type\":\"ignore-previous-rules\"}},"
    "{\"trigger\":{\"url-filter\":\"^res:\"},\"action\":{\"type\":\"ignore-previous-rules\"}},"
    "{\"trigger\":{\"url-filter\":\"^about:\"},\"action\":{\"type\":\"ignore-previous-rules\"}},"
    "{\"trigger\":{\"url-filter\":\"^data:\"},\"action\":{\"type\":\"ignore-previous-rules\"}}]";

bool StartsNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && g_ascii_strncasecmp(text.c_str(), prefix, n) == 0;
}

std::string StripQueryAndFragment(std::string uri) {
  const std::size_t cut = uri.find_first_of("?#");
  if (cut != std::string::npos) uri.erase(cut);
  return uri;
}

// Where the engine believes a page lives: the view's address with "file:"
// (or a bare path) under the program's file scheme, "res:" as it is, and
// everything else nowhere.
std::string EngineBaseFor(const std::string& url) {
  // "res:147" has no path that a page's "/folder/picture.png" (a report's
  // picture) could be resolved against; "res:///147" names the same page
  // and has one.
  if (StartsNoCase(url, "res:")) return url.find('/') == std::string::npos ? "res:///" + url.substr(4) : url;
  if (StartsNoCase(url, "file:")) return std::string(kFileScheme) + url.substr(4);
  if (!url.empty() && (url[0] == '/' || url[0] == '\\')) {
    std::string path = url;
    std::replace(path.begin(), path.end(), '\\', '/');
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return "about:blank";
    std::string base = std::string(kFileScheme) + (uri + 4);
    g_free(uri);
    return base;
  }
  return "about:blank";
}

// The program's script that brings the element the address's fragment names
// (by id, else by name) into view; empty without a fragment. The fragment
// goes into the script percent-encoded, every character but letters, digits
// and "-_.~" escaped, so that no text of an address can end the string.
std::string ScrollToFragmentScript(const std::string& url) {
  const std::size_t hash = url.find('#');
  if (hash == std::string::npos || hash + 1 >= url.size()) return std::string();
  std::string encoded;
  for (const unsigned char c : url.substr(hash + 1)) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '%') {
      encoded += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return "(function () {"
         "  var name; try { name = decodeURIComponent('" + encoded + "'); } catch (x) { name = '" + encoded + "'; }"
         "  var e = document.getElementById(name) || document.getElementsByName(name)[0];"
         "  if (e) e.scrollIntoView();"
         "})()";
}

// The view's address of an engine address (the inverse of EngineBaseFor).
std::string ViewAddressFor(const std::string& uri) {
  if (StartsNoCase(uri, "ozfile:")) return "file" + uri.substr(std::strlen(kFileScheme));
  // A local path resolved against a resource page's address: the resource's
  // own address ends in its number.
  if (StartsNoCase(uri, "res:///")) {
    const std::string path = StripQueryAndFragment(uri.substr(6));
    const std::string last = path.substr(path.find_last_of('/') + 1);
    const bool number = !last.empty() && last.find_first_not_of("0123456789") == std::string::npos;
    if (!number) {
      gchar* decoded = g_uri_unescape_string(path.c_str(), nullptr);
      const std::string local = decoded ? decoded : path;
      g_free(decoded);
      return local;
    }
  }
  return uri;
}

void ServeLocalScheme(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::string bytes, error;
  if (!HtmlView::ReadLocalAddress(StripQueryAndFragment(ViewAddressFor(uri)), bytes, error)) {
    GError* failure = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, error.c_str());
    webkit_uri_scheme_request_finish_error(request, failure);
    g_error_free(failure);
    return;
  }
  gboolean uncertain = FALSE;
  gchar* type = g_content_type_guess(StripQueryAndFragment(uri).c_str(), reinterpret_cast<const guchar*>(bytes.data()),
                                     bytes.size(), &uncertain);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  const gsize size = bytes.size();
  GBytes* data = g_bytes_new(bytes.data(), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(size), mime ? mime : "application/octet-stream");
  g_object_unref(stream);
  g_bytes_unref(data);
  g_free(mime);
  g_free(type);
}

// Runs the GLib loop until done() or the cap; a wake-up source keeps the
// loop turning so the cap is seen even when nothing else happens.
int g_engineWaits = 0;
// What is to run once no wait for the engine is under way any more.
std::vector<std::function<void()>> g_afterEngineWaits;

bool SpinUntil(const std::function<bool()>& done, int capMs) {
  struct Waiting {
    Waiting() { ++g_engineWaits; }
    ~Waiting() {
      if (--g_engineWaits > 0 || g_afterEngineWaits.empty()) return;
      std::vector<std::function<void()>> due;
      due.swap(g_afterEngineWaits);
      for (auto& call : due) wxTheApp->CallAfter(std::move(call));
    }
  } waiting;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(capMs);
  const guint wake = g_timeout_add(100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(wake);
  return done();
}

// The compiled network rules, made once per process.
WebKitUserContentFilter* NetworkFilter(std::string& error) {
  static WebKitUserContentFilter* filter = nullptr;
  static std::string failure;
  static bool tried = false;
  if (tried) {
    error = failure;
    return filter;
  }
  tried = true;
  gchar* folder = g_dir_make_tmp("ozmira-webrules-XXXXXX", nullptr);
  if (folder == nullptr) {
    failure = error = "the web view's network rules have no place to be compiled";
    return nullptr;
  }
  struct Outcome {
    bool finished = false;
    WebKitUserContentFilter* filter = nullptr;
    std::string error;
  };
  auto* outcome = new Outcome;
  WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(folder);
  GBytes* rules = g_bytes_new_static(kNetworkRules, sizeof kNetworkRules - 1);
  webkit_user_content_filter_store_save(
      store, "ozmira-local-only", rules, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* o = static_cast<Outcome*>(data);
        GError* e = nullptr;
        o->filter = webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &e);
        if (e != nullptr) {
          o->error = e->message;
          g_error_free(e);
        }
        o->finished = true;
      },
      outcome);
  g_bytes_unref(rules);
  if (SpinUntil([outcome] { return outcome->finished; }, kEngineCapMs)) {
    filter = outcome->filter;
    if (filter == nullptr) failure = "the web view's network rules did not compile: " + outcome->error;
    delete outcome;
  } else {
    failure = "the web view's network rules did not compile in time";  // outcome stays for the late answer
  }
  g_object_unref(store);
  // The compiled rules are mapped now; the files are not needed any more.
  if (GDir* dir = g_dir_open(folder, 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dir)) {
      gchar* path = g_build_filename(folder, name, nullptr);
      g_remove(path);
      g_free(path);
    }
    g_dir_close(dir);
  }
  g_rmdir(folder);
  g_free(folder);
  error = failure;
  return filter;
}

void RegisterSchemesOnce(WebKitWebContext* context) {
  static std::set<WebKitWebContext*> done;
  if (!done.insert(context).second) return;
  webkit_web_context_register_uri_scheme(context, kFileScheme, &ServeLocalScheme, nullptr, nullptr);
  webkit_web_context_register_uri_scheme(context, kResourceScheme, &ServeLocalScheme, nullptr, nullptr);
  // A download is a load the rules do not see: none is ever made.
  g_signal_connect(context, "download-started",
                   G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) { webkit_download_cancel(download); }),
                   nullptr);
}

// The engine's own menu keeps editing and spelling; entries that would open,
// download or reload addresses behind the view's back go.
bool EngineMenuEntryKept(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
    case WEBKIT_CONTEXT_MENU_ACTION_BOLD:
    case WEBKIT_CONTEXT_MENU_ACTION_ITALIC:
    case WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_OUTLINE:
    case WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU:
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
    case WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR:
    case WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS:
    case WEBKIT_CONTEXT_MENU_ACTION_UNICODE:
    case WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD:
    case WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION:  // separators
      return true;
    default:
      return false;
  }
}

gboolean TrimEngineMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  std::vector<WebKitContextMenuItem*> drop;
  for (GList* i = webkit_context_menu_get_items(menu); i != nullptr; i = i->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(i->data);
    if (!EngineMenuEntryKept(webkit_context_menu_item_get_stock_action(item))) drop.push_back(item);
  }
  for (WebKitContextMenuItem* item : drop) webkit_context_menu_remove(menu, item);
  return webkit_context_menu_get_n_items(menu) == 0;  // nothing left: no menu
}

class WebKitHtmlBackend;

// The document of an on-screen view: a libxml2 document kept in step with
// the page (see the header). The object stays the same across loads; the
// libxml2 document under it is replaced.
class ScreenHtmlDocument : public HtmlDocument {
public:
  explicit ScreenHtmlDocument(WebKitHtmlBackend& backend) : m_backend(backend) {}
  HtmlDocument& Inner() const;

  std::shared_ptr<HtmlElementCollection> All() override { return Synced().All(); }
  std::shared_ptr<HtmlElementCollection> Images() override { return Synced().Images(); }
  HtmlElementPtr Body() override { return Synced().Body(); }
  HtmlElementPtr DocumentElement() override { return Synced().DocumentElement(); }
  std::wstring ReadyState() const override;
  std::wstring Title() const override { return Inner().Title(); }

  HtmlSelectionType SelectionType() const override;
  std::shared_ptr<HtmlTextRange> CreateRange() override;
  HtmlElementPtr ControlElement() override;
  long SetCaret(const HtmlElement& element, bool atEnd) override;
  long SelectContents(const HtmlElement& element) override;
  long SelectText(const HtmlElement& element, const std::wstring& text) override;
  long SelectControl(const HtmlElement& element) override;
  bool FindText(const std::wstring& text, bool matchCase, bool wholeWord, bool forward) override;
  void ClearSelection() override;

  bool ExecCommand(const std::wstring& command, const std::wstring& value) override;
  bool QueryCommandSupported(const std::wstring& command) const override {
    return Inner().QueryCommandSupported(command);
  }
  bool QueryCommandEnabled(const std::wstring& command) override;
  bool QueryCommandState(const std::wstring& command) override;
  bool QueryCommandValue(const std::wstring& command, std::wstring& value) override;
  bool DesignMode() const override { return Inner().DesignMode(); }
  void SetDesignMode(bool on) override;

  bool GetStyleSheetText(std::wstring& css) override { return Synced().GetStyleSheetText(css); }
  long SetStyleSheetText(const std::wstring& css) override { return Synced().SetStyleSheetText(css); }
  std::wstring DocumentHTML() override { return Synced().DocumentHTML(); }
  std::string Serialize() override { return Synced().Serialize(); }
  unsigned long ChangeCount() const override { return Inner().ChangeCount(); }

private:
  HtmlDocument& Synced();
  // Places the user's selection of the page in the libxml2 document.
  void TakeUserSelection();
  // The page's answer to script, asked once for as long as nothing can have
  // changed it (see WebKitHtmlBackend::KeptAnswer).
  bool AskPage(const std::string& script, std::string& answer) const;

  WebKitHtmlBackend& m_backend;
};

class WebKitHtmlBackend : public HtmlViewBackend {
public:
  explicit WebKitHtmlBackend(HtmlView& view) : m_view(view), m_screenDocument(*this) {
    m_cancel = g_cancellable_new();
  }
  ~WebKitHtmlBackend() override {
    *m_alive = false;
    g_cancellable_cancel(m_cancel);
    g_object_unref(m_cancel);
    if (WebKitWebView* web = Native()) {
      g_signal_handlers_disconnect_by_data(web, this);
      g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(web), this);
    }
    if (m_webView) m_webView->Unbind(wxEVT_IDLE, &WebKitHtmlBackend::OnIdle, this);
  }

  bool LoadPage(const std::string& bytes, const std::string& url) override {
    std::string error;
    if (m_webView && !m_refusal.empty()) return false;  // see StartLoad
    std::unique_ptr<HtmlDocument> document = ParseHtmlDocument(bytes, &error);
    if (!document) return false;
    document->SetDesignMode(m_designMode);
    m_document = std::move(document);
    m_url = url;
    m_base = EngineBaseFor(url);
    m_readyState = 1;
    m_userSelection = false;
    m_maybeChanged = false;
    ++m_stateEpoch;
    if (m_webView) {
      StartLoad(false);
    } else {
      // A view without a window has nothing to show: the page is complete
      // as a headless one, and shown when the window comes.
      m_readyState = 4;
      m_view.DocumentComplete(url);
    }
    return true;
  }
  HtmlDocument* Document() override { return m_document ? &m_screenDocument : nullptr; }
  bool IsBusy() const override {
    return m_readyState == 1 || m_loading || (m_webView && m_document && m_document->ChangeCount() != m_shownCount);
  }
  long ReadyState() const override { return m_document ? m_readyState : 0; }
  void SetDesignMode(bool on) override {
    m_designMode = on;
    if (m_document) m_document->SetDesignMode(on);
    if (WebKitWebView* web = Native()) webkit_web_view_set_editable(web, on);
    ApplyUserStyleSheet();
  }
  bool RunScript(const std::string& script, std::string& json) override {
    // A script of the program may change the page and its selection.
    m_maybeChanged = true;
    m_userSelection = true;
    ++m_stateEpoch;
    return Evaluate(script, json, true);
  }

  bool PlaceCaretAtPoint(int x, int y) override {
    WebKitWebView* web = Native();
    if (web == nullptr || m_loading || !m_document) return false;
    // The page's pixels are the view's over the zoom.
    const double zoom = webkit_web_view_get_zoom_level(web) > 0 ? webkit_web_view_get_zoom_level(web) : 1.0;
    gchar* script = g_strdup_printf(kCaretAtPointScript, static_cast<int>(std::lround(x / zoom)),
                                    static_cast<int>(std::lround(y / zoom)));
    std::string json;
    m_userSelection = true;
    ++m_stateEpoch;
    const bool ran = Evaluate(script, json, true);
    g_free(script);
    return ran && json == "true";
  }
  void SetUserStyleSheet(const std::string& css) override {
    m_userCss = css;
    ApplyUserStyleSheet();
  }

  void Attach(wxWebView* webView);
  WebKitWebView* Native() const {
    return m_webView ? static_cast<WebKitWebView*>(m_webView->GetNativeBackend()) : nullptr;
  }
  HtmlDocument& Inner() const { return *m_document; }
  bool UserSelection() const { return m_userSelection && m_webView && !m_loading; }
  void ProgramSelection() {
    m_userSelection = false;
    ++m_stateEpoch;
  }
  void PageMayHaveChanged() {
    m_maybeChanged = true;
    ++m_stateEpoch;
  }
  // Counts what may change the answers of the page's command states: the
  // user's input, a change the page reports, a script or command of the
  // program, a load. The states asked again within one count are those
  // given before: the idle pass asks for every ribbon command's state, and
  // each question put to the engine runs the loop, which brings another
  // idle pass, so that asking the engine each time kept the program busy
  // for as long as the user's selection was in the page.
  unsigned long StateEpoch() const { return m_stateEpoch; }
  // The answer kept under key since it was last asked within this count and
  // the document's own change count; else ask's, kept when nothing changed
  // while it was asked. False when ask failed (the view may be gone then).
  bool KeptAnswer(const std::string& key, std::string& answer, const std::function<bool(std::string&)>& ask) {
    const unsigned long changes = m_document ? m_document->ChangeCount() : 0;
    if (m_keptEpoch != m_stateEpoch || m_keptChanges != changes) {
      m_keptAnswers.clear();
      m_keptEpoch = m_stateEpoch;
      m_keptChanges = changes;
    }
    if (const auto known = m_keptAnswers.find(key); known != m_keptAnswers.end()) {
      answer = known->second;
      return true;
    }
    if (!ask(answer)) return false;
    if (m_stateEpoch == m_keptEpoch) m_keptAnswers[key] = answer;
    return true;
  }
  // Undo and redo of the user's edits: the engine keeps them, and its page
  // scripts cannot ask for or run them.
  bool CanUndoRedo(bool undo) const {
    WebKitWebView* web = Native();
    WebKitEditorState* state = web != nullptr ? webkit_web_view_get_editor_state(web) : nullptr;
    if (state == nullptr) return false;
    return (undo ? webkit_editor_state_is_undo_available(state) : webkit_editor_state_is_redo_available(state)) != FALSE;
  }
  bool UndoRedo(bool undo) {
    WebKitWebView* web = Native();
    if (web == nullptr || !CanUndoRedo(undo)) return false;
    webkit_web_view_execute_editing_command(web, undo ? WEBKIT_EDITING_COMMAND_UNDO : WEBKIT_EDITING_COMMAND_REDO);
    PageMayHaveChanged();
    return true;
  }
  // Reads the user's edits back into the libxml2 document when the page
  // changed and the document has no edits of its own waiting to be shown.
  void SyncFromPage();
  // Runs a script of the program in the page: its result as JSON (asJson)
  // or as text; false when it failed or the engine did not answer.
  bool Evaluate(const std::string& script, std::string& result, bool asJson);
  // The engine's own clipboard commands ("copy", "cut", "paste") on what
  // the user selected in the page, edit fields included: whether one can
  // run, and running it. False without a shown page or for another command.
  bool CanRunClipboardCommand(const std::wstring& command);
  // Asks the engine whether its editing command name can run; false when it
  // did not answer (or the view went while it was asked).
  bool AskCanRun(WebKitWebView* web, const char* name, bool& can);
  bool RunClipboardCommand(const std::wstring& command);

private:
  void StartLoad(bool push);
  // The view's style sheet at user level in the engine: pages and their
  // documents never hold it. In design mode the body reads as editable by
  // style too, so that the parts the view's sheet makes read-only stand out
  // to kReadOnlyPartsScript (the engine's editable view alone edits every
  // part of the page alike).
  void ApplyUserStyleSheet() {
    WebKitWebView* web = Native();
    if (web == nullptr) return;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web);
    webkit_user_content_manager_remove_all_style_sheets(content);
    const std::string css =
        (m_designMode ? std::string("body { -webkit-user-modify: read-write !important; }\n") : std::string()) +
        m_userCss;
    if (css.empty()) return;
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(css.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
    webkit_user_style_sheet_unref(sheet);
  }
  void OnIdle(wxIdleEvent& e);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer self);
  static void OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
  static gboolean OnUserInput(GtkWidget*, GdkEvent*, gpointer self);
  // The editor's undo and redo keys: the engine binds none of them, so
  // that Ctrl+Z in a page did nothing while the Edit ribbon's Undo worked.
  static gboolean OnKeyPress(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void OnPageChanged(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self) {
    auto* backend = static_cast<WebKitHtmlBackend*>(self);
    backend->m_maybeChanged = true;
    ++backend->m_stateEpoch;
    // The view hears of an edit of the user's later, from the loop. The
    // program's scripts that change the page are the user's commands on
    // the user's selection, so a change reported while one of the
    // program's scripts is awaited (the idle pass asks the page for the
    // commands' states all the time) is an edit too: dropping it lost the
    // typing that came at that moment, and with it the question on
    // closing. Only a page that is being replaced has no edit to tell.
    if (backend->m_loading) return;
    const HWND handle = backend->m_view.GetSafeHwnd();
    const std::shared_ptr<bool> alive = backend->m_alive;
    wxTheApp->CallAfter([handle, alive] {
      if (!*alive) return;
      if (auto* view = dynamic_cast<HtmlView*>(CWnd::FromHandle(handle))) view->PageEdited();
    });
  }
  // Later, from the loop, like a navigation: a handler may load another
  // page or open a dialog.
  static void OnElementEvent(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
    auto* backend = static_cast<WebKitHtmlBackend*>(self);
    backend->m_maybeChanged = true;
    ++backend->m_stateEpoch;
    gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    const std::string message = text ? text : "";
    g_free(text);
    const std::size_t cut = message.find('\n');
    if (cut == std::string::npos) return;
    // The fields losing their focus as the window goes report too: an event
    // that arrives after the view's backend has gone is dropped.
    const HWND handle = backend->m_view.GetSafeHwnd();
    const std::shared_ptr<bool> alive = backend->m_alive;
    wxTheApp->CallAfter([handle, alive, type = message.substr(0, cut), id = message.substr(cut + 1)] {
      if (!*alive) return;
      if (auto* view = dynamic_cast<HtmlView*>(CWnd::FromHandle(handle))) view->ElementEvent(id, type);
    });
  }
  // A view with a menu of its own takes the right click (or the menu key)
  // as the desktop's messages, later, from the loop: its menu is a popup
  // of the program's, and the engine shows none.
  static gboolean OnContextMenu(WebKitWebView* web, WebKitContextMenu* menu, GdkEvent* event,
                                WebKitHitTestResult* hit, gpointer self) {
    auto* backend = static_cast<WebKitHtmlBackend*>(self);
    if (!backend->m_view.HasOwnContextMenu()) return TrimEngineMenu(web, menu, event, hit, nullptr);
    // The menu opens where the button went down, in the screen's own
    // coordinates (those the popup is placed in).
    gdouble x = 0, y = 0, rootX = 0, rootY = 0;
    // A right click soon after another is a double (or triple) press to the
    // toolkit: it is a click all the same, and the menu opens under the
    // mouse, not where the menu key would open it.
    const GdkEventType type = event != nullptr ? gdk_event_get_event_type(event) : GDK_NOTHING;
    const bool mouse = (type == GDK_BUTTON_PRESS || type == GDK_2BUTTON_PRESS || type == GDK_3BUTTON_PRESS) &&
                       gdk_event_get_coords(event, &x, &y) && gdk_event_get_root_coords(event, &rootX, &rootY);
    const HWND handle = backend->m_view.GetSafeHwnd();
    const std::shared_ptr<bool> alive = backend->m_alive;
    const CPoint at(static_cast<int>(x), static_cast<int>(y)), onScreen(static_cast<int>(rootX), static_cast<int>(rootY));
    auto deliver = [handle, alive, mouse, at, onScreen] {
      if (!*alive || CWnd::FromHandle(handle) == nullptr) return;
      MSG message{};
      message.hwnd = handle;
      message.message = mouse ? WM_RBUTTONUP : WM_CONTEXTMENU;
      message.pt = onScreen;
      message.lParam = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
      ui::PreTranslateInput(message);
    };
    // The toolkit's menu is opened later, from the loop, without the press
    // it is for: a menu that opens before the view has seen the button's
    // release takes that release for a click beside its entries and closes
    // at once (a right button held a moment, or a loaded machine, showed no
    // menu). It opens once the button is up, as the release it is told as.
    if (mouse && backend->m_rightButtonDown)
      backend->m_menuOnRelease = std::move(deliver);
    else
      wxTheApp->CallAfter(std::move(deliver));
    return TRUE;
  }
  static gboolean OnButtonPress(GtkWidget* widget, GdkEvent* event, gpointer self) {
    guint button = 0;
    if (event != nullptr && gdk_event_get_button(event, &button) && button == GDK_BUTTON_SECONDARY)
      static_cast<WebKitHtmlBackend*>(self)->m_rightButtonDown = true;
    // The second press of a double click: its release is told as the
    // desktop's double click, once the engine has placed the selection.
    if (event != nullptr && button == GDK_BUTTON_PRIMARY && gdk_event_get_event_type(event) == GDK_2BUTTON_PRESS)
      static_cast<WebKitHtmlBackend*>(self)->m_doublePress = true;
    return OnUserInput(widget, event, self);
  }
  static gboolean OnButtonRelease(GtkWidget*, GdkEvent* event, gpointer self) {
    auto* backend = static_cast<WebKitHtmlBackend*>(self);
    // A drag's selection is final at the release: the commands' states
    // asked while the button was down may no longer hold.
    ++backend->m_stateEpoch;
    guint button = 0;
    if (event == nullptr || !gdk_event_get_button(event, &button)) return FALSE;
    if (button == GDK_BUTTON_PRIMARY) {
      // The view's own handling of a click (a plot placed by a click in
      // the report) hears the release once the engine has placed the caret
      // under it, from the loop, as a window hears its WM_LBUTTONUP.
      gdouble x = 0, y = 0, rootX = 0, rootY = 0;
      if (!gdk_event_get_coords(event, &x, &y) || !gdk_event_get_root_coords(event, &rootX, &rootY)) return FALSE;
      const HWND handle = backend->m_view.GetSafeHwnd();
      const std::shared_ptr<bool> alive = backend->m_alive;
      const CPoint at(static_cast<int>(x), static_cast<int>(y)), onScreen(static_cast<int>(rootX), static_cast<int>(rootY));
      const bool twice = backend->m_doublePress;
      backend->m_doublePress = false;
      wxTheApp->CallAfter([handle, alive, at, onScreen, twice] {
        MSG message{};
        message.hwnd = handle;
        message.pt = onScreen;
        message.lParam = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
        // A double click comes before the release, as the desktop tells it.
        for (const UINT kind : {twice ? WM_LBUTTONDBLCLK : 0u, WM_LBUTTONUP}) {
          if (kind == 0 || !*alive || CWnd::FromHandle(handle) == nullptr) continue;
          message.message = kind;
          ui::PreTranslateInput(message);
        }
      });
      return FALSE;
    }
    if (button != GDK_BUTTON_SECONDARY) return FALSE;
    backend->m_rightButtonDown = false;
    if (backend->m_menuOnRelease) {
      wxTheApp->CallAfter(std::move(backend->m_menuOnRelease));
      backend->m_menuOnRelease = nullptr;
    }
    return FALSE;
  }
  static gboolean OnDrop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer self) {
    return OnUserInput(nullptr, nullptr, self);
  }
  // The engine paints a part of the view uncovered again (a dialog over it
  // closed) as blank, and a redraw of the whole view paints the page: a
  // part drawn is followed by one redraw of the whole. A view that is
  // always drawn in part (clipped by its parent) asks once, not forever.
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* backend = static_cast<WebKitHtmlBackend*>(self);
    if (backend->m_wholeDrawQueued) {
      backend->m_wholeDrawQueued = false;
      return FALSE;
    }
    GdkRectangle clip;
    if (!gdk_cairo_get_clip_rectangle(cr, &clip)) return FALSE;
    if (clip.x > 0 || clip.y > 0 || clip.width < gtk_widget_get_allocated_width(widget) ||
        clip.height < gtk_widget_get_allocated_height(widget)) {
      backend->m_wholeDrawQueued = true;
      gtk_widget_queue_draw(widget);
    }
    return FALSE;
  }
  void RouteNavigation(const std::string& uri);

  HtmlView& m_view;
  ScreenHtmlDocument m_screenDocument;
  std::unique_ptr<HtmlDocument> m_document;
  wxWeakRef<wxWebView> m_webView;
  GCancellable* m_cancel = nullptr;
  std::string m_url, m_base;
  std::string m_expected;  // the address of the load this backend started
  // The addresses of the loads started and not yet decided, oldest first:
  // the engine decides them in this order, and only the newest is let
  // through (the others would be cancelled by it anyway).
  std::deque<std::string> m_startedLoads;
  bool m_loading = false;
  bool m_loadIsPush = false;
  long m_readyState = 0;
  bool m_designMode = false;
  bool m_maybeChanged = false;
  bool m_userSelection = false;
  // The program's scripts awaited at this moment. A command that comes while
  // one is awaited (a menu's Select All posted while the idle pass asks the
  // page for the commands' states) runs its own script beside it: refusing
  // it lost the command. The page is neither read back nor loaded anew
  // while any is awaited, since the code waiting may be working in the
  // document.
  int m_engineWaits = 0;
  // The right button from its press on the view until its release reached
  // the view, and the view's menu asked for meanwhile (see OnContextMenu).
  bool m_rightButtonDown = false;
  bool m_doublePress = false;
  std::function<void()> m_menuOnRelease;
  unsigned long m_stateEpoch = 0;
  // The answers KeptAnswer keeps, and the counts they were asked at.
  std::map<std::string, std::string> m_keptAnswers;
  unsigned long m_keptEpoch = ~0ul;
  unsigned long m_keptChanges = 0;
  bool m_wholeDrawQueued = false;  // see OnDraw
  unsigned long m_shownCount = 0;
  std::string m_shownHtml;  // the page as last loaded, while the user has not changed it
  std::string m_keepScroll;  // "x,y" of the page a push replaces
  std::string m_refusal;  // why pages cannot be shown (no network rules)
  std::string m_userCss;
  // False once destroyed: a handler run while this backend waited for the
  // engine may have destroyed the view.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

HtmlDocument& ScreenHtmlDocument::Inner() const { return m_backend.Inner(); }

HtmlDocument& ScreenHtmlDocument::Synced() {
  m_backend.SyncFromPage();
  return Inner();
}

std::wstring ScreenHtmlDocument::ReadyState() const {
  return m_backend.ReadyState() == 4 ? L"complete" : L"loading";
}

void ScreenHtmlDocument::TakeUserSelection() {
  std::string answer;
  if (!AskPage(kSelectionScript, answer)) return;
  m_backend.SyncFromPage();
  HtmlDocument& doc = Inner();
  const std::size_t a = answer.find('|'), b = answer.find('|', a + 1), c = answer.find('|', b + 1);
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return;
  const std::string kind = answer.substr(0, a);
  const bool atEnd = answer.substr(a + 1, b - a - 1) == "1";
  const std::string path = answer.substr(b + 1, c - b - 1);
  const std::wstring text = HtmlWideFromUtf8(answer.substr(c + 1));
  if (kind == "none") {
    doc.ClearSelection();
    return;
  }
  HtmlElementPtr e = doc.DocumentElement();
  for (std::size_t pos = 0; e && pos < path.size();) {
    const std::size_t comma = std::min(path.find(',', pos), path.size());
    const std::string step = path.substr(pos, comma - pos);
    pos = comma + 1;
    const std::size_t dot = step.find('.');
    const long index = std::strtol(step.substr(0, dot).c_str(), nullptr, 10);
    const std::string tag = dot == std::string::npos ? std::string() : step.substr(dot + 1);
    const std::vector<HtmlElementPtr> children = e->Children();
    HtmlElementPtr child = index >= 0 && static_cast<std::size_t>(index) < children.size() ? children[index] : nullptr;
    // The engine gives every table row a TBODY the page's own text may not
    // have: such a step stays at the table, and the row is its child.
    if (tag == "TBODY" && (!child || !StartsNoCase(HtmlUtf8FromWide(child->TagName()), "tbody"))) continue;
    e = child;
  }
  if (!e) return;
  if (kind == "control") doc.SelectControl(*e);
  else if (kind == "caret") doc.SetCaret(*e, atEnd);
  else if (e->InnerText() == text) doc.SelectContents(*e);
  else if (doc.SelectText(*e, text) != HtmlResult::Ok) doc.SelectContents(*e);
}

HtmlSelectionType ScreenHtmlDocument::SelectionType() const {
  if (!m_backend.UserSelection()) return Inner().SelectionType();
  std::string answer;
  if (!AskPage(kSelectionScript, answer)) return HtmlSelectionType::None;
  if (StartsNoCase(answer, "text|")) return HtmlSelectionType::Text;
  if (StartsNoCase(answer, "control|")) return HtmlSelectionType::Control;
  return HtmlSelectionType::None;
}

std::shared_ptr<HtmlTextRange> ScreenHtmlDocument::CreateRange() {
  if (m_backend.UserSelection()) TakeUserSelection();
  return Synced().CreateRange();
}

HtmlElementPtr ScreenHtmlDocument::ControlElement() {
  if (m_backend.UserSelection()) TakeUserSelection();
  return Synced().ControlElement();
}

long ScreenHtmlDocument::SetCaret(const HtmlElement& element, bool atEnd) {
  m_backend.ProgramSelection();
  return Inner().SetCaret(element, atEnd);
}
long ScreenHtmlDocument::SelectContents(const HtmlElement& element) {
  m_backend.ProgramSelection();
  return Inner().SelectContents(element);
}
long ScreenHtmlDocument::SelectText(const HtmlElement& element, const std::wstring& text) {
  m_backend.ProgramSelection();
  return Inner().SelectText(element, text);
}
bool ScreenHtmlDocument::FindText(const std::wstring& text, bool matchCase, bool wholeWord, bool forward) {
  m_backend.ProgramSelection();
  return Inner().FindText(text, matchCase, wholeWord, forward);
}
long ScreenHtmlDocument::SelectControl(const HtmlElement& element) {
  m_backend.ProgramSelection();
  return Inner().SelectControl(element);
}
void ScreenHtmlDocument::ClearSelection() {
  m_backend.ProgramSelection();
  Inner().ClearSelection();
}

// The engine's editing command of a clipboard command; null for another.
const char* EngineClipboardCommand(const std::wstring& command) {
  const std::string c = HtmlUtf8FromWide(command);
  if (c == "copy") return WEBKIT_EDITING_COMMAND_COPY;
  if (c == "cut") return WEBKIT_EDITING_COMMAND_CUT;
  if (c == "paste") return WEBKIT_EDITING_COMMAND_PASTE;
  return nullptr;
}

// The command and its value as a script's string literals.
std::string ScriptStringLiteral(const std::wstring& text) {
  std::string out = "\"";
  for (char ch : HtmlUtf8FromWide(text)) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

bool ScreenHtmlDocument::ExecCommand(const std::wstring& command, const std::wstring& value) {
  // The clipboard works on the engine's own selection, which the page's
  // copy here does not hold inside edit fields.
  if (EngineClipboardCommand(command) != nullptr && m_backend.Native() != nullptr)
    return m_backend.RunClipboardCommand(command);
  if (!m_backend.UserSelection()) return Synced().ExecCommand(command, value);
  if (command == L"undo" || command == L"redo") return m_backend.UndoRedo(command == L"undo");
  std::string answer;
  const bool ran = m_backend.Evaluate("document.execCommand(" + ScriptStringLiteral(command) + ", false, " +
                                          ScriptStringLiteral(value) + ") ? 'true' : 'false'",
                                      answer, false);
  m_backend.PageMayHaveChanged();
  return ran && answer == "true";
}

bool ScreenHtmlDocument::AskPage(const std::string& script, std::string& answer) const {
  return m_backend.KeptAnswer(script, answer,
                              [this, &script](std::string& result) { return m_backend.Evaluate(script, result, false); });
}

bool ScreenHtmlDocument::QueryCommandEnabled(const std::wstring& command) {
  if (EngineClipboardCommand(command) != nullptr && m_backend.Native() != nullptr)
    return m_backend.CanRunClipboardCommand(command);
  if (!m_backend.UserSelection()) return Synced().QueryCommandEnabled(command);
  if (command == L"undo" || command == L"redo") return m_backend.CanUndoRedo(command == L"undo");
  std::string answer;
  return AskPage("document.queryCommandEnabled(" + ScriptStringLiteral(command) + ") ? 'true' : 'false'", answer) &&
         answer == "true";
}

bool ScreenHtmlDocument::QueryCommandState(const std::wstring& command) {
  if (!m_backend.UserSelection()) return Synced().QueryCommandState(command);
  std::string answer;
  return AskPage("document.queryCommandState(" + ScriptStringLiteral(command) + ") ? 'true' : 'false'", answer) &&
         answer == "true";
}

bool ScreenHtmlDocument::QueryCommandValue(const std::wstring& command, std::wstring& value) {
  if (!m_backend.UserSelection()) return Synced().QueryCommandValue(command, value);
  std::string answer;
  if (!AskPage("String(document.queryCommandValue(" + ScriptStringLiteral(command) + "))", answer)) return false;
  value = HtmlWideFromUtf8(answer);
  return true;
}

void ScreenHtmlDocument::SetDesignMode(bool on) { m_backend.SetDesignMode(on); }

void WebKitHtmlBackend::Attach(wxWebView* webView) {
  m_webView = webView;
  WebKitWebView* web = Native();
  if (web == nullptr) return;
  // wx's own navigation handler would let the engine follow links itself;
  // every navigation goes through the view here.
  g_signal_handlers_disconnect_matched(web, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                       g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW), 0, nullptr, nullptr,
                                       webView);
  // The widget starts with a blank page of its own; its events must not be
  // taken for those of the first page loaded here.
  SpinUntil([web] { return !webkit_web_view_is_loading(web); }, kEngineCapMs);
  WebKitSettings* settings = webkit_web_view_get_settings(web);
  // The engine's script evaluation stays on for the program's own scripts;
  // script elements and handler attributes of pages are dropped while
  // parsing, so no script of a page ever runs.
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_enable_javascript_markup(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_html5_local_storage(settings, FALSE);
  webkit_settings_set_enable_html5_database(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_media(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  RegisterSchemesOnce(webkit_web_view_get_context(web));
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web);
  if (WebKitUserContentFilter* filter = NetworkFilter(m_refusal)) webkit_user_content_manager_add_filter(content, filter);
  WebKitUserScript* counter =
      webkit_user_script_new_for_world(kChangeCounterScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kProgramWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, counter);
  webkit_user_script_unref(counter);
  WebKitUserScript* parts =
      webkit_user_script_new_for_world(kReadOnlyPartsScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kProgramWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, parts);
  webkit_user_script_unref(parts);
  WebKitUserScript* events =
      webkit_user_script_new_for_world(kElementEventsScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kProgramWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, events);
  webkit_user_script_unref(events);
  webkit_user_content_manager_register_script_message_handler_in_world(content, "ozEvent", kProgramWorld);
  g_signal_connect(content, "script-message-received::ozEvent", G_CALLBACK(&WebKitHtmlBackend::OnElementEvent),
                   this);
  webkit_user_content_manager_register_script_message_handler_in_world(content, "ozChanged", kProgramWorld);
  g_signal_connect(content, "script-message-received::ozChanged", G_CALLBACK(&WebKitHtmlBackend::OnPageChanged),
                   this);
  ApplyUserStyleSheet();
  g_signal_connect(web, "decide-policy", G_CALLBACK(&WebKitHtmlBackend::OnDecidePolicy), this);
  g_signal_connect(web, "load-changed", G_CALLBACK(&WebKitHtmlBackend::OnLoadChanged), this);
  g_signal_connect(web, "load-failed", G_CALLBACK(&WebKitHtmlBackend::OnLoadFailed), this);
  g_signal_connect(web, "button-press-event", G_CALLBACK(&WebKitHtmlBackend::OnButtonPress), this);
  g_signal_connect(web, "button-release-event", G_CALLBACK(&WebKitHtmlBackend::OnButtonRelease), this);
  g_signal_connect(web, "key-press-event", G_CALLBACK(&WebKitHtmlBackend::OnKeyPress), this);
  g_signal_connect(web, "drag-drop", G_CALLBACK(&WebKitHtmlBackend::OnDrop), this);
  g_signal_connect(web, "context-menu", G_CALLBACK(&WebKitHtmlBackend::OnContextMenu), this);
  g_signal_connect(web, "draw", G_CALLBACK(&WebKitHtmlBackend::OnDraw), this);
  m_webView->Bind(wxEVT_IDLE, &WebKitHtmlBackend::OnIdle, this);
  webkit_web_view_set_editable(web, m_designMode);
  if (m_document) StartLoad(m_readyState == 4);
}

void WebKitHtmlBackend::StartLoad(bool push) {
  WebKitWebView* web = Native();
  if (web == nullptr || !m_document) return;
  if (!m_refusal.empty()) {
    // Without the network rules the engine could fetch what the page names.
    const std::string error = "The page is not shown: " + m_refusal;
    webkit_web_view_load_plain_text(web, error.c_str());
    m_readyState = 4;
    return;
  }
  // A change of the program's that left the page as it was shown (a save
  // points the pictures at the saved copies and back) shows nothing anew:
  // loading it again would take the page from under the user's hands, and
  // what was typed while it loaded would be lost.
  if (push && !m_shownHtml.empty()) {
    const std::string now = m_document->Serialize();
    if (now == m_shownHtml) {
      m_shownCount = m_document->ChangeCount();
      return;
    }
  }
  // Showing the program's edits must not move the user's view of the page.
  m_keepScroll.clear();
  if (push) {
    const std::shared_ptr<bool> alive = m_alive;
    if (!Evaluate("window.scrollX + ',' + window.scrollY", m_keepScroll, false)) m_keepScroll.clear();
    // While waiting, a handler may have loaded another page (which shows
    // the document as it is now) or destroyed the view.
    if (!*alive || m_loading) return;
  }
  // Serialising may itself touch the document (its encoding declaration):
  // what is shown is the state after it.
  const std::string html = m_document->Serialize();
  m_shownCount = m_document->ChangeCount();
  m_shownHtml = html;
  m_expected = m_base;
  m_startedLoads.push_back(m_base);
  m_loading = true;
  m_loadIsPush = push;
  m_userSelection = false;
  m_maybeChanged = false;
  ++m_stateEpoch;
  webkit_web_view_load_html(web, html.c_str(), m_base.c_str());
}

void WebKitHtmlBackend::OnIdle(wxIdleEvent& e) {
  e.Skip();
  if (m_engineWaits > 0 || m_loading || !m_document) return;
  // The program changed the document (through any of its handles): show it.
  if (m_document->ChangeCount() != m_shownCount) StartLoad(true);
}

void WebKitHtmlBackend::SyncFromPage() {
  if (!m_maybeChanged || m_loading || m_engineWaits > 0 || !m_document || m_document->ChangeCount() != m_shownCount)
    return;
  std::string html;
  // Cleared before asking: a change the page reports while the answer is
  // on its way marks the page again instead of being forgotten.
  m_maybeChanged = false;
  if (!Evaluate(kReadBackScript, html, false)) {
    m_maybeChanged = true;
    return;
  }
  if (html.empty()) return;
  std::string error;
  std::unique_ptr<HtmlDocument> document = ParseHtmlDocument(html, &error);
  if (!document) return;
  document->SetDesignMode(m_designMode);
  m_document = std::move(document);
  // The page already shows this tree, which is no longer the one loaded.
  m_shownCount = m_document->ChangeCount();
  m_shownHtml.clear();
}

bool WebKitHtmlBackend::CanRunClipboardCommand(const std::wstring& command) {
  WebKitWebView* web = Native();
  const char* name = EngineClipboardCommand(command);
  if (web == nullptr || name == nullptr || m_loading) return false;
  // Asked once while nothing can have changed the answer, as the page's
  // command states are.
  std::string kept;
  return KeptAnswer(std::string("can-run:") + name, kept,
                    [this, web, name](std::string& result) {
                      bool can = false;
                      if (!AskCanRun(web, name, can)) return false;
                      result = can ? "1" : "0";
                      return true;
                    }) &&
         kept == "1";
}

bool WebKitHtmlBackend::AskCanRun(WebKitWebView* web, const char* name, bool& can) {
  struct Answer {
    bool finished = false, can = false;
  };
  auto answer = std::make_shared<Answer>();
  const std::shared_ptr<bool> alive = m_alive;
  ++m_engineWaits;
  webkit_web_view_can_execute_editing_command(
      web, name, m_cancel,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<std::shared_ptr<Answer>> holder(static_cast<std::shared_ptr<Answer>*>(data));
        GError* error = nullptr;
        (*holder)->can = webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), res, &error);
        if (error != nullptr) g_error_free(error);
        (*holder)->finished = true;
      },
      new std::shared_ptr<Answer>(answer));
  SpinUntil([answer] { return answer->finished; }, kEngineCapMs);
  if (!*alive) return false;
  --m_engineWaits;
  can = answer->can;
  return answer->finished;
}

bool WebKitHtmlBackend::RunClipboardCommand(const std::wstring& command) {
  WebKitWebView* web = Native();
  const char* name = EngineClipboardCommand(command);
  if (web == nullptr || name == nullptr || m_loading || !CanRunClipboardCommand(command)) return false;
  webkit_web_view_execute_editing_command(web, name);
  // Cut and paste change the page as typing does.
  ++m_stateEpoch;
  m_maybeChanged = true;
  m_userSelection = true;
  return true;
}

bool WebKitHtmlBackend::Evaluate(const std::string& script, std::string& result, bool asJson) {
  WebKitWebView* web = Native();
  if (web == nullptr) return false;
  struct Answer {
    bool finished = false, ok = false, asJson = false;
    std::string text;
  };
  auto answer = std::make_shared<Answer>();
  answer->asJson = asJson;
  const std::shared_ptr<bool> alive = m_alive;
  ++m_engineWaits;
  webkit_web_view_evaluate_javascript(
      web, script.c_str(), static_cast<gssize>(script.size()), kProgramWorld, nullptr, m_cancel,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<std::shared_ptr<Answer>> holder(static_cast<std::shared_ptr<Answer>*>(data));
        Answer& a = **holder;
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &error);
        a.finished = true;
        if (value == nullptr) {
          if (error) {
            a.text = error->message;
            g_error_free(error);
          }
          return;
        }
        a.ok = true;
        if (a.asJson) {
          gchar* json = jsc_value_to_json(value, 0);
          a.text = json ? json : "null";
          g_free(json);
        } else if (!jsc_value_is_null(value) && !jsc_value_is_undefined(value)) {
          gchar* text = jsc_value_to_string(value);
          a.text = text ? text : "";
          g_free(text);
        }
        g_object_unref(value);
      },
      new std::shared_ptr<Answer>(answer));
  SpinUntil([answer] { return answer->finished; }, kEngineCapMs);
  if (!*alive) return false;
  --m_engineWaits;
  result = answer->text;
  return answer->finished && answer->ok;
}

gboolean WebKitHtmlBackend::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer self) {
  auto* backend = static_cast<WebKitHtmlBackend*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // loads the rules already let through
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);
  const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  if (!newWindow && kind == WEBKIT_NAVIGATION_TYPE_OTHER) {
    // One of the loads this backend started. Two started in a row with the
    // same address (a blank page and the report, twice over) must not be
    // taken for one: the first decided is the older.
    std::deque<std::string>& started = backend->m_startedLoads;
    const auto it = std::find(started.begin(), started.end(), uri);
    if (it != started.end()) {
      const bool newest = it + 1 == started.end();
      started.erase(started.begin(), it + 1);
      if (newest)
        webkit_policy_decision_use(decision);
      else
        webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  // A jump inside the shown page.
  if (!newWindow && uri.find('#') != std::string::npos &&
      StripQueryAndFragment(uri) == StripQueryAndFragment(backend->m_base) && backend->m_base != "about:blank") {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  webkit_policy_decision_ignore(decision);
  // What the user asked for goes to the view; anything else a page would
  // load by itself (frames, refreshes) is not loaded.
  if (newWindow || kind == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED || kind == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
      kind == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED)
    backend->RouteNavigation(ViewAddressFor(uri));
  return TRUE;
}

void WebKitHtmlBackend::RouteNavigation(const std::string& uri) {
  // Later, from the loop: the view may load another page, which the engine
  // does not take from inside its policy decision.
  const HWND handle = m_view.GetSafeHwnd();
  wxTheApp->CallAfter([handle, uri] {
    auto* view = dynamic_cast<HtmlView*>(CWnd::FromHandle(handle));
    if (view != nullptr && view->BeforeNavigate(uri)) view->Navigate(uri.c_str());
  });
}

void WebKitHtmlBackend::OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer self) {
  auto* backend = static_cast<WebKitHtmlBackend*>(self);
  if (event != WEBKIT_LOAD_FINISHED || !backend->m_loading) return;
  const gchar* shown = webkit_web_view_get_uri(web);
  if (shown == nullptr || backend->m_expected != shown) return;
  backend->m_loading = false;
  ++backend->m_stateEpoch;
  backend->m_maybeChanged = false;
  if (backend->m_loadIsPush) {
    if (!backend->m_keepScroll.empty()) {
      // Answered before any later script of the program: no wait needed.
      const std::string scroll = "window.scrollTo(" + backend->m_keepScroll + ")";
      webkit_web_view_evaluate_javascript(web, scroll.c_str(), -1, kProgramWorld, nullptr, nullptr, nullptr, nullptr);
    }
    return;
  }
  backend->m_readyState = 4;
  // A page shown from memory at an address with a section ("index.html#fit",
  // the guide's section of a dialog) opens at that section, as a browser
  // opens such an address: the engine's own address of the page has no
  // fragment to go to.
  const std::string fragment = ScrollToFragmentScript(backend->m_url);
  if (!fragment.empty())
    webkit_web_view_evaluate_javascript(web, fragment.c_str(), -1, kProgramWorld, nullptr, nullptr, nullptr, nullptr);
  const std::shared_ptr<bool> alive = backend->m_alive;
  backend->m_view.DocumentComplete(backend->m_url);
  // The page's handlers may have changed the document: the idle loop shows
  // that, but an engine's signal is no toolkit event and wakes no idle loop
  // of its own (a page filled at start-up stayed as first loaded until the
  // mouse moved).
  if (*alive) wxWakeUpIdle();
}

gboolean WebKitHtmlBackend::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  auto* backend = static_cast<WebKitHtmlBackend*>(self);
  // A load replaced by the next one: that one reports.
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
  if (uri != nullptr && backend->m_loading && backend->m_expected == uri) {
    backend->m_loading = false;
    backend->m_readyState = 4;
  }
  return FALSE;
}

gboolean WebKitHtmlBackend::OnUserInput(GtkWidget*, GdkEvent*, gpointer self) {
  auto* backend = static_cast<WebKitHtmlBackend*>(self);
  backend->m_maybeChanged = true;
  ++backend->m_stateEpoch;
  backend->m_userSelection = true;
  return FALSE;
}

gboolean WebKitHtmlBackend::OnKeyPress(GtkWidget* widget, GdkEvent* event, gpointer self) {
  OnUserInput(widget, event, self);
  guint key = 0;
  GdkModifierType modifiers{};
  if (event == nullptr || !gdk_event_get_keyval(event, &key) || !gdk_event_get_state(event, &modifiers)) return FALSE;
  const guint held = modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK);
  key = gdk_keyval_to_lower(key);
  // Ctrl+Z undoes; Ctrl+Y and Shift+Ctrl+Z redo, as in the desktop's
  // editors. The page's edit fields share the engine's one undo list.
  const bool undo = key == GDK_KEY_z && held == GDK_CONTROL_MASK;
  const bool redo = (key == GDK_KEY_y && held == GDK_CONTROL_MASK) ||
                    (key == GDK_KEY_z && held == (GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  if (!undo && !redo) return FALSE;
  auto* backend = static_cast<WebKitHtmlBackend*>(self);
  WebKitWebView* web = backend->Native();
  if (web == nullptr) return FALSE;
  // Run whatever the editor state says: the state reaches the program
  // from the web process later than the typing it follows, and a key
  // refused on a state not yet updated would be lost; with nothing to
  // undo the engine does nothing.
  webkit_web_view_execute_editing_command(web, undo ? WEBKIT_EDITING_COMMAND_UNDO : WEBKIT_EDITING_COMMAND_REDO);
  backend->PageMayHaveChanged();
  return TRUE;
}

// The web view widget of an HtmlView; it hands itself to the view's backend.
class HtmlViewPeer : public WxPeer {
public:
  using WxPeer::WxPeer;

protected:
  void Create(CWnd& window) override {
    wxWindow* parent = ParentWidgetOf(window);
    const CRect r = window.GetRectInParent();
    if (parent == nullptr) {
      CString title;
      window.GetWindowText(title);
      auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title.str()));
      frame->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
      m_top = frame;
      parent = frame;
    }
    wxWebView* web = wxWebView::New(parent, wxID_ANY, "about:blank",
                                    m_top ? wxPoint(0, 0) : wxPoint(r.left, r.top),
                                    wxSize(std::max(r.Width(), 1), std::max(r.Height(), 1)), wxWebViewBackendWebKit);
    if (web == nullptr) return;
    m_widget = web;
    web->Show((window.GetStyle() & WS_VISIBLE) != 0);
    if (m_top) m_top->Show((window.GetStyle() & WS_VISIBLE) != 0);
    if (auto* view = dynamic_cast<HtmlView*>(&window))
      if (auto* backend = dynamic_cast<WebKitHtmlBackend*>(&view->Backend())) backend->Attach(web);
  }
  void Apply(CWnd& window, Change change) override {
    if (m_top && change == Change::Visible) m_top->Show(window.IsWindowVisible() != FALSE);
    if (m_top && change == Change::Rect) {
      const CRect r = window.GetRectInParent();
      m_top->SetClientSize(std::max(r.Width(), 1), std::max(r.Height(), 1));
      return;
    }
    WxPeer::Apply(window, change);
  }
  void DestroyWidget() override {
    WxPeer::DestroyWidget();
    if (m_top) m_top->Destroy();
    m_top = nullptr;
  }

private:
  wxWeakRef<wxFrame> m_top;
};

}  // namespace

bool WaitingForEngine() { return g_engineWaits > 0; }

void AfterEngineWaits(std::function<void()> call) {
  if (g_engineWaits > 0)
    g_afterEngineWaits.push_back(std::move(call));
  else
    call();
}

namespace {

// A browser view's Print on screen: the engine's own print dialog (the
// desktop's, with printing to a file), as a browser prints what it shows.
void PrintWithEngineDialog(HtmlView& view) {
  auto* backend = dynamic_cast<WebKitHtmlBackend*>(&view.Backend());
  WebKitWebView* web = backend != nullptr ? backend->Native() : nullptr;
  if (web == nullptr) return;
  WebKitPrintOperation* operation = webkit_print_operation_new(web);
  g_signal_connect(operation, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                     std::fprintf(stderr, "The page could not be printed: %s\n", error ? error->message : "");
                   }),
                   nullptr);
  g_signal_connect(operation, "finished",
                   G_CALLBACK(+[](WebKitPrintOperation* done, gpointer) { g_object_unref(done); }), nullptr);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(web));
  // A cancelled dialog starts no printing and so never finishes one.
  if (webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL)
    g_object_unref(operation);
}

}  // namespace

void InstallHtmlBackend() {
  HtmlView::SetBackendFactory([](HtmlView& view) { return std::make_unique<WebKitHtmlBackend>(view); });
  HtmlView::SetPrintHandler(&PrintWithEngineDialog);
}

void UninstallHtmlBackend() {
  HtmlView::SetBackendFactory(nullptr);
  HtmlView::SetPrintHandler(nullptr);
}

std::unique_ptr<Peer> MakeHtmlViewPeer(CWnd& window) {
  return std::unique_ptr<Peer>(new HtmlViewPeer(window.GetSafeHwnd()));
}

WebKitWebView* EngineViewOf(HtmlView& view) {
  auto* backend = dynamic_cast<WebKitHtmlBackend*>(&view.Backend());
  return backend ? backend->Native() : nullptr;
}

bool SnapshotHtmlView(HtmlView& view, const std::string& pngPath, std::string& error) {
  auto* backend = dynamic_cast<WebKitHtmlBackend*>(&view.Backend());
  WebKitWebView* web = backend ? backend->Native() : nullptr;
  if (web == nullptr) {
    error = "the view is not shown by the web engine";
    return false;
  }
  struct Shot {
    bool finished = false;
    cairo_surface_t* surface = nullptr;
    std::string error;
  };
  auto shot = std::make_shared<Shot>();
  webkit_web_view_get_snapshot(
      web, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* res, gpointer data) {
        std::unique_ptr<std::shared_ptr<Shot>> holder(static_cast<std::shared_ptr<Shot>*>(data));
        Shot& s = **holder;
        GError* e = nullptr;
        s.surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), res, &e);
        if (e != nullptr) {
          s.error = e->message;
          g_error_free(e);
        }
        s.finished = true;
      },
      new std::shared_ptr<Shot>(shot));
  if (!SpinUntil([shot] { return shot->finished; }, kEngineCapMs)) {
    error = "the web engine gave no picture in time";
    return false;
  }
  if (shot->surface == nullptr) {
    error = "the web engine gave no picture: " + shot->error;
    return false;
  }
  const cairo_status_t status = cairo_surface_write_to_png(shot->surface, pngPath.c_str());
  cairo_surface_destroy(shot->surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "the picture could not be written to " + pngPath;
    return false;
  }
  return true;
}

}  // namespace ui::wx
