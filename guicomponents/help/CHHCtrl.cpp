#include "guicomponents/help/CHHCtrl.h"

#include <algorithm>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "guicomponents/html/OvHtmlView.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/Monitor.h"
#include "platform/html/CHtmlView.h"
#include "platform/html/HtmlDocument.h"
#include "platform/win/ChmFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"

namespace {

// The control's context menu in place of the browser's. It is the program's
// resource: a program that registers a menu of that id keeps its own.
void RegisterHelpContextMenu() {
  // Static because the resource below keeps a pointer to this array; a local one would be gone
  // after the first call.
  static const OvMenuTemplateItem menu[] = {
      {MF_POPUP | MF_END, 0, "Help"},
      {MF_STRING, CHHCtrl::kBackCommand, "&Back"},
      {MF_STRING, 57634, "&Copy"},
      {MF_STRING, 57642, "&Select All"},
      {MF_STRING, 57604, "Save &As..."},
      {MF_STRING, 57636, "Find"},
      {MF_STRING | MF_END, 57607, "&Print..."},
  };
  static const OvResource resource{RT_MENU, CHHCtrl::kContextMenu, nullptr, menu, sizeof menu};
  // The initialiser of a function-local static runs once, so many views may call this and the menu
  // is still registered a single time.
  static const bool registered = (OvHtmlView::RegisterFallbackMenu(resource), true);
  (void)registered;
}

}  // namespace

// The HTML view inside the control: it hands every navigation to the
// control, which reads help topics from the help file, and shows the
// control's context menu, whose commands it carries out (Back through the
// control's history).
class HelpBrowserView : public OvHtmlView {
public:
  explicit HelpBrowserView(CHHCtrl& owner) : m_owner(owner) {
    RegisterHelpContextMenu();
    SetPopupMenuID(CHHCtrl::kContextMenu);
  }
  // Passing the address along with the page matters: GetLocationURL later yields it, and relative
  // links are resolved against it.
  bool ShowPage(const std::string& html, const CString& url) { return LoadHTML(html, url); }

protected:
  // The control owns the view through a unique_ptr. The base class would delete the object here,
  // and it would then be freed twice.
  void PostNcDestroy() override {}
  // Cancel comes back true for what the control dealt with itself, help topics and "app:"
  // commands; the view goes on loading anything else.
  void OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL* cancel) override {
    bool stop = false;
    m_owner.OnBeforeNavigate2(url, stop);
    if (cancel != nullptr) *cancel = stop ? TRUE : FALSE;
  }
  void OnNavigateComplete2(LPCTSTR url) override { m_owner.OnNavigateComplete2(url); }
  void OnDocumentComplete(LPCTSTR url) override { m_owner.OnDocumentComplete(url); }
  void OnBack() { m_owner.GoBack(); }
  DECLARE_MESSAGE_MAP()

private:
  CHHCtrl& m_owner;
};

BEGIN_MESSAGE_MAP(HelpBrowserView, OvHtmlView)
ON_COMMAND(CHHCtrl::kBackCommand, &HelpBrowserView::OnBack)
END_MESSAGE_MAP()

namespace {

constexpr const char* kItsPrefix = "its:";
constexpr const char* kHelpRegistryKey = "Software\\Microsoft\\Windows\\HTML Help";
// Longest address that NavigateChm builds, in characters.
constexpr std::size_t kMaxUrl = 520;

// A text shorter than the prefix does not match: "ITS:/a.chm" starts with "its:", "it" does not.
bool StartsNoCase(const CString& text, const char* prefix) {
  const std::size_t n = std::char_traits<char>::length(prefix);
  if (static_cast<std::size_t>(text.GetLength()) < n) return false;
  return CString(text.Left(static_cast<int>(n))).CompareNoCase(prefix) == 0;
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Empty when the link cannot be read; a file name joined to it then stays relative to the current
// folder.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

// The fallback serves programs that lack the string resource or hold an empty one.
CString HelpText(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  return text;
}

// Splits "its:<file>::<topic>" into its file and topic.
bool SplitItsUrl(const CString& url, std::string& file, std::string& topic) {
  if (!StartsNoCase(url, kItsPrefix)) return false;
  // 4 is the length of "its:". The first "::" after it parts the two: "its:/h/a.chm::/dir/x.htm"
  // gives the file "/h/a.chm" and the topic "/dir/x.htm". The topic may be empty, but an address
  // without "::" is refused.
  const std::string rest = url.GetString() + 4;
  const std::size_t sep = rest.find("::");
  if (sep == std::string::npos) return false;
  file = rest.substr(0, sep);
  topic = rest.substr(sep + 2);
  return true;
}

}  // namespace


// ---------------------------------------------------------------- button row

namespace {

// Cuts one bitmap into images of fixed width, as high as the bitmap, with kTransparent as the
// see-through colour. Null on any failure, which DrawDefault copes with by drawing no image.
std::unique_ptr<CImageList> LoadButtonImages(UINT id) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(id)) return nullptr;
  BITMAP info{};
  bitmap.GetBitmap(&info);
  auto images = std::make_unique<CImageList>();
  if (!images->Create(CHHToolBar::kImageWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 5, 0) ||
      images->Add(&bitmap, CHHToolBar::kTransparent) < 0)
    return nullptr;
  return images;
}

}  // namespace

