/*
 * Shows one help book in a frame with an HTML view and three panes. A request makes sure of the
 * window, opens the book if needed, fills the panes and then loads a page's bytes into the view
 * under a made-up address. A click on a link in the view is cancelled and comes back to the frame
 * as a posted message, which loads the target from the book. Pane rows hold indexes into the
 * book's sections, so the panes must be filled again after the book is opened.
 */
#include "platform/help/HtmlHelpWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/classlib/MarkupEscape.h"
#include "platform/help/HelpBook.h"
#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlView.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/BarControls.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWnd.h"

namespace {

// Pages carry addresses of this form, so that relative links resolve
// against their page as a browser resolves them.
constexpr const char* kHelpScheme = "chm://help";
// Posted by the page view to its parent frame. It carries no parameters; the link waits in the
// view's pendingLink.
constexpr UINT kShowLinkMessage = WM_USER + 0x2F1;
// The panes' column and the heights of its rows.
constexpr int kPaneWidth = 250;
constexpr int kTabsHeight = 26;
constexpr int kFieldHeight = 24;
constexpr int kGap = 4;

// Install creates this object and Uninstall deletes it. The previous viewer is only remembered, to
// be put back, and is not owned here.
OvHtmlHelpWindow* g_helpWindow = nullptr;
OvHtmlHelpViewer* g_previousViewer = nullptr;

// Element text whose line breaks show as breaks.
std::string HelpEscapeText(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  // Each piece before a line break is escaped by itself, so the added <br> stays markup: "a\nb"
  // becomes "a<br>b". The piece after the last break is appended below the loop.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    markup::AppendEscaped(out, std::string_view(text).substr(start, end - start));
    out += "<br>";
  }
  markup::AppendEscaped(out, std::string_view(text).substr(start));
  return out;
}

}  // namespace

class OvHtmlHelpPageView : public HtmlView {
public:
  // A single slot: a second link before the message is handled replaces the first, and the second
  // message then finds it empty and does nothing.
  std::string pendingLink;

protected:
  // Each path through here sets cancel, so the view itself follows no link that reaches this
  // method.
  void OnBeforeNavigate2(const CString& url, bool& cancel) override {
    const std::string address = url.GetString();
    const std::string prefix = kHelpScheme;
    if (address.compare(0, prefix.size(), prefix) == 0) {
      // A page of the file: loaded from it once the navigation is over.
      cancel = true;
      // The fragment and query are cut before decoding, so that an encoded "%3F" in a page name
      // becomes part of the name instead of ending it.
      pendingLink = HtmlPercentDecode(HtmlWithoutFragmentAndQuery(address.substr(prefix.size())));
      // Posted rather than sent: the handler loads a new document, which must not happen while the
      // view is still inside this callback.
      if (CWnd* frame = GetParent()) frame->PostMessage(kShowLinkMessage, 0, 0);
      return;
    }
    cancel = true;
    const std::string scheme = HtmlAddressScheme(address);
    // Addresses of other schemes end here, already cancelled and without a message to the user.
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return;
    // ShellExecute reports success by a value above 32; lower values are error codes.
    if (OvShellExecuteResult(ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32)
      return;
    const std::string text = "The address " + address + " could not be opened: " + OvShellExecuteError();
    OvMessageBox(GetParent(), text.c_str(), "", MB_OK | MB_ICONWARNING);
  }
};

// The window's frame, owned by the OvHtmlHelpWindow it refers to. Its handlers turn clicks and
// typing into section indexes or page names and leave the loading to the owner.
class OvHtmlHelpFrame : public CWnd {
public:
  explicit OvHtmlHelpFrame(OvHtmlHelpWindow& owner) : m_owner(owner) {}
  bool CreatePanes() {
    // A placeholder size; Layout gives the controls their real places. Only the tabs are created
    // visible, since ShowPane decides which of the others appear.
    const CRect none(0, 0, 10, 10);
    const DWORD child = WS_CHILD | WS_TABSTOP;
    if (!tabs.Create(child | WS_VISIBLE, none, this, OvHtmlHelpWindow::kPaneTabsId) ||
        !contents.Create(child | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, none, this,
                         OvHtmlHelpWindow::kContentsTreeId) ||
        !indexEdit.Create(child | WS_BORDER | ES_AUTOHSCROLL, none, this, OvHtmlHelpWindow::kIndexEditId) ||
        !indexList.Create(child | WS_BORDER | WS_VSCROLL, none, this, OvHtmlHelpWindow::kIndexListId) ||
        !searchEdit.Create(child | WS_BORDER | ES_AUTOHSCROLL, none, this, OvHtmlHelpWindow::kSearchEditId) ||
        !searchButton.Create("List Topics", child | BS_DEFPUSHBUTTON, none, this, OvHtmlHelpWindow::kSearchButtonId) ||
        !searchList.Create(child | WS_BORDER | WS_VSCROLL, none, this, OvHtmlHelpWindow::kSearchListId))
      return false;
    // The tabs are inserted at the values of the Pane enum, so a tab's index can be used directly
    // as a pane number.
    tabs.InsertItem(OvHtmlHelpWindow::kContents, "Contents");
    tabs.InsertItem(OvHtmlHelpWindow::kIndex, "Index");
    tabs.InsertItem(OvHtmlHelpWindow::kSearch, "Search");
    return true;
  }

