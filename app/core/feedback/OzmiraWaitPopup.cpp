/*
 * Shows one message popup at a time over the main window and fades it out when the scope object
 * that opened it ends. The shared pointer g_current ties the parts together: the scope's
 * constructor closes the old popup and stores a new one, its destructor adds the closing line and
 * starts the fade, and the free functions act on whatever it holds. The pointer is not cleared
 * after the fade, so code that uses it checks for a live window first.
 */
#include "app/core/feedback/OzmiraWaitPopup.h"

#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/ImageResources.h"

namespace {

constexpr COLORREF kBackground = RGB(242, 249, 255);
constexpr COLORREF kBorder = RGB(22, 22, 83);
constexpr int kTransparency = 200;

// Kept for the whole run and never destroyed: a popup must not outlive
// the window layer's own statics at exit.
std::shared_ptr<OzmiraWaitPopupControl>& g_current = *new std::shared_ptr<OzmiraWaitPopupControl>;

// The picture beside the message: bitmap resource 104, loaded once and
// shared by every popup; null when the program holds no such picture.
HICON WaitPicture() {
  // The lambda runs on the first call only and its result is kept even when it is null, so a
  // failed lookup is not repeated.
  static HICON picture = [] {
    HRSRC found = FindResource(nullptr, MAKEINTRESOURCE(104), RT_BITMAP);
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    return bytes != nullptr ? CreateIconFromPng(bytes, SizeofResource(nullptr, found)) : nullptr;
  }();
  return picture;
}

CWnd* VisibleMainWindow() {
  CWinApp* app = AfxGetApp();
  CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
  if (main == nullptr || main->GetSafeHwnd() == nullptr || !main->IsWindowVisible()) return nullptr;
  return main;
}

}  // namespace

OzmiraWaitPopupControlTheme::OzmiraWaitPopupControlTheme() {
  m_background = kBackground;
  m_border = kBorder;
}

void OzmiraWaitPopupControlTheme::DrawBackground(CDC& dc, CXTPPopupControl&, CRect rect) {
  dc.FillSolidRect(rect, m_background);
  dc.Draw3dRect(rect, m_border, m_border);
}

OzmiraWaitPopupControl::OzmiraWaitPopupControl() {
  SetPopupSize(CSize(kWidth, kHeight));
  SetTransparency(kTransparency);
  SetTheme(new OzmiraWaitPopupControlTheme);
  // A 32-pixel square centred vertically: (74 - 32) / 2 = 21, so it covers rows 21 to 53 and
  // columns 6 to 38. The message texts start at column 46 to clear it.
  const CRect picture(6, (kHeight - 32) / 2, 38, (kHeight - 32) / 2 + 32);
  AddItem(new CXTPPopupItem(picture))->SetIcon(WaitPicture());
}

void OzmiraWaitPopupControl::CentreOn(CWnd& window) {
  CRect client;
  window.GetClientRect(&client);
  // Half the size is added to the centre to get the corner: a screen centre of (500, 400) gives
  // (500 + 165, 400 + 37) = (665, 437).
  CPoint centre = client.CenterPoint();
  window.ClientToScreen(&centre);
  // The toolkit places the popup by its bottom-right corner.
  SetPopupPos(CPoint(centre.x + kWidth / 2, centre.y + kHeight / 2));
}

LRESULT OzmiraWaitPopupControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE &&
      (GetPopupState() == xtpPopupStateCollapsing || GetPopupAnimation() == xtpPopupAnimationFade))
    return 0;
  return CXTPPopupControl::WindowProc(message, wParam, lParam);
}

std::shared_ptr<OzmiraWaitPopupControl> GetCurrentWaitPopup() { return g_current; }

void AddWaitPopupMessage(CXTPPopupControl& popup, const char* text) {
  const CSize size = popup.GetPopupSize();
  // Leaves the bottom 20 pixels free for the closing line that FinishWaitPopup adds; at 330 by 74
  // the message gets columns 46 to 329 and rows 20 to 54.
  const CRect rect(46, 20, size.cx - 1, size.cy - 20);
  CXTPPopupItem* item = popup.AddItem(new CXTPPopupItem(rect, text));
  item->SetTextAlignment(DT_VCENTER | DT_WORDBREAK);
}

