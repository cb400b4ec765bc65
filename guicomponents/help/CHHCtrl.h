#pragma once
// A window that shows the topics of a compiled help file (".chm") in the
// program's HTML view, with an optional row of Home, Back, Forward, Print
// and Close buttons. Topics are addressed as "its:<file>::<topic>" and read
// from the file itself, so nothing is fetched and no page script runs.
// Links beginning with "app:" run the program's commands by name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CHHCtrl;
class CHtmlView;
class CImageList;
class OvChmFile;
class HelpBrowserView;

// The control's row of buttons above the pages, drawn by itself: each
// button's grey image, the coloured one while the pointer is over it, its
// text below when texts are shown, greyed while disabled. A click on an
// enabled button sends its command to the window the control was made in.
class CHHToolBar : public CWnd {
public:
  static constexpr int kImageWidth = 20;
  static constexpr int kButtonWidth = 28;           // without texts
  static constexpr int kButtonWidthWithText = 56;   // with texts
  static constexpr int kFirstX = 2;
  static constexpr COLORREF kTransparent = RGB(255, 0, 255);
  // Bitmaps of the five images: grey at rest, coloured under the pointer.
  static constexpr UINT kImages = 16266;
  static constexpr UINT kHotImages = 16262;

  explicit CHHToolBar(CHHCtrl& owner);
  ~CHHToolBar() override;
  BOOL Create(CWnd* parent, const RECT& rect, bool showTexts);

  // The index of the shown button under point (client coordinates), -1 for none.
  int HitTest(CPoint point) const;
  CRect GetButtonRect(int index) const;
  int GetHotButton() const { return m_hot; }
  bool HasImages() const;

  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;

protected:
  void DrawDefault(CDC& dc) override;
  void PostNcDestroy() override {}
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  void SetHot(int index);
  CHHCtrl& m_owner;
  std::unique_ptr<CImageList> m_images;
  std::unique_ptr<CImageList> m_hotImages;
  bool m_showTexts = false;
  int m_hot = -1;
  int m_pressed = -1;
};

