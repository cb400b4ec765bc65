#include "platform/toolkit/docking/SiteHook.h"

#include <map>
#include <utility>
#include <vector>

#include <algorithm>

#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/window/BarControls.h"
#include "platform/window/CWnd.h"
#include "platform/window/ControlBars.h"
#include "platform/window/Monitor.h"

namespace toolkit {

namespace {

struct Chain {
  WNDPROC previous = nullptr;
  std::vector<std::pair<int, SiteHook::Listener>> listeners;
};

std::map<HWND, Chain>& Chains() {
  static std::map<HWND, Chain> chains;
  return chains;
}

int g_nextToken = 1;

LRESULT HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Chains().find(window);
  if (it == Chains().end()) return 0;
  const WNDPROC previous = it->second.previous;
  const LRESULT result = CallWindowProc(previous, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    Chains().erase(window);
    return result;
  }
  // A listener may remove itself (or another) while it runs: walk a copy.
  it = Chains().find(window);
  if (it != Chains().end()) {
    const auto listeners = it->second.listeners;
    for (const auto& entry : listeners) entry.second(message, wParam, lParam);
  }
  return result;
}

}  // namespace

CRect SiteFreeRect(CWnd& site) {
  CRect rest;
  site.GetClientRect(&rest);
  for (CWnd* child : site.GetChildren()) {
    if ((child->GetStyle() & WS_VISIBLE) == 0) continue;
    const bool status = dynamic_cast<CStatusBar*>(child) != nullptr;
    auto* bar = dynamic_cast<CControlBar*>(child);
    // The command bars' own bars (the ribbon among them) docked at an edge
    // take their room as the class library's control bars do.
    auto* commandBar = dynamic_cast<CXTPToolBar*>(child);
    const bool docked = commandBar != nullptr && commandBar->GetPosition() != xtpBarFloating &&
                        commandBar->GetPosition() != xtpBarPopup;
    if (!status && !docked && (bar == nullptr || bar->IsFloating())) continue;
    const CRect r = child->GetRectInParent();
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    if (r.left <= rest.left && r.right >= rest.right) {
      if (r.top <= rest.top)
        rest.top = std::max<LONG>(rest.top, r.bottom);
      else if (r.bottom >= rest.bottom)
        rest.bottom = std::min<LONG>(rest.bottom, r.top);
    } else if (r.top <= rest.top && r.bottom >= rest.bottom) {
      if (r.left <= rest.left)
        rest.left = std::max<LONG>(rest.left, r.right);
      else if (r.right >= rest.right)
        rest.right = std::min<LONG>(rest.right, r.left);
    }
  }
  if (rest.right < rest.left) rest.right = rest.left;
  if (rest.bottom < rest.top) rest.bottom = rest.top;
  return rest;
}

int SiteHook::Add(HWND site, Listener listener) {
  if (site == nullptr || CWnd::FromHandle(site) == nullptr) return 0;
  auto it = Chains().find(site);
  if (it == Chains().end()) {
    Chain chain;
    chain.previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(site, GWLP_WNDPROC));
    it = Chains().emplace(site, std::move(chain)).first;
    SetWindowLongPtr(site, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc));
  }
  const int token = g_nextToken++;
  it->second.listeners.emplace_back(token, std::move(listener));
  return token;
}

void SiteHook::Remove(HWND site, int token) {
  auto it = Chains().find(site);
  if (it == Chains().end()) return;
  auto& listeners = it->second.listeners;
  for (auto l = listeners.begin(); l != listeners.end(); ++l)
    if (l->first == token) {
      listeners.erase(l);
      break;
    }
}

}  // namespace toolkit