// The hot and pressed states are indexes into the owner's button list, with -1 for none, so they
// mean something only as long as that list keeps its order.
BEGIN_MESSAGE_MAP(CHHToolBar, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_MOUSELEAVE, &CHHToolBar::OnMouseLeave)
END_MESSAGE_MAP()

CHHToolBar::CHHToolBar(CHHCtrl& owner) : m_owner(owner) {}

CHHToolBar::~CHHToolBar() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Missing images do not make this fail; HasImages tells whether both sets were loaded.
BOOL CHHToolBar::Create(CWnd* parent, const RECT& rect, bool showTexts) {
  m_showTexts = showTexts;
  m_images = LoadButtonImages(kImages);
  m_hotImages = LoadButtonImages(kHotImages);
  if (!CWnd::Create(nullptr, "toolbar", WS_CHILD | WS_VISIBLE, rect, parent, 1)) return FALSE;
  EnableToolTips(TRUE);
  return TRUE;
}

bool CHHToolBar::HasImages() const { return m_images != nullptr && m_hotImages != nullptr; }

// The buttons stand side by side without gaps, 2 pixels clear of the top and bottom edge. With a
// width of 30, button 2 starts at kFirstX + 60.
CRect CHHToolBar::GetButtonRect(int index) const {
  CRect client;
  GetClientRect(&client);
  const int width = m_showTexts ? kButtonWidthWithText : kButtonWidth;
  const int left = kFirstX + index * width;
  return CRect(left, 2, left + width, client.bottom - 2);
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two buttons belongs
// to the right-hand one alone.
int CHHToolBar::HitTest(CPoint point) const {
  const int count = static_cast<int>(m_owner.m_buttons.size());
  for (int i = 0; i < count; ++i)
    if (GetButtonRect(i).PtInRect(point)) return i;
  return -1;
}

// Mouse moves arrive in great number; leaving early when nothing changed saves a repaint for each.
void CHHToolBar::SetHot(int index) {
  if (index == m_hot) return;
  m_hot = index;
  Invalidate();
}

void CHHToolBar::OnMouseMove(UINT, CPoint point) {
  const int over = HitTest(point);
  const bool enabled = over >= 0 && m_owner.m_buttons[static_cast<std::size_t>(over)].enabled;
  SetHot(enabled ? over : -1);
  // A leave request is used up once it is reported, so it is made anew on each move over an
  // enabled button.
  if (m_hot >= 0) {
    // Told when the pointer leaves, so the coloured image goes with it.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    TrackMouseEvent(&track);
  }
}

LRESULT CHHToolBar::OnMouseLeave(WPARAM, LPARAM) {
  SetHot(-1);
  return 0;
}

// With the mouse captured, the release is reported here even when the pointer has left the row;
// otherwise the button would stay pressed.
void CHHToolBar::OnLButtonDown(UINT, CPoint point) {
  const int over = HitTest(point);
  if (over < 0 || !m_owner.m_buttons[static_cast<std::size_t>(over)].enabled) return;
  m_pressed = over;
  SetCapture();
  Invalidate();
}

void CHHToolBar::OnLButtonUp(UINT, CPoint point) {
  // Kept in a local because the state is cleared first: the button is released on every path out,
  // also when the click does not count.
  const int pressed = m_pressed;
  m_pressed = -1;
  if (GetCapture() == this) ReleaseCapture();
  Invalidate();
  // A press counts where it is let go on the same enabled button.
  if (pressed < 0 || HitTest(point) != pressed) return;
  const CHHCtrl::Button& button = m_owner.m_buttons[static_cast<std::size_t>(pressed)];
  // Tested again, since a change in the history may have disabled the button between press and
  // release.
  if (!button.enabled) return;
  // The commands go to the window the control was made in, as a toolbar's
  // do; that window hands them to the control's OnCommand.
  if (CWnd* target = m_owner.m_commandParent)
    target->SendMessage(WM_COMMAND, MAKEWPARAM(button.command, BN_CLICKED), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The command number serves as the tool's id, so moving to another button counts as another tool.
// -1 says there is no button at the point; info may be null when only the id is wanted.
INT_PTR CHHToolBar::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  const int over = HitTest(point);
  if (over < 0) return -1;
  const CHHCtrl::Button& button = m_owner.m_buttons[static_cast<std::size_t>(over)];
  if (info != nullptr) {
    info->hwnd = GetSafeHwnd();
    info->uId = button.command;
    info->rect = GetButtonRect(over);
    // The tip keeps a copy of its own and frees it.
    const CString& text = button.tip;
    // Allocated with malloc to match the free; the extra byte takes the closing zero.
    auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(text.GetLength()) + 1));
    if (copy != nullptr) std::memcpy(copy, text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    info->lpszText = copy;
  }
  return static_cast<INT_PTR>(button.command);
}

void CHHToolBar::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  dc.SetBkMode(TRANSPARENT);
  CFont* oldFont = dc.SelectObject(GetFont());
  const int count = static_cast<int>(m_owner.m_buttons.size());
  for (int i = 0; i < count; ++i) {
    const CHHCtrl::Button& button = m_owner.m_buttons[static_cast<std::size_t>(i)];
    const CRect r = GetButtonRect(i);
    // A held button stays hot even when the pointer slides off it, but it looks sunken only while
    // the pointer is on it. That shows the user whether letting go will count.
    const bool hot = button.enabled && (i == m_hot || i == m_pressed);
    const bool pushed = button.enabled && i == m_pressed && i == m_hot;
    if (hot)
      dc.Draw3dRect(&r, GetSysColor(pushed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                    GetSysColor(pushed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    CImageList* images = hot ? m_hotImages.get() : m_images.get();
    // Taken from the command, not from the place in the row, so leaving buttons out does not shift
    // the images: command kFirstButton + 3 uses image 3 even as the second button shown.
    const int image = static_cast<int>(button.command - CHHCtrl::kFirstButton);
    const int imageHeight = images != nullptr ? images->GetImageSize().cy : 0;
    const int shift = pushed ? 1 : 0;
    // With texts the image sits 3 pixels below the top to leave room underneath, otherwise it is
    // centred: a 26 pixel high button and a 16 pixel image leave 5 above.
    const int top = m_showTexts ? r.top + 3 : r.top + (r.Height() - imageHeight) / 2;
    if (images != nullptr)
      images->Draw(&dc, image, CPoint(r.left + (r.Width() - kImageWidth) / 2 + shift, top + shift), ILD_TRANSPARENT);
    if (m_showTexts && !button.text.IsEmpty()) {
      dc.SetTextColor(GetSysColor(button.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
      CRect text(r.left, top + imageHeight + 1, r.right, r.bottom);
      text.OffsetRect(shift, shift);
      dc.DrawText(button.text, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // The font must not stay selected in a device context that outlives this call.
  dc.SelectObject(oldFont);
}

// ---------------------------------------------------------------- the control

IMPLEMENT_DYNAMIC(CHHCtrl, CWnd)

BEGIN_MESSAGE_MAP(CHHCtrl, CWnd)
ON_WM_CONTEXTMENU()
ON_COMMAND(57607, &CHHCtrl::OnFilePrint)
ON_COMMAND(57642, &CHHCtrl::OnEditSelectAll)
END_MESSAGE_MAP()

void CHHCtrl::OnContextMenu(CWnd*, CPoint point) {
  // The control has no menu of its own; this and the two handlers below pass the work to the view
  // and do nothing before it exists.
  if (m_browser) m_browser->OnContextMenu(m_browser.get(), point);
}

void CHHCtrl::OnFilePrint() {
  if (m_browser) m_browser->OnFilePrint();
}

void CHHCtrl::OnEditSelectAll() {
  if (m_browser) m_browser->OnEditSelectAll();
}

CHHCtrl::CHHCtrl() = default;

CHHCtrl::~CHHCtrl() {
  // The view's window goes first, while the control it refers to is still whole; its handlers call
  // back into the control.
  if (m_browser && m_browser->GetSafeHwnd() != nullptr) m_browser->DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

bool CHHCtrl::Create(CWnd* parent, const RECT& rect, UINT buttons, const char* home, bool showTexts) {
  // A home argument that is no readable text is a context number.
  const auto homeValue = reinterpret_cast<std::uintptr_t>(home);
  // The same convention as MAKEINTRESOURCE: a pointer value below 0x10000 is a number. A home of
  // 1234 cast to a pointer makes Home open context 1234, and the empty topic is what tells
  // OnCommand to use the number.
  if (home != nullptr && homeValue < 0x10000) {
    m_homeContext = static_cast<UINT>(homeValue);
    m_homeTopic.Empty();
  } else if (home != nullptr) {
    m_homeTopic = home;
  }
  const bool hasHome = home != nullptr;
  if (!CWnd::Create(nullptr, "help", WS_CHILD | WS_VISIBLE, rect, parent, kBrowserID + 1)) return false;
  m_commandParent = parent;
  // The rectangle given is in the parent's coordinates; children of this window are placed from
  // its own corner at 0, 0.
  CRect browserRect(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  m_buttons.clear();
  m_toolBar.reset();
  m_toolBarHeight = 0;
  if (buttons != 0) {
    // Each name ends with a bar, the last one too; text after the final bar is dropped. A resource
    // with fewer names leaves the remaining buttons without tip and text.
    CString texts = HelpText(kButtonTexts, "Home|Back|Forward|Print|Close|");
    std::vector<CString> names;
    int start = 0;
    for (int bar = texts.Find('|'); bar >= 0; bar = texts.Find('|', start)) {
      names.push_back(texts.Mid(start, bar - start));
      start = bar + 1;
    }
    // Bit i of the mask asks for the button with command kFirstButton + i and name i. With the
    // default names, 0x16 (bits 1, 2 and 4) gives Back, Forward and Close. Home, bit 0, is left
    // out when there is no home to go to.
    for (UINT i = 0; i <= kClose - kFirstButton; ++i) {
      if ((buttons & (1u << i)) == 0) continue;
      if (i == 0 && !hasHome) continue;
      Button button;
      button.command = kFirstButton + i;
      if (i < names.size()) button.tip = names[i];
      if (showTexts) button.text = button.tip;
      m_buttons.push_back(button);
    }
    m_toolBarHeight = showTexts ? kToolBarHeightWithTexts : kToolBarHeight;
    m_toolBar = std::make_unique<CHHToolBar>(*this);
    if (!m_toolBar->Create(this, CRect(0, 0, browserRect.right, m_toolBarHeight), showTexts)) {
      m_toolBar.reset();
      return false;
    }
    // MoveWindow computes the same 2 pixel gap; the two must be kept in step.
    browserRect.top += m_toolBarHeight + 2;
  }
  m_browser = std::make_unique<HelpBrowserView>(*this);
  if (!m_browser->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, browserRect, this, kBrowserID)) {
    m_browser.reset();
    return false;
  }
  // Brings Back and Forward in line with the history before the user can press them.
  UpdateHistoryButtons();
  return true;
}

// Puts the control where a placeholder control of a dialog stands. The rectangle has to be read
// before the old window is destroyed, and turned from screen into parent coordinates. The new
// window carries the id that Create gives it, not the placeholder's.
bool CHHCtrl::ReplaceControl(CWnd* parent, UINT id, UINT buttons, const char* home, bool showTexts) {
  if (parent == nullptr) return false;
  CWnd* old = parent->GetDlgItem(static_cast<int>(id));
  if (old == nullptr) return false;
  CRect rect;
  old->GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  old->DestroyWindow();
  return Create(parent, rect, buttons, home, showTexts);
}

// A path ending in a colon stays as it is, since "C:" and "C:\" mean different folders. An empty
// path becomes a lone backslash.
CString CHHCtrl::AddTrailingBackslash(const CString& path) {
  if (path.IsEmpty()) return "\\";
  const char last = path[path.GetLength() - 1];
  if (last == '\\' || last == '/' || last == ':') return path;
  return path + "\\";
}

// Tries the places in turn and stops at the first file that exists: the name as given, the
// program's folder, the current folder, the registry, the shared "Help" folder and the list in
// "hh.ini". Only the first attempt uses a folder in the name; the others look for the bare file
// name. path is set only when the result is true.
bool CHHCtrl::FindChmFile(const char* name, CString& path) {
  if (name == nullptr || *name == '\0') return false;
  std::error_code error;
  std::string given(name);
  // Names may be written with backslashes, which the file system here does not take as separators.
  for (char& c : given)
    if (c == '\\') c = '/';
  if (IsFile(given)) {
    path = std::filesystem::absolute(given, error).lexically_normal().string().c_str();
    return true;
  }
  const std::string file = std::filesystem::path(given).filename().string();
  if (file.empty()) return false;
  const auto beside = ProgramFolder() / file;
  if (IsFile(beside)) {
    path = beside.string().c_str();
    return true;
  }
  if (IsFile(file)) {
    path = std::filesystem::absolute(file, error).string().c_str();
    return true;
  }
  // The registry key has one value per help file, named after the file and holding the folder it
  // lies in.
  char folder[1024] = {0};
  DWORD size = sizeof folder;
  if (RegGetValue(HKEY_LOCAL_MACHINE, kHelpRegistryKey, file.c_str(), RRF_RT_REG_SZ, nullptr, folder, &size) ==
      ERROR_SUCCESS) {
    std::string registered(folder);
    for (char& c : registered)
      if (c == '\\') c = '/';
    const auto candidate = std::filesystem::path(registered) / file;
    if (IsFile(candidate)) {
      path = candidate.string().c_str();
      return true;
    }
  }
  // The shared system folder's "Help".
  CString shared;
  if (GetRegWindowsDirectory(shared)) {
    std::string folder = (AddTrailingBackslash(shared) + "Help").GetString();
    for (char& c : folder)
      if (c == '\\') c = '/';
    const auto candidate = std::filesystem::path(folder) / file;
    if (IsFile(candidate)) {
      path = candidate.string().c_str();
      return true;
    }
  }
  // The help system's own list, "hh.ini" beside the program.
  const std::string ini = (ProgramFolder() / "hh.ini").string();
  char entry[1024] = {0};
  GetPrivateProfileString("files", file.c_str(), "", entry, sizeof entry, ini.c_str());
  std::string line(entry);
  // An entry of a single character counts as none.
  if (line.size() <= 1) return false;
  const std::size_t comma = line.find(',');
  // The part before the comma is the path, the part after it a message: "/cd/a.chm,Insert the
  // disc" gives "/cd/a.chm" and "Insert the disc". Without a comma the whole line is the path.
  std::string listed = line.substr(0, comma);
  for (char& c : listed)
    if (c == '\\') c = '/';
  if (IsFile(listed)) {
    path = listed.c_str();
    return true;
  }
  // With no message there is nothing to ask the user, so the search ends.
  if (comma == std::string::npos || comma + 1 >= line.size()) return false;
  const std::string message = line.substr(comma + 1);
  // The list's message asks for the medium that holds the file. Cancel is
  // the default: a run that answers by default would otherwise answer OK
  // to a medium that never comes, for ever.
  while (OvMessageBox(nullptr, message.c_str(), nullptr, MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2) == IDOK &&
         !IsFile(listed)) {
  }
  path = listed.c_str();
  return true;
}

// An empty value counts as missing; path is left alone then.
bool CHHCtrl::GetRegWindowsDirectory(CString& path) {
  char folder[1024] = {0};
  DWORD size = sizeof folder;
  if (RegGetValue(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Setup", "SharedDir",
                  RRF_RT_REG_SZ, nullptr, folder, &size) != ERROR_SUCCESS || folder[0] == '\0')
    return false;
  path = folder;
  return true;
}

// Null text gives null. Unlike strchr, looking for the zero character finds nothing, because the
// loop ends there.
const char* CHHCtrl::StrChr(const char* text, char c) {
  if (text == nullptr) return nullptr;
  for (; *text != '\0'; ++text)
    if (*text == c) return text;
  return nullptr;
}

// Repeats StrChr from just after each hit and keeps the last one; null text and a missing
// character both give null.
const char* CHHCtrl::StrRChr(const char* text, char c) {
  const char* last = nullptr;
  for (const char* at = StrChr(text, c); at != nullptr; at = StrChr(at + 1, c)) last = at;
  return last;
}

bool CHHCtrl::SetChmFile(const char* name) {
  CString found;
  if (FindChmFile(name, found)) {
    m_chmFile = found;
    // Drops the open file, so that the next OpenHelp opens the new one. When the search fails, the
    // file set before stays in use.
    m_chm.reset();
    return true;
  }
  CString message = HelpText(kCannotFindText,
                             "Cannot find the \"%1\" file. Check to see that the file exists on your disk. "
                             "If it doesn't, you need to reinstall it.");
  message.Replace("%1", name != nullptr ? name : "");
  OvMessageBox(this, message, nullptr, MB_OK | MB_ICONWARNING);
  return false;
}

// Call this before each use of m_chm. It costs little when the right file is already open, and
// opens the file afresh when the path differs or no file is open.
bool CHHCtrl::OpenHelp() {
  if (m_chm && m_chm->IsOpen() && m_chm->GetPath() == m_chmFile.GetString()) return true;
  m_chm = std::make_unique<OvChmFile>();
  return m_chm->Open(m_chmFile.GetString());
}

// A null topic gives an address that ends after the "::". An address longer than kMaxUrl is
// refused rather than cut.
CHHCtrl::HRESULT CHHCtrl::NavigateChm(const char* topic, const char* targetFrame) {
  if (m_chmFile.IsEmpty()) return kFileNotFound;
  CString url;
  url.Format("its:%s::%s", m_chmFile.GetString(), topic != nullptr ? topic : "");
  if (static_cast<std::size_t>(url.GetLength()) > kMaxUrl) return kFail;
  return Navigate(url, 0, targetFrame);
}

// Reads the table that maps context numbers to topics: a 4 byte length, then 8 byte entries of a
// context number and an offset into "#STRINGS", all with the lowest byte first. The table is kept
// after the first success; a failure is not remembered, so the next call tries again.
CHHCtrl::HRESULT CHHCtrl::LoadContextTable() {
  if (m_contextsRead) return kOk;
  if (!OpenHelp()) return kPathNotFound;
  if (!m_chm->Has("/#IVB")) return kFileNotFound;
  std::string ivb;
  if (!m_chm->Read("/#IVB", ivb) || ivb.size() < 4) return kReadFault;
  // Each char goes through unsigned char because a signed one above 0x7F would spread its sign
  // bits over the whole number. The bytes 10 00 00 00 (hex) give 16.
  const std::uint32_t bytes = static_cast<std::uint32_t>(static_cast<unsigned char>(ivb[0])) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(ivb[1])) << 8 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(ivb[2])) << 16 |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(ivb[3])) << 24;
  // The stored length is checked against what was read, which keeps the loop below inside the
  // buffer.
  if (ivb.size() - 4 < bytes) return kReadFault;
  const auto le32 = [&ivb](std::size_t at) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(ivb[at + static_cast<std::size_t>(k)]);
    return value;
  };
  // A length of 16 gives entries at 4 and 12. An incomplete one at the end is passed over: with 20
  // the entry at 20 would need 28 bytes, past the end at 24.
  for (std::size_t at = 4; at + 8 <= 4 + static_cast<std::size_t>(bytes); at += 8)
    m_contexts.emplace_back(le32(at), le32(at + 4));
  m_contextsRead = true;
  return kOk;
}

CHHCtrl::HRESULT CHHCtrl::NavigateChm(UINT contextID, const char* targetFrame) {
  if (m_chmFile.IsEmpty()) return kPathNotFound;
  if (const HRESULT loaded = LoadContextTable(); loaded != kOk) return loaded;
  const auto pair = std::find_if(m_contexts.begin(), m_contexts.end(),
                                 [contextID](const auto& entry) { return entry.first == contextID; });
  // The number is not in the table, so there is no topic to go to.
  if (pair == m_contexts.end()) return kFail;
  // The topic the file stores for the context, as the file holds it (the
  // compilers store it relative or with the folder it was compiled in);
  // without a readable "#STRINGS" the address ends after the file, and the
  // browser is still asked to go there.
  std::string topic;
  if (OpenHelp()) {
    topic = m_chm->TopicOfContext(pair->first);
    std::string strings;
    if (topic.empty() && m_chm->Read("/#STRINGS", strings) && pair->second < strings.size())
      topic = strings.c_str() + pair->second;
  }
  CString url;
  url.Format("its:%s::", m_chmFile.GetString());
  // The topic is cut to fit: a start of 40 characters leaves room for 480. When the start is
  // longer than 455 characters no topic is added.
  if (static_cast<std::size_t>(url.GetLength()) + 65 <= kMaxUrl)
    url += CString(topic.substr(0, kMaxUrl - static_cast<std::size_t>(url.GetLength())).c_str());
  return Navigate(url, 0, targetFrame);
}

// Only the address is used; the other parameters are ignored. Help addresses take the same way as
// a clicked link, and for them kOk means that the address was dealt with, not that the topic was
// found.
CHHCtrl::HRESULT CHHCtrl::Navigate(const char* url, DWORD, const char*, const char*, const void*, DWORD) {
  if (!m_browser || url == nullptr) return kFail;
  const CString address(url);
  if (StartsNoCase(address, kItsPrefix)) {
    bool cancel = false;
    OnBeforeNavigate2(address, cancel);
    return kOk;
  }
  return m_browser->FollowLink(address) ? kOk : kFail;
}

// False when the address is no help address or the page cannot be read, and the history is then
// unchanged. The download hooks are called as a pair in both cases. record is false for Back,
// Forward and Refresh, which revisit an address instead of adding one.
bool CHHCtrl::ShowTopic(const CString& url, bool record) {
  std::string file, topic;
  if (!SplitItsUrl(url, file, topic)) return false;
  OnDownloadBegin();
  const bool shown = LoadTopic(url, file, topic);
  OnDownloadComplete();
  if (!shown) return false;
  // Only now, because the title is read from the document just loaded.
  OnTitleChange(GetLocationName());
  if (record) {
    // A new page cuts off what lay ahead: with A, B, C and position 0, going to D leaves A, D and
    // position 1.
    if (m_position + 1 < static_cast<int>(m_history.size())) m_history.resize(static_cast<std::size_t>(m_position + 1));
    m_history.push_back(url);
    m_position = static_cast<int>(m_history.size()) - 1;
    UpdateHistoryButtons();
  }
  return true;
}

// The view must exist; callers get here with a help address only once there is one.
bool CHHCtrl::LoadTopic(const CString& url, const std::string& file, const std::string& topic) {
  // The other file is open just for this page, so m_chm stays on the control's own file and its
  // context table.
  if (file != m_chmFile.GetString()) {
    // A topic of another help file: read it from there.
    OvChmFile other;
    std::string page;
    if (!other.Open(file) || !other.Read(topic, page)) return false;
    if (!m_browser->ShowPage(page, url)) return false;
  } else {
    std::string page;
    if (!OpenHelp() || !m_chm->Read(topic, page)) return false;
    if (!m_browser->ShowPage(page, url)) return false;
  }
  return true;
}

// Sorts an address into three kinds: "app:" names a program command, a help address is shown here,
// and the rest is left to the view with cancel untouched. The "app:" test comes first, so such a
// link is never taken for a page.
void CHHCtrl::OnBeforeNavigate2(const CString& url, bool& cancel) {
  if (StartsNoCase(url, "app:")) {
    OnAppCmd(url.Mid(4));
    cancel = true;
    return;
  }
  CString address = url;
  // A link inside a topic, relative to it.
  if (address.Find(':') < 0) {
    std::string file, topic;
    if (SplitItsUrl(GetLocationURL(), file, topic)) {
      // On "its:/h/a.chm::/dir/x.htm" the link "y.htm" becomes "its:/h/a.chm::/dir/y.htm". A topic
      // without a slash gives an empty folder, as npos + 1 wraps round to 0.
      std::string folder = topic.substr(0, topic.rfind('/') + 1);
      address.Format("its:%s::%s%s", file.c_str(), folder.c_str(), url.GetString());
    }
  }
  if (StartsNoCase(address, kItsPrefix)) {
    // Help topics are read here, never by the view.
    ShowTopic(address, true);
    // Set even when the topic could not be shown, so the current page stays instead of the view
    // trying the address.
    cancel = true;
  }
}

// These hooks do nothing here. ShowTopic, SetVisible and PutProperty call some of them, and the
// order of those calls is what an override would rely on.
void CHHCtrl::OnNavigateComplete2(const CString&) {}
void CHHCtrl::OnDownloadBegin() {}
void CHHCtrl::OnDownloadComplete() {}
void CHHCtrl::OnDocumentComplete(const CString&) {}
void CHHCtrl::OnProgressChange(long, long) {}
void CHHCtrl::OnStatusTextChange(const CString&) {}
void CHHCtrl::OnTitleChange(const CString&) {}
void CHHCtrl::OnPropertyChange(const CString&) {}
void CHHCtrl::OnNewWindow2(bool& cancel) { cancel = false; }
void CHHCtrl::OnQuit() {}
void CHHCtrl::OnVisible(bool) {}

// Shows the current address again without a new history entry. ShowTopic turns down an address
// that is no help address, and the view then loads it itself.
void CHHCtrl::Refresh() {
  const CString url = GetLocationURL();
  if (!ShowTopic(url, false) && m_browser && !url.IsEmpty()) m_browser->FollowLink(url);
}

namespace {

// The view's command for an OLE command number; 0 for none.
UINT ViewCommand(long command) {
  switch (command) {
    case 4:
      return 57604;  // save as
    case 6:
      return 57607;  // print
    case 12:
      return 57634;  // copy
    case 17:
      return 57642;  // select all
    default:
      return 0;
  }
}

}  // namespace

// Refresh (22) and stop (23) are done by the control; the other known numbers become menu commands
// of the view. Sending rather than posting means the command has run when this returns.
CHHCtrl::HRESULT CHHCtrl::ExecWB(long command, long) {
  if (!m_browser) return kFail;
  if (command == 22) {
    Refresh();
    return kOk;
  }
  if (command == 23) {
    Stop();
    return kOk;
  }
  const UINT id = ViewCommand(command);
  if (id == 0) return kNotSupported;
  m_browser->SendMessage(WM_COMMAND, id, 0);
  return kOk;
}

long CHHCtrl::QueryStatusWB(long command) const {
  const bool known = ViewCommand(command) != 0 || command == 22 || command == 23;
  // 3 joins the OLE flags for supported (1) and enabled (2). Keep the list the same as the
  // commands ExecWB accepts.
  return known && m_browser ? 3 : 0;
}

bool CHHCtrl::GetBusy() const { return m_browser && m_browser->GetBusy(); }
long CHHCtrl::GetReadyState() const { return m_browser ? m_browser->GetReadyState() : 0; }

CString CHHCtrl::GetLocationName() const {
  HtmlDocument* document = m_browser ? m_browser->GetHtmlDocument() : nullptr;
  const std::string title = document != nullptr ? HtmlUtf8FromWide(document->Title()) : std::string();
  // A page without a title, or no page at all, is named by its address.
  return title.empty() ? GetLocationURL() : CString(title.c_str());
}

CString CHHCtrl::GetFullName() const {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string().c_str();
}

long CHHCtrl::GetLeft() const { return m_browser ? m_browser->GetRectInParent().left : 0; }
long CHHCtrl::GetTop() const { return m_browser ? m_browser->GetRectInParent().top : 0; }
long CHHCtrl::GetHeight() const { return m_browser ? m_browser->GetRectInParent().Height() : 0; }

// A negative value keeps the present one, so (-1, 30, -1) changes only the top. The width is never
// changed.
void CHHCtrl::PlaceBrowser(long left, long top, long height) {
  if (!m_browser) return;
  const CRect r = m_browser->GetRectInParent();
  m_browser->MoveWindow(left < 0 ? r.left : static_cast<int>(left), top < 0 ? r.top : static_cast<int>(top), r.Width(),
                        height < 0 ? r.Height() : static_cast<int>(height));
}

bool CHHCtrl::GetVisible() const { return m_browser && (m_browser->GetStyle() & WS_VISIBLE) != 0; }
void CHHCtrl::SetVisible(bool visible) {
  // Without a real change OnVisible is not called.
  if (!m_browser || GetVisible() == visible) return;
  m_browser->ShowWindow(visible ? SW_SHOW : SW_HIDE);
  OnVisible(visible);
}

// A null name is ignored, a null value is stored as empty text. Numbers are kept as text too,
// through the two overloads below.
void CHHCtrl::PutProperty(const char* name, const char* value) {
  if (name == nullptr) return;
  m_properties[name] = value != nullptr ? value : "";
  OnPropertyChange(name);
}
void CHHCtrl::PutProperty(const char* name, long value) { PutProperty(name, std::to_string(value).c_str()); }
void CHHCtrl::PutProperty(const char* name, double value) {
  CString text;
  // 17 significant digits are enough to get the same double back; 0.1 is stored as
  // 0.10000000000000001.
  text.Format("%.17g", value);
  PutProperty(name, text.GetString());
}
// value is left untouched when the property does not exist. The overload below returns empty text
// then, which looks the same as a property that is empty.
bool CHHCtrl::GetProperty(const char* name, CString& value) const {
  const auto found = name != nullptr ? m_properties.find(name) : m_properties.end();
  if (found == m_properties.end()) return false;
  value = found->second;
  return true;
}
CString CHHCtrl::GetProperty(const char* name) const {
  CString value;
  GetProperty(name, value);
  return value;
}

void CHHCtrl::OnAppCmd(const CString& name) {
  auto found = m_commands.find(name);
  if (found == m_commands.end()) return;
  // Posted, so the command runs after the navigation that led here has finished. Names not in the
  // table are ignored.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, found->second, 0);
}

// Command 1 stands for Forward and 2 for Back. The row is repainted only when a button really
// changes.
void CHHCtrl::OnCommandStateChange(long command, bool enable) {
  const UINT button = command == 1 ? kForward : command == 2 ? kBack : 0;
  for (Button& b : m_buttons)
    if (b.command == button && b.enabled != enable) {
      b.enabled = enable;
      if (m_toolBar && m_toolBar->GetSafeHwnd() != nullptr) m_toolBar->Invalidate();
    }
}

void CHHCtrl::UpdateHistoryButtons() {
  OnCommandStateChange(1, CanGoForward());
  OnCommandStateChange(2, CanGoBack());
}

CHtmlView* CHHCtrl::GetBrowser() const { return m_browser.get(); }

CString CHHCtrl::GetLocationURL() const { return m_browser ? m_browser->GetLocationURL() : CString(); }

// The position moves but the list stays: in A, B, C at position 2, Back shows B and keeps C for
// Forward.
void CHHCtrl::GoBack() {
  if (!CanGoBack()) return;
  --m_position;
  ShowTopic(m_history[static_cast<std::size_t>(m_position)], false);
  UpdateHistoryButtons();
}

void CHHCtrl::GoForward() {
  if (!CanGoForward()) return;
  ++m_position;
  ShowTopic(m_history[static_cast<std::size_t>(m_position)], false);
  UpdateHistoryButtons();
}

void CHHCtrl::OnCommand(UINT command) {
  switch (command) {
    case kHome:
      // A home with a colon is a full address and is used as it stands. Otherwise a home number is
      // looked up as a context, and a home text is taken as a topic of the current help file.
      if (m_chmFile.IsEmpty() || m_homeTopic.Find(':') >= 0)
        Navigate(m_homeTopic);
      else if (m_homeTopic.IsEmpty() && m_homeContext != 0)
        NavigateChm(m_homeContext);
      else if (!m_homeTopic.IsEmpty())
        NavigateChm(m_homeTopic);
      break;
    case kBack:
      GoBack();
      break;
    case kForward:
      GoForward();
      break;
    case kPrint:
      if (m_browser) m_browser->OnFilePrint();
      break;
    case kClose:
      // Posted because closing the parent may destroy this control, which is still handling the
      // command.
      if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void CHHCtrl::MoveWindow(const RECT& rect, BOOL repaint) {
  CWnd::MoveWindow(&rect, repaint);
  if (!m_browser) return;
  // From the parent's coordinates to the control's own: (10, 10, 410, 310) with a button row 30
  // high gives the view (0, 32, 400, 300).
  CRect inside(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  if (m_toolBarHeight > 0) inside.top += m_toolBarHeight + 2;
  m_browser->MoveWindow(&inside, repaint);
}
