#pragma once
// The process-wide access point to the application's help: a topic by
// number, the contents, index and search panes, and pop-up help for a
// dialog control from the context-help ids of the dialog's controls. The
// requests go to the platform's compiled-help service (HtmlHelp), which
// resolves them in the help file and shows them in the viewer the program
// installs; an observer set with SetViewer sees each request first.
#include <functional>
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CDialog;
class CWnd;

struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = 0;
  int iCtrlId = 0;
  HWND hItemHandle = nullptr;
  DWORD_PTR dwContextId = 0;
  POINT MousePos{};
};
constexpr int HELPINFO_WINDOW = 1;
constexpr int HELPINFO_MENUITEM = 2;

// What one request asks of the viewer.
struct OvHelpRequest {
  enum Command { Context, Topic, Contents, Index, Search, Popup };
  Command command = Topic;
  CString target;  // the help file, with ">window" or "::/popup file" as given
  unsigned long topicId = 0;
  HWND owner = nullptr;
  // Pop-up help: (control id, context-help id) pairs, ended by (0, 0).
  std::vector<std::pair<unsigned long, unsigned long>> contextIds;
};

class OvHtmlHelp {
public:
  static OvHtmlHelp* Instance();
  virtual ~OvHtmlHelp();

  void SetHelpFile(const char* path) { m_helpFile = path ? path : ""; }
  const CString& GetHelpFile() const { return m_helpFile; }
  void DisplayTopic(int topicId, const char* windowName);
  void DisplayDefaultTopic();
  void DisplayIndex();
  void Search();
  void DisplayContextHelp(CDialog* dialog, HWND control, const char* popupFile);
  bool DisplayContextHelp(CDialog* dialog, HELPINFO* info, const char* popupFile);

  using Viewer = std::function<void(const OvHelpRequest&)>;
  void SetViewer(Viewer viewer) { m_viewer = std::move(viewer); }

  static constexpr int kMaxContextEntries = 99;

private:
  OvHtmlHelp() = default;
  void Send(OvHelpRequest request);
  CString m_helpFile;
  Viewer m_viewer;
};

// The context-help id a control carries for pop-up help.
void SetWindowContextHelpId(CWnd* window, DWORD id);
DWORD GetWindowContextHelpId(const CWnd* window);
