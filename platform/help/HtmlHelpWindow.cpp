#include "platform/help/HtmlHelpWindow.h"

#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlView.h"
#include "platform/win/ChmFile.h"
#include "platform/win/Shell.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CWnd.h"

namespace {

// Pages carry addresses of this form, so that relative links resolve
// against their page as a browser resolves them.
constexpr const char* kHelpScheme = "chm://help";
constexpr UINT kShowLinkMessage = WM_USER + 0x2F1;

OvHtmlHelpWindow* g_helpWindow = nullptr;
OvHtmlHelpViewer* g_previousViewer = nullptr;

std::string HelpEscapeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '\n') out += "<br>";
    else out += c;
  }
  return out;
}

}  // namespace

class OvHtmlHelpPageView : public HtmlView {
public:
  std::string pendingLink;

protected:
  void OnBeforeNavigate2(const CString& url, bool& cancel) override {
    const std::string address = url.GetString();
    const std::string prefix = kHelpScheme;
    if (address.compare(0, prefix.size(), prefix) == 0) {
      // A page of the file: loaded from it once the navigation is over.
      cancel = true;
      pendingLink = HtmlPercentDecode(HtmlWithoutFragmentAndQuery(address.substr(prefix.size())));
      if (CWnd* frame = GetParent()) frame->PostMessage(kShowLinkMessage, 0, 0);
      return;
    }
    cancel = true;
    const std::string scheme = HtmlAddressScheme(address);
    if (scheme == "http" || scheme == "https" || scheme == "mailto")
      ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
};

class OvHtmlHelpFrame : public CWnd {
public:
  explicit OvHtmlHelpFrame(OvHtmlHelpWindow& owner) : m_owner(owner) {}
  LRESULT OnShowLink(WPARAM, LPARAM) {
    const std::string link = view.pendingLink;
    view.pendingLink.clear();
    if (!link.empty()) m_owner.ShowPage(link);
    return 0;
  }
  void OnSize(UINT, int cx, int cy) {
    if (view.GetSafeHwnd()) view.MoveWindow(0, 0, cx, cy);
  }
  OvHtmlHelpPageView view;

private:
  OvHtmlHelpWindow& m_owner;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OvHtmlHelpFrame, CWnd)
ON_MESSAGE(kShowLinkMessage, &OvHtmlHelpFrame::OnShowLink)
ON_WM_SIZE()
END_MESSAGE_MAP()

OvHtmlHelpWindow::OvHtmlHelpWindow() : m_chm(std::make_unique<OvChmFile>()) {}

OvHtmlHelpWindow::~OvHtmlHelpWindow() { CloseAll(); }

void OvHtmlHelpWindow::Install() {
  if (g_helpWindow != nullptr) return;
  g_helpWindow = new OvHtmlHelpWindow();
  g_previousViewer = OvSetHtmlHelpViewer(g_helpWindow);
}

void OvHtmlHelpWindow::Uninstall() {
  if (g_helpWindow == nullptr) return;
  OvSetHtmlHelpViewer(g_previousViewer);
  delete g_helpWindow;
  g_helpWindow = nullptr;
}

OvHtmlHelpWindow* OvHtmlHelpWindow::Installed() { return g_helpWindow; }

CWnd* OvHtmlHelpWindow::Frame() const { return m_frame && m_frame->GetSafeHwnd() ? m_frame.get() : nullptr; }
HtmlView* OvHtmlHelpWindow::View() const { return Frame() ? &m_frame->view : nullptr; }

bool OvHtmlHelpWindow::EnsureWindow() {
  if (Frame() != nullptr) return true;
  m_frame = std::make_unique<OvHtmlHelpFrame>(*this);
  if (!m_frame->CreateEx(0, "OvHtmlHelp", "Help", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                         CRect(0, 0, 720, 560), nullptr, 0)) {
    m_frame.reset();
    return false;
  }
  CRect client;
  m_frame->GetClientRect(&client);
  if (!m_frame->view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, m_frame.get(), AFX_IDW_PANE_FIRST)) {
    m_frame->DestroyWindow();
    m_frame.reset();
    return false;
  }
  return true;
}

HWND OvHtmlHelpWindow::Show(const OvHtmlHelpRequest& request) {
  if (!EnsureWindow()) return nullptr;
  if (request.file != m_file || !m_chm->IsOpen()) {
    if (!m_chm->Open(request.file)) return nullptr;
    m_file = request.file;
  }
  m_frame->SetWindowText(m_chm->Title().empty() ? CString("Help") : CString(m_chm->Title()));
  bool shown = false;
  if (!request.popupText.empty()) {
    // A control's pop-up text, shown as a small page of its own.
    m_page.clear();
    std::string page = "<html><body><p>";
    page += HelpEscapeText(request.popupText);
    page += "</p></body></html>";
    std::string address = kHelpScheme;
    address += "/popup";
    shown = m_frame->view.LoadHTML(page, address.c_str());
  } else {
    shown = ShowPage(request.page.empty() ? m_chm->DefaultTopic() : request.page);
  }
  if (!shown) return nullptr;
  m_frame->ShowWindow(SW_SHOW);
  return m_frame->GetSafeHwnd();
}

bool OvHtmlHelpWindow::ShowPage(const std::string& object) {
  if (Frame() == nullptr || !m_chm->IsOpen()) return false;
  std::string name = object.empty() || object[0] != '/' ? "/" + object : object;
  std::string bytes;
  if (!m_chm->Read(name, bytes)) return false;
  if (!m_frame->view.LoadHTML(bytes, (std::string(kHelpScheme) + HtmlPercentEncodePath(name)).c_str())) return false;
  m_page = name;
  return true;
}

void OvHtmlHelpWindow::CloseAll() {
  if (m_frame && m_frame->GetSafeHwnd()) m_frame->DestroyWindow();
  m_frame.reset();
  m_chm->Close();
  m_file.clear();
  m_page.clear();
}
