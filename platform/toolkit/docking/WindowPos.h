#pragma once
// The toolkit's window-position store: a window's placement (its normal
// rectangle and the show command it had) in the application's profile, so
// that the main window comes back where and how it was. The value is one
// text, "flags,showCmd,minX,minY,maxX,maxY,left,top,right,bottom"; a value
// that does not read as that, or holds an empty or absurd rectangle, counts
// as none stored and the window keeps its default place.
#include "platform/window/WinDefs.h"

class CWnd;

class CXTPWindowPos : public WINDOWPLACEMENT {
public:
  static constexpr const char* kDefaultEntry = "Window Position";
  static constexpr const char* kDefaultSection = "Settings";

  CXTPWindowPos();

  // Reads the placement; false (the object unchanged) when none is stored
  // or it does not read. A stored minimised or hidden window comes back
  // shown normally: a program must not start where the user cannot see it.
  BOOL LoadWindowPos(LPCTSTR entry = kDefaultEntry, LPCTSTR section = kDefaultSection);
  // Reads the placement and moves window to its rectangle (not showing it:
  // the caller shows it with showCmd).
  BOOL LoadWindowPos(CWnd* window, LPCTSTR entry = kDefaultEntry, LPCTSTR section = kDefaultSection);
  // Writes the placement held.
  BOOL SaveWindowPos(LPCTSTR entry = kDefaultEntry, LPCTSTR section = kDefaultSection) const;
  // Takes window's placement (its rectangle when not maximised as the
  // normal position, SW_SHOWMAXIMIZED when it is maximised, else
  // SW_SHOWNORMAL) and writes it.
  BOOL SaveWindowPos(CWnd* window, LPCTSTR entry = kDefaultEntry, LPCTSTR section = kDefaultSection);
};
