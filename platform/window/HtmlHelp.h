#pragma once
// Compiled HTML help. HtmlHelp takes the platform's requests (a topic, a
// context number, the contents, index or search pane, a control's pop-up
// help, closing), resolves them against the compiled help file (the
// topic's page, through the file's context map; the pop-up's text from the
// text file inside it) and hands the result to the help viewer installed
// (the toolkit backend's help window over the HTML view). Without one the
// request is only recorded (OvHtmlHelpRequests), as headless runs and
// tests need.
#include <string>
#include <vector>

#include "platform/window/WinDefs.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_TP_HELP_CONTEXTMENU = 0x0010;
constexpr UINT HH_TP_HELP_WM_HELP = 0x0011;
constexpr UINT HH_CLOSE_ALL = 0x0012;

// The full-text query of HH_DISPLAY_SEARCH.
struct HH_FTS_QUERY {
  int cbStruct = sizeof(HH_FTS_QUERY);
  BOOL fUniCodeStrings = FALSE;
  LPCTSTR pszSearchQuery = nullptr;
  LONG iProximity = 0;
  BOOL fStemmedSearch = FALSE;
  BOOL fTitleOnly = FALSE;
  BOOL fExecute = FALSE;
  LPCTSTR pszWindow = nullptr;
};

// A resolved request.
struct OvHtmlHelpRequest {
  UINT command = 0;
  std::string file;        // the compiled help file
  std::string windowName;  // after ">" in the target
  std::string page;        // the object shown ("/index.htm"); empty for none
  std::string pane;        // "toc", "index", "search" or empty
  std::string query;       // HH_DISPLAY_SEARCH: the words asked for, if any
  std::string popupText;   // HH_TP_HELP_*: the control's text
  HWND caller = nullptr;
};

class OvHtmlHelpViewer {
public:
  virtual ~OvHtmlHelpViewer() = default;
  // Shows request; the help window's handle, or null when it cannot.
  virtual HWND Show(const OvHtmlHelpRequest& request) = 0;
  virtual void CloseAll() = 0;
};

// Installs viewer (null: record only) and returns the one it replaces.
OvHtmlHelpViewer* OvSetHtmlHelpViewer(OvHtmlHelpViewer* viewer);

// target: "file.chm", "file.chm>window" or "file.chm::/popups.txt"; or a
// guide written as HTML: a folder of pages or its default page ("guide/
// index.html"), which knows pages and panes but no context numbers or
// pop-up texts.
// HH_DISPLAY_TOPIC: data null (the default topic) or a page name;
// HH_HELP_CONTEXT: data is the context number; HH_TP_HELP_*: caller is the
// control, data a table of (control id, context number) pairs ended by
// zeros. Returns the viewer's window, or null: when the file cannot be
// read, the context number or page is not in it, or the request was only
// recorded. HH_CLOSE_ALL needs no file.
HWND HtmlHelp(HWND caller, LPCTSTR target, UINT command, DWORD_PTR data);

// Every request resolved since the last clear, in order; ones that failed
// are not listed.
const std::vector<OvHtmlHelpRequest>& OvHtmlHelpRequests();
void OvClearHtmlHelpRequests();
