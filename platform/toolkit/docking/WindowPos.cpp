/*
 * Turns a window placement into one comma-separated profile string and back. Saving takes the
 * normal rectangle and show command from a live window and writes all ten numbers; loading parses
 * them into a local structure, checks them, and only then copies them over the object. The
 * overloads that take a window wrap the ones that do not, so both share one text format and one
 * set of checks.
 */
#include "platform/toolkit/docking/WindowPos.h"

#include <cstdio>
#include <string>

#include "platform/classlib/CString.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/NormalRect.h"

namespace {
constexpr long kMaxCoordinate = 32767;

bool ReadPlacement(const CString& text, WINDOWPLACEMENT& out) {
  long v[10];
  char tail = 0;
  // The trailing %c catches leftovers: ten numbers alone give 10, one more character after them
  // gives 11, and a short text gives less, so both faults are refused.
  if (std::sscanf(text.str().c_str(), "%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld%c", &v[0], &v[1], &v[2], &v[3], &v[4],
                  &v[5], &v[6], &v[7], &v[8], &v[9], &tail) != 10)
    return false;
  for (long x : v)
    if (x < -kMaxCoordinate || x > kMaxCoordinate) return false;
  if (v[1] < SW_HIDE || v[1] > 11) return false;
  // Right must exceed left and bottom exceed top: 100,100,100,400 is refused for its zero width.
  if (v[8] <= v[6] || v[9] <= v[7]) return false;
  out.flags = static_cast<UINT>(v[0]);
  out.showCmd = static_cast<UINT>(v[1]);
  // A stored 2 (minimised) becomes 1 (normal), while 3 (maximised) passes through unchanged.
  if (out.showCmd == SW_HIDE || out.showCmd == SW_SHOWMINIMIZED || out.showCmd == 6 /* SW_MINIMIZE */ ||
      out.showCmd == 7 /* SW_SHOWMINNOACTIVE */)
    out.showCmd = SW_SHOWNORMAL;
  auto l = [&](int i) { return static_cast<LONG>(v[i]); };
  out.ptMinPosition = {l(2), l(3)};
  out.ptMaxPosition = {l(4), l(5)};
  out.rcNormalPosition = {l(6), l(7), l(8), l(9)};
  return true;
}
}  // namespace

CXTPWindowPos::CXTPWindowPos() = default;

BOOL CXTPWindowPos::LoadWindowPos(LPCTSTR entry, LPCTSTR section) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || entry == nullptr || section == nullptr) return FALSE;
  const CString text = app->GetProfileString(section, entry, "");
  WINDOWPLACEMENT read;
  if (text.IsEmpty() || !ReadPlacement(text, read)) return FALSE;
  static_cast<WINDOWPLACEMENT&>(*this) = read;
  return TRUE;
}

BOOL CXTPWindowPos::LoadWindowPos(CWnd* window, LPCTSTR entry, LPCTSTR section) {
  if (!LoadWindowPos(entry, section)) return FALSE;
  if (window != nullptr && window->GetSafeHwnd() != nullptr) window->MoveWindow(&rcNormalPosition);
  return TRUE;
}

BOOL CXTPWindowPos::SaveWindowPos(LPCTSTR entry, LPCTSTR section) const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr || entry == nullptr || section == nullptr) return FALSE;
  const std::string text = std::to_string(flags) + "," + std::to_string(showCmd) + "," +
                           std::to_string(ptMinPosition.x) + "," + std::to_string(ptMinPosition.y) + "," +
                           std::to_string(ptMaxPosition.x) + "," + std::to_string(ptMaxPosition.y) + "," +
                           std::to_string(rcNormalPosition.left) + "," + std::to_string(rcNormalPosition.top) + "," +
                           std::to_string(rcNormalPosition.right) + "," + std::to_string(rcNormalPosition.bottom);
  return app->WriteProfileString(section, entry, text.c_str());
}

BOOL CXTPWindowPos::SaveWindowPos(CWnd* window, LPCTSTR entry, LPCTSTR section) {
  if (window == nullptr || window->GetSafeHwnd() == nullptr) return FALSE;
  // A maximised window is saved at its own size, which it comes back to.
  CRect rect;
  window->GetWindowRect(&rect);
  if (window->IsZoomed()) rect = OvGetNormalRect(*window);
  // flags and the minimised and maximised positions are not asked of the window; they are written
  // as this object already holds them.
  rcNormalPosition = rect;
  showCmd = window->IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  return SaveWindowPos(entry, section);
}