  // Only the chosen pane's controls are shown.
  void ShowPane(int pane) {
    if (pane < OvHtmlHelpWindow::kContents || pane > OvHtmlHelpWindow::kSearch) return;
    // A click has already moved the tab selection, while a call from code has not; both end in the
    // same state.
    if (tabs.GetCurSel() != pane) tabs.SetCurSel(pane);
    const auto show = [](CWnd& control, bool on) { control.ShowWindow(on ? SW_SHOW : SW_HIDE); };
    show(contents, pane == OvHtmlHelpWindow::kContents);
    show(indexEdit, pane == OvHtmlHelpWindow::kIndex);
    show(indexList, pane == OvHtmlHelpWindow::kIndex);
    show(searchEdit, pane == OvHtmlHelpWindow::kSearch);
    show(searchButton, pane == OvHtmlHelpWindow::kSearch);
    show(searchList, pane == OvHtmlHelpWindow::kSearch);
  }

  // For a client area of 960 by 640 the pane is 250 wide, the tree starts at 30 and is 610 high,
  // the lists start at 58 and are 582 high, the search field is 156 wide, and the view starts at
  // 254 and is 706 wide. Below a width of 500 the pane takes half.
  void Layout(int cx, int cy) {
    // A size message can arrive while the frame is being created, before it has children.
    // EnsureWindow calls Layout again once they exist.
    if (!view.GetSafeHwnd() || !tabs.GetSafeHwnd()) return;
    const int pane = std::min(kPaneWidth, cx / 2);
    const int below = kTabsHeight + kGap;
    tabs.MoveWindow(0, 0, pane, kTabsHeight);
    contents.MoveWindow(0, below, pane, std::max(0, cy - below));
    indexEdit.MoveWindow(0, below, pane, kFieldHeight);
    const int listTop = below + kFieldHeight + kGap;
    indexList.MoveWindow(0, listTop, pane, std::max(0, cy - listTop));
    const int button = 90;
    searchEdit.MoveWindow(0, below, std::max(0, pane - button - kGap), kFieldHeight);
    searchButton.MoveWindow(pane - button, below, button, kFieldHeight);
    searchList.MoveWindow(0, listTop, pane, std::max(0, cy - listTop));
    view.MoveWindow(pane + kGap, 0, std::max(0, cx - pane - kGap), cy);
  }

  LRESULT OnShowLink(WPARAM, LPARAM) {
    const std::string link = view.pendingLink;
    // Emptied before the page is loaded, so a link set during the load is not wiped afterwards.
    view.pendingLink.clear();
    if (!link.empty()) m_owner.ShowPage(link);
    return 0;
  }
  void OnSize(UINT, int cx, int cy) { Layout(cx, cy); }
  void OnTabChanged(NMHDR*, LRESULT* result) {
    ShowPane(tabs.GetCurSel());
    *result = 0;
  }
  void OnContentsChosen(NMHDR*, LRESULT* result) {
    if (HTREEITEM item = contents.GetSelectedItem()) ShowSection(contents.GetItemData(item));
    *result = 0;
  }
  // The first term that begins with what was typed is chosen, not shown:
  // the user picks it to see it.
  void OnIndexTyped() {
    CString typed;
    indexEdit.GetWindowText(typed);
    if (typed.IsEmpty()) return;
    // Starting at -1 searches from the first row for a prefix, without regard to case. Without a
    // match the earlier choice stays.
    const int found = indexList.FindString(-1, typed);
    if (found != LB_ERR) indexList.SetCurSel(found);
  }
  void OnIndexChosen() {
    const int chosen = indexList.GetCurSel();
    if (chosen != LB_ERR) ShowSection(indexList.GetItemData(chosen));
  }
  void OnSearch() {
    CString query;
    searchEdit.GetWindowText(query);
    FillSearch(query.GetString());
  }
  void OnSearchChosen() {
    const int chosen = searchList.GetCurSel();
    if (chosen != LB_ERR) ShowSection(searchList.GetItemData(chosen));
  }

  // The list is created without LBS_SORT, so rows keep the order of the search result, best first.
  // A query without words just empties the list.
  void FillSearch(const std::string& query) {
    searchList.ResetContent();
    const OvHelpBook& book = m_owner.Book();
    for (std::size_t section : book.Search(query)) {
      const int row = searchList.AddString(book.Sections()[section].title.c_str());
      searchList.SetItemData(row, section);
    }
  }

