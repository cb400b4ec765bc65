/*
 * Adapts HtmlView to pointer-and-flag signatures in both directions. Outgoing calls drop the extra
 * arguments and end in HtmlView::Navigate, with Navigate2 asking BeforeNavigate first. Incoming
 * notifications reach the CString overrides, which pass them on to the overridable LPCTSTR
 * handlers; those do nothing here.
 */
#include "platform/html/CHtmlView.h"

#include <cstdlib>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/window/UiContext.h"

namespace {
std::string ToUtf8(const std::wstring& text) { return HtmlUtf8FromWide(text); }
}  // namespace

void CHtmlView::Navigate(LPCTSTR url, DWORD, LPCTSTR, LPCTSTR, void*, DWORD) {
  HtmlView::Navigate(CString(url ? url : ""));
}

void CHtmlView::Navigate2(LPCTSTR url, DWORD flags, LPCTSTR targetFrame, LPCTSTR headers, void* postData,
                          DWORD postDataLength) {
  // A navigation the program starts goes through the same veto as a link.
  const std::string address = url ? url : "";
  // False also for an "app:" address, which BeforeNavigate deals with itself, so no page load
  // follows.
  if (!BeforeNavigate(address)) return;
  Navigate(url, flags, targetFrame, headers, postData, postDataLength);
}

BOOL CHtmlView::LoadFromResource(LPCTSTR resource) {
  if (resource == nullptr) return FALSE;
  // "#120" goes by number 120. A "#" without digits gives 0, which ReadLocalAddress refuses.
  if (resource[0] == '#') return LoadFromResource(static_cast<UINT>(std::atoi(resource + 1)));
  return HtmlView::Navigate(CString("res:") + resource) ? TRUE : FALSE;
}

void CHtmlView::OnEditCopy() {
  HtmlDocument* doc = GetHtmlDocument();
  if (doc == nullptr) return;
  const auto range = doc->CreateRange();
  if (range == nullptr) return;
  const std::string text = ToUtf8(range->Text());
  // Returning before Clear keeps the clipboard's old contents when the selection has no text.
  if (text.empty()) return;
  const std::string html = ToUtf8(range->HtmlText());
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.Clear();
  clipboard.SetData("Text", text);
  // The formatting goes along, for a formatted paste.
  if (!html.empty()) clipboard.SetData("HTML Format", html);
}

void CHtmlView::OnBeforeNavigate2(LPCTSTR, DWORD, LPCTSTR, CByteArray&, LPCTSTR, BOOL*) {}
void CHtmlView::OnDocumentComplete(LPCTSTR) {}
void CHtmlView::OnNavigateComplete2(LPCTSTR) {}

void CHtmlView::OnBeforeNavigate2(const CString& url, bool& cancel) {
  CByteArray post;
  // The incoming cancel seeds the flag, so a handler that leaves it alone changes nothing.
  BOOL veto = cancel ? TRUE : FALSE;
  OnBeforeNavigate2(url.GetString(), 0, nullptr, post, nullptr, &veto);
  cancel = veto != FALSE;
}

void CHtmlView::OnDocumentComplete(const CString& url) { OnDocumentComplete(url.GetString()); }
void CHtmlView::OnNavigateComplete2(const CString& url) { OnNavigateComplete2(url.GetString()); }
