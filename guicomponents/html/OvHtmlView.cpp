/*
 * Shows pages in a browser view and routes the user's input on them. SetHTML stores the texts and
 * PrivateSetHTML puts them into the document, at once when one is ready or later from
 * OnDocumentComplete; m_pending links the two. Navigation to an "app:" link is cancelled and its
 * name looked up in the command map, which yields a WM_COMMAND posted to the target window.
 * PreTranslateMessage sees messages before the browser does and takes the menu and shortcut ones
 * for the view. Saving rebuilds a full page around the body for content given as text.
 */
#include "guicomponents/html/OvHtmlView.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "guicomponents/GuiUtilities.h"
#include "guicomponents/html/HtmlDocumentUtilities.h"
#include "platform/classlib/MarkupEscape.h"
#include "platform/classlib/CMenu.h"
#include "platform/html/HtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CWinApp.h"
#include "platform/window/FindTextDialog.h"
#include "platform/window/SystemServices.h"
#include "winframework/dialogs/OvFileDialog.h"

namespace {

// One row of the command table. A null handler means the command has an MSHTML number but no
// function here: GetDHtmlCommandMapping then reports hasHandler as 0 and ExecHandler passes the
// row over.
struct HtmlCommandRow {
  UINT command;
  UINT mshtmlCommand;
  UINT elementKind;
  void (*handler)(OvHtmlView&, UINT);
};

// The editing commands the browser carries out itself; a row with MSHTML
// command 0 ends the table.
const HtmlCommandRow kCommands[] = {
    {57634, 15, 0, nullptr},    // Copy
    {57607, 27, 0, nullptr},    // Print
    {57636, 67, 0, nullptr},    // Find
    {57609, 2003, 0, nullptr},  // Print Preview
    {0, 0, 0, nullptr},
};

// The same number as in the Find row above. OnEditFind posts it and the message map leads it to
// OnBrowserFind.
constexpr UINT kMshtmlFind = 67;
constexpr UINT kVkF10 = 0x79;
constexpr UINT kWmRButtonDblClk = 0x0206;

// The view's default context menu. It is the program's resource: a program
// that registers a menu of that id keeps its own.
void RegisterDefaultPopupMenu() {
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP | MF_END, 0, "HtmlView"},
      {MF_STRING, 57634, "&Copy\tCtrl+C"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57642, "&Select All\tCtrl+A"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57604, "Save &As..."},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING, 57636, "Find\tCtrl+F"},
      {MF_SEPARATOR, 0, nullptr},
      {MF_STRING | MF_END, 57607, "&Print...\tCtrl+P"},
  };
  // The resource refers to the menu table instead of holding its items, so both are static and
  // outlive the call.
  static const OvResource resource{RT_MENU, OvHtmlView::kDefaultPopupMenu, nullptr, menu, sizeof menu};
  // The initializer of a static local runs once, so the first view registers the menu and later
  // ones skip it. The comma expression merely gives the call a value to store.
  static const bool registered = (OvHtmlView::RegisterFallbackMenu(resource), true);
  (void)registered;
}

