#pragma once
// Small helpers the stock dialogs share.
#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"
#include "winframework/app/OvApp.h"

// The owner of a box or dialog: the given parent, else the top-level window
// of the main window (none without one).
inline CWnd* OvSafeOwner(CWnd* parent) {
  if (parent != nullptr) return parent;
  CWnd* main = OvGetMainWnd();
  return main != nullptr && main->m_hWnd != nullptr ? main->GetTopLevelParent() : nullptr;
}

// Each line feed preceded by a carriage return, as a multi-line edit field
// breaks its lines.
inline CString OvWithCrLf(const char* text) {
  CString result;
  for (const char* p = text ? text : ""; *p != '\0'; ++p) {
    if (*p == '\n') result += '\r';
    result += *p;
  }
  return result;
}
