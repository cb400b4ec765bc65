/*
 * Loads pages from memory, HTML resources and local files into a backend and reports the outcome
 * to overridable handlers. Navigate reads the bytes with ReadLocalAddress and gives them to
 * LoadHTML, whose backend parses them; the headless one then calls DocumentComplete, which records
 * the location and notifies. Failures end in OnNavigateError. BeforeNavigate is a separate step
 * that Navigate does not take itself: it asks for a veto and turns "app:" addresses into window
 * commands.
 */
#include "platform/html/HtmlView.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/CWinApp.h"

namespace {

HtmlViewBackendFactory& htmlViewFactory() {
  static HtmlViewBackendFactory factory;
  return factory;
}

HtmlView::PrintHandler g_htmlPrint = nullptr;

// Only text is folded to lower case, so prefix must be given in lower case.
bool htmlStartsNoCase(const std::string& text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i)
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::string htmlPercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is copied as it stands: "%41" gives "A", "50%" stays
    // "50%".
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out.push_back(static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The resource number at the end of a "res:" address; 0 when there is none.
unsigned htmlResourceNumber(const std::string& url) {
  // Callers have checked for "res:", so four characters can be cut. "res:pages/120" leaves "120"
  // after the last slash.
  std::string rest = url.substr(4);
  const std::size_t slash = rest.find_last_of('/');
  if (slash != std::string::npos) rest = rest.substr(slash + 1);
  // Nine digits at most keep the number within 32 bits.
  if (rest.empty() || rest.size() > 9) return 0;
  for (char c : rest)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return static_cast<unsigned>(std::strtoul(rest.c_str(), nullptr, 10));
}

}  // namespace

HtmlViewBackend::~HtmlViewBackend() = default;

HeadlessHtmlBackend::HeadlessHtmlBackend(HtmlView& view) : m_view(view) {}
HeadlessHtmlBackend::~HeadlessHtmlBackend() = default;

bool HeadlessHtmlBackend::LoadPage(const std::string& bytes, const std::string& url) {
  m_error.clear();
  // Parsed into a local first, so a page that fails to parse leaves the current document in place.
  std::unique_ptr<HtmlDocument> document = ParseHtmlDocument(bytes, &m_error);
  if (!document) return false;
  m_document = std::move(document);
  // The new document takes over the view's mode before the handlers run, since DocumentComplete
  // may lead them straight to it.
  m_document->SetDesignMode(m_designMode);
  m_view.DocumentComplete(url);
  return true;
}

void HeadlessHtmlBackend::SetDesignMode(bool on) {
  m_designMode = on;
  if (m_document) m_document->SetDesignMode(on);
}

bool HeadlessHtmlBackend::RunScript(const std::string&, std::string&) { return false; }

// The factory is consulted in the constructor, so views that already exist keep their backend.
void HtmlView::SetBackendFactory(HtmlViewBackendFactory factory) { htmlViewFactory() = std::move(factory); }

void HtmlView::SetPrintHandler(PrintHandler handler) { g_htmlPrint = handler; }

void HtmlView::PrintPage() {
  if (g_htmlPrint != nullptr) g_htmlPrint(*this);
}

HtmlView::HtmlView() {
  // The factory runs while the base class is still being constructed: virtual calls on the view do
  // not reach a derived class yet.
  if (htmlViewFactory()) m_backend = htmlViewFactory()(*this);
  // Also covers a factory that returns null, so m_backend is set from here on.
  if (!m_backend) m_backend = std::make_unique<HeadlessHtmlBackend>(*this);
}

HtmlView::~HtmlView() = default;

HtmlDocument* HtmlView::GetHtmlDocument() const { return m_backend->Document(); }

void HtmlView::SetAppCommandMap(std::map<CString, UINT> map, CWnd* target) {
  m_appCommands = std::move(map);
  // Kept as a handle and looked up again for each command. A target without a window yet is stored
  // as null, and commands then go to the main window.
  m_appTarget = target ? target->GetSafeHwnd() : nullptr;
}

bool HtmlView::ReadLocalAddress(const std::string& url, std::string& bytes, std::string& error) {
  if (url.empty() || htmlStartsNoCase(url, "about:blank")) {
    bytes = "<html><head></head><body></body></html>";
    return true;
  }
  if (htmlStartsNoCase(url, "res:")) {
    const void* data = nullptr;
    std::size_t size = 0;
    const unsigned id = htmlResourceNumber(url);
    if (id == 0 || !OvFindHtmlResource(id, data, size)) {
      error = "The program has no HTML resource " + url + ".";
      return false;
    }
    bytes.assign(static_cast<const char*>(data), size);
    return true;
  }
  std::string path;
  if (htmlStartsNoCase(url, "file://")) {
    // A link into a page ("other.htm#part") or with a query names the same
    // file; the fragment and query are the browser's, not the file system's.
    const std::string address = url.substr(7);
    path = htmlPercentDecode(address.substr(0, address.find_first_of("#?")));
  } else if (!url.empty() && (url[0] == '/' || url[0] == '\\')) {
    // A bare path is taken literally, with no unescaping and no fragment or query cut off.
    path = url;
  } else {
    error = "Only pages of the program and local files are shown: " + url;
    return false;
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "The file " + path + " could not be opened.";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // The sign is tested first, because a failed tellg gives -1, which would become a huge unsigned
  // value.
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxPageBytes) {
    error = "The file " + path + " is too large to show.";
    return false;
  }
  in.seekg(0);
  bytes.assign(static_cast<std::size_t>(size), '\0');
  // An empty file skips the read and succeeds with no bytes.
  if (size > 0 && !in.read(bytes.data(), size)) {
    error = "The file " + path + " could not be read.";
    return false;
  }
  return true;
}

bool HtmlView::Navigate(const CString& url) {
  std::string bytes, error;
  const std::string address = url.GetString();
  // A command address names no page, so it fails here without calling OnNavigateError.
  if (htmlStartsNoCase(address, "app:")) return false;
  if (!ReadLocalAddress(address, bytes, error)) {
    bool cancel = false;
    OnNavigateError(url, error.c_str(), cancel);
    return false;
  }
  return LoadHTML(bytes, url);
}

bool HtmlView::LoadFromResource(UINT resourceId) { return Navigate(CString(("res:" + std::to_string(resourceId)).c_str())); }

bool HtmlView::LoadHTML(const std::string& html, const CString& url) {
  if (!m_backend->LoadPage(html, url.GetString())) {
    bool cancel = false;
    // Only the headless backend keeps an error text; others get the general message.
    auto* headless = dynamic_cast<HeadlessHtmlBackend*>(m_backend.get());
    OnNavigateError(url, headless ? headless->LastError().c_str() : "The page could not be shown.", cancel);
    return false;
  }
  return true;
}

bool HtmlView::BeforeNavigate(const std::string& url) {
  bool cancel = false;
  OnBeforeNavigate2(url.c_str(), cancel);
  // The handler has been asked by now and can veto the command as well. "app:Save" passes "Save"
  // to OnAppCmd, and the result is false either way, so the caller loads nothing.
  if (htmlStartsNoCase(url, "app:")) {
    if (!cancel) OnAppCmd(url.substr(4).c_str());
    return false;
  }
  return !cancel;
}

void HtmlView::DocumentComplete(const std::string& url) {
  // Set before the handlers, so they already see the new location.
  m_location = url.c_str();
  OnNavigateComplete2(m_location);
  OnDocumentComplete(m_location);
}

void HtmlView::ElementEvent(const std::string& id, const std::string& event) {
  OnElementEvent(id.c_str(), event.c_str());
}

void HtmlView::PageEdited() { OnPageEdited(); }

void HtmlView::OnElementEvent(const CString&, const CString&) {}
void HtmlView::OnPageEdited() {}
void HtmlView::OnBeforeNavigate2(const CString&, bool&) {}
void HtmlView::OnNavigateComplete2(const CString&) {}
void HtmlView::OnDocumentComplete(const CString&) {}
void HtmlView::OnNavigateError(const CString&, const CString&, bool&) {}

void HtmlView::OnAppCmd(const CString& command) {
  auto it = m_appCommands.find(command);
  // A name that is not in the map is ignored.
  if (it == m_appCommands.end()) return;
  CWnd* target = m_appTarget ? CWnd::FromHandle(m_appTarget) : AfxGetMainWnd();
  // Posted, not sent: the command runs from the message queue after the navigation code has
  // returned, so its handler may load another page.
  if (target) target->PostMessage(WM_COMMAND, it->second, 0);
}