// Only text is lowered, so prefix must be given in lower case. A text shorter than prefix stops at
// its terminating zero: "ap" against "app:" fails at the third character and nothing behind it is
// read.
bool StartsNoCase(const char* text, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i)
    if (text[i] == '\0' || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

CString HtmlResourceText(UINT id) {
  if (id == static_cast<UINT>(-1)) return CString();
  const void* data = nullptr;
  std::size_t size = 0;
  if (!OvFindHtmlResource(id, data, size)) return CString();
  // Built with the size found, because resource data need not end in a zero.
  return CString(std::string(static_cast<const char*>(data), size));
}

// The style element's content of a page, in lower case.
CString StyleOfPage(const CString& html) {
  std::string lower = html.str();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t end = lower.find("</style>");
  const std::size_t start = lower.find("<style");
  // The 6 is the length of "<style". For "<style id=x>p{}</style>" the inner part is " id=x>p{}",
  // and what follows its first '>' is "p{}". A missing tag, or an end tag ahead of the start tag,
  // gives an empty text.
  if (end == std::string::npos || start == std::string::npos || end < start + 6) return CString();
  const std::string inner = lower.substr(start + 6, end - start - 6);
  const std::size_t close = inner.find('>');
  if (close == std::string::npos) return CString();
  return CString(inner.substr(close + 1));
}

std::string EscapeText(const std::string& text) { return markup::Escaped(text); }

std::string FileTitle(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  // Only the last extension goes: "docs/page.v2.htm" becomes "page.v2". A name whose only dot
  // comes first, such as ".page", is kept whole.
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

IMPLEMENT_DYNCREATE(OvHtmlView, CView)

void OvHtmlView::RegisterFallbackMenu(const OvResource& menu) {
  const LPCTSTR name = MAKEINTRESOURCE(menu.id);
  HINSTANCE module = AfxFindResourceHandle(name, RT_MENU);
  // AfxFindResourceHandle can return a default module that lacks the menu, so FindResource has to
  // confirm it is there.
  if (module == nullptr || FindResource(module, name, RT_MENU) == nullptr) OvRegisterResources(nullptr, &menu, 1);
}

BEGIN_MESSAGE_MAP(OvHtmlView, CView)
ON_COMMAND(57642, &OvHtmlView::OnEditSelectAll)
ON_COMMAND(57604, &OvHtmlView::OnFileSaveAs)
ON_COMMAND(57636, &OvHtmlView::OnEditFind)
// The browser's editing and print commands (its context menu's Copy and
// Print, its own find).
ON_COMMAND(57634, &OvHtmlView::OnEditCopy)
ON_COMMAND(57607, &OvHtmlView::OnFilePrint)
ON_COMMAND(kMshtmlFind, &OvHtmlView::OnBrowserFind)
ON_WM_SIZE()
END_MESSAGE_MAP()

OvHtmlView::OvHtmlView() {
  RegisterDefaultPopupMenu();
  m_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(kAccelerators));
}

OvHtmlView::~OvHtmlView() {
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
}

void OvHtmlView::SetHTML(const char* html, const char* css) {
  m_hasPendingHtml = html != nullptr;
  m_pendingHtml = html ? html : "";
  m_hasPendingCss = css != nullptr;
  m_pendingCss = css ? css : "";
  // An empty css counts as none given. The overloads with resource ids rely on this: an id of -1
  // or a resource not found arrives here as "" and the page's own style is used.
  if (m_pendingCss.IsEmpty()) {
    m_pendingCss = StyleOfPage(m_pendingHtml);
    m_hasPendingCss = !m_pendingCss.IsEmpty();
  }
  // Nothing can be loaded without a window. The texts stay stored until a document completes once
  // the window exists.
  if (GetSafeHwnd() == nullptr) {
    m_pending = true;
    return;
  }
  // The blank page supplies the document whose body and style PrivateSetHTML fills; its completion
  // calls OnDocumentComplete.
  if (GetHtmlDocument() == nullptr) {
    m_pending = true;
    Navigate("about:blank");
    return;
  }
  // A document that is still loading would replace what is put into it now, so the texts wait for
  // its completion.
  if (GetBusy() || GetReadyState() != 4) {
    m_pending = true;
    return;
  }
  m_pending = true;
  PrivateSetHTML();
}

void OvHtmlView::SetHTML(const char* html, UINT cssId) {
  const CString css = HtmlResourceText(cssId);
  SetHTML(html, css.GetString());
}

void OvHtmlView::SetHTML(UINT htmlId, UINT cssId) {
  if (cssId == static_cast<UINT>(-1)) {
    LoadFromResource(htmlId);
    return;
  }
  const CString html = HtmlResourceText(htmlId);
  const CString css = HtmlResourceText(cssId);
  SetHTML(html.GetString(), css.GetString());
}

void OvHtmlView::PrivateSetHTML() {
  HtmlDocument* document = GetHtmlDocument();
  // Returning here leaves m_pending set, so the next completed document tries again.
  if (document == nullptr) return;
  // With no css the document's present style text is left alone.
  if (!m_pendingCss.IsEmpty()) IHTMLDocumentUtilities::SetCSSText(document, m_pendingCss);
  if (HtmlElementPtr body = document->Body()) body->SetInnerHTML(HtmlWideFromUtf8(m_pendingHtml.str()));
  m_pendingHtml.Empty();
  m_pendingCss.Empty();
  m_hasPendingHtml = m_hasPendingCss = false;
  m_pending = false;
}

void OvHtmlView::OnDocumentComplete(LPCTSTR) {
  // Completion is also reported for pages the view navigated to by itself. Without the test those
  // would be overwritten with empty texts.
  if (m_pending) PrivateSetHTML();
}

void OvHtmlView::SetCmdMap(std::map<CString, UINT> commands, CWnd* target) {
  m_commands = std::move(commands);
  m_target = target;
}

void OvHtmlView::OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL* cancel) {
  // For "app:Open" the command is "Open", the part after the four characters of the prefix.
  // Cancelling keeps the browser from trying to load the link as an address.
  if (url != nullptr && StartsNoCase(url, "app:")) {
    OnAppCmd(url + 4);
    if (cancel) *cancel = TRUE;
  }
}

