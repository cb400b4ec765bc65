#include "platform/window/HtmlHelp.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/win/ChmFile.h"
#include "platform/window/CWnd.h"

namespace {

OvHtmlHelpViewer* g_helpViewer = nullptr;
std::vector<OvHtmlHelpRequest> g_helpRequests;

// A text-popup file: ".topic <number>" lines, each followed by its text up
// to the next ".topic" line.
std::string HelpPopupText(const std::string& file, std::uint32_t context) {
  std::istringstream in(file);
  std::string line, text;
  bool inTopic = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 7, ".topic ") == 0) {
      if (inTopic) break;
      char* end = nullptr;
      const unsigned long number = std::strtoul(line.c_str() + 7, &end, 10);
      inTopic = end != line.c_str() + 7 && number == context;
      continue;
    }
    if (inTopic) text += (text.empty() ? "" : "\n") + line;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// A guide of HTML pages: a folder, or a page in one.
bool HelpIsHtmlGuide(const std::string& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return true;
  std::string extension = std::filesystem::path(file).extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return (extension == ".htm" || extension == ".html") && std::filesystem::is_regular_file(file, ec);
}

// The pane a contents, index or search request asks for, and a search's
// words.
void HelpSetPane(UINT command, DWORD_PTR data, OvHtmlHelpRequest& request) {
  request.pane = command == HH_DISPLAY_TOC ? "toc" : command == HH_DISPLAY_INDEX ? "index" : "search";
  const auto* query = command == HH_DISPLAY_SEARCH ? reinterpret_cast<const HH_FTS_QUERY*>(data) : nullptr;
  if (query != nullptr && query->pszSearchQuery != nullptr) request.query = query->pszSearchQuery;
}

void HelpRootPage(std::string& page) {
  if (!page.empty() && page[0] != '/') page.insert(page.begin(), '/');
}

}  // namespace

OvHtmlHelpViewer* OvSetHtmlHelpViewer(OvHtmlHelpViewer* viewer) {
  OvHtmlHelpViewer* previous = g_helpViewer;
  g_helpViewer = viewer;
  return previous;
}

const std::vector<OvHtmlHelpRequest>& OvHtmlHelpRequests() { return g_helpRequests; }
void OvClearHtmlHelpRequests() { g_helpRequests.clear(); }

HWND HtmlHelp(HWND caller, LPCTSTR target, UINT command, DWORD_PTR data) {
  OvHtmlHelpRequest request;
  request.command = command;
  request.caller = caller;
  if (command == HH_CLOSE_ALL) {
    g_helpRequests.push_back(request);
    if (g_helpViewer) g_helpViewer->CloseAll();
    return nullptr;
  }
  if (target == nullptr || *target == '\0') return nullptr;
  std::string file(target);
  std::string inner;
  if (const std::size_t window = file.find('>'); window != std::string::npos) {
    request.windowName = file.substr(window + 1);
    file = file.substr(0, window);
  }
  if (const std::size_t colons = file.find("::"); colons != std::string::npos) {
    inner = file.substr(colons + 2);
    file = file.substr(0, colons);
  }
  for (char& c : file)
    if (c == '\\') c = '/';
  request.file = file;
  if (HelpIsHtmlGuide(file)) {
    // The viewer reads the guide's pages; only what a guide has is asked.
    switch (command) {
      case HH_DISPLAY_TOPIC:
        request.page = data ? std::string(reinterpret_cast<const char*>(data)) : inner;
        HelpRootPage(request.page);
        break;
      case HH_DISPLAY_TOC:
      case HH_DISPLAY_INDEX:
      case HH_DISPLAY_SEARCH:
        HelpSetPane(command, data, request);
        break;
      default:
        return nullptr;
    }
    g_helpRequests.push_back(request);
    return g_helpViewer ? g_helpViewer->Show(request) : nullptr;
  }
  OvChmFile chm;
  if (!chm.Open(file)) return nullptr;

  switch (command) {
    case HH_DISPLAY_TOPIC:
      request.page = data ? std::string(reinterpret_cast<const char*>(data)) : (inner.empty() ? chm.DefaultTopic() : inner);
      HelpRootPage(request.page);
      if (request.page.empty() || !chm.Has(request.page)) return nullptr;
      break;
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX:
    case HH_DISPLAY_SEARCH:
      HelpSetPane(command, data, request);
      request.page = chm.DefaultTopic();
      break;
    case HH_HELP_CONTEXT:
      request.page = chm.TopicOfContext(static_cast<std::uint32_t>(data));
      if (request.page.empty()) return nullptr;
      break;
    case HH_TP_HELP_CONTEXTMENU:
    case HH_TP_HELP_WM_HELP: {
      CWnd* control = CWnd::FromHandle(caller);
      const auto* table = reinterpret_cast<const DWORD*>(data);
      if (control == nullptr || table == nullptr || inner.empty()) return nullptr;
      const DWORD id = static_cast<DWORD>(control->GetDlgCtrlID());
      std::uint32_t context = 0;
      // The table is ended by a zero pair; it is the caller's, so at most a
      // generous number of pairs is looked at.
      for (int i = 0; i < 4096 && (table[2 * i] != 0 || table[2 * i + 1] != 0); ++i)
        if (table[2 * i] == id) {
          context = table[2 * i + 1];
          break;
        }
      std::string popups;
      if (context == 0 || !chm.Read(inner, popups)) return nullptr;
      request.popupText = HelpPopupText(popups, context);
      if (request.popupText.empty()) return nullptr;
      break;
    }
    default:
      return nullptr;
  }
  g_helpRequests.push_back(request);
  return g_helpViewer ? g_helpViewer->Show(request) : nullptr;
}
