#pragma once
// Tool tips: a popup that shows a tool's text after the mouse has rested on
// the tool for the initial delay and hides it after the auto-pop delay, on
// a click or key, or when the mouse leaves the tool. A tool is a window
// (TTF_IDISHWND, uId the window's handle) or a rectangle of a window (uId
// the caller's number). A tool whose text is LPSTR_TEXTCALLBACK asks the
// window in its record for the text with TTN_NEEDTEXT when it shows. A
// tracking tip (TTF_TRACK) shows at once, at the position it is given, and
// stays until it is deactivated. The delays run on the context's clock.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/window/CWnd.h"

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTS_BALLOON = 0x40;
constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;
constexpr UINT TTI_NONE = 0;
constexpr UINT TTI_INFO = 1;
constexpr UINT TTI_WARNING = 2;
constexpr UINT TTI_ERROR = 3;
constexpr UINT TTN_NEEDTEXT = static_cast<UINT>(-520);
constexpr UINT TTN_GETDISPINFO = TTN_NEEDTEXT;
constexpr UINT TTN_SHOW = static_cast<UINT>(-521);
constexpr UINT TTN_POP = static_cast<UINT>(-522);
constexpr UINT TTM_ACTIVATE = 0x0401;
constexpr UINT TTM_SETDELAYTIME = 0x0403;
constexpr UINT TTM_RELAYEVENT = 0x0407;
constexpr UINT TTM_TRACKACTIVATE = 0x0411;
constexpr UINT TTM_TRACKPOSITION = 0x0412;
constexpr UINT TTM_SETMAXTIPWIDTH = 0x0418;
constexpr UINT TTM_POP = 0x041C;
constexpr UINT TTM_UPDATE = 0x041D;
constexpr UINT TTM_SETTITLE = 0x0420;

inline char* const LPSTR_TEXTCALLBACK = reinterpret_cast<char*>(static_cast<std::intptr_t>(-1));

struct TOOLINFO {
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;  // the window the tool belongs to (and that is asked for text)
  UINT_PTR uId = 0;
  RECT rect{0, 0, 0, 0};
  void* hinst = nullptr;
  LPSTR lpszText = nullptr;
  LPARAM lParam = 0;
  void* lpReserved = nullptr;
};

// TTN_NEEDTEXT's record: the answer is lpszText, or szText when lpszText
// points there, or the string resource numbered lpszText when hinst is set.
struct NMTTDISPINFO {
  NMHDR hdr;
  LPSTR lpszText;
  char szText[80];
  void* hinst;
  UINT uFlags;
  LPARAM lParam;
};
typedef NMTTDISPINFO TOOLTIPTEXT;

class CToolTipCtrl : public CWnd {
public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::ToolTip; }

  // A hidden popup owned by parent.
  BOOL Create(CWnd* parent, DWORD style = 0);
  // id 0: the window is the tool (its parent is asked for the text);
  // otherwise the rectangle of the window (its client area when null).
  BOOL AddTool(CWnd* window, LPCTSTR text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR id = 0);
  BOOL AddTool(CWnd* window, UINT textId, LPCRECT rect = nullptr, UINT_PTR id = 0);
  BOOL AddTool(const TOOLINFO& info);
  void DelTool(CWnd* window, UINT_PTR id = 0);
  void RemoveAllTools();
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  void UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR id = 0);
  void GetText(CString& text, CWnd* window, UINT_PTR id = 0) const;
  void SetToolRect(CWnd* window, UINT_PTR id, LPCRECT rect);

  void Activate(BOOL activate);
  void SetDelayTime(UINT duration);  // TTDT_AUTOMATIC: initial, auto-pop 10x, reshow 1/5
  void SetDelayTime(DWORD which, int time);
  int GetDelayTime(DWORD which) const;
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const { return m_maxWidth; }
  BOOL SetTitle(UINT icon, LPCTSTR title);
  UINT GetTitleIcon() const { return m_icon; }
  CString GetTitle() const { return m_title; }
  void Pop();
  void Update();

  // Hands the tip a message of a tool's window (mouse moves, clicks, keys).
  void RelayEvent(const MSG* msg);

  // The texts of window's tools are shown as reader reads them (a tip
  // style of the toolkit whose texts are pages of markup); without a
  // reader they are shown as given.
  using TextReader = std::function<CString(const CString&)>;
  void SetTextReader(HWND window, TextReader reader);

  // What is shown: the tool, its text broken into lines no wider than the
  // maximum tip width, and the tip's rectangle on the screen.
  bool IsTipShown() const { return m_shown >= 0; }
  CString GetShownText() const;
  const std::vector<CString>& GetShownLines() const { return m_lines; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  struct Tool {
    TOOLINFO info;
    CString text;
    bool callback = false;
    bool tracking = false;
  };
  int Find(HWND window, UINT_PTR id) const;
  int HitTool(HWND window, CPoint point) const;
  void Show(int tool, CPoint screenPoint);
  CString TextOf(Tool& tool);
  CString GivenTextOf(Tool& tool);
  void Layout(const CString& text, CPoint screenPoint);

  std::vector<Tool> m_tools;
  std::map<HWND, TextReader> m_readers;
  bool m_active = true;
  int m_initial = 500;
  int m_autoPop = 5000;
  int m_reshow = 100;
  int m_maxWidth = -1;
  UINT m_icon = TTI_NONE;
  CString m_title;
  int m_pending = -1;  // tool waiting for the initial delay
  int m_shown = -1;    // tool shown
  int m_last = -1;     // tool under the mouse
  CPoint m_pendingPoint;
  CString m_shownText;
  std::vector<CString> m_lines;
};

// The framework's tips for windows that called EnableToolTips: a message
// loop hands each message here before dispatching it; mouse moves ask the
// nearest window with tips enabled for a tool (OnToolHitTest) and show it
// through the process's own tip. A tool text that is not the call-back
// marker must come from malloc; the filter frees it.
void OvFilterToolTipMessage(const MSG& msg);
// The process's tip of EnableToolTips (null until a window enabled them).
CToolTipCtrl* OvGetThreadToolTip();
// Hides that tip, shown or waiting to show, when its tool is one of
// window's, and forgets the tool, so that the next mouse move asks window
// again: for a window whose contents moved under a resting pointer (a
// plot that zoomed), whose old text would name what is no longer there.
void OvHideToolTipOf(const CWnd* window);
// The pointer left window for screenPoint: when the tip's tool is window or
// one holding it and the point lies outside that tool, the tip goes, as
// the tip of a place the pointer left does (on a screen the pointer can
// leave every window of the program at once, and no move follows).
void OvToolTipPointerLeft(const CWnd* window, CPoint screenPoint);