void OvHtmlView::OnAppCmd(const char* command) {
  const auto it = m_commands.find(CString(command));
  if (it == m_commands.end()) return;
  // The main window is looked up for each command, so a map set without a target needs no window
  // at that time.
  CWnd* target = m_target ? m_target : AfxGetMainWnd();
  // Posted, not sent: the command's handler runs after the browser has returned from its
  // navigation callback, so it may load another page.
  if (target != nullptr) target->PostMessage(WM_COMMAND, it->second, 0);
}

bool OvHtmlView::IsIEWindow(HWND window) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (wnd == nullptr) return false;
  // The window layer has no window classes: the browser's window is the
  // one whose kind is the browser control.
  return wnd->GetWidgetKind() == ui::WidgetKind::HtmlView;
}

bool OvHtmlView::IsBrowserMessage(const MSG& msg) const {
  return msg.hwnd != nullptr && (msg.hwnd == GetSafeHwnd() || IsIEWindow(msg.hwnd));
}

void OvHtmlView::DisplayContextMenu(CWnd* window, UINT menuId, CPoint point) {
  GUI::DisplayContextMenu(window, menuId, point, false, nullptr);
}

void OvHtmlView::OnContextMenu(CWnd*, CPoint point) {
  if (m_popupMenuId != static_cast<UINT>(-1)) DisplayContextMenu(this, m_popupMenuId, point);
}

// When command is not in the table, hasHandler and elementKind keep the caller's values. Command
// 57634, for example, returns 15 and sets both to 0.
UINT OvHtmlView::GetDHtmlCommandMapping(UINT command, int& hasHandler, UINT& elementKind) const {
  for (const HtmlCommandRow* row = kCommands; row->mshtmlCommand != 0; ++row) {
    if (row->command == command) {
      hasHandler = row->handler != nullptr ? 1 : 0;
      elementKind = row->elementKind;
      return row->mshtmlCommand;
    }
  }
  return static_cast<UINT>(-1);
}