  void ShowSection(DWORD_PTR section) {
    const OvHelpBook& book = m_owner.Book();
    // The index comes from a row's item data; the check keeps a row that outlived its book's
    // sections from reading past their end.
    if (section < book.Sections().size()) m_owner.ShowPage(book.Sections()[section].Target());
  }

  CTabCtrl tabs;
  CTreeCtrl contents;
  CEdit indexEdit;
  CListBox indexList;
  CEdit searchEdit;
  CButton searchButton;
  CListBox searchList;
  OvHtmlHelpPageView view;

private:
  OvHtmlHelpWindow& m_owner;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OvHtmlHelpFrame, CWnd)
ON_MESSAGE(kShowLinkMessage, &OvHtmlHelpFrame::OnShowLink)
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, OvHtmlHelpWindow::kPaneTabsId, &OvHtmlHelpFrame::OnTabChanged)
ON_NOTIFY(TVN_SELCHANGED, OvHtmlHelpWindow::kContentsTreeId, &OvHtmlHelpFrame::OnContentsChosen)
ON_EN_CHANGE(OvHtmlHelpWindow::kIndexEditId, &OvHtmlHelpFrame::OnIndexTyped)
ON_LBN_SELCHANGE(OvHtmlHelpWindow::kIndexListId, &OvHtmlHelpFrame::OnIndexChosen)
ON_BN_CLICKED(OvHtmlHelpWindow::kSearchButtonId, &OvHtmlHelpFrame::OnSearch)
ON_LBN_SELCHANGE(OvHtmlHelpWindow::kSearchListId, &OvHtmlHelpFrame::OnSearchChosen)
END_MESSAGE_MAP()

OvHtmlHelpWindow::OvHtmlHelpWindow() : m_book(std::make_unique<OvHelpBook>()) {}

// Defined here because the header only declares the frame and book types, and the unique_ptr
// members need them complete to delete them.
OvHtmlHelpWindow::~OvHtmlHelpWindow() { CloseAll(); }

void OvHtmlHelpWindow::Install() {
  // A second call must not register again, or the window would be remembered as its own
  // predecessor.
  if (g_helpWindow != nullptr) return;
  g_helpWindow = new OvHtmlHelpWindow();
  g_previousViewer = OvSetHtmlHelpViewer(g_helpWindow);
}

void OvHtmlHelpWindow::Uninstall() {
  if (g_helpWindow == nullptr) return;
  // The previous viewer goes back before the delete, so the registered pointer never refers to a
  // destroyed object.
  OvSetHtmlHelpViewer(g_previousViewer);
  delete g_helpWindow;
  g_helpWindow = nullptr;
}

OvHtmlHelpWindow* OvHtmlHelpWindow::Installed() { return g_helpWindow; }

// The frame object can outlive its window when the user closes it, so the handle is tested as well
// as the pointer.
CWnd* OvHtmlHelpWindow::Frame() const { return m_frame && m_frame->GetSafeHwnd() ? m_frame.get() : nullptr; }
HtmlView* OvHtmlHelpWindow::View() const { return Frame() ? &m_frame->view : nullptr; }

// Leaves either a complete, still hidden window or none: on failure the frame is dropped, so the
// next request starts over.
bool OvHtmlHelpWindow::EnsureWindow() {
  if (Frame() != nullptr) return true;
  m_frame = std::make_unique<OvHtmlHelpFrame>(*this);
  if (!m_frame->CreateEx(0, "OvHtmlHelp", "Help", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                         CRect(0, 0, 960, 640), nullptr, 0)) {
    m_frame.reset();
    return false;
  }
  CRect client;
  m_frame->GetClientRect(&client);
  if (!m_frame->view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, m_frame.get(), AFX_IDW_PANE_FIRST) ||
      !m_frame->CreatePanes()) {
    m_frame->DestroyWindow();
    m_frame.reset();
    return false;
  }
  m_frame->Layout(client.Width(), client.Height());
  m_frame->ShowPane(kContents);
  return true;
}