class CHHCtrl : public CWnd {
  DECLARE_DYNAMIC(CHHCtrl)

public:
  using HRESULT = std::int32_t;
  static constexpr HRESULT kOk = 0;
  static constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
  static constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80030002u);   // STG_E_FILENOTFOUND
  static constexpr HRESULT kPathNotFound = static_cast<HRESULT>(0x80030003u);   // STG_E_PATHNOTFOUND
  static constexpr HRESULT kReadFault = static_cast<HRESULT>(0x8003001Eu);      // STG_E_READFAULT

  // Toolbar commands (button i is command kFirstButton + i).
  static constexpr UINT kFirstButton = 65280;
  static constexpr UINT kHome = 65280;
  static constexpr UINT kBack = 65281;
  static constexpr UINT kForward = 65282;
  static constexpr UINT kPrint = 65283;
  static constexpr UINT kClose = 65284;
  static constexpr UINT kBrowserID = 59648;
  static constexpr UINT kButtonTexts = 16121;
  static constexpr UINT kCannotFindText = 16116;
  // The context menu shown in place of the browser's, and its Back.
  static constexpr UINT kContextMenu = 16240;
  static constexpr UINT kBackCommand = 16269;
  static constexpr int kToolBarHeight = 28;
  static constexpr int kToolBarHeightWithTexts = 43;

  struct Button {
    UINT command = 0;
    CString text;  // shown below the image when texts are shown
    CString tip;   // the button's name, its tool tip
    bool enabled = true;
  };

  CHHCtrl();
  ~CHHCtrl() override;

  // home: a topic, or (a small number cast to a text pointer) a context id.
  virtual bool Create(CWnd* parent, const RECT& rect, UINT buttons, const char* home, bool showTexts);
  virtual bool ReplaceControl(CWnd* parent, UINT id, UINT buttons, const char* home, bool showTexts);

  bool SetChmFile(const char* name);
  const CString& GetChmFile() const { return m_chmFile; }
  void SetHomeFile(const char* topic) { m_homeTopic = topic != nullptr ? topic : ""; }
  void SetCmdMap(const std::map<CString, UINT>& commands) { m_commands = commands; }

  HRESULT NavigateChm(const char* topic, const char* targetFrame = nullptr);
  HRESULT NavigateChm(UINT contextID, const char* targetFrame = nullptr);
  // Headers and post data are taken and not sent: pages come from the help
  // file, memory and local files, which take neither.
  HRESULT Navigate(const char* url, DWORD flags = 0, const char* targetFrame = nullptr, const char* headers = nullptr,
                   const void* postData = nullptr, DWORD postDataLength = 0);
  HRESULT Navigate2(const char* url, DWORD flags = 0, const char* targetFrame = nullptr, const char* headers = nullptr,
                    const void* postData = nullptr, DWORD postDataLength = 0) {
    return Navigate(url, flags, targetFrame, headers, postData, postDataLength);
  }

  // The toolbar's commands (the parent passes 65280 to 65284 here).
  virtual void OnCommand(UINT command);
  void GoBack();
  void GoForward();
  bool CanGoBack() const { return m_position > 0; }
  bool CanGoForward() const { return m_position + 1 < static_cast<int>(m_history.size()); }
  CString GetLocationURL() const;

  // The HTML view that shows the topics.
  CHtmlView* GetBrowser() const;
  // The buttons shown (none when made without a mask) and the row that
  // draws them (null without buttons).
  const std::vector<Button>& GetButtons() const { return m_buttons; }
  CHHToolBar* GetToolBarCtrl() const { return m_toolBar.get(); }
  void MoveWindow(const RECT& rect, BOOL repaint = TRUE);

  // Looks for a help file: as given, next to the program, in the current
  // folder, in the help system's register and in its "hh.ini" list.
  static bool FindChmFile(const char* name, CString& path);
  static CString AddTrailingBackslash(const CString& path);
  // The system's shared folder as the setup registered it ("SharedDir");
  // false when none is registered (there is no Windows folder to fall
  // back on).
  static bool GetRegWindowsDirectory(CString& path);
  // The first and the last c in text, null when there is none. Texts are
  // UTF-8, whose multi-byte characters never hold an ASCII byte.
  static const char* StrChr(const char* text, char c);
  static const char* StrRChr(const char* text, char c);

  // The browser's events, as the view reports them. Those without a
  // behaviour of their own do nothing here; a derived control takes them.
  virtual void OnBeforeNavigate2(const CString& url, bool& cancel);
  virtual void OnNavigateComplete2(const CString& url);
  virtual void OnDownloadBegin();
  virtual void OnDownloadComplete();
  virtual void OnDocumentComplete(const CString& url);
  virtual void OnProgressChange(long progress, long progressMax);
  virtual void OnStatusTextChange(const CString& text);
  virtual void OnTitleChange(const CString& title);
  virtual void OnCommandStateChange(long command, bool enable);
  virtual void OnPropertyChange(const CString& name);
  // A page that asks for a window of its own gets the view's (cancel false).
  virtual void OnNewWindow2(bool& cancel);
  virtual void OnQuit();
  virtual void OnVisible(bool visible);
  virtual void OnAppCmd(const CString& name);

  // The browser's own operations and properties. Pages come from the help
  // file or from memory at once, so the browser is never busy for long and
  // Stop has nothing to stop; it has no home or search page of its own.
  void GoHome() {}
  void GoSearch() {}
  // Shows the page again.
  void Refresh();
  void Refresh2(int level) { (void)level, Refresh(); }
  void Stop() {}
  // The browser's commands by their OLE command numbers: save as (4),
  // print (6), copy (12), select all (17), refresh (22), stop (23).
  // ExecWB: kOk, or kNotSupported for another number; QueryStatusWB: the
  // command's state bits (1 supported, 2 enabled), 0 for another.
  static constexpr HRESULT kNotSupported = static_cast<HRESULT>(0x80040100u);  // OLECMDERR_E_NOTSUPPORTED
  HRESULT ExecWB(long command, long options = 0);
  long QueryStatusWB(long command) const;
  bool GetBusy() const;
  long GetReadyState() const;
  CString GetType() const { return "HTML Document"; }
  // The shown page's title.
  CString GetLocationName() const;
  CString GetFullName() const;
  long GetLeft() const;
  long GetTop() const;
  long GetHeight() const;
  void SetLeft(long left) { PlaceBrowser(left, -1, -1); }
  void SetTop(long top) { PlaceBrowser(-1, top, -1); }
  void SetHeight(long height) { PlaceBrowser(-1, -1, height); }
  bool GetVisible() const;
  void SetVisible(bool visible);
  bool GetOffline() const { return m_offline; }
  void SetOffline(bool offline) { m_offline = offline; }
  bool GetSilent() const { return m_silent; }
  void SetSilent(bool silent) { m_silent = silent; }
  bool GetRegisterAsDropTarget() const { return m_dropTarget; }
  void SetRegisterAsDropTarget(bool on) { m_dropTarget = on; }
  // Named values a page's host keeps with the browser (as text).
  void PutProperty(const char* name, const char* value);
  void PutProperty(const char* name, long value);
  void PutProperty(const char* name, double value);
  bool GetProperty(const char* name, CString& value) const;
  CString GetProperty(const char* name) const;

  // The browser's print and select-all commands, and its context menu
  // shown at point (screen coordinates) when the control is asked for one.
  void OnFilePrint();
  void OnEditSelectAll();
  void OnContextMenu(CWnd* window, CPoint point);

protected:
  // Shows the topic behind an "its:" address; false when it is no topic of
  // the help file.
  bool ShowTopic(const CString& url, bool record);
  bool LoadTopic(const CString& url, const std::string& file, const std::string& topic);
  // Moves the browser; a negative value keeps what it is.
  void PlaceBrowser(long left, long top, long height);
  void UpdateHistoryButtons();
  DECLARE_MESSAGE_MAP()

private:
  friend class HelpBrowserView;
  friend class CHHToolBar;
  // Reads the context table of the help file's "#IVB" stream once: kOk,
  // or the storage fault that stopped it.
  HRESULT LoadContextTable();
  bool OpenHelp();

  std::unique_ptr<HelpBrowserView> m_browser;
  std::unique_ptr<CHHToolBar> m_toolBar;
  std::unique_ptr<OvChmFile> m_chm;
  CString m_chmFile;
  // (context id, offset of its topic in "#STRINGS"), as the file lists them.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_contexts;
  bool m_contextsRead = false;
  CString m_homeTopic;
  UINT m_homeContext = 0;
  std::vector<Button> m_buttons;
  std::map<CString, UINT> m_commands;
  std::map<CString, CString> m_properties;
  bool m_offline = false;
  bool m_silent = false;
  bool m_dropTarget = true;
  std::vector<CString> m_history;
  int m_position = -1;
  CWnd* m_commandParent = nullptr;
  int m_toolBarHeight = 0;  // 0: no toolbar
};