int OvHtmlView::ExecHandler(UINT command) {
  for (const HtmlCommandRow* row = kCommands; row->mshtmlCommand != 0; ++row) {
    if (row->command == command && row->handler != nullptr) {
      row->handler(*this, row->mshtmlCommand);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL OvHtmlView::PreTranslateMessage(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  if (msg == nullptr) return FALSE;
  // Accelerators come first, so a key the program's table defines wins over the fixed Ctrl keys
  // below.
  if (GetSafeHwnd() != nullptr && m_accelerators != nullptr &&
      TranslateAccelerator(GetSafeHwnd(), m_accelerators, msg))
    return TRUE;
  const UINT m = msg->message;
  if ((m == WM_CONTEXTMENU || m == WM_SYSKEYDOWN || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP ||
       m == kWmRButtonDblClk) &&
      IsBrowserMessage(*msg)) {
    // Shift+F10 is the keyboard's way to ask for a context menu. F10 arrives as a system key, and
    // the high bit of the key state tells that Shift is down.
    const bool shiftF10 = m == WM_SYSKEYDOWN && msg->wParam == kVkF10 && (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    if (m == WM_CONTEXTMENU || shiftF10) {
      // A menu asked for this way is placed at the view's upper left corner; one from a right
      // click keeps the message's own point.
      CRect r;
      GetWindowRect(&r);
      msg->pt = CPoint(r.left, r.top);
    }
    // The menu opens when the right button is released. The message counts as handled even with
    // the menu disabled, so the engine does not show its own.
    if (m == WM_RBUTTONUP || m == WM_CONTEXTMENU || shiftF10) {
      if (m_popupMenuId != static_cast<UINT>(-1)) DisplayContextMenu(this, m_popupMenuId, CPoint(msg->pt));
      return TRUE;
    }
    return CView::PreTranslateMessage(msg);
  }
  // Key messages carry virtual key codes, which for letters equal the capitals, so 'A' matches
  // whatever the Shift state. Other Ctrl keys go on to the base class.
  if (m == WM_KEYDOWN && IsBrowserMessage(*msg) && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    switch (msg->wParam) {
      case 'A': OnEditSelectAll(); return TRUE;
      case 'C': OnEditCopy(); return TRUE;
      case 'F': OnEditFind(); return TRUE;
      case 'P': OnFilePrint(); return TRUE;
      case 'S': OnFileSaveAs(); return TRUE;
      default: break;
    }
  }
  return CView::PreTranslateMessage(msg);
}

void OvHtmlView::OnEditSelectAll() {
  if (HtmlDocument* document = GetHtmlDocument()) document->ExecCommand(L"SelectAll");
}

void OvHtmlView::OnEditFind() {
  SetFocus();
  CWnd* focus = CWnd::GetFocus();
  if (focus == nullptr) focus = this;
  // Posting lets the current message finish before the modal find dialog opens.
  focus->PostMessage(WM_COMMAND, kMshtmlFind, reinterpret_cast<LPARAM>(focus->GetSafeHwnd()));
}

void OvHtmlView::OnBrowserFind() {
  HtmlDocument* document = GetHtmlDocument();
  if (document == nullptr) return;
  CFindTextDialog dialog(
      [this](const CFindTextDialog::Request& request) {
        // The document is fetched anew for each search, as the view may have loaded another page
        // since the dialog opened.
        HtmlDocument* current = GetHtmlDocument();
        return current != nullptr &&
               current->FindText(HtmlWideFromUtf8(request.text.str()), request.matchCase, request.wholeWord,
                                 request.forward);
      },
      this);
  dialog.DoModal();
}

bool OvHtmlView::SavePageAs(const CString& path) {
  std::ofstream out(path.GetString(), std::ios::binary | std::ios::trunc);
  if (!out) {
    std::string text = "The file " + path.str() + " could not be written: " + std::strerror(errno);
    if (text.size() > 1023) text.resize(1023);
    OvMessageBox(this, text.c_str(), nullptr, MB_OK);
    return false;
  }
  HtmlDocument* document = GetHtmlDocument();
  if (document == nullptr) return true;
  // Content given through SetHTML lives in the blank page, so this address tells it apart from a
  // page loaded by itself.
  if (GetLocationURL().CompareNoCase("about:blank") != 0) {
    // A page of its own (a resource or file) is saved whole.
    out << document->Serialize();
    return static_cast<bool>(out);
  }
  HtmlElementPtr body = document->Body();
  if (!body) return true;
  CString html(HtmlUtf8FromWide(body->OuterHTML()));
  html.Trim();
  CString css;
  IHTMLDocumentUtilities::GetCSSText(document, &css);
  css.Trim();
  // A body text that already holds "<HTML>" is written as it is, since wrapping it would nest one
  // page in another.
  if (html.Find("<HTML>") >= 0) {
    out << html.GetString();
  } else {
    // OuterHTML includes the body element, so only the parts around it are added. The comment
    // markers written around the style are those CleanSelector strips when such a text is parsed.
    out << "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    // The title is the file's name, which may hold markup characters.
    out << "<html><head><title>" << EscapeText(FileTitle(path.str())) << "</title><style type=\"text/css\"><!--"
        << css.GetString() << "--></style></head>" << html.GetString() << "</html>";
  }
  return static_cast<bool>(out);
}

void OvHtmlView::OnFileSaveAs() {
  CString untitled;
  untitled.LoadString(61443);
  OvFileDialog dialog(OvFileDialog::Export, FALSE, "htm", untitled.GetString(),
                      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Web page (*.htm, *.html) |*.htm;*.html|All Files (*.*)|*.*|", GetTopLevelParent());
  if (dialog.DoModal() != IDOK) return;
  SavePageAs(dialog.GetPathName());
}

void OvHtmlView::OnSize(UINT type, int cx, int cy) { CView::OnSize(type, cx, cy); }

IMPLEMENT_DYNAMIC(OvHtmlCtrl, OvHtmlView)

BEGIN_MESSAGE_MAP(OvHtmlCtrl, OvHtmlView)
ON_WM_DESTROY()
ON_COMMAND(57636, &OvHtmlView::OnEditFind)
END_MESSAGE_MAP()

OvHtmlCtrl::OvHtmlCtrl() = default;
OvHtmlCtrl::~OvHtmlCtrl() {
  // The window must go while this is still an OvHtmlCtrl, so that its empty PostNcDestroy is
  // called. Once this destructor has ended, the base version would run, and MFC's CView deletes
  // the object there.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BOOL OvHtmlCtrl::CreateFromStatic(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  CWnd* placeholder = parent->GetDlgItem(static_cast<int>(id));
  if (placeholder == nullptr) return FALSE;
  CRect rect;
  // Read before the placeholder is destroyed, then turned from screen into parent coordinates,
  // which Create expects. The new control takes over the id, so the parent finds it under the same
  // number.
  placeholder->GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  placeholder->DestroyWindow();
  if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id)) return FALSE;
  // Gives the control a document at once, into which texts set earlier or later can go.
  Navigate("about:blank");
  return TRUE;
}

// Calls CWnd directly, so the destroy handling of the view classes in between is passed over; this
// control sits in a dialog, not in a document's frame.
void OvHtmlCtrl::OnDestroy() { CWnd::OnDestroy(); }