HWND OvHtmlHelpWindow::Show(const OvHtmlHelpRequest& request) {
  const bool fresh = Frame() == nullptr;
  if (!EnsureWindow()) return nullptr;
  // The name is stored only after a successful open. After a failed one the book is closed, so a
  // new request for the old file opens it again even though the names match.
  if (request.file != m_file || !m_book->IsOpen()) {
    if (!m_book->Open(request.file)) return nullptr;
    m_file = request.file;
    FillPanes();
  } else if (fresh) {
    FillPanes();  // the user closed the window; the book stayed open
  }
  m_frame->SetWindowText(m_book->Title().empty() ? CString("Help") : CString(m_book->Title().c_str()));
  if (request.pane == "toc") m_frame->ShowPane(kContents);
  else if (request.pane == "index") m_frame->ShowPane(kIndex);
  else if (request.pane == "search") m_frame->ShowPane(kSearch);
  if (!request.query.empty()) {
    m_frame->searchEdit.SetWindowText(request.query.c_str());
    m_frame->FillSearch(request.query);
  }
  bool shown = false;
  // Pop-up text takes precedence over a page. Page and anchor are cleared because what is shown is
  // no page of the book.
  if (!request.popupText.empty()) {
    // A control's pop-up text, shown as a small page of its own.
    m_page.clear();
    m_anchor.clear();
    std::string page = "<html><body><p>";
    page += HelpEscapeText(request.popupText);
    page += "</p></body></html>";
    std::string address = kHelpScheme;
    address += "/popup";
    shown = m_frame->view.LoadHTML(page, address.c_str());
  } else {
    shown = ShowPage(request.page.empty() ? m_book->DefaultTopic() : request.page);
  }
  // A failed request returns before the window is shown, so a newly made window stays hidden.
  if (!shown) return nullptr;
  m_frame->ShowWindow(SW_SHOW);
  return m_frame->GetSafeHwnd();
}

// "more/second.html#part" is read as "/more/second.html" with the anchor "part". The stored page
// and anchor change only after the view has loaded, so a failure leaves them naming the page
// before.
bool OvHtmlHelpWindow::ShowPage(const std::string& object) {
  if (Frame() == nullptr || !m_book->IsOpen()) return false;
  std::string name = object, anchor;
  if (const std::size_t hash = name.find('#'); hash != std::string::npos) {
    anchor = name.substr(hash + 1);
    name.erase(hash);
  }
  // The slash also separates the name from the scheme's host part when the address is built.
  if (name.empty() || name[0] != '/') name.insert(name.begin(), '/');
  std::string bytes;
  if (!m_book->Read(name, bytes)) return false;
  // The address carries the section's anchor, so that the view opens the
  // page at its place.
  std::string address = std::string(kHelpScheme) + HtmlPercentEncodePath(name);
  if (!anchor.empty()) address += "#" + HtmlPercentEncodePath(anchor);
  if (!m_frame->view.LoadHTML(bytes, address.c_str())) return false;
  m_page = name;
  m_anchor = anchor;
  return true;
}

// Needs a live frame and an open book. All three lists are emptied, as old search rows would index
// another book's sections.
void OvHtmlHelpWindow::FillPanes() {
  OvHtmlHelpFrame& frame = *m_frame;
  frame.contents.DeleteAllItems();
  frame.indexList.ResetContent();
  frame.searchList.ResetContent();
  // A section hangs below the nearest section before it of a higher level.
  std::vector<std::pair<int, HTREEITEM>> parents;
  const std::vector<OvHelpSection>& sections = m_book->Sections();
  // The stack holds the open chain of headings. For levels 1, 2, 3, 2 the last one pops the 3 and
  // the first 2 and hangs below the 1. The chain runs on across pages, so a page starting at level
  // 2 joins the level 1 heading of an earlier page; with none before it, it becomes a root.
  for (std::size_t i = 0; i < sections.size(); ++i) {
    while (!parents.empty() && parents.back().first >= sections[i].level) parents.pop_back();
    const HTREEITEM parent = parents.empty() ? TVI_ROOT : parents.back().second;
    const HTREEITEM item = frame.contents.InsertItem(sections[i].title.c_str(), parent);
    frame.contents.SetItemData(item, i);
    parents.emplace_back(sections[i].level, item);
  }
  for (HTREEITEM item = frame.contents.GetRootItem(); item != nullptr; item = frame.contents.GetNextSiblingItem(item))
    frame.contents.Expand(item, TVE_EXPAND);
  // Rows keep the book's sorted order, and a term listed for several sections gets a row for each.
  for (const OvHelpIndexEntry& entry : m_book->Index()) {
    const int row = frame.indexList.AddString(entry.term.c_str());
    frame.indexList.SetItemData(row, entry.section);
  }
}

void OvHtmlHelpWindow::ShowPane(int pane) {
  if (Frame() != nullptr) m_frame->ShowPane(pane);
}

int OvHtmlHelpWindow::CurrentPane() const { return Frame() != nullptr ? m_frame->tabs.GetCurSel() : -1; }

// The native window is destroyed while its frame object still exists to take the closing messages,
// and before the book is closed. It works without a window too, and a later Show can start again.
void OvHtmlHelpWindow::CloseAll() {
  if (m_frame && m_frame->GetSafeHwnd()) m_frame->DestroyWindow();
  m_frame.reset();
  m_book->Close();
  m_file.clear();
  m_page.clear();
  m_anchor.clear();
}
