/*
 * Shows one parsed page, held in m_root, and routes clicks on its links. SetMarkup replaces the
 * page, and OnDraw and OnPrint both render it, sharing m_rendering so that neither starts while a
 * rendering is under way. A mouse release goes through Click to the markup context, and
 * OnHyperlinkClick decides what a link's tag leads to. Web addresses pass through a replaceable
 * opener shared by all views.
 */
#include "app/core/controls/OvXtpMarkupView.h"

#include "platform/classlib/MarkupEscape.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/window/CDC.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/SystemServices.h"
#include "platform/window/CWinApp.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

const char* const kErrorPage =
    "<TextBlock Foreground='Red' HorizontalAlignment='Center' VerticalAlignment='Center'>Internal error: %s</TextBlock>";

void OpenInBrowser(const CString& address) {
  // ShellExecute reports success by a value above 32.
  if (OvShellExecuteResult(ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL)) > 32) return;
  CString text;
  text.Format("The address %s could not be opened: %s", address.GetString(), OvShellExecuteError().c_str());
  OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
}

OvXtpMarkupView::AddressOpener& Opener() {
  static OvXtpMarkupView::AddressOpener opener = &OpenInBrowser;
  return opener;
}

CString EscapeText(const CString& text) { return CString(markup::Escaped(text.GetString()).c_str()); }

}  // namespace

IMPLEMENT_DYNAMIC(OvXtpMarkupView, CView)

BEGIN_MESSAGE_MAP(OvXtpMarkupView, CView)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

OvXtpMarkupView::OvXtpMarkupView() = default;
OvXtpMarkupView::~OvXtpMarkupView() = default;

OvXtpMarkupView::AddressOpener OvXtpMarkupView::SetAddressOpener(AddressOpener opener) {
  AddressOpener old = Opener();
  // An empty opener brings the default back, so Opener always holds something that can be called.
  Opener() = opener ? std::move(opener) : AddressOpener(&OpenInBrowser);
  return old;
}

bool OvXtpMarkupView::SetMarkup(const CString& text) {
  std::unique_ptr<CXTPMarkupUIElement> root = Parse(text);
  bool parsed = root != nullptr;
  if (!parsed) {
    CString page;
    // The error page is itself markup, so the message is escaped; a "<" in it would otherwise be
    // read as a tag.
    page.Format(kErrorPage, EscapeText(GetLastError()).GetString());
    root = Parse(page);
  }
  m_root = std::move(root);
  if (GetSafeHwnd() != nullptr) Invalidate();
  return parsed;
}

void OvXtpMarkupView::OnInitialUpdate() { CView::OnInitialUpdate(); }

void OvXtpMarkupView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  // The background is filled even without a page, because WM_ERASEBKGND is answered without
  // erasing.
  if (m_root == nullptr || m_rendering) return;
  m_rendering = true;
  RenderIn(*dc, *m_root, client);
  m_rendering = false;
}

BOOL OvXtpMarkupView::OnPreparePrinting(CPrintInfo* info) {
  if (info == nullptr) return FALSE;
  info->SetMinPage(1);
  info->SetMaxPage(1);
  return DoPreparePrinting(info);
}

void OvXtpMarkupView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CView::OnPrepareDC(dc, info);
  if (dc == nullptr || !dc->IsPrinting()) return;
  // The extents count only in a mapping mode that lets them be set, so the mode comes first. At
  // 600 dots per inch, 96 units become 600 dots and 48 become 300. The axes are scaled separately,
  // as a printer's two resolutions may differ.
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(96, 96);
  dc->SetViewportExt(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY));
}

void OvXtpMarkupView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (dc == nullptr || info == nullptr || m_root == nullptr || m_rendering) return;
  m_rendering = true;
  RenderIn(*dc, *m_root, info->m_rectDraw);
  m_rendering = false;
}

void OvXtpMarkupView::OnHyperlinkClick(CXTPMarkupUIElement& link) {
  if (link.GetType() != "Hyperlink") return;
  const CString tag = link.GetAttribute("Tag");
  if (tag.IsEmpty()) {
    OvMessageBox(nullptr, "Error: hyperlink clicked to a non-mapped ID.", OvSystemInfo::GetApplicationName(), MB_OK);
    return;
  }
  auto mapped = m_linkMap.find(tag.str());
  if (mapped != m_linkMap.end()) {
    // Posted, not sent, so the command runs after this click has been handled. A command that
    // replaces the page then does not free the link while it is in use.
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, mapped->second);
    return;
  }
  // An unmapped tag without "://" is ignored without a message.
  if (tag.Find("://") < 0) return;
  // Only web addresses go to the browser: a page from a package must not
  // start whatever handles another scheme.
  CString lower = tag;
  lower.MakeLower();
  if (lower.Find("http://") == 0 || lower.Find("https://") == 0) Opener()(tag);
}

LRESULT OvXtpMarkupView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;  // the painting covers everything
  if (message == WM_LBUTTONUP && m_root != nullptr) {
    const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    // A release that Click does not take goes on to the base view.
    if (Click(*m_root, at)) return 0;
  }
  return CView::WindowProc(message, wParam, lParam);
}
