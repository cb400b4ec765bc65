/*
 * Turns each help call into an OvHelpRequest and passes it to Send, which shows it to the
 * installed viewer and then translates it for HtmlHelp. The help file's path is copied when a
 * request is built, so SetHelpFile must come first. Pop-up help also reads the context ids that
 * SetWindowContextHelpId keeps in one map for all windows.
 */
#include "winframework/app/OvHtmlHelp.h"

#include <map>

#include "platform/window/CDialog.h"
#include "platform/window/HtmlHelp.h"

namespace {

// A static inside the function is built on first use, so ids can be set even while other static
// objects are being constructed.
std::map<const CWnd*, DWORD>& ContextIds() {
  static std::map<const CWnd*, DWORD> ids;
  return ids;
}

}  // namespace

void SetWindowContextHelpId(CWnd* window, DWORD id) {
  if (window != nullptr) ContextIds()[window] = id;
}

DWORD GetWindowContextHelpId(const CWnd* window) {
  auto found = ContextIds().find(window);
  // An unknown window answers 0, the same as one whose id was set to 0.
  return found == ContextIds().end() ? 0 : found->second;
}

OvHtmlHelp* OvHtmlHelp::Instance() {
  static OvHtmlHelp instance;
  return &instance;
}

OvHtmlHelp::~OvHtmlHelp() = default;

void OvHtmlHelp::Send(OvHelpRequest request) {
  if (m_viewer) m_viewer(request);
  switch (request.command) {
    case OvHelpRequest::Context:
      HtmlHelp(request.owner, request.target, HH_HELP_CONTEXT, request.topicId);
      break;
    case OvHelpRequest::Topic:
      HtmlHelp(request.owner, request.target, HH_DISPLAY_TOPIC, 0);
      break;
    case OvHelpRequest::Contents:
      HtmlHelp(request.owner, request.target, HH_DISPLAY_TOC, 0);
      break;
    case OvHelpRequest::Index:
      HtmlHelp(request.owner, request.target, HH_DISPLAY_INDEX, 0);
      break;
    case OvHelpRequest::Search: {
      HH_FTS_QUERY query;  // empty: the search pane without a query
      HtmlHelp(request.owner, request.target, HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
      break;
    }
    case OvHelpRequest::Popup: {
      std::vector<DWORD> table;
      // Flattens the pairs into id, context, id, context: (1001, 50) and the closing (0, 0) become
      // 1001, 50, 0, 0. The table is local and lasts until the call returns.
      for (const auto& [control, context] : request.contextIds) {
        table.push_back(static_cast<DWORD>(control));
        table.push_back(static_cast<DWORD>(context));
      }
      HtmlHelp(request.owner, request.target, HH_TP_HELP_WM_HELP, reinterpret_cast<DWORD_PTR>(table.data()));
      break;
    }
  }
}

void OvHtmlHelp::DisplayTopic(int topicId, const char* windowName) {
  OvHelpRequest request;
  request.target = m_helpFile;
  // A help file "app.chm" and a window "main" give "app.chm>main".
  if (windowName != nullptr && *windowName != '\0') request.target += CString(">") + windowName;
  // Numbers from 1 up are looked up as context ids; 0 and below open the target itself.
  if (topicId >= 1) {
    request.command = OvHelpRequest::Context;
    request.topicId = static_cast<unsigned long>(topicId);
  } else {
    request.command = OvHelpRequest::Topic;
  }
  Send(std::move(request));
}

void OvHtmlHelp::DisplayDefaultTopic() {
  OvHelpRequest request;
  request.command = OvHelpRequest::Contents;
  request.target = m_helpFile;
  Send(std::move(request));
}

void OvHtmlHelp::DisplayIndex() {
  OvHelpRequest request;
  request.command = OvHelpRequest::Index;
  request.target = m_helpFile;
  Send(std::move(request));
}

void OvHtmlHelp::Search() {
  OvHelpRequest request;
  request.command = OvHelpRequest::Search;
  request.target = m_helpFile;
  Send(std::move(request));
}

void OvHtmlHelp::DisplayContextHelp(CDialog* dialog, HWND control, const char* popupFile) {
  OvHelpRequest request;
  request.command = OvHelpRequest::Popup;
  request.target = m_helpFile + "::/" + (popupFile ? popupFile : "");
  request.owner = control;
  if (dialog != nullptr) {
    for (CWnd* child : dialog->GetChildren()) {
      // Tested before adding, so at most 99 controls are listed and the end pair always has room
      // as the hundredth.
      if (static_cast<int>(request.contextIds.size()) >= kMaxContextEntries) break;
      const int id = child->GetDlgCtrlID();
      // OK, Cancel and Help are left out and do not count towards the limit.
      if (id == IDOK || id == IDCANCEL || id == IDHELP) continue;
      request.contextIds.emplace_back(static_cast<unsigned long>(id), GetWindowContextHelpId(child));
    }
  }
  request.contextIds.emplace_back(0, 0);
  Send(std::move(request));
}

bool OvHtmlHelp::DisplayContextHelp(CDialog* dialog, HELPINFO* info, const char* popupFile) {
  // Returns false, sending nothing, for menu items and for controls without a positive id.
  if (info == nullptr || info->iContextType != HELPINFO_WINDOW || info->iCtrlId < 1) return false;
  DisplayContextHelp(dialog, info->hItemHandle, popupFile);
  return true;
}