void FinishWaitPopup(const char* text, CXTPPopupControl& popup, int showDelay) {
  if (text != nullptr) {
    const CSize size = popup.GetPopupSize();
    CXTPPopupItem* item = popup.AddItem(new CXTPPopupItem(CRect(46, size.cy - 20, size.cx - 1, size.cy - 1), text));
    item->SetBold(TRUE);
    popup.RedrawControl();
  }
  // The delay and the animation are set before Hide, so that they are in place when the closing
  // begins.
  popup.SetShowDelay(showDelay);
  popup.SetPopupAnimation(xtpPopupAnimationFade);
  popup.SetAnimateDelay(100);
  popup.Hide();
}

void SetWaitPopupShownBesideBoxes(bool show) {
  // The popup hidden by the outermost box, and how deep the boxes are.
  static std::shared_ptr<OzmiraWaitPopupControl>& hidden = *new std::shared_ptr<OzmiraWaitPopupControl>;
  static int depth = 0;
  if (!show) {
    // The depth is counted before any check of the popup, so each later show call finds its
    // partner even when nothing was there to hide. With two nested boxes the depth goes 1, 2, 1,
    // 0, and the window is touched only at the first and last step.
    if (depth++ > 0) return;
    const std::shared_ptr<OzmiraWaitPopupControl> popup = g_current;
    if (popup == nullptr || popup->GetSafeHwnd() == nullptr || !popup->IsWindowVisible()) return;
    const XTPPopupState state = popup->GetPopupState();
    // A popup that is already closing is left alone and not remembered, otherwise the matching
    // show call would bring it back.
    if (state != xtpPopupStateShow && state != xtpPopupStateExpanding) return;
    popup->ShowWindow(SW_HIDE);
    hidden = popup;
    return;
  }
  // A show call without a matching hide returns here, which keeps the depth from going below zero.
  if (depth == 0 || --depth > 0) return;
  // Ownership moves to a local, so the static does not keep a finished popup alive after this
  // call.
  const std::shared_ptr<OzmiraWaitPopupControl> popup = std::move(hidden);
  hidden.reset();
  // Only the popup still running: a box's answer may have ended it, or
  // started another.
  if (popup == nullptr || popup != g_current || popup->GetSafeHwnd() == nullptr) return;
  const XTPPopupState state = popup->GetPopupState();
  if (state == xtpPopupStateShow || state == xtpPopupStateExpanding) popup->ShowWindow(SW_SHOWNOACTIVATE);
}

void ShowWaitPopupAgain() {
  CWnd* main = VisibleMainWindow();
  if (g_current == nullptr || main == nullptr || g_current->GetSafeHwnd() == nullptr) return;
  g_current->CentreOn(*main);
  g_current->Show(main);
}

OzmiraWaitPopup::OzmiraWaitPopup(const char* message, bool quiet) : m_quiet(quiet) {
  CWnd* main = VisibleMainWindow();
  if (main == nullptr || message == nullptr) return;
  // The previous popup goes (its window with it).
  if (g_current != nullptr) g_current->Close();
  g_current = std::make_shared<OzmiraWaitPopupControl>();
  AddWaitPopupMessage(*g_current, message);
  g_current->SetAnimateDelay(0);
  g_current->CentreOn(*main);
  g_current->Show(main);
}

OzmiraWaitPopup::~OzmiraWaitPopup() {
  if (g_current == nullptr) return;
  // A quiet scope fades at the same speed but writes no closing line, and uses a show delay of 512
  // instead of 256.
  if (m_quiet) {
    g_current->SetPopupAnimation(xtpPopupAnimationFade);
    g_current->SetAnimateDelay(100);
    g_current->SetShowDelay(512);
    g_current->Hide();
  } else {
    FinishWaitPopup("Done", *g_current, 256);
  }
}
